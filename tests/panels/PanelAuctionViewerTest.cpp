#include "PanelAuctionViewer.h"
#include "BidderData.h"
#include "Data.h"
#include "ImageReadyEvent.h"
#include "ImgMgr.h"
#include "ListSS.h"
#include "Lot.h"
#include "PictureFixture.h"
#include "RingFixture.h"
#include "Utils.h"
#include "ViewerHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The main window as the viewer sees it: options, the ring's texts and lists, the Lots tab's row and the
// picture folders, all set by the test.
class FakeViewerHost : public ViewerHost
{
public:
    Data model{true, true, true, false};
    bool numbers = true;
    bool fullScreen = false;
    bool bidderInfo = false;
    bool slide = false;
    qint64 intervalMs = 5;
    double rate = 0;
    QString symbol;
    bool numericBidders = false;
    QString closedText;
    QColor alert = Qt::white;
    int mouseOvers = 0;
    QStringList groupRows;
    QString groupCaption;
    int imageRow = -1;
    int lotsTabRow = -1;
    ImgMgr *pictures = nullptr;
    QObject *receiver = nullptr;
    QString dir1, dir2;

    Data &data() override { return model; }
    bool showNumbers() const override { return numbers; }
    bool fullScreenImage() const override { return fullScreen; }
    bool showBidderInfo() const override { return bidderInfo; }
    bool slideShow() const override { return slide; }
    qint64 slideShowIntervalMs() const override { return intervalMs; }
    double exchangeRate() const override { return rate; }
    QString exchangeSymbol() const override { return symbol; }
    bool isNumericBidder() const override { return numericBidders; }
    QString ringClosedLotText() const override { return closedText; }
    QColor ringBidAlertColour() const override { return alert; }
    int ringMouseOvers() const override { return mouseOvers; }
    QStringList ringGroupRows() const override { return groupRows; }
    QString ringGroupCaption() const override { return groupCaption; }
    int ringImageRow() const override { return imageRow; }
    int lotsTabSelectedRow() const override { return lotsTabRow; }
    ImgMgr *imgMgr() override { return pictures; }
    QObject *imageReceiver() override { return receiver; }
    QString localBaseDir1() const override { return dir1; }
    QString localBaseDir2() const override { return dir2; }

    std::shared_ptr<Lot> addLot(const QString &lotNo, const QString &title = QStringLiteral("Chair"))
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = lotNo;
        lot->title = title;
        model.hasLotList = true;
        model.vtLots.append(lot);
        model.htLots.insert(lotNo.toUpper(), lot);
        return lot;
    }
    // A registered Internet bidder with a full record.
    void addBidder(const QString &name, const QString &first, const QString &last, const QString &paddle)
    {
        auto b = std::make_shared<BidderData>();
        b->biddername = name;
        b->firstName = first;
        b->lastName = last;
        b->city = QStringLiteral("Lyon");
        b->state = QStringLiteral("ARA");
        b->country = QStringLiteral("France");
        b->paddleNumber = paddle;
        b->status = QStringLiteral("A");
        model.vtRegBidders.append(b);
        model.htRegBidders.insert(name.toUpper(), b);
        model.hasRegBidderList = true;
    }
    static void bid(Lot &lot, const QString &amount, const QString &bidder)
    {
        lot.vtBids.prepend(OneBid(lot.lotNo, amount, bidder));
        lot.highBid = amount;
        lot.highBidder = bidder;
    }
};

// Stands in for the main window's picture-ready handling: the viewer repaints its picture.
class ReadyForwarder : public QObject
{
public:
    PanelAuctionViewer *viewer = nullptr;
    bool event(QEvent *e) override
    {
        if (e->type() != ImageReadyEvent::TYPE)
            return QObject::event(e);
        if (viewer)
            viewer->repaintImage();
        return true;
    }
};

struct ViewerFixture : ::testing::Test
{
    NbDecScope decimals{0};
    FakeViewerHost host;
    std::unique_ptr<PanelAuctionViewer> viewer;

    PanelAuctionViewer &make()
    {
        viewer = std::make_unique<PanelAuctionViewer>(nullptr, host, 0, 0, 800, 600);
        viewer->setImageConstants();
        viewer->show();
        return *viewer;
    }
    QStringList bidderRows() const
    {
        QStringList rows;
        for (int i = 0; i < viewer->liBiddersInfo->countItems(); ++i)
            rows << viewer->liBiddersInfo->getItem(i);
        return rows;
    }
    static QString tail(const QString &first, const QString &last, const QString &paddle, const QString &name)
    {
        return " " + first + "  " + last + "  Lyon, ARA, France  (" + paddle + ")  " + name;
    }
};

} // namespace

TEST_F(ViewerFixture, TheLotOnSaleInWords)
{
    auto lot = host.addLot("12", "Oak chair");
    lot->asking = "100.0";
    host.model.currLotIdx = 0;
    PanelAuctionViewer &v = make();

    struct Case
    {
        const char *what;
        std::function<void()> set;
        QString title, high, asking, each, converted;
    } cases[] = {
        {"open, no bid", [] {}, "Lot 12 Oak chair", "No bids yet", "100", "", ""},
        {"three, priced each",
         [&] {
             lot->qty = "3.0";
             lot->isPriceEach = "yes";
         },
         "Lot 12 [Qty: 3] Oak chair", "No bids yet", "100", "each", ""},
        {"three for the lot", [&] { lot->isPriceEach = "no"; }, "Lot 12 [Qty: 3] Oak chair", "No bids yet",
         "100", "", ""},
        {"rate 0 with an asking",
         [&] {
             lot->qty = "1.0";
             lot->isPriceEach = "yes";
             host.rate = 0;
             host.symbol = "CAD";
         },
         "Lot 12 Oak chair", "No bids yet", "100", "", ""},
        {"rate 1.36", [&] { host.rate = 1.36; }, "Lot 12 Oak chair", "No bids yet", "100", "",
         Utils::eqApproxSymbol + " 136 CAD"},
        {"a bid",
         [&] {
             FakeViewerHost::bid(*lot, "1500.0", "On Site");
             lot->asking = "0.0";
         },
         "Lot 12 Oak chair", "1,500", "", "", ""},
    };
    for (const Case &c : cases) {
        c.set();
        v.initDisplay();
        EXPECT_EQ(v.lblTitle->text(), c.title) << c.what;
        EXPECT_EQ(v.lblHighBidAmount->text(), c.high) << c.what;
        EXPECT_EQ(v.lblAskingAmount->text(), c.asking) << c.what;
        EXPECT_EQ(v.lblPriceEach->text(), c.each) << c.what;
        EXPECT_EQ(v.lblCurrenciesExchanges->text(), c.converted) << c.what;
        EXPECT_TRUE(v.lblTitle->isVisible()) << c.what;
        EXPECT_TRUE(v.lblAskingAmount->isVisible()) << c.what;
        EXPECT_FALSE(v.lblLotResult->isVisible()) << c.what;
    }

    // Passed without a bid: the result stands in place of the asking row.
    lot->vtBids.clear();
    lot->highBid = "0.0";
    lot->status = "PASS";
    host.closedText = "PASSED";
    v.initDisplay();
    EXPECT_EQ(v.lblHighBidAmount->text(), "No bids");
    EXPECT_TRUE(v.lblLotResult->isVisible());
    EXPECT_EQ(v.lblLotResult->text(), "PASSED");
    EXPECT_FALSE(v.lblAskingAmount->isVisible());

    // No lot on sale: the value labels go.
    host.model.currLotIdx = -1;
    v.initDisplay();
    EXPECT_FALSE(v.lblHighBidAmount->isVisible());
    EXPECT_TRUE(v.shownPictureName().isNull());
}

TEST_F(ViewerFixture, InternetHighBidderIsShownByAliasOrByName)
{
    auto lot = host.addLot("12");
    host.model.currLotIdx = 0;
    host.addBidder("bob", "Bob", "Stone", "12");
    FakeViewerHost::bid(*lot, "150.0", "bob");
    host.model.internetBidderAlias = "Internet";
    PanelAuctionViewer &v = make();

    struct Case
    {
        const char *what;
        QColor alert;
        QString bidder;
        bool numeric;
        QString shown;
    } cases[] = {
        {"alias", Qt::red, "bob", false, "Internet"},
        {"alias, green", Qt::green, "bob", false, "Internet"},
        {"phone bidder by name", Qt::red, "Phone3", false, "Phone3"},
        {"numeric bidders by name", Qt::red, "bob", true, "bob"},
        {"floor bid", Qt::white, "bob", false, ""},
    };
    for (const Case &c : cases) {
        host.alert = c.alert;
        host.numericBidders = c.numeric;
        lot->highBidder = c.bidder;
        v.refreshDisplay();
        EXPECT_EQ(v.lblHighBidder->text(), c.shown) << c.what;
        const QColor expected = c.alert == QColor(Qt::white) ? QColor(Qt::black) : c.alert;
        EXPECT_EQ(v.lblIsInternet->palette().color(QPalette::Window), expected) << c.what;
        EXPECT_EQ(v.lblHighBidder->palette().color(QPalette::Window), expected) << c.what;
    }

    // Sold: the ring's text up to " to ", then the alias.
    host.alert = Qt::red;
    host.numericBidders = false;
    lot->highBidder = "bob";
    lot->status = "SOLD";
    host.closedText = "SOLD to bob for 150 USD";
    v.initDisplay();
    EXPECT_EQ(v.lblLotResult->text(), "SOLD to Internet");

    // With the bidders' details on, the high bidder's line replaces the alias.
    lot->status.clear();
    host.bidderInfo = true;
    v.refreshDisplay();
    EXPECT_EQ(v.lblHighBidder->text(), " bob  Bob Stone  Lyon, ARA, France  (12)  ");
}

TEST_F(ViewerFixture, BiddersListKeepsOneRowPerBidderNewestFirstAndAtMostEight)
{
    host.addLot("12");
    host.model.currLotIdx = 0;
    host.bidderInfo = true;
    for (const char *name :
         {"bob", "jimbob", "carol", "dave", "erin", "frank", "gina", "hank", "ivan", "judy"})
        host.addBidder(name, QString(name).toUpper(), "X", "7");
    PanelAuctionViewer &v = make();
    const BidderData &bob = *host.model.getBidderData("bob");
    const BidderData &jimbob = *host.model.getBidderData("jimbob");

    v.addItem2List("150.0", bob);
    EXPECT_EQ(bidderRows(), (QStringList{"", "             150" + tail("BOB", "X", "7", "bob")}));
    v.addItem2List("1500.0", jimbob);
    v.addItem2List("1600.0", bob); // bob again: his older row goes
    EXPECT_EQ(bidderRows(), (QStringList{"", "           1,600" + tail("BOB", "X", "7", "bob"),
                                         "           1,500" + tail("JIMBOB", "X", "7", "jimbob")}));

    // A name is a whole name: removing bob leaves jimbob, whose name ends with it.
    v.removeBidderFromList("bob");
    EXPECT_EQ(bidderRows(), (QStringList{"", "           1,500" + tail("JIMBOB", "X", "7", "jimbob")}));
    v.removeBidderFromList("BOB");
    EXPECT_EQ(bidderRows().size(), 2);

    // Nine bidders in turn: eight bid rows stay, the oldest is pushed out.
    const QStringList names{"carol", "dave", "erin", "frank", "gina", "hank", "ivan", "judy"};
    int amount = 2000;
    for (const QString &n : names)
        v.addItem2List(QString::number(amount += 10), *host.model.getBidderData(n));
    const QStringList rows = bidderRows();
    ASSERT_EQ(rows.size(), 9);
    EXPECT_TRUE(rows.at(1).endsWith("judy"));
    EXPECT_TRUE(rows.at(8).endsWith("carol"));
    EXPECT_FALSE(rows.join("|").contains("jimbob"));

    // A row clicked is let go at once: the list is for display only.
    const int h = v.liBiddersInfo->getItemHeight();
    QTest::mouseClick(v.liBiddersInfo, Qt::LeftButton, {}, QPoint(30, 2 * h + h / 2));
    EXPECT_EQ(v.liBiddersInfo->getSelectedIndex(), -1);
}

TEST_F(ViewerFixture, BiddersListFollowsTheCurrentLotsBidsAndOffer)
{
    auto lot = host.addLot("12");
    auto other = host.addLot("13");
    host.model.currLotIdx = 0;
    host.bidderInfo = true;
    host.addBidder("bob", "Bob", "Stone", "12");
    host.addBidder("carol", "Carol", "Reed", "14");
    host.addBidder("dave", "Dave", "Hill", "15");
    FakeViewerHost::bid(*lot, "100.0", "bob");
    FakeViewerHost::bid(*lot, "110.0", "On Site");
    FakeViewerHost::bid(*lot, "120.0", "carol");
    lot->addOffer("dave", 90.0, 1.0, "yes", 1);
    PanelAuctionViewer &v = make();

    // Built from the bids (the high bidder is beside the high bid, not in the list) and the best offer.
    v.initDisplay();
    const QString offer = QString(14, u' ') + "90" + tail("Dave", "Hill", "15", "dave");
    EXPECT_EQ(bidderRows(), (QStringList{offer, "             100" + tail("Bob", "Stone", "12", "bob")}));
    EXPECT_TRUE(v.liBiddersInfo->isVisible());
    EXPECT_FALSE(v.lblCurrenciesExchanges->isVisible());

    // A new high bid by bob: carol, outbid, comes in on top; bob's old row goes.
    FakeViewerHost::bid(*lot, "130.0", "bob");
    v.highBidAdded(*lot);
    EXPECT_EQ(bidderRows(), (QStringList{offer, "             120" + tail("Carol", "Reed", "14", "carol")}));

    // Bids and offers on another lot leave the list as it is.
    other->addOffer("carol", 500.0, 1.0, "yes", 2);
    FakeViewerHost::bid(*other, "50.0", "dave");
    FakeViewerHost::bid(*other, "60.0", "bob");
    v.highBidAdded(*other);
    v.updateHighestOfferInList(*other);
    EXPECT_EQ(bidderRows(), (QStringList{offer, "             120" + tail("Carol", "Reed", "14", "carol")}));

    // The offer withdrawn: row 0 empties.
    lot->removeAllOffers();
    v.offerPlaced(*lot);
    EXPECT_EQ(bidderRows().at(0), "");
}

TEST_F(ViewerFixture, PictureAreaFollowsTheOptions)
{
    PanelAuctionViewer &v = make();
    const int ib = v.liBiddersInfo->getItemHeight();
    struct Case
    {
        bool fullScreen, numbers, bidderInfo;
        int imgY0;
        int listY; // -1: the bidders list keeps its place
    } cases[] = {
        {true, false, false, 24 + 2 + 15, -1},
        {false, false, false, 65 + 26 + 15, -1},
        {false, true, false, 131 + 26 + 15, -1},
        {false, false, true, 101 + 6 * ib + 10 + 26 + 15, 101},
        {false, true, true, 167 + 6 * ib + 10 + 26 + 15, 167},
    };
    for (const Case &c : cases) {
        host.fullScreen = c.fullScreen;
        host.numbers = c.numbers;
        host.bidderInfo = c.bidderInfo;
        v.setImageConstants();
        EXPECT_EQ(v.imgY0, c.imgY0) << c.fullScreen << c.numbers << c.bidderInfo;
        EXPECT_EQ(v.rImage, QRect(15, c.imgY0, 800 - 30, 600 - c.imgY0 - 15));
        EXPECT_EQ(v.rImage2, v.rImage.adjusted(-4, -4, 4, 4));
        EXPECT_EQ(v.imgCenterY, c.imgY0 + (600 - c.imgY0 - 15) / 2);
        if (c.listY >= 0) {
            EXPECT_EQ(v.liBiddersInfo->geometry(), QRect(10, c.listY, 780, 6 * ib));
        }
        const int lotsTop = c.listY >= 0 ? c.listY + 6 * ib + 30 : 187;
        EXPECT_EQ(v.liLots->y(), lotsTop);
        EXPECT_EQ(v.liLots->height() % v.liLots->getItemHeight(), 0) << "whole rows";
        EXPECT_FALSE(v.liLots->isVisible());
    }
}

TEST_F(ViewerFixture, GroupShowsItsListUntilTheRingChoosesAMembersPicture)
{
    QTemporaryDir dir;
    host.dir1 = dir.filePath("Small/");
    host.dir2 = dir.filePath("XLarge/");
    ASSERT_TRUE(QDir().mkpath(host.dir1) && QDir().mkpath(host.dir2));
    QFile small(host.dir1 + "21.jpg");
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write(PictureFixture::jpeg(120, 90, Qt::red));
    small.close();
    ReadyForwarder forwarder;
    ImgMgr mgr(&forwarder, "http://127.0.0.1:9/", host.dir1, host.dir2, 0);
    host.pictures = &mgr;
    host.receiver = &forwarder;

    for (const char *no : {"20", "21", "22"}) {
        auto lot = host.addLot(no, QString("Piece ") + no);
        lot->grLotNo = "20";
        lot->grNbLots = 3;
        lot->smallimage = QString(no) + ".jpg";
    }
    host.model.currLotIdx = 0;
    host.groupRows = {"        20 Piece 20", "        21 Piece 21", "        22 Piece 22"};
    host.groupCaption = "Group of 3 lots: 3 times the Bid";
    PanelAuctionViewer &v = make();
    forwarder.viewer = &v;

    v.initDisplay();
    EXPECT_TRUE(v.liLots->isVisible());
    EXPECT_EQ(v.liLots->countItems(), 3);
    EXPECT_EQ(v.liLots->getItem(1), "        21 Piece 21");
    EXPECT_EQ(v.lblTitle->text(), "Group of 3 lots: 3 times the Bid");
    EXPECT_EQ(v.lblTitle->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_TRUE(v.shownPictureName().isNull()) << "the list stands in place of a picture";

    // Row 2 of the ring's picture list (row 0 is the group): the second member, copied to the large folder.
    host.imageRow = 2;
    v.refreshDisplay();
    EXPECT_EQ(v.shownPictureName(), "21.jpg");
    EXPECT_FALSE(v.liLots->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.lblLotNoInGroup->isVisible(); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(host.dir2 + "21.jpg"));
    EXPECT_EQ(v.lblLotNoInGroup->text(), "Lot 21");
    // 120 x 90 fits: drawn at its size, centred, its caption 33 pixels above it.
    EXPECT_EQ(v.lblLotNoInGroup->geometry(), QRect(400 - 200, v.imgCenterY - 45 - 33, 400, 26));

    // No member at that row: nothing drawn.
    host.imageRow = 5;
    v.refreshDisplay();
    EXPECT_EQ(v.shownPictureName(), "");
    EXPECT_FALSE(v.lblLotNoInGroup->isVisible());

    // A row clicked in the group list is let go at once.
    host.imageRow = -1;
    v.refreshDisplay();
    const int h = v.liLots->getItemHeight();
    QTest::mouseClick(v.liLots, Qt::LeftButton, {}, QPoint(30, h + h / 2));
    EXPECT_EQ(v.liLots->getSelectedIndex(), -1);
}

TEST_F(ViewerFixture, PictureNamedOutsideTheFolderIsNeitherCopiedNorAskedFor)
{
    QTemporaryDir dir;
    // The two folders at different depths, so that the same climb leaves one of them.
    host.dir1 = dir.filePath("root/a/b/Small/");
    host.dir2 = dir.filePath("root/XLarge/");
    ASSERT_TRUE(QDir().mkpath(host.dir1) && QDir().mkpath(host.dir2));
    QFile outside(dir.filePath("root/a/x.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(PictureFixture::jpeg(20, 20, Qt::blue));
    outside.close();
    ReadyForwarder forwarder;
    ImgMgr mgr(&forwarder, "http://127.0.0.1:9/", host.dir1, host.dir2, 0);
    host.pictures = &mgr;
    host.receiver = &forwarder;
    auto lot = host.addLot("12");
    lot->smallimage = "../../x.jpg";
    host.model.currLotIdx = 0;
    PanelAuctionViewer &v = make();
    v.initDisplay();
    EXPECT_EQ(v.shownPictureName(), "../../x.jpg");
    QCoreApplication::processEvents(); // the placement that follows the choice
    v.repaint();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.jpg"))) << "written outside the large-picture folder";
    EXPECT_TRUE(mgr.cachedNames().isEmpty());
}

TEST_F(ViewerFixture, SlideShowFromLotFiveOfTenShowsFiveToNineThenFiveAgainWithEachSeriesWhole)
{
    for (int i = 0; i < 10; ++i) {
        auto lot = host.addLot(QString::number(i + 1));
        lot->smallimage = i == 6 ? "s-1-3.jpg" : i == 7 ? "t-2-3.jpg" : QString::number(i) + ".jpg";
    }
    host.model.currLotIdx = 2; // live, another lot is on sale
    host.slide = true;
    host.numbers = false;
    host.lotsTabRow = 5;
    PanelAuctionViewer &v = make();
    QSignalSpy shown(&v, &PanelAuctionViewer::slideShown);
    v.determineSlideShowFirstLotIdxAndInterval();
    v.startScrolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 10; }, 20000));
    v.stopScrolling();
    QStringList seen;
    for (int i = 0; i < 10; ++i)
        seen << shown.at(i).at(0).toString() + ":" + shown.at(i).at(1).toString();
    EXPECT_EQ(seen, (QStringList{"5:5.jpg", "6:s-1-3.jpg", "6:s-2-3.jpg", "6:s-3-3.jpg", "7:t-2-3.jpg",
                                 "8:8.jpg", "9:9.jpg", "5:5.jpg", "6:s-1-3.jpg", "6:s-2-3.jpg"}));
    EXPECT_EQ(v.lblTitle->text(), "Lot " + QString::number(shown.last().at(0).toInt() + 1) + " Chair")
        << "the title follows the slides";

    // The live display stays still while the slide show is ticked.
    const QString title = v.lblTitle->text();
    host.model.currLotIdx = 3;
    v.initDisplay();
    v.refreshDisplay();
    EXPECT_EQ(v.lblTitle->text(), title);

    // A new start begins at the Lots tab's row again.
    shown.clear();
    host.lotsTabRow = 99; // not a lot: from the first lot
    v.determineSlideShowFirstLotIdxAndInterval();
    v.startScrolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 2; }, 20000));
    v.stopScrolling();
    EXPECT_EQ(shown.at(0).at(0).toInt(), 0);
    EXPECT_EQ(shown.at(1).at(0).toInt(), 1);
}
