#include "DispatchFixture.h"

#include "AuctionStateBuilder.h"
#include "ByteArrayFrameInput.h"
#include "IncMap.h"

#include "CountDownThread.h"
#include "List3.h"
#include "Opcodes.h"
#include "PanelControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lots 12 (high bid 150 by the on-site bidder B7) and 13; the registered bidder alice.
class DispatchTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeDispatchHost host{true}; // offers in use, as in the states the builder writes
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;
    std::shared_ptr<Lot> lot12, lot13;

    void SetUp() override
    {
        lot12 = host.addLot("12", "Oak chair");
        lot12->asking = "175.0";
        lot12->askingInc = "25.0";
        host.addBid(*lot12, "150.0", "B7");
        lot13 = host.addLot("13", "Table");
        host.addInternetBidder("alice");
        host.model.currLotIdx = -1;
        window.resize(1024, 585);
        ring = std::make_unique<PanelRing>(&window, static_cast<RingHost &>(host), true, 585);
        host.panel = ring.get();
        dispatch = std::make_unique<AuctioneerAppletDispatch>(host);
    }
    void in(char16_t code, const QString &text, const QStringList *batch = nullptr)
    {
        dispatch->processInput(code, text, batch);
    }
    void clear()
    {
        host.calls.clear();
        host.popups.clear();
        host.sent.clear();
    }
};

} // namespace

TEST_F(DispatchTest, StartSellingOpensTheLotInTheRing)
{
    host.model.isStopBids = true;
    host.model.timeLeft = 5000;
    in(Opcodes::startSellingOneLot, "12");
    EXPECT_EQ(host.model.currLotIdx, 0);
    EXPECT_FALSE(host.model.isStopBids);
    EXPECT_EQ(host.model.timeLeft, 0); // the auction has started
    EXPECT_EQ(host.model.lastBidTime, host.now);
    EXPECT_EQ(dispatch->timeLastBid.load(), AuctioneerAppletDispatch::NEVER);
    EXPECT_EQ(ring->lblLotNo->text(), "Lot 12");
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "150 B7");
    EXPECT_TRUE(host.has("ring shown"));
    EXPECT_TRUE(host.has("status hidden"));
    EXPECT_TRUE(host.has("close sale dialog"));
    EXPECT_TRUE(host.sent.isEmpty());

    clear();
    in(Opcodes::startSellingOneLot, "99");
    EXPECT_EQ(host.popups, QStringList{"LStart selling a lot: invalid lot number=99"});
    EXPECT_EQ(host.model.currLotIdx, 0);
}

TEST_F(DispatchTest, SoldMarksTheLotUpdatesTheRingTheBuyerAndNext)
{
    in(Opcodes::startSellingOneLot, "12");
    host.addBid(*lot12, "200.0", "alice");
    clear();
    in(Opcodes::lotSOLD, "12|200.0|alice|1200.0|5000|auc1|");
    EXPECT_EQ(lot12->status, "SOLD");
    EXPECT_EQ(lot12->highBid, "200.0");
    const auto alice = host.model.getBidderData("ALICE");
    EXPECT_EQ(alice->totalPurchases, "1200.0");
    EXPECT_EQ(alice->creditLimit, "5000");
    EXPECT_TRUE(host.has("totals alice"));
    EXPECT_EQ(ring->lblSoldOrPass->text(), "SOLD for 200 USD to alice");
    EXPECT_FALSE(ring->btSell->isEnabled());
    EXPECT_EQ(ring->btNext->text(), "Next (13)");
    EXPECT_TRUE(ring->btNext->isEnabled());
    EXPECT_EQ(host.countPrefix("credit"), 0); // the credit check is off
    EXPECT_TRUE(host.sent.isEmpty());         // no robot: nobody presses Next
}

TEST_F(DispatchTest, ConditionalSaleAndPass)
{
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::lotSOLD2, "12|150.0|B7|0|0|auc1|");
    EXPECT_EQ(lot12->status, "(SOLD)");
    EXPECT_EQ(ring->lblSoldOrPass->text(), "(SOLD) for 150 USD to B7");

    in(Opcodes::startSellingOneLot, "13");
    host.addBid(*lot13, "80.0", "alice");
    in(Opcodes::lotPASS, "13|80.0|alice|999.0|1|auc1|");
    EXPECT_EQ(lot13->status, "PASS");
    EXPECT_EQ(host.model.getBidderData("alice")->totalPurchases, "0.0"); // a pass buys nothing
    EXPECT_EQ(ring->lblSoldOrPass->text(), "PASS");
}

TEST_F(DispatchTest, SaleOfALotThatIsNotCurrentOrIsMalformedChangesNothing)
{
    in(Opcodes::startSellingOneLot, "12");
    clear();
    in(Opcodes::lotSOLD, "13|150.0|B7|0|0|auc1|");
    in(Opcodes::lotSOLD, "12");
    in(Opcodes::lotSOLD, "");
    EXPECT_TRUE(lot12->status.isEmpty());
    EXPECT_TRUE(lot13->status.isEmpty());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(DispatchTest, CreditLimitWarningOnlyForTheSellingAuctioneer)
{
    host.creditLimit = true;
    struct Row
    {
        QString purchases, limit, auctioneer;
        bool warns;
    };
    const Row rows[] = {
        {"10.0", "0", "auc1", true},
        {"10.0", "0", "AUC1", true},
        {"0.0", "0", "auc1", false},
        {"500.0", "500", "auc1", false},
        {"600.0", "500", "auc2", false},
        {"600.0", "500", "auc1", true},
        {"3000000000.0", "2147483647", "auc1", false},
        {"5000000000.0", "4000000000", "auc1", true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE((r.purchases + " " + r.limit + " " + r.auctioneer).toStdString());
        lot12->status.clear();
        in(Opcodes::startSellingOneLot, "12");
        host.addBid(*lot12, "200.0", "alice");
        clear();
        in(Opcodes::lotSOLD, "12|200.0|alice|" + r.purchases + "|" + r.limit + "|" + r.auctioneer + "|");
        EXPECT_EQ(host.countPrefix("credit"), r.warns ? 1 : 0);
    }
    EXPECT_TRUE(host.calls.contains("credit 12 200.0 alice 5e+09 4000000000"));
}

TEST_F(DispatchTest, RobotPressesNextAfterASaleAndSellsAfterEnoughBids)
{
    host.robot = 3;
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::lotSOLD, "12|150.0|B7|0|0|auc1|");
    EXPECT_EQ(host.sent, QStringList{"713"});
    in(Opcodes::startSellingOneLot, "13");
    clear();

    const QStringList one{"w13|10.0|alice|20.0|10.0||0.0|0|"};
    in(Opcodes::highBidUpdate, "", &one);
    const QStringList two{"w13|20.0|On Site|30.0|10.0|alice|-1|-1|"};
    in(Opcodes::highBidUpdate, "", &two);
    EXPECT_TRUE(host.sent.isEmpty()); // two bids, the robot waits for three
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "20 On Site");
    EXPECT_EQ(lot13->asking, "30.0");
    host.now += 5000;
    const QStringList three{"w13|30.0|alice|40.0|10.0|On Site|0.0|0|"};
    in(Opcodes::highBidUpdate, "", &three);
    EXPECT_EQ(host.sent, QStringList{"813|30.0|alice|"});
    EXPECT_EQ(dispatch->timeLastBid.load(), host.now);
    // A pass is not followed by Next.
    clear();
    in(Opcodes::lotPASS, "13|30.0|alice|");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(DispatchTest, RobotTurnsCancelledSaleNoticesIntoPresses)
{
    host.robot = 2;
    in(Opcodes::startSellingOneLot, "12");
    dispatch->pop("LSelling of lot 12 was cancelled by the server because meanwhile another bid came in.");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(host.sent, QStringList{"812|150.0|B7|"});
    clear();
    dispatch->pop("LSelling of lot 12 was cancelled because the lot status is SOLD");
    EXPECT_TRUE(host.sent.isEmpty()); // still open: nothing to do
    EXPECT_TRUE(host.popups.isEmpty());
    host.robot = 0;
    dispatch->pop("LSelling of lot 12 was cancelled because the lot status is SOLD");
    EXPECT_EQ(host.popups.size(), 1);
}

TEST_F(DispatchTest, AskingAndIncrementArmsAndTheirErrors)
{
    in(Opcodes::startSellingOneLot, "12");
    struct Row
    {
        char16_t code;
        QString text;
        QString popup;
    };
    const QString c = "LInternal error: changing the Asking amount";
    const QString d = "LInternal error: changing the Increment amount";
    const QString both = "LInternal error: changing the Asking and Increment amounts";
    const Row errors[] = {
        {Opcodes::askingUpdate, "", c + ", the lot number is missing."},
        {Opcodes::askingUpdate, "12", c + ", the Asking amount is missing."},
        {Opcodes::incUpdate, "12", d + ", the Asking amount is missing."},
        {Opcodes::askingAndIncUpdate, "12|300.0", both + ", the Increment amount is missing."},
        {Opcodes::askingUpdate, "99|300.0", c + ". The lot number is invalid: 99"},
        {Opcodes::askingAndIncUpdate, " 98 |300.0|5.0", both + ". The lot number is invalid: 98"},
    };
    for (const Row &r : errors) {
        SCOPED_TRACE(r.text.toStdString());
        clear();
        in(r.code, r.text);
        EXPECT_EQ(host.popups, QStringList{r.popup});
        EXPECT_EQ(lot12->asking, "175.0");
        EXPECT_EQ(lot12->askingInc, "25.0");
    }
    clear();
    in(Opcodes::askingUpdate, "12| 300.0 ");
    EXPECT_EQ(lot12->asking, "300.0");
    EXPECT_EQ(ring->panelControl->liAsking->getItem(0).simplified(), "300");
    in(Opcodes::incUpdate, "12|50.0");
    EXPECT_EQ(lot12->askingInc, "50.0");
    EXPECT_EQ(ring->panelControl->lblIncAmount->text(), "50");
    in(Opcodes::askingAndIncUpdate, "12|400.0|100.0");
    EXPECT_EQ(lot12->asking, "400.0");
    EXPECT_EQ(lot12->askingInc, "100.0");
    EXPECT_EQ(ring->panelControl->liAsking->getItem(1).simplified(), "500");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_TRUE(host.sent.isEmpty()); // the program's own list changes send nothing
}

TEST_F(DispatchTest, ReserveQuantityStopBidsAndNotOnline)
{
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::reserveUpdate, "12|500.0");
    EXPECT_EQ(lot12->reserve, "500.0");
    EXPECT_EQ(ring->lblReserveAmount->text(), "Reserve 500");
    EXPECT_FALSE(ring->btSell->isEnabled()); // 150 is below the reserve

    lot12->qtyChoice = "yes";
    in(Opcodes::updateQtyAndEach, "12|3.0|no|<b>x</b>");
    EXPECT_EQ(lot12->qty, "3.0");
    EXPECT_EQ(lot12->isPriceEach, "no");
    EXPECT_EQ(lot12->html, "<b>x</b>");
    EXPECT_EQ(lot12->qtyChoice, "no");
    EXPECT_EQ(ring->lblTitle->text(), "[Qty: 3] Oak chair");

    in(Opcodes::stopBids, "TRUE");
    EXPECT_TRUE(host.model.isStopBids);
    EXPECT_TRUE(ring->panelControl->cbxStopBids->isChecked());
    in(Opcodes::stopBids, "no");
    EXPECT_FALSE(host.model.isStopBids);

    clear();
    in(Opcodes::setNAO, "yes");
    EXPECT_TRUE(host.model.isNAO);
    EXPECT_TRUE(host.has("ring hidden"));
    EXPECT_TRUE(host.has("NAO Switch to online sale 1 0"));
    clear();
    in(Opcodes::setNAO, "no");
    EXPECT_FALSE(host.model.isNAO);
    EXPECT_TRUE(host.has("ring shown")); // selling starts again for the current lot
    EXPECT_FALSE(host.has("close sale dialog"));
}

TEST_F(DispatchTest, LotDataOpensTheEditPageInPiecesWithThePasswordThroughTheLocalPage)
{
    QStringList f;
    for (int k = 1; k <= 17; ++k)
        f << QStringLiteral("f%1").arg(k);
    f[14] = "a<br>b";
    in(Opcodes::lotData, f.join("|") + "|");
    // The page needs the password, so it never goes the way of an ordinary page.
    EXPECT_EQ(host.countPrefix("doc "), 0);
    ASSERT_EQ(host.countPrefix("secret doc "), 1);
    EXPECT_EQ(host.calls.last(), "secret doc auctioneer/editlots.htm?"
                                 "auc1%7Csecret%7Cf1%7Cf2%7Cf3%7Cf5%7Cf16%7Ca%0D%0Ab%7Cf17%7C9000%7C");

    // A query longer than 170 characters is cut into pieces joined by "&"; blanks are %20.
    clear();
    f[0] = QString(170, 'x');
    f[1] = "a b";
    in(Opcodes::lotData, f.join("|"));
    const QString longPage = host.calls.last();
    EXPECT_EQ(longPage.count('&'), 1);
    EXPECT_TRUE(longPage.contains("a%20b"));
    EXPECT_FALSE(longPage.contains('+'));
}

TEST_F(DispatchTest, SmallImageErrorAndShowImage)
{
    in(Opcodes::errSmallImage, "timeout");
    EXPECT_EQ(host.popups,
              QStringList{"L*** Message from server ***\n\nError while fetching the lot small images:\n\n"
                          "timeout"});
    in(Opcodes::showThisImage, "x|7"); // no such row: nothing selected, nothing breaks
    EXPECT_EQ(ring->panelControl->liImages->getSelectedIndex(), -1);
}

TEST_F(DispatchTest, FullRedisplayByStateOfTheAuction)
{
    in(Opcodes::auctionState2, "");
    EXPECT_TRUE(host.has("status message " + dispatch->useSend2RingMess));
    EXPECT_TRUE(host.has("tab Lots"));
    EXPECT_EQ(host.countPrefix("status countdown"), 0); // 0xAA never touches the countdowns

    clear();
    host.model.timeLeft = 60000;
    in(Opcodes::auctionState, "");
    EXPECT_TRUE(host.has("status countdown 60000 " + dispatch->messPanel0ApproxTimeToStart));

    clear();
    host.model.currLotIdx = 1;
    in(Opcodes::auctionState2, "");
    EXPECT_EQ(ring->lblLotNo->text(), "Lot 13");
    EXPECT_TRUE(host.has("ring shown"));

    clear();
    host.model.currLotIdx = -2;
    in(Opcodes::auctionState, "");
    EXPECT_TRUE(host.has("status lines Auction finished|"));
    EXPECT_TRUE(host.has("tab Settings"));
    EXPECT_TRUE(host.has("ring hidden"));
}

TEST_F(DispatchTest, RobotNoteOnEveryAuctionStateNeverOnRedisplay)
{
    host.robot = 2;
    in(Opcodes::auctionState, "");
    in(Opcodes::auctionState2, "");
    in(Opcodes::auctionState, "");
    EXPECT_EQ(
        host.popups.count("LNote: in Robot Bidder mode, it takes at least 2 bidders for the auctioneer to "
                          "automatically bid."),
        2);
}

TEST_F(DispatchTest, EndOfAuctionLogoutAndTimeLeft)
{
    host.model.vtBidders = {"alice"};
    in(Opcodes::startSellingOneLot, "12");
    clear();
    in(Opcodes::auctioneerLogout, "bye"); // not a demonstration auction
    EXPECT_EQ(host.model.currLotIdx, 0);
    EXPECT_TRUE(host.popups.isEmpty());

    in(Opcodes::setTimeLeft, "0");
    EXPECT_TRUE(host.has("status countdown 0 "));
    in(Opcodes::setTimeLeft, "90000");
    EXPECT_TRUE(host.has("status countdown 90000 " + dispatch->messPanel0ApproxTimeToResume));
    EXPECT_GT(ring->cdThread->getTimeLeft(), 0);

    clear();
    in(Opcodes::auctionFinish, "");
    EXPECT_EQ(host.model.currLotIdx, -2);
    EXPECT_TRUE(host.model.vtBidders.isEmpty());
    EXPECT_TRUE(host.has("tab Settings"));
    EXPECT_TRUE(host.has("bidders removed"));
    EXPECT_TRUE(host.has("timed box off"));

    in(Opcodes::setTimeLeft, "5000"); // finished: both cleared
    EXPECT_EQ(ring->cdThread->getTimeLeft(), 0);

    host.demo = true;
    in(Opcodes::auctioneerLogout, "Demo over");
    EXPECT_EQ(host.model.currLotIdx, Data::WAITING_FOR_STATE);
    EXPECT_EQ(host.popups.last(), "LDemo over");
}

TEST_F(DispatchTest, TimedAuctionSettingsOnlyBeforeTheStart)
{
    in(Opcodes::startSellingOneLot, "12");
    clear();
    in(Opcodes::setTimedAuctionTimeLeftAndSettings, "anything");
    EXPECT_EQ(host.logLines.size(), 1);
    EXPECT_TRUE(host.logLines.first().endsWith("data.currLotIdx==0"));
    EXPECT_TRUE(host.calls.isEmpty());

    in(Opcodes::takeControlOverTimedAuction, "yes");
    in(Opcodes::takeControlOverTimedAuction, "maybe");
    in(Opcodes::takeControlOverTimedAuction, "no");
    EXPECT_EQ(host.calls, QStringList({"timed box on", "timed box off"}));
}

TEST_F(DispatchTest, TimedAuctionSkipAndElapsedTime)
{
    TimedAuctionSettings &s = *host.model.timedAuctionSettings;
    s.isTimedAuction = true;
    s.timedAuctionSellingDelay = 30;
    s.timedAuctionPassOrSkipDelay = 60;
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::lotSkipped, "");
    EXPECT_TRUE(lot12->status.isEmpty()); // shown as skipped, kept open
    EXPECT_EQ(ring->lblSoldOrPass->text(), "SKIPPED");

    in(Opcodes::setTimedAuctionTimeElapsedForCurrentLotInSecs, "10");
    const qint64 left = ring->cdThread->getTimeLeft();
    EXPECT_LE(left, 20000); // has a bid: the selling delay 30 less the 10 elapsed
    EXPECT_GT(left, 10000);
    in(Opcodes::setTimedAuctionTimeElapsedForCurrentLotInSecs, "45");
    EXPECT_LE(ring->cdThread->getTimeLeft(), 20000); // past the delay: unchanged
}

TEST_F(DispatchTest, CodesOutsideTheRangeAndOtherFamiliesChangeNothing)
{
    in(Opcodes::startSellingOneLot, "12");
    clear();
    for (char16_t code : {char16_t(0x00), char16_t(0x20), char16_t(0xD7), char16_t(0xFF), char16_t(0x100),
                          char16_t(0xFFFF), char16_t(0x138)}) {
        in(code, "12|150.0|B7|0|0|auc1|");
        in(code, "13");
    }
    // In range, but arms of other families or ignored codes.
    for (char16_t code : {Opcodes::placeBidLeft, Opcodes::undoSale, Opcodes::showHelp, char16_t(0x22),
                          Opcodes::resetData, Opcodes::TestNIOFW}) {
        in(code, "12|150.0|B7|0|0|auc1|");
    }
    EXPECT_TRUE(lot12->status.isEmpty());
    EXPECT_EQ(host.model.currLotIdx, 0);
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(DispatchTest, LotRecordArmsAddAndEditLots)
{
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::addLot, "C|14|Lamp|E|h|14.jpg|1.0|yes|0.0||0.0|0.0||0.0|0.0|");
    ASSERT_NE(host.model.getLot("14"), nullptr);
    in(Opcodes::addLot, "C|16|Vase|E|h|default.jpg|1.0|yes|0.0||0.0|0.0||0.0|0.0|");
    EXPECT_TRUE(host.has("flush ../lots/default.jpg"));
    in(Opcodes::addLot, "C|15|T"); // refused: nothing added, nothing shown
    EXPECT_EQ(host.model.getLot("15"), nullptr);
    EXPECT_TRUE(host.popups.isEmpty());

    lot12->smallimage = "old12.jpg";
    in(Opcodes::editLot, "C|12|Walnut chair|E|h|12.jpg|1.0|yes|150.0|B7|175.0|25.0||0.0|0.0|");
    EXPECT_EQ(lot12->title, "Walnut chair");
    EXPECT_TRUE(host.has("flush ../lots/old12.jpg")); // the new picture is loaded afresh
    EXPECT_EQ(ring->lblTitle->text(), "Walnut chair  E");
    in(Opcodes::editLot, "C|99|T|E|h|s|1.0|yes|0.0||0.0|0.0||0.0|0.0|");
    EXPECT_EQ(host.popups, QStringList{"LAn error occured while trying to update data for the lot."});
}

TEST_F(DispatchTest, UndoArmsReopenTheLotOrRemoveTheBid)
{
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::lotSOLD, "12|150.0|alice|150.0|1000|auc1|");
    ASSERT_EQ(lot12->status, "SOLD");
    clear();
    in(Opcodes::undoLotStatus, "x|alice|0.0|1000|12|");
    EXPECT_TRUE(lot12->status.isEmpty());
    EXPECT_EQ(host.model.getBidderData("alice")->totalPurchases, "0.0");
    EXPECT_TRUE(host.has("totals alice"));
    EXPECT_TRUE(ring->rect1Panel->isVisibleTo(ring.get()));
    EXPECT_FALSE(ring->btNext->isEnabled());

    clear();
    in(Opcodes::undoLotStatus, "x|-1|||99|");
    in(Opcodes::undoLotBid, "12|150.0|B7");
    EXPECT_EQ(host.popups,
              QStringList(
                  2,
                  "LAn error occured while receiving the undo command from the server, the data received is "
                  "invalid."));

    clear();
    host.addBid(*lot12, "200.0", "alice");
    in(Opcodes::undoLotBid, "12|150.0|B7|175.0|25.0|B7,150.0");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(lot12->vtBids.size(), 1);
    EXPECT_EQ(ring->liHighBidders->countItems(), 1);
}

TEST_F(DispatchTest, LotActionErrorIsShownSuccessRedisplaysEverything)
{
    in(Opcodes::startSellingOneLot, "12");
    clear();
    in(Opcodes::lotAction, "garbage");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.first().startsWith('L'));
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DispatchTest, HighBidBatchUpdatesTheLotsAndTheRingOnce)
{
    in(Opcodes::startSellingOneLot, "12");
    const QStringList batch{"w12|200.0|alice|225.0|25.0|B7|0.0|0|", "w13|50.0|B9|60.0|10.0||-1|-1|",
                            "w12|225.0|B8|250.0|25.0|alice|0.0|0|"};
    in(Opcodes::highBidUpdate, "", &batch);
    EXPECT_EQ(lot12->highBid, "225.0");
    EXPECT_EQ(lot12->highBidder, "B8");
    EXPECT_EQ(lot12->vtBids.size(), 3);
    EXPECT_EQ(lot13->highBidder, "B9");
    EXPECT_EQ(ring->liHighBidders->countItems(), 3);
    EXPECT_EQ(ring->liHighBidders->getItem(0).simplified(), "225 B8");
    EXPECT_EQ(host.model.lastBidTime, host.now);
    // The Lots tab hears once of the batch, with each lot it touched once.
    EXPECT_EQ(host.countPrefix("lots tab bids"), 1);
    EXPECT_TRUE(host.has("lots tab bids 0,1"));

    const QStringList bad{"w99|1.0|x|2.0|1.0||-1|-1|", "w12|300.0|B9|325.0|25.0|B8|0.0|0|"};
    in(Opcodes::highBidUpdate, "", &bad);
    EXPECT_EQ(host.popups, QStringList{"LHigh bid update: invalid lot number=99"});
    EXPECT_EQ(lot12->highBid, "225.0"); // the loop stops at the bad line

    const QStringList empty;
    in(Opcodes::highBidUpdate, "", &empty);
    EXPECT_EQ(lot12->vtBids.size(), 3);
}

TEST_F(DispatchTest, ImageAssociationsFinalDataPageAndTimedSettingsBeforeTheStart)
{
    in(Opcodes::startSellingOneLot, "12");
    in(Opcodes::associateImages, "12|p12.htm|s12.jpg|l12.jpg|99|x|y|z|<END>|");
    EXPECT_EQ(host.popups, QStringList{"LError changing lot images. Cannot find lot 99"});
    EXPECT_TRUE(lot12->smallimage.isEmpty()); // nothing changed
    host.popups.clear();
    in(Opcodes::associateImages, "12|p12.htm|s12.jpg|l12.jpg|<END>|");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(lot12->smallimage, "s12.jpg");
    EXPECT_EQ(ring->panelControl->pictureText, QStringList{"Loading image..."});

    in(Opcodes::messFinalDataGeneration2, "final/report.htm");
    EXPECT_TRUE(host.has("doc final/report.htm"));

    // Before the start, refused settings are logged and change nothing.
    host.model.currLotIdx = -1;
    clear();
    in(Opcodes::setTimedAuctionTimeLeftAndSettings, "not settings");
    ASSERT_EQ(host.logLines.size(), 1);
    EXPECT_TRUE(host.logLines.first().startsWith(
        "Opcodes.setTimedAuctionTimeLeftAndSettings: data.timedAuctionSettings.installSettings"));
    EXPECT_FALSE(host.model.timedAuctionSettings->isTimedAuction);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DispatchTest, AuctionStateReadThenRedisplayedOrRefused)
{
    host.model.incMap = std::make_shared<IncMap>();
    AuctionStateBuilder b;
    b.lots.append(AuctionStateBuilder::LotDesc::make("21", "Desk"));
    b.lots.append(AuctionStateBuilder::LotDesc::make("22", "Stool"));
    b.currLotIdx = "1";
    {
        host.robot = 2;
        ByteArrayFrameInput input(b.plain());
        EXPECT_EQ(dispatch->readAuctionState(input, QString()), "");
        EXPECT_EQ(dispatch->timeLastBid.load(), AuctioneerAppletDispatch::NEVER);
        in(Opcodes::auctionState, "");
        EXPECT_EQ(ring->lblLotNo->text(), "Lot 22");
        EXPECT_TRUE(host.has("ring shown"));
        EXPECT_EQ(host.popups.size(), 1); // the robot's note
        host.robot = 0;
    }
    b.currLotIdx = "7"; // no such lot
    {
        clear();
        ByteArrayFrameInput input(b.plain());
        EXPECT_EQ(dispatch->readAuctionState(input, QString()),
                  "Internal error: current lot index in invalid: 7");
        EXPECT_EQ(host.model.currLotIdx, Data::WAITING_FOR_STATE);
        EXPECT_EQ(host.popups, QStringList{"LInternal error: current lot index in invalid: 7"});
        in(Opcodes::auctionState, ""); // nothing is redisplayed after a failed read
        EXPECT_TRUE(host.calls.isEmpty());
    }
    {
        clear();
        host.zipped = true; // the host yields no stream and no error
        ByteArrayFrameInput input(b.plain());
        EXPECT_EQ(dispatch->readAuctionState(input, "10|5"), "Error reading zipped auction state");
        EXPECT_EQ(host.popups, QStringList{"LError reading zipped auction state"});
        EXPECT_EQ(host.model.currLotIdx, Data::WAITING_FOR_STATE);
    }
}

TEST_F(DispatchTest, AStateCutShortByItsStreamIsReportedAsReceivingFailed)
{
    host.model.incMap = std::make_shared<IncMap>();
    AuctionStateBuilder b;
    b.lots.append(AuctionStateBuilder::LotDesc::make("21", "Desk"));
    const QByteArray whole = b.plain();
    // Every cut of the stream is a stream error: told as receiving failed, except inside the increment table,
    // whose reader tells its own broken stream in its own words.
    const QString receiving = "An error occured while receiving the auction data: ";
    const QString incText = "An arror occured while receiving the auction data (IncMap table): ";
    int inBody = 0, inTable = 0;
    for (qsizetype keep = 0; keep < whole.size(); ++keep) {
        SCOPED_TRACE(keep);
        clear();
        host.logLines.clear();
        ByteArrayFrameInput input(whole.left(keep));
        const QString error = dispatch->readAuctionState(input, QString());
        EXPECT_EQ(host.model.currLotIdx, Data::WAITING_FOR_STATE);
        ASSERT_EQ(host.popups, QStringList{"L" + error});
        if (error.startsWith(incText)) {
            ++inTable;
            EXPECT_TRUE(host.logLines.filter("After data.readAuctionState").isEmpty());
            continue;
        }
        ++inBody;
        ASSERT_TRUE(error.startsWith(receiving)) << error.toStdString();
        EXPECT_TRUE(
            host.logLines.contains("After data.readAuctionState, Exception: " + error.mid(receiving.size())))
            << host.logLines.join(" / ").toStdString();
    }
    EXPECT_GT(inBody, 0);
    EXPECT_GT(inTable, 0);
    // A refusal of the content is not a stream error: its text is shown as it stands.
    clear();
    b.currLotIdx = "7";
    ByteArrayFrameInput input(b.plain());
    EXPECT_EQ(dispatch->readAuctionState(input, QString()),
              "Internal error: current lot index in invalid: 7");
    EXPECT_EQ(host.popups, QStringList{"LInternal error: current lot index in invalid: 7"});
}

TEST_F(DispatchTest, TimedAuctionTimerRestartsOnlyWhenTheAskingChanges)
{
    TimedAuctionSettings &s = *host.model.timedAuctionSettings;
    s.isTimedAuction = true;
    s.timedAuctionSellingDelay = 30;
    s.timedAuctionPassOrSkipDelay = 60;
    in(Opcodes::startSellingOneLot, "12");
    EXPECT_GT(ring->cdThread->getTimeLeft(), 20000); // a bid and no reserve: the selling delay
    EXPECT_LE(ring->cdThread->getTimeLeft(), 30000);
    EXPECT_TRUE(ring->lblTimeLeftText->isVisibleTo(ring.get()));

    ring->cdThread->setTimeLeft(0, QString());
    in(Opcodes::askingUpdate, "12|175.0"); // the same asking: the ring is redrawn, the timer left alone
    EXPECT_EQ(ring->cdThread->getTimeLeft(), 0);
    in(Opcodes::askingUpdate, "12|180.0");
    EXPECT_GT(ring->cdThread->getTimeLeft(), 20000);

    lot13->reserve = "100.0"; // no bid on lot 13: it needs more, the pass delay applies
    in(Opcodes::startSellingOneLot, "13");
    EXPECT_GT(ring->cdThread->getTimeLeft(), 50000);
}

TEST_F(DispatchTest, StartSellingTheLotThatNextAnnouncedMovesTheLotsTab)
{
    in(Opcodes::startSellingOneLot, "12");
    EXPECT_TRUE(host.has("lots tab selling 0 0"));
    in(Opcodes::lotSOLD, "12|150.0|B7|0|0|auc1|");
    QTest::mouseClick(ring->btNext, Qt::LeftButton);
    ASSERT_EQ(host.sent, QStringList{"713"});
    EXPECT_EQ(ring->btNextLotNo, "13");
    in(Opcodes::startSellingOneLot, "13");
    EXPECT_TRUE(host.has("lots tab selling 1 1"));
    EXPECT_TRUE(ring->btNextLotNo.isEmpty());
}

TEST_F(DispatchTest, MalformedMessagesForEveryArmNeverBreakTheConsole)
{
    in(Opcodes::startSellingOneLot, "12");
    const char16_t codes[] = {Opcodes::startSellingOneLot,
                              Opcodes::lotSOLD,
                              Opcodes::lotSOLD2,
                              Opcodes::lotPASS,
                              Opcodes::lotSkipped,
                              Opcodes::setTimedAuctionTimeElapsedForCurrentLotInSecs,
                              Opcodes::askingAndIncUpdate,
                              Opcodes::askingUpdate,
                              Opcodes::incUpdate,
                              Opcodes::reserveUpdate,
                              Opcodes::updateQtyAndEach,
                              Opcodes::addLot,
                              Opcodes::editLot,
                              Opcodes::lotData,
                              Opcodes::lotAction,
                              Opcodes::stopBids,
                              Opcodes::undoLotStatus,
                              Opcodes::undoLotBid,
                              Opcodes::associateImages,
                              Opcodes::showThisImage,
                              Opcodes::errSmallImage,
                              Opcodes::highBidUpdate,
                              Opcodes::setTimeLeft,
                              Opcodes::takeControlOverTimedAuction,
                              Opcodes::setTimedAuctionTimeLeftAndSettings,
                              Opcodes::messFinalDataGeneration2};
    const QStringList bodies = {"",
                                "|",
                                "||||||||||||||||||||",
                                "12",
                                "12|",
                                "12|abc|def|ghi|jkl|mno|",
                                "12|-5|-5|-5|-5|-5|-5|-5|",
                                "12|1e308|B7|1e308|1e308||1e308|99999999999999999999|",
                                "99|1|x|",
                                QString(70000, QChar('x')),
                                "12|" + QString(3000, QChar('|')),
                                QStringLiteral("12|") + QChar(0) + QChar(0xFFFF) + QChar(0xD800) +
                                    QStringLiteral("|x|")};
    for (char16_t code : codes)
        for (const QString &body : bodies) {
            in(code, body);
            const QStringList batch{"w" + body};
            in(code, body, &batch);
            const int idx = host.model.currLotIdx;
            ASSERT_TRUE(host.model.inRange(idx) || idx == -1 || idx == -2 || idx == Data::WAITING_FOR_STATE);
        }
    // The ring still shows a lot and the console still answers.
    host.model.currLotIdx = 0;
    lot12->status.clear();
    ring->displayCurrentLot(Opcodes::auctionState, ' ');
    EXPECT_EQ(ring->lblLotNo->text(), "Lot 12");
}
