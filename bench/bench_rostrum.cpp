// The rostrum server on loopback: the real main window logged in to the test auction server with its
// rostrum server on and 10 displays connected. The server opens a lot, then sends 10 bids a second on it;
// after each, every display gets the lot's line (its high bid tells which bid it follows).
//
// Measured: from the server's write of a bid to each display's read of the line that follows it; every
// display must get every line, in order.
//
// Target: p99 <= 20 ms; nothing lost or reordered.
//
// A plain main that prints a table; run by hand, never by ctest:
//   bench_rostrum [seconds, default 20]
#include "AucUtils.h"
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BenchSupport.h"
#include "LoginReadyApplet.h"
#include "PanelLogin.h"
#include "RingScript.h"
#include "RostrumDisplay.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QLineEdit>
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

constexpr int NB_DISPLAYS = 10;
constexpr int BIDS_PER_SECOND = 10;

using namespace bench;

// Whole units of the amount in a line's third field ("1,500" is 1500).
qint64 amountOfLine(const QByteArray &line)
{
    QByteArray f = line.split('|').value(2);
    f.replace(',', "");
    return f.toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const QString loadBefore = loadAverage();
    std::printf("bench_rostrum: %d displays, %d bids a second, %d s, %u processors, load average %s\n",
                NB_DISPLAYS, BIDS_PER_SECOND, seconds, std::thread::hardware_concurrency(),
                qPrintable(loadBefore));

    Utils::setNbDecimals(0);
    TestAuctionServer server;
    auto script = std::make_shared<RingScript>(QStringLiteral("auc1"));
    AuctionStateBuilder b;
    auto lot = AuctionStateBuilder::LotDesc::make(QStringLiteral("12"), QStringLiteral("Oak chair"));
    lot.asking = QStringLiteral("5.0");
    lot.askingInc = QStringLiteral("5.0");
    b.lots = {lot};
    b.currLotIdx = QStringLiteral("-1");
    auto k9 = AuctionStateBuilder::BidderDesc::make(QStringLiteral("K9"));
    k9.paddleNumber = QStringLiteral("101");
    auto k10 = AuctionStateBuilder::BidderDesc::make(QStringLiteral("K10"));
    k10.paddleNumber = QStringLiteral("102");
    b.bidders = {k9, k10};
    b.loggedIn = {QStringLiteral("K9"), QStringLiteral("K10")};
    b.nbBidders = QStringLiteral("2");
    script->loadState(b);
    if (!server.start())
        return 1;
    server.setRingScript(script);

    LoginReadyApplet console;
    console.open(server.basePort());
    console.env->aucServerIPStr = QStringLiteral("127.0.0.1");
    console.env->aucServerPort = 0;
    if (!console.env->startRostrumServer().isEmpty())
        return 1;
    console.app->panelLogin->login();
    if (!guiWait([&] { return console.app->panel0->isVisible(); }, 30000)) {
        std::printf("the console did not log in\n");
        return 1;
    }

    std::vector<std::unique_ptr<RostrumDisplay>> displays;
    for (int i = 0; i < NB_DISPLAYS; ++i) {
        displays.push_back(std::make_unique<RostrumDisplay>());
        if (!displays.back()->connect(console.env->rostrumPort()))
            return 1;
    }
    server.sendFrame(script->answer(QStringLiteral("712")).value(0));

    std::mutex mutex;
    QHash<qint64, qint64> sentAt; // bid amount -> the server's write
    std::vector<double> latencyMs;
    std::vector<qint64> lastAmount(NB_DISPLAYS, -1);
    qint64 linesSeen = 0, reordered = 0, unmatched = 0;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        const int ep = ::epoll_create1(EPOLL_CLOEXEC);
        for (int i = 0; i < NB_DISPLAYS; ++i) {
            epoll_event e{};
            e.events = EPOLLIN;
            e.data.u32 = uint32_t(i);
            ::epoll_ctl(ep, EPOLL_CTL_ADD, displays[i]->descriptor(), &e);
        }
        epoll_event events[NB_DISPLAYS];
        while (!stop.load()) {
            const int k = ::epoll_wait(ep, events, NB_DISPLAYS, 50);
            for (int j = 0; j < k; ++j) {
                const int i = int(events[j].data.u32);
                displays[i]->fill(0);
                const qint64 at = nowUs();
                while (const auto line = displays[i]->takeLine()) {
                    const qint64 amount = amountOfLine(*line);
                    std::lock_guard lock(mutex);
                    const auto sent = sentAt.constFind(amount);
                    if (amount == 0 || sent == sentAt.cend()) {
                        ++unmatched; // the line of the lot as it opened
                        continue;
                    }
                    ++linesSeen;
                    if (amount <= lastAmount[i])
                        ++reordered;
                    lastAmount[i] = amount;
                    latencyMs.push_back(double(at - sent.value()) / 1000.0);
                }
            }
        }
        ::close(ep);
    });

    std::atomic<int> bidsSent{0};
    std::atomic<bool> noBid{false};
    std::thread sender([&] {
        const Clock::time_point t0 = Clock::now() + std::chrono::milliseconds(300);
        for (int m = 0; m < seconds * BIDS_PER_SECOND; ++m) {
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(qint64(m) * 1000 / BIDS_PER_SECOND));
            const QString bid = script->internetBid(m % 2 ? QStringLiteral("K10") : QStringLiteral("K9"));
            if (bid.isEmpty()) {
                noBid.store(true);
                break;
            }
            const qint64 amount = qint64(bid.section(QLatin1Char('|'), 1, 1).toDouble());
            {
                std::lock_guard lock(mutex);
                sentAt.insert(amount, nowUs());
            }
            server.sendFrame(bid);
            ++bidsSent;
        }
    });
    guiWait([] { return false; }, seconds * 1000 + 300);
    sender.join();
    guiWait([] { return false; }, 500);
    stop.store(true);
    reader.join();

    const qint64 expected = qint64(bidsSent.load()) * NB_DISPLAYS;
    const double p99 = percentile(latencyMs, 0.99);
    std::printf("\n  load average before / after        %s / %s\n", qPrintable(loadBefore),
                qPrintable(loadAverage()));
    std::printf("  bids sent                          %d%s\n", bidsSent.load(),
                noBid.load() ? " (the script had no further bid)" : "");
    std::printf("  lines at the displays              %lld of %lld, reordered %lld, other lines %lld\n",
                linesSeen, expected, reordered, unmatched);
    std::printf("  server to display p50 / p99 / max  %.2f / %.2f / %.2f ms   target p99 <= 20 ms: %s\n",
                percentile(latencyMs, 0.5), p99, percentile(latencyMs, 1.0),
                p99 >= 0 && p99 <= 20 && linesSeen == expected && reordered == 0 ? "met" : "MISSED");

    console.app->panelLogin->shutdownSession();
    QCoreApplication::processEvents();
    console.env->stopRostrumServer();
    console.app.reset();
    console.env.reset();
    server.stop();
    return 0;
}
