// PanelRing: floor, on-behalf and offer bids, the floor's priority, the buyer change, the offers and
// mouse-over lists and the once / twice / last calls.
#include "PanelRing.h"

#include "BidderData.h"
#include "Data.h"
#include "List3.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "RingHost.h"
#include "RingRules.h"
#include "Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString ON_SITE = QStringLiteral("On Site");
const QString DL = QStringLiteral("|");

void setFieldBackground(QLineEdit *field, const QColor &c)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, c);
    field->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Bid requests

void PanelRing::sendBid(const Lot &lot, const QString &amount, const QString &bidder, bool floor)
{
    // Without an increment the bid also sets the next asking (twice the bid) and the increment (the bid).
    if (Utils::greaterThanZero(Utils::getdouble(Utils::trim(lot.askingInc)))) {
        send(QChar(floor ? Opcodes::placeBidOnSite : Opcodes::placeBidLeft) + lot.lotNo + DL + amount + DL +
             bidder + DL);
        return;
    }
    const double a = Utils::getdouble(amount);
    send(QChar(floor ? Opcodes::placeBidOnSite2 : Opcodes::placeBidLeft2) + lot.lotNo + DL + amount + DL +
         bidder + DL + Utils::numberText(2 * a) + DL + Utils::numberText(a) + DL);
}

void PanelRing::doFloorBid()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(d.currLotIdx)) {
        host.popDialog(QStringLiteral("LInternal error: current lot index is out of range."));
        return;
    }
    const int idx = d.currLotIdx;
    const Lot &lot = *d.vtLots.at(idx);
    const double asking = Utils::getdouble(lot.asking);
    if (asking < 0) {
        host.popDialog(QStringLiteral("LInternal error: current Asking amount is not a valid number."));
        return;
    }
    const double high = Utils::getdouble(lot.highBid);
    if (high < 0) {
        host.popDialog(QStringLiteral("LInternal error: current highest bid is not a valid number."));
        return;
    }

    const QString typedBuyer = Utils::trim(tfBuyerNo->text());
    const QString buyer = typedBuyer.isEmpty() ? ON_SITE : typedBuyer;
    if (!typedBuyer.isEmpty()) {
        if (d.isInternetBidder(buyer)) {
            host.popDialog(
                QStringLiteral("LBidder ") + buyer +
                QStringLiteral(" is an internet bidder, you cannot place a On Site bid for this bidder."));
            tfBuyerNo->setFocus();
            return;
        }
        const QString invalid =
            d.isNumericBidder ? Utils::validNumericOnSiteBuyerID(buyer) : Utils::validOnSiteBuyerID(buyer);
        if (!invalid.isEmpty()) {
            host.popDialog(QStringLiteral("L") + invalid);
            tfBuyerNo->setFocus();
            return;
        }
    }

    const QString typed = Utils::trim(tfOnSiteAmount->text());
    if (typed.isEmpty()) {
        // A bid at the asking, sent as the server gave it.
        if (Utils::zero(asking)) {
            host.popDialog(QStringLiteral(
                "LSince the current Asking amount is 0, you must specify a valid non blank bid amount."));
            tfOnSiteAmount->setFocus();
            return;
        }
        if (!Utils::greater(asking, high)) {
            host.popDialog(QStringLiteral(
                "LInternal error: current Asking amount must be greater than current highest bid."));
            return;
        }
        tfOnSiteAmount->clear();
        tfBuyerNo->clear();
        sendBid(lot, lot.asking, buyer, true);
        return;
    }

    const double v = Utils::unsplitDouble(typed);
    if (Utils::lessOrEqualZero(v)) {
        host.popDialog(
            QStringLiteral("LThe On Site bid must be a valid number (non zero) or blank in which case the "
                           "Asking amount will be assumed for the bid."));
        tfOnSiteAmount->setFocus();
        return;
    }
    if (Utils::greater(v, high)) {
        // A bid of five times the asking or more is sent only when it is typed twice.
        const bool warned = Utils::equal(lastWarningAmount, v) && lastWarningLot == lot.lotNo;
        if (Utils::greaterThanZero(asking) && Utils::greaterOrEqual(v, 5 * asking) && !warned) {
            lastWarningAmount = v;
            lastWarningLot = lot.lotNo;
            host.popDialog(
                QStringLiteral("LAre you sure you want to place this bid (") + amountText(v) +
                QStringLiteral(") ?\nIf so, simply resubmit the same bid, otherwise make the correction."));
            return;
        }
        lastWarningAmount = -1.0;
        lastWarningLot.clear();
        tfOnSiteAmount->clear();
        tfBuyerNo->clear();
        sendBid(lot, Utils::numberText(v), buyer, true);
        return;
    }

    // Not above the high bid: the buyer number of the floor bid at that amount changes.
    if (typedBuyer.isEmpty()) {
        host.popDialog(QStringLiteral(
            "LTo change the buyer number for a bid, you must specify a valid On site buyer number."));
        tfBuyerNo->setFocus();
        return;
    }
    const QString present = d.getBidderFromBidList(idx, v);
    if (present.isEmpty()) {
        host.popDialog(QStringLiteral("LThe On Site bid must be greater than the current highest bid."));
        tfOnSiteAmount->setFocus();
        return;
    }
    if (d.isInternetBidder(present)) {
        host.popDialog(
            QStringLiteral("LBidder ") + present +
            QStringLiteral(" is an internet bidder. To change a buyer number, the current buyer must be "
                           "'On Site' or a valid On Site bidder number."));
        return;
    }
    const QString presentInvalid =
        d.isNumericBidder ? Utils::validNumericOnSiteBuyerID(present) : Utils::validOnSiteBuyerID(present);
    if (!Utils::sameText(present, ON_SITE) && !presentInvalid.isEmpty()) {
        host.popDialog(
            QStringLiteral("LTo change a buyer number, the current buyer must be 'On Site' or a valid On "
                           "Site bidder number."));
        return;
    }
    if (Utils::sameText(buyer, present)) {
        host.popDialog(
            QStringLiteral("LNothing to do: your new bid and buyer number are equal to the current ones."));
        return;
    }
    tfOnSiteAmount->clear();
    tfBuyerNo->clear();
    send(QChar(Opcodes::bidderChange) + lot.lotNo + DL + Utils::numberText(v) + DL + present + DL + buyer +
         DL);
}

void PanelRing::doAskingListBid(int row)
{
    List3 *li = panelControl->liAsking;
    if (row < 0 || row >= li->countItems())
        return;
    const QString item = Utils::trim(li->getItem(row));
    if (item.contains(QLatin1Char('?')))
        return;
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(d.currLotIdx)) {
        host.popDialog(QStringLiteral("LInternal error: current lot index is out of range."));
        return;
    }
    if (item.isEmpty())
        return;
    const double v = Utils::unsplitDouble(item);
    if (v < 0) {
        host.popDialog(QStringLiteral("LInternal error: the clicked Asking amount is not a valid number."));
        return;
    }
    sendBid(*d.vtLots.at(d.currLotIdx), Utils::numberText(v), ON_SITE, true);
}

void PanelRing::doPriority()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    const QString bidder = Utils::trim(lot->highBidder);
    if (Utils::notZero(Utils::getdouble(lot->highBid)) && d.isInternetBidder(bidder) &&
        !Utils::sameText(lot->status, QStringLiteral("PASS")) &&
        !Utils::sameText(lot->status, QStringLiteral("REM"))) {
        // The request carries the password: it goes to the server only.
        send(QChar(Opcodes::placeBidOnSiteSame) + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL +
             host.auctioneerName() + DL + host.auctioneerPassword() + DL);
        return;
    }
    panelControl->btOnSitePriority->setEnabled(false);
    panelControl->btOnSitePriorityPlus->setEnabled(false);
}

void PanelRing::doBehalfBid()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    const QString bidder = cbBiddersBehalf->currentText();
    if (!lot || bidder.isEmpty())
        return;
    if (Utils::lessOrEqualZero(Utils::getdouble(lot->asking))) {
        host.popDialog(
            QStringLiteral("LInternal error: the current Asking amount is zero or is not a valid number: ") +
            lot->asking);
        return;
    }
    sendBid(*lot, lot->asking, bidder, false);
}

void PanelRing::doOfferBid(bool fromList)
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    QString bidder;
    if (fromList) {
        const int row = liOffers->getSelectedIndex();
        if (row < 0 || row >= offerRows.size()) {
            host.popDialog(
                QStringLiteral("L\nYou must select an offer in the list before using this button."));
            return;
        }
        const OfferRow &o = offerRows.at(row);
        bidder = (o.marked ? QStringLiteral("~") : QString()) + o.bidder;
    } else {
        bidder = Utils::trim(offerButtonBidder);
        if (const qsizetype hash = bidder.lastIndexOf(QStringLiteral(" #")); hash >= 0)
            bidder = bidder.left(hash);
    }
    if (bidder.isEmpty())
        return;
    if (bidder.startsWith(QLatin1Char('~'))) {
        host.popDialog(QStringLiteral("L") + QStringLiteral("Bidder ") + bidder +
                       QStringLiteral(" is not Approved.\n") +
                       QStringLiteral("You can't place a bid from this bidder's offer.\n\n") +
                       QStringLiteral("Notes:\n") +
                       QStringLiteral("The '~' prefix indicates the bidder is not Approved.\n") +
                       QStringLiteral("To change the status of a bidder to Approved or Guest, ") +
                       QStringLiteral("click the offer in the offers list and press 'A' or 'G'."));
        return;
    }
    sendBid(*lot, lot->asking, bidder, false);
}

// ---------------------------------------------------------------------------------------------
// The offers list

void PanelRing::showOfferButtons(bool listButton, bool panelButton, const QString &bidder)
{
    PanelControl *pc = panelControl;
    btOffer2BidList->setVisible(listButton);
    offerButtonBidder = panelButton ? bidder : QString();
    if (pc->btOffer2Bid) {
        pc->btOffer2BidSetLabelAndFont(offerButtonBidder);
        pc->btOffer2Bid->setVisible(panelButton);
    }
    // The caption stands where the offer button is not.
    pc->lblAsking->setVisible(!panelButton);
    setFieldBackground(pc->tfAskingAmount, panelButton ? QColor(Qt::green) : QColor(Qt::white));
}

void PanelRing::populateOffersList(const Lot &lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int selectedRow = liOffers->getSelectedIndex();
    const QString remembered =
        selectedRow >= 0 && selectedRow < offerRows.size() ? offerRows.at(selectedRow).bidder : QString();
    const double asking = Utils::getdouble(lot.asking);
    const QString highBidder = Utils::trim(lot.highBidder);

    // Highest adjusted offer first; the high bidder's own offer and offers below the asking are left out.
    QList<Lot::OfferPtr> offers;
    for (const Lot::OfferPtr &o : lot.vtOffers)
        if (o) {
            lot.computeAdjustedAmount(*o);
            offers.append(o);
        }
    std::stable_sort(offers.begin(), offers.end(),
                     [](const Lot::OfferPtr &a, const Lot::OfferPtr &b) { return a->compareTo(*b) < 0; });
    int again = -1;
    {
        const ListSS::RefreshHold hold(*liOffers);
        liOffers->clear();
        offerRows.clear();
        for (const Lot::OfferPtr &o : std::as_const(offers)) {
            if (Utils::sameText(o->bidderName, highBidder) || Utils::less(o->adjustedAmount, asking))
                continue;
            const Data::BidderPtr record = d.getBidderData(o->bidderName);
            const bool marked = record && record->status != QLatin1String("A");
            const QString amount = amountText(o->adjustedAmount);
            liOffers->addAmountBidder(amount + (marked ? QStringLiteral(" ~") : QStringLiteral("  ")) +
                                      o->bidderName);
            offerRows.append(OfferRow{o->bidderName, marked, amount});
            if (again < 0 && !remembered.isEmpty() && Utils::sameText(o->bidderName, remembered))
                again = int(offerRows.size()) - 1;
        }
        if (again >= 0) {
            liOffers->select(again);
            liOffers->makeVisible(again);
        }
    }

    const bool open = !RingRules::isClosed(lot);
    if (open && !offerRows.isEmpty()) {
        const OfferRow &shown = offerRows.at(again >= 0 ? again : 0);
        showOfferButtons(true, true, (shown.marked ? QStringLiteral("~") : QString()) + shown.bidder);
        return;
    }
    if (open && lot.isGroupHead()) {
        // The group's other lots may hold an offer for the group.
        Lot::OfferPtr best;
        Data::LotPtr bestLot;
        for (const Data::LotPtr &member : d.getGroupLots(lot.lotNo)) {
            if (!member || Utils::sameText(member->lotNo, lot.lotNo))
                continue;
            const Lot::OfferPtr o = member->getMaxAdjustedOffer();
            if (o && (!best || o->compareTo(*best) < 0)) {
                best = o;
                bestLot = member;
            }
        }
        if (best) {
            showOfferButtons(false, true,
                             best->bidderName + QStringLiteral(" #") + Utils::shrinkLotNo(bestLot->lotNo));
            return;
        }
    }
    showOfferButtons(false, false, QString());
}

void PanelRing::doOfferSelected(int row)
{
    if (row < 0 || row >= offerRows.size())
        return;
    PanelControl *pc = panelControl;
    if (!pc->btOffer2Bid || pc->btOffer2Bid->isHidden())
        return; // no offer is offered for this lot now
    const OfferRow &o = offerRows.at(row);
    offerButtonBidder = (o.marked ? QStringLiteral("~") : QString()) + o.bidder;
    pc->btOffer2BidSetLabelAndFont(offerButtonBidder);
}

bool PanelRing::keyUp(QObject *target, int key)
{
    if (target != liOffers || liOffers->countItems() == 0)
        return false;
    if (key != Qt::Key_Delete && key != Qt::Key_I && key != Qt::Key_A && key != Qt::Key_G)
        return false;
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return true;
    if (key == Qt::Key_Delete) {
        deleteSelectedOffer(*lot);
        return true;
    }
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size())
        return true;
    const QString bidder = offerRows.at(row).bidder;
    if (key == Qt::Key_I) {
        showBidder(bidder);
        return true;
    }
    changeOfferBidderStatus(key == Qt::Key_A ? QStringLiteral("A") : QStringLiteral("G"));
    return true;
}

void PanelRing::deleteSelectedOffer(const Lot &lot)
{
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size()) {
        host.popDialog(QStringLiteral("L\nYou must select an offer in the list before deleting it."));
        return;
    }
    const OfferRow &o = offerRows.at(row);
    const double amount = Utils::unsplitDouble(o.amountText, Utils::nbDec());
    if (Utils::lessOrEqualZero(amount)) {
        host.popDialog(QStringLiteral("LInternal error: the selected offer amount is invalid: ") +
                       o.amountText);
        return;
    }
    if (!lot.getOffer(o.bidder)) {
        host.popDialog(QStringLiteral("LInternal error: the selected offer from bidder ") + o.bidder +
                       QStringLiteral(" cannot be found in memory."));
        return;
    }
    const QString data = lot.lotNo + DL + o.bidder + DL + Utils::numberText(amount) + DL;
    if (!host.confirmDeleteOffer()) {
        host.deleteOffer(data);
        return;
    }
    host.popDialog(QStringLiteral("!") + data + QStringLiteral("Are you sure you want to delete offer ") +
                   Utils::removeZeroFraction(amountText(amount)) + QStringLiteral(" from ") + o.bidder +
                   QStringLiteral(" on lot ") + lot.lotNo + QStringLiteral(" ?") + DL);
}

void PanelRing::changeOfferBidderStatus(const QString &status)
{
    Data &d = host.data();
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size())
        return;
    const QString bidder = offerRows.at(row).bidder;
    const Data::BidderPtr record = d.getBidderData(bidder);
    if (!record || !d.isInternetBidder(bidder) || record->status == status)
        return;
    const QString question = status == QLatin1String("A")
                                 ? QStringLiteral("Approve the following bidder ?\n\n")
                                 : QStringLiteral("Make the following bidder a Guest ?\n\n");
    host.askYesNo(QStringLiteral("Confirm status change for bidder ") + bidder,
                  question + host.bidderInformation(bidder), QStringLiteral("changeBidderStatus"),
                  QChar(Opcodes::changeBidderStatus) + bidder + DL + record->password + DL + status + DL +
                      QStringLiteral("no") + DL);
}

void PanelRing::showBidder(const QString &name)
{
    if (host.data().isInternetBidder(name))
        host.showBidderInUsersTabs(name);
}

void PanelRing::doBidsListSelected(int row)
{
    QString bidder;
    {
        Data &d = host.data();
        auto lock = d.lock();
        const auto lot = currentLot();
        // The rows follow the lot's bids, newest first.
        if (!lot || row < 0 || row >= lot->vtBids.size())
            return;
        bidder = Utils::trim(lot->vtBids.at(row).bidderName);
    }
    showBidder(bidder);
}

void PanelRing::doMouseOverSelected(int row)
{
    if (row >= 0 && row < mouseOverRows.size())
        showBidder(mouseOverRows.at(row).bidder);
}

void PanelRing::doShowOffers()
{
    liMousesOverBidButtons->hide();
    liOffers->setVisible(cbxOffers->isChecked());
}

void PanelRing::doOffersBox()
{
    const bool on = cbxOffers->isChecked();
    liOffers->setVisible(on && !liMousesOverBidButtons->isVisible());
    host.showLotsTabOffers(on);
}

// ---------------------------------------------------------------------------------------------
// Bidders hovering over their bid button

void PanelRing::incMouseOverBidButton(const QString &text)
{
    if (text.startsWith(QLatin1String("~CLEAR"))) {
        mousesOverBidButtons = 0;
        btMousesOverBidButtons->setText(QString());
        liOffers->hide();
        liMousesOverBidButtons->clear();
        mouseOverRows.clear();
        liMousesOverBidButtons->show();
        if (host.isViewerShown())
            host.refreshViewer();
        return;
    }
    ++mousesOverBidButtons;
    btMousesOverBidButtons->setText(QString::number(mousesOverBidButtons));
    Data &d = host.data();
    auto lock = d.lock();
    if (d.inRange(d.currLotIdx)) {
        const Lot &lot = *d.vtLots.at(d.currLotIdx);
        double amount = 0;
        for (qsizetype k = 0; k < std::min<qsizetype>(10, lot.vtBids.size()); ++k)
            if (Utils::sameText(lot.vtBids.at(k).bidderName, text)) {
                amount = Utils::getdouble(lot.vtBids.at(k).amount);
                break;
            }
        // Ascending amounts; a row goes after every row of the same amount.
        int at = int(mouseOverRows.size());
        for (int k = 0; k < mouseOverRows.size(); ++k)
            if (Utils::greater(mouseOverRows.at(k).amount, amount)) {
                at = k;
                break;
            }
        liMousesOverBidButtons->addAmountBidder(amountText(amount) + QStringLiteral("  ") + text, at);
        mouseOverRows.insert(at, MouseOverRow{text, amount});
    }
    liOffers->hide();
    liMousesOverBidButtons->show();
    liMousesOverBidButtons->raise();
    if (host.isViewerShown())
        host.refreshViewer();
}

void PanelRing::sendMouseOverClearing()
{
    send(QString(QChar(Opcodes::forwardToAuctioneer)) + QChar(Opcodes::mouseOverBidButton) +
         QStringLiteral("~CLEAR"));
    send(QString(QChar(Opcodes::forwardToAllBidders)) + QChar(Opcodes::mouseOverBidButton) +
         QStringLiteral(" "));
}

void PanelRing::doClearMouseOver()
{
    sendMouseOverClearing();
}

// ---------------------------------------------------------------------------------------------
// Once, twice, last

void PanelRing::doCall()
{
    QPushButton *plus = panelControl->bt123Plus;
    const QString call = bt123->text();
    const QString prefix = QString(QChar(Opcodes::forwardToAllExceptAuctioneerMe));
    if (call == QLatin1String("Once")) {
        bt123->setText(QStringLiteral("Twice"));
        plus->setText(QStringLiteral("Twice"));
        send(prefix + QChar(Opcodes::onceMess) + QStringLiteral(" "));
    } else if (call == QLatin1String("Twice")) {
        bt123->setText(QStringLiteral("Last"));
        plus->setText(QStringLiteral("Last"));
        send(prefix + QChar(Opcodes::twiceMess) + QStringLiteral(" "));
    } else if (call == QLatin1String("Last")) {
        bt123->setEnabled(false);
        plus->setEnabled(false);
        bt123->setText(QStringLiteral("Once"));
        plus->setText(QStringLiteral("Once"));
        send(prefix + QChar(Opcodes::noRegretMess) + QStringLiteral(" "));
        sendMouseOverClearing();
    }
}
