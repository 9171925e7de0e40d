// The relay's HTTP tunnel on loopback: the real main window logged in to the test auction server as the
// bridge auctioneer, 50 bidder clients logged in through the tunnel, each polling with a read request every
// 100 ms (their polls spread evenly over the interval), each sending one bid a second with a write request.
// The server sends 10 messages a second to every relay bidder.
//
// Measured: every request's outcome (any reply that is not a 200 with the right length and form is an
// error), a message from the server's write to each client's read reply that carries it, a bid from the
// client's write request to its envelope read by the server; every message is checked for loss and order.
//
// Targets: no errors; server to bidder p99 within the poll interval + 30 ms (130 ms); nothing lost or
// reordered.
//
// A plain main that prints a table; run by hand, never by ctest:
//   bench_tunnel [seconds, default 20]
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BenchRelayConsole.h"
#include "BridgeAuc.h"
#include "PanelLogin.h"
#include "RelayReadyApplet.h"
#include "RelayServerScript.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "TunnelClient.h"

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
#include <thread>
#include <vector>

namespace {

constexpr int NB_CLIENTS = 50;
constexpr int POLL_MS = 100;
constexpr int MESSAGES_PER_SECOND = 10;
constexpr int CLIENT_THREADS = 5;

using namespace bench;

QString clientName(int i)
{
    return QStringLiteral("t") + decimal(1000 + i);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 20;
    const QString loadBefore = loadAverage();
    std::printf("bench_tunnel: %d tunnel clients polling every %d ms, %d s, %u processors, load average %s\n",
                NB_CLIENTS, POLL_MS, seconds, std::thread::hardware_concurrency(), qPrintable(loadBefore));

    RelayConsole console;
    if (!console.start()) {
        std::printf("the console did not log in\n");
        return 1;
    }
    const int port = console.app->bridgeAuc->tunnelPort();

    // Log in through the tunnel.
    std::vector<std::unique_ptr<TunnelClient>> clients;
    std::atomic<int> loginsDone{0}, loginsFailed{0};
    for (int i = 0; i < NB_CLIENTS; ++i)
        clients.push_back(std::make_unique<TunnelClient>(port));
    std::thread logins([&] {
        for (int i = 0; i < NB_CLIENTS; ++i) {
            TunnelClient &c = *clients[i];
            bool ok = c.open() &&
                      c.sendFrame(QStringLiteral("5") + clientName(i) + QStringLiteral("|pw|2.05|||||"));
            std::optional<QString> answer;
            for (int k = 0; ok && k < 2000 && !answer; ++k) {
                ok = c.poll();
                answer = c.takeFrame();
                if (!answer)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (!ok || answer.value_or(QString()) != QStringLiteral("A") + clientName(i) + QLatin1Char('|'))
                ++loginsFailed;
            ++loginsDone;
        }
    });
    guiWait([&] { return loginsDone.load() == NB_CLIENTS; }, 120000);
    logins.join();
    std::printf("%d clients logged in through the tunnel (%d failed); relay bidders: %d\n", NB_CLIENTS,
                loginsFailed.load(), console.app->bridgeAuc->nbBidder());
    if (loginsFailed.load() > 0)
        return 1;

    // Bids at the server: "T12|<seq>.0|<sent us>|" inside each client's envelope.
    std::mutex bidMutex;
    std::vector<double> bidMs;
    std::vector<int> lastBid(NB_CLIENTS, -1);
    int bidsOutOfOrder = 0;
    console.script->setObserver([&](const QString &envelope) {
        const qint64 at = nowUs();
        const qsizetype bar = envelope.indexOf(QLatin1Char('|'));
        if (bar < 0 || envelope.mid(bar + 1, 4) != QLatin1String("T12|"))
            return;
        const QStringList f = envelope.mid(bar + 1).split(QLatin1Char('|'));
        const int who = envelope.mid(3, bar - 3).toInt() - 1000;
        if (f.size() < 3 || who < 0 || who >= NB_CLIENTS)
            return;
        const int seq = int(f.at(1).toDouble());
        std::lock_guard lock(bidMutex);
        if (seq <= lastBid[who])
            ++bidsOutOfOrder;
        lastBid[who] = seq;
        bidMs.push_back(double(at - f.at(2).toLongLong()) / 1000.0);
    });

    const int total = seconds * MESSAGES_PER_SECOND;
    std::vector<qint64> sentAt(size_t(total), -1);
    std::atomic<bool> stop{false};
    std::atomic<qint64> requests{0}, errors{0}, bidsSent{0};
    std::vector<std::vector<double>> deliveryMs(CLIENT_THREADS);
    std::vector<int> nextExpected(NB_CLIENTS, 0);
    std::atomic<qint64> lost{0}, reordered{0}, seen{0};
    std::vector<std::thread> pollers;
    const Clock::time_point t0 = Clock::now() + std::chrono::milliseconds(200);
    for (int t = 0; t < CLIENT_THREADS; ++t) {
        pollers.emplace_back([&, t] {
            // Client i polls at t0 + i * POLL_MS / NB_CLIENTS + k * POLL_MS, and bids once every 10th poll.
            std::vector<int> k(NB_CLIENTS, 0);
            while (!stop.load()) {
                Clock::time_point soonest = Clock::time_point::max();
                int who = -1;
                for (int i = t; i < NB_CLIENTS; i += CLIENT_THREADS) {
                    const auto due = t0 + std::chrono::microseconds(qint64(i) * POLL_MS * 1000 / NB_CLIENTS) +
                                     std::chrono::milliseconds(qint64(k[i]) * POLL_MS);
                    if (due < soonest) {
                        soonest = due;
                        who = i;
                    }
                }
                std::this_thread::sleep_until(soonest);
                if (stop.load())
                    break;
                TunnelClient &c = *clients[who];
                if (k[who] % 10 == 5) {
                    ++requests;
                    if (c.sendFrame(QStringLiteral("T12|") + decimal(k[who] / 10) + QStringLiteral(".0|") +
                                    decimal(nowUs()) + QLatin1Char('|')))
                        ++bidsSent;
                    else
                        ++errors;
                }
                ++requests;
                if (!c.poll())
                    ++errors;
                const qint64 at = nowUs();
                while (const auto f = c.takeFrame()) {
                    if (!f->startsWith(QLatin1Char('M')))
                        continue;
                    const QStringList parts = f->mid(1).split(QLatin1Char('|'));
                    const int m = parts.value(0).toInt();
                    ++seen;
                    if (m != nextExpected[who])
                        (m > nextExpected[who] ? lost : reordered).fetch_add(1);
                    nextExpected[who] = std::max(nextExpected[who], m + 1);
                    deliveryMs[t].push_back(double(at - parts.value(1).toLongLong()) / 1000.0);
                }
                ++k[who];
            }
        });
    }
    std::thread sender([&] {
        for (int m = 0; m < total; ++m) {
            std::this_thread::sleep_until(t0 +
                                          std::chrono::milliseconds(qint64(m) * 1000 / MESSAGES_PER_SECOND));
            sentAt[size_t(m)] = nowUs();
            console.server.sendFrame(RelayServerScript::delivery(
                QString(), QStringLiteral("M") + decimal(m) + QLatin1Char('|') + decimal(sentAt[size_t(m)]) +
                               QStringLiteral("|the lot is open")));
        }
    });
    guiWait([] { return false; }, seconds * 1000 + 200);
    sender.join();
    guiWait([] { return false; }, 2 * POLL_MS + 100); // the last messages are polled
    stop.store(true);
    for (auto &p : pollers)
        p.join();
    console.script->setObserver({});

    std::vector<double> all;
    for (const auto &v : deliveryMs)
        all.insert(all.end(), v.begin(), v.end());
    for (int i = 0; i < NB_CLIENTS; ++i)
        if (nextExpected[i] < total)
            lost.fetch_add(total - nextExpected[i]);
    const double p99 = percentile(all, 0.99);
    const double bid99 = percentile(bidMs, 0.99);
    std::printf("\n  load average before / after        %s / %s\n", qPrintable(loadBefore),
                qPrintable(loadAverage()));
    std::printf("  requests / errors                  %lld / %lld   target no errors: %s\n", requests.load(),
                errors.load(), errors.load() == 0 ? "met" : "MISSED");
    std::printf(
        "  messages to every client           %d, deliveries %lld of %lld, lost %lld, reordered %lld\n",
        total, seen.load(), qint64(total) * NB_CLIENTS, lost.load(), reordered.load());
    std::printf("  server to client  p50 / p99 / max  %.2f / %.2f / %.2f ms   target p99 <= %d ms: %s\n",
                percentile(all, 0.5), p99, percentile(all, 1.0), POLL_MS + 30,
                p99 >= 0 && p99 <= POLL_MS + 30 && lost.load() == 0 && reordered.load() == 0 ? "met"
                                                                                             : "MISSED");
    std::printf("  bids sent / at the server          %lld / %zu (out of order %d)\n", bidsSent.load(),
                bidMs.size(), bidsOutOfOrder);
    std::printf("  bid to envelope   p50 / p99 / max  %.2f / %.2f / %.2f ms\n", percentile(bidMs, 0.5), bid99,
                percentile(bidMs, 1.0));
    return 0;
}
