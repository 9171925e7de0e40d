#include "RingScript.h"

#include "Utils.h"

#include <algorithm>

namespace {

const QString DL = QStringLiteral("|");

} // namespace

RingScript::RingScript(QString auctioneerName) : auctioneer(std::move(auctioneerName)) {}

void RingScript::addLot(const QString &lotNo, const QString &asking, const QString &increment)
{
    std::lock_guard lock(mutex);
    LotState lot;
    lot.lotNo = lotNo;
    lot.asking = asking;
    lot.increment = increment;
    lots.insert(lotNo.toUpper(), lot);
    order.append(lotNo);
}

void RingScript::addBidder(const QString &name, const QString &creditLimit)
{
    std::lock_guard lock(mutex);
    bidders.insert(name.toUpper(), BidderState{name, 0, creditLimit});
}

void RingScript::addOffer(const QString &lotNo, const QString &bidder, const QString &amount)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(lotNo.toUpper());
    if (it != lots.end())
        it->offers.append(Bid{bidder, amount});
}

void RingScript::setAuctioneerPassword(const QString &password)
{
    std::lock_guard lock(mutex);
    auctioneerPassword = password;
}

void RingScript::loadState(const AuctionStateBuilder &state)
{
    std::lock_guard lock(mutex);
    original = state;
    loadStateLocked(state);
}

void RingScript::loadStateLocked(const AuctionStateBuilder &state)
{
    base = state;
    incMapReplaced = false;
    order.clear();
    lots.clear();
    for (const AuctionStateBuilder::LotDesc &d : state.lots) {
        LotState lot;
        lot.lotNo = d.lotNo;
        lot.title = d.title;
        lot.estimation = d.estimation;
        lot.html = d.html;
        lot.smallimage = d.smallimage;
        lot.largeimage = d.largeimage;
        lot.qty = d.qty;
        lot.isPriceEach = d.isPriceEach;
        lot.highBid = d.highBid;
        lot.highBidder = d.highBidder;
        lot.asking = d.asking;
        lot.increment = d.askingInc;
        lot.status = d.status;
        lot.reserve = d.reserve;
        for (const AuctionStateBuilder::Bid &b : d.bids)
            lot.bids.append(Bid{b.bidderName, b.amount});
        for (const AuctionStateBuilder::Offer &o : d.offers)
            lot.offers.append(Bid{o.bidderName, o.amount});
        lots.insert(d.lotNo.toUpper(), lot);
        order.append(d.lotNo);
    }
    bidders.clear();
    for (const AuctionStateBuilder::BidderDesc &d : state.bidders)
        bidders.insert(
            d.biddername.toUpper(),
            BidderState{d.biddername, std::max(0.0, amount(d.totalPurchases)), d.creditLimit, d.status});
    loggedIn = state.loggedIn;
    const int idx = Utils::getint(state.currLotIdx);
    current = idx >= 0 && idx < state.lots.size() ? state.lots.at(idx).lotNo : QString();
    finished = Utils::trim(state.currLotIdx) == QLatin1String("-2");
    stopBids = Utils::sameText(state.stopBids, QStringLiteral("true"));
    nao = Utils::sameText(state.nao, QStringLiteral("yes"));
    guestLoginAllowed = !Utils::trim(state.allowGuestLogin).startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    timeLeft = state.timeLeft;
    QStringList incItems{state.enableIncMap, state.useIncMap};
    incItems += state.incRows;
    incItems.append(QStringLiteral("END"));
    qsizetype next = 0;
    incMap = IncMap();
    incMap.readIncMap([&]() -> std::optional<QString> {
        if (next >= incItems.size())
            return std::nullopt;
        return incItems.at(next++);
    });
}

std::optional<QByteArray> RingScript::auctionState() const
{
    const std::optional<AuctionStateBuilder> b = stateBuilder();
    if (!b)
        return std::nullopt;
    return b->plain();
}

std::optional<AuctionStateBuilder> RingScript::stateBuilder() const
{
    std::lock_guard lock(mutex);
    if (!base)
        return std::nullopt;
    AuctionStateBuilder b = *base;
    b.currLotIdx = finished ? QStringLiteral("-2") : QStringLiteral("-1");
    for (qsizetype i = 0; i < b.lots.size(); ++i) {
        AuctionStateBuilder::LotDesc &d = b.lots[i];
        const auto it = lots.constFind(d.lotNo.toUpper());
        if (it == lots.constEnd())
            continue;
        if (!finished && Utils::sameText(d.lotNo, current))
            b.currLotIdx = Utils::decimal(i);
        d.html = it->html;
        d.qty = it->qty;
        d.isPriceEach = it->isPriceEach;
        d.highBid = it->highBid;
        d.highBidder = it->highBidder;
        d.asking = it->asking;
        d.askingInc = it->increment;
        d.status = it->status;
        d.reserve = it->reserve;
        d.bids.clear();
        for (const Bid &bid : it->bids)
            d.bids.append(AuctionStateBuilder::Bid{bid.bidder, bid.amount});
        QList<AuctionStateBuilder::Offer> offers;
        for (const Bid &o : it->offers) {
            AuctionStateBuilder::Offer offer{o.bidder, o.amount};
            for (const AuctionStateBuilder::Offer &was : std::as_const(d.offers))
                if (Utils::sameText(was.bidderName, o.bidder))
                    offer = was;
            offers.append(offer);
        }
        d.offers = offers;
    }
    for (AuctionStateBuilder::BidderDesc &d : b.bidders) {
        const auto it = bidders.constFind(d.biddername.toUpper());
        if (it == bidders.constEnd())
            continue;
        d.totalPurchases = number(it->totalPurchases);
        d.creditLimit = it->creditLimit;
        d.status = it->status;
    }
    b.loggedIn = loggedIn;
    b.nbBidders = Utils::decimal(loggedIn.size());
    b.stopBids = stopBids ? QStringLiteral("true") : QStringLiteral("false");
    b.nao = nao ? QStringLiteral("yes") : QStringLiteral("no");
    if (incMap.enableIncMap)
        b.useIncMap = incMap.useIncMap ? QStringLiteral("yes") : QStringLiteral("no");
    b.allowGuestLogin = guestLoginAllowed ? QStringLiteral("Y") : QStringLiteral("N");
    b.timeLeft = timeLeft;
    if (incMapReplaced) {
        b.incRows.clear();
        for (qsizetype i = 0; i < incMap.fromVal.size(); ++i)
            b.incRows.append(number(incMap.fromVal.at(i)) + QLatin1Char(',') + number(incMap.toVal.at(i)) +
                             QLatin1Char(',') + number(incMap.incVal.at(i)));
    }
    return b;
}

QString RingScript::setIncMapText(const QString &table)
{
    std::lock_guard lock(mutex);
    const QString error = incMap.readIncMapTmpStr(table, nullptr);
    if (!error.isEmpty())
        return error;
    incMap.copyTmpToPermanent();
    incMapReplaced = true;
    return QString();
}

bool RingScript::resetSale()
{
    std::lock_guard lock(mutex);
    if (!finished || !original)
        return false;
    AuctionStateBuilder fresh = *original;
    fresh.currLotIdx = QStringLiteral("-1");
    for (AuctionStateBuilder::LotDesc &lot : fresh.lots) {
        lot.status.clear();
        lot.highBid = QStringLiteral("0.0");
        lot.highBidder.clear();
        lot.bids.clear();
    }
    loadStateLocked(fresh);
    return true;
}

QString RingScript::number(double x)
{
    return Utils::numberText(x);
}

double RingScript::amount(const QString &s)
{
    return Utils::getdouble(s);
}

QString RingScript::highBidLine(const LotState &lot, const QString &outbid) const
{
    const auto b = bidders.constFind(lot.highBidder.toUpper());
    const bool registered = b != bidders.constEnd();
    return QStringLiteral("w") + lot.lotNo + DL + lot.highBid + DL + lot.highBidder + DL + lot.asking + DL +
           lot.increment + DL + outbid + DL +
           (registered ? number(b->totalPurchases) : QStringLiteral("-1")) + DL +
           (registered ? b->creditLimit : QStringLiteral("-1")) + DL;
}

bool RingScript::biddingOpen(const LotState &lot) const
{
    return !finished && !stopBids && lot.status.isEmpty() && Utils::sameText(lot.lotNo, current);
}

QString RingScript::nextAsking(const LotState &lot, double bid) const
{
    if (incMap.enableIncMap && incMap.useIncMap) {
        const double next = incMap.getNextValidAsking(bid);
        if (next > 0)
            return number(next);
    }
    return number(bid + std::max(0.0, amount(lot.increment)));
}

QString RingScript::nextIncrement(const LotState &lot, double asking) const
{
    if (incMap.enableIncMap && incMap.useIncMap) {
        const double inc = incMap.getIncFromAsking(asking);
        if (inc > 0)
            return number(inc);
    }
    return lot.increment;
}

QString RingScript::placeBid(LotState &lot, const QString &bidAmount, const QString &bidder)
{
    const QString outbid = lot.highBidder;
    lot.highBid = bidAmount;
    lot.highBidder = bidder;
    lot.bids.prepend(Bid{bidder, bidAmount});
    return highBidLine(lot, outbid);
}

QStringList RingScript::floorBid(LotState &lot, const QString &bidAmount, const QString &buyer,
                                 const QString &asking, const QString &increment)
{
    // A bid that does not beat the high bid came too late: an Internet bid got there first.
    if (!biddingOpen(lot) || !Utils::greater(amount(bidAmount), amount(lot.highBid)))
        return {};
    lot.asking = asking;
    lot.increment = increment;
    return {placeBid(lot, bidAmount, buyer)};
}

QString RingScript::internetBidLocked(const QString &bidder)
{
    const auto it = lots.find(current.toUpper());
    if (current.isEmpty() || it == lots.end() || !biddingOpen(*it) || nao ||
        Utils::sameText(bidder, it->highBidder))
        return {};
    const double high = amount(it->highBid);
    double bid = amount(it->asking);
    if (!Utils::greater(bid, high))
        bid = amount(nextAsking(*it, high));
    if (!Utils::greater(bid, high))
        return {};
    it->asking = nextAsking(*it, bid);
    it->increment = nextIncrement(*it, amount(it->asking));
    return placeBid(*it, number(bid), bidder);
}

QString RingScript::internetBid(const QString &bidder)
{
    std::lock_guard lock(mutex);
    return internetBidLocked(bidder);
}

QString RingScript::bidByAnotherLocked(quint32 choice)
{
    const QString high = lots.value(current.toUpper()).highBidder;
    QStringList others;
    for (const QString &name : std::as_const(loggedIn))
        if (!Utils::sameText(name, high))
            others.append(name);
    if (others.isEmpty())
        return {};
    return internetBidLocked(others.at(qsizetype(choice % quint32(others.size()))));
}

QString RingScript::internetBidByAnother(quint32 choice)
{
    std::lock_guard lock(mutex);
    return bidByAnotherLocked(choice);
}

bool RingScript::internetBidAndSend(quint32 choice, const Sender &send)
{
    // The bid leaves while the model is locked, so that no answer to the console overtakes it.
    std::lock_guard lock(mutex);
    const QString bid = bidByAnotherLocked(choice);
    return !bid.isEmpty() && send({bid});
}

QString RingScript::offerLocked(LotState &lot, const QString &bidder, const QString &offerAmount)
{
    if (finished || !lot.status.isEmpty() || Utils::trim(bidder).isEmpty() ||
        !Utils::greaterThanZero(amount(offerAmount)))
        return {};
    for (qsizetype i = 0; i < lot.offers.size(); ++i)
        if (Utils::sameText(lot.offers.at(i).bidder, bidder)) {
            lot.offers.removeAt(i);
            break;
        }
    lot.offers.append(Bid{bidder, offerAmount});
    return QString(QChar(0x81)) + lot.lotNo + DL + bidder + DL + offerAmount + DL + QStringLiteral("1.0") +
           DL + QStringLiteral("yes") + DL + Utils::decimal(++offerSeqNo) + DL;
}

QString RingScript::offer(const QString &lotNo, const QString &bidder, const QString &offerAmount)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(lotNo.toUpper());
    return it == lots.end() ? QString() : offerLocked(*it, bidder, offerAmount);
}

QString RingScript::offerByAnother(quint32 choice)
{
    std::lock_guard lock(mutex);
    return offerByAnotherLocked(choice);
}

QString RingScript::offerByAnotherLocked(quint32 choice)
{
    const auto it = lots.find(current.toUpper());
    if (current.isEmpty() || it == lots.end() || !biddingOpen(*it))
        return {};
    QStringList others;
    for (const QString &name : std::as_const(loggedIn))
        if (!Utils::sameText(name, it->highBidder))
            others.append(name);
    if (others.isEmpty())
        return {};
    const QString bidder = others.at(qsizetype(choice % quint32(others.size())));
    // At the asking or one or two increments above it.
    const double step = std::max(0.0, amount(it->increment));
    const double offerAmount = amount(it->asking) + double((choice / 7) % 3) * step;
    return offerLocked(*it, bidder, number(offerAmount));
}

bool RingScript::offerAndSend(quint32 choice, const Sender &send)
{
    // Sent while the model is locked, as the bids are.
    std::lock_guard lock(mutex);
    const QString message = offerByAnotherLocked(choice);
    return !message.isEmpty() && send({message});
}

QString RingScript::timeLeftText() const
{
    std::lock_guard lock(mutex);
    return timeLeft;
}

QString RingScript::currentLot() const
{
    std::lock_guard lock(mutex);
    return current;
}

QString RingScript::status(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return lots.value(lotNo.toUpper()).status;
}

QString RingScript::highBidder(const QString &lotNo) const
{
    std::lock_guard lock(mutex);
    return lots.value(lotNo.toUpper()).highBidder;
}

void RingScript::setLoggedIn(const QStringList &names)
{
    std::lock_guard lock(mutex);
    loggedIn = names;
}

QStringList RingScript::loggedInBidders() const
{
    std::lock_guard lock(mutex);
    return loggedIn;
}

void RingScript::setCreditLimit(const QString &bidder, const QString &creditLimit)
{
    std::lock_guard lock(mutex);
    const auto b = bidders.find(bidder.toUpper());
    if (b != bidders.end())
        b->creditLimit = creditLimit;
}

std::optional<std::pair<QString, QString>> RingScript::undoSale(const QString &lotNo, const QString &bidder,
                                                                const QString &bid)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(lotNo.toUpper());
    const auto b = bidders.find(bidder.toUpper());
    if (it == lots.end() || b == bidders.end() ||
        (it->status != QStringLiteral("SOLD") && it->status != QStringLiteral("(SOLD)")))
        return std::nullopt;
    it->status.clear();
    b->totalPurchases -= amount(bid);
    return std::make_pair(number(b->totalPurchases), b->creditLimit);
}

bool RingScript::lotState(const QString &lotNo, LotState &state) const
{
    std::lock_guard lock(mutex);
    const auto it = lots.constFind(lotNo.toUpper());
    if (it == lots.cend())
        return false;
    state = *it;
    return true;
}

QStringList RingScript::lotNumbers() const
{
    std::lock_guard lock(mutex);
    return order;
}

int RingScript::currentIndex() const
{
    std::lock_guard lock(mutex);
    if (finished)
        return -2;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (Utils::sameText(order.at(i), current))
            return int(i);
    return -1;
}

bool RingScript::editLot(const QString &lotNo, const std::function<void(LotState &)> &edit)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(lotNo.toUpper());
    if (it == lots.end())
        return false;
    edit(*it);
    return true;
}

bool RingScript::removeLot(const QString &lotNo)
{
    std::lock_guard lock(mutex);
    if (!lots.remove(lotNo.toUpper()))
        return false;
    order.removeIf([&](const QString &no) { return Utils::sameText(no, lotNo); });
    if (base)
        base->lots.removeIf(
            [&](const AuctionStateBuilder::LotDesc &d) { return Utils::sameText(d.lotNo, lotNo); });
    if (Utils::sameText(current, lotNo))
        current.clear();
    return true;
}

bool RingScript::isRegistered(const QString &name) const
{
    std::lock_guard lock(mutex);
    return bidders.contains(name.toUpper());
}

std::optional<std::pair<QString, QString>> RingScript::addPurchase(const QString &bidder, double paid)
{
    std::lock_guard lock(mutex);
    const auto b = bidders.find(bidder.toUpper());
    if (b == bidders.end())
        return std::nullopt;
    b->totalPurchases += paid;
    return std::make_pair(number(b->totalPurchases), b->creditLimit);
}

bool RingScript::insertLotAfter(const QString &afterLotNo, const LotState &lot)
{
    std::lock_guard lock(mutex);
    if (!lots.contains(afterLotNo.toUpper()) || lots.contains(lot.lotNo.toUpper()))
        return false;
    lots.insert(lot.lotNo.toUpper(), lot);
    const auto at = std::find_if(order.begin(), order.end(),
                                 [&](const QString &no) { return Utils::sameText(no, afterLotNo); });
    order.insert(at == order.end() ? order.end() : at + 1, lot.lotNo);
    if (base) {
        for (qsizetype i = 0; i < base->lots.size(); ++i) {
            if (!Utils::sameText(base->lots.at(i).lotNo, afterLotNo))
                continue;
            AuctionStateBuilder::LotDesc d = base->lots.at(i);
            d.lotNo = lot.lotNo;
            d.bids.clear();
            d.offers.clear();
            base->lots.insert(i + 1, d);
            break;
        }
    }
    return true;
}

void RingScript::setCurrentLot(const QString &lotNo)
{
    std::lock_guard lock(mutex);
    current = lotNo;
}
