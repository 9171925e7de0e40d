// The relay for bidder clients on loopback: the real main window logged in to the test auction server as
// the bridge auctioneer, 500 bidder clients logged in through its relay.
//
// Each bidder sends one bid a second (the 500 spread evenly); the server sends 10 messages a second to every
// relay bidder. Measured: a bid from the bidder's write to its envelope read by the server, and a message
// from the server's write to the last bidder that reads it; every bid and every message is checked for
// loss and order. The second run adds one bidder that stops reading while the server keeps sending to it
// (4 KB, 200 times a second): it must change neither figure, be dropped, and leave the memory bounded.
//
// Targets: bid to envelope p99 <= 10 ms; server to the last bidder p99 <= 20 ms; nothing lost or
// reordered; the bidder that stops reading dropped and the resident memory bounded.
//
// A plain main that prints a table; run by hand, never by ctest:
//   bench_relay [seconds per run, default 20]
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BenchRelayConsole.h"
#include "BidderClient.h"
#include "BridgeAuc.h"
#include "PanelLogin.h"
#include "RelayReadyApplet.h"
#include "RelayServerScript.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sys/epoll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int NB_BIDDERS = 500;
constexpr int BROADCASTS_PER_SECOND = 10;
constexpr int READERS = 8; // client-side reader threads
constexpr int FLOOD_PER_SECOND = 200;
constexpr int FLOOD_BYTES = 4096;

using namespace bench;

QString bidderName(int i)
{
    return QStringLiteral("b") + decimal(1000 + i);
}

struct Result
{
    int bidsSent = 0, bidsSeen = 0, bidsOutOfOrder = 0;
    std::vector<double> bidMs;
    int broadcasts = 0;
    qint64 deliveriesExpected = 0, deliveriesSeen = 0, lost = 0, reordered = 0;
    std::vector<double> lastBidderMs; // per message: server's write to the last bidder's read
    bool stuckDropped = false;
    double stuckDroppedAfterS = -1;
    qint64 rssBeforeKiB = 0, rssPeakKiB = 0, rssAfterKiB = 0;
    QString loadBefore, loadAfter;
};

// One run of `seconds`: every bidder but `stuck` reads; `stuck` (when >= 0) never reads and is flooded.
Result run(RelayConsole &console, std::vector<std::unique_ptr<BidderClient>> &clients, int seconds, int stuck)
{
    Result r;
    r.loadBefore = loadAverage();
    r.rssBeforeKiB = residentKiB();
    const int n = int(clients.size());
    std::vector<int> lastBid(n, -1);
    std::mutex bidMutex;
    // Bids arrive at the server: "T12|<amount>|<sent us>|" inside the envelope of the bidder.
    console.script->setObserver([&](const QString &envelope) {
        const qint64 at = nowUs();
        const qsizetype bar = envelope.indexOf(QLatin1Char('|'));
        if (bar < 0 || envelope.mid(bar + 1, 4) != QLatin1String("T12|"))
            return;
        const QStringList f = envelope.mid(bar + 1).split(QLatin1Char('|'));
        if (f.size() < 3)
            return;
        const int who = envelope.mid(3, bar - 3).toInt() - 1000;
        const int seq = int(f.at(1).toDouble());
        std::lock_guard lock(bidMutex);
        if (who < 0 || who >= n || who == stuck)
            return;
        ++r.bidsSeen;
        if (seq <= lastBid[who])
            ++r.bidsOutOfOrder;
        lastBid[who] = seq;
        r.bidMs.push_back(double(at - f.at(2).toLongLong()) / 1000.0);
    });

    const int total = seconds * BROADCASTS_PER_SECOND;
    std::vector<std::vector<qint64>> arrival(READERS, std::vector<qint64>(total, -1));
    std::vector<qint64> sentAt(total, -1);
    std::vector<int> nextExpected(n, 0);
    std::vector<qint64> seenBy(n, 0);
    std::atomic<bool> stop{false};
    std::atomic<qint64> lostCount{0}, reorderedCount{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < READERS; ++t) {
        readers.emplace_back([&, t] {
            const int ep = ::epoll_create1(EPOLL_CLOEXEC);
            for (int i = t; i < n; i += READERS) {
                if (i == stuck)
                    continue;
                epoll_event e{};
                e.events = EPOLLIN;
                e.data.u32 = uint32_t(i);
                ::epoll_ctl(ep, EPOLL_CTL_ADD, clients[i]->descriptor(), &e);
            }
            epoll_event events[64];
            while (!stop.load()) {
                const int k = ::epoll_wait(ep, events, 64, 50);
                for (int j = 0; j < k; ++j) {
                    const int i = int(events[j].data.u32);
                    QStringList frames;
                    bool closed = false;
                    clients[i]->readAvailable(frames, closed);
                    const qint64 at = nowUs();
                    for (const QString &f : std::as_const(frames)) {
                        if (!f.startsWith(QLatin1Char('M')))
                            continue;
                        const int m = f.mid(1).section(QLatin1Char('|'), 0, 0).toInt();
                        ++seenBy[i];
                        if (m != nextExpected[i]) {
                            (m > nextExpected[i] ? lostCount : reorderedCount).fetch_add(1);
                        }
                        nextExpected[i] = std::max(nextExpected[i], m + 1);
                        if (m >= 0 && m < total)
                            arrival[t][m] = std::max(arrival[t][m], at);
                    }
                    if (closed)
                        ::epoll_ctl(ep, EPOLL_CTL_DEL, clients[i]->descriptor(), nullptr);
                }
            }
            ::close(ep);
        });
    }

    // The bids: one bidder every 1/500 s, in turn.
    std::thread bidder([&] {
        const Clock::time_point t0 = Clock::now();
        const int count = seconds * n;
        for (int k = 0; k < count && !stop.load(); ++k) {
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(qint64(k) * 1000000 / n));
            const int who = k % n;
            const int seq = k / n;
            if (clients[who]->send(QStringLiteral("T12|") + decimal(seq) + QStringLiteral(".0|") +
                                   decimal(nowUs()) + QLatin1Char('|')) &&
                who != stuck)
                ++r.bidsSent;
        }
    });

    // The server's messages to every relay bidder, and the flood for the one that does not read.
    std::atomic<qint64> rssPeak{r.rssBeforeKiB};
    std::thread sender([&] {
        const Clock::time_point t0 = Clock::now();
        const QString flood = QStringLiteral("X") + QString(FLOOD_BYTES, QLatin1Char('f'));
        const QString stuckName = stuck >= 0 ? bidderName(stuck) : QString();
        const int floodEvery = FLOOD_PER_SECOND / BROADCASTS_PER_SECOND;
        for (int m = 0; m < total; ++m) {
            std::this_thread::sleep_until(
                t0 + std::chrono::milliseconds(qint64(m) * 1000 / BROADCASTS_PER_SECOND));
            sentAt[m] = nowUs();
            console.server.sendFrame(RelayServerScript::delivery(
                QString(), QStringLiteral("M") + decimal(m) + QStringLiteral("|the lot is open")));
            if (stuck >= 0) {
                QStringList burst;
                for (int f = 0; f < floodEvery; ++f)
                    burst.append(RelayServerScript::delivery(stuckName, flood));
                console.server.sendFrames(burst);
            }
            rssPeak.store(std::max(rssPeak.load(), residentKiB()));
        }
    });

    const Clock::time_point start = Clock::now();
    guiWait(
        [&] {
            if (stuck >= 0 && !r.stuckDropped &&
                !console.app->bridgeAuc->bidderNames().contains(bidderName(stuck))) {
                r.stuckDropped = true;
                r.stuckDroppedAfterS = std::chrono::duration<double>(Clock::now() - start).count();
            }
            return false;
        },
        seconds * 1000 + 1000);
    sender.join();
    bidder.join();
    // The last messages and bids on their way.
    guiWait([] { return false; }, 500);
    stop.store(true);
    for (auto &t : readers)
        t.join();
    console.script->setObserver({});

    r.broadcasts = total;
    for (int m = 0; m < total; ++m) {
        qint64 last = -1;
        for (int t = 0; t < READERS; ++t)
            last = std::max(last, arrival[t][m]);
        if (last >= 0 && sentAt[m] >= 0)
            r.lastBidderMs.push_back(double(last - sentAt[m]) / 1000.0);
    }
    for (int i = 0; i < n; ++i) {
        if (i == stuck)
            continue;
        r.deliveriesExpected += total;
        r.deliveriesSeen += seenBy[i];
        // What never came at the end counts as lost too.
        if (nextExpected[i] < total)
            lostCount.fetch_add(total - nextExpected[i]);
    }
    r.lost = lostCount.load();
    r.reordered = reorderedCount.load();
    r.rssPeakKiB = rssPeak.load();
    r.rssAfterKiB = residentKiB();
    r.loadAfter = loadAverage();
    return r;
}

void print(const char *title, const Result &r)
{
    const double bid99 = percentile(r.bidMs, 0.99);
    const double last99 = percentile(r.lastBidderMs, 0.99);
    std::printf("\n%s\n", title);
    std::printf("  load average before / after        %s / %s\n", qPrintable(r.loadBefore),
                qPrintable(r.loadAfter));
    std::printf("  bids sent / at the server          %d / %d (out of order %d)\n", r.bidsSent, r.bidsSeen,
                r.bidsOutOfOrder);
    std::printf("  bid to envelope   p50 / p99 / max  %.2f / %.2f / %.2f ms   target p99 <= 10 ms: %s\n",
                percentile(r.bidMs, 0.5), bid99, percentile(r.bidMs, 1.0),
                bid99 >= 0 && bid99 <= 10 ? "met" : "MISSED");
    std::printf(
        "  messages to every bidder           %d, deliveries %lld of %lld, lost %lld, reordered %lld\n",
        r.broadcasts, r.deliveriesSeen, r.deliveriesExpected, r.lost, r.reordered);
    std::printf("  server to last bidder p50/p99/max  %.2f / %.2f / %.2f ms   target p99 <= 20 ms: %s\n",
                percentile(r.lastBidderMs, 0.5), last99, percentile(r.lastBidderMs, 1.0),
                last99 >= 0 && last99 <= 20 && r.lost == 0 && r.reordered == 0 ? "met" : "MISSED");
    std::printf("  resident memory before/peak/after  %lld / %lld / %lld KiB\n", r.rssBeforeKiB, r.rssPeakKiB,
                r.rssAfterKiB);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    std::printf("bench_relay: %d bidders, %d s a run, %u processors, load average %s\n", NB_BIDDERS, seconds,
                std::thread::hardware_concurrency(), qPrintable(loadAverage()));

    RelayConsole console;
    if (!console.start()) {
        std::printf("the console did not log in\n");
        return 1;
    }
    // The bidders log in, 16 at a time.
    std::vector<std::unique_ptr<BidderClient>> clients(NB_BIDDERS);
    std::atomic<int> failed{0};
    const Clock::time_point t0 = Clock::now();
    {
        std::vector<std::thread> loggers;
        std::atomic<int> nextIndex{0};
        std::atomic<int> done{0};
        for (int t = 0; t < 16; ++t)
            loggers.emplace_back([&] {
                for (int i = nextIndex++; i < NB_BIDDERS; i = nextIndex++) {
                    auto c = std::make_unique<BidderClient>();
                    const QString name = bidderName(i);
                    if (!c->handOff(console.app->bridgeAuc->listeningPort()) ||
                        c->login(name, QStringLiteral("pw"), QString()).value_or(QString()) !=
                            QStringLiteral("A") + name + QLatin1Char('|'))
                        ++failed;
                    clients[i] = std::move(c);
                    ++done;
                }
            });
        guiWait([&] { return done.load() == NB_BIDDERS; }, 120000);
        for (auto &t : loggers)
            t.join();
    }
    const double loginS = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("%d bidders logged in through the relay in %.2f s (%d failed); relay bidders: %d\n",
                NB_BIDDERS, loginS, failed.load(), console.app->bridgeAuc->nbBidder());
    if (failed.load() > 0)
        return 1;

    const Result all = run(console, clients, seconds, -1);
    print("Run 1: every bidder reads", all);

    // The last bidder stops reading; the figures are those of the others.
    const int stuck = NB_BIDDERS - 1;
    clients[stuck]->setSmallReceiveBuffer();
    const Result withStuck = run(console, clients, seconds, stuck);
    print("Run 2: one bidder stops reading and is flooded", withStuck);
    std::printf(
        "  the bidder that stopped reading    %s\n",
        withStuck.stuckDropped
            ? qPrintable(QStringLiteral("dropped after %1 s").arg(withStuck.stuckDroppedAfterS, 0, 'f', 1))
            : "NOT dropped");
    return 0;
}
