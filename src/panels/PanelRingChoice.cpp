// PanelRing: the two-step sale of choice lots and quantity-choice lots (the winner declared, then the sale
// with the buyers of the sale dialog), the winner's quantity, the multi-buyer switch, the quantity-choice
// setting, and the replacement of a floor buyer or winner.
#include "PanelRing.h"

#include "Data.h"
#include "Lot.h"
#include "Opcodes.h"
#include "RingHost.h"
#include "RingRules.h"
#include "SellSamePriceDialogThread.h"
#include "Utils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// ---------------------------------------------------------------------------------------------
// SELL

std::optional<QString> PanelRing::extraSales(const Lot &lot, bool qtyChoice, const QString &winnerSelection)
{
    SellSamePriceDialogThread *dialog = sellSamePriceDialog.data();
    // A dialog left over from another lot holds that lot's buyers.
    if (!dialog || !dialog->isDialogShown() || !Utils::sameText(dialog->headLotNumber(), lot.lotNo))
        return QString();
    const QString extra =
        qtyChoice ? dialog->getQtyChoiceExtraSalesList() : dialog->getExtraSalesList(winnerSelection);
    const QString error = RingRules::extraSalesError(extra);
    if (error.isEmpty())
        return extra;
    // Never a part of the request; SELL stays available for the corrected list.
    host.popDialog(error);
    btSell->setEnabled(true);
    return std::nullopt;
}

void PanelRing::sendHeldSale(const Lot &lot, const QString &winner, const std::function<double()> &quantity,
                             const QString &request, const QString &undoRequest, bool isMultiBuyer,
                             bool isQtyChoice)
{
    Data &d = host.data();
    const Data::BidderPtr record = host.useCreditLimit() ? d.getBidderData(winner) : nullptr;
    if (!record) {
        send(request);
        return;
    }
    const double q = quantity();
    if (q < 0)
        return; // the quantity could not be told, and the auctioneer was
    const RingRules::SaleCreditCheck check = RingRules::saleCreditCheck(
        record->biddername, lot.highBid, q, record->totalPurchases, record->creditLimit);
    if (!check.error.isEmpty()) {
        host.popDialog(check.error);
        return;
    }
    if (!check.confirm) {
        send(request);
        return;
    }
    // The confirmation sends the sale (or its undo) later: it must fit one frame now.
    if (!Utils::isConvertibleToUTF(request)) {
        host.popDialog(QStringLiteral("LThe request is too long to be sent to the server."));
        return;
    }
    host.startCreditLimitConfirmation(lot.lotNo, lot.highBid, winner, check.purchasesWithSale, check.limit,
                                      *record, request, undoRequest, isMultiBuyer, isQtyChoice);
}

void PanelRing::doSellChoice(const Lot &lot)
{
    Data &d = host.data();
    const QString auctioneer = host.auctioneerName();
    const QString declare = lot.lotNo + DL + lot.highBid + DL + lot.highBidder + DL + auctioneer + DL;
    if (lot.isQtyChoiceNoWinnerYet()) {
        send(QChar(Opcodes::setQtyChoiceWinner) + declare);
        return;
    }
    if (lot.isQtyChoiceWithWinner()) {
        const QString &winner = lot.winnerOfThisQtyChoice;
        const double chosen = lot.qtyChoiceSelectedQtyFromWinner;
        const double qty = Utils::getdouble(lot.qty);
        if (!Utils::greaterThanZero(chosen) || Utils::greater(chosen, qty)) {
            host.popDialog(QStringLiteral("LInvalid qty choosen by winner ") + winner +
                           QStringLiteral(".\nThe quantity must be greater than 0 and less or equal ") +
                           amountText(qty));
            btSell->setEnabled(true);
            return;
        }
        const std::optional<QString> extra = extraSales(lot, true, QString());
        if (!extra)
            return;
        const QString request = QChar(Opcodes::lotSoldQtyChoice) + declare + winner + Data::DL2 +
                                Utils::numberText(chosen) + DL + *extra;
        const QString undo = QChar(Opcodes::undoSaleQtyChoice) + lot.lotNo + DL + lot.highBid + DL + winner +
                             DL + auctioneer + DL + host.auctioneerPassword() + DL;
        sendHeldSale(
            lot, winner, [chosen] { return chosen; }, request, undo, !extra->isEmpty(), true);
        return;
    }
    if (lot.isChoiceLotNoWinnerYet()) {
        send(QChar(Opcodes::setChoiceLotWinner) + declare);
        return;
    }
    if (!lot.isChoiceLotWithWinner())
        return;
    const QString mustChoose = QStringLiteral("LYou must choose from ") +
                               Utils::decimal(lot.grMinNbLotsToSelect) + QStringLiteral(" to ") +
                               Utils::decimal(lot.grNbLots) + QStringLiteral(" lots from the list aside.");
    if (!Utils::sameText(host.groupsTabHeadLotNo(), lot.lotNo)) {
        host.showGroupInGroupsTab(lot.lotNo);
        host.popDialog(mustChoose);
        return;
    }
    QString selection;
    const int n = host.groupsTabSelectedLotList(selection);
    if (n < lot.grMinNbLotsToSelect || n > lot.grNbLots) {
        host.showGroupsTab();
        host.popDialog(mustChoose);
        return;
    }
    const std::optional<QString> extra = extraSales(lot, false, selection);
    if (!extra)
        return;
    const QChar code =
        extra->isEmpty() ? QChar(Opcodes::lotSoldChoiceLot) : QChar(Opcodes::lotSoldChoiceLotMultiBuyers);
    const QString &winner = lot.grWinnerOfThisChoiceLot;
    const QString request =
        code + lot.lotNo + DL + lot.highBid + DL + winner + DL + auctioneer + DL + selection + DL + *extra;
    const QString undo = QChar(Opcodes::undoSaleChoiceLot) + lot.lotNo + DL + lot.highBid + DL + winner + DL +
                         auctioneer + DL + host.auctioneerPassword() + DL;
    const auto quantity = [this, &d, selection]() -> double {
        const double q = d.getQtyFromLotList(selection);
        if (Utils::lessOrEqualZero(q)) {
            host.popDialog(QStringLiteral("LCannot determine the total quantity for the selected lots."));
            return -1;
        }
        return q;
    };
    sendHeldSale(lot, winner, quantity, request, undo, !extra->isEmpty(), false);
}

// ---------------------------------------------------------------------------------------------
// The winner's quantity, the multi-buyer switch and the quantity-choice setting

void PanelRing::doQtyChoiceSpecifyQty()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    if (!lot->isQtyChoiceWithWinner()) {
        host.popDialog(
            QStringLiteral("LCannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."));
        return;
    }
    const double q = Utils::unsplitAmountDouble(Utils::trim(tfQtyChoiceSpecifyQty->text()));
    if (Utils::lessOrEqualZero(q) || Utils::greater(q, Utils::getdouble(lot->qty))) {
        host.popDialog(
            QStringLiteral("LAssigning selected qty to Qty Choice Lot ") + lot->lotNo +
            QStringLiteral(" was cancelled.\nSpecified qty is less or equal 0 or is greater than the "
                           "lot total qty."));
        return;
    }
    tfQtyChoiceSpecifyQty->clear();
    send(QChar(Opcodes::setQtyChoiceWinnerQty) + lot->lotNo + DL + Utils::numberText(q) + DL);
}

void PanelRing::doAllowMultiBuyers()
{
    send(QChar(Opcodes::setAllowMultiBuyers) +
         (cbxAllowMultiBuyers->isChecked() ? QStringLiteral("1") : QStringLiteral("0")));
}

void PanelRing::doQtyChoiceMin(bool fromField)
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    const bool on = cbxQtyChoice->isChecked();
    double minimum = lot->qtyChoiceMin;
    const QString text = Utils::trim(tfQtyChoiceMin->text());
    if (fromField || !text.isEmpty()) {
        const double value = Utils::unsplitAmountDouble(text);
        const bool invalid = (Utils::nbDec() > 0 ? Utils::lessOrEqualZero(value) : Utils::less(value, 1.0)) ||
                             Utils::greaterOrEqual(value, Utils::getdouble(lot->qty));
        if (invalid) {
            host.popDialog(QStringLiteral("LInvalid Quantity: ") + text);
            tfQtyChoiceMin->setFocus();
            return;
        }
        tfQtyChoiceMin->clear();
        minimum = value;
    }
    if (!on)
        minimum = 1.0;
    send(QChar(Opcodes::setQtyChoiceAndMinQty) + lot->lotNo + DL +
         (on ? QStringLiteral("yes") : QStringLiteral("no")) + DL + Utils::numberText(minimum) + DL);
}

// ---------------------------------------------------------------------------------------------
// Buyer and winner replacement

void PanelRing::doSpecifyOnSiteBuyer()
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString buyer = Utils::trim(tfSpecifyOnSiteBuyer->text());
    if (buyer.isEmpty()) {
        host.popDialog(QStringLiteral("LBuyer not specified."));
        return;
    }
    const auto lot = currentLot();
    if (!lot) {
        host.popDialog(QStringLiteral("LInternal error: current lot index is out of range."));
        return;
    }
    // The buyer is a field of the request.
    if (buyer.contains(DL)) {
        host.popDialog(QStringLiteral("LThe buyer must not contain the vertical bar character."));
        return;
    }
    const auto onSiteOrBehalf = [&d](const QString &name) {
        return d.isOnSiteBuyer(name) || d.isInBehalfList(name);
    };
    const QString declare =
        lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL + host.auctioneerName() + DL + buyer + DL;
    if (lot->isQtyChoiceWithWinner()) {
        if (!lot->status.isEmpty()) {
            host.popDialog(QStringLiteral(
                "LYou cannot specify the new on site buyer if the Qty Choice lot is SOLD or PASSED or REM."));
            return;
        }
        if (!onSiteOrBehalf(lot->winnerOfThisQtyChoice)) {
            host.popDialog(
                QStringLiteral("LTo specify a new on site buyer, the winner of the Qty Choice lot must "
                               "be On Site or a valid on site buyer or an On Behalf bidder."));
            return;
        }
        tfSpecifyOnSiteBuyer->clear();
        send(QChar(Opcodes::setQtyChoiceWinner) + declare);
        return;
    }
    if (lot->isChoiceLotWithWinner()) {
        if (!lot->status.isEmpty()) {
            host.popDialog(QStringLiteral(
                "LYou cannot specify the new on site buyer if the Choice lot is SOLD or PASSED or REM."));
            return;
        }
        if (!onSiteOrBehalf(lot->grWinnerOfThisChoiceLot)) {
            host.popDialog(
                QStringLiteral("LTo specify a new on site buyer, the winner of the choice lot must be "
                               "On Site or a valid on site buyer or an On Behalf bidder."));
            return;
        }
        tfSpecifyOnSiteBuyer->clear();
        send(QChar(Opcodes::setChoiceLotWinner) + declare);
        return;
    }
    if (!Utils::sameText(lot->status, QStringLiteral("SOLD")) &&
        !Utils::sameText(lot->status, QStringLiteral("(SOLD)"))) {
        host.popDialog(QStringLiteral("LYou cannot specify the new buyer if the lot is not SOLD or (SOLD)."));
        return;
    }
    if (!onSiteOrBehalf(lot->highBidder)) {
        host.popDialog(
            QStringLiteral("LTo specify a new on site buyer, the winner of the lot must be On Site or "
                           "a valid on site buyer or an On Behalf bidder."));
        return;
    }
    tfSpecifyOnSiteBuyer->clear();
    send(QChar(Opcodes::bidderChange) + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL + buyer +
         DL + QStringLiteral("yes") + DL);
}

// ---------------------------------------------------------------------------------------------
// The closed-lot box of a lot whose winner chooses

void PanelRing::showWinnerBox(const Lot &lot, const QString &winner, QString &text)
{
    Data &d = host.data();
    if (lot.isQtyChoiceWithWinner()) {
        if (!d.isInternetBidder(winner) && !lot.qtyChoiceAuctioneerWhoDeclaredTheWinner.isEmpty() &&
            !Utils::sameText(lot.qtyChoiceAuctioneerWhoDeclaredTheWinner, host.auctioneerName()))
            text = QStringLiteral("Auctioneer ") + lot.qtyChoiceAuctioneerWhoDeclaredTheWinner +
                   QStringLiteral(" is selecting");
        else if (Utils::greaterThanZero(lot.qtyChoiceSelectedQtyFromWinner))
            text = winner + QStringLiteral(" takes ") +
                   Utils::splitDoubleNZ(lot.qtyChoiceSelectedQtyFromWinner) +
                   QStringLiteral(". You may change this qty: ");
        else if (d.isInternetBidder(winner))
            text = winner + QStringLiteral(" is selecting. You may specify the qty for ") + winner +
                   QStringLiteral(": ");
        else
            text = QStringLiteral("Please specify the qty for Winner ") + winner + QStringLiteral(": ");
        if (text.endsWith(QStringLiteral(": "))) {
            // The quantity field follows the question on its line.
            lblSoldOrPass->setGeometry(0, 0, tfQtyChoiceSpecifyQty->x() - 4, 20);
            lblSoldOrPass->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tfQtyChoiceSpecifyQty->move(tfQtyChoiceSpecifyQty->x(), 1);
            tfQtyChoiceSpecifyQty->show();
        }
        if (SellSamePriceDialogThread *dialog = sellSamePriceDialog.data();
            dialog && dialog->isDialogShown() && Utils::sameText(dialog->headLotNumber(), lot.lotNo))
            dialog->winnerHasChosen(lot.qtyChoiceSelectedQtyFromWinner);
    } else {
        if (!d.isInternetBidder(winner) && !lot.grAuctioneerWhoDeclaredTheWinner.isEmpty() &&
            !Utils::sameText(lot.grAuctioneerWhoDeclaredTheWinner, host.auctioneerName()))
            text = QStringLiteral("Auctioneer ") + lot.grAuctioneerWhoDeclaredTheWinner +
                   QStringLiteral(" is selecting");
        else
            text = QStringLiteral("Please make the selection for ") + winner;
        // The winner's choice as the server recorded it.
        if (const int chosen = d.getGroupNbSelectedLots(lot.lotNo, true); chosen > 0) {
            text = winner + QStringLiteral(" takes ") + Utils::decimal(chosen);
            if (SellSamePriceDialogThread *dialog = sellSamePriceDialog.data();
                dialog && dialog->isDialogShown() && Utils::sameText(dialog->headLotNumber(), lot.lotNo))
                dialog->winnerHasChosen(chosen);
        }
    }
    if (d.isOnSiteBuyer(winner) || d.isInBehalfList(winner)) {
        lblSpecifyOnSiteBuyer->setText(QStringLiteral("Replace winner with"));
        lblSpecifyOnSiteBuyer->show();
        tfSpecifyOnSiteBuyer->show();
    }
}
