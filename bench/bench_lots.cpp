// The Lots tab under a large catalogue: a 10,000-lot Auction State is read, then the full redisplay that
// follows it fills the catalogue on the GUI thread. Measured: the Lots step alone (fill, first row chosen
// and shown), and the whole redisplay as the window runs it, with the longest time the GUI thread went
// without returning to its event loop (a 1 ms timer's longest gap) as the "stall_ms" counter.
#include "../tests/console/DispatchFixture.h"

#include "AuctionStateBuilder.h"
#include "ListSS.h"
#include "LotsHost.h"
#include "MsgPanel.h"
#include "Opcodes.h"
#include "PanelLots.h"
#include "QtBenchmark.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int NB_LOTS = 10000;

const QByteArray &stateBytes()
{
    static const QByteArray bytes = [] {
        AuctionStateBuilder b = AuctionStateBuilder::manyLots(NB_LOTS);
        // Groups and pictures as a catalogue has them: every tenth lot heads a group of three.
        for (int i = 0; i < NB_LOTS; ++i) {
            auto &lot = b.lots[i];
            lot.smallimage = lot.lotNo + QStringLiteral(".jpg");
            if (i % 10 < 3 && i + 2 < NB_LOTS) {
                lot.grLotNo = b.lots[i - i % 10].lotNo;
                lot.grNbLots = QStringLiteral("3");
            }
        }
        return b.plain();
    }();
    return bytes;
}

// The window for the dispatcher, the ring and the Lots tab, with the intro panel's two labels.
class BenchHost : public FakeDispatchHost, public LotsHost
{
public:
    PanelLots *lots = nullptr;
    QLabel *status = nullptr;
    QLabel *progress = nullptr;

    BenchHost() : FakeDispatchHost(true) {}
    Data &data() override { return model; }
    bool writeToServer(const QString &m) override { return FakeRingHost::writeToServer(m); }
    void popDialog(const QString &t) override { FakeDispatchHost::popDialog(t); }
    qint64 nowMs() const override { return now; }
    void redisplayTabs() override
    {
        lots->fillLotList(status, progress);
        lots->liLots->select(0);
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
    }
};

struct Console
{
    BenchHost host;
    QWidget window;
    QLabel status{&window};
    QLabel progress{&window};
    PanelRing ring{&window, static_cast<RingHost &>(host), true, 585};
    PanelLots lots{&window, static_cast<LotsHost &>(host), 525, 50, 494, 530};
    AuctioneerAppletDispatch dispatch{host};

    Console()
    {
        window.resize(1024, 585);
        host.panel = &ring;
        host.lots = &lots;
        host.status = &status;
        host.progress = &progress;
        QtBenchmark::readState(host.model, stateBytes(), "bench_lots");
        window.show();
    }
};

void BM_FillCatalogue(benchmark::State &state)
{
    Console console;
    for (auto _ : state) {
        console.host.redisplayTabs();
        benchmark::DoNotOptimize(console.lots.liLots->countItems());
    }
    if (console.lots.liLots->countItems() != NB_LOTS || console.progress.text() != QLatin1String("100%"))
        state.SkipWithError("the catalogue was not filled");
}
BENCHMARK(BM_FillCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);

// The Auction State's full redisplay ('t') posted to the GUI thread as the session hands it over, while a
// 1 ms timer runs: total time until the redisplay has run, and the longest gap between two ticks.
void BM_RedisplayStall(benchmark::State &state)
{
    double worstStall = 0;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto console = std::make_unique<Console>();
        QCoreApplication::processEvents();
        QEventLoop loop;
        QElapsedTimer clock;
        qint64 lastTick = 0;
        qint64 longest = 0;
        bool done = false;
        int ticksAfter = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 t = clock.nsecsElapsed();
            longest = std::max(longest, t - lastTick);
            lastTick = t;
            if (done && ++ticksAfter >= 3)
                loop.quit();
        });
        state.ResumeTiming();
        clock.start();
        ticker.start();
        QTimer::singleShot(5, [&] {
            const qint64 start = clock.nsecsElapsed();
            console->dispatch.processInput(Opcodes::auctionState, QString());
            total = double(clock.nsecsElapsed() - start) / 1e6;
            done = true;
        });
        loop.exec();
        state.PauseTiming();
        worstStall = std::max(worstStall, double(longest) / 1e6);
        if (console->lots.liLots->countItems() != NB_LOTS)
            state.SkipWithError("the catalogue was not filled");
        console.reset();
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = worstStall;
    state.counters["redisplay_ms"] = total;
}
BENCHMARK(BM_RedisplayStall)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return QtBenchmark::run(argc, argv);
}
