// A hostile or broken server against the real session: every session reports its own end once, no read or
// write waits on the network without a bound, what the server sends is capped, and the form comes back with
// a later login working.
#include "InputQ.h"
#include "SessionFixture.h"
#include "SessionLink.h"
#include "SessionSocket.h"
#include "SessionWriter.h"

#include <asio.hpp>
#include <sys/socket.h>

using asio::ip::tcp;

namespace {

// Accepts connections on 127.0.0.1 and never says a word: a server that hangs.
class SilentServer
{
public:
    SilentServer()
    {
        const tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), 0);
        acceptor.open(ep.protocol());
        acceptor.bind(ep);
        acceptor.listen();
        thread = std::thread([this] {
            for (;;) {
                auto s = std::make_shared<tcp::socket>(ctx);
                asio::error_code ec;
                acceptor.accept(*s, ec);
                if (ec || stopping.load())
                    return;
                std::lock_guard lock(mutex);
                held.push_back(s);
            }
        });
    }
    ~SilentServer()
    {
        stopping.store(true);
        ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        thread.join();
        std::lock_guard lock(mutex);
        for (auto &s : held) {
            asio::error_code ec;
            s->close(ec);
        }
    }
    quint16 port() const { return acceptor.local_endpoint().port(); }
    int accepted() const
    {
        std::lock_guard lock(mutex);
        return int(held.size());
    }

private:
    asio::io_context ctx;
    tcp::acceptor acceptor{ctx};
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<tcp::socket>> held;
    std::thread thread;
};

// The form is back, no session thread runs, and the console can log in again.
void expectFormBackAndLoginWorks(Session &t)
{
    ASSERT_TRUE(t.console->waitForSessionEnd());
    EXPECT_TRUE(t.console->login->isVisible());
    EXPECT_FALSE(t.console->login->connected.load());
    t.console->dispatched.clear();
    t.console->login->settings.echoTimeout = 40000;
    t.console->login->settings.useRandomPort = true;
    t.server.setPauseReading(false);
    t.server.setIgnoreStateRequests(0);
    const int before = t.server.stateRequests();
    t.console->startLogin(t.server);
    ASSERT_TRUE(t.console->waitForDispatch('t')) << t.console->popups.join(" / ").toStdString();
    EXPECT_GT(t.server.stateRequests(), before);
    EXPECT_TRUE(t.console->login->writeToServer("xstill here"));
    EXPECT_TRUE(t.received("xstill here"));
}

} // namespace

TEST_F(Session, EverySessionReportsItsOwnLostConnectionOnce)
{
    // From the second login on, stopping the previous session's thread must not mute the new session.
    for (int i = 1; i <= 3; ++i) {
        console->dispatched.clear();
        loginToState();
        server.dropConnection();
        ASSERT_TRUE(console->waitForSessionEnd());
        ASSERT_TRUE(TestConsole::waitFor([&] { return console->popups.size() >= i; })) << "session " << i;
        EXPECT_EQ(console->popups.size(), i);
        EXPECT_EQ(console->popups.last(), "L" + PanelLogin::messErrorReading) << "session " << i;
        EXPECT_TRUE(console->login->isVisible());
    }
    expectFormBackAndLoginWorks(*this);
    EXPECT_EQ(console->popups.size(), 3);
}

TEST_F(Session, AServerThatStopsReadingInALaterSessionIsFoundByTheKeepAlive)
{
    console->login->settings.echoInterval = 100;
    console->login->settings.echoTimeout = 300;
    for (int i = 1; i <= 2; ++i) {
        console->dispatched.clear();
        loginToState();
        server.setPauseReading(true); // the echo requests are never read, so never answered
        ASSERT_TRUE(TestConsole::waitFor([&] { return console->logouts >= i; })) << "session " << i;
        EXPECT_TRUE(console->popups.last().contains("The server did not send the echo back."));
        ASSERT_TRUE(console->waitForSessionEnd());
        server.setPauseReading(false);
    }
    EXPECT_EQ(console->popups.size(), 2);
}

// A server that goes silent while the console waits for the hand-off, the login reply or the Auction State
// ends that login with its reading error within the time-out, and holds no lock meanwhile.
TEST_F(Session, ASilentServerDuringTheLoginOrTheStateEndsTheLogin)
{
    struct Case
    {
        const char *what;
        bool randomPort;
        QString popup;
    };
    const Case cases[] = {
        {"hand-off", true, "LError in receiving random port number: Read timed out"},
        {"login reply", false, "L" + PanelLogin::messErrorReading},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        console->popups.clear();
        SilentServer silent;
        console->login->settings.useRandomPort = c.randomPort;
        console->login->settings.echoTimeout = 300;
        console->login->serverBasePort = int(silent.port()) + 1;
        console->login->tfLoginName->setText("auc1");
        console->login->tfPassword->setText("secret1");
        console->login->login();
        ASSERT_TRUE(TestConsole::waitFor([&] { return !console->popups.isEmpty(); }));
        EXPECT_EQ(console->popups, QStringList{c.popup});
        EXPECT_GE(silent.accepted(), 1);
        expectFormBackAndLoginWorks(*this);
        console->login->shutdownSession();
        console = std::make_unique<TestConsole>();
    }
    // The state: announced, then a part of it, then silence with the connection open.
    console->login->settings.echoTimeout = 300;
    server.setIgnoreStateRequests(1);
    const int requests = server.stateRequests();
    console->startLogin(server);
    ASSERT_TRUE(TestConsole::waitFor([&] { return server.stateRequests() > requests; }));
    server.sendRaw(TestAuctionServer::frames({"t", "-1"}));
    ASSERT_TRUE(received("m")); // the state did not load: Terminate, and the form
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console->popups.isEmpty(); }));
    EXPECT_EQ(console->popups, QStringList{"LError reading the auction state: Read timed out"});
    {
        auto lock = console->data.lock(); // free again
        EXPECT_EQ(console->data.currLotIdx, Data::WAITING_FOR_STATE);
    }
    expectFormBackAndLoginWorks(*this);
}

// The program's end wakes a login that waits on the network: a silent hand-off, or the pause between two
// connection attempts. Both waits are set to ten minutes, far beyond the test's own time limit.
TEST_F(Session, TheProgramsEndDoesNotWaitForTheNetwork)
{
    {
        SilentServer silent;
        console->login->settings.echoTimeout = 600000;
        console->login->serverBasePort = int(silent.port()) + 1;
        console->login->tfLoginName->setText("auc1");
        console->login->tfPassword->setText("secret1");
        console->login->login();
        ASSERT_TRUE(TestConsole::waitFor([&] { return silent.accepted() >= 1; }));
        console->login->shutdownSession();
        EXPECT_TRUE(console->login->connectorIdle());
    }
    console = std::make_unique<TestConsole>();
    const int closedPort = int(server.mainPort());
    server.stop();
    console->login->settings.maxTrials = 5;
    console->login->settings.sleepTimeBetweenFailures = 600000;
    console->login->serverBasePort = closedPort + 1;
    console->login->tfLoginName->setText("auc1");
    console->login->tfPassword->setText("secret1");
    console->login->login();
    console->login->shutdownSession();
    EXPECT_TRUE(console->login->connectorIdle());
    QCoreApplication::processEvents();
    EXPECT_TRUE(console->popups.isEmpty()) << console->popups.join(" / ").toStdString();
}

// With a ten-minute write time-out, a window that waited on its writes would wait far beyond the test's own
// time limit: every request is queued and answered at once, and logout returns with the writer still stuck.
TEST_F(Session, TheWindowNeverWaitsForAServerThatStopsReading)
{
    console->login->settings.writeTimeout = 600000;
    loginToState();
    server.setPauseReading(true);
    const QString big = "M" + QString(60000, QChar('a'));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(console->login->writeToServer(big)) << i;
    const auto c = console->login->link();
    ASSERT_TRUE(c);
    EXPECT_GT(c->writer.queuedBytes(), 0); // the socket's buffers are full: the rest waits in the queue
    console->logout();
    EXPECT_TRUE(console->login->isVisible());
    EXPECT_FALSE(console->login->writeToServer("xafter")); // the session is over for the window at once
    expectFormBackAndLoginWorks(*this);
    EXPECT_TRUE(console->popups.isEmpty()) << console->popups.join(" / ").toStdString();
}

TEST_F(Session, AnArrayBlockBeyondItsCapEndsTheSessionBeforeAnythingIsRead)
{
    loginToState();
    server.sendFrame(QChar(0xA8) + QString("1000001|big|"));
    ASSERT_TRUE(console->waitForSessionEnd());
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console->popups.isEmpty(); }));
    EXPECT_EQ(console->popups, QStringList{"LError reading Array of Strings from server. Too many strings in "
                                           "the array (at most 1,000,000)."});
    expectFormBackAndLoginWorks(*this);
}

// While the dispatcher is held up, the reader goes on reading; past the queue's cap (in messages or in
// characters) the session ends with a clear error instead of growing without bound.
TEST_F(Session, AQueueBeyondItsCapEndsTheSession)
{
    struct Case
    {
        const char *what;
        qsizetype maxMessages;
        qsizetype maxChars;
    };
    for (const Case c : {Case{"messages", 5, 1 << 20}, Case{"characters", 1000, 200}}) {
        SCOPED_TRACE(c.what);
        console->popups.clear();
        console->dispatched.clear();
        console->login->settings.maxQueuedMessages = c.maxMessages;
        console->login->settings.maxQueuedChars = c.maxChars;
        loginToState();
        std::mutex m;
        std::condition_variable cv;
        bool release = false;
        console->onRingActionWait = [&] {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return release; });
        };
        QStringList burst;
        for (int i = 0; i < 40; ++i)
            burst << "x" + QString(50, QChar('a' + i % 26));
        server.sendFrames(burst);
        ASSERT_TRUE(TestConsole::waitFor([&] { return !console->popups.isEmpty(); }));
        EXPECT_EQ(console->popups, QStringList{"L" + InputQ::messQueueFull});
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        ASSERT_TRUE(console->waitForSessionEnd());
        console->onRingActionWait = nullptr;
        EXPECT_LT(console->dispatchCount('x'), 40);
        console->login->settings.maxQueuedMessages = 1000000;
        console->login->settings.maxQueuedChars = 1 << 26;
        expectFormBackAndLoginWorks(*this);
    }
}

TEST(SessionWriter, WritesInOrderAndReportsAFailureOnce)
{
    // A socket pair through a listening socket on loopback: the far end reads what the writer sent.
    asio::io_context ctx;
    tcp::acceptor acceptor(ctx, tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    QString error;
    SessionSocket::ErrorKind kind;
    auto socket =
        SessionSocket::connect("127.0.0.1", acceptor.local_endpoint().port(), 2000, 4096, error, kind);
    ASSERT_TRUE(socket) << error.toStdString();
    tcp::socket far(ctx);
    acceptor.accept(far);
    std::mutex m;
    QStringList failures;
    SessionWriter writer(socket, [&](const QString &e) {
        std::lock_guard lock(m);
        failures << e;
    });
    writer.start();
    QByteArray expected;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray frame = QByteArray::number(i) + ';';
        expected += frame;
        ASSERT_TRUE(writer.post(frame));
    }
    writer.finish();
    QByteArray got(expected.size(), '\0');
    asio::read(far, asio::buffer(got.data(), size_t(got.size())));
    EXPECT_EQ(got, expected);
    writer.join();
    EXPECT_FALSE(writer.post("late")); // finished: nothing more is taken
    EXPECT_TRUE(failures.isEmpty());

    // A queue past its cap is a failure, reported once; later posts are refused.
    auto socket2 =
        SessionSocket::connect("127.0.0.1", acceptor.local_endpoint().port(), 2000, 4096, error, kind);
    ASSERT_TRUE(socket2);
    tcp::socket far2(ctx);
    acceptor.accept(far2);
    socket2->setWriteTimeout(600000);
    SessionWriter small(
        socket2,
        [&](const QString &e) {
            std::lock_guard lock(m);
            failures << e;
        },
        1 << 20);
    small.start();
    bool refused = false;
    for (int i = 0; i < 1000 && !refused; ++i)
        refused = !small.post(QByteArray(64 * 1024, 'a'));
    EXPECT_TRUE(refused);
    EXPECT_FALSE(small.post("x"));
    small.join();
    std::lock_guard lock(m);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith("Output queue full")) << failures.first().toStdString();
}
