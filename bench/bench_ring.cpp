// The selling ring under a stream of bids: a 10,000-lot Auction State is read, lot 1 is opened, then
// 10,000 high-bid updates for it go through the dispatcher and the ring, one message at a time and
// in batches as the session hands them over.
#include "../tests/console/DispatchFixture.h"

#include "AuctionStateBuilder.h"
#include "List3.h"
#include "Opcodes.h"
#include "QtBenchmark.h"

#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

constexpr int NB_LOTS = 10000;
constexpr int NB_BIDS = 10000;

const QByteArray &stateBytes()
{
    static const QByteArray bytes = AuctionStateBuilder::manyLots(NB_LOTS).plain();
    return bytes;
}

QStringList bidLines()
{
    QStringList lines;
    lines.reserve(NB_BIDS);
    for (int k = 1; k <= NB_BIDS; ++k) {
        lines.append(QStringLiteral("w1|") + Utils::numberText(10 + 5 * k) + QStringLiteral("|alice|") +
                     Utils::numberText(15 + 5 * k) + QStringLiteral("|5.0||0.0|0|"));
    }
    return lines;
}

// A console with the state read and lot 1 open in its ring.
struct Console
{
    FakeDispatchHost host{true};
    QWidget window;
    PanelRing ring{&window, static_cast<RingHost &>(host), true, 585};
    AuctioneerAppletDispatch dispatch{host};

    Console()
    {
        host.panel = &ring;
        QtBenchmark::readState(host.model, stateBytes(), "bench_ring");
        dispatch.processInput(Opcodes::auctionState, QString());
        dispatch.processInput(Opcodes::startSellingOneLot, QStringLiteral("1"));
    }
};

// Every bid line through the dispatcher, batchSize lines a message, on a fresh console each iteration.
void feedHighBids(benchmark::State &state, int batchSize)
{
    const QStringList lines = bidLines();
    for (auto _ : state) {
        state.PauseTiming();
        auto console = std::make_unique<Console>();
        state.ResumeTiming();
        for (int at = 0; at < lines.size(); at += batchSize) {
            const QStringList batch = lines.mid(at, batchSize);
            console->dispatch.processInput(Opcodes::highBidUpdate, batch.first().mid(1), &batch);
        }
        benchmark::DoNotOptimize(console->ring.liHighBidders->countItems());
        state.PauseTiming();
        console.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * NB_BIDS);
}

void BM_HighBidsOneByOne(benchmark::State &state)
{
    feedHighBids(state, 1);
}
BENCHMARK(BM_HighBidsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HighBidsInBatches(benchmark::State &state)
{
    feedHighBids(state, int(state.range(0)));
}
BENCHMARK(BM_HighBidsInBatches)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadStateAndOpenLot(benchmark::State &state)
{
    for (auto _ : state) {
        Console console;
        benchmark::DoNotOptimize(console.ring.lblLotNo->text());
    }
}
BENCHMARK(BM_ReadStateAndOpenLot)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return QtBenchmark::run(argc, argv);
}
