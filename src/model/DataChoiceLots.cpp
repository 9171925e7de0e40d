// Data: choice lots (the winner chooses lots of a choice group) and quantity-choice lots (the winner
// takes part of a lot's quantity). Data is split into files by concern.
//
// Every sale checks all of its input (lots, quantities, buyers, totals) before it changes the first
// field, so a refused sale leaves the model exactly as it was.
#include "Data.h"

#include "Const.h"
#include "DataInternal.h"
#include "Opcodes.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <QRegularExpression>

using namespace DataInternal;

namespace {
bool isChoiceType(const QString &type)
{
    return sameText(type, QStringLiteral("N")) || sameText(type, QStringLiteral("S"));
}

void resetForSale(Lot &lot)
{
    lot.highBid = QStringLiteral("0.0");
    lot.removeAllBids();
    lot.highBidder.clear();
    lot.status.clear();
    lot.grWinnerOfThisChoiceLot.clear();
    lot.grAuctioneerWhoDeclaredTheWinner.clear();
    lot.grThisLotSelectedInChoices = false;
    lot.originalBidderSelectState = false;
    lot.cbSelectState = false;
}

void formGroup(const QList<Data::LotPtr> &lots, const QString &choiceType, bool lowerMinimum)
{
    for (const Data::LotPtr &lot : lots) {
        lot->grLotNo = lots.first()->lotNo;
        lot->grNbLots = int(lots.size());
        lot->grChoiceLotType = choiceType;
        if (!lowerMinimum)
            lot->grMinNbLotsToSelect = 1;
        else if (lot->grMinNbLotsToSelect > lots.size())
            lot->grMinNbLotsToSelect = int(lots.size());
    }
}

// Drops a trailing "no sale to the winner" marker; true when there was one.
bool stripNoSaleSuffix(QString &text)
{
    for (const QString &suffix : {Opcodes::noSaleToWinnerAndMakeGuest, Opcodes::noSaleToWinner}) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            return true;
        }
    }
    return false;
}

// A sale is of the lot being auctioned: the model has a current lot index and it names a lot.
// "" when it does.
QString checkCurrentLot(int currLotIdx, const Data::LotPtr &current, const QString &err)
{
    if (currLotIdx < 0)
        return err + QStringLiteral(", there is no current lot being auctioned.");
    if (!current)
        return err + QStringLiteral(", cannot fetch current lot being auctioned.");
    return QString();
}

// The checks of a winner declared by the auctioneer: winner and auctioneer are named, and the lot is
// sold for its current high bid to its high bidder. "" when all hold.
QString checkDeclaredWinner(const Lot &lot, const QString &price, const QString &winner,
                            const QString &auctioneer, const QString &err)
{
    if (Utils::trim(winner).isEmpty())
        return err + QStringLiteral(" was cancelled.\nWinner not specified.");
    if (Utils::trim(auctioneer).isEmpty())
        return err + QStringLiteral(" was cancelled.\nAuctioneer not specified.");
    const double highBid = Utils::getdouble(lot.highBid);
    if (highBid < 0)
        return err + QStringLiteral(" was cancelled.\nInvalid current High Bid: ") + lot.highBid;
    const double amount = Utils::getdouble(price);
    if (!Utils::greaterThanZero(amount))
        return err + QStringLiteral(" was cancelled.\nInvalid Sold Amount: ") + price;
    if (!Utils::equal(amount, highBid))
        return err + QStringLiteral(" was cancelled because meanwhile another bid came in.");
    if (!sameText(lot.highBidder, winner))
        return err +
               QStringLiteral(
                   " was cancelled because the declared winning bidder is different from the curent highest "
                   "bidder.");
    return QString();
}

// The checks of a sale that the winner's choices decide: it is sold for its high bid, and its high bidder
// is the winner it holds and the server names. "" when all hold.
QString checkChoiceBid(const Lot &lot, const QString &amountText, const QString &winner,
                       const QString &serverWinner, const QString &err, const QString &lotId)
{
    const double highBid = Utils::getdouble(lot.highBid);
    if (!Utils::greaterThanZero(highBid))
        return err + QStringLiteral(", this lot has an invalid High Bid: ") + lotId;
    const double amount = Utils::getdouble(amountText);
    if (!Utils::greaterThanZero(amount))
        return err + QStringLiteral(", this lot has an invalid High Bid from bidder: ") + lotId;
    if (Utils::different(amount, highBid))
        return err + QStringLiteral(", this lot has an High Bid different from the High Bid of bidder: ") +
               lotId;
    if (!sameText(lot.highBidder, winner))
        return err +
               QStringLiteral(
                   ", this lot has an High Bidder different from the bidder who made the choices: ") +
               lotId;
    if (!sameText(serverWinner, winner))
        return err +
               QStringLiteral(", this lot has a winner different from the bidder who made the choices: ") +
               lotId;
    return QString();
}

// As checkChoiceBid, after checking that the lot is free to sell.
QString checkChoiceSale(const Lot &lot, const QString &amountText, const QString &winner,
                        const QString &serverWinner, const QString &err, const QString &lotId)
{
    if (!Utils::trim(lot.status).isEmpty())
        return QStringLiteral("Selling of lot ") + lotId +
               QStringLiteral(" was cancelled because the lot status is currently '") + lot.status +
               QStringLiteral("'");
    return checkChoiceBid(lot, amountText, winner, serverWinner, err, lotId);
}

// Marks the first lot of a sold list as sold to the buyer, keeping the asking price of the lot sold.
void markSold(Lot &lot, const QString &amountText, const QString &buyer, const QString &asking,
              const QString &askingInc, const QString &status)
{
    lot.highBid = amountText;
    lot.highBidder = buyer;
    lot.asking = asking;
    lot.askingInc = askingInc;
    lot.vtBids.prepend(OneBid(lot.lotNo, amountText, buyer));
    lot.status = status;
}

} // namespace

// ---- Winners and choices ----

QString Data::setChoiceLotWinner(const QString &lotNo, const QString &price, const QString &winner,
                                 const QString &auctioneer, const QString &newBuyer)
{
    auto guard = lock();
    const QString err = QStringLiteral("_Selling of Choice Lot ") + lotNo;
    const LotPtr lot = getLot(lotNo);
    if (!lot)
        return err + QStringLiteral(" was cancelled.\nInvalid lot number.");
    if (!lot->status.isEmpty())
        return err + QStringLiteral(" was cancelled because the lot status is currently '") + lot->status +
               QStringLiteral("'");
    if (lot->grNbLots <= 0 || lot->grLotNo.isEmpty() || !sameText(lot->grLotNo, lot->lotNo))
        return err + QStringLiteral(" was cancelled because the lot is not the head of a group.");
    if (!isChoiceType(lot->grChoiceLotType))
        return err + QStringLiteral(" was cancelled because the lot is not a Choice Lot.");
    if (newBuyer.isEmpty() && !Utils::trim(lot->grWinnerOfThisChoiceLot).isEmpty())
        return err + QStringLiteral(" was cancelled because the lot has already a winner assigned: ") +
               Utils::trim(lot->grWinnerOfThisChoiceLot);
    if (QString refused = checkDeclaredWinner(*lot, price, winner, auctioneer, err); !refused.isEmpty())
        return refused;
    const QList<LotPtr> lots = getGroupLots(lot->lotNo);
    if (lots.size() < 2)
        return err + QStringLiteral(" was cancelled because the group cannot be fetched.");
    for (const LotPtr &member : lots) {
        member->grWinnerOfThisChoiceLot = winner;
        member->grAuctioneerWhoDeclaredTheWinner = auctioneer;
        member->grThisLotSelectedInChoices = false;
        member->originalBidderSelectState = false;
    }
    return lots.first()->lotNo;
}

QString Data::setQtyChoiceWinner(const QString &lotNo, const QString &price, const QString &winner,
                                 const QString &auctioneer, const QString &newBuyer)
{
    auto guard = lock();
    const QString err = QStringLiteral("Selling of Qty Choice Lot ") + lotNo;
    const LotPtr lot = getLot(lotNo);
    if (!lot)
        return err + QStringLiteral(" was cancelled.\nInvalid lot number.");
    if (!lot->status.isEmpty())
        return err + QStringLiteral(" was cancelled because the lot status is currently '") + lot->status +
               QStringLiteral("'");
    if (!lot->isQtyChoiceOneLot())
        return err + QStringLiteral(" was cancelled because the lot is not a Qty Choice Lot.");
    if (newBuyer.isEmpty() && !Utils::trim(lot->winnerOfThisQtyChoice).isEmpty())
        return err + QStringLiteral(" was cancelled because the lot has already a winner assigned: ") +
               Utils::trim(lot->winnerOfThisQtyChoice);
    if (QString refused = checkDeclaredWinner(*lot, price, winner, auctioneer, err); !refused.isEmpty())
        return refused;
    if (!newBuyer.isEmpty()) {
        lot->winnerOfThisQtyChoice = newBuyer;
    } else {
        lot->winnerOfThisQtyChoice = winner;
        lot->qtyChoiceSelectedQtyFromWinner = 0;
    }
    lot->qtyChoiceAuctioneerWhoDeclaredTheWinner = auctioneer;
    return QString();
}

QString Data::setWinnerChoices(const QString &text)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    const QString head = f.value(0);
    const QString err = QStringLiteral("Error setting Choices of winner");
    const LotPtr lot = getLot(head);
    if (!lot)
        return err + QStringLiteral(", cannot fetch the first lot of the group: ") + head;
    const LotPtr current = getCurrentLot();
    if (QString refused = checkCurrentLot(currLotIdx, current, err); !refused.isEmpty())
        return refused;
    if (!sameText(current->lotNo, head))
        return err + QStringLiteral(", this lot is not the current lot being auctioned: ") + head;
    if (Utils::trim(lot->grLotNo).isEmpty())
        return err + QStringLiteral(", this lot is not part of a group: ") + head;
    if (!sameText(lot->grLotNo, lot->lotNo))
        return err + QStringLiteral(", this lot is not first lot of the group: ") + head;
    if (!isChoiceType(lot->grChoiceLotType))
        return err + QStringLiteral(", this lot is not a Choice Lot: ") + head;
    if (!Utils::trim(lot->status).isEmpty())
        return err + QStringLiteral(", lot ") + head + QStringLiteral(" is already ") + lot->status;
    if (QString refused =
            checkChoiceBid(*lot, f.value(1), lot->grWinnerOfThisChoiceLot, f.value(2), err, head);
        !refused.isEmpty())
        return refused;
    QList<LotPtr> chosen;
    for (const QString &lotNo : splitFields(f.value(3), DL2)) {
        if (lotNo.isEmpty())
            break;
        const LotPtr c = getLot(lotNo);
        if (!c)
            return err + QStringLiteral(", this chosen lot does not exist: ") + lotNo;
        if (!sameText(c->grLotNo, lot->lotNo))
            return err + QStringLiteral(", lot ") + lotNo +
                   QStringLiteral(" does not belong to the group starting "
                                  "at lot ") +
                   head;
        chosen.append(c);
    }
    if (chosen.size() < lot->grMinNbLotsToSelect)
        return err + QStringLiteral(", invalid number of lots selected.");
    const QList<LotPtr> lots = getGroupLots(lot->lotNo);
    if (lots.size() < 2)
        return err + QStringLiteral(": the group cannot be fetched.");
    for (const LotPtr &member : lots) {
        member->grThisLotSelectedInChoices = false;
        member->originalBidderSelectState = false;
    }
    for (const LotPtr &c : std::as_const(chosen)) {
        c->grThisLotSelectedInChoices = true;
        c->originalBidderSelectState = true;
    }
    return QString();
}

int Data::setGrMinNbLotsToSelect(const QString &lotNo, int n)
{
    auto guard = lock();
    const QList<LotPtr> lots = getGroupLots(lotNo);
    if (lots.isEmpty())
        return -1;
    for (const LotPtr &lot : lots)
        lot->grMinNbLotsToSelect = n;
    return indexOfLot(lots.first());
}

void Data::resetChoiceLot(const Lot &lot)
{
    auto guard = lock();
    if (!lot.isChoiceLot())
        return;
    const QList<LotPtr> lots = getGroupLots(lot.lotNo);
    if (lots.size() < 2)
        return;
    for (const LotPtr &member : lots) {
        member->grWinnerOfThisChoiceLot.clear();
        member->grAuctioneerWhoDeclaredTheWinner.clear();
        member->grThisLotSelectedInChoices = false;
        member->cbSelectState = false;
        member->originalBidderSelectState = false;
    }
}

// ---- Dialog helpers ----

double Data::getChoiceLotSelectedQty(const QString &headLotNo) const
{
    auto guard = lock();
    return getChoiceLotSelectedQty(getGroupLots(headLotNo));
}

double Data::getChoiceLotSelectedQty(const QList<LotPtr> &lots) const
{
    auto guard = lock();
    double total = 0;
    for (const LotPtr &lot : lots) {
        if (lot->cbSelectState)
            total += countsOnceOrWhole(*lot) ? 1.0 : Utils::getdouble(lot->qty);
    }
    return total;
}

QString Data::getChoiceLotResultString(const QString &headLotNo, const QString &bidder) const
{
    auto guard = lock();
    return getChoiceLotResultString(getGroupLots(headLotNo), bidder);
}

QString Data::getChoiceLotResultString(const QList<LotPtr> &lots, const QString &bidder) const
{
    auto guard = lock();
    const int n = getGroupNbSelectedLots(lots, false);
    if (n == 0)
        return QString();
    return priceTimesQtyText(n, getChoiceLotSelectedQty(lots), *lots.first(), bidder);
}

int Data::getGroupNbSelectedLots(const QString &headLotNo, bool asReceived) const
{
    auto guard = lock();
    return getGroupNbSelectedLots(getGroupLots(headLotNo), asReceived);
}

int Data::getGroupNbSelectedLots(const QList<LotPtr> &lots, bool asReceived) const
{
    auto guard = lock();
    if (lots.isEmpty() || lots.first()->grChoiceLotType.isEmpty())
        return 0;
    int n = 0;
    for (const LotPtr &lot : lots) {
        if (asReceived ? lot->grThisLotSelectedInChoices : lot->cbSelectState)
            ++n;
    }
    return n;
}

int Data::getSelectedLotList(const QString &headLotNo, QString &buffer, bool asReceived) const
{
    auto guard = lock();
    QStringList selected;
    for (const LotPtr &lot : getGroupLots(headLotNo)) {
        if (asReceived ? lot->grThisLotSelectedInChoices : lot->cbSelectState)
            selected << lot->lotNo;
    }
    buffer += selected.join(DL2);
    return int(selected.size());
}

double Data::getQtyFromLotList(const QString &list) const
{
    auto guard = lock();
    double total = 0;
    for (const QString &lotNo : splitFields(list, DL2)) {
        if (const LotPtr lot = getLot(lotNo))
            total += Utils::getdouble(lot->qty);
    }
    return total;
}

bool Data::isChoiceLotNumericAllQtyOne(const Lot &lot) const
{
    auto guard = lock();
    if (!lot.isChoiceLot() || !sameText(lot.grChoiceLotType, QStringLiteral("N")))
        return false;
    const QList<LotPtr> lots = getGroupLots(lot.grLotNo);
    if (lots.isEmpty())
        return false;
    for (const LotPtr &member : lots) {
        if (!Utils::equal(Utils::getdouble(member->qty), 1.0))
            return false;
    }
    return true;
}

// ---- Sales ----

QString Data::readTotalsBlock(const QString &block, QList<TotalsEntry> &entries) const
{
    for (const QString &entry : splitFields(block, QStringLiteral("$"))) {
        if (entry.isEmpty())
            continue;
        const QStringList parts = splitFields(entry, DL2);
        const QString name = parts.value(0);
        const BidderPtr bidder = htRegBidders.value(name.toUpper());
        if (!bidder)
            return QStringLiteral("Error while trying to update total purchases for bidder ") + name +
                   QStringLiteral(". Bidder cannot be found.");
        entries.append({bidder, parts.value(1), parts.value(2)});
    }
    return QString();
}

QString Data::lotSoldChoiceLot(char16_t code, const QString &text, const QString &unused, QString &soldHead,
                               QString &remainingHead)
{
    Q_UNUSED(unused);
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    const QString head = f.value(0);
    const QString amountText = f.value(1);
    const QString buyer = f.value(2);
    const QString err = QStringLiteral("Error selling Choices");

    const QList<LotPtr> group = getGroupLots(head);
    if (group.isEmpty())
        return err + QStringLiteral(", cannot fetch group starting at lot ") + head + QStringLiteral(".");
    const LotPtr current = getCurrentLot();
    if (QString refused = checkCurrentLot(currLotIdx, current, err); !refused.isEmpty())
        return refused;
    const LotPtr lot = getLot(head);
    if (current != lot)
        return err + QStringLiteral(", this lot is not the current lot being auctioned: ") + head;
    if (lot->grLotNo.isEmpty())
        return err + QStringLiteral(", this lot is not part of a group: ") + head;
    if (!sameText(lot->grLotNo, lot->lotNo))
        return err + QStringLiteral(", this lot is not first lot of the group: ") + head;
    if (!isChoiceType(lot->grChoiceLotType))
        return err + QStringLiteral(", this lot is not a Choice Lot: ") + head;
    if (!lot->status.isEmpty())
        return QStringLiteral("Selling of lot ") + head +
               QStringLiteral(" was cancelled because the lot status is currently '") + lot->status +
               QStringLiteral("'");
    if (QString refused = checkChoiceBid(*lot, amountText, lot->grWinnerOfThisChoiceLot, buyer, err, head);
        !refused.isEmpty())
        return refused;

    QList<LotPtr> chosenSet;
    for (const QString &lotNo : splitFields(f.value(4), DL2)) {
        if (lotNo.isEmpty())
            continue;
        const LotPtr c = getLot(lotNo);
        if (!c)
            return err + QStringLiteral(", this chosen lot does not exist: ") + lotNo;
        if (!group.contains(c))
            return err + QStringLiteral(", lot ") + lotNo +
                   QStringLiteral(" does not belong to the group starting "
                                  "at lot ") +
                   head;
        if (!chosenSet.contains(c))
            chosenSet.append(c);
    }
    if (chosenSet.isEmpty() || chosenSet.size() < lot->grMinNbLotsToSelect)
        return err + QStringLiteral(", invalid number of lots selected.");

    // Checked: from here on nothing refuses.
    QList<LotPtr> chosen, notChosen;
    for (const LotPtr &member : group)
        (chosenSet.contains(member) ? chosen : notChosen).append(member);
    const QString oldAsking = lot->asking;
    const QString oldAskingInc = lot->askingInc;
    if (const BidderPtr bidder = htRegBidders.value(buyer.toUpper())) {
        bidder->totalPurchases = f.value(5);
        bidder->creditLimit = f.value(6);
    }
    soldHead += chosen.first()->lotNo;
    if (!notChosen.isEmpty())
        remainingHead += notChosen.first()->lotNo;
    for (const LotPtr &member : group)
        resetForSale(*member);
    if (chosen.size() >= 2)
        formGroup(chosen, QString(), false);
    else
        leaveGroups(*chosen.first());
    if (notChosen.size() >= 2)
        formGroup(notChosen, notChosen.first()->grChoiceLotType, true);
    else if (!notChosen.isEmpty())
        leaveGroups(*notChosen.first());

    markSold(*chosen.first(), amountText, buyer, oldAsking, oldAskingInc,
             code == Opcodes::lotSold2ChoiceLot ? Const::STATUS_SOLD_COND : Const::STATUS_SOLD);
    if (!notChosen.isEmpty()) {
        notChosen.first()->asking = amountText;
        notChosen.first()->askingInc = oldAskingInc;
        currLotIdx = indexOfLot(notChosen.first());
    }
    return QString();
}

QString Data::lotSoldChoiceLotMultiBuyers(char16_t code, const QString &text, const QString &unused3,
                                          const QString &unused4, QList<LotPtr> &soldLots,
                                          QList<LotPtr> &nextLots, QString &unusedOut)
{
    Q_UNUSED(unused3);
    Q_UNUSED(unused4);
    Q_UNUSED(unusedOut);
    auto guard = lock();
    QString record = text;
    const bool skipWinner = stripNoSaleSuffix(record);
    Tokenizer tk(record, DL);
    QStringList f;
    for (int i = 0; i < 6; ++i)
        f << tk.nextToken().value_or(QString());
    const QString rest = tk.restOfString().value_or(QString());
    const QString head = f[0];
    const QString amountText = f[1];
    const QString err = QStringLiteral("Error selling Choices");

    const int newCurrLotIdx = Utils::getint(f[4]);
    if (newCurrLotIdx < 0)
        return QStringLiteral("Error: invalid new current lot index received from server, value=") + f[4];
    const QList<LotPtr> group = getGroupLots(head);
    if (group.isEmpty())
        return err + QStringLiteral(", cannot fetch group starting at lot ") + head + QStringLiteral(".");
    const LotPtr current = getCurrentLot();
    if (QString refused = checkCurrentLot(currLotIdx, current, err); !refused.isEmpty())
        return refused;
    const LotPtr &lot = group.first();
    if (!sameText(current->lotNo, lot->lotNo))
        return err + QStringLiteral(", this lot is not the current lot being auctioned: ") + head;
    if (!isChoiceLotNumericAllQtyOne(*lot))
        return err +
               QStringLiteral(", must be a Choice Lot of type Numeric with quantities of all lots equal 1. "
                              "Lot: ") +
               head;
    if (QString refused = checkChoiceSale(*lot, amountText, lot->grWinnerOfThisChoiceLot, f[2], err, head);
        !refused.isEmpty())
        return refused;

    struct BuyerList
    {
        QString buyer;
        QList<LotPtr> lots;
    };
    QList<BuyerList> lists;
    QList<LotPtr> taken;
    const QStringList entries = splitFields(f[2] + DL2 + rest, DL);
    for (qsizetype e = skipWinner ? 1 : 0; e < entries.size(); ++e) {
        const QStringList parts = splitFields(entries[e], DL2);
        BuyerList list{parts.value(0), {}};
        for (qsizetype k = 1; k < parts.size(); ++k) {
            const QString &lotNo = parts[k];
            if (lotNo.isEmpty())
                continue;
            const LotPtr c = getLot(lotNo);
            if (c && taken.contains(c))
                return err + QStringLiteral(", lot ") + lotNo +
                       QStringLiteral(" is being sold more than once.");
            if (!c)
                return err + QStringLiteral(", lot ") + lotNo + QStringLiteral(" cannot be found.");
            if (c->grLotNo != lot->lotNo)
                return err + QStringLiteral(", lot ") + lotNo +
                       QStringLiteral(" does not belong to the Choice lot starting at lot ") + head;
            taken.append(c);
            list.lots.append(c);
        }
        if (!list.lots.isEmpty())
            lists.append(list);
    }
    if (lists.isEmpty())
        return err + QStringLiteral(", invalid number of lots selected.");
    BuyerList remaining{QString(), {}};
    for (const LotPtr &member : group) {
        if (!taken.contains(member))
            remaining.lots.append(member);
    }
    QList<TotalsEntry> totals;
    QString totalsError = readTotalsBlock(f[5], totals);
    if (!totalsError.isEmpty())
        return totalsError;

    // Checked: from here on nothing refuses.
    const QString oldAsking = lot->asking;
    const QString oldAskingInc = lot->askingInc;
    const QString status =
        code == Opcodes::lotSold2ChoiceLotMultiBuyers ? Const::STATUS_SOLD_COND : Const::STATUS_SOLD;
    for (const BuyerList &list : std::as_const(lists)) {
        for (const LotPtr &member : list.lots)
            resetForSale(*member);
        markSold(*list.lots.first(), amountText, list.buyer, oldAsking, oldAskingInc, status);
        soldLots.append(list.lots.first());
        if (list.lots.size() >= 2)
            formGroup(list.lots, QString(), false);
        else
            leaveGroups(*list.lots.first());
    }
    if (!remaining.lots.isEmpty()) {
        for (const LotPtr &member : std::as_const(remaining.lots))
            resetForSale(*member);
        Lot &first = *remaining.lots.first();
        first.asking = amountText;
        first.askingInc = oldAskingInc;
        nextLots.append(remaining.lots.first());
        if (remaining.lots.size() >= 2)
            formGroup(remaining.lots, remaining.lots.first()->grChoiceLotType, true);
        else
            leaveGroups(first);
    }
    currLotIdx = newCurrLotIdx;
    for (const TotalsEntry &t : std::as_const(totals)) {
        t.bidder->totalPurchases = t.totalPurchases;
        t.bidder->creditLimit = t.creditLimit;
    }
    return QString();
}

QString Data::nextSequenceLotNo(const QString &previous, const QStringList &takenUpper, const QString &lotNo,
                                QString &error) const
{
    static const QRegularExpression sequenced(QStringLiteral("^(.*)\\[\\[(\\d{3})\\]\\]$"));
    const QRegularExpressionMatch m = sequenced.match(previous);
    const QString base = m.hasMatch() ? m.captured(1) : previous;
    const int next = (m.hasMatch() ? Utils::getint(m.captured(2)) : 0) + 1;
    const QString err = QStringLiteral("Error selling Qty Choice for lot ") + lotNo;
    if (next > 999) {
        error = err + QStringLiteral(". No available Sequence number for new lot number.");
        return QString();
    }
    QString candidate = base + QStringLiteral("[[") +
                        Utils::splitNum(qint64(next), false).rightJustified(3, QLatin1Char('0')) +
                        QStringLiteral("]]");
    if (htLots.contains(candidate.toUpper()) || takenUpper.contains(candidate.toUpper())) {
        error = err + QStringLiteral(". Lot already exist for next available Sequence number.");
        return QString();
    }
    return candidate;
}

QString Data::lotSoldQtyChoice(char16_t code, const QString &text, const QString &unused3,
                               const QString &unused4, QList<LotPtr> &soldLots, QList<LotPtr> &nextLots,
                               QString &unusedOut)
{
    Q_UNUSED(unused3);
    Q_UNUSED(unused4);
    Q_UNUSED(unusedOut);
    auto guard = lock();
    QString record = text;
    const bool skipWinner = stripNoSaleSuffix(record);
    Tokenizer tk(record, DL);
    QStringList f;
    for (int i = 0; i < 6; ++i)
        f << tk.nextToken().value_or(QString());
    QStringList saleEntries;
    for (std::optional<QString> t = tk.nextToken(); t; t = tk.nextToken())
        saleEntries << *t;
    const QString lotNo = f[0];
    const QString amountText = f[1];
    const QString err = QStringLiteral("Error selling Qty Choice");

    const int newCurrLotIdx = Utils::getint(f[4]);
    if (newCurrLotIdx < 0)
        return QStringLiteral("Error: invalid new current lot index received from server, value=") + f[4];
    const LotPtr lot = getLot(lotNo);
    if (!lot)
        return err + QStringLiteral(" Lot, lot ") + lotNo + QStringLiteral(" does not exist.");
    const LotPtr current = getCurrentLot();
    if (QString refused = checkCurrentLot(currLotIdx, current, err); !refused.isEmpty())
        return refused;
    if (!sameText(current->lotNo, lotNo))
        return err + QStringLiteral(", this lot is not the current lot being auctioned: ") + lotNo;
    if (!lot->isQtyChoiceWithWinner())
        return err + QStringLiteral(", this lot is not a Qty Choice Lot or it has no Winner yet: ") + lotNo;
    if (QString refused = checkChoiceSale(*lot, amountText, lot->winnerOfThisQtyChoice, f[2], err, lotNo);
        !refused.isEmpty())
        return refused;

    const QString saleErr = QStringLiteral("Error selling Qty Choice for lot ") + lotNo;
    struct Sale
    {
        QString buyer;
        double qty;
    };
    QList<Sale> sales;
    double sold = 0;
    for (qsizetype i = skipWinner ? 1 : 0; i < saleEntries.size(); ++i) {
        const QStringList parts = splitFields(saleEntries[i], DL2);
        const double qty = Utils::getdouble(parts.value(1));
        if (!Utils::greaterThanZero(qty))
            return saleErr + QStringLiteral(". Invalid qty.");
        sales.append({parts.value(0), qty});
        sold += qty;
    }
    if (sales.isEmpty())
        return saleErr + QStringLiteral(". Number of sales is less than 1.");
    const double remainder = Utils::getdouble(lot->qty) - sold;
    if (Utils::lessThanZero(remainder))
        return saleErr + QStringLiteral(". Total qty sold exceeds the lot qty.");
    if (Utils::greaterThanZero(remainder))
        sales.append({QString(), remainder});

    // The parts are built aside; the model changes only once every check has passed.
    const QString status = code == Opcodes::lotSold2QtyChoice ? Const::STATUS_SOLD_COND : Const::STATUS_SOLD;
    QList<LotPtr> parts;
    QStringList partNumbersUpper;
    for (const Sale &sale : std::as_const(sales)) {
        LotPtr part;
        if (parts.isEmpty()) {
            part = std::make_shared<Lot>(*lot, true);
        } else {
            QString error;
            const QString number = nextSequenceLotNo(parts.last()->lotNo, partNumbersUpper, lotNo, error);
            if (number.isEmpty())
                return error;
            part = std::make_shared<Lot>(*lot, false);
            part->lotNo = number;
        }
        partNumbersUpper << part->lotNo.toUpper();
        part->highBidder = sale.buyer;
        part->html = Utils::trim(part->lotNo) + QStringLiteral("___") + QStringLiteral(".htm");
        part->qty = Utils::numberText(sale.qty);
        part->winnerOfThisQtyChoice.clear();
        part->qtyChoiceAuctioneerWhoDeclaredTheWinner.clear();
        part->qtyChoiceSelectedQty = 0;
        part->qtyChoiceSelectedQtyFromWinner = 0;
        part->qtyChoiceSelectedQtyFromWinnerOriginal = 0;
        part->tfBidValue.clear();
        part->cbSelectState = false;
        part->originalBidderSelectState = false;
        if (!sale.buyer.isEmpty()) {
            part->status = status;
            part->qtyChoice = Const::no;
            part->qtyChoiceMin = 1;
            if (parts.isEmpty()) {
                if (!part->vtBids.isEmpty())
                    part->vtBids.first().bidderName = sale.buyer;
            } else {
                part->vtBids = {OneBid(part->lotNo, part->highBid, sale.buyer, 1)};
                part->nbBids = 1;
            }
        } else {
            part->asking = part->highBid;
            part->highBid = QStringLiteral("0.0");
            part->status.clear();
            part->qtyChoice = Const::yes;
            if (!(part->qtyChoiceMin < sale.qty)) {
                part->qtyChoiceMin = 1;
                if (!(sale.qty > 1))
                    part->qtyChoice = Const::no;
            }
        }
        parts.append(part);
    }
    QList<TotalsEntry> totals;
    QString totalsError = readTotalsBlock(f[5], totals);
    if (!totalsError.isEmpty())
        return totalsError;
    const LotPtr &first = parts.first();
    const bool growsGroupOrSet = !first->typeOfGroupOrSetFile.isEmpty() &&
                                 !first->headLotNoGroupOrSet.isEmpty() && first->nbLotsGroupOrSet > 0 &&
                                 parts.size() > 1;
    GroupOrSetPtr members;
    if (growsGroupOrSet) {
        members = htGroupOrSets.value(first->headLotNoGroupOrSet.toUpper());
        if (!members)
            return saleErr + QStringLiteral(". Group or Set starting at lot ") + first->headLotNoGroupOrSet +
                   QStringLiteral(" is not defined.");
    }

    // Checked: from here on nothing refuses.
    removeLotFromList(lot);
    for (const LotPtr &part : std::as_const(parts))
        insertLotInOrder(part);
    if (growsGroupOrSet) {
        // The new parts join the member list after the lot they were split from.
        qsizetype at = members->indexOf(lot->lotNo);
        at = at < 0 ? members->size() : at + 1;
        for (qsizetype i = 1; i < parts.size(); ++i)
            members->insert(at++, parts[i]->lotNo);
        setNewNbLotsGroupOrSet(first->headLotNoGroupOrSet, first->nbLotsGroupOrSet + int(parts.size()) - 1);
    }
    currLotIdx = newCurrLotIdx;
    for (const TotalsEntry &t : std::as_const(totals)) {
        t.bidder->totalPurchases = Utils::numberText(Utils::getdouble(t.totalPurchases));
        t.bidder->creditLimit = t.creditLimit;
    }
    for (const LotPtr &part : std::as_const(parts))
        (part->highBidder.isEmpty() ? nextLots : soldLots).append(part);
    return QString();
}
