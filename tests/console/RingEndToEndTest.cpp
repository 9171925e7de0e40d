#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "List3.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "PanelControl.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "RingScript.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window logged in to the test auction server, whose ring script answers the ring's
// requests: lot 12 (high bid 150 by the on-site bidder B7) and lot 13, the auction not started.
struct RingEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> script = std::make_shared<RingScript>("auc1");
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.highBid = "150";
        l12.highBidder = "B7";
        l12.asking = "175.0";
        l12.askingInc = "25.0";
        l12.bids.append(AuctionStateBuilder::Bid{"B7", "150"});
        b.lots.append(l12);
        b.lots.append(AuctionStateBuilder::LotDesc::make("13", "Table"));
        b.currLotIdx = "-1";
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("alice"));
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("bob"));
        b.loggedIn = {"alice", "bob"};
        b.nbBidders = "2";
        script->loadState(b);
        ASSERT_TRUE(server.start());
        server.setRingScript(script); // the script's state is the one sent

        open(server.basePort());
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 20000);
    }
    QString status(const QString &lotNo)
    {
        auto lock = app->data->lock();
        const auto lot = app->data->getLot(lotNo);
        return lot ? lot->status : QStringLiteral("?");
    }
};

} // namespace

TEST_F(RingEndToEnd, StartSellSoldAndNext)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ring->isVisible() && ring->lblLotNo->text() == "Lot 12"; }, 20000));
    EXPECT_FALSE(app->panel0->isVisible());
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "150 B7");

    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    ASSERT_TRUE(received("812|150|B7|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("12") == "SOLD"; }, 20000));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ring->lblSoldOrPass->text() == "SOLD for 150 USD to B7"; }, 20000));
    EXPECT_EQ(ring->btNext->text(), "Next (13)");

    QTest::mouseClick(ring->btNext, Qt::LeftButton);
    ASSERT_TRUE(received("713"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 13"; }, 20000));
    EXPECT_EQ(ring->panelControl->lblHighBidAmount->text(), "No bids yet");
}

TEST_F(RingEndToEnd, ConditionalSalePassAndAskingRoundTrips)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 12"; }, 20000));

    ring->panelControl->tfAskingAmount->setText("300");
    QTest::keyClick(ring->panelControl->tfAskingAmount, Qt::Key_Return);
    ASSERT_TRUE(received("C12|300.0"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ring->panelControl->liAsking->getItem(0).simplified() == "300"; }, 20000));

    QTest::mouseClick(ring->panelControl->cbxConditionalSale, Qt::LeftButton);
    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    ASSERT_TRUE(received("q12|150|B7|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("12") == "(SOLD)"; }, 20000));

    QTest::mouseClick(ring->btNext, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 13"; }, 20000));
    QTest::mouseClick(ring->btPass, Qt::LeftButton);
    ASSERT_TRUE(received("a13|0.0||"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblSoldOrPass->text() == "PASS"; }, 20000));
}

TEST_F(RingEndToEnd, RobotSellsAfterEnoughInternetBidsAndOpensTheNextLot)
{
    app->robotBidder = 3;                                          // lot 12 already has one bid
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0))); // the script sells lot 12 too
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->lblLotNo->text() == "Lot 12"; }, 20000));
    ASSERT_TRUE(server.sendFrame(script->internetBid("alice")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->liHighBidders->countItems() == 2; }, 20000));
    EXPECT_FALSE(server.received().contains("812|175.0|alice|"));
    ASSERT_TRUE(server.sendFrame(script->internetBid("bob")));
    // The auction's increment table is in use: after 175 the next asking is 180.
    ASSERT_TRUE(received("812|180.0|bob|")) << server.received().join(" ").toStdString();
    // Requests arrive in order: had the second bid sold the lot, that request would be in by now.
    EXPECT_FALSE(server.received().contains("812|175.0|alice|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("12") == "SOLD"; }, 20000));
    ASSERT_TRUE(received("713")); // the robot presses Next after the sale
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->lblLotNo->text() == "Lot 13"; }, 20000));
}
