#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "ImageReadyEvent.h"
#include "ImgMgr.h"
#include "List3.h"
#include "LoginReadyApplet.h"
#include "LotsScript.h"
#include "MBox.h"
#include "PanelControl.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "Picture.h"
#include "PictureFixture.h"
#include "RingScript.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "Utils.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Counts the paint events of a widget that touch an area of it (a picture's).
struct PaintCounter : QObject
{
    int count = 0;
    QRect area;
    PaintCounter(QWidget *w, const QRect &area) : area(area) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && static_cast<QPaintEvent *>(e)->rect().intersects(area))
            ++count;
        return false;
    }
};

// The real main window logged in to the test auction server, whose web side serves the lot pictures:
// lot 12 (a JPEG, high bid 150 by B7), lot 13 (a GIF) and lot 14 (no picture), the auction not started.
struct LotsEndToEnd : ::testing::Test, LoginReadyApplet
{
    QTemporaryDir dir;
    TestAuctionServer server;
    std::unique_ptr<TestHttpServer> web;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<LotsScript> lotsScript = std::make_shared<LotsScript>(ring, "auc1");
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        web = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(web->start());
        ASSERT_TRUE(web->putFile("lots/12.jpg", PictureFixture::jpeg(160, 120, Qt::darkGreen)));
        ASSERT_TRUE(web->putFile("lots/13.gif", PictureFixture::gif(400, 300, Qt::blue)));
        ASSERT_TRUE(web->putFile("logos/noimage.gif", PictureFixture::gif(60, 40, Qt::gray)));

        AuctionStateBuilder b;
        auto l12 = AuctionStateBuilder::LotDesc::make("12", "Oak chair");
        l12.highBid = "150";
        l12.highBidder = "B7";
        l12.asking = "175.0";
        l12.askingInc = "25.0";
        l12.smallimage = "12.jpg";
        l12.bids.append(AuctionStateBuilder::Bid{"B7", "150"});
        auto l13 = AuctionStateBuilder::LotDesc::make("13", "Table");
        l13.smallimage = "13.gif";
        auto l14 = AuctionStateBuilder::LotDesc::make("14", "Rug");
        for (const auto &l : {l12, l13, l14}) {
            b.lots.append(l);
            lotsScript->addLot(l);
        }
        b.currLotIdx = "-1";
        ring->loadState(b);
        ASSERT_TRUE(server.start());
        server.setAuctionState(b.plain());
        server.setRingScript(ring);
        server.setLotsScript(lotsScript);

        open(server.basePort());
        app->serverBaseURL = web->baseUrl();
        app->imgmgr = std::make_unique<ImgMgr>(app.get(), web->baseUrl(), dir.filePath("Small/"),
                                               dir.filePath("XLarge/"), 0);
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        ASSERT_TRUE(server.waitForFrameStartingWith(";")); // the console is ready
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w))
                box->close();
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        web->stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    PanelLots &lots() { return *app->panelLots; }
    bool pictureReady(const QString &name)
    {
        return QTest::qWaitFor([&] { return app->imgmgr->isImageReady(name); }, 10000);
    }
    void clickRow(int row)
    {
        const int h = lots().liLots->getItemHeight();
        QTest::mouseClick(lots().liLots, Qt::LeftButton, {}, QPoint(40, 1 + row * h + h / 2));
    }
    // Answers the boxes up, so that the window takes input again.
    void closeBoxes()
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w); box && box->isVisible())
                box->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->isEnabled(); }, 5000));
    }
    static QStringList boxTexts()
    {
        QStringList out;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w); box && box->isVisible())
                out.append(box->wrappedLines().join(" ").simplified());
        return out;
    }
};

} // namespace

TEST_F(LotsEndToEnd, CatalogueDetailsPicturesAndSendToRing)
{
    // The catalogue filled with its progress texts and shows its first lot with its picture.
    EXPECT_TRUE(lots().isVisible());
    {
        // The later steps of the redisplay write their own progress over the catalogue's.
        QLabel first, second;
        lots().fillLotList(&first, &second);
        EXPECT_EQ(first.text(), "Installing lots...");
        EXPECT_EQ(second.text(), "100%");
    }
    ASSERT_EQ(lots().liLots->countItems(), 3);
    EXPECT_EQ(lots().lblTotalLots->text(), "3 lots");
    EXPECT_EQ(lots().lblSellingCurrency->text(), "Selling currency: USD");
    EXPECT_EQ(lots().lblLotNo->text(), "Lot 12");
    EXPECT_EQ(lots().liHighBidders->getItem(0).simplified(), "150 B7");
    ASSERT_TRUE(pictureReady("../lots/12.jpg"));
    EXPECT_EQ(web->requestedPaths().count("/lots/12.jpg"), 1);

    // A click on a lot shows its details and its picture.
    clickRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblLotNo->text() == "Lot 13"; }, 5000));
    EXPECT_EQ(lots().lblTitle->text(), "Table");
    EXPECT_EQ(lots().pictureName(), "../lots/13.gif");
    ASSERT_TRUE(pictureReady("../lots/13.gif"));
    EXPECT_EQ(app->imgmgr->getImage(app.get(), "../lots/13.gif")->size(), QSize(400, 300));
    clickRow(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblLotNo->text() == "Lot 14"; }, 5000));
    EXPECT_EQ(lots().pictureName(), "../lots/");

    // SEND TO RING opens the selected lot in the ring, with its picture in the control panel.
    clickRow(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblLotNo->text() == "Lot 12"; }, 5000));
    ASSERT_TRUE(lots().btSend2Ring->isEnabled());
    QTest::mouseClick(lots().btSend2Ring, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith("712"));
    PanelRing *panelRing = app->panelRing;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panelRing->isVisible() && panelRing->lblLotNo->text() == "Lot 12"; }, 5000));
    EXPECT_EQ(panelRing->panelControl->pictureName, "../lots/12.jpg");
    EXPECT_FALSE(lots().btSend2Ring->isEnabled()); // it is on the ring now
    EXPECT_TRUE(lots().liHighBidders->isHidden());

    // Sold in the ring: the catalogue's row and the details follow the server's answer.
    QTest::mouseClick(panelRing->btSell, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith("812|150|B7|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().liLots->getItem(0).startsWith("   SOLD "); }, 5000));
    EXPECT_EQ(lots().lblSoldOrPass->text(), "Sold");
    EXPECT_TRUE(lots().btUndo->isEnabled());
}

TEST_F(LotsEndToEnd, APictureThatArrivesRepaintsOnlyThePanelsThatShowIt)
{
    // Lot 13 chosen in the tab while lot 12 is on the ring.
    ASSERT_TRUE(server.sendFrame("712"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->lblLotNo->text() == "Lot 12"; }, 5000));
    clickRow(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblLotNo->text() == "Lot 13"; }, 5000));
    ASSERT_TRUE(pictureReady("../lots/13.gif"));
    ASSERT_TRUE(pictureReady("../lots/12.jpg"));
    PaintCounter lotsPaints(&lots(), lots().r2);
    PaintCounter ringPaints(app->panelRing->panelControl,
                            QRect(PanelControl::PICTURE_X, PanelControl::PICTURE_Y, PanelControl::PICTURE_W,
                                  PanelControl::PICTURE_H));
    for (const char *name : {"../lots/13.gif", "../lots/12.jpg", "image-ready-not-known"}) {
        const bool lotsTab = QString(name) != "../lots/12.jpg";
        const bool ring = QString(name) != "../lots/13.gif";
        // Whatever was pending is painted now, so that only this event's repaints are counted.
        QCoreApplication::processEvents();
        app->repaint();
        lotsPaints.count = ringPaints.count = 0;
        QCoreApplication::postEvent(app.get(), new ImageReadyEvent(nullptr, name));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (!lotsTab || lotsPaints.count > 0) && (!ring || ringPaints.count > 0); }, 10000))
            << name;
        // A repaint that should not come would have been asked for by the same event: whatever it posted
        // is handled now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(lotsPaints.count > 0, lotsTab) << name;
        EXPECT_EQ(ringPaints.count > 0, ring) << name;
    }
}

TEST_F(LotsEndToEnd, AnAskingEqualToTheHighBidIsRefusedAndNothingIsSent)
{
    const int before = int(server.received().size());
    lots().tfAskingAmount->setText("150");
    QTest::keyClick(lots().tfAskingAmount, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return boxTexts().contains("Asking amount must be greater than current high bid for this lot.");
        },
        5000))
        << boxTexts().join(" / ").toStdString();
    EXPECT_EQ(server.received().size(), before);
    EXPECT_EQ(lots().tfAskingAmount->text(), "150");
    closeBoxes();

    // A higher asking goes to the server, whose answer the tab shows.
    lots().tfAskingAmount->setText("300");
    QTest::keyClick(lots().tfAskingAmount, Qt::Key_Return);
    ASSERT_TRUE(server.waitForFrameStartingWith("C12|300.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblAskingAmount->text() == "300"; }, 5000));
    EXPECT_FALSE(server.received().contains("C12|150.0"));
}

TEST_F(LotsEndToEnd, UndoOfTheLastBidComesBackFromTheServer)
{
    // The server took a floor bid of 175 on lot 12 (its answer is what the console shows).
    ASSERT_TRUE(server.sendFrame(ring->answer("712").value(0)));
    ASSERT_TRUE(server.sendFrame(ring->answer("]12|175.0|On Site|200.0|25.0|").value(0)));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            return app->data->getLot("12")->highBid == "175.0";
        },
        5000));
    app->confirmUndo = false;
    QTest::mouseClick(lots().btUndo, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith("&12|175.0|On Site|auc1|"));
    // The bid before it, B7's 150 from the Auction State, is the high bid again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            const auto lot = app->data->getLot("12");
            return lot->highBidder == "B7" && Utils::getdouble(lot->highBid) == 150.0;
        },
        5000));
}
