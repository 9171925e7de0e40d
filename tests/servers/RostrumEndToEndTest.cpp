// The real main window logged in to the test auction server with its rostrum server on: displays get the
// current lot's line after every server message ('7' opens lot 12, 'w' is K9's bid of 1,500), with and
// without the HTTP header, a late display gets the line at once, and logout ends every display.
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "LoginReadyApplet.h"
#include "PanelLogin.h"
#include "RingScript.h"
#include "RostrumDisplay.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const QByteArray header = "HTTP/1.0 200 OK\r\nServer: Korvantis Auctioneer\r\nContent-type: text/plain\r\n"
                          "X-CGI-prog: Pellucor\r\n\r\n";
const QByteArray opened = "12||0||||0||\r\n";
const QByteArray afterBid = "12||1,500|K9-101|||0||\r\n";

struct RostrumEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> script = std::make_shared<RingScript>("auc1");
    int decimalsBefore = Utils::nbDec();

    void start(bool httpHeader)
    {
        Utils::setNbDecimals(0);
        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.asking = "1500.0";
        l12.askingInc = "100.0";
        b.lots = {l12, AuctionStateBuilder::LotDesc::make("13", "Table")};
        b.currLotIdx = "-1";
        auto k9 = AuctionStateBuilder::BidderDesc::make("K9");
        k9.paddleNumber = "101";
        b.bidders = {k9};
        b.loggedIn = {"K9"};
        b.nbBidders = "1";
        script->loadState(b);
        ASSERT_TRUE(server.start());
        server.setRingScript(script);

        open(server.basePort());
        env->aucServerIPStr = "127.0.0.1";
        env->aucServerPort = 0;
        env->sendHttpHeader = httpHeader;
        ASSERT_EQ(env->startRostrumServer().toStdString(), "");
        ASSERT_TRUE(env->mustSendToClients());
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        if (app) {
            app->panelLogin->shutdownSession();
            QCoreApplication::processEvents();
        }
        if (env)
            env->stopRostrumServer();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    std::unique_ptr<RostrumDisplay> display()
    {
        auto d = std::make_unique<RostrumDisplay>();
        EXPECT_TRUE(d->connect(env->rostrumPort()));
        return d;
    }
    // A display that the server serves already: its "F" has been answered (with the header, when on).
    std::unique_ptr<RostrumDisplay> servedDisplay()
    {
        auto d = display();
        EXPECT_TRUE(d->sendLine("F"));
        EXPECT_TRUE(receivedUpTo(*d, "\r\n"));
        return d;
    }
    // Waits, with the window running, until the display has received bytes that end with tail.
    static bool receivedUpTo(RostrumDisplay &d, const QByteArray &tail)
    {
        return QTest::qWaitFor(
            [&] {
                d.fill(1);
                return d.received().endsWith(tail);
            },
            10000);
    }
    void openLot12() { ASSERT_TRUE(server.sendFrame(script->answer("712").value(0))); }
    // A display that connects once lot 12 has its bid; then its requests: F gets an empty line, x is
    // ignored, m ends the connection.
    void lateDisplay(const QByteArray &first)
    {
        auto early = servedDisplay();
        openLot12();
        bidOfK9();
        ASSERT_TRUE(receivedUpTo(*early, afterBid));
        auto late = display();
        ASSERT_TRUE(receivedUpTo(*late, afterBid));
        EXPECT_EQ(late->received(), first + afterBid);
        ASSERT_TRUE(late->sendLine("x"));
        ASSERT_TRUE(late->sendLine("F"));
        ASSERT_TRUE(receivedUpTo(*late, afterBid + "\r\n"));
        ASSERT_TRUE(late->sendLine("m"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !late->fill(1); }, 10000));
        EXPECT_EQ(late->received(), first + afterBid + "\r\n");
    }
    void bidOfK9()
    {
        const QString bid = script->internetBid("K9");
        ASSERT_TRUE(bid.startsWith('w')) << bid.toStdString();
        ASSERT_TRUE(server.sendFrame(bid));
    }
};

} // namespace

TEST_F(RostrumEndToEnd, LinesAfterEveryServerMessageWithoutHeader)
{
    start(false);
    auto a = servedDisplay();
    auto b = servedDisplay();
    EXPECT_EQ(a->received(), "\r\n") << "no current lot: nothing but the answer to F";
    openLot12();
    ASSERT_TRUE(receivedUpTo(*a, opened));
    bidOfK9();
    ASSERT_TRUE(receivedUpTo(*a, afterBid));
    ASSERT_TRUE(receivedUpTo(*b, afterBid));
    // One line after each message.
    EXPECT_EQ(a->received(), "\r\n" + opened + afterBid);
    EXPECT_EQ(b->received(), "\r\n" + opened + afterBid);
}

TEST_F(RostrumEndToEnd, HeaderOnceBeforeTheFirstLine)
{
    start(true);
    auto a = servedDisplay();
    openLot12();
    bidOfK9();
    ASSERT_TRUE(receivedUpTo(*a, afterBid));
    EXPECT_EQ(a->received(), header + "\r\n" + opened + afterBid);
}

TEST_F(RostrumEndToEnd, LateDisplayGetsTheCurrentLineAtOnce)
{
    start(false);
    lateDisplay(QByteArray());
}

TEST_F(RostrumEndToEnd, LateDisplayGetsTheHeaderAndTheCurrentLineAtOnce)
{
    start(true);
    lateDisplay(header);
}

TEST_F(RostrumEndToEnd, LogoutEndsEveryDisplay)
{
    start(false);
    std::vector<std::unique_ptr<RostrumDisplay>> displays;
    for (int i = 0; i < 3; ++i)
        displays.push_back(servedDisplay());
    openLot12();
    for (auto &d : displays)
        ASSERT_TRUE(receivedUpTo(*d, opened));
    app->logout();
    for (auto &d : displays)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !d->fill(1); }, 10000));
}
