#include "AuctioneerAppletDispatch.h"

#include "BidderData.h"
#include "CountDownThread.h"
#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "PanelGroups.h"
#include "PanelRing.h"
#include "RingRules.h"
#include "TimedAuctionSettings.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSet>

#include <exception>

#include <optional>

namespace {

// The fields of a message body, taken left to right; a missing one is absent.
class Fields
{
public:
    explicit Fields(const QString &text) : tokens(text, Data::DL) {}
    std::optional<QString> next() { return tokens.nextToken(); }
    std::optional<QString> rest() { return tokens.restOfString(); }

private:
    Tokenizer tokens;
};

QString trimmed(const std::optional<QString> &s)
{
    return s ? Utils::trim(*s) : QString();
}

} // namespace

AuctioneerAppletDispatch::AuctioneerAppletDispatch(DispatchHost &h) : host(h) {}

void AuctioneerAppletDispatch::pop(const QString &text)
{
    if (robotHandlesPopup(text))
        return;
    host.popDialog(text);
}

void AuctioneerAppletDispatch::ringDisplay(char16_t code)
{
    if (PanelRing *ring = host.ring())
        ring->displayCurrentLot(code, ' ');
}

void AuctioneerAppletDispatch::ringCountdown(qint64 ms, const QString &caption)
{
    if (PanelRing *ring = host.ring())
        ring->cdThread->setTimeLeft(ms, caption);
}

void AuctioneerAppletDispatch::ringPositionTimeLeft(int mode)
{
    if (PanelRing *ring = host.ring())
        ring->positionTimeLeft(mode);
}

void AuctioneerAppletDispatch::processInput(char16_t code, const QString &text, const QStringList *batch)
{
    // Codes outside the protocol's range are never dispatched.
    if (code < 0x21 || code > 0xD6)
        return;
    Data &d = host.data();
    auto lock = d.lock();
    switch (code) {
    case Opcodes::startSellingOneLot:
        startSelling(text, batch);
        break;
    case Opcodes::lotSOLD:
    case Opcodes::lotSOLD2:
    case Opcodes::lotPASS:
        soldOrPassed(code, text);
        break;
    case Opcodes::highBidUpdate:
        highBidBatch(text, batch);
        break;
    case Opcodes::lotSkipped:
        lotSkipped();
        break;
    case Opcodes::setTimedAuctionTimeElapsedForCurrentLotInSecs:
        timeElapsed(text);
        break;
    case Opcodes::askingAndIncUpdate:
    case Opcodes::askingUpdate:
    case Opcodes::incUpdate:
        askingAndInc(code, text);
        break;
    case Opcodes::reserveUpdate:
        reserveUpdate(text);
        break;
    case Opcodes::updateQtyAndEach:
        qtyAndEach(text);
        break;
    case Opcodes::lotData:
        lotData(text);
        break;
    case Opcodes::addLot:
        addLot(text);
        break;
    case Opcodes::editLot:
        editLot(text);
        break;
    case Opcodes::lotAction:
        lotAction(text);
        break;
    case Opcodes::undoLotStatus:
    case Opcodes::undoLotBid:
        undo(code, text);
        break;
    case Opcodes::associateImages:
        associateImages(text);
        break;
    case Opcodes::stopBids:
        stopBids(text);
        break;
    case Opcodes::setNAO:
        setNAO(text);
        break;
    case Opcodes::showThisImage:
        showThisImage(text);
        break;
    case Opcodes::errSmallImage:
        pop(QStringLiteral("L*** Message from server ***\n\nError while fetching the lot small images:\n\n") +
            text);
        break;
    case Opcodes::auctionState:
        if (stateReadFailed.exchange(false))
            return; // the read failed and said so: nothing is redisplayed
        // A state that names no valid current lot is refused.
        if (!d.inRange(d.currLotIdx) && d.currLotIdx != -1 && d.currLotIdx != -2) {
            const int bad = d.currLotIdx;
            d.currLotIdx = Data::WAITING_FOR_STATE;
            pop(QStringLiteral("LInternal error: current lot index in invalid: ") + QString::number(bad));
            return;
        }
        if (PanelRing *ring = host.ring()) {
            ring->mousesOverBidButtons = 0;
            ring->btMousesOverBidButtons->setText(QString());
        }
        timeLastBid = NEVER;
        if (host.robotBidder() > 0)
            host.popDialog(
                QStringLiteral("LNote: in Robot Bidder mode, it takes at least 2 bidders for the auctioneer "
                               "to automatically bid."));
        host.setRelayTimeLeft(d.timeLeft);
        host.setCurrency(d.currency);
        host.enableWindow();
        fullRedisplay(true);
        break;
    case Opcodes::auctionState2:
        fullRedisplay(false);
        break;
    case Opcodes::auctioneerLogout:
        if (host.isDemo()) {
            pop(QStringLiteral("L") + text);
            d.currLotIdx = Data::WAITING_FOR_STATE;
        }
        break;
    case Opcodes::auctionFinish:
        auctionFinish();
        break;
    case Opcodes::messFinalDataGeneration1:
        host.showFinalDataMessage(text);
        break;
    case Opcodes::messFinalDataGeneration2:
        host.popDocument(text);
        break;
    case Opcodes::setTimeLeft:
        setTimeLeft(text);
        break;
    case Opcodes::takeControlOverTimedAuction:
        if (text == QStringLiteral("yes"))
            host.setTimedAuctionBox(true);
        else if (text == QStringLiteral("no"))
            host.setTimedAuctionBox(false);
        break;
    case Opcodes::setTimedAuctionTimeLeftAndSettings:
        timedAuctionSettings(text);
        break;
    // Registered users, on-behalf bidders, bulk statuses, reports and the remote authentication switch.
    case Opcodes::addRegBidder:
    case Opcodes::updateRegBidder:
    case Opcodes::changeBidderStatusBulk:
    case Opcodes::setApproveLoginsIfPending:
    case Opcodes::bidderReport:
    case Opcodes::auctioneerReport:
    case Opcodes::biddersInfoReport:
    case Opcodes::setValueRemAuthEnabledIgnore:
    case Opcodes::shouldSwitchToRemAuthEnabledIgnore:
    case Opcodes::addOnBehalf:
    case Opcodes::delOnBehalf:
        allUsersInput(code, text);
        break;
    // Participants and messages.
    case Opcodes::bidderIn:
    case Opcodes::bidderOut:
    case Opcodes::disableGuestLogin:
    case Opcodes::enableGuestLogin:
    case Opcodes::areYouPresent:
    case Opcodes::responseFromBidder:
    case Opcodes::messPlain:
    case Opcodes::messPop:
    case Opcodes::addMess:
    case Opcodes::delMess:
    case Opcodes::replaceMessages:
    case Opcodes::setBidderPermanentMessages:
    case Opcodes::messAuctioneerToAuctioneer:
        participants(code, text);
        break;
    // Auctioneers, chat, links, settings and the increment table.
    case Opcodes::updateAuctioneersList:
    case Opcodes::peekAuctioneers:
    case Opcodes::auctioneerIsThere:
    case Opcodes::loggedInAuctioneerList:
    case Opcodes::chatMessage:
    case Opcodes::setLiveAudioLinkNo:
    case Opcodes::setLiveVideoLinkNo:
    case Opcodes::setAutoPlayAudioVideo:
    case Opcodes::setEnableAudioVideoForApprovedBidderOnly:
    case Opcodes::changeSettings:
    case Opcodes::nextOP:
    case Opcodes::setNewIncMap:
        settingsMessage(code, text);
        break;
    // Groups and sets.
    case Opcodes::defineLotGroup:
    case Opcodes::undoLotGroup:
    case Opcodes::setGrMinNbLotsToSelect:
    case Opcodes::memorizeGroup:
    case Opcodes::unMemorizeGroup:
    case Opcodes::assignGroupOrSet:
        groupsMessage(code, text, batch);
        break;
    // Choice lots and quantity-choice lots.
    case Opcodes::setChoiceLotWinner:
    case Opcodes::setWinnerChoices:
    case Opcodes::lotSoldChoiceLot:
    case Opcodes::lotSold2ChoiceLot:
    case Opcodes::lotSoldChoiceLotMultiBuyers:
    case Opcodes::lotSold2ChoiceLotMultiBuyers:
    case Opcodes::setQtyChoiceAndMinQty:
    case Opcodes::setQtyChoiceWinner:
    case Opcodes::setQtyChoiceWinnerQty:
    case Opcodes::lotSoldQtyChoice:
    case Opcodes::lotSold2QtyChoice:
    case Opcodes::setAllowMultiBuyers:
    case Opcodes::buyerSelectedQty:
        choiceMessage(code, text);
        break;
    // Bids and offers.
    case Opcodes::bidderChange:
    case Opcodes::placeOffer:
    case Opcodes::deleteOffer:
    case Opcodes::bidWarningLeft:
    case Opcodes::mouseOverBidButton:
    case Opcodes::onceMess:
    case Opcodes::twiceMess:
    case Opcodes::noRegretMess:
        bidsInput(code, text);
        break;
    default:
        // The other families have their own arms; until then their codes change nothing.
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Robot bidder

void AuctioneerAppletDispatch::robotAfterHighBidBatch(const Lot &lot)
{
    PanelRing *ring = host.ring();
    const int robot = host.robotBidder();
    if (!ring || robot <= 0)
        return;
    const qint64 now = host.nowMs();
    if (lot.vtBids.size() >= robot) {
        ring->press(ring->btSell);
    } else if (!lot.vtBids.isEmpty() &&
               !Utils::sameText(Utils::trim(lot.vtBids.first().bidderName), QStringLiteral("On Site"))) {
        const qint64 last = timeLastBid.load();
        if (last != NEVER && now - last > 1500)
            ring->press(ring->btOnSiteBid);
    }
}

void AuctioneerAppletDispatch::highBidBatch(const QString &text, const QStringList *batch)
{
    Data &d = host.data();
    const QStringList single{QStringLiteral("w") + text};
    const QStringList &lines = batch ? *batch : single;
    QSet<QString> touched;
    QList<int> touchedIndexes; // the Lots tab's rows, each once
    Data::LotPtr last;
    bool groupsTouched = false;
    bool stopped = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool isLast = i == lines.size() - 1;
        Fields f(lines.at(i).mid(1));
        const QString lotNo = f.next().value_or(QString());
        const std::optional<QString> highBid = f.next();
        const std::optional<QString> highBidder = f.next();
        const std::optional<QString> asking = f.next();
        const std::optional<QString> increment = f.next();
        const std::optional<QString> outbid = f.next();
        const std::optional<QString> purchases = f.next();
        const std::optional<QString> limit = f.next();
        const int idx = d.getIndexForLot(lotNo);
        if (!d.inRange(idx) || !highBid || !highBidder) {
            pop(QStringLiteral("LHigh bid update: invalid lot number=") + lotNo);
            stopped = true;
            break;
        }
        const Data::LotPtr lot = d.vtLots.at(idx);
        last = lot;
        if (!touched.contains(lot->lotNo.toUpper()))
            touchedIndexes.append(idx);
        touched.insert(lot->lotNo.toUpper());
        lot->highBid = *highBid;
        lot->highBidder = *highBidder;
        if (asking)
            lot->asking = *asking;
        if (increment)
            lot->askingInc = *increment;
        lot->vtBids.prepend(OneBid(lot->lotNo, *highBid, *highBidder));
        host.viewerHighBid(*lot);
        // A winner who is outbid hands the winner's role to the new high bidder.
        if (lot->status.isEmpty() && outbid) {
            if (lot->isQtyChoiceOneLot() && !lot->winnerOfThisQtyChoice.isEmpty() &&
                Utils::sameText(lot->winnerOfThisQtyChoice, *outbid))
                lot->winnerOfThisQtyChoice = lot->highBidder;
            if (!lot->grLotNo.isEmpty() && !lot->grChoiceLotType.isEmpty() &&
                !lot->grWinnerOfThisChoiceLot.isEmpty() &&
                Utils::sameText(lot->grWinnerOfThisChoiceLot, *outbid)) {
                for (const Data::LotPtr &member : d.getGroupLots(lot->grLotNo))
                    member->grWinnerOfThisChoiceLot = lot->highBidder;
                groupsTouched = true;
            }
        }
        if (isLast)
            highBidBatchRefresh(touched, touchedIndexes, groupsTouched);
        d.lastBidTime = host.nowMs();
        if ((Utils::sameText(lot->status, QStringLiteral("SOLD")) ||
             Utils::sameText(lot->status, QStringLiteral("(SOLD)"))) &&
            outbid && purchases && limit && *purchases != QStringLiteral("-1") &&
            *limit != QStringLiteral("-1")) {
            if (const Data::BidderPtr b = d.getBidderData(*outbid)) {
                b->totalPurchases = *purchases;
                b->creditLimit = *limit;
            }
            host.bidderTotalsChanged(*outbid);
        }
        if (isLast && d.isCurrentLot(*lot))
            robotAfterHighBidBatch(*lot);
    }
    // A bad line ends the batch before its last line: the lines applied before it are shown all the same.
    if (stopped && !touched.isEmpty())
        highBidBatchRefresh(touched, touchedIndexes, groupsTouched);
    if (host.robotBidder() > 0)
        timeLastBid = host.nowMs();
    host.viewerChanged(false);
    if (d.timedAuctionSettings->isTimedAuction && last && d.isCurrentLot(*last))
        lotTimer(*last);
}

void AuctioneerAppletDispatch::highBidBatchRefresh(const QSet<QString> &touched,
                                                   const QList<int> &touchedIndexes, bool groupsTouched)
{
    Data &d = host.data();
    if (d.inRange(d.currLotIdx) && touched.contains(d.vtLots.at(d.currLotIdx)->lotNo.toUpper()))
        ringDisplay(Opcodes::highBidUpdate);
    host.lotsTabHighBids(touchedIndexes);
    usersMessageState();
    if (groupsTouched)
        host.groupsChanged();
}

bool AuctioneerAppletDispatch::robotHandlesPopup(const QString &text)
{
    PanelRing *ring = host.ring();
    if (host.robotBidder() <= 0 || !ring || !text.startsWith(QLatin1Char('L')) ||
        !text.contains(QStringLiteral("Selling of lot")))
        return false;
    const Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr lot = d.inRange(d.currLotIdx) ? d.vtLots.at(d.currLotIdx) : nullptr;
    const bool open = lot && lot->status.isEmpty();
    if (text.contains(QStringLiteral("was cancelled by the server because meanwhile another bid came in."))) {
        ring->press(open ? ring->btSell : ring->btNext);
        return true;
    }
    if (text.contains(QStringLiteral("was cancelled because the lot status is"))) {
        if (!open)
            ring->press(ring->btNext);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Lots and selling

void AuctioneerAppletDispatch::lotTimer(const Lot &lot)
{
    PanelRing *ring = host.ring();
    const TimedAuctionSettings &s = *host.data().timedAuctionSettings;
    ringPositionTimeLeft(2);
    if (!ring)
        return;
    if (RingRules::needsMore(lot))
        ringCountdown(qint64(s.timedAuctionPassOrSkipDelay) * 1000,
                      s.isSkipInsteadOfPassing ? ring->messPanelRingTimedAuctionTimeToSkip
                                               : ring->messPanelRingTimedAuctionTimeToPass);
    else
        ringCountdown(qint64(s.timedAuctionSellingDelay) * 1000, ring->messPanelRingTimedAuctionTimeToSell);
}

void AuctioneerAppletDispatch::startSelling(const QString &lotNo, const QStringList *batch)
{
    Data &d = host.data();
    PanelRing *ring = host.ring();
    timeLastBid = NEVER;
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LStart selling a lot: invalid lot number=") + lotNo);
        return;
    }
    d.isStopBids = false;
    const int old = d.currLotIdx;
    d.currLotIdx = idx;
    if (old == -1) {
        d.timeLeft = 0;
        host.setStatusCountdown(0, QString());
    }
    d.isNAO = false;
    d.lastBidTime = host.nowMs();
    if (ring) {
        ring->mousesOverBidButtons = 0;
        ring->btMousesOverBidButtons->setText(QString());
    }
    const Data::LotPtr lot = d.vtLots.at(idx);
    if (d.timedAuctionSettings->isTimedAuction && d.isCurrentLot(*lot))
        lotTimer(*lot);
    ringDisplay(Opcodes::startSellingOneLot);
    if (!batch)
        host.closeSaleDialog();
    host.hideIntroAndLogin();
    if (old == -1) {
        host.setStatusCountdown(0, QString());
        host.showStatusTimeLeftButton(false);
    }
    host.showStatusPanel(false);
    host.showRing(true);
    host.groupsChanged();
    host.lotsTabStartSelling(idx, ring && Utils::sameText(lotNo, ring->btNextLotNo));
    usersMessageState();
    if (ring)
        ring->btNextLotNo.clear();
    host.viewerChanged(true);
    host.releaseMemory();
}

void AuctioneerAppletDispatch::soldOrPassed(char16_t code, const QString &text)
{
    Data &d = host.data();
    PanelRing *ring = host.ring();
    Fields f(text);
    const QString lotNo = f.next().value_or(QString());
    const std::optional<QString> highBid = f.next();
    const std::optional<QString> highBidder = f.next();
    const std::optional<QString> totalPurchases = f.next();
    const std::optional<QString> creditLimit = f.next();
    const std::optional<QString> auctioneer = f.next();
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx) || idx != d.currLotIdx || !highBid || !highBidder)
        return;
    Lot &lot = *d.vtLots.at(idx);
    lot.highBid = *highBid;
    lot.highBidder = *highBidder;
    lot.status = code == Opcodes::lotSOLD    ? QStringLiteral("SOLD")
                 : code == Opcodes::lotSOLD2 ? QStringLiteral("(SOLD)")
                                             : QStringLiteral("PASS");
    if (code == Opcodes::lotPASS && lot.isQtyChoiceOneLot()) {
        lot.winnerOfThisQtyChoice.clear();
        lot.qtyChoiceAuctioneerWhoDeclaredTheWinner.clear();
        lot.qtyChoiceSelectedQty = 0;
        lot.qtyChoiceSelectedQtyFromWinner = 0;
        lot.qtyChoiceSelectedQtyFromWinnerOriginal = 0;
    }
    if (code == Opcodes::lotPASS && lot.isChoiceLot())
        d.resetChoiceLot(lot);
    ringDisplay(code);
    host.closeSaleDialog();
    host.lotsTabChanged(code, &lot, idx);
    host.groupsChanged();
    if (host.robotBidder() > 0 && code != Opcodes::lotPASS && ring)
        ring->press(ring->btNext);
    host.viewerChanged(false);
    if (code == Opcodes::lotPASS)
        return;

    const Data::BidderPtr bidder = d.getBidderData(*highBidder);
    if (bidder && totalPurchases && creditLimit) {
        bidder->totalPurchases = *totalPurchases;
        bidder->creditLimit = *creditLimit;
    }
    host.bidderTotalsChanged(*highBidder);
    if (!host.useCreditLimit() || !bidder || !auctioneer ||
        !Utils::sameText(host.auctioneerName(), *auctioneer))
        return;
    const double purchases = Utils::getdouble(totalPurchases);
    const qint64 limit = Utils::getlong(creditLimit);
    if (RingRules::creditLimitExceeded(purchases, limit))
        host.startCreditLimitConfirmation(lotNo, *highBid, *highBidder, purchases, limit, bidder);
}

void AuctioneerAppletDispatch::lotSkipped()
{
    Data &d = host.data();
    if (!d.timedAuctionSettings->isTimedAuction || !d.inRange(d.currLotIdx))
        return;
    Lot &lot = *d.vtLots.at(d.currLotIdx);
    if (!lot.status.isEmpty())
        return;
    // Shown as passed for one redisplay; the model keeps the lot unsold.
    lot.status = QStringLiteral("PASS");
    ringDisplay(Opcodes::lotSkipped);
    lot.status.clear();
}

void AuctioneerAppletDispatch::timeElapsed(const QString &text)
{
    Data &d = host.data();
    PanelRing *ring = host.ring();
    if (!d.timedAuctionSettings->isTimedAuction || !d.inRange(d.currLotIdx) || !ring)
        return;
    const Lot &lot = *d.vtLots.at(d.currLotIdx);
    const qint64 elapsed = Utils::getlong(text);
    if (!lot.status.isEmpty() || elapsed <= 0)
        return;
    const TimedAuctionSettings &s = *d.timedAuctionSettings;
    const bool more = RingRules::needsMore(lot);
    const qint64 delay = more ? s.timedAuctionPassOrSkipDelay : s.timedAuctionSellingDelay;
    if (elapsed >= delay)
        return;
    ringPositionTimeLeft(2);
    const QString caption = !more                      ? ring->messPanelRingTimedAuctionTimeToSell
                            : s.isSkipInsteadOfPassing ? ring->messPanelRingTimedAuctionTimeToSkip
                                                       : ring->messPanelRingTimedAuctionTimeToPass;
    ringCountdown((delay - elapsed) * 1000, caption);
}

void AuctioneerAppletDispatch::askingAndInc(char16_t code, const QString &text)
{
    Data &d = host.data();
    const QString prefix = code == Opcodes::askingUpdate
                               ? QStringLiteral("LInternal error: changing the Asking amount")
                           : code == Opcodes::incUpdate
                               ? QStringLiteral("LInternal error: changing the Increment amount")
                               : QStringLiteral("LInternal error: changing the Asking and Increment amounts");
    Fields f(text);
    const std::optional<QString> f1 = f.next();
    const std::optional<QString> f2 = f.next();
    const std::optional<QString> f3 =
        code == Opcodes::askingAndIncUpdate ? f.next() : std::optional<QString>(QString());
    if (!f1) {
        pop(prefix + QStringLiteral(", the lot number is missing."));
        return;
    }
    if (!f2) {
        pop(prefix + QStringLiteral(", the Asking amount is missing."));
        return;
    }
    if (!f3) {
        pop(prefix + QStringLiteral(", the Increment amount is missing."));
        return;
    }
    const QString lotNo = Utils::trim(*f1);
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(prefix + QStringLiteral(". The lot number is invalid: ") + lotNo);
        return;
    }
    Lot &lot = *d.vtLots.at(idx);
    const double oldAsking = Utils::getdouble(lot.asking);
    if (code == Opcodes::askingAndIncUpdate) {
        lot.asking = Utils::trim(*f2);
        lot.askingInc = Utils::trim(*f3);
    } else if (code == Opcodes::askingUpdate) {
        lot.asking = Utils::trim(*f2);
    } else {
        lot.askingInc = Utils::trim(*f2);
    }
    const bool current = d.isCurrentLot(lot);
    if (current)
        ringDisplay(code);
    host.lotsTabChanged(code, &lot, idx);
    host.viewerChanged(false);
    if (d.timedAuctionSettings->isTimedAuction && current &&
        Utils::different(Utils::getdouble(lot.asking), oldAsking))
        lotTimer(lot);
}

void AuctioneerAppletDispatch::reserveUpdate(const QString &text)
{
    Data &d = host.data();
    Fields f(text);
    const QString lotNo = trimmed(f.next());
    const std::optional<QString> reserve = f.next();
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx) || !reserve)
        return;
    Lot &lot = *d.vtLots.at(idx);
    lot.reserve = Utils::trim(*reserve);
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::reserveUpdate);
    host.lotsTabChanged(Opcodes::reserveUpdate, &lot, idx);
}

void AuctioneerAppletDispatch::qtyAndEach(const QString &text)
{
    Data &d = host.data();
    Fields f(text);
    const QString lotNo = trimmed(f.next());
    const std::optional<QString> qty = f.next();
    const std::optional<QString> each = f.next();
    const std::optional<QString> html = f.next();
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx) || !qty || !each)
        return;
    Lot &lot = *d.vtLots.at(idx);
    lot.qty = Utils::trim(*qty);
    lot.isPriceEach = Utils::trim(*each);
    if (html)
        lot.html = *html;
    if (!Utils::sameText(Utils::trim(*each), QStringLiteral("yes"))) {
        lot.qtyChoice = QStringLiteral("no");
        lot.qtyChoiceMin = 1.0;
        lot.winnerOfThisQtyChoice.clear();
        lot.qtyChoiceAuctioneerWhoDeclaredTheWinner.clear();
        lot.qtyChoiceSelectedQty = 0;
        lot.qtyChoiceSelectedQtyFromWinner = 0;
        lot.qtyChoiceSelectedQtyFromWinnerOriginal = 0;
        host.lotsTabChanged(Opcodes::updateQtyAndEach, &lot, idx);
    }
    if (d.inRange(d.currLotIdx) && d.inSameGroupOrSameLot(*d.vtLots.at(d.currLotIdx), lot))
        ringDisplay(Opcodes::auctionState);
    host.lotsTabChanged(Opcodes::updateQtyAndEach, &lot, idx);
    host.groupsChanged();
    host.viewerChanged(false);
}

void AuctioneerAppletDispatch::lotData(const QString &text)
{
    Fields f(text);
    QStringList v;
    for (int k = 0; k < 17; ++k)
        v.append(f.next().value_or(QString()));
    const QString DL = Data::DL;
    // The server's page needs the password: the address goes to the browser through a local page only.
    const QString query = host.auctioneerName() + DL + host.auctioneerPassword() + DL + v[0] + DL + v[1] +
                          DL + v[2] + DL + v[4] + DL + v[15] + DL +
                          QString(v[14]).replace(QStringLiteral("<br>"), QStringLiteral("\r\n")) + DL +
                          v[16] + DL + QString::number(host.serverBasePort()) + DL;
    QStringList pieces;
    for (qsizetype at = 0; at < query.size(); at += 170) {
        const QByteArray enc = query.mid(at, 170).toUtf8().toPercentEncoding("*", "~");
        pieces.append(QString::fromLatin1(enc));
    }
    host.popDocumentWithPassword(QStringLiteral("auctioneer/editlots.htm?") + pieces.join(QLatin1Char('&')));
}

void AuctioneerAppletDispatch::addLot(const QString &text)
{
    Data &d = host.data();
    const int idx = d.addlot(text, host.imageFlusher());
    if (!d.inRange(idx)) {
        host.log(QStringLiteral("Opcodes.addLot: the lot record was refused"));
        return;
    }
    host.lotsTabChanged(Opcodes::addLot, d.vtLots.at(idx).get(), idx);
}

void AuctioneerAppletDispatch::editLot(const QString &text)
{
    Data &d = host.data();
    const int idx = d.editlot(text, host.imageFlusher());
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LAn error occured while trying to update data for the lot."));
        return;
    }
    const Lot &lot = *d.vtLots.at(idx);
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::editLot);
    host.lotsTabChanged(Opcodes::editLot, &lot, idx);
    host.groupsChanged();
    host.viewerChanged(true);
}

void AuctioneerAppletDispatch::lotAction(const QString &text)
{
    Data &d = host.data();
    const QString result = d.lotAction(text, QString());
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    processInput(Opcodes::auctionState2, QString());
    if (d.inRange(d.currLotIdx)) {
        const Lot &lot = *d.vtLots.at(d.currLotIdx);
        if (lot.isQtyChoiceNoWinnerYet() || lot.isChoiceLotNoWinnerYet())
            host.closeSaleDialog();
    }
}

void AuctioneerAppletDispatch::undo(char16_t code, const QString &text)
{
    Data &d = host.data();
    Fields f(text);
    std::optional<QString> bidder, purchases, limit;
    int idx;
    if (code == Opcodes::undoLotStatus) {
        f.next();
        bidder = f.next();
        purchases = f.next();
        limit = f.next();
        idx = d.undoLotStatus(f.rest().value_or(QString()));
    } else {
        idx = d.undoLotBid(text);
    }
    if (!d.inRange(idx)) {
        pop(QStringLiteral(
            "LAn error occured while receiving the undo command from the server, the data received is "
            "invalid."));
        return;
    }
    const Lot &lot = *d.vtLots.at(idx);
    if (code == Opcodes::undoLotStatus) {
        if (bidder && *bidder != QStringLiteral("-1") && purchases && limit) {
            if (const Data::BidderPtr b = d.getBidderData(*bidder)) {
                b->totalPurchases = *purchases;
                b->creditLimit = *limit;
            }
            host.bidderTotalsChanged(*bidder);
        }
        if (PanelRing *ring = host.ring())
            ring->setStateButtonNext();
    }
    if (d.isCurrentLot(lot))
        ringDisplay(code);
    host.closeSaleDialog();
    host.lotsTabChanged(code, &lot, idx);
    host.groupsChanged();
    host.viewerChanged(true);
}

void AuctioneerAppletDispatch::associateImages(const QString &text)
{
    Data &d = host.data();
    const QString result = d.associateImages(text);
    if (!result.isEmpty()) {
        pop(QStringLiteral("L") + result);
        return;
    }
    ringDisplay(Opcodes::auctionState);
    host.lotsTabChanged(Opcodes::auctionState, nullptr, -1);
}

void AuctioneerAppletDispatch::stopBids(const QString &text)
{
    Data &d = host.data();
    d.isStopBids = Utils::sameText(text, QStringLiteral("true"));
    ringDisplay(Opcodes::stopBids);
}

void AuctioneerAppletDispatch::setNAO(const QString &text)
{
    Data &d = host.data();
    d.isNAO = Utils::sameText(text, QStringLiteral("yes"));
    const bool current = d.inRange(d.currLotIdx);
    if (d.isNAO) {
        host.showRing(false);
        host.showStatusImage(true);
        host.setStatusNAO(strSwitchToOnlineSale, true, false);
        host.showStatusTimeLeftButton(true);
        if (current)
            host.setStatusMessage(QString());
        host.showStatusPanel(true);
        return;
    }
    host.showStatusImage(false);
    if (d.currLotIdx == -1) {
        host.setStatusNAO(strSwitchToNAO, true, true);
    } else if (current) {
        const QStringList keepDialog{QString()};
        startSelling(d.vtLots.at(d.currLotIdx)->lotNo, &keepDialog);
    }
}

void AuctioneerAppletDispatch::showThisImage(const QString &text)
{
    PanelRing *ring = host.ring();
    Fields f(text);
    f.next();
    const int n = Utils::getint(f.next());
    if (!ring)
        return;
    ListSS *images = ring->panelControl->liImages;
    if (n >= 0 && n < images->countItems()) {
        images->select(n);
        images->makeVisible(n);
    }
    ring->showChosenImage();
    host.viewerChanged(false);
}

// ---------------------------------------------------------------------------------------------
// Auction State, timing and the end of the auction

QString AuctioneerAppletDispatch::readAuctionState(FrameInput &input, const QString &header)
{
    static const QString receivingFailed =
        QStringLiteral("An error occured while receiving the auction data: ");
    Data &d = host.data();
    auto lock = d.lock();
    const qint64 start = host.nowMs();
    stateReadFailed = false;
    timeLastBid = NEVER;
    host.postIntro(QStringLiteral("Reading auction data..."), QString());
    auto fail = [&](const QString &text) {
        d.currLotIdx = Data::WAITING_FOR_STATE;
        stateReadFailed = true;
        host.popDialog(QStringLiteral("L") + text);
        return text;
    };
    std::unique_ptr<FrameInput> unzipped;
    FrameInput *stream = &input;
    try {
        if (host.zipAuctionState()) {
            QString error;
            unzipped = host.readZippedAuctionState(input, header, &error);
            if (!error.isEmpty())
                return fail(error);
            if (!unzipped)
                return fail(QStringLiteral("Error reading zipped auction state"));
            stream = unzipped.get();
        }
        const auto status = [this](const QString &t) { host.postIntro(t, QString()); };
        const auto progress = [this](const QString &t) { host.postIntro(QString(), t); };
        bool streamError = false;
        const QString result = d.readAuctionState(*stream, d.incMap, status, progress, start, &streamError);
        // The stream broke (a read error, a time-out, a state cut short): the auctioneer is told that
        // receiving failed. The increment table's reader reports its own broken stream in its own words.
        if (!result.isEmpty() && streamError && !result.startsWith(QLatin1String("An arror occured"))) {
            host.log(QStringLiteral("After data.readAuctionState, Exception: ") + result);
            return fail(receivingFailed + result);
        }
        if (!result.isEmpty())
            return fail(result);
    } catch (const std::exception &e) {
        host.log(QStringLiteral("After data.readAuctionState, Exception: ") + QString::fromUtf8(e.what()));
        return fail(receivingFailed + QString::fromUtf8(e.what()));
    }
    const int idx = d.currLotIdx;
    if (!d.inRange(idx) && idx != -1 && idx != -2)
        return fail(QStringLiteral("Internal error: current lot index in invalid: ") + QString::number(idx));
    return QString();
}

void AuctioneerAppletDispatch::fullRedisplay(bool withCountdowns)
{
    Data &d = host.data();
    PanelRing *ring = host.ring();
    host.redisplayTabs();
    host.updatePanelAllUsersDisplay(Opcodes::auctionState);
    if (ring) {
        ring->replaceBehalfComboBox();
        ring->checkIncTableAndTimedAuction();
        ring->reindexIncTable(); // keyed by amount text, which the amount settings may have changed
        ring->cbxAllowMultiBuyers->setChecked(d.allowMultiBuyers);
    }
    const TimedAuctionSettings &timed = *d.timedAuctionSettings;
    const int idx = d.currLotIdx;
    if (idx == -2) {
        host.hideIntroAndLogin();
        if (withCountdowns) {
            ringCountdown(0, QString());
            ringPositionTimeLeft(1);
        }
        host.showRing(false);
        host.lotsTabChanged(0, nullptr, -1);
        host.showStatusImage(false);
        host.setStatusNAO(QString(), false, false);
        host.setStatusMessages(auctionFinishMess1, auctionFinishMess2);
        if (withCountdowns)
            host.setStatusCountdown(0, QString());
        host.showStatusTimeLeftButton(false);
        host.showStatusPanel(true);
        host.showRightTab(DispatchHost::RightTab::Settings);
    } else if (idx == -1) {
        host.hideIntroAndLogin();
        if (!d.isNAO) {
            host.showStatusImage(false);
            host.setStatusNAO(strSwitchToNAO, true, true);
        } else {
            host.showStatusImage(true);
            host.setStatusNAO(strSwitchToOnlineSale, true, false);
        }
        host.setStatusMessage(d.vtLots.isEmpty() ? theAreNoLotsMess : useSend2RingMess);
        if (withCountdowns) {
            if (timed.isTimedAuction) {
                if (timed.timedAuctionTimeLeftMillis <= 0) {
                    host.setStatusCountdown(0, QString());
                    host.showStatusTimeLeftButton(true);
                } else {
                    host.showStatusTimeLeftButton(false);
                    host.setStatusMessage(QString());
                    host.setStatusCountdown(timed.timedAuctionTimeLeftMillis,
                                            QStringLiteral("Auction will start on ") +
                                                timed.auctionStartDateText);
                }
            } else {
                host.setStatusCountdown(d.timeLeft <= 0 ? 0 : d.timeLeft,
                                        d.timeLeft <= 0 ? QString() : messPanel0ApproxTimeToStart);
                host.showStatusTimeLeftButton(true);
            }
        }
        host.showStatusPanel(true);
        if (withCountdowns) {
            ringCountdown(0, QString());
            ringPositionTimeLeft(1);
        }
        host.showRing(false);
        host.showRightTab(DispatchHost::RightTab::Lots);
    } else if (d.inRange(idx)) {
        host.hideIntroAndLogin();
        if (withCountdowns && !d.isNAO) {
            host.setStatusCountdown(d.timeLeft <= 0 ? 0 : d.timeLeft,
                                    d.timeLeft <= 0 ? QString() : messPanel0ApproxTimeToResume);
            host.showStatusTimeLeftButton(true);
        }
        host.showStatusPanel(false);
        ringDisplay(Opcodes::auctionState);
        if (withCountdowns) {
            ringCountdown(d.timeLeft <= 0 ? 0 : d.timeLeft, QString());
            ringPositionTimeLeft(1);
        }
        host.showRing(true);
        const Lot &lot = *d.vtLots.at(idx);
        if (lot.status.isEmpty() && lot.isChoiceLotWithWinner()) {
            if (PanelGroups *groups = host.groups())
                groups->initDisplay();
            host.showRightTab(DispatchHost::RightTab::Groups);
        } else {
            host.showRightTab(DispatchHost::RightTab::Lots);
        }
        d.lastBidTime = host.nowMs();
        // A sale dialog that a fresh state hid comes back for the choice lot it was made for.
        if (d.allowMultiBuyers && lot.status.isEmpty() && lot.isChoiceLotWithWinner())
            host.restartSaleDialog(lot.lotNo);
        if (d.isNAO) {
            host.showRing(false);
            host.showStatusImage(true);
            host.setStatusNAO(strSwitchToOnlineSale, true, false);
            if (withCountdowns)
                host.setStatusCountdown(d.timeLeft <= 0 ? 0 : d.timeLeft,
                                        d.timeLeft <= 0 ? QString() : messPanel0ApproxTimeToResume);
            host.showStatusTimeLeftButton(true);
            host.setStatusMessage(QString());
            host.showStatusPanel(true);
        }
    }
}

void AuctioneerAppletDispatch::auctionFinish()
{
    Data &d = host.data();
    d.currLotIdx = -2;
    host.hideIntroAndLogin();
    ringCountdown(0, QString());
    ringPositionTimeLeft(1);
    host.showRing(false);
    host.closeSaleDialog();
    host.lotsTabChanged(0, nullptr, -1);
    d.isNAO = false;
    host.showStatusImage(false);
    host.setStatusNAO(QString(), false, false);
    host.setStatusMessages(auctionFinishMess1, auctionFinishMess2);
    host.setStatusCountdown(0, QString());
    host.showStatusTimeLeftButton(false);
    host.showStatusPanel(true);
    settingsButtonsState();
    host.showRightTab(DispatchHost::RightTab::Settings);
    d.removeAllBidders();
    host.removeAllBiddersFromPanels();
    ringDisplay(Opcodes::auctionFinish);
    host.setGroupsSendMessageButtonState();
    host.setTimedAuctionBox(false);
}

void AuctioneerAppletDispatch::setTimeLeft(const QString &text)
{
    Data &d = host.data();
    d.timeLeft = Utils::getlong(text);
    if (d.timeLeft <= 0 || d.currLotIdx == -2) {
        host.setStatusCountdown(0, QString());
        ringCountdown(0, QString());
    } else if (d.currLotIdx == -1) {
        host.setStatusCountdown(d.timeLeft, messPanel0ApproxTimeToStart);
        ringCountdown(0, QString());
    } else {
        host.setStatusCountdown(d.timeLeft, messPanel0ApproxTimeToResume);
        ringCountdown(d.timeLeft, QString());
    }
    ringPositionTimeLeft(1);
}

void AuctioneerAppletDispatch::timedAuctionSettings(const QString &text)
{
    Data &d = host.data();
    if (d.currLotIdx != -1) {
        host.log(
            QStringLiteral("Opcodes.setTimedAuctionTimeLeftAndSettings received, this is an error since the "
                           "auction is started or finished. data.currLotIdx==") +
            QString::number(d.currLotIdx));
        return;
    }
    TimedAuctionSettings &s = *d.timedAuctionSettings;
    const bool wasTimed = s.isTimedAuction;
    const QString result = s.installSettings(text);
    if (!result.isEmpty()) {
        host.log(
            QStringLiteral(
                "Opcodes.setTimedAuctionTimeLeftAndSettings: data.timedAuctionSettings.installSettings") +
            result);
        return;
    }
    if (!s.isTimedAuction) {
        if (wasTimed) {
            host.setStatusCountdown(0, QString());
            host.showStatusTimeLeftButton(true);
        }
    } else if (s.timedAuctionTimeLeftMillis <= 0) {
        host.setStatusCountdown(0, QString());
        host.showStatusTimeLeftButton(true);
    } else {
        host.showStatusTimeLeftButton(false);
        host.setStatusMessage(QString());
        host.setStatusCountdown(s.timedAuctionTimeLeftMillis,
                                QStringLiteral("Auction will start on ") + s.auctionStartDateText);
    }
    if (PanelRing *ring = host.ring())
        ring->checkIncTableAndTimedAuction();
}
