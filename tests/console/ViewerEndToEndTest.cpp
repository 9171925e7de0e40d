#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "FetchImageDialogThread.h"
#include "ImgMgr.h"
#include "ListSS.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "PS1.h"
#include "PanelAuctionViewer.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "PictureFixture.h"
#include "RingScript.h"
#include "SmallImagesScript.h"
#include "Tabs.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "Utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window logged in to the test auction server, with the server's web side one port above
// the base port (where the small-image archive is asked for): ten lots "1" to "10", each with its picture
// on the web side and in the archive, lot 3 on sale; the archive also holds a hostile entry.
struct ViewerEndToEnd : ::testing::Test, LoginReadyApplet
{
    QTemporaryDir dir;
    TestAuctionServer server;
    std::unique_ptr<TestHttpServer> web;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    SmallImagesScript archive;
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        // The web side at the base port + 1, the session's first port at the base port - 1.
        for (int attempt = 0; attempt < 50 && !web; ++attempt) {
            auto candidate = std::make_unique<TestHttpServer>(dir.filePath("www"));
            if (candidate->start() && candidate->port() > 2 && server.start(quint16(candidate->port() - 2)))
                web = std::move(candidate);
        }
        ASSERT_TRUE(web) << "no free pair of ports";
        AuctionStateBuilder b;
        for (int i = 1; i <= 10; ++i) {
            const QString no = QString::number(i);
            auto lot = AuctionStateBuilder::LotDesc::make(no, "Chair no. " + no);
            lot.smallimage = no + ".jpg";
            lot.asking = "100.0";
            lot.askingInc = "10.0";
            b.lots.append(lot);
            const QByteArray picture = PictureFixture::jpeg(160 + i, 120, QColor::fromHsv(i * 30, 150, 200));
            ASSERT_TRUE(web->putFile("lots/" + no + ".jpg", picture));
            archive.addPicture(no + ".jpg", picture);
        }
        archive.addHostileEntry("../outside.jpg", PictureFixture::jpeg(10, 10, Qt::red));
        ASSERT_TRUE(web->putFile("logos/noimage.gif", PictureFixture::gif(60, 40, Qt::gray)));
        web->setZippedSmallImages([this](const QString &name) { return archive.archive(name); });
        b.auctionTitle = "Sample Sale<br>Test auction server";
        b.currLotIdx = "2";
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("alice"));
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("bob"));
        b.loggedIn = {"alice", "bob"};
        b.nbBidders = "2";
        ring->loadState(b);
        server.setRingScript(ring);

        open(server.basePort(), [this](AuctioneerApplet &a) {
            a.isApplication = true; // the desktop build: the viewer box and the preload button exist
            a.localBaseDir1 = dir.filePath("event/Small/");
            a.localBaseDir2 = dir.filePath("event/XLarge/");
        });
        ASSERT_TRUE(QDir().mkpath(app->localBaseDir1) && QDir().mkpath(app->localBaseDir2));
        app->panelLogin->serverIP = "127.0.0.1";
        app->serverBaseURL = web->baseUrl();
        app->imgmgr =
            std::make_unique<ImgMgr>(app.get(), web->baseUrl(), app->localBaseDir1, app->localBaseDir2, 0);
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->isVisible(); }, 10000));
        ASSERT_TRUE(server.waitForFrameStartingWith(";")); // the console is ready
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w))
                box->close();
        if (app)
            app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        if (web)
            web->stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    PS1 &ps1() { return *app->panelSettings->ps1; }
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void toSettingsPage() { app->tabsRight->showPanel(app->panelSettings); }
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

TEST_F(ViewerEndToEnd, PreloadFillsTheSmallPictureFolderAndRefusesTheHostileEntry)
{
    toSettingsPage();
    ASSERT_TRUE(ps1().btPreloadSmallImg->isVisible());
    ASSERT_TRUE(ps1().btPreloadSmallImg->isEnabled());
    click(ps1().btPreloadSmallImg);
    const QList<FetchImageDialogThread *> dialogs = app->findChildren<FetchImageDialogThread *>();
    ASSERT_EQ(dialogs.size(), 1);
    FetchImageDialogThread &d = *dialogs.first();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Preload lot small images");
    EXPECT_EQ(d.lbl0->text(), "10 distinct images to be fetched from the server.");

    QTest::mouseClick(d.okButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.lbl1->text().startsWith("Total: "); }, 20000));
    EXPECT_EQ(d.lbl1->text(), "Total: 10 files");
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected << QString::number(i) + ".jpg";
    expected.sort();
    EXPECT_EQ(QDir(app->localBaseDir1).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              expected);
    EXPECT_EQ(QDir(dir.filePath("event")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Small", "XLarge"}))
        << "nothing written outside the folder";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("outside.jpg")));
    EXPECT_EQ(archive.askedBy(), QStringList{"auc1"});
    EXPECT_FALSE(d.liLots->getItem(1).contains("not found"));

    // The refusal is told in a box.
    ASSERT_TRUE(QTest::qWaitFor([] { return !boxTexts().isEmpty(); }, 10000));
    const QString box = boxTexts().join(" ");
    EXPECT_TRUE(box.contains("Archive entries not written")) << box.toStdString();
    EXPECT_TRUE(box.contains("../outside.jpg")) << box.toStdString();
}

TEST_F(ViewerEndToEnd, ViewerFillsTheScreenFollowsTheSaleAndClosingReturnsToTheWindow)
{
    toSettingsPage();
    click(ps1().cbxShowNumbers);
    ASSERT_TRUE(ps1().cbxShowNumbers->isChecked());
    const QString titleBefore = app->windowTitle();
    app->setFixedSize(1024, 585); // as the program's window is
    click(ps1().cbxAuctionViewer);
    ASSERT_TRUE(app->panelAuctionViewerShown());
    PanelAuctionViewer *viewer = app->panelAuctionViewer;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(app->panelRing->isVisible());
    EXPECT_FALSE(app->tabsRight->isVisible());
    EXPECT_FALSE(app->panelSettings->isVisible());
    const QRect screen = app->screen()->geometry();
    EXPECT_EQ(viewer->size(), screen.size());
    EXPECT_EQ(app->geometry().size(), screen.size());
    EXPECT_EQ(app->windowTitle(), "Sample Sale / Test auction server  /  Selling currency: USD");

    // The lot on sale, with its picture.
    EXPECT_EQ(viewer->lblTitle->text(), "Lot 3 Chair no. 3");
    EXPECT_EQ(viewer->lblHighBidAmount->text(), "No bids yet");
    EXPECT_EQ(viewer->lblAskingAmount->text(), "100");
    EXPECT_EQ(viewer->shownPictureName(), "3.jpg");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return app->imgmgr->isImageReady(app->localBaseDir2 + "3.jpg"); }, 10000));

    // A bid ('w') and the next lot ('7') reach the screen.
    const QString bid = ring->internetBid("alice");
    ASSERT_TRUE(bid.startsWith("w3|"));
    ASSERT_TRUE(server.sendFrame(bid));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->lblHighBidAmount->text() == "100"; }, 10000));
    EXPECT_EQ(viewer->lblAskingAmount->text(), "110");
    EXPECT_EQ(viewer->lblIsInternet->palette().color(QPalette::Window),
              app->panelRing->lblBidAlert->palette().color(QPalette::Window));
    // An Internet high bid: the signal strip takes the ring's alert colour, the bidder shows by the alias.
    EXPECT_EQ(viewer->lblHighBidder->text(), app->data->internetBidderAlias);
    EXPECT_FALSE(app->data->internetBidderAlias.isEmpty());
    for (const QString &frame : ring->answer("74"))
        ASSERT_TRUE(server.sendFrame(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->lblTitle->text() == "Lot 4 Chair no. 4"; }, 10000));
    EXPECT_EQ(viewer->lblHighBidAmount->text(), "No bids yet");
    EXPECT_EQ(viewer->shownPictureName(), "4.jpg");
    EXPECT_TRUE(boxTexts().isEmpty()) << "nothing pops up over the viewer";

    // Closing the window leaves the viewer: the program goes on in its normal window.
    app->close();
    EXPECT_FALSE(app->panelAuctionViewerShown());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_FALSE(ps1().cbxAuctionViewer->isChecked());
    EXPECT_TRUE(app->panelRing->isVisible());
    EXPECT_TRUE(app->panelSettings->isVisible());
    EXPECT_EQ(app->geometry(), QRect(30, 10, 1024, 585));
    EXPECT_EQ(app->windowTitle(), titleBefore);
    EXPECT_TRUE(app->isVisible());
}

TEST_F(ViewerEndToEnd, SlideShowFromLotFiveOfTenShowsFiveToNineThenFiveAgain)
{
    app->panelLots->liLots->select(5); // rows are lot indexes: index 5 of 10 is lot "6"
    toSettingsPage();
    click(ps1().cbxSlideShow);
    ps1().tfSlideShowInterval->setText("2");
    QTest::keyClick(ps1().tfSlideShowInterval, Qt::Key_Return);
    ASSERT_EQ(ps1().slideShowIntervalMs(), 2000);
    click(ps1().cbxAuctionViewer);
    PanelAuctionViewer *viewer = app->panelAuctionViewer;
    ASSERT_NE(viewer, nullptr);
    // The first slide is posted by the slide show's thread: it is taken once this test's loop runs.
    QSignalSpy shown(viewer, &PanelAuctionViewer::slideShown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 6; }, 60000));
    QStringList seen;
    for (int i = 0; i < 6; ++i)
        seen << shown.at(i).at(0).toString() + ":" + shown.at(i).at(1).toString();
    // Indexes 5 to 9, then 5 again: the lots before the first one are not shown.
    EXPECT_EQ(seen, (QStringList{"5:6.jpg", "6:7.jpg", "7:8.jpg", "8:9.jpg", "9:10.jpg", "5:6.jpg"}));

    // The sale goes on behind it: a bid leaves the slide show as it is.
    ASSERT_TRUE(server.sendFrame(ring->internetBid("alice")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            return app->data->vtLots.at(2)->highBidder == "alice";
        },
        10000));
    EXPECT_EQ(viewer->lblTitle->text().left(4), "Lot ");

    // Leaving the viewer stops the slide show.
    app->close();
    EXPECT_FALSE(app->panelAuctionViewerShown());
    const qsizetype count = shown.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), count);
}

TEST_F(ViewerEndToEnd, BidderInfoListsTheOutbidInternetBidders)
{
    toSettingsPage();
    click(ps1().cbxShowNumbers);
    click(ps1().cbxShowBidderInfo);
    click(ps1().cbxAuctionViewer);
    PanelAuctionViewer *viewer = app->panelAuctionViewer;
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->liBiddersInfo->isVisible());
    EXPECT_FALSE(viewer->lblCurrenciesExchanges->isVisible());

    ASSERT_TRUE(server.sendFrame(ring->internetBid("alice")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->lblHighBidAmount->text() == "100"; }, 10000));
    {
        auto lock = app->data->lock();
        EXPECT_EQ(viewer->lblHighBidder->text(),
                  PanelAuctionViewer::highBidderLine("alice", *app->data->getBidderData("alice")));
    }
    ASSERT_TRUE(server.sendFrame(ring->internetBid("bob")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->lblHighBidAmount->text() == "110"; }, 10000));
    // Bob holds the high bid beside it; alice, outbid, is listed under the (empty) offer row.
    ASSERT_EQ(viewer->liBiddersInfo->countItems(), 2);
    EXPECT_EQ(viewer->liBiddersInfo->getItem(0), "");
    EXPECT_TRUE(viewer->liBiddersInfo->getItem(1).startsWith("             100 "))
        << viewer->liBiddersInfo->getItem(1).toStdString();
    EXPECT_TRUE(viewer->liBiddersInfo->getItem(1).endsWith("alice"));
    app->close();
    EXPECT_FALSE(app->panelAuctionViewerShown());
}
