#include "AutoImgScrollThread.h"
#include "ImageRecorder.h"
#include "ImgMgr.h"
#include "Label2.h"
#include "List2.h"
#include "ListSS.h"
#include "OneTab.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "PanelImage.h"
#include "PictureFixture.h"
#include "RingFixture.h"
#include "Tabs.h"
#include "TestHttpServer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// A ring in a window: lot 12 open, lot 14 with three pictures, lots 20 to 22 a group headed by 20.
class RingMessagesTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeRingHost host;
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::shared_ptr<Lot> lot12, lot14, lot20;

    void SetUp() override
    {
        window.resize(1024, 585);
        lot12 = host.addLot("12", "Oak chair");
        lot12->asking = "175.0";
        lot12->askingInc = "25.0";
        lot14 = host.addLot("14", "Rug");
        lot14->smallimage = "rug-1-3.jpg";
        lot20 = host.addLot("20", "Tea set");
        auto cup = host.addLot("21", "Cup");
        auto saucer = host.addLot("22", "Saucer");
        saucer->qty = "2.0";
        for (const auto &l : {lot20, cup, saucer}) {
            l->grLotNo = "20";
            l->grNbLots = 3;
        }
        host.open("12");
        ring = std::make_unique<PanelRing>(&window, host, true, 585);
        window.show();
        show(Opcodes::startSellingOneLot);
    }
    PanelControl &pc() { return *ring->panelControl; }
    void show(char16_t c) { ring->displayCurrentLot(c, ' '); }
    void open(const QString &lotNo)
    {
        host.open(lotNo);
        show(Opcodes::startSellingOneLot);
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

TEST_F(RingMessagesTest, StandardMessageSendsTheCaptionThenTakesTheNextDotRow)
{
    host.messages = {"Going once", ".A", ".B"};
    host.selectedMessage = 1;
    ring->btSendStandardMessSetLabel("A");
    click(ring->btSendStandardMess);
    EXPECT_EQ(ring->btSendStandardMess->text(), "B");
    EXPECT_EQ(host.selectedMessage, 2);
    // From the last row the search starts again at the top, past the plain message.
    click(pc().btSendMessage);
    EXPECT_EQ(ring->btSendStandardMess->text(), "A");
    EXPECT_EQ(host.selectedMessage, 1);
    EXPECT_EQ(host.sent, QStringList({"MKA", "MKB"}));
    // Without canned messages the caption stays.
    host.messages.clear();
    click(ring->btSendStandardMess);
    EXPECT_EQ(host.sent.last(), "MKA");
    EXPECT_EQ(ring->btSendStandardMess->text(), "A");
}

TEST_F(RingMessagesTest, TimeLeftMessageDialogAndNotOnlineSale)
{
    EXPECT_FALSE(ring->btSendMessWithNeedResponse->isEnabled()); // nobody to write to
    host.model.vtBidders = {"alice"};
    show(Opcodes::bidderIn);
    click(ring->btTimeLeft);
    click(ring->btSendMessWithNeedResponse);
    click(ring->btNAO);
    EXPECT_EQ(host.ringCalls, QStringList({"time left dialog", "message dialog"}));
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::setNAO) + "yes"});
    // Before the start the time left may be set; after the end it may not.
    host.model.currLotIdx = -1;
    ring->action(ring->btTimeLeft);
    host.model.currLotIdx = -2;
    ring->action(ring->btTimeLeft);
    EXPECT_EQ(host.ringCalls.count("time left dialog"), 2);
    EXPECT_EQ(host.popups, QStringList{"LYou can't set the Time Left, the Auction is finished."});
}

TEST_F(RingMessagesTest, ImageChoiceTellsTheAuctioneersAndForALotTheBidders)
{
    open("14");
    ListSS *images = pc().liImages;
    ASSERT_EQ(images->countItems(), 3);
    images->select(2); // as the auctioneer's choice of the third row does
    ring->action(images, 2);
    // "+" on the last row shows the first picture; the selection waits for the server's echo.
    click(pc().btNextImage);
    EXPECT_EQ(images->getSelectedIndex(), 2);
    const QString w = "W" + code(Opcodes::showThisImage), m = "M" + code(Opcodes::showThisImage);
    EXPECT_EQ(host.sent,
              QStringList({w + "14|2|", m + "14|rug-3-3.jpg|", w + "14|0|", m + "14|rug-1-3.jpg|"}));

    // A group head tells the auctioneers only.
    host.sent.clear();
    open("20");
    ASSERT_EQ(pc().liImages->getItem(0), "G");
    click(pc().btNextImage);
    EXPECT_EQ(host.sent, QStringList{w + "20|1|"});
}

TEST_F(RingMessagesTest, GroupHeadListsItsLotsInTheGroupPage)
{
    PanelImage *page = ring->panelImage;
    EXPECT_FALSE(page->liLots->isVisibleTo(page));
    open("20");
    EXPECT_EQ(ring->tabs->tabList().at(1)->tabText(), "Group");
    ASSERT_EQ(page->liLots->count(), 3);
    EXPECT_TRUE(page->lblNbLots->text().startsWith("Group of 3 lots: "));
    EXPECT_EQ(page->liLots->item(0)->text(), "        20 Tea set");
    EXPECT_EQ(page->liLots->item(2)->text(), "        22 [Qty: 2] Saucer");
    EXPECT_TRUE(page->liLots->isVisibleTo(page));
    // Choosing a lot shows it in the Lots tab; the program's own filling chose nothing.
    EXPECT_TRUE(host.ringCalls.isEmpty());
    page->action(page->liLots, 1);
    EXPECT_EQ(host.ringCalls, QStringList{"lots tab 21"});

    lot20->grChoiceLotType = "C";
    show(Opcodes::startSellingOneLot);
    EXPECT_TRUE(page->lblNbLots->text().startsWith("Choice of 3 lots: Up to "));
    open("12");
    EXPECT_EQ(ring->tabs->tabList().at(1)->tabText(), "Image");
    EXPECT_FALSE(page->liLots->isVisibleTo(page));
    EXPECT_EQ(page->liLots->count(), 0);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingMessagesTest, ImagePageShowsTheLotsPictureOrSaysWhyNot)
{
    QTemporaryDir dir;
    TestHttpServer web(dir.filePath("www"));
    ASSERT_TRUE(web.start());
    ImageRecorder receiver;
    ImgMgr mgr(&receiver, web.baseUrl(), dir.filePath("Small/"), dir.filePath("XLarge/"), 0);
    host.pictures = &mgr;
    host.pictureReceiver = &receiver;
    ASSERT_TRUE(web.putFile("lots/12.jpg", PictureFixture::jpeg(120, 90, Qt::blue)));
    ASSERT_TRUE(web.putFile("lots/bad.jpg", QByteArray("not a picture")));
    PanelImage *page = ring->panelImage;
    auto shows = [&](const QStringList &lines) {
        return QTest::qWaitFor([&] { return page->pictureLines() == lines; }, 10000);
    };
    lot12->smallimage = "12.jpg";
    EXPECT_TRUE(shows({})) << page->pictureLines().join('|').toStdString(); // drawn
    lot12->smallimage = "bad.jpg";
    EXPECT_TRUE(shows({"Error loading image.", "Image format may not be supported."}))
        << page->pictureLines().join('|').toStdString();
    // No picture, and no placeholder picture on the web site either.
    lot12->smallimage.clear();
    EXPECT_TRUE(shows({"No image"})) << page->pictureLines().join('|').toStdString();
    web.stop();
}

TEST_F(RingMessagesTest, ScrollBoxStepsThroughThePicturesAndAPlainLotStopsIt)
{
    open("14");
    QTest::mouseClick(pc().cbxScrollImages, Qt::LeftButton);
    EXPECT_TRUE(ring->autoImgScrollThread->isScrolling());
    // The first step comes at once, on the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !host.sent.isEmpty(); }, 10000));
    EXPECT_EQ(host.sent.first(), "W" + code(Opcodes::showThisImage) + "14|1|");
    QTest::mouseClick(pc().cbxScrollImages, Qt::LeftButton);
    EXPECT_FALSE(ring->autoImgScrollThread->isScrolling());
    QTest::mouseClick(pc().cbxScrollImages, Qt::LeftButton);
    EXPECT_TRUE(ring->autoImgScrollThread->isScrolling());
    open("12"); // no pictures to step through
    EXPECT_FALSE(ring->autoImgScrollThread->isScrolling());
    open("14"); // the box is still on: scrolling resumes
    EXPECT_TRUE(ring->autoImgScrollThread->isScrolling());
}

// ---------------------------------------------------------------------------------------------
// The scroll thread on its own

TEST(AutoImgScrollThreadTest, ScrollOnStepsAtOnceThenEveryIntervalOffStopsTheSteps)
{
    QObject receiver;
    std::atomic<int> steps{0};
    bool onGuiThread = true;
    AutoImgScrollThread thread(
        &receiver,
        [&] {
            onGuiThread = onGuiThread && QThread::currentThread() == receiver.thread();
            ++steps;
        },
        5);
    thread.start();
    thread.startScrolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps >= 3; }, 10000));
    thread.stopScrolling();
    QCoreApplication::processEvents(); // a step posted before the switch is dropped
    const int stopped = steps;
    QTest::qWait(50);
    EXPECT_EQ(steps, stopped);
    EXPECT_TRUE(onGuiThread);
}

TEST(AutoImgScrollThreadTest, SwitchingOnCutsALongWaitShort)
{
    QObject receiver;
    int steps = 0;
    AutoImgScrollThread thread(
        &receiver, [&] { ++steps; }, 3'600'000);
    thread.start();
    thread.startScrolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 1; }, 10000));
    thread.stopScrolling();
    thread.startScrolling(); // the hour-long wait ends now
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 2; }, 10000));
}

TEST(AutoImgScrollThreadTest, TheStepNeverHoldsTheThreadsLockAndALateStepIsDropped)
{
    QObject receiver;
    int steps = 0;
    std::unique_ptr<AutoImgScrollThread> thread;
    // The step switches scrolling off from the window's thread, as the auctioneer may while a step runs.
    thread = std::make_unique<AutoImgScrollThread>(
        &receiver,
        [&] {
            ++steps;
            thread->stopScrolling();
        },
        3'600'000);
    thread->start();
    thread->startScrolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return steps == 1; }, 10000));
    EXPECT_FALSE(thread->isScrolling());

    // A step on its way when the thread goes is dropped, not run on a thread object that is gone.
    thread->startScrolling();
    thread.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, 1);
}
