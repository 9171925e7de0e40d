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

bool LotsScript::handles(char16_t code)
{
    return code == u':' || code == 0xC1;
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
    default:
        return {};
    }
}
