// The dispatcher's arms for groups and sets: definitions, undo, the choice minimum, memorized groups and
// sets, and the server's assignment of a group or set.
#include "AuctioneerAppletDispatch.h"

#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelAllUsers.h"
#include "PanelGroups.h"
#include "PanelLots.h"
#include "PanelUsers.h"
#include "Tokenizer.h"
#include "Utils.h"

namespace {

// The Lots tab's selection is a lot of the group headed by this lot.
bool selectionInGroup(PanelLots *lots, const QString &headLotNo)
{
    const Data::LotPtr selected = lots ? lots->getSelectedLot() : nullptr;
    return selected && selected->grNbLots > 0 && Utils::sameText(selected->grLotNo, headLotNo);
}

} // namespace

void AuctioneerAppletDispatch::groupsMessage(char16_t code, const QString &text, const QStringList *batch)
{
    switch (code) {
    case Opcodes::defineLotGroup:
        defineLotGroup(text);
        break;
    case Opcodes::undoLotGroup:
        undoLotGroup(text);
        break;
    case Opcodes::setGrMinNbLotsToSelect:
        setGrMinNbLotsToSelect(text);
        break;
    case Opcodes::memorizeGroup:
        memorizeGroup(text);
        break;
    case Opcodes::unMemorizeGroup:
        unMemorizeGroup(text);
        break;
    case Opcodes::assignGroupOrSet:
        // The lines come with the message as its array block; a bare message has only its own line.
        assignGroupOrSet(batch ? *batch : QStringList{QChar(code) + text});
        break;
    default:
        break;
    }
}

void AuctioneerAppletDispatch::defineLotGroup(const QString &text)
{
    Data &d = host.data();
    const int oldIdx = d.currLotIdx;
    Tokenizer fields(text, Data::DL);
    const QString flag = fields.nextToken().value_or(QString());
    const QString result = d.defineLotGroup(fields.restOfString().value_or(QString()));
    if (result.startsWith(QLatin1Char('_'))) {
        pop(QStringLiteral("L") + result.mid(1));
        return;
    }
    const int idx = d.getIndexForLot(result);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LError defining group: invalid lot number=") + result);
        return;
    }
    const Lot &head = *d.vtLots.at(idx);
    PanelLots *lots = host.lotsPanel();
    if (lots)
        lots->updateLotListItem(idx);
    if (PanelGroups *groups = host.groups())
        groups->displayAndAffectGroup(head.lotNo, PanelGroups::SELECT_FROM_LOT_RECORD);
    if (d.isCurrentLot(head))
        ringDisplay(Opcodes::auctionState);
    if (selectionInGroup(lots, head.lotNo))
        lots->displaySelectedLot(Opcodes::defineLotGroup, u' ');
    if (flag.startsWith(QLatin1Char('7'))) {
        if (oldIdx == -1) {
            d.timeLeft = 0;
            host.setStatusCountdown(0, QString());
        }
        d.isNAO = false;
        startSelling(head.lotNo, nullptr);
    }
    host.viewerChanged(true);
}

void AuctioneerAppletDispatch::undoLotGroup(const QString &text)
{
    Data &d = host.data();
    const int idx = d.getIndexForLot(text);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LError undoing group: invalid lot number=") + text);
        return;
    }
    const QString headLotNo = d.vtLots.at(idx)->lotNo;
    const QList<int> indexes = d.getGroupIndexes(headLotNo);
    PanelLots *lots = host.lotsPanel();
    const bool selectionWasInGroup = selectionInGroup(lots, headLotNo);
    PanelGroups *groups = host.groups();
    const Data::LotPtr listedHead = groups ? groups->getLotHeadFromList() : nullptr;
    const bool groupListed = listedHead && Utils::sameText(listedHead->lotNo, headLotNo);
    const QString result = d.undoLotGroup(headLotNo);
    if (result.startsWith(QLatin1Char('_'))) {
        pop(QStringLiteral("L") + result.mid(1));
        return;
    }
    if (groups) {
        groups->clearDisplay();
        // The group the tab showed is gone: its lots are listed as free lots again.
        if (groupListed)
            groups->displayStartingAtLot(headLotNo);
    }
    if (d.isCurrentLot(headLotNo))
        ringDisplay(Opcodes::auctionState);
    if (lots) {
        if (selectionWasInGroup)
            lots->displaySelectedLot(Opcodes::undoLotGroup, u' ');
        for (int k : indexes)
            lots->updateLotListItem(k);
    }
    host.viewerChanged(true);
}

void AuctioneerAppletDispatch::setGrMinNbLotsToSelect(const QString &text)
{
    Data &d = host.data();
    Tokenizer fields(text, Data::DL);
    const QString lotNo = Utils::trim(fields.nextToken().value_or(QString()));
    const int n = Utils::getint(fields.nextToken().value_or(QString()));
    // A minimum that is no whole number above 0 is refused before the model sees it.
    if (n <= 0)
        return;
    if (d.setGrMinNbLotsToSelect(lotNo, n) < 0)
        return;
    if (PanelGroups *groups = host.groups())
        groups->setGrMinNbLotsToSelect(n);
}

void AuctioneerAppletDispatch::memorizeGroup(const QString &text)
{
    Data &d = host.data();
    const QString result = d.memorizeGroup(text);
    // "_" alone is an error too, one without words.
    if (result.startsWith(QLatin1Char('_'))) {
        pop(QStringLiteral("L") + result.mid(1));
        return;
    }
    if (PanelGroups *groups = host.groups()) {
        groups->replaceGroupOrSetList();
        groups->populateGroupOrSetList();
        groups->selectLotInGroupOrSetComboBox(result);
    }
}

void AuctioneerAppletDispatch::unMemorizeGroup(const QString &text)
{
    Data &d = host.data();
    const QString result = d.unMemorizeGroup(text);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    if (PanelGroups *groups = host.groups()) {
        groups->replaceGroupOrSetList();
        groups->populateGroupOrSetList();
    }
}

void AuctioneerAppletDispatch::assignGroupOrSet(const QStringList &lines)
{
    Data &d = host.data();
    const int oldIdx = d.currLotIdx;
    PanelLots *lots = host.lotsPanel();
    const Data::LotPtr selected = lots ? lots->getSelectedLot() : nullptr;
    const QString selectedLotNo = selected ? selected->lotNo : QString();
    Lot head;
    const QString result = d.assignGroupOrSet(lines, QString(), head);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    const int headIdx = d.getIndexForLot(head.lotNo);
    if (!d.inRange(headIdx)) {
        pop(QStringLiteral("LError assingning Group or Set : invalid lot number=") + head.lotNo);
        return;
    }

    if (lots) {
        if (d.vtLots.size() == lots->liLots->countItems()) {
            for (int k : d.getGroupOrSetIndexes(head.lotNo))
                lots->updateLotListItem(k);
            if (selectedLotNo.isEmpty() || !lots->displayLot(selectedLotNo))
                lots->displaySelectedLot(Opcodes::auctionState, u' ');
        } else {
            lots->fillLotList(nullptr, nullptr);
            QString show = selectedLotNo;
            if (show.isEmpty() || !d.getLot(show))
                show = d.inRange(d.currLotIdx) ? d.vtLots.at(d.currLotIdx)->lotNo : QString();
            if (show.isEmpty() || !lots->displayLot(show)) {
                if (lots->liLots->countItems() > 0) {
                    lots->liLots->select(0);
                    lots->liLots->makeVisible(0);
                }
                lots->displaySelectedLot(Opcodes::auctionState, u' ');
            }
        }
    }

    if (d.inRange(d.currLotIdx)) {
        ringDisplay(Opcodes::auctionState);
        host.viewerChanged(true);
        if (oldIdx == -1) {
            d.timeLeft = 0;
            host.setStatusCountdown(0, QString());
            host.showStatusTimeLeftButton(false);
        }
        d.isNAO = false;
        host.showStatusPanel(false);
        host.showRing(true);
    }

    PanelGroups *groups = host.groups();
    if (!groups)
        return;
    groups->replaceGroupOrSetList();
    groups->populateGroupOrSetList();
    groups->selectLotInGroupOrSetComboBox(head.lotNo);
    const QString error = groups->updateListForThisAssignGroupOrSetAction(head.lotNo);
    if (!error.isEmpty()) {
        pop(QStringLiteral("LError assigning Group Or Set: ") + error);
        return;
    }
    groups->updateGroupOrSetButtons();
    if (PanelUsers *users = host.users())
        users->displaySelectedUser();
    if (PanelAllUsers *allUsers = host.allUsers())
        allUsers->displaySelectedRegUser();
}
