// The relay's HTTP tunnel over the network, with a relay whose console side is a fake: the error texts as
// a client reads them, handles that cannot be guessed, requests sent again after a lost reply, and the
// limits: the header time, the line caps, the bounded pool, the connection count, the sweep, the no-data
// time, and a client that stops reading.
#include "RelayFixture.h"

#include "../helpers/ConsoleCapture.h"
#include "BaseX.h"
#include "ConnectionManagerHTTPT.h"
#include "HTTPTServerSocket.h"
#include "TunnelClient.h"
#include "UTFFrame.h"

#include <arpa/inet.h>
#include <asio.hpp>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A raw connection to the tunnel that sends what it is told, when it is told.
class SlowClient
{
public:
    explicit SlowClient(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~SlowClient() { ::close(fd); }
    bool send(const QByteArray &bytes) const
    {
        return ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }
    // Everything until the tunnel closes the connection; "<open>" when it is still open after ms.
    QByteArray untilClosed(int ms = 20000) const
    {
        QByteArray got;
        char buf[4096];
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, ms) <= 0)
                return "<open>";
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                return got;
            got.append(buf, n);
        }
    }
    bool connected = false;

private:
    int fd = -1;
};

struct TunnelRelay : RelayFixture
{
    int tunnelPort() const { return relay->tunnelPort(); }
    HTTPTServerSocket &tunnelServer() const { return *relay->tunnel()->serverSocket(); }
    static std::optional<QString> next(TunnelClient &c, int ms = 10000)
    {
        std::optional<QString> got;
        (void)waitFor(
            [&] {
                got = c.takeFrame();
                if (!got && c.poll())
                    got = c.takeFrame();
                return got.has_value();
            },
            ms);
        return got;
    }
    std::unique_ptr<TunnelClient> tunnelIn(const QString &name, const QString &password = QString())
    {
        auto c = std::make_unique<TunnelClient>(tunnelPort());
        EXPECT_TRUE(c->open());
        EXPECT_TRUE(c->sendFrame("5" + name + "|" + (password.isEmpty() ? "pw" + name : password) +
                                 "|2.05|x|y||EV1|"));
        EXPECT_EQ(next(*c).value_or("<none>"), "A" + name + "|");
        EXPECT_TRUE(waitFor([&] { return relay->bidderNames().contains(name); }));
        return c;
    }
    bool serverGot(const QString &frame)
    {
        return !host.waitFor([&](const QString &f) { return f == frame; }).isEmpty();
    }
    static QString textOf(const TunnelClient::Reply &r) { return r.text(); }
};

const QByteArray okTextHeader = "HTTP/1.0 200 OK\r\nX-CGI-prog: Pellucor\r\nContent-type: text/plain\r\n";

} // namespace

TEST_F(TunnelRelay, ErrorTextsAsTheClientReadsThem)
{
    startRelay();
    TunnelClient c(tunnelPort());
    struct Case
    {
        QString target;
        QString body;
    } cases[] = {
        {"/x?READ_9-1", "[ERROR]: Server cannot find Socket for handle 9."},
        {"/x?WRITEGET_9-1_41", "[ERROR]: Server cannot find Socket for handle 9."},
        {"/x?READ_1-1", "[ERROR]: Server cannot find Socket for handle 1."},
        {"/x?WRITEGET_1-3", "[ERROR] Invalid first line in http header from client (no underscore char): "
                            "'GET /x?WRITEGET_1-3 HTTP/1.0'"},
        {"/x?WRITEGET_1", "[ERROR] Invalid first line in http header from client (no hyphen char): "
                          "'GET /x?WRITEGET_1 HTTP/1.0'"},
        {"/index.html", "[ERROR] Invalid first line in http header from client: 'GET /index.html HTTP/1.0'"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.target.toStdString());
        const auto r = c.get(k.target);
        EXPECT_TRUE(r.complete);
        EXPECT_TRUE(r.raw.startsWith(okTextHeader)) << r.raw.toStdString();
        EXPECT_EQ(textOf(r), k.body + "\r\n");
    }
    // Not a GET; a byte above 0x7F in the line is quoted back in two bytes, and the length counts them.
    const auto post = TunnelClient::exchange(tunnelPort(), "POST /x?READ_1-2\xE9 HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(post.complete) << post.raw.toStdString();
    EXPECT_EQ(post.body, "[ERROR] Invalid first line from GET: POST /x?READ_1-2\xC3\xA9 HTTP/1.0\r\n");
    // Data that is not in the codec.
    TunnelClient v(tunnelPort());
    ASSERT_TRUE(v.open());
    EXPECT_EQ(textOf(v.get("/x?WRITEGET_" + v.handle + "-1_%2f")),
              "[ERROR] BaseX.decode, '%' not followed by 2 hex digits.\r\n");
    EXPECT_EQ(textOf(v.get("/x?WRITEGET_" + v.handle + "-2_a-b")),
              "[ERROR] BaseX.decode, invalid character in input string.\r\n");
}

TEST_F(TunnelRelay, HandlesCannotBeGuessed)
{
    startRelay();
    TunnelClient a(tunnelPort()), b(tunnelPort());
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    EXPECT_NE(a.handle, b.handle);
    EXPECT_GE(a.handle.size(), 30) << a.handle.toStdString();
    bool ok = false;
    a.handle.toULongLong(&ok);
    EXPECT_FALSE(ok) << "more than 64 bits";
    // Neighbours of a handle and the first counts are unknown handles.
    for (const QString &guess : {QString("1"), QString("2"), QString("0")}) {
        const auto r = TunnelClient(tunnelPort()).get("/x?READ_" + guess + "-1");
        EXPECT_EQ(textOf(r), "[ERROR]: Server cannot find Socket for handle " + guess + ".\r\n");
    }
    EXPECT_EQ(a.readRequest("1").body, QByteArray(1, '\x00')) << "the real handle works";
}

TEST_F(TunnelRelay, RepeatedWriteIsNotAppliedTwiceAndRepeatedReadGivesTheSameBytes)
{
    startRelay();
    auto alice = tunnelIn("alice");
    QByteArray bid;
    UTFFrame::appendFrame(bid, "T12|175.0|");
    const QString seq = QString::number(++alice->writeSeq);
    EXPECT_EQ(alice->writeRequest(seq, bid).body, "[DATAOK]\r\n");
    EXPECT_EQ(alice->writeRequest(seq, bid).body, "[DATAOK]\r\n") << "the reply was lost: sent again";
    ASSERT_TRUE(alice->sendFrame("T12|200.0|"));
    ASSERT_TRUE(serverGot(relayed("alice", "T12|200.0|")));
    EXPECT_EQ(host.count([](const QString &f) { return f == relayed("alice", "T12|175.0|"); }), 1);

    relay->sendToThisBidder("alice", "Mfirst");
    relay->sendToThisBidder("alice", "Msecond");
    const QString r = QString::number(++alice->readSeq);
    QByteArray expected("\x02");
    UTFFrame::appendFrame(expected, "Mfirst");
    UTFFrame::appendFrame(expected, "Msecond");
    EXPECT_EQ(alice->readRequest(r).body, expected) << "both deliveries in one reply";
    EXPECT_EQ(alice->readRequest(r).body, expected) << "the same bytes for the same request";
    EXPECT_EQ(alice->readRequest(QString::number(++alice->readSeq)).body, QByteArray(1, '\x00'));
}

TEST_F(TunnelRelay, WriteDataIsNeverLogged)
{
    startRelay();
    const QString secret = "Zq7secretPW";
    {
        ConsoleCapture capture(dir.filePath("out.txt"));
        auto carol = tunnelIn("carol", secret);
        // A write whose data is not in the codec is logged with its line: the data is masked.
        const QByteArray frame = "5carol|" + secret.toLatin1() + "|";
        const auto r = carol->get("/x?WRITEGET_" + carol->handle + "-9_" + BaseX::encode(frame) + "%2f");
        EXPECT_TRUE(textOf(r).startsWith("[ERROR] BaseX.decode"));
        // And a line without its blank after the data, whose failure text quotes the line.
        (void)TunnelClient::exchange(tunnelPort(), "GET /x?WRITEGET_" + carol->handle.toLatin1() + "-10_" +
                                                       BaseX::encode(frame).toLatin1() + "\r\n\r\n");
        ASSERT_TRUE(carol->sendFrame("m"));
        ASSERT_TRUE(serverGot(relayed("carol", "m")));
        std::fflush(stdout);
        const QByteArray out = capture.text();
        EXPECT_TRUE(out.contains("firstLine=='GET /x?WRITEGET_****'")) << out.toStdString();
        EXPECT_FALSE(out.contains(secret.toLatin1())) << out.toStdString();
        EXPECT_FALSE(out.contains(BaseX::encode(secret.toLatin1()).toLatin1()));
    }
}

TEST_F(TunnelRelay, HeaderTimeAndLineCaps)
{
    cfg.tunnel.headerTimeoutMs = 300;
    cfg.tunnel.maxRequestLineBytes = 1000;
    cfg.tunnel.maxHeaderLineBytes = 100;
    cfg.tunnel.maxHeaderLines = 3;
    startRelay();
    struct Case
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"a line that never ends", "GET /x?NEW_SOCK"},
        {"a header that never ends", "GET /x?NEW_SOCKET-1 HTTP/1.0\r\nHost: a\r\n"},
        {"a request line over the cap", "GET /x?WRITEGET_1-1_" + QByteArray(2000, 'A')},
        {"a header line over the cap",
         "GET /x?NEW_SOCKET-1 HTTP/1.0\r\nX: " + QByteArray(200, 'a') + "\r\n\r\n"},
        {"too many header lines", "GET /x?NEW_SOCKET-1 HTTP/1.0\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        SlowClient s(tunnelPort());
        ASSERT_TRUE(s.connected);
        ASSERT_TRUE(s.send(k.bytes));
        EXPECT_EQ(s.untilClosed(), "") << "closed without a reply";
    }
    EXPECT_EQ(tunnelServer().connectionCount(), 0) << "no connection was made";
    TunnelClient c(tunnelPort());
    EXPECT_TRUE(c.open()) << "the tunnel still answers";
    // A request line up to the cap is read.
    const auto r = c.get("/x?READ_" + c.handle + "-" + QString(900, '1'));
    EXPECT_EQ(r.body, QByteArray(1, '\x00'));
}

// One worker and room for one waiting request: a third is closed at once, and the tunnel answers again as
// soon as the slow ones finish.
TEST_F(TunnelRelay, BoundedPoolClosesWhatItCannotTake)
{
    cfg.tunnel.workers = 1;
    cfg.tunnel.maxWaitingRequests = 1;
    cfg.tunnel.headerTimeoutMs = 60000;
    startRelay();
    HTTPTServerSocket &ss = tunnelServer();
    SlowClient a(tunnelPort());
    ASSERT_TRUE(a.send("GET /x?NEW_SOCK"));
    ASSERT_TRUE(waitFor([&] { return ss.activeRequests() == 1; })); // the worker reads a
    SlowClient b(tunnelPort());
    ASSERT_TRUE(b.send("GET /x?NEW_SOCKET-2 HTTP/1.0\r\n"));
    ASSERT_TRUE(waitFor([&] { return ss.waitingRequests() == 1; }));
    SlowClient c(tunnelPort());
    ASSERT_TRUE(c.connected);
    EXPECT_EQ(c.untilClosed(), "") << "no room: closed at once";
    ASSERT_TRUE(a.send("ET-1 HTTP/1.0\r\n\r\n"));
    EXPECT_TRUE(a.untilClosed().contains("HANDLE: "));
    ASSERT_TRUE(b.send("\r\n"));
    EXPECT_TRUE(b.untilClosed().contains("HANDLE: "));
    TunnelClient d(tunnelPort());
    EXPECT_TRUE(d.open());
}

TEST_F(TunnelRelay, TooManyVirtualConnections)
{
    cfg.tunnel.maxConnections = 3;
    startRelay();
    std::vector<std::unique_ptr<TunnelClient>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<TunnelClient>(tunnelPort()));
        ASSERT_TRUE(open.back()->open());
    }
    EXPECT_EQ(textOf(TunnelClient(tunnelPort()).get("/x?NEW_SOCKET-9")),
              "[ERROR] Too many tunnel connections (3), please try again later.\r\n");
}

// A connection without requests is swept; its session ends and the bidder is logged out.
TEST_F(TunnelRelay, IdleConnectionIsSweptAndItsBidderLoggedOut)
{
    cfg.tunnel.idleTimeoutMs = 300;
    cfg.tunnel.sweepIntervalMs = 20;
    startRelay();
    auto dave = tunnelIn("dave");
    ASSERT_TRUE(waitFor([&] { return tunnelServer().connectionCount() == 0; }));
    EXPECT_TRUE(serverGot(relayed("dave", "m")));
    EXPECT_FALSE(relay->bidderNames().contains("dave"));
    EXPECT_EQ(textOf(dave->readRequest("99")),
              "[ERROR]: Server cannot find Socket for handle " + dave->handle + ".\r\n");
}

// A session that receives no data ends; its client is told once it writes or reads again.
TEST_F(TunnelRelay, SessionWithoutDataEndsAndItsClientIsTold)
{
    cfg.tunnel.noDataTimeoutMs = 400;
    startRelay();
    auto erin = tunnelIn("erin");
    EXPECT_TRUE(waitFor([&] { return !relay->bidderNames().contains("erin"); }));
    EXPECT_TRUE(serverGot(relayed("erin", "m")));
    EXPECT_EQ(textOf(erin->writeRequest("77", "T12|5.0|")), "[ERROR] HTTPTInputStream is closed\r\n")
        << "a bid after the end is not acknowledged";
    EXPECT_EQ(textOf(erin->readRequest("78")),
              "[ERROR]: Server cannot find Socket for handle " + erin->handle + ".\r\n");
    EXPECT_EQ(tunnelServer().connectionCount(), 0);
}

// A refused login ends the session: the client still reads the refusal, then learns the connection is gone.
TEST_F(TunnelRelay, RefusedLoginIsReadThenTheConnectionIsGone)
{
    startRelay();
    TunnelClient zed(tunnelPort());
    ASSERT_TRUE(zed.open());
    ASSERT_TRUE(zed.sendFrame("5zed||2.05|||||"));
    EXPECT_EQ(next(zed).value_or("<none>"), "j");
    EXPECT_TRUE(waitFor(
        [&] { return textOf(zed.readRequest(QString::number(++zed.readSeq))).startsWith("[ERROR]: "); }));
    EXPECT_EQ(host.count(isLoginRequest), 0);
}

// A client that stops reading is dropped once its queue is over the bound; the others are not touched.
TEST_F(TunnelRelay, ClientThatStopsReadingIsDropped)
{
    cfg.tunnel.maxQueuedOutputBytes = 8000;
    startRelay();
    auto frank = tunnelIn("frank");
    auto gina = tunnelIn("gina");
    const QString big(1000, QLatin1Char('x'));
    for (int i = 0; i < 20; ++i) {
        relay->sendToAllBidders("M" + big);
        while (gina->poll() && gina->takeFrame()) {
        }
    }
    EXPECT_TRUE(serverGot(relayed("frank", "m")));
    EXPECT_EQ(relay->bidderNames(), QStringList{"gina"});
    EXPECT_EQ(textOf(frank->readRequest("50")),
              "[ERROR]: Server cannot find Socket for handle " + frank->handle + ".\r\n");
    relay->sendToThisBidder("gina", "Mstill here");
    std::optional<QString> last;
    EXPECT_TRUE(waitFor([&] {
        gina->poll();
        while (auto f = gina->takeFrame())
            last = f;
        return last == QString("Mstill here");
    }));
}

// The tunnel listens on the relay's port + 2; one that cannot listen ends the start-up, with a text that
// names the relay's port.
TEST_F(TunnelRelay, PortAndStartUpFailure)
{
    asio::io_context ctx;
    bool started = false;
    for (int attempt = 0; attempt < 10 && !started; ++attempt) {
        int free;
        {
            asio::ip::tcp::acceptor probe(ctx,
                                          asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
            free = probe.local_endpoint().port();
        }
        if (free > 65533)
            continue;
        cfg.port = free;
        relay = std::make_unique<BridgeAuc>(host, cfg);
        started = relay->start().isEmpty(); // the port or its + 2 may have been taken meanwhile
        if (started) {
            EXPECT_EQ(relay->tunnelPort(), free + 2);
        }
        relay.reset();
    }
    EXPECT_TRUE(started);

    asio::ip::tcp::acceptor busy(ctx, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    cfg.port = 0;
    cfg.tunnel.port = busy.local_endpoint().port();
    relay = std::make_unique<BridgeAuc>(host, cfg);
    EXPECT_EQ(relay->start().toStdString(),
              "Cannot create ConnectionManagerHTTPT at IP:port 127.0.0.1:0. Address already in use");
}
