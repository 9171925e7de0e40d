// A live sale end to end: the real main window logs in to the test auction server, reads a 10,000-lot
// Auction State whose current lot is the last one, lot 10000, then the server streams 10,000 "w"
// messages for it, once paced at 5,000 a second and once as fast as the connection takes them.
// Everything in between is the product: session threads, dispatcher, model and selling ring, on the
// offscreen platform.
//
// Targets: login to a usable ring under 500 ms; 5,000 "w" messages a second sustained, the ring
// refreshed at least every 100 ms, the GUI thread never blocked for more than 50 ms.
//
// A plain main that prints a table (each figure is the median of the runs); run by hand, never by ctest:
//   bench_live_sale [runs]
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "LoginReadyApplet.h"
#include "PanelControl.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int NB_LOTS = 10000;
constexpr int NB_BIDS = 10000;
// The current lot is the last: a lookup of a lot by its number costs the most there.
const QString CURRENT_LOT = QStringLiteral("10000");
constexpr int PACED_RATE = 5000; // messages a second
constexpr int PACED_CHUNK = 5;   // messages in each 1 ms write of the paced stream

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now())
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

const QByteArray &stateBytes()
{
    static const QByteArray bytes = [] {
        AuctionStateBuilder b = AuctionStateBuilder::manyLots(NB_LOTS);
        b.currLotIdx = AuctionStateBuilder::decimal(NB_LOTS - 1); // on the block when the state arrives
        return b.plain();
    }();
    return bytes;
}

QString highBidText(int k)
{
    return Utils::numberText(10 + 5 * k);
}

QStringList bidLines()
{
    QStringList lines;
    lines.reserve(NB_BIDS);
    for (int k = 1; k <= NB_BIDS; ++k)
        lines.append(QStringLiteral("w") + CURRENT_LOT + QStringLiteral("|") + highBidText(k) +
                     QStringLiteral("|alice|") + Utils::numberText(15 + 5 * k) +
                     QStringLiteral("|5.0||0.0|0|"));
    return lines;
}

// Runs the GUI thread's own event loop (no sleeping poll, which would itself block the GUI thread)
// with a 1 ms precise timer that calls tick; stops when tick answers true or the time runs out.
//
// The same tick measures the GUI thread: a tick can only run between two events, so the longest gap
// between two ticks is the longest time the GUI thread spent on something else (one dispatch, one
// paint, ...) plus at most the 1 ms period; that gap is the GUI stall.
struct GuiLoop
{
    double maxGapMs = 0;

    bool run(const std::function<bool()> &tick, int timeoutMs)
    {
        QEventLoop loop;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        bool done = false;
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            const Clock::time_point now = Clock::now();
            maxGapMs = std::max(maxGapMs, msSince(last, now));
            last = now;
            if (tick()) {
                done = true;
                loop.quit();
            } else if (msSince(start, now) > timeoutMs) {
                loop.quit();
            }
        });
        timer.start();
        loop.exec();
        return done;
    }
};

// The real main window, as the end-to-end tests set it up, logged in to its own test auction server.
struct LiveSale : LoginReadyApplet
{
    TestAuctionServer server;
    double loginMs = -1;
    double loginStallMs = -1;

    bool start()
    {
        if (!server.start())
            return false;
        server.setAuctionState(stateBytes());
        server.setEchoReplies(true);
        open(server.basePort());
        QCoreApplication::processEvents();

        // From the Login press to a ring that shows the current lot with its asking price: the state has been
        // read and the redisplay that follows it has run on the GUI thread.
        const Clock::time_point t0 = Clock::now();
        app->panelLogin->login();
        GuiLoop loop;
        PanelRing *ring = app->panelRing;
        const bool ok = loop.run(
            [&] {
                return ring->isVisible() && ring->lblLotNo->text() == QStringLiteral("Lot ") + CURRENT_LOT &&
                       !ring->panelControl->lblHighBidAmount->text().isEmpty();
            },
            30000);
        loginMs = msSince(t0);
        loginStallMs = loop.maxGapMs;
        return ok;
    }

    ~LiveSale()
    {
        if (app)
            app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
    }
};

struct StreamResult
{
    bool complete = false;   // every message reached the model
    double rate = 0;         // messages a second, first write to the last message in the model
    double maxRefreshMs = 0; // longest time without a ring refresh, from the first write to the last one
    double maxStallMs = 0;   // longest GUI-thread stall during the stream
    double lagMs = 0;        // from the end of the last write to the last message in the model
    double sendLateMs = 0;   // how late the paced writer was at worst (a loaded machine)
    int refreshes = 0;
};

// Streams the high-bid updates for the current lot from the server's side (its own thread) while the GUI
// thread runs its event loop; paced: PACED_CHUNK messages every millisecond, catching up when late.
//
// Ring refreshes are seen through the high-bid label of the ring's control panel: every message raises
// the high bid, and the ring redisplay after each batch sets that label to the batch's last high bid,
// so each refresh changes the text. The 1 ms GUI tick compares the text with the one it saw last; a
// tick runs on the GUI thread between dispatches, so it sees a refresh within one tick of it, without
// touching the product. Two refreshes between the same two ticks count as one, which can only make an
// interval look longer: the longest interval is never under-stated by more than a tick.
StreamResult stream(LiveSale &sale, bool paced)
{
    const QStringList lines = bidLines();
    const QByteArray all = TestAuctionServer::frames(lines);
    QLabel *high = sale.app->panelRing->panelControl->lblHighBidAmount;
    Data &d = *sale.app->data;
    const QString lastBid = highBidText(NB_BIDS);

    StreamResult r;
    QString seen = high->text();
    Clock::time_point lastRefresh;
    Clock::time_point t0, lastWrite;
    double sendLateMs = 0;

    QCoreApplication::processEvents();
    t0 = Clock::now();
    lastRefresh = t0;
    std::thread sender([&] {
        if (!paced) {
            sale.server.sendRaw(all);
        } else {
            for (int at = 0; at < lines.size(); at += PACED_CHUNK) {
                const Clock::time_point due =
                    t0 + std::chrono::microseconds(qint64(at) * 1000000 / PACED_RATE);
                std::this_thread::sleep_until(due);
                sendLateMs = std::max(sendLateMs, msSince(due));
                sale.server.sendFrames(lines.mid(at, PACED_CHUNK));
            }
        }
        lastWrite = Clock::now();
    });

    GuiLoop loop;
    Clock::time_point finished;
    r.complete = loop.run(
        [&] {
            const Clock::time_point now = Clock::now();
            const QString text = high->text();
            if (text != seen) {
                seen = text;
                r.maxRefreshMs = std::max(r.maxRefreshMs, msSince(lastRefresh, now));
                lastRefresh = now;
                ++r.refreshes;
            }
            auto lock = d.lock();
            const Data::LotPtr lot = d.getLot(CURRENT_LOT);
            if (lot && lot->highBid == lastBid) {
                finished = now;
                return true;
            }
            return false;
        },
        60000);
    sender.join();
    r.maxStallMs = loop.maxGapMs;
    r.sendLateMs = sendLateMs;
    if (r.complete) {
        r.rate = NB_BIDS / (msSince(t0, finished) / 1000.0);
        r.lagMs = msSince(lastWrite, finished);
        auto lock = d.lock();
        const Data::LotPtr lot = d.getLot(CURRENT_LOT);
        // Every bid, in order: newest first.
        r.complete = lot && lot->vtBids.size() == NB_BIDS && lot->highBid == lastBid;
        for (int i = 0; r.complete && i < NB_BIDS; ++i)
            r.complete = lot->vtBids.at(i).amount == highBidText(NB_BIDS - i);
    }
    return r;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const char *verdict(bool ok)
{
    return ok ? "met" : "MISSED";
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int decimalsBefore = Utils::nbDec();
    Utils::setNbDecimals(0);
    stateBytes();

    std::vector<double> login, loginStall, pRate, pLag, pRefresh, pStall, pLate, fRate, fRefresh, fStall;
    bool allComplete = true;
    std::printf("%-3s | %8s %8s | %7s %7s %8s %8s %8s | %7s %8s %8s %7s\n", "", "login", "", "paced", "", "",
                "", "", "fast", "", "", "");
    std::printf("%-3s | %8s %8s | %7s %7s %8s %8s %8s | %7s %8s %8s %7s\n", "run", "ms", "stall", "w/s",
                "lag", "refresh", "stall", "late", "w/s", "refresh", "stall", "batches");
    for (int run = 1; run <= runs; ++run) {
        StreamResult r[2];
        double lms = -1, lstall = -1;
        for (int phase = 0; phase < 2; ++phase) {
            // A fresh console and server for each stream, so both start from the same state.
            LiveSale sale;
            if (!sale.start()) {
                std::fprintf(stderr, "bench_live_sale: the ring did not show the current lot after login\n");
                return 1;
            }
            login.push_back(sale.loginMs);
            loginStall.push_back(sale.loginStallMs);
            if (phase == 0) {
                lms = sale.loginMs;
                lstall = sale.loginStallMs;
            }
            r[phase] = stream(sale, phase == 0);
        }
        const StreamResult &p = r[0], &f = r[1];
        allComplete = allComplete && p.complete && f.complete;
        pRate.push_back(p.rate);
        pLag.push_back(p.lagMs);
        pRefresh.push_back(p.maxRefreshMs);
        pStall.push_back(p.maxStallMs);
        pLate.push_back(p.sendLateMs);
        fRate.push_back(f.rate);
        fRefresh.push_back(f.maxRefreshMs);
        fStall.push_back(f.maxStallMs);
        std::printf("%-3d | %8.1f %8.1f | %7.0f %7.1f %8.1f %8.1f %8.1f | %7.0f %8.1f %8.1f %7d%s\n", run,
                    lms, lstall, p.rate, p.lagMs, p.maxRefreshMs, p.maxStallMs, p.sendLateMs, f.rate,
                    f.maxRefreshMs, f.maxStallMs, f.refreshes,
                    p.complete && f.complete ? "" : "  (messages lost)");
    }
    std::printf("(ms; lag: last write to last message in the model; refresh: longest time without a ring\n"
                " refresh; stall: longest GUI-thread stall; late: the paced writer's worst lateness;\n"
                " batches: ring refreshes seen in the fast stream, about one for each batch dispatched)\n");

    const double mLogin = median(login), mPRate = median(pRate), mPRefresh = median(pRefresh),
                 mPStall = median(pStall), mFRate = median(fRate), mFRefresh = median(fRefresh),
                 mFStall = median(fStall);
    std::printf("\nmedians over %d runs (%d lots; %d \"w\" messages for the current lot in each stream)\n",
                runs, NB_LOTS, NB_BIDS);
    std::printf("  login to usable ring            %8.1f ms   (target < 500 ms: %s)\n", mLogin,
                verdict(mLogin < 500));
    std::printf("  GUI stall during login          %8.1f ms\n", median(loginStall));
    std::printf("  paced 5,000/s: achieved rate    %8.0f w/s  (target 5,000 w/s: %s)\n", mPRate,
                verdict(mPRate >= PACED_RATE * 0.98 && median(pLag) < 100));
    std::printf("  paced: last message's lag       %8.1f ms\n", median(pLag));
    std::printf("  paced: longest refresh interval %8.1f ms   (target <= 100 ms: %s)\n", mPRefresh,
                verdict(mPRefresh <= 100));
    std::printf("  paced: longest GUI stall        %8.1f ms   (target <= 50 ms: %s)\n", mPStall,
                verdict(mPStall <= 50));
    std::printf("  as fast as possible: rate       %8.0f w/s  (target >= 5,000 w/s: %s)\n", mFRate,
                verdict(mFRate >= PACED_RATE));
    std::printf("  fast: longest refresh interval  %8.1f ms   (target <= 100 ms: %s)\n", mFRefresh,
                verdict(mFRefresh <= 100));
    std::printf("  fast: longest GUI stall         %8.1f ms   (target <= 50 ms: %s)\n", mFStall,
                verdict(mFStall <= 50));
    std::printf("  every message reached the model %s\n", allComplete ? "yes" : "NO");
    Utils::setNbDecimals(decimalsBefore);
    return allComplete ? 0 : 1;
}
