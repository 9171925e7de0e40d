#include "RingScript.h"

#include "Utils.h"

namespace {
const QString DL = QStringLiteral("|");
}

RingScript::RingScript(QString auctioneerName) : auctioneer(std::move(auctioneerName)) {}

void RingScript::addLot(const QString &lotNo, const QString &asking, const QString &increment)
{
    std::lock_guard lock(mutex);
    LotState lot;
    lot.asking = asking;
    lot.increment = increment;
    lots.insert(lotNo.toUpper(), lot);
    order.append(lotNo);
}

void RingScript::addBidder(const QString &name, const QString &creditLimit)
{
    std::lock_guard lock(mutex);
    bidders.insert(name.toUpper(), BidderState{0, creditLimit});
}

QString RingScript::number(double x)
{
    return Utils::numberText(x);
}

double RingScript::amount(const QString &s)
{
    return Utils::getdouble(s);
}

QString RingScript::highBidLine(const QString &lotNo, const LotState &lot, const QString &outbid)
{
    const BidderState b = bidders.value(lot.highBidder.toUpper(), BidderState{0, QStringLiteral("-1")});
    const QString total =
        bidders.contains(lot.highBidder.toUpper()) ? number(b.totalPurchases) : QStringLiteral("-1");
    return QStringLiteral("w") + lotNo + DL + lot.highBid + DL + lot.highBidder + DL + lot.asking + DL +
           lot.increment + DL + outbid + DL + total + DL + b.creditLimit + DL;
}

QStringList RingScript::answer(const QString &request)
{
    if (request.isEmpty())
        return {};
    std::lock_guard lock(mutex);
    const QChar code = request.at(0);
    const QString body = request.mid(1);
    const QStringList f = body.split(DL);
    const QString lotNo = f.value(0).trimmed();
    const auto it = lots.find(lotNo.toUpper());
    switch (code.unicode()) {
    case '7':
        if (it == lots.end())
            return {};
        current = lotNo;
        return {request};
    case ']': { // floor bid at the asking: lot | bid | bidder | new asking | new increment |
        if (it == lots.end() || lotNo.compare(current, Qt::CaseInsensitive) != 0 || !it->status.isEmpty())
            return {};
        const QString outbid = it->highBidder;
        it->highBid = f.value(1);
        it->highBidder = f.value(2);
        it->asking = f.value(3);
        it->increment = f.value(4);
        it->bids.append(it->highBidder + QStringLiteral(",") + it->highBid);
        return {highBidLine(lotNo, *it, outbid)};
    }
    case '8':
    case 'q':
    case 'a': { // lot | high bid | high bidder |
        if (it == lots.end() || !it->status.isEmpty())
            return {};
        const QString bidder = f.value(2);
        it->status = code == 'a'   ? QStringLiteral("PASS")
                     : code == 'q' ? QStringLiteral("(SOLD)")
                                   : QStringLiteral("SOLD");
        QString total = QStringLiteral("0.0");
        QString limit = QStringLiteral("0");
        if (code != 'a') {
            auto b = bidders.find(bidder.toUpper());
            if (b != bidders.end()) {
                b->totalPurchases += amount(f.value(1));
                total = number(b->totalPurchases);
                limit = b->creditLimit;
            }
        }
        return {QString(code) + lotNo + DL + f.value(1) + DL + bidder + DL + total + DL + limit + DL +
                auctioneer + DL};
    }
    case 'C': // lot | asking
        if (it != lots.end())
            it->asking = f.value(1);
        return it == lots.end() ? QStringList{} : QStringList{request};
    case 'D': // lot | increment
        if (it != lots.end())
            it->increment = f.value(1);
        return it == lots.end() ? QStringList{} : QStringList{request};
    case '.': // lot | asking | increment
        if (it != lots.end()) {
            it->asking = f.value(1);
            it->increment = f.value(2);
        }
        return it == lots.end() ? QStringList{} : QStringList{request};
    case 'E':
    case 0x84:
        return it == lots.end() ? QStringList{} : QStringList{request};
    case 0xCC:
        return {request};
    default:
        return {};
    }
}

QString RingScript::internetBid(const QString &bidder)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(current.toUpper());
    if (current.isEmpty() || it == lots.end() || !it->status.isEmpty())
        return {};
    const double asking =
        amount(it->asking) > 0 ? amount(it->asking) : amount(it->highBid) + amount(it->increment);
    const QString outbid = it->highBidder;
    it->highBid = number(asking);
    it->highBidder = bidder;
    it->asking = number(asking + amount(it->increment));
    it->bids.append(bidder + QStringLiteral(",") + it->highBid);
    return highBidLine(current, *it, outbid);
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

bool RingScript::lotState(const QString &lotNo, LotState &state) const
{
    std::lock_guard lock(mutex);
    const auto it = lots.constFind(lotNo.toUpper());
    if (it == lots.cend())
        return false;
    state = *it;
    return true;
}

bool RingScript::setLotState(const QString &lotNo, const LotState &state)
{
    std::lock_guard lock(mutex);
    const auto it = lots.find(lotNo.toUpper());
    if (it == lots.end())
        return false;
    *it = state;
    return true;
}

QPair<QString, QString> RingScript::refundPurchase(const QString &bidder, double paid)
{
    std::lock_guard lock(mutex);
    const auto b = bidders.find(bidder.toUpper());
    if (b == bidders.end())
        return {QStringLiteral("-1"), QStringLiteral("-1")};
    b->totalPurchases -= paid;
    return {number(b->totalPurchases), b->creditLimit};
}
