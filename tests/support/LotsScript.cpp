#include "LotsScript.h"

#include "RingScript.h"
#include "Utils.h"

namespace {
const QString DL = QStringLiteral("|");
}

LotsScript::LotsScript(std::shared_ptr<RingScript> ringScript, QString auctioneerName)
    : ring(std::move(ringScript)), auctioneer(std::move(auctioneerName))
{}

void LotsScript::addLot(const AuctionStateBuilder::LotDesc &lot)
{
    std::lock_guard lock(mutex);
    lots.insert(lot.lotNo.toUpper(), lot);
}

QStringList LotsScript::answer(const QString &request)
{
    if (request.isEmpty())
        return {};
    const QChar code = request.at(0);
    const QStringList f = request.mid(1).split(DL);
    const QString lotNo = f.value(0).trimmed();
    RingScript::LotState state;
    const bool known = ring && ring->lotState(lotNo, state);
    switch (code.unicode()) {
    case ':': { // the lot page's data: lot | title | estimate | page | picture | ... | description | large |
                // catalogue
        std::lock_guard lock(mutex);
        const auto it = lots.constFind(lotNo.toUpper());
        if (it == lots.cend())
            return {};
        const AuctionStateBuilder::LotDesc &l = *it;
        const QStringList fields = {l.lotNo,
                                    l.title,
                                    l.estimation,
                                    l.html,
                                    l.smallimage,
                                    l.qty,
                                    l.isPriceEach,
                                    state.highBid,
                                    state.highBidder,
                                    state.asking,
                                    state.increment,
                                    state.status,
                                    l.reserve,
                                    l.reserveIni,
                                    QStringLiteral("A fine piece.<br>In good order."),
                                    l.largeimage,
                                    QStringLiteral("Sample Sale")};
        return {QStringLiteral(":") + fields.join(DL) + DL};
    }
    case 0xC1: // lot | yes or no | minimum |, written as asked
        return known ? QStringList{request} : QStringList{};
    case '/': { // lot | auctioneer | password |: the lot is open again, a sale is taken back
        if (!known || state.status.isEmpty())
            return {};
        QString bidder = QStringLiteral("-1");
        QPair<QString, QString> totals{QStringLiteral("-1"), QStringLiteral("-1")};
        if (state.status != QLatin1String("PASS") && !state.highBidder.isEmpty()) {
            bidder = state.highBidder;
            totals = ring->refundPurchase(bidder, Utils::getdouble(state.highBid));
        }
        state.status.clear();
        ring->setLotState(lotNo, state);
        return {QStringLiteral("/") + auctioneer + DL + bidder + DL + totals.first + DL + totals.second + DL +
                lotNo + DL};
    }
    case '&': { // lot | high bid | high bidder | auctioneer | password |: the last bid is taken back
        if (!known || !state.status.isEmpty() || state.bids.isEmpty())
            return {};
        const QString undone = state.bids.takeLast();
        state.asking = undone.section(u',', -1);
        state.highBid = QStringLiteral("0.0");
        state.highBidder.clear();
        if (!state.bids.isEmpty()) {
            state.highBidder = state.bids.last().section(u',', 0, -2);
            state.highBid = state.bids.last().section(u',', -1);
        }
        ring->setLotState(lotNo, state);
        QStringList newestFirst;
        for (auto b = state.bids.crbegin(); b != state.bids.crend(); ++b)
            newestFirst.append(*b);
        QString answer = QStringLiteral("&") + lotNo + DL + state.highBid + DL + state.highBidder + DL +
                         state.asking + DL + state.increment + DL;
        for (const QString &b : std::as_const(newestFirst))
            answer += b + DL;
        return {answer};
    }
    case '!': // lot | bidder | amount | auctioneer | password |
        return known ? QStringList{QStringLiteral("!") + lotNo + DL + f.value(1) + DL + f.value(2) + DL}
                     : QStringList{};
    default:
        return {};
    }
}
