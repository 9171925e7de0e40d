// The dispatcher's arms for choice lots and quantity-choice lots: the winners, the winner's choices and
// quantity, the multi-buyer switch, the interest of Internet bidders, and the sales to one or more buyers.
#include "AuctioneerAppletDispatch.h"

#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelGroups.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <QCheckBox>

namespace {

QString field(Tokenizer &tokens)
{
    return tokens.nextToken().value_or(QString());
}

// The Lots tab's selection has this lot number.
bool selectionIs(PanelLots *lots, const QString &lotNo)
{
    const Data::LotPtr selected = lots ? lots->getSelectedLot() : nullptr;
    return selected && Utils::sameText(selected->lotNo, lotNo);
}

} // namespace

void AuctioneerAppletDispatch::choiceMessage(char16_t code, const QString &text)
{
    Data &d = host.data();
    switch (code) {
    case Opcodes::setChoiceLotWinner:
        setChoiceLotWinner(text);
        break;
    case Opcodes::setWinnerChoices:
        setWinnerChoices(text);
        break;
    case Opcodes::lotSoldChoiceLot:
    case Opcodes::lotSold2ChoiceLot:
        lotSoldChoiceLot(code, text);
        break;
    case Opcodes::lotSoldChoiceLotMultiBuyers:
    case Opcodes::lotSold2ChoiceLotMultiBuyers:
        lotSoldChoiceLotMultiBuyers(code, text);
        break;
    case Opcodes::lotSoldQtyChoice:
    case Opcodes::lotSold2QtyChoice:
        lotSoldQtyChoice(code, text);
        break;
    case Opcodes::setQtyChoiceAndMinQty:
        setQtyChoiceAndMinQty(text);
        break;
    case Opcodes::setQtyChoiceWinner:
        setQtyChoiceWinner(text);
        break;
    case Opcodes::setQtyChoiceWinnerQty:
        setQtyChoiceWinnerQty(text);
        break;
    case Opcodes::setAllowMultiBuyers:
        d.allowMultiBuyers = text == QStringLiteral("1");
        if (PanelRing *ring = host.ring())
            ring->cbxAllowMultiBuyers->setChecked(d.allowMultiBuyers);
        break;
    case Opcodes::buyerSelectedQty:
        host.saleDialogInterest(text);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Winners and choices

void AuctioneerAppletDispatch::setChoiceLotWinner(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = field(f);
    const QString price = field(f);
    const QString winner = field(f);
    const QString auctioneer = field(f);
    const QString replacement = Utils::trim(field(f));
    const QString result = d.setChoiceLotWinner(lotNo, price, winner, auctioneer, replacement);
    if (result.startsWith(QLatin1Char('_'))) {
        pop(QStringLiteral("L") + result.mid(1));
        return;
    }
    const int idx = d.getIndexForLot(result);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LError setting winner for Choice Lot: invalid lot number=") + result);
        return;
    }
    const Lot &head = *d.vtLots.at(idx);
    const bool declaring = Utils::sameText(auctioneer, host.auctioneerName());
    if (PanelGroups *groups = host.groups()) {
        if (declaring && replacement.isEmpty()) {
            groups->displayAndAffectGroup(head.lotNo, PanelGroups::SELECT_FROM_LOT_RECORD);
            host.showRightTab(DispatchHost::RightTab::Groups);
        } else if (declaring) {
            groups->updateDisplayChoicesResult();
        } else if (!replacement.isEmpty()) {
            groups->updateDisplayChoicesResultIfIsNotBlank();
        }
    }
    if (d.isCurrentLot(head))
        ringDisplay(Opcodes::auctionState);
    PanelLots *lots = host.lotsPanel();
    if (const Data::LotPtr selected = lots ? lots->getSelectedLot() : nullptr;
        selected && selected->grNbLots > 0 && Utils::sameText(selected->grLotNo, head.lotNo))
        lots->displaySelectedLot(Opcodes::setChoiceLotWinner, u' ');
    if (!replacement.isEmpty())
        return;
    // A winner has just been declared.
    host.closeSaleDialog();
    if (d.allowMultiBuyers && declaring && d.isChoiceLotNumericAllQtyOne(head))
        host.startSaleDialog(head.lotNo,
                             QStringLiteral("Selling Lots not taken by Winner. Selling at same price of ") +
                                 Utils::splitDoubleNZ(Utils::getdouble(price)));
    if (declaring && d.isInternetBidder(winner))
        if (PanelGroups *groups = host.groups())
            groups->selectLotsInListFromChoiceLotWinnerOffers(head.lotNo);
}

void AuctioneerAppletDispatch::setWinnerChoices(const QString &text)
{
    Data &d = host.data();
    const QString result = d.setWinnerChoices(text);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    // The model accepts choices only for the lot being sold.
    const Data::LotPtr current = d.getCurrentLot();
    if (!current)
        return;
    if (PanelGroups *groups = host.groups())
        groups->displayAndAffectGroup(current->lotNo, PanelGroups::SELECT_FROM_LOT_RECORD);
    ringDisplay(Opcodes::auctionState);
    host.viewerChanged(false);
}

void AuctioneerAppletDispatch::setQtyChoiceWinner(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = field(f);
    const QString price = field(f);
    const QString winner = field(f);
    const QString auctioneer = field(f);
    const QString replacement = Utils::trim(field(f));
    const QString result = d.setQtyChoiceWinner(lotNo, price, winner, auctioneer, replacement);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LError setting winner for Qty Choice Lot: invalid lot number=") + lotNo);
        return;
    }
    const Lot &lot = *d.vtLots.at(idx);
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::auctionState);
    PanelLots *lots = host.lotsPanel();
    if (selectionIs(lots, lot.lotNo))
        lots->displaySelectedLot(Opcodes::setQtyChoiceWinner, u' ');
    if (!replacement.isEmpty())
        return;
    host.closeSaleDialog();
    if (d.allowMultiBuyers && Utils::sameText(auctioneer, host.auctioneerName()))
        host.startSaleDialog(
            lot.lotNo, QStringLiteral("Selling quantities not taken by Winner. Selling at same price of ") +
                           Utils::splitDoubleNZ(Utils::getdouble(price)));
}

void AuctioneerAppletDispatch::setQtyChoiceWinnerQty(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = Utils::trim(field(f));
    const QString qtyText = field(f);
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx))
        return;
    Lot &lot = *d.vtLots.at(idx);
    if (!lot.isQtyChoiceWithWinner()) {
        pop(QStringLiteral("LCannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."));
        return;
    }
    const double q = Utils::getdouble(qtyText);
    const double total = Utils::getdouble(lot.qty);
    if (Utils::lessOrEqualZero(q) || Utils::greater(q, total)) {
        pop(QStringLiteral("LAssigning selected qty to Qty Choice Lot ") + lot.lotNo +
            QStringLiteral(
                " was cancelled.\nSpecified qty is less or equal 0 or is greater than the lot total "
                "qty."));
        return;
    }
    lot.qtyChoiceSelectedQtyFromWinner = q;
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::auctionState);
}

void AuctioneerAppletDispatch::setQtyChoiceAndMinQty(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = Utils::trim(field(f));
    const std::optional<QString> choice = f.nextToken();
    const std::optional<QString> minimum = f.nextToken();
    const std::optional<QString> html = f.nextToken();
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx))
        return;
    const double min = Utils::getdouble(minimum);
    // A setting without its fields, or with a minimum that is no quantity, changes nothing.
    if (!choice || !Utils::greaterThanZero(min)) {
        host.log(QStringLiteral("Opcodes.setQtyChoiceAndMinQty: invalid setting for lot ") + lotNo);
        return;
    }
    Lot &lot = *d.vtLots.at(idx);
    lot.qtyChoice = Utils::trim(*choice);
    lot.qtyChoiceMin = min;
    if (html)
        lot.html = *html;
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::setQtyChoiceAndMinQty);
    PanelLots *lots = host.lotsPanel();
    if (selectionIs(lots, lot.lotNo))
        lots->displaySelectedLot(Opcodes::setQtyChoiceAndMinQty, u' ');
    if (PanelGroups *groups = host.groups())
        groups->updateListItemForLot(lot);
    host.viewerChanged(false);
}

// ---------------------------------------------------------------------------------------------
// Sales

void AuctioneerAppletDispatch::writeSoldLotsToRostrum(const QStringList &soldLotNos)
{
    if (!host.servesRostrum())
        return;
    Data &d = host.data();
    for (const QString &lotNo : soldLotNos)
        if (const QString info = d.getCurrentInfo(lotNo); !info.isEmpty())
            host.writeToRostrum(info);
}

// What every choice sale starts with: the model took it, a lot is current, and the rostrum hears of the lots
// sold when others follow. False when the arm stops here (the popup has been shown).
bool AuctioneerAppletDispatch::choiceSaleTaken(const QString &result, const QStringList &soldLotNos,
                                               bool more)
{
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return false;
    }
    if (!host.data().inRange(host.data().currLotIdx)) {
        pop(QStringLiteral("LInternal error: the current lot is undefined"));
        return false;
    }
    if (more)
        writeSoldLotsToRostrum(soldLotNos);
    return true;
}

void AuctioneerAppletDispatch::lotSoldChoiceLot(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelLots *lots = host.lotsPanel();
    QString sold, next;
    if (!choiceSaleTaken(d.lotSoldChoiceLot(code, text, QString(), sold, next), {sold}, !next.isEmpty()))
        return;
    const int soldIdx = d.getIndexForLot(sold);
    if (!d.inRange(soldIdx)) {
        pop(QStringLiteral("LInternal error: the just sold lot is undefined"));
        return;
    }
    const Lot &soldLot = *d.vtLots.at(soldIdx);
    if (lots)
        lots->updateLotListItem(soldIdx);
    if (!next.isEmpty()) {
        const int nextIdx = d.getIndexForLot(next);
        if (!d.inRange(nextIdx)) {
            pop(QStringLiteral("LInternal error: the next lot to be sold is undefined"));
            return;
        }
        if (lots)
            lots->updateLotListItem(nextIdx);
    }
    if (lots) {
        lots->displaySelectedLotIfThisLotOrInThisGroup(soldLot, code, u' ');
        lots->setSend2RingState();
    }
    host.bidderTotalsChanged(soldLot.highBidder);
    Tokenizer f(text, Data::DL);
    afterChoiceSale(field(f), false);
}

void AuctioneerAppletDispatch::lotSoldChoiceLotMultiBuyers(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelLots *lots = host.lotsPanel();
    host.closeSaleDialog();
    QList<Data::LotPtr> soldLots, nextLots;
    QString unused;
    const QString result =
        d.lotSoldChoiceLotMultiBuyers(code, text, QString(), QString(), soldLots, nextLots, unused);
    QStringList soldNos;
    for (const Data::LotPtr &lot : std::as_const(soldLots))
        soldNos.append(lot->lotNo);
    if (!choiceSaleTaken(result, soldNos, !nextLots.isEmpty()))
        return;
    for (const Data::LotPtr &lot : std::as_const(soldLots)) {
        const int idx = d.getIndexForLot(lot->lotNo);
        if (!d.inRange(idx)) {
            pop(QStringLiteral("LInternal error: the just sold lot is undefined"));
            break;
        }
        if (lots) {
            lots->updateLotListItem(idx);
            lots->displaySelectedLotIfThisLotOrInThisGroup(*lot, code, u' ');
        }
    }
    if (!nextLots.isEmpty()) {
        const int idx = d.getIndexForLot(nextLots.first()->lotNo);
        if (!d.inRange(idx)) {
            pop(QStringLiteral("LInternal error: the next lot to be sold is undefined"));
            return;
        }
        if (lots)
            lots->updateLotListItem(idx);
    }
    if (lots)
        lots->setSend2RingState();
    for (const Data::LotPtr &lot : std::as_const(soldLots))
        host.bidderTotalsChanged(lot->highBidder);
    Tokenizer f(text, Data::DL);
    afterChoiceSale(field(f), false);
}

void AuctioneerAppletDispatch::lotSoldQtyChoice(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelLots *lots = host.lotsPanel();
    host.closeSaleDialog();
    const Data::LotPtr selected = lots ? lots->getSelectedLot() : nullptr;
    const QString rememberedLotNo = selected ? selected->lotNo : QString();
    QList<Data::LotPtr> soldLots, nextLots;
    QString lotToShow;
    const QString result =
        d.lotSoldQtyChoice(code, text, QString(), QString(), soldLots, nextLots, lotToShow);
    QStringList soldNos;
    for (const Data::LotPtr &lot : std::as_const(soldLots))
        soldNos.append(lot->lotNo);
    if (!choiceSaleTaken(result, soldNos, !nextLots.isEmpty()))
        return;
    // The first part keeps the lot's row; the others are new lots split off from it.
    for (qsizetype k = 0; k < soldLots.size(); ++k) {
        const int idx = d.getIndexForLot(soldLots.at(k)->lotNo);
        if (!d.inRange(idx)) {
            pop(QStringLiteral("LInternal error: the just sold lot is undefined"));
            break;
        }
        if (lots) {
            if (k == 0)
                lots->editLot(idx);
            else
                lots->addLot(idx);
        }
    }
    if (!nextLots.isEmpty()) {
        const int idx = d.getIndexForLot(nextLots.first()->lotNo);
        if (!d.inRange(idx)) {
            pop(QStringLiteral("LInternal error: the next lot to be sold is undefined"));
            return;
        }
        if (lots)
            lots->addLot(idx);
    }
    if (lots) {
        if (!(!lotToShow.isEmpty() && lots->displayLot(lotToShow)) && !rememberedLotNo.isEmpty())
            lots->displayLot(rememberedLotNo);
        lots->setSend2RingState();
    }
    for (const Data::LotPtr &lot : std::as_const(soldLots))
        host.bidderTotalsChanged(lot->highBidder);
    host.closeSaleDialog();
    Tokenizer f(text, Data::DL);
    afterChoiceSale(field(f), true);
}

void AuctioneerAppletDispatch::afterChoiceSale(const QString &firstField, bool qtyChoice)
{
    Data &d = host.data();
    PanelGroups *groups = host.groups();
    PanelLots *lots = host.lotsPanel();
    const Data::LotPtr listedHead = groups ? groups->getLotHeadFromList() : nullptr;
    const bool groupsFollow = listedHead && Utils::sameText(listedHead->lotNo, firstField);
    host.closeSaleDialog();
    const Lot &current = *d.vtLots.at(d.currLotIdx);
    const bool open = current.status.isEmpty();
    if (open) {
        d.lastBidTime = host.nowMs();
        ringDisplay(Opcodes::startSellingOneLot);
    } else {
        ringDisplay(Opcodes::auctionState);
    }
    if (lots) {
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
        if (const int row = lots->liLots->getSelectedIndex(); d.inRange(row))
            lots->updateLotListItem(row);
        lots->setSend2RingState();
    }
    if (open) {
        host.hideIntroAndLogin();
        host.showStatusPanel(false);
        host.showRing(true);
    }
    if (groupsFollow) {
        if (!qtyChoice && (!open || current.isGroup()))
            groups->displayAndAffectGroup(current.lotNo, PanelGroups::SELECT_ALL);
        else
            groups->displayAvailableLots(current.lotNo);
    }
    if (open)
        usersMessageState();
    host.viewerChanged(true);
}
