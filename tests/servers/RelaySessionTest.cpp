// The relay's transport: the port hand-off, the sessions before login, one-shot requests, the limits.
#include "RelayFixture.h"

#include "Lot.h"

#include <thread>

namespace {

using RelaySession = RelayFixture;

} // namespace

TEST_F(RelaySession, HandOffGivesTwoFramesThenClosesAndThePortTakesTheClient)
{
    startRelay();
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_EQ(c.handOffFrames.size(), 2);
    EXPECT_EQ(c.handOffFrames.at(0), "32768|8192|");
    EXPECT_TRUE(c.handOffFrames.at(1).startsWith("USEPORT="));
    EXPECT_GT(c.handOffPort, 0);
    EXPECT_NE(c.handOffPort, port());
    // The session on the new port answers: an echo comes back unchanged.
    ASSERT_TRUE(c.send("-12345"));
    EXPECT_EQ(c.read().value_or("<none>"), "-12345");
}

TEST_F(RelaySession, ClientThatDoesNotReconnectLeavesNothingBehind)
{
    cfg.handOffTimeoutMs = 200;
    startRelay();
    BidderClient c;
    ASSERT_TRUE(c.connect(port()));
    ASSERT_TRUE(c.read().has_value());
    const auto useport = c.read();
    ASSERT_TRUE(useport && useport->startsWith("USEPORT="));
    const int n = useport->mid(8).toInt();
    EXPECT_EQ(relay->pendingHandOffs(), 1);
    ASSERT_TRUE(waitFor([&] { return relay->pendingHandOffs() == 0; }));
    BidderClient late;
    EXPECT_FALSE(late.connect(n, 2000)) << "the hand-off port is closed after its time";
}

TEST_F(RelaySession, HandOffPortTakesOnlyTheAddressThatAskedForIt)
{
    startRelay();
    BidderClient asker;
    ASSERT_TRUE(asker.connect(port()));
    asker.read();
    const auto useport = asker.read();
    ASSERT_TRUE(useport.has_value());
    const int n = useport->mid(8).toInt();
    BidderClient other;
    ASSERT_TRUE(other.connect(n, 5000, "127.0.0.2"));
    EXPECT_TRUE(other.waitClosed()) << "another address is turned away";
    ASSERT_TRUE(asker.connect(n));
    ASSERT_TRUE(asker.send("-1"));
    EXPECT_EQ(asker.read().value_or("<none>"), "-1");
}

TEST_F(RelaySession, PendingHandOffsAreCapped)
{
    cfg.maxPendingHandOffs = 2;
    startRelay();
    BidderClient a, b, c;
    for (BidderClient *x : {&a, &b}) {
        ASSERT_TRUE(x->connect(port()));
        x->read();
        ASSERT_TRUE(x->read().has_value());
    }
    ASSERT_TRUE(c.connect(port()));
    EXPECT_FALSE(c.read(3000).has_value()) << "no port for a third client while two wait";
}

TEST_F(RelaySession, BeforeLoginOnlyLoginAndOneShotRequestsCount)
{
    startRelay();
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_TRUE(c.send("T12|500.0|"));         // a bid before login: ignored
    ASSERT_TRUE(c.send("0noop"));              // kept, not answered
    ASSERT_TRUE(c.send(QString(QChar(0x94)))); // passes the filter, nothing to relay without a name
    ASSERT_TRUE(c.send("-after"));
    EXPECT_EQ(c.read().value_or("<none>"), "-after");
    EXPECT_EQ(host.count([](const QString &) { return true; }), 0)
        << host.written().join(" / ").toStdString();
}

TEST_F(RelaySession, TimeLeftBeforeTheStartAndOnceALotIsCurrent)
{
    startRelay();
    relay->setTimeLeft(3600000);
    {
        BidderClient c;
        ASSERT_TRUE(c.handOff(port()));
        ASSERT_TRUE(c.send("1 getTimeLeft |"));
        const auto answer = c.read();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->at(0).unicode(), 0xA1);
        const qint64 ms = answer->mid(1).toLongLong();
        EXPECT_GT(ms, 3500000);
        EXPECT_LE(ms, 3600000);
        EXPECT_TRUE(c.waitClosed());
    }
    {
        auto lock = host.data.lock();
        auto lot = std::make_shared<Lot>();
        lot->lotNo = "1";
        host.data.hasLotList = true;
        ASSERT_TRUE(host.data.addLotInVector(lot));
        host.data.currLotIdx = 0;
    }
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_TRUE(c.send("1getTimeLeft|"));
    EXPECT_EQ(c.read().value_or("<none>"), QString(QChar(0xA1)) + "0");
    EXPECT_TRUE(c.waitClosed());
}

TEST_F(RelaySession, PermanentMessagesOneShot)
{
    startRelay();
    {
        auto lock = host.data.lock();
        host.data.bidderPermanentLine1 = "Welcome";
        host.data.bidderPermanentLine2 = "";
        host.data.vtBidderPermanentMessages = {"No reserve", "Pay by Friday"};
    }
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_TRUE(c.send("1getBidderPermanentMessages|"));
    EXPECT_EQ(c.read().value_or("<none>"), QString(QChar(0x93)) + "Welcome||No reserve|Pay by Friday|");
    EXPECT_TRUE(c.waitClosed());
}

TEST_F(RelaySession, WithoutTheConsoleReadyEverySessionEndsAfterItsFirstFrame)
{
    startRelay();
    host.ready = false;
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_TRUE(c.send("-1"));
    EXPECT_TRUE(c.waitClosed());
    EXPECT_TRUE(host.written().isEmpty());
}

TEST_F(RelaySession, MalformedFrameIsIgnoredAndTheSessionGoesOn)
{
    startRelay();
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    ASSERT_TRUE(c.sendRaw(QByteArray("\x00\x02\xC3\x28", 4))); // a bad continuation byte
    ASSERT_TRUE(c.send("-still here"));
    EXPECT_EQ(c.read().value_or("<none>"), "-still here");
}

TEST_F(RelaySession, SilentBidderIsDroppedAfterTheIdleTime)
{
    cfg.idleTimeoutMs = 300;
    startRelay();
    auto c = loggedIn("alice");
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("alice", "m"); }).isEmpty());
    EXPECT_TRUE(c->waitClosed());
    EXPECT_EQ(relay->nbBidder(), 0);
}

TEST_F(RelaySession, RelayEndsItsSessionsWhenDestroyed)
{
    startRelay();
    auto a = loggedIn("alice");
    BidderClient waiting;
    ASSERT_TRUE(waiting.connect(port()));
    relay.reset();
    EXPECT_TRUE(a->waitClosed());
}
