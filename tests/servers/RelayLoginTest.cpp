// Relay bidder login, the envelopes to the server and the routing of the server's answers and deliveries.
#include "RelayFixture.h"

#include "Data2OS.h"
#include "UTFFrame.h"

#include <thread>
#include <vector>

namespace {

using RelayLogin = RelayFixture;

} // namespace

TEST_F(RelayLogin, LoginRequestEnvelopeAndAnswer)
{
    startRelay();
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    EXPECT_EQ(c.login("Alice", " secret ", "ev1").value_or("<none>"), "AAlice|");
    const QStringList sent = host.written();
    ASSERT_EQ(sent.size(), 1);
    // The login message goes on unchanged after the name, with the remote-authentication marker.
    EXPECT_EQ(sent.at(0), QString(kEnvelope) + kLogin + "Alice|" + kLogin +
                              "Alice| secret |2.05|f4|f5|f6|ev1|" + "IDidNotUseRemAuth|");
    EXPECT_EQ(relay->bidderNames(), QStringList{"Alice"});
}

TEST_F(RelayLogin, RefusalsThatNeverReachTheServer)
{
    startRelay();
    struct Case
    {
        QString name, password, event, answer;
    } cases[] = {
        {"alice", "", "EV1", "j"},           // empty password
        {"", "pw", "EV1", "j"},              // empty name
        {"al ice", "pw", "EV1", "j"},        // a blank in the name
        {"al,ice", "pw", "EV1", "j"},        // a comma in the name
        {"x", "pw", "EV1", "j"},             // too short
        {"abcdefghijklm", "pw", "EV1", "j"}, // too long
        {"alice", "pw", "EV2",
         "[Event number incompatibility between the server and your browser's page.\nThe server runs event "
         "number EV1 while you are running event number EV2.\n\nPlease clear your browser's cache and load "
         "this "
         "page again.\n"},
    };
    for (const Case &k : cases) {
        BidderClient c;
        ASSERT_TRUE(c.handOff(port()));
        EXPECT_EQ(c.login(k.name, k.password, k.event).value_or("<none>"), k.answer) << k.name.toStdString();
        EXPECT_TRUE(c.waitClosed()) << k.name.toStdString();
    }
    EXPECT_TRUE(host.written().isEmpty()) << host.written().join(" / ").toStdString();
    // A numeric name is a bidder's name too.
    BidderClient numeric;
    ASSERT_TRUE(numeric.handOff(port()));
    EXPECT_EQ(numeric.login("1042", "pw", "").value_or("<none>"), "A1042|");
}

TEST_F(RelayLogin, SecondLoginWithTheSameNameInAnyCaseIsADuplicate)
{
    startRelay();
    auto first = loggedIn("alice");
    BidderClient second;
    ASSERT_TRUE(second.handOff(port()));
    EXPECT_EQ(second.login("ALICE", "pw", "EV1").value_or("<none>"), "i");
    EXPECT_TRUE(second.waitClosed());
    EXPECT_EQ(host.count(isLoginRequest), 1);
    // The first one still works.
    ASSERT_TRUE(first->send("T1|10.0|"));
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("alice", "T1|10.0|"); }).isEmpty());
}

TEST_F(RelayLogin, ServerRefusalIsPassedOnAndEndsTheSession)
{
    startRelay();
    script.setLoginAnswer("bob", "jWrong password");
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    EXPECT_EQ(c.login("bob", "pw", "EV1").value_or("<none>"), "jWrong password");
    EXPECT_TRUE(c.waitClosed());
    EXPECT_EQ(relay->nbBidder(), 0);
}

// Several logins wait at once; the server answers them all in one burst, in the reverse order. Each bidder
// gets its own answer and each login request went out exactly once.
TEST_F(RelayLogin, AnswersBackToBackEachReachTheirOwnBidder)
{
    startRelay();
    const int n = 6;
    script.holdLoginAnswers(n);
    std::vector<std::unique_ptr<BidderClient>> clients;
    for (int i = 0; i < n; ++i) {
        clients.push_back(std::make_unique<BidderClient>());
        ASSERT_TRUE(clients.back()->handOff(port()));
    }
    for (int i = 0; i < n; ++i)
        ASSERT_TRUE(clients[i]->send("5bidder" + QString::number(i) + "|pw|2.05|||||"));
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(clients[i]->read().value_or("<none>"), "Abidder" + QString::number(i) + "|");
    EXPECT_EQ(host.count(isLoginRequest), n);
    EXPECT_TRUE(waitFor([&] { return relay->nbBidder() == n; }));
    QStringList sorted = relay->bidderNames();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

TEST_F(RelayLogin, NoAnswerInTimeGivesThatBidderAnErrorAndALateAcceptIsLoggedOut)
{
    cfg.loginAnswerTimeoutMs = 300;
    startRelay();
    script.setIgnoreLogins(true);
    BidderClient c;
    ASSERT_TRUE(c.handOff(port()));
    EXPECT_EQ(c.login("carol", "pw", "EV1").value_or("<none>"), BridgeAuc::loginTimeoutText);
    EXPECT_TRUE(c.waitClosed());
    EXPECT_EQ(host.count(isLoginRequest), 1) << "never sent again";
    // The server accepts after all: the relay tells it that the bidder is gone.
    relay->processDataFromServer(RelayServerScript::loginAnswerEnvelope("carol", "Acarol|"));
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("carol", "m"); }).isEmpty());
    EXPECT_EQ(relay->nbBidder(), 0);
}

TEST_F(RelayLogin, EnvelopesOfALoggedInBidder)
{
    startRelay();
    auto c = loggedIn("dave");
    const QString bid = QStringLiteral("T12|1500.0|caf\u00e9 \u20ac") + QChar(0) + QStringLiteral("|");
    ASSERT_TRUE(c->send(bid));
    ASSERT_TRUE(c->send("u"));
    ASSERT_TRUE(c->send("o"));                  // ignored
    ASSERT_TRUE(c->send("5dave|pw|2.05|||||")); // a second login is relayed like any message
    ASSERT_TRUE(c->send("m"));
    EXPECT_TRUE(c->waitClosed());
    ASSERT_FALSE(host.waitFor([](const QString &f) { return f == relayed("dave", "m"); }).isEmpty());
    const QStringList sent = host.written();
    const QStringList expected = {relayed("dave", bid), relayed("dave", "udave"),
                                  relayed("dave", "5dave|pw|2.05|||||"), relayed("dave", "m")};
    EXPECT_EQ(sent.mid(1), expected);
    EXPECT_EQ(relay->nbBidder(), 0);
}

TEST_F(RelayLogin, BrokenConnectionLogsTheBidderOut)
{
    startRelay();
    auto c = loggedIn("erin");
    c->close();
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("erin", "m"); }).isEmpty());
    EXPECT_TRUE(waitFor([&] { return relay->nbBidder() == 0; }));
}

TEST_F(RelayLogin, DeliveriesToOneBidderToAllAndIgnoredOnes)
{
    startRelay();
    auto a = loggedIn("alice");
    auto b = loggedIn("bob");
    relay->processDataFromServer(RelayServerScript::delivery("BOB", "Mfor bob"));
    relay->processDataFromServer(RelayServerScript::delivery("", "Mfor all"));
    relay->processDataFromServer(RelayServerScript::delivery("alice", ""));   // nothing after the bar
    relay->processDataFromServer(QString(kEnvelope) + "0alice-no-bar");       // no bar
    relay->processDataFromServer(RelayServerScript::delivery("nobody", "x")); // unknown name
    relay->processDataFromServer(QString(kEnvelope) + "0");                   // too short
    relay->processDataFromServer(RelayServerScript::delivery("alice", "Mlast"));
    EXPECT_EQ(b->read().value_or("<none>"), "Mfor bob");
    EXPECT_EQ(b->read().value_or("<none>"), "Mfor all");
    EXPECT_EQ(a->read().value_or("<none>"), "Mfor all");
    EXPECT_EQ(a->read().value_or("<none>"), "Mlast");
    EXPECT_FALSE(b->read(300).has_value());
}

// A bidder's frame that is nearly as long as a frame can be would make an envelope too long for any frame:
// that message alone is refused, the bidder and the console's session go on.
TEST_F(RelayLogin, OversizedMessageIsRefusedAloneAndTheBidderGoesOn)
{
    startRelay();
    auto c = loggedIn("frank");
    const QString big = "W" + QString(UTFFrame::MAX_FRAME_BYTES - 1, QLatin1Char('x'));
    ASSERT_TRUE(c->send(big));
    ASSERT_TRUE(c->send("T1|5.0|"));
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("frank", "T1|5.0|"); }).isEmpty());
    EXPECT_EQ(host.count([](const QString &f) { return f.size() > 60000; }), 0);
    ASSERT_TRUE(c->send("-ping"));
    EXPECT_EQ(c->read().value_or("<none>"), "-ping");
}

// Ending every bidder does not wait (also when called on a bidder's own thread, as a failing write to the
// server does): each bidder gets the stop message and its connection is closed.
TEST_F(RelayLogin, DisconnectAllBiddersFromABiddersOwnThread)
{
    startRelay();
    auto a = loggedIn("alice");
    auto b = loggedIn("bob");
    auto previous = host.onWrite;
    host.onWrite = [&, previous](const QString &frame) {
        if (frame == relayed("alice", "Tfail|"))
            relay->disconnectAllBidders();
        else if (previous)
            previous(frame);
    };
    ASSERT_TRUE(a->send("Tfail|"));
    const QString stop = "n" + BridgeAuc::maintenanceText;
    EXPECT_EQ(a->read().value_or("<none>"), stop);
    EXPECT_EQ(b->read().value_or("<none>"), stop);
    EXPECT_TRUE(a->waitClosed());
    EXPECT_TRUE(b->waitClosed());
    EXPECT_EQ(relay->nbBidder(), 0);
    EXPECT_EQ(host.count([](const QString &f) { return f.endsWith("|m"); }), 0)
        << "the console is going away";
}

// A bidder that stops reading is dropped once its queue passes the bound; the others keep their deliveries.
TEST_F(RelayLogin, BidderThatStopsReadingIsDroppedAndOthersGoOn)
{
    cfg.maxQueuedBytes = 64 * 1024;
    cfg.writeTimeoutMs = 60000;
    startRelay();
    auto stuck = loggedIn("stuck");
    stuck->setSmallReceiveBuffer();
    auto fine = loggedIn("fine");
    const QString line = "M" + QString(16000, QLatin1Char('z'));
    bool dropped = false;
    // The reading bidder takes each delivery before the next is sent; the other never reads, so the kernel's
    // buffers fill and then its queue.
    for (int i = 0; i < 5000 && !dropped; ++i) {
        relay->processDataFromServer(RelayServerScript::delivery("", line));
        ASSERT_EQ(fine->read().value_or("<none>"), line) << "delivery " << i;
        dropped = !relay->bidderNames().contains("stuck");
    }
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(host.waitFor([](const QString &f) { return f == relayed("stuck", "m"); }).isEmpty());
    relay->processDataFromServer(RelayServerScript::delivery("fine", "Mafter"));
    EXPECT_EQ(fine->read().value_or("<none>"), "Mafter");
    EXPECT_EQ(relay->bidderNames(), QStringList{"fine"});
}
