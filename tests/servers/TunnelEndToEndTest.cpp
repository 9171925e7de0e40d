// The real main window logged in to the test auction server as the bridge auctioneer, with bidders that
// reach its relay through the HTTP tunnel: a whole session made by a real HTTP client (libcurl), next to a
// plain relay bidder; the error texts; a read and a write sent again after a lost reply.
#include "RelayFixture.h"

#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BaseX.h"
#include "ByteArrayFrameInput.h"
#include "PanelLogin.h"
#include "RelayReadyApplet.h"
#include "TestAuctionServer.h"
#include "TunnelClient.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <QLineEdit>
#include <curl/curl.h>

namespace {

QStringList framesOf(const QByteArray &bytes)
{
    ByteArrayFrameInput in(bytes);
    QStringList out;
    QString text, error;
    while (in.readFrame(text, error))
        out.append(text);
    return out;
}

// A tunnel bidder whose every request is made by libcurl over HTTP/1.0: a reply whose length is wrong, or
// that is not a 200, fails the request.
class CurlBidder
{
public:
    explicit CurlBidder(int port)
        : base("http://127.0.0.1:" + QByteArray::number(port) + "/x?"), h(curl_easy_init())
    {}
    ~CurlBidder() { curl_easy_cleanup(h); }
    CurlBidder(const CurlBidder &) = delete;
    CurlBidder &operator=(const CurlBidder &) = delete;

    // The body, or nothing when the request failed.
    std::optional<QByteArray> get(const QByteArray &query, QByteArray *contentType = nullptr)
    {
        QByteArray body;
        const QByteArray url = base + query;
        curl_easy_setopt(h, CURLOPT_URL, url.constData());
        curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlBidder::collect);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(h) != CURLE_OK)
            return std::nullopt;
        char *type = nullptr;
        curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
        if (contentType)
            *contentType = type ? QByteArray(type) : QByteArray();
        return body;
    }
    bool open()
    {
        const auto body = get("NEW_SOCKET-1");
        if (!body || !body->startsWith("HANDLE: ") || !body->endsWith("\r\n"))
            return false;
        handle = body->mid(8, body->size() - 10);
        return true;
    }
    bool send(const QString &text)
    {
        QByteArray frame;
        UTFFrame::appendFrame(frame, text);
        const auto body = get("WRITEGET_" + handle + "-" + QByteArray::number(++writeSeq) + "_" +
                              BaseX::encode(frame).toLatin1());
        return body && *body == "[DATAOK]\r\n";
    }
    // One read request; the frames it completes are kept.
    void poll()
    {
        QByteArray type;
        const auto body = get("READ_" + handle + "-" + QByteArray::number(++readSeq), &type);
        if (!body || body->isEmpty() || type != "application/octet-stream")
            return;
        if (body->at(0) == '\x02')
            pending += body->mid(1);
        while (pending.size() >= 2) {
            const qsizetype n = (qsizetype(uchar(pending.at(0))) << 8) | uchar(pending.at(1));
            if (pending.size() < 2 + n)
                break;
            QString text;
            if (UTFFrame::decode(pending.constData() + 2, n, text))
                frames.append(text);
            pending.remove(0, 2 + n);
        }
    }
    std::optional<QString> next(int ms = 10000)
    {
        (void)QTest::qWaitFor(
            [&] {
                if (frames.isEmpty())
                    poll();
                return !frames.isEmpty();
            },
            ms);
        if (frames.isEmpty())
            return std::nullopt;
        return frames.takeFirst();
    }
    QByteArray handle;

private:
    static size_t collect(char *data, size_t size, size_t n, void *to)
    {
        static_cast<QByteArray *>(to)->append(data, qsizetype(size * n));
        return size * n;
    }
    QByteArray base;
    CURL *h;
    int readSeq = 0;
    int writeSeq = 0;
    QByteArray pending;
    QStringList frames;
};

struct TunnelEndToEnd : ::testing::Test, RelayReadyApplet
{
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.asking = "175.0";
        l12.offers = {{"alice", "250.0", "1.0", "yes", "3"}};
        b.lots = {l12, AuctionStateBuilder::LotDesc::make("13", "Table")};
        b.bidders = {AuctionStateBuilder::BidderDesc::make("alice", "A")};
        b.currLotIdx = "-1";
        ASSERT_EQ(openRelay(b.plain()), "");
        ASSERT_GT(app->bridgeAuc->tunnelPort(), 0);

        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->bridgeAuc->readyToWork(); }, 10000));
    }
    void TearDown() override
    {
        closeRelay();
        Utils::setNbDecimals(decimalsBefore);
    }
    int tunnelPort() const { return app->bridgeAuc->tunnelPort(); }
    bool serverGot(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 10000);
    }
    static std::optional<QString> next(TunnelClient &c, int ms = 10000)
    {
        std::optional<QString> got;
        (void)QTest::qWaitFor(
            [&] {
                got = c.takeFrame();
                if (!got && c.poll())
                    got = c.takeFrame();
                return got.has_value();
            },
            ms);
        return got;
    }
    static std::optional<QString> next(BidderClient &c, int ms = 10000)
    {
        std::optional<QString> got;
        (void)QTest::qWaitFor(
            [&] {
                got = c.read(20);
                return got.has_value();
            },
            ms);
        return got;
    }
};

} // namespace

TEST_F(TunnelEndToEnd, BidderSessionWithAnHttpClient)
{
    CurlBidder alice(tunnelPort());
    ASSERT_TRUE(alice.open());
    ASSERT_TRUE(alice.send("5alice|pwalice|2.05|x|y||EV1|"));
    EXPECT_EQ(alice.next().value_or("<none>"), "Aalice|");
    EXPECT_TRUE(serverGot(QString(kEnvelope) + kLogin + "alice|" + kLogin + "alice|pwalice|2.05|x|y||EV1|" +
                          "IDidNotUseRemAuth|"));
    // The bidder's Auction State, as a plain relay bidder gets it.
    ASSERT_TRUE(alice.send("s"));
    QStringList items;
    for (int i = 0; i < 28; ++i)
        items.append(alice.next().value_or("<none>"));
    const QStringList built = framesOf(app->bridgeAuc->buildBidderAuctionState("alice"));
    ASSERT_EQ(built.size(), 28);
    EXPECT_EQ(items.mid(0, 27), built.mid(0, 27)) << "all but the time it took";
    EXPECT_EQ(items.at(20), "alice,250.0,3|");
    // A bid reaches the server in its envelope; the server's deliveries reach the bidder.
    const QString bid =
        QStringLiteral("T12|175.0|Gr\u00fc\u00dfe ") + QChar(0) + QStringLiteral(" \U0001F600|");
    ASSERT_TRUE(alice.send(bid));
    EXPECT_TRUE(serverGot(relayed("alice", bid)));
    auto bob = std::make_unique<BidderClient>();
    ASSERT_TRUE(bob->handOff(app->bridgeAuc->listeningPort()));
    ASSERT_TRUE(bob->send("5bob|pwbob|2.05|x|y||EV1|"));
    ASSERT_EQ(next(*bob).value_or("<none>"), "Abob|");
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("ALICE", "Mfor alice only")));
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("", "Mfor everyone")));
    EXPECT_EQ(alice.next().value_or("<none>"), "Mfor alice only");
    EXPECT_EQ(alice.next().value_or("<none>"), "Mfor everyone");
    EXPECT_EQ(next(*bob).value_or("<none>"), "Mfor everyone");
    EXPECT_EQ(app->bridgeAuc->bidderNames(), (QStringList{"alice", "bob"}));
    ASSERT_TRUE(alice.send("m"));
    EXPECT_TRUE(serverGot(relayed("alice", "m")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->bridgeAuc->bidderNames() == QStringList{"bob"}; }, 10000));
}

TEST_F(TunnelEndToEnd, ErrorTextsAndRequestsSentAgain)
{
    TunnelClient carol(tunnelPort());
    EXPECT_EQ(carol.get("/x?READ_9-1").text(), "[ERROR]: Server cannot find Socket for handle 9.\r\n");
    EXPECT_EQ(carol.get("/x?WRITEGET_1-3").text(),
              "[ERROR] Invalid first line in http header from client (no underscore char): "
              "'GET /x?WRITEGET_1-3 HTTP/1.0'\r\n");
    ASSERT_TRUE(carol.open());
    ASSERT_TRUE(carol.sendFrame("5carol|pwcarol|2.05|x|y||EV1|"));
    ASSERT_EQ(next(carol).value_or("<none>"), "Acarol|");

    // The reply to a bid was lost: the client sends the same request again.
    QByteArray frame;
    UTFFrame::appendFrame(frame, "T12|175.0|");
    const QString seq = QString::number(++carol.writeSeq);
    ASSERT_EQ(carol.writeRequest(seq, frame).body, "[DATAOK]\r\n");
    ASSERT_EQ(carol.writeRequest(seq, frame).body, "[DATAOK]\r\n");
    ASSERT_TRUE(carol.sendFrame("T12|200.0|"));
    ASSERT_TRUE(serverGot(relayed("carol", "T12|200.0|")));
    EXPECT_EQ(server.received().count(relayed("carol", "T12|175.0|")), 1) << "the bid is not placed twice";

    // The reply to a read was lost: the same request gets the same bytes.
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("carol", "Moutbid")));
    // Each poll is a new read: a repeated one would only get its empty answer again.
    QString r;
    QByteArray first;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            r = QString::number(++carol.readSeq);
            first = carol.readRequest(r).body;
            return first.size() > 1;
        },
        10000));
    QByteArray expected("\x02");
    UTFFrame::appendFrame(expected, "Moutbid");
    EXPECT_EQ(first, expected);
    EXPECT_EQ(carol.readRequest(r).body, expected) << "nothing lost";
    EXPECT_EQ(carol.readRequest(QString::number(++carol.readSeq)).body, QByteArray(1, '\x00'));
}
