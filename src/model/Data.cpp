#include "Data.h"

#include "TimedAuctionSettings.h"
#include "Utils.h"

#include <QDateTime>

Data::Data(bool isAuctioneer, bool isApplicationAuctioneer, bool useOffers, bool isNumericBidder)
    : isAuctioneer(isAuctioneer), isApplicationAuctioneer(isApplicationAuctioneer), useOffers(useOffers),
      isNumericBidder(isNumericBidder), lastBidTime(QDateTime::currentMSecsSinceEpoch()),
      timedAuctionSettings(std::make_shared<TimedAuctionSettings>())
{}

Data::~Data() = default;

static bool equalsIgnoreCase(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

bool Data::inRange(int index) const
{
    std::lock_guard guard(mutex);
    return hasLotList && index >= 0 && index < vtLots.size();
}

Data::LotPtr Data::getLot(const QString &lotNo) const
{
    std::lock_guard guard(mutex);
    return htLots.value(lotNo.toUpper());
}

int Data::getIndexForLot(const QString &lotNo) const
{
    std::lock_guard guard(mutex);
    return indexOfLot(getLot(lotNo));
}

int Data::indexOfLot(const LotPtr &lot) const
{
    std::lock_guard guard(mutex);
    if (!lot)
        return -1;
    const qsizetype hint = lot->listPosHint;
    if (hint >= 0 && hint < vtLots.size() && vtLots[hint] == lot)
        return static_cast<int>(hint);
    // Renumbered from the back, so that a lot listed twice gets its first place, as a scan would.
    for (qsizetype i = vtLots.size() - 1; i >= 0; --i)
        vtLots[i]->listPosHint = i;
    const qsizetype at = lot->listPosHint;
    return at >= 0 && at < vtLots.size() && vtLots[at] == lot ? static_cast<int>(at) : -1;
}

Data::LotPtr Data::getCurrentLot() const
{
    std::lock_guard guard(mutex);
    return inRange(currLotIdx) ? vtLots[currLotIdx] : nullptr;
}

bool Data::isCurrentLot(const Lot &lot) const
{
    return isCurrentLot(lot.lotNo);
}

bool Data::isCurrentLot(const QString &lotNo) const
{
    std::lock_guard guard(mutex);
    const LotPtr current = getCurrentLot();
    return current && equalsIgnoreCase(current->lotNo, lotNo);
}

int Data::getIndexInBidList(int lotIdx, const QString &bidderName, double amount) const
{
    std::lock_guard guard(mutex);
    if (!inRange(lotIdx))
        return -1;
    const QList<OneBid> &bids = vtLots[lotIdx]->vtBids;
    for (qsizetype i = 0; i < bids.size(); ++i) {
        if (equalsIgnoreCase(bids[i].bidderName, bidderName) &&
            Utils::equal(Utils::getdouble(bids[i].amount), amount))
            return static_cast<int>(i);
    }
    return -2;
}

QString Data::getBidderFromBidList(int lotIdx, double amount) const
{
    std::lock_guard guard(mutex);
    if (!inRange(lotIdx))
        return {};
    for (const OneBid &bid : vtLots[lotIdx]->vtBids) {
        const double a = Utils::getdouble(bid.amount);
        if (a < 0)
            return {};
        if (Utils::equal(a, amount))
            return bid.bidderName;
    }
    return {};
}

bool Data::inSameGroupOrSameLot(const Lot &lot1, const Lot &lot2) const
{
    std::lock_guard guard(mutex);
    if (equalsIgnoreCase(lot1.lotNo, lot2.lotNo))
        return true;
    return !lot1.grLotNo.isEmpty() && !lot2.grLotNo.isEmpty() && equalsIgnoreCase(lot1.grLotNo, lot2.grLotNo);
}

void Data::addToGroupOrSetTable(const QString &headLotNo, const QString &type, const QString &lotNo)
{
    std::lock_guard guard(mutex);
    const QString key = headLotNo.toUpper();
    GroupOrSetPtr members = htGroupOrSets.value(key);
    if (!members) {
        members = std::make_shared<QStringList>(QStringList{type});
        vtGroupOrSets.append(members);
        htGroupOrSets.insert(key, members);
    }
    members->append(lotNo);
}
