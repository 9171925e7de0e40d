// Data: adding, editing and re-statusing lots, undoing bids and statuses, bulk lot actions,
// total purchases and image associations. Data is split into files by concern.
#include "Data.h"

#include "Const.h"
#include "DataInternal.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <algorithm>

using namespace DataInternal;

namespace {
const QString defaultImage = QStringLiteral("default.jpg");
const QString lotsFolder = QStringLiteral("../lots/");

// A single lot or a group head: the lots whose own status, bids and offers a lot action changes.
bool isSingleOrHead(const Lot &lot)
{
    return lot.grLotNo.isEmpty() || sameText(lot.grLotNo, lot.lotNo);
}

// A strict decimal integer (the lenient reader's -1 is ambiguous for this field).
bool readStrictInt(const QString &text, int &value)
{
    value = Utils::getint(text);
    return value != -1 || Utils::trim(text) == QStringLiteral("-1");
}
} // namespace

int Data::insertLotInOrder(const LotPtr &lot)
{
    const QString key = lot->lotNo.toUpper();
    if (htLots.contains(key))
        return -1;
    const int idx = Utils::getIndexOfObject(vtLots, *lot);
    vtLots.insert(idx, lot);
    htLots.insert(key, lot);
    if (idx <= currLotIdx)
        ++currLotIdx;
    largestLotWidth = std::max(largestLotWidth, int(Utils::shrinkLotNo(lot->lotNo).size()));
    return idx;
}

void Data::removeLotFromList(const LotPtr &lot)
{
    const int idx = indexOfLot(lot);
    if (idx >= 0)
        vtLots.removeAt(idx);
    htLots.remove(lot->lotNo.toUpper());
}

void Data::clearWinnerFields(Lot &lot)
{
    if (lot.isQtyChoiceOneLot()) {
        lot.winnerOfThisQtyChoice.clear();
        lot.qtyChoiceAuctioneerWhoDeclaredTheWinner.clear();
        lot.qtyChoiceSelectedQty = 0;
        lot.qtyChoiceSelectedQtyFromWinner = 0;
        lot.qtyChoiceSelectedQtyFromWinnerOriginal = 0;
    }
    if (lot.isChoiceLot()) {
        lot.grWinnerOfThisChoiceLot.clear();
        lot.grAuctioneerWhoDeclaredTheWinner.clear();
        lot.grThisLotSelectedInChoices = false;
        lot.originalBidderSelectState = false;
    }
}

int Data::addlot(const QString &text, const ImageFlushFn &flushImage)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    if (!hasLotList || f.size() < 15 || Utils::trim(f[1]).isEmpty())
        return -1;
    const int existing = getIndexForLot(f[1]);
    if (existing >= 0)
        return existing;
    auto lot = std::make_shared<Lot>();
    lot->lotNo = f[1];
    lot->title = f[2];
    lot->estimation = f[3];
    lot->html = f[4];
    lot->smallimage = f[5];
    lot->qty = f[6];
    lot->isPriceEach = f[7];
    lot->highBid = f[8];
    lot->highBidder = f[9];
    lot->asking = f[10];
    lot->askingInc = f[11];
    lot->status = f[12];
    lot->reserve = f[13];
    lot->reserveIni = f[14];
    catalogName = f[0];
    const int idx = insertLotInOrder(lot);
    if (flushImage && sameText(lot->smallimage, defaultImage))
        flushImage(lotsFolder + lot->smallimage);
    return idx;
}

int Data::editlot(const QString &text, const ImageFlushFn &flushImage)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    if (f.size() < 15)
        return -1;
    const int idx = getIndexForLot(f[1]);
    if (idx < 0)
        return -1;
    Lot &lot = *vtLots[idx];
    const QString oldSmall = lot.smallimage;
    lot.title = f[2];
    lot.estimation = f[3];
    lot.html = f[4];
    lot.smallimage = f[5];
    if (flushImage) {
        if (!oldSmall.isEmpty())
            flushImage(lotsFolder + oldSmall);
        if (!sameText(oldSmall, defaultImage) && sameText(lot.smallimage, defaultImage))
            flushImage(lotsFolder + defaultImage);
    }
    if (!Utils::isMultiImagesFirstImage(lot.smallimage))
        lot.smallimage2.clear();
    if (idx == currLotIdx)
        currLotLongDesc = f.value(15);
    return idx;
}

bool Data::addLotInVector(const LotPtr &lot)
{
    auto guard = lock();
    if (!lot || !hasLotList)
        return false;
    return insertLotInOrder(lot) >= 0;
}

int Data::undoLotBid(const QString &text)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    if (f.size() < 5)
        return -1;
    const int idx = getIndexForLot(f[0]);
    if (idx < 0)
        return -1;
    QList<OneBid> bids;
    for (qsizetype i = 5; i < f.size(); ++i) {
        const QStringList entry = splitFields(f[i], DL2);
        if (entry.size() < 2)
            return -1;
        bids.append(OneBid(vtLots[idx]->lotNo, entry[1], entry[0]));
    }
    Lot &lot = *vtLots[idx];
    lot.highBid = Utils::trim(f[1]);
    lot.highBidder = Utils::trim(f[2]);
    lot.asking = Utils::trim(f[3]);
    lot.askingInc = Utils::trim(f[4]);
    lot.vtBids = bids;
    if (lot.isQtyChoiceOneLot())
        clearWinnerFields(lot);
    if (lot.isChoiceLot()) {
        for (const LotPtr &member : getGroupLots(lot.grLotNo))
            clearWinnerFields(*member);
        clearWinnerFields(lot);
    }
    return idx;
}

int Data::undoLotStatus(const QString &text)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    const int idx = f.isEmpty() ? -1 : getIndexForLot(f[0]);
    if (idx >= 0)
        vtLots[idx]->status.clear();
    return idx;
}

QString Data::checkTotalPurchases(const QString &text, QList<TotalPurchasesUpdate> &updates) const
{
    for (const QString &entryText : splitFields(text, DL)) {
        if (Utils::trim(entryText).isEmpty())
            continue;
        Tokenizer tk(entryText, DL2);
        const QString name = tk.nextToken().value_or(QString());
        const std::optional<QString> amountText = tk.nextToken();
        const BidderPtr bidder = htRegBidders.value(name.toUpper());
        if (!bidder)
            return QStringLiteral("Cannot update totalPurchases for bidder. Bidder ") + name +
                   QStringLiteral(" not found.");
        const double amount = Utils::getdouble(amountText.value_or(QString()));
        if (!amountText || (amount == -1.0 && Utils::trim(*amountText) != QStringLiteral("-1") &&
                            Utils::trim(*amountText) != QStringLiteral("-1.0")))
            return QStringLiteral("Cannot update totalPurchases for bidder ") + name +
                   QStringLiteral(". Invalid amount received: ") + amountText.value_or(QString());
        updates.append({bidder, Utils::numberText(amount)});
    }
    return QString();
}

QString Data::updateTotalPurchases(const QString &text)
{
    auto guard = lock();
    QList<TotalPurchasesUpdate> updates;
    QString error = checkTotalPurchases(text, updates);
    if (!error.isEmpty())
        return error;
    for (const TotalPurchasesUpdate &u : std::as_const(updates))
        u.bidder->totalPurchases = u.totalPurchases;
    return QString();
}

QString Data::gatherLotActionLots(const QStringList &fields, QList<LotPtr> &lots) const
{
    for (qsizetype i = 5; i < fields.size(); ++i) {
        const QStringList parts = splitFields(fields[i], DL2);
        if (parts.isEmpty() || parts[0].isEmpty())
            return QStringLiteral("Invalid type for list of lot.");
        if (sameText(parts[0], QStringLiteral("[GROUP]")) || sameText(parts[0], QStringLiteral("[CHOICE]"))) {
            QList<LotPtr> listed;
            for (qsizetype k = 1; k < parts.size(); ++k) {
                if (const LotPtr lot = getLot(parts[k]))
                    listed.append(lot);
            }
            if (listed.isEmpty())
                return QStringLiteral(
                    "The list of lot is flagged as a GROUP or CHOICE but the list cintains 0 lots.");
            const QList<LotPtr> stored = getGroupLots(listed.first()->lotNo);
            if (stored != listed)
                return QStringLiteral(
                    "Received GROUP or CHOICE does not match the one stored on the server.");
            lots.append(stored);
        } else {
            const LotPtr lot = getLot(parts[0]);
            if (!lot)
                return QStringLiteral("Lot ") + parts[0] + QStringLiteral(" does not exist.");
            lots.append(lot);
        }
    }
    return QString();
}

// Everything that can refuse is checked before the first change, so a refused action changes nothing.
QString Data::lotAction(const QString &text, const QString &bidderName)
{
    Q_UNUSED(bidderName);
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    int newCurrLotIdx = 0;
    if (!readStrictInt(f.value(0), newCurrLotIdx))
        return QStringLiteral("New Current lot index is invalid: ") + f.value(0);
    const QString action = Utils::trim(f.value(3));
    if (action.isEmpty())
        return QStringLiteral("Error: Action field is null or Blank.");
    if (Utils::trim(f.value(4)).isEmpty())
        return QStringLiteral("Error: Requesting Auctioneer field is null or Blank.");
    if (Utils::trim(f.value(5)).isEmpty())
        return QStringLiteral("Error: received list of lots is null or blank.");

    const bool allLots = sameText(Utils::trim(f[5]), QStringLiteral("[ALLLOTS]"));
    QList<LotPtr> lots;
    if (allLots) {
        lots = vtLots;
    } else {
        QString error = gatherLotActionLots(f, lots);
        if (!error.isEmpty())
            return error;
    }
    if (lots.isEmpty())
        return QStringLiteral("Error: no lots specified.");

    const QString groupsField = f.value(2);
    const bool dropAllGroups = sameText(Utils::trim(groupsField), QStringLiteral("[DEL_ALL_MG]"));
    QStringList groupsToDrop;
    if (!dropAllGroups && !Utils::trim(groupsField).isEmpty()) {
        // The memorized groups to drop are named by their head lot numbers, separated by ",".
        for (const QString &head : splitFields(groupsField, DL2)) {
            if (Utils::trim(head).isEmpty())
                continue;
            if (!htGroupOrSets.contains(Utils::trim(head).toUpper()))
                return QStringLiteral("Cannot UnMemorize group, Group or Set not defined.");
            groupsToDrop << Utils::trim(head);
        }
    }

    const QString tpField = f.value(1);
    const bool allTotalsToZero = sameText(Utils::trim(tpField), QStringLiteral("[NEW_TP_ALL_0]"));
    QList<TotalPurchasesUpdate> tpUpdates;
    if (!allTotalsToZero && !tpField.isEmpty()) {
        QString list = tpField;
        list.replace(DL3, DL);
        if (list.size() > 1 && !list.endsWith(DL))
            list += DL;
        QString error = checkTotalPurchases(list, tpUpdates);
        if (!error.isEmpty())
            return error;
    }

    // From here on nothing refuses.
    if (dropAllGroups)
        unMemorizeAllGroups();
    for (const QString &head : std::as_const(groupsToDrop))
        unMemorizeGroup(head);
    if (allTotalsToZero) {
        for (const BidderPtr &b : std::as_const(vtRegBidders))
            b->totalPurchases = QStringLiteral("0.0");
    }
    for (const TotalPurchasesUpdate &u : std::as_const(tpUpdates))
        u.bidder->totalPurchases = u.totalPurchases;

    const bool delBids = sameText(action, QStringLiteral("DelBids"));
    const bool delOffers = sameText(action, QStringLiteral("DelOffers"));
    const bool delBoth = sameText(action, QStringLiteral("DelBidsAndOffers"));
    std::optional<QString> newStatus;
    if (sameText(action, QStringLiteral("StatusToPASS")))
        newStatus = Const::STATUS_PASS;
    else if (sameText(action, QStringLiteral("StatusToREM")))
        newStatus = Const::STATUS_REM;
    else if (sameText(action, QStringLiteral("StatusToSOLD")))
        newStatus = Const::STATUS_SOLD;
    else if (sameText(action, QStringLiteral("StatusToBlank")) || delBids || delBoth)
        newStatus = QString();

    if (newStatus) {
        const bool clearsWinners =
            sameText(*newStatus, Const::STATUS_PASS) || sameText(*newStatus, Const::STATUS_REM);
        for (const LotPtr &lot : std::as_const(lots)) {
            if (clearsWinners)
                clearWinnerFields(*lot);
            if (!isSingleOrHead(*lot) || lot->status == *newStatus)
                continue;
            // A lot action confirms conditional sales only; it never sells an open lot.
            if (*newStatus == Const::STATUS_SOLD && lot->status != Const::STATUS_SOLD_COND)
                continue;
            lot->status = *newStatus;
        }
    }
    if (delBids || delBoth) {
        for (const LotPtr &lot : std::as_const(lots)) {
            clearWinnerFields(*lot);
            if (!isSingleOrHead(*lot))
                continue;
            lot->highBid = QStringLiteral("0.0");
            lot->asking = QStringLiteral("0.0");
            lot->askingInc = QStringLiteral("0.0");
            lot->highBidder.clear();
            lot->removeAllBids();
        }
    }
    if (delOffers || delBoth) {
        for (const LotPtr &lot : std::as_const(lots)) {
            if (isSingleOrHead(*lot))
                lot->removeAllOffers();
        }
    }
    if (sameText(action, QStringLiteral("DelLots"))) {
        if (allLots) {
            vtLots.clear();
            htLots.clear();
        } else {
            for (const LotPtr &lot : std::as_const(lots))
                removeLotFromList(lot);
        }
    }
    currLotIdx = newCurrLotIdx;
    return QString();
}

// Checked as a whole before any lot changes, so that a bad list changes nothing.
QString Data::associateImages(const QString &text)
{
    auto guard = lock();
    const QString prefix = QStringLiteral("Error changing lot images. ");
    struct Change
    {
        LotPtr lot;
        QString html, small, large;
    };
    QList<Change> changes;
    Tokenizer tk(text, DL);
    for (;;) {
        const std::optional<QString> lotNo = tk.nextToken();
        if (!lotNo)
            return prefix + QStringLiteral("Lot number is null.");
        if (*lotNo == QStringLiteral("<END>"))
            break;
        const LotPtr lot = getLot(*lotNo);
        if (!lot)
            return prefix + QStringLiteral("Cannot find lot ") + *lotNo;
        const std::optional<QString> html = tk.nextToken();
        if (!html)
            return prefix + QStringLiteral("Html file name is null.");
        const std::optional<QString> small = tk.nextToken();
        if (!small)
            return prefix + QStringLiteral("Small image name is null.");
        const std::optional<QString> large = tk.nextToken();
        if (!large)
            return prefix + QStringLiteral("Large image name is null.");
        changes.append({lot, *html, *small, *large});
    }
    for (const Change &c : std::as_const(changes)) {
        c.lot->html = c.html;
        c.lot->smallimage = c.small;
        c.lot->largeimage = c.large;
        if (!Utils::isMultiImagesFirstImage(c.small))
            c.lot->smallimage2.clear();
    }
    return QString();
}
