#include "RingRules.h"

#include "Data.h"
#include "IncMap.h"
#include "Lot.h"
#include "Utils.h"

RingRules::IncDecision RingRules::incrementDecision(double h, double a, double i, double v)
{
    IncDecision d;
    if (Utils::zero(h) && Utils::zero(a)) {
        d.kind = IncKind::SetAsking;
        d.asking = v;
    } else if (Utils::zero(h) && Utils::greaterThanZero(a) && Utils::zero(i)) {
        d.kind = IncKind::OpeningFloorBid;
        d.asking = a + v;
        d.increment = v;
    } else if (Utils::greaterThanZero(a) && Utils::greaterThanZero(i)) {
        const double lowered = a - v;
        if (Utils::greaterThanZero(lowered) && Utils::greater(lowered, h)) {
            d.kind = IncKind::LowerAsking;
            d.asking = lowered;
            d.increment = v;
        } else {
            d.kind = IncKind::CannotDecrement;
        }
    }
    return d;
}

bool RingRules::withinOneSecondOfInternetBid(int robotBidder, bool internetHighBidder, qint64 lastBidTime,
                                             qint64 now)
{
    if (robotBidder > 0 || !internetHighBidder)
        return false;
    const qint64 diff = now - lastBidTime;
    return diff <= ONE_SECOND_MS;
}

bool RingRules::creditLimitExceeded(double purchases, qint64 limit)
{
    if (limit == UNLIMITED_CREDIT)
        return false;
    if (purchases <= 0 && limit <= 0)
        return false;
    return purchases > double(limit);
}

RingRules::SaleCreditCheck RingRules::saleCreditCheck(const QString &bidder, const QString &highBid,
                                                      double quantity, const QString &totalPurchases,
                                                      const QString &creditLimit)
{
    SaleCreditCheck c;
    const double bid = Utils::getdouble(highBid);
    if (bid <= 0) {
        c.error = QStringLiteral("LInvalid high bid amount: ") + highBid;
        return c;
    }
    c.limit = Utils::getlong(Utils::trim(creditLimit));
    if (c.limit < 0) {
        c.error = QStringLiteral("LThe current credit limit of bidder ") + bidder +
                  QStringLiteral(" is invalid: ") + creditLimit;
        return c;
    }
    const double purchases = Utils::getdouble(Utils::trim(totalPurchases));
    if (purchases < 0) {
        c.error = QStringLiteral("LThe current total purchases of bidder ") + bidder +
                  QStringLiteral(" is invalid: ") + totalPurchases;
        return c;
    }
    // The confirmation shows the purchases including this sale, so that its excess is the true one.
    c.purchasesWithSale = purchases + bid * quantity;
    c.confirm = creditLimitExceeded(c.purchasesWithSale, c.limit);
    return c;
}

QString RingRules::extraSalesError(const QString &extraSales)
{
    if (!extraSales.startsWith(QLatin1Char('_')))
        return QString();
    if (extraSales.size() == 1)
        return QStringLiteral("LThe sales to the other buyers could not be prepared.");
    return QStringLiteral("L") + extraSales.mid(1);
}

int RingRules::nextSellableLotIndex(const Data &data, const Lot *given, int index)
{
    const QString givenGroup = given ? given->grLotNo : QString();
    for (int k = index + 1; k < data.vtLots.size(); ++k) {
        const Lot &cand = *data.vtLots.at(k);
        if (!cand.status.isEmpty())
            continue;
        if (!givenGroup.isEmpty() && cand.grLotNo.compare(givenGroup, Qt::CaseInsensitive) == 0)
            continue;
        if (cand.grLotNo.isEmpty())
            return k;
        const Data::LotPtr head = data.getLot(cand.grLotNo);
        if (head && head->grLotNo.compare(head->lotNo, Qt::CaseInsensitive) == 0 && head->status.isEmpty())
            return k;
    }
    return -1;
}

QList<double> RingRules::askingList(double asking, double increment, const IncMap *map)
{
    QList<double> rows;
    if (Utils::zero(asking))
        return rows;
    if (!map) {
        for (int k = 0; k < 10; ++k)
            rows.append(asking + k * increment);
        return rows;
    }
    if (!map->validAsking(asking))
        rows.append(asking);
    const double next = rows.isEmpty() ? asking : map->getNextValidAsking(asking);
    const QVector<double> more = map->getAskingList(next, 10 - int(rows.size()));
    for (double x : more) {
        if (rows.size() >= 10)
            break;
        rows.append(x);
    }
    return rows;
}

std::optional<double> RingRules::loweredAsking(double asking, double increment, double highBid,
                                               const IncMap *map)
{
    if (Utils::lessOrEqualZero(asking) || Utils::lessOrEqualZero(highBid))
        return std::nullopt;
    const double lowered = map ? map->getPreviousValidAsking(asking) : asking - increment;
    if (Utils::lessOrEqualZero(lowered) || !Utils::greater(lowered, highBid))
        return std::nullopt;
    return lowered;
}

bool RingRules::isClosed(const Lot &lot)
{
    return !lot.status.isEmpty() || lot.isChoiceLotWithWinner() || lot.isQtyChoiceWithWinner();
}

bool RingRules::needsMore(const Lot &lot)
{
    const double high = Utils::getdouble(lot.highBid);
    const double reserve = Utils::getdouble(lot.reserve);
    return Utils::zero(high) || Utils::less(high, reserve);
}
