// Data: live groups, choice groups and the memorized groups and sets of the lot file.
// Data is split into files by concern.
#include "Data.h"

#include "Const.h"
#include "DataInternal.h"
#include "Tokenizer.h"
#include "Utils.h"

using namespace DataInternal;

namespace {
QString errorRedefining(const QString &lotNo, const QString &what)
{
    return QStringLiteral("_Error redefining group starting at lot ") + lotNo + QStringLiteral(": ") + what;
}
} // namespace

void Data::leaveGroups(Lot &lot)
{
    lot.grLotNo.clear();
    lot.grNbLots = 0;
    lot.grIsPriceEach = Const::yes;
    lot.grChoiceLotType.clear();
    lot.grMinNbLotsToSelect = 1;
    lot.grWinnerOfThisChoiceLot.clear();
    lot.grAuctioneerWhoDeclaredTheWinner.clear();
    lot.grThisLotSelectedInChoices = false;
    lot.originalBidderSelectState = false;
    lot.cbSelectState = false;
}

QList<Data::LotPtr> Data::getGroupLots(const QString &lotNo, QString *reason) const
{
    auto guard = lock();
    const int headIdx = getIndexForLot(lotNo);
    if (headIdx < 0) {
        if (reason)
            reason->append(QStringLiteral("Lot ") + lotNo + QStringLiteral(" does not exist"));
        return {};
    }
    const LotPtr head = vtLots[headIdx];
    if (!sameText(head->grLotNo, head->lotNo)) {
        if (reason)
            reason->append(QStringLiteral("Head lot ") + lotNo +
                           QStringLiteral(" is different from the value specified by its grLotNo: ") +
                           head->grLotNo);
        return {};
    }
    QList<LotPtr> lots{head};
    for (qsizetype i = headIdx + 1; i < vtLots.size() && lots.size() < head->grNbLots; ++i) {
        if (sameText(vtLots[i]->grLotNo, lotNo))
            lots.append(vtLots[i]);
    }
    const int n = int(lots.size());
    if (n < 2) {
        if (reason)
            reason->append(QStringLiteral("The group starting at lot ") + lotNo +
                           QStringLiteral(" has less than 2 lots (") + Utils::splitNum(qint64(n), false) +
                           QStringLiteral(")"));
        return {};
    }
    if (n != head->grNbLots) {
        if (reason)
            reason->append(QStringLiteral("The computed number of lots in the group (") +
                           Utils::splitNum(qint64(n), false) +
                           QStringLiteral(") is different from the value specified by grNbLots: ") +
                           Utils::splitNum(qint64(head->grNbLots), false));
        return {};
    }
    return lots;
}

QList<int> Data::getGroupIndexes(const QString &lotNo) const
{
    auto guard = lock();
    QList<int> indexes;
    for (const LotPtr &lot : getGroupLots(lotNo))
        indexes.append(indexOfLot(lot));
    return indexes;
}

QList<int> Data::getGroupOrSetIndexes(const QString &lotNo) const
{
    auto guard = lock();
    QList<int> indexes;
    const GroupOrSetPtr members = htGroupOrSets.value(lotNo.toUpper());
    if (!members)
        return indexes;
    for (qsizetype i = 1; i < members->size(); ++i) {
        const int idx = getIndexForLot(members->at(i));
        if (idx >= 0)
            indexes.append(idx);
    }
    return indexes;
}

QString Data::defineLotGroup(const QString &text)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    const QString choiceType = f.value(3);
    int minToSelect = 1;
    if (!choiceType.isEmpty()) {
        minToSelect = Utils::getint(f.value(4));
        if (minToSelect <= 0)
            return QStringLiteral("_Invalid Minimum number of lots to select.");
    }
    QList<LotPtr> lots;
    for (const QString &lotNo : splitFields(f.value(0), DL2)) {
        if (lotNo.isEmpty())
            break;
        const LotPtr lot = getLot(lotNo);
        if (!lot)
            return QStringLiteral("_This lot number does not exist, cannot define group: ") + lotNo;
        if (!lot->status.isEmpty())
            return QStringLiteral("_This lot cannot be part of a group, it is SOLD, PASSED or REM: ") + lotNo;
        lots.append(lot);
    }
    if (lots.size() < 2)
        return QStringLiteral("_Cannot create group with less than 2 lots.");
    if (minToSelect < 1 || minToSelect > lots.size())
        return QStringLiteral("_Invalid Minimum number of lots to select. Must be between 1 and ") +
               Utils::splitNum(qint64(lots.size()), false) + QStringLiteral(".");
    const LotPtr first = lots.first();
    if (!first->grLotNo.isEmpty() || first->grNbLots > 0) {
        // The definition redefines the group the first lot belongs to.
        const QString headNo = first->grLotNo.isEmpty() ? first->lotNo : first->grLotNo;
        const QList<LotPtr> existing = getGroupLots(headNo);
        if (existing.size() != lots.size())
            return errorRedefining(headNo, QStringLiteral("number of lots in new definition is different "
                                                          "from number of lots in existing group."));
        const LotPtr &head = existing.first();
        if (!head->status.isEmpty())
            return errorRedefining(headNo, QStringLiteral("the group is not sellable, i.e. its status is ") +
                                               head->status + QStringLiteral("."));
        if (head->isChoiceLotWithWinner())
            return errorRedefining(headNo, QStringLiteral("the group already has a winner."));
        if (existing != lots)
            return errorRedefining(headNo, QStringLiteral("the new group and the existing group are not "
                                                          "made of the same lots."));
    }
    for (const LotPtr &lot : std::as_const(lots)) {
        lot->isPriceEach = f.value(2);
        lot->grLotNo = first->lotNo;
        lot->grNbLots = int(lots.size());
        lot->grIsPriceEach = f.value(1);
        lot->grChoiceLotType = choiceType;
        lot->grMinNbLotsToSelect = minToSelect;
        lot->grWinnerOfThisChoiceLot.clear();
        lot->grAuctioneerWhoDeclaredTheWinner.clear();
        lot->grThisLotSelectedInChoices = false;
        lot->originalBidderSelectState = false;
        lot->cbSelectState = false;
    }
    return first->lotNo;
}

QString Data::undoLotGroup(const QString &lotNo)
{
    auto guard = lock();
    const LotPtr lot = getLot(lotNo);
    if (!lot)
        return QStringLiteral("_This lot number does not exist, cannot undo the group: ") + lotNo;
    if (lot->grNbLots <= 0)
        return QStringLiteral("_Group has 0 lot, cannot undo the group starting at lot: ") + lotNo;
    QString reason;
    const QList<LotPtr> lots = getGroupLots(lotNo, &reason);
    if (lots.isEmpty())
        return QStringLiteral("_Cannot undo the group starting at lot ") + lotNo + QStringLiteral(": ") +
               reason;
    for (const LotPtr &member : lots)
        leaveGroups(*member);
    return lots.first()->lotNo;
}

QStringList Data::getGroupOrSetList(QHash<QString, int> &headToRow, QHash<int, QString> &rowToHead, int width,
                                    const TextWidthFn &textWidth) const
{
    auto guard = lock();
    QStringList rows;
    for (const GroupOrSetPtr &members : vtGroupOrSets) {
        if (members->size() < 2)
            continue;
        const int n = int(members->size()) - 1;
        QString row = Utils::splitNum(qint64(n), false).leftJustified(4, QLatin1Char(' '), true) +
                      QStringLiteral(" lots: ");
        for (int i = 1; i <= n; ++i) {
            const QString shown = Utils::shrinkLotNo(members->at(i));
            QString candidate = row + (i > 1 ? QStringLiteral(", ") : QString()) + shown;
            if (i > 1 && i < n && textWidth && textWidth(candidate) >= width) {
                row += QStringLiteral(", ..., ") + Utils::shrinkLotNo(members->at(n));
                break;
            }
            row = candidate;
        }
        const QString head = members->at(1);
        headToRow.insert(head.toUpper(), int(rows.size()));
        rowToHead.insert(int(rows.size()), head);
        rows << row;
    }
    return rows;
}

QString Data::memorizeGroup(const QString &text)
{
    auto guard = lock();
    const QStringList f = splitFields(text, DL);
    const QString type = f.value(0);
    const int count = Utils::getint(f.value(1));
    if (count < 2)
        return QStringLiteral("_Error in Memorize Group, number of lots is invalid: ") + f.value(1);
    QList<LotPtr> lots;
    for (qsizetype i = 2; i < f.size(); ++i) {
        if (f[i].isEmpty())
            break;
        const LotPtr lot = getLot(f[i]);
        if (!lot)
            return QStringLiteral("_Error in Memorize Group, cannot find lot ") + f[i];
        if (!lot->headLotNoGroupOrSet.isEmpty() || !lot->typeOfGroupOrSetFile.isEmpty() || lots.contains(lot))
            return QStringLiteral("_Error in Memorize Group, lot ") + f[i] +
                   QStringLiteral(" already belongs to a Group or Set.");
        lots.append(lot);
    }
    if (lots.size() != count)
        return QStringLiteral("_Error in Memorize Group, number of lots specified (") +
               Utils::splitNum(qint64(count), false) +
               QStringLiteral(") is different from number of lots read (") +
               Utils::splitNum(qint64(lots.size()), false) + QStringLiteral(")");
    auto members = std::make_shared<QStringList>(QStringList{type});
    for (const LotPtr &lot : std::as_const(lots)) {
        lot->typeOfGroupOrSetFile = type;
        lot->headLotNoGroupOrSet = lots.first()->lotNo;
        lot->nbLotsGroupOrSet = count;
        members->append(lot->lotNo);
    }
    vtGroupOrSets.append(members);
    htGroupOrSets.insert(lots.first()->lotNo.toUpper(), members);
    return f.value(2);
}

QString Data::unMemorizeGroup(const QString &lotNo)
{
    auto guard = lock();
    const QString key = lotNo.toUpper();
    const GroupOrSetPtr members = htGroupOrSets.value(key);
    if (!members)
        return QStringLiteral("Cannot UnMemorize group, Group or Set not defined.");
    if (!vtGroupOrSets.removeOne(members))
        return QStringLiteral("Error removing Group Or Set starting at lot ") + lotNo +
               QStringLiteral(" from list of Group Or Set.");
    htGroupOrSets.remove(key);
    for (qsizetype i = 1; i < members->size(); ++i) {
        if (const LotPtr lot = getLot(members->at(i))) {
            lot->typeOfGroupOrSetFile.clear();
            lot->headLotNoGroupOrSet.clear();
            lot->nbLotsGroupOrSet = 0;
        }
    }
    return QString();
}

void Data::unMemorizeAllGroups()
{
    auto guard = lock();
    const QList<GroupOrSetPtr> all = vtGroupOrSets;
    for (const GroupOrSetPtr &members : all) {
        for (qsizetype i = 1; i < members->size(); ++i) {
            if (const LotPtr lot = getLot(members->at(i))) {
                lot->typeOfGroupOrSetFile.clear();
                lot->headLotNoGroupOrSet.clear();
                lot->nbLotsGroupOrSet = 0;
            }
        }
    }
    vtGroupOrSets.clear();
    htGroupOrSets.clear();
}

// The quantity-choice sale checks for the member list before it changes anything, so the error here
// only reaches callers that name a head without one.
QString Data::setNewNbLotsGroupOrSet(const QString &lotNo, int n)
{
    auto guard = lock();
    const GroupOrSetPtr members = htGroupOrSets.value(lotNo.toUpper());
    if (!members)
        return QStringLiteral("Cannot change number of lots of Group or Set starting at lot ") + lotNo +
               QStringLiteral(", Group or Set not defined.");
    for (qsizetype i = 1; i < members->size(); ++i) {
        if (const LotPtr lot = getLot(members->at(i)))
            lot->nbLotsGroupOrSet = n;
    }
    return QString();
}

double Data::getGroupTotalQty(const QString &lotNo) const
{
    auto guard = lock();
    const QList<LotPtr> lots = getGroupLots(lotNo);
    if (lots.isEmpty())
        return -1;
    const QString &grIsPriceEach = lots.first()->grIsPriceEach;
    if (sameText(grIsPriceEach, Const::no)) {
        for (const LotPtr &lot : lots) {
            if (!countsOnce(*lot) && !sameText(lot->isPriceEach, Const::no))
                return -2;
        }
        return 1;
    }
    if (sameText(grIsPriceEach, Const::yes)) {
        std::optional<QString> flag;
        for (const LotPtr &lot : lots) {
            if (countsOnce(*lot))
                continue;
            if (flag && !sameText(*flag, lot->isPriceEach))
                return -3;
            flag = lot->isPriceEach;
        }
    }
    double total = 0;
    for (const LotPtr &lot : lots)
        total += countsOnceOrWhole(*lot) ? 1.0 : Utils::getdouble(lot->qty);
    return total;
}

QString Data::getGroupTotalQtyString(const QString &lotNo) const
{
    auto guard = lock();
    const double total = getGroupTotalQty(lotNo);
    if (Utils::equal(total, -1))
        return QStringLiteral("Error: lot ") + lotNo + QStringLiteral(" is not part of a group.");
    if (Utils::equal(total, -2))
        return QStringLiteral(
            "Error: the group has \"Price Each\" set to \"No\" and not all lots have \"Price "
            "Each\" set to \"No\".");
    if (Utils::equal(total, -3))
        return QStringLiteral("Error: lots in the group don't have the same \"Price Each\" state.");
    if (Utils::equal(total, 1))
        return QStringLiteral("One time the Bid");
    return Utils::splitDoubleNZ(total) + QStringLiteral(" times the Bid");
}

QString Data::priceTimesQtyText(int n, double qty, const Lot &first, const QString &bidder) const
{
    if (n <= 0)
        return QString();
    const QString priceText = sameText(first.highBidder, bidder) ? first.highBid : first.asking;
    const double price = Utils::getdouble(priceText);
    if (Utils::lessOrEqualZero(price))
        return QString();
    return Utils::splitNum(qint64(n), false) +
           (n == 1 ? QStringLiteral(" lot: ") : QStringLiteral(" lots: ")) + Utils::splitDoubleNZ(qty) +
           QStringLiteral(" X ") + Utils::splitDoubleNZ(price) + QStringLiteral(" = ") +
           Utils::splitDoubleNZ(price * qty);
}

QString Data::getGroupResultString(const QString &lotNo, const QString &bidder) const
{
    auto guard = lock();
    const QList<LotPtr> lots = getGroupLots(lotNo);
    if (lots.isEmpty())
        return QString();
    const double qty = getGroupTotalQty(lotNo);
    if (qty < 0)
        return QString();
    return priceTimesQtyText(int(lots.size()), qty, *lots.first(), bidder);
}

QString Data::assignGroupOrSet(const QStringList &lines, const QString &text, Lot &firstNewLot)
{
    Q_UNUSED(text);
    auto guard = lock();
    if (lines.size() < 10)
        return QStringLiteral(
            "Error in assigning Group/Set, number of lines in array from server is less than 10.");
    const QString &totalsLine = lines[lines.size() - 2];
    int newCurrLotIdx = Utils::getint(lines.last());
    const QStringList header = splitFields(lines[1], DL);
    const QString type = Utils::trim(header.value(0));
    const int nbLots = Utils::getint(header.value(2));
    if (nbLots <= 0)
        return QStringLiteral("Number of lots specified in Group/Set data is invalid: ") + header.value(2);

    QList<LotPtr> newLots;
    const qsizetype end = lines.size() - 2;
    for (qsizetype i = 2; i + 3 <= end; i += 3) {
        QStringList f = splitFields(lines[i], DL);
        for (QString &field : f)
            field = Utils::trim(field);
        while (f.size() < 30)
            f << QString();
        auto lot = std::make_shared<Lot>();
        lot->lotNo = f[0];
        lot->title = f[1];
        lot->estimation = f[2];
        lot->html = f[3];
        lot->smallimage = f[4];
        lot->qty = f[5];
        lot->isPriceEach = f[6];
        lot->highBid = f[7];
        lot->highBidder = f[8];
        lot->asking = f[9];
        lot->askingInc = f[10];
        lot->status = f[11];
        lot->reserve = f[12];
        lot->reserveIni = f[13];
        lot->largeimage = f[14];
        lot->qtyChoice = f[15];
        lot->qtyChoiceMin = Utils::getdouble(f[16]);
        lot->winnerOfThisQtyChoice = f[17];
        lot->qtyChoiceAuctioneerWhoDeclaredTheWinner = f[18];
        lot->qtyChoiceSelectedQty = Utils::getdouble(f[19]);
        lot->qtyChoiceSelectedQtyFromWinner = Utils::getdouble(f[20]);
        lot->qtyChoiceSelectedQtyFromWinnerOriginal = Utils::getdouble(f[21]);
        lot->grLotNo = f[22];
        lot->grNbLots = Utils::getint(f[23]);
        lot->grIsPriceEach = f[24];
        lot->grChoiceLotType = f[25];
        lot->grMinNbLotsToSelect = Utils::getint(f[26]);
        lot->grWinnerOfThisChoiceLot = f[27];
        lot->grAuctioneerWhoDeclaredTheWinner = f[28];
        lot->grThisLotSelectedInChoices = !sameText(f[29], QStringLiteral("false"));
        if (lot->lotNo.isEmpty())
            return QStringLiteral("Error in assigning Group/Set, a lot has no lot number.");
        for (const QString &entry : splitFields(lines[i + 1], DL)) {
            const QStringList b = splitFields(entry, DL2);
            if (!b.isEmpty())
                lot->vtBids.append(OneBid(lot->lotNo, b.value(1), b.value(0)));
        }
        for (const QString &entry : splitFields(lines[i + 2], DL)) {
            const QStringList o = splitFields(entry, DL2);
            if (o.isEmpty())
                continue;
            if (lot->getOffer(o.value(0)))
                return QStringLiteral("Lot ") + lot->lotNo +
                       QStringLiteral(" has more than one offer for the same "
                                      "bidder (") +
                       o.value(0) + QStringLiteral(").");
            lot->addOffer(o.value(0), Utils::getdouble(o.value(1)), Utils::getdouble(o.value(2)),
                          o.value(3).toLower(), Utils::getint(o.value(4)));
        }
        newLots.append(lot);
    }
    if (newLots.size() < 2)
        return QStringLiteral("Error in assigning Group/Set, number of lots is less than 2.");
    for (qsizetype i = 0; i < newLots.size(); ++i) {
        for (qsizetype k = 0; k < i; ++k) {
            if (sameText(newLots[i]->lotNo, newLots[k]->lotNo))
                return QStringLiteral("Error in assigning Group/Set, lot ") + newLots[i]->lotNo +
                       QStringLiteral(" is listed more than once.");
        }
    }
    QList<TotalPurchasesUpdate> tpUpdates;
    QString tpError = checkTotalPurchases(totalsLine, tpUpdates);
    if (!tpError.isEmpty())
        return tpError;

    // From here on nothing refuses.
    const QString head = newLots.first()->lotNo;
    if (const GroupOrSetPtr old = htGroupOrSets.value(head.toUpper())) {
        vtGroupOrSets.removeOne(old);
        htGroupOrSets.remove(head.toUpper());
    }
    for (const LotPtr &lot : std::as_const(newLots)) {
        lot->typeOfGroupOrSetFile = type;
        lot->headLotNoGroupOrSet = head;
        lot->nbLotsGroupOrSet = int(newLots.size());
        addToGroupOrSetTable(head, type, lot->lotNo);
    }
    for (const LotPtr &lot : std::as_const(newLots)) {
        if (const LotPtr old = getLot(lot->lotNo)) {
            const int idx = indexOfLot(old);
            removeLotFromList(old);
            if (idx >= 0 && idx < currLotIdx)
                --currLotIdx;
        }
        insertLotInOrder(lot);
    }
    for (const TotalPurchasesUpdate &u : std::as_const(tpUpdates))
        u.bidder->totalPurchases = u.totalPurchases;
    currLotIdx = newCurrLotIdx;
    firstNewLot.lotNo = head;
    return QString();
}
