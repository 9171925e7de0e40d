// Frames from the test auction server through the session's queue and the hand-off to the GUI thread, with
// a dispatcher that only counts. Targets: 50,000 single messages/s or more; a burst of 10,000 "w" messages
// reaches the dispatcher in at most 100 batches. And the window's side of a request: writeToServer only
// queues, so one call costs microseconds whether the server reads or has stopped reading.
#include "Data.h"
#include "FrameInput.h"
#include "InputThread.h"
#include "PanelLogin.h"
#include "SessionController.h"
#include "TestAuctionServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

class CountingConsole : public QWidget, public SessionController
{
public:
    CountingConsole() : data(true, true, true, false)
    {
        login = new PanelLogin(this, this);
        login->serverHost = QStringLiteral("127.0.0.1");
        login->settings.remindWelcomeMessages = false;
        login->settings.ringActionWait = 0;
        login->settings.echoInterval = 0;
    }
    ~CountingConsole() override { login->shutdownSession(); }

    Data &sessionData() override { return data; }
    void popDialog(const QString &) override {}
    void askIfDownloadNow(const QString &) override {}
    void showLoginGUI() override {}
    void logout() override {}
    bool panelAuctionViewerShown() const override { return false; }
    void toNormalMode() override {}
    void showIntroMessages(const QString &, const QString &) override {}
    void hideIntro() override {}
    void hideSellingLayout() override {}
    void remindAuctioneerAboutWelcomeMessages() override {}
    void showResetData(const QString &) override {}
    QString readAuctionState(FrameInput &input, const QString &) override
    {
        QString item, error;
        if (!input.readFrame(item, error))
            return error;
        data.currLotIdx = -1;
        return {};
    }
    void processInput(QChar code, const QString &, const MessageBatch *batch) override
    {
        if (code == QLatin1Char('t'))
            stateRead = true;
        ++batches;
        messages += batch ? batch->texts.size() : 1;
    }

    Data data;
    PanelLogin *login;
    bool stateRead = false;
    qint64 batches = 0;
    qint64 messages = 0;
};

struct Fixture
{
    TestAuctionServer server;
    CountingConsole console;

    Fixture()
    {
        server.start();
        server.setAuctionState(TestAuctionServer::frames({QStringLiteral("state")}));
        console.login->serverBasePort = server.basePort();
        console.login->tfLoginName->setText(QStringLiteral("bench1"));
        console.login->tfPassword->setText(QStringLiteral("bench1"));
        console.login->login();
        while (!console.stateRead)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        console.batches = console.messages = 0;
    }

    // Sends bytes from another thread and runs the GUI thread until n more messages were dispatched.
    void pump(const QByteArray &bytes, qint64 n)
    {
        const qint64 target = console.messages + n;
        std::thread sender([&] { server.sendRaw(bytes); });
        while (console.messages < target)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sender.join();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

QByteArray manyFrames(const QString &prefix, int n)
{
    QStringList texts;
    texts.reserve(n);
    for (int i = 0; i < n; ++i)
        texts.append(prefix + QString::fromLatin1(std::to_string(i)) + QStringLiteral("|1500.0|B17"));
    return TestAuctionServer::frames(texts);
}

void BM_SingleMessages(benchmark::State &state)
{
    Fixture &f = fixture();
    const int n = 100000;
    const QByteArray bytes = manyFrames(QStringLiteral("x"), n);
    for (auto _ : state)
        f.pump(bytes, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SingleMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HighBidBurst(benchmark::State &state)
{
    Fixture &f = fixture();
    const int n = 10000;
    const QByteArray bytes = manyFrames(QStringLiteral("w"), n);
    qint64 worst = 0;
    for (auto _ : state) {
        const qint64 before = f.console.batches;
        f.pump(bytes, n);
        worst = std::max(worst, f.console.batches - before);
    }
    state.counters["batches_max"] = double(worst);
    state.SetItemsProcessed(state.iterations() * n);
    if (worst > 100)
        state.SkipWithError("a burst of 10,000 high-bid updates took more than 100 batches");
}
BENCHMARK(BM_HighBidBurst)->Unit(benchmark::kMillisecond)->UseRealTime();

// One request as the window sends it, with the server reading, or stopped reading (the frames then wait in
// the writer's queue; each round ends the paused phase so the queue stays far below its cap).
void BM_WriteToServer(benchmark::State &state)
{
    Fixture &f = fixture();
    const bool paused = state.range(0) != 0;
    const QString request = QStringLiteral("H12|1500.0|On Site|");
    f.server.setPauseReading(paused);
    qint64 worstNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const bool ok = f.console.login->writeToServer(request);
        worstNs = std::max(worstNs, t.nsecsElapsed());
        if (!ok) {
            state.SkipWithError("writeToServer refused a request");
            break;
        }
    }
    f.server.setPauseReading(false);
    state.counters["worst_us"] = double(worstNs) / 1000.0;
}
BENCHMARK(BM_WriteToServer)->Arg(0)->Arg(1)->Iterations(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
