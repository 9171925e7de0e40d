// The dispatcher's arms for bids and offers: the bidder of a bid changed, offers arriving and deleted,
// bid warnings, bidders hovering over their bid button and the echoes of the once / twice / last calls.
#include "AuctioneerAppletDispatch.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "DispatchHost.h"
#include "FrameInput.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelRing.h"
#include "Tokenizer.h"
#include "Utils.h"

void AuctioneerAppletDispatch::bidsInput(char16_t code, const QString &text)
{
    switch (code) {
    case Opcodes::bidderChange:
        bidderChange(text);
        break;
    case Opcodes::placeOffer:
        offerPlaced(text);
        break;
    case Opcodes::deleteOffer:
        offerDeleted(text);
        break;
    case Opcodes::bidWarningLeft: {
        Tokenizer f(text, Data::DL);
        f.nextToken();
        f.nextToken();
        f.nextToken();
        const QString warning = f.nextToken().value_or(QString());
        if (!warning.isEmpty() && AuctioneerApplet::okToPop(warning))
            pop(QStringLiteral("L") + warning);
        break;
    }
    case Opcodes::mouseOverBidButton:
        if (PanelRing *ring = host.ring())
            ring->incMouseOverBidButton(text);
        break;
    case Opcodes::onceMess:
    case Opcodes::twiceMess:
    case Opcodes::noRegretMess:
        if (PanelRing *ring = host.ring())
            ring->setStateButton123(code);
        break;
    default:
        break;
    }
}

void AuctioneerAppletDispatch::bidderChange(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = f.nextToken().value_or(QString());
    const QString amountField = f.nextToken().value_or(QString());
    const std::optional<QString> oldBidder = f.nextToken();
    const std::optional<QString> newBidder = f.nextToken();
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LHigh bidder change: invalid lot number=") + lotNo);
        return;
    }
    const double amount = Utils::getdouble(amountField);
    if (amount < 0) {
        pop(QStringLiteral("L") + QStringLiteral("Invalid bid: ") + amountField + QStringLiteral(" ") +
            d.currency + QStringLiteral(" for lot ") + lotNo + QStringLiteral("."));
        return;
    }
    // A change without its new bidder is as good as one for a bid that is not there: nothing changes.
    const int pos = oldBidder && newBidder ? d.getIndexInBidList(idx, *oldBidder, amount) : -1;
    if (pos < 0) {
        pop(QStringLiteral("LBidder number change not made: bid amount ") + Utils::splitDoubleNZ(amount) +
            d.currency + QStringLiteral(" and old bidder number ") + oldBidder.value_or(QString()) +
            QStringLiteral(" not found."));
        return;
    }
    Lot &lot = *d.vtLots.at(idx);
    if (pos == 0)
        lot.highBidder = *newBidder;
    lot.vtBids[pos].bidderName = *newBidder;
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::bidderChange);
    host.lotsTabChanged(Opcodes::bidderChange, &lot, idx);
    host.viewerChanged(false);
}

void AuctioneerAppletDispatch::offerPlaced(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = f.nextToken().value_or(QString());
    const QString bidder = f.nextToken().value_or(QString());
    const QString amountField = f.nextToken().value_or(QString());
    const QString qtyField = f.nextToken().value_or(QString());
    const QString eachField = f.nextToken().value_or(QString());
    const QString seqField = f.nextToken().value_or(QString());
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LNew offer: invalid lot number=") + lotNo);
        return;
    }
    const QString received = QStringLiteral("LNew offer received for lot ") + lotNo;
    const double amount = Utils::getdouble(amountField);
    if (Utils::lessOrEqualZero(amount)) {
        pop(received + QStringLiteral(". Amount is invalid: ") + amountField);
        return;
    }
    const double qtyOri = Utils::getdouble(qtyField);
    if (Utils::lessOrEqualZero(qtyOri)) {
        pop(received + QStringLiteral(". QtyOri is invalid: ") + qtyField);
        return;
    }
    if (!Utils::sameText(eachField, QStringLiteral("yes")) &&
        !Utils::sameText(eachField, QStringLiteral("no"))) {
        pop(received + QStringLiteral(". isPriceEachOri is invalid: ") + eachField);
        return;
    }
    const int seqNo = Utils::getint(seqField);
    if (seqNo < 0) {
        pop(received + QStringLiteral(". seqNo is invalid: ") + seqField);
        return;
    }
    Lot &lot = *d.vtLots.at(idx);
    lot.addOffer(bidder, amount, qtyOri, eachField.toLower(), seqNo);
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::placeOffer);
    host.lotsTabChanged(Opcodes::placeOffer, &lot, idx);
    host.viewerOfferPlaced(lot);
}

void AuctioneerAppletDispatch::offerDeleted(const QString &text)
{
    Data &d = host.data();
    Tokenizer f(text, Data::DL);
    const QString lotNo = f.nextToken().value_or(QString());
    const QString bidder = f.nextToken().value_or(QString());
    const QString amountField = f.nextToken().value_or(QString());
    const int idx = d.getIndexForLot(lotNo);
    if (!d.inRange(idx)) {
        pop(QStringLiteral("LDeleting offer: invalid lot number=") + lotNo);
        return;
    }
    const double amount = Utils::getdouble(amountField);
    if (Utils::lessOrEqualZero(amount)) {
        pop(QStringLiteral("LDeleted offer received for lot ") + lotNo +
            QStringLiteral(". Amount is invalid: ") + amountField);
        return;
    }
    Lot &lot = *d.vtLots.at(idx);
    const Lot::OfferPtr offer = lot.getOffer(bidder);
    if (!offer) {
        pop(QStringLiteral("LInternal error: offer to be deleted does not exist. Lot=") + lot.lotNo +
            QStringLiteral(" Bidder=") + bidder + QStringLiteral(" amount=") + Utils::splitDoubleNZ(amount));
        return;
    }
    lot.removeOffer(offer);
    if (d.isCurrentLot(lot))
        ringDisplay(Opcodes::deleteOffer);
    host.lotsTabChanged(Opcodes::deleteOffer, &lot, idx);
}
