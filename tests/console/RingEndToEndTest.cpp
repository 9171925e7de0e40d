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
#include "TimeLeftDialog.h"
#include "Utils.h"

#include <QApplication>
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

namespace {

// The visible message box whose text holds this, or none.
MBox *boxWith(const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<MBox *>(w);
            b && b->isVisible() && b->wrappedLines().join(QLatin1Char(' ')).contains(text))
            return b;
    return nullptr;
}

} // namespace

TEST_F(RingEndToEnd, FloorBidAtTheAskingComesBackAsTheNewHighBid)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 12"; }, 20000));
    QTest::mouseClick(ring->btOnSiteBid, Qt::LeftButton);
    ASSERT_TRUE(received("H12|175.0|On Site|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->liHighBidders->countItems() == 2; }, 20000));
    EXPECT_EQ(ring->liHighBidders->getItem(0), "          175  On Site");
    EXPECT_EQ(ring->liHighBidders->getItem(1), "          150  B7");
    EXPECT_EQ(ring->panelControl->lblHighBidAmount->text(), "175");
    EXPECT_EQ(script->highBidder("12"), "On Site");
}

TEST_F(RingEndToEnd, ABidOfFiveTimesTheAskingWarnsOnceAndGoesOnTheSecondPress)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 12"; }, 20000));
    ring->tfOnSiteAmount->setText("875");
    QTest::mouseClick(ring->btOnSiteBid, Qt::LeftButton);
    MBox *warning = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (warning = boxWith("Are you sure you want to place this bid (875) ?")) != nullptr; },
        20000));
    warning->close();
    QTest::mouseClick(ring->btOnSiteBid, Qt::LeftButton);
    ASSERT_TRUE(received("H12|875.0|On Site|"));
    // Requests leave in order: had the first press sent the bid, it would be in the record twice.
    EXPECT_EQ(server.received().count("H12|875.0|On Site|"), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ring->panelControl->lblHighBidAmount->text() == "875"; }, 20000));
}

TEST_F(RingEndToEnd, ThreeCallsSendTheirFramesAndTheClearingFrames)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 12"; }, 20000));
    for (int k = 0; k < 3; ++k)
        QTest::mouseClick(ring->bt123, Qt::LeftButton);
    const QString all(QChar(0x8A));
    const QStringList frames{all + QChar(0x85) + " ", all + QChar(0x86) + " ", all + QChar(0x87) + " ",
                             QStringLiteral("W") + QChar(0xBC) + "~CLEAR",
                             QStringLiteral("M") + QChar(0xBC) + " "};
    ASSERT_TRUE(received(frames.last()));
    const QStringList got = server.received();
    qsizetype at = got.indexOf(frames.first());
    ASSERT_GE(at, 0);
    EXPECT_EQ(got.mid(at, frames.size()), frames);
    EXPECT_FALSE(ring->bt123->isEnabled());
    // The server hands the clearing to every auctioneer, this one too: the mouse-over list is up and empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->liMousesOverBidButtons->isVisible(); }, 20000));
    EXPECT_EQ(ring->liMousesOverBidButtons->countItems(), 0);
}

TEST_F(RingEndToEnd, AnOfferFromTheServerIsBidFromTheOffersList)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrame(script->answer("712").value(0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot 12"; }, 20000));
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
    ASSERT_TRUE(server.sendFrame(script->offer("12", "bob", "300.0")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->liOffers->countItems() == 1; }, 20000));
    EXPECT_EQ(ring->liOffers->getItem(0), "          300  bob");
    EXPECT_TRUE(ring->btOffer2BidList->isVisible());
    QTest::mouseClick(ring->liOffers, Qt::LeftButton, {}, QPoint(20, 4));
    QTest::mouseClick(ring->btOffer2BidList, Qt::LeftButton);
    ASSERT_TRUE(received("F12|175.0|bob|"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ring->liHighBidders->getItem(0) == "          175  bob"; }, 20000));
    // bob holds the high bid now: his own offer is no longer offered.
    EXPECT_EQ(ring->liOffers->countItems(), 0);
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
}

TEST_F(RingEndToEnd, TheStatusPanelsTimeLeftButtonSetsTheTimeLeft)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->btPanel0TimeLeft->isVisible(); }, 20000));
    QTest::mouseClick(app->btPanel0TimeLeft, Qt::LeftButton);
    TimeLeftDialog *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TimeLeftDialog *>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        },
        20000));
    EXPECT_EQ(dialog->lblTitle->text(), "Approximate time left to scheduled auction start");
    EXPECT_FALSE(app->isEnabled());
    dialog->tfTimeLeft->setText("2:30");
    QTest::keyClick(dialog->tfTimeLeft, Qt::Key_Return);
    EXPECT_TRUE(app->isEnabled());
    ASSERT_TRUE(received(QString(QChar(0xA1)) + "9000000"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app->lblPanel0TimeLeftText->text() == AuctioneerApplet::messPanel0ApproxTimeToStart; },
        20000));
    EXPECT_EQ(script->timeLeftText(), "9000000");
}
