// The real main window logged in to the test auction server as the bridge auctioneer, its relay serving
// bidder clients written for the test: hand-off, login, envelopes on the console's own session, the bidder's
// Auction State, deliveries, and one bidder's oversized frame that must not cost anyone else their session.
#include "RelayFixture.h"

#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "ByteArrayFrameInput.h"
#include "PanelLogin.h"
#include "RelayReadyApplet.h"
#include "TestAuctionServer.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <QLineEdit>
#include <vector>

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

struct RelayEndToEnd : ::testing::Test, RelayReadyApplet
{
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.asking = "175.0";
        l12.offers = {{"alice", "250.0", "1.0", "yes", "3"}, {"bob", "260.0", "1.0", "yes", "4"}};
        b.lots = {l12, AuctionStateBuilder::LotDesc::make("13", "Table")};
        b.bidders = {AuctionStateBuilder::BidderDesc::make("alice", "A")};
        b.currLotIdx = "-1";
        ASSERT_EQ(openRelay(b.plain()), "");

        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->bridgeAuc->readyToWork(); }, 10000));
    }
    void TearDown() override
    {
        closeRelay();
        Utils::setNbDecimals(decimalsBefore);
    }
    int relayPort() const { return app->bridgeAuc->listeningPort(); }
    // The next frame for a bidder, while the window keeps running.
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
    std::unique_ptr<BidderClient> bidder(const QString &name)
    {
        auto c = std::make_unique<BidderClient>();
        EXPECT_TRUE(c->handOff(relayPort()));
        EXPECT_TRUE(c->send("5" + name + "|pw" + name + "|2.05|x|y||EV1|"));
        EXPECT_EQ(next(*c).value_or("<none>"), "A" + name + "|");
        return c;
    }
    bool serverGot(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 10000);
    }
};

} // namespace

TEST_F(RelayEndToEnd, BiddersLogInAndTheirEnvelopesReachTheServerExactly)
{
    EXPECT_TRUE(server.loginFrame().endsWith("|EV1|yes|application|")) << "the console says it is a bridge";
    auto alice = bidder("alice");
    auto bob = bidder("bob");
    EXPECT_TRUE(serverGot(QString(kEnvelope) + kLogin + "alice|" + kLogin + "alice|pwalice|2.05|x|y||EV1|" +
                          "IDidNotUseRemAuth|"));
    // Non-ASCII text and U+0000 travel unchanged, inside the envelope.
    const QString bid =
        QStringLiteral("T12|175.0|Gr\u00fc\u00dfe \u65e5\u672c ") + QChar(0) + QStringLiteral(" \U0001F600|");
    ASSERT_TRUE(alice->send(bid));
    ASSERT_TRUE(bob->send("u"));
    EXPECT_TRUE(serverGot(relayed("alice", bid)));
    EXPECT_TRUE(serverGot(relayed("bob", "ubob")));
    // The frame the server read holds exactly the bytes of the envelope.
    QByteArray expected, got;
    UTFFrame::appendFrame(expected, relayed("alice", bid));
    for (const QString &f : server.received())
        if (f.startsWith(relayed("alice", "T")))
            UTFFrame::appendFrame(got, f);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(script->loggedIn(), (QStringList{"ALICE", "BOB"}));
    // An echo is answered by the relay itself.
    ASSERT_TRUE(bob->send("-echo 1"));
    EXPECT_EQ(next(*bob).value_or("<none>"), "-echo 1");
    EXPECT_FALSE(server.received().contains(relayed("bob", "-echo 1")));
}

TEST_F(RelayEndToEnd, AnswersBackToBackReachTheirOwnBidders)
{
    const int n = 4;
    script->holdLoginAnswers(n);
    std::vector<std::unique_ptr<BidderClient>> clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<BidderClient>());
        ASSERT_TRUE(clients.back()->handOff(relayPort()));
        ASSERT_TRUE(clients.back()->send("5bidder" + QString::number(i) + "|pw|2.05|||||"));
    }
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(next(*clients[i]).value_or("<none>"), "Abidder" + QString::number(i) + "|");
    EXPECT_EQ(script->loginRequests(), n) << "each login request sent once";
}

TEST_F(RelayEndToEnd, BidderAuctionStateItemByItem)
{
    auto alice = bidder("alice");
    ASSERT_TRUE(alice->send("s"));
    QStringList items;
    for (int i = 0; i < 26; ++i)
        items.append(next(*alice).value_or("<none>"));
    EXPECT_EQ(items.at(0), "t");
    EXPECT_EQ(items.at(2), "Spring Sale");
    EXPECT_EQ(items.mid(9, 3), (QStringList{"A", "0.0", "0"})) << "alice's record";
    EXPECT_EQ(items.at(15), "-1");
    EXPECT_EQ(items.at(16), "2");
    EXPECT_TRUE(items.at(17).startsWith("12|Oak chair|"));
    EXPECT_EQ(items.at(17).count('|'), 19);
    EXPECT_EQ(items.at(19), "YES");
    EXPECT_EQ(items.at(20), "alice,250.0,3|") << "only alice's offer";
    EXPECT_EQ(items.at(21), "");
    const QStringList built = framesOf(app->bridgeAuc->buildBidderAuctionState("alice"));
    ASSERT_EQ(built.size(), 28);
    EXPECT_EQ(items, built.mid(0, 26));
    qint64 sum = 0;
    for (int i = 0; i < 26; ++i)
        sum += items.at(i).size();
    EXPECT_EQ(next(*alice).value_or("<none>"), QString::number(sum));
    EXPECT_TRUE(next(*alice).has_value()) << "the time it took";
}

TEST_F(RelayEndToEnd, DeliveryToOneBidderReachesOnlyThatBidder)
{
    auto alice = bidder("alice");
    auto bob = bidder("bob");
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("BOB", "Mfor bob only")));
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("", "Mfor everyone")));
    EXPECT_EQ(next(*bob).value_or("<none>"), "Mfor bob only");
    EXPECT_EQ(next(*bob).value_or("<none>"), "Mfor everyone");
    EXPECT_EQ(next(*alice).value_or("<none>"), "Mfor everyone");
}

TEST_F(RelayEndToEnd, OversizedFrameOfOneBidderLeavesEveryoneElseWorking)
{
    auto alice = bidder("alice");
    auto bob = bidder("bob");
    const QString big = "T" + QString(UTFFrame::MAX_FRAME_BYTES - 1, QLatin1Char('9'));
    ASSERT_TRUE(alice->send(big));
    ASSERT_TRUE(bob->send("T12|175.0|"));
    ASSERT_TRUE(alice->send("T12|200.0|"));
    EXPECT_TRUE(serverGot(relayed("bob", "T12|175.0|")));
    EXPECT_TRUE(serverGot(relayed("alice", "T12|200.0|")));
    EXPECT_EQ(server.connectionCount(), 1) << "the console's session was never dropped";
    EXPECT_TRUE(app->panelLogin->connected.load());
    ASSERT_TRUE(server.sendFrame(RelayServerScript::delivery("", "Mstill here")));
    EXPECT_EQ(next(*alice).value_or("<none>"), "Mstill here");
    EXPECT_EQ(next(*bob).value_or("<none>"), "Mstill here");
}

TEST_F(RelayEndToEnd, ConsoleLeavingTheServerEndsEveryBidder)
{
    auto alice = bidder("alice");
    auto bob = bidder("bob");
    ASSERT_TRUE(server.sendStop("The server closes."));
    const QString stop = "n" + BridgeAuc::maintenanceText;
    EXPECT_EQ(next(*alice).value_or("<none>"), stop);
    EXPECT_EQ(next(*bob).value_or("<none>"), stop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->bridgeAuc->nbBidder() == 0; }, 10000));
    EXPECT_TRUE(alice->waitClosed());
    // Until the console is back with a state, a new bidder's session ends at its first frame.
    BidderClient late;
    ASSERT_TRUE(late.handOff(relayPort()));
    ASSERT_TRUE(late.send("-1"));
    EXPECT_TRUE(late.waitClosed());
}
