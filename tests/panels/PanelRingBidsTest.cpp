#include "List3.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "RingFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// A ring in a window, offers in use: lot 12 open, asking 175, increment 25, high bid 150 by the
// on-site buyer 7; lot 13 next. alice and carol are approved Internet bidders, bob is pending.
class RingBidsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeRingHost host{true};
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::shared_ptr<Lot> lot12, lot13;

    void SetUp() override
    {
        window.resize(1024, 585);
        host.addInternetBidder("alice");
        host.addInternetBidder("bob", "P");
        host.addInternetBidder("carol");
        lot12 = host.addLot("12", "Oak chair");
        lot12->asking = "175.0";
        lot12->askingInc = "25.0";
        host.addBid(*lot12, "150.0", "7");
        lot13 = host.addLot("13", "Table");
        host.open("12");
        ring = std::make_unique<PanelRing>(&window, host, true, 585);
        window.show();
        show(Opcodes::startSellingOneLot);
    }
    PanelControl &pc() { return *ring->panelControl; }
    void show(char16_t c) { ring->displayCurrentLot(c, ' '); }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void clickRow(ListSS *list, int row)
    {
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, row * list->getItemHeight() + 4));
    }
    QStringList rows(const ListSS *list) const
    {
        QStringList out;
        for (int k = 0; k < list->countItems(); ++k)
            out.append(list->getItem(k));
        return out;
    }
    void floorBid(const QString &amount, const QString &buyer)
    {
        ring->tfOnSiteAmount->setText(amount);
        ring->tfBuyerNo->setText(buyer);
        click(ring->btOnSiteBid);
    }
    void addOffer(Lot &lot, const QString &bidder, double amount)
    {
        lot.addOffer(bidder, amount, 1.0, "yes", lot.vtOffers.size());
    }
    void clear()
    {
        host.sent.clear();
        host.popups.clear();
        host.ringCalls.clear();
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Floor bids

TEST_F(RingBidsTest, FloorBidAtTheAskingFromEveryTrigger)
{
    click(ring->btOnSiteBid);
    QTest::keyClick(ring->tfOnSiteAmount, Qt::Key_Return);
    ring->tfBuyerNo->setText("42");
    QTest::keyClick(ring->tfBuyerNo, Qt::Key_Return);
    EXPECT_TRUE(ring->tfBuyerNo->text().isEmpty());
    enter(pc().tfAskingAmount, "");
    enter(pc().tfIncAmount, "  ");
    EXPECT_EQ(host.sent, QStringList({"H12|175.0|On Site|", "H12|175.0|On Site|", "H12|175.0|42|",
                                      "H12|175.0|On Site|", "H12|175.0|On Site|"}));
    EXPECT_TRUE(host.popups.isEmpty());

    // The asking goes back exactly as the server wrote it; without an increment the bid sets the next
    // asking and increment too.
    clear();
    lot12->asking = "175";
    lot12->askingInc = "0.0";
    click(ring->btOnSiteBid);
    lot12->askingInc = "x";
    click(ring->btOnSiteBid);
    EXPECT_EQ(host.sent, QStringList({"]12|175|On Site|350.0|175.0|", "]12|175|On Site|350.0|175.0|"}));
}

TEST_F(RingBidsTest, FloorBidRefusalsSendNothingAndKeepTheFields)
{
    struct Case
    {
        const char *asking, *high, *amount, *buyer;
        QString popup;
    } cases[] = {
        {"175.0", "150.0", "", "alice",
         "LBidder alice is an internet bidder, you cannot place a On Site bid for this bidder."},
        {"175.0", "150.0", "", "x1",
         "L\nInvalid On Site buyer number: x1\nA buyer number must be made of 1 to 12 characters. It must "
         "start "
         "with a digit and must not contain white spaces or characters '|' and ','."},
        {"175.0", "150.0", "", "4|2",
         "L\nInvalid On Site buyer number: 4|2\nA buyer number must be made of 1 to 12 characters. It must "
         "start "
         "with a digit and must not contain white spaces or characters '|' and ','."},
        {"abc", "150.0", "", "", "LInternal error: current Asking amount is not a valid number."},
        {"175.0", "-3", "", "", "LInternal error: current highest bid is not a valid number."},
        {"0.0", "0.0", "", "",
         "LSince the current Asking amount is 0, you must specify a valid non blank bid amount."},
        {"150.0", "150.0", "", "",
         "LInternal error: current Asking amount must be greater than current highest bid."},
        {"175.0", "150.0", "0", "",
         "LThe On Site bid must be a valid number (non zero) or blank in which case the Asking amount will "
         "be "
         "assumed for the bid."},
        {"175.0", "150.0", "abc", "",
         "LThe On Site bid must be a valid number (non zero) or blank in which case the Asking amount will "
         "be "
         "assumed for the bid."},
        {"175.0", "150.0", "150", "",
         "LTo change the buyer number for a bid, you must specify a valid On site buyer number."},
        {"175.0", "150.0", "120", "42", "LThe On Site bid must be greater than the current highest bid."},
        {"175.0", "150.0", "150", "7",
         "LNothing to do: your new bid and buyer number are equal to the current ones."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.asking) + " " + c.high + " [" + c.amount + "] [" + c.buyer + "]");
        clear();
        lot12->asking = c.asking;
        lot12->highBid = c.high;
        floorBid(c.amount, c.buyer);
        EXPECT_TRUE(host.sent.isEmpty());
        EXPECT_EQ(host.popups, QStringList{c.popup});
        EXPECT_EQ(ring->tfOnSiteAmount->text(), c.amount);
        EXPECT_EQ(ring->tfBuyerNo->text(), c.buyer);
    }
}

TEST_F(RingBidsTest, ABidOfFiveTimesTheAskingIsSentOnTheSecondPress)
{
    floorBid("874", "");
    EXPECT_EQ(host.sent, QStringList{"H12|874.0|On Site|"});
    clear();
    const QString warning =
        "LAre you sure you want to place this bid (875) ?\nIf so, simply resubmit the same bid, "
        "otherwise make the correction.";
    floorBid("875", "");
    EXPECT_EQ(host.popups, QStringList{warning});
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(ring->tfOnSiteAmount->text(), "875"); // kept for the second press
    click(ring->btOnSiteBid);
    EXPECT_EQ(host.sent, QStringList{"H12|875.0|On Site|"});
    EXPECT_TRUE(ring->tfOnSiteAmount->text().isEmpty());

    // The warning is remembered for one amount on one lot: another amount, or the same on another lot, warns.
    clear();
    floorBid("2,000", "42");
    floorBid("875", "");
    EXPECT_EQ(host.popups.size(), 2);
    EXPECT_EQ(
        host.popups.at(0),
        "LAre you sure you want to place this bid (2,000) ?\nIf so, simply resubmit the same bid, otherwise "
        "make the correction.");
    EXPECT_TRUE(host.sent.isEmpty());
    lot13->asking = "175.0";
    lot13->askingInc = "25.0";
    host.open("13");
    show(Opcodes::startSellingOneLot);
    floorBid("875", "");
    EXPECT_EQ(host.popups.size(), 3);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingBidsTest, AnAmountOfAnExistingFloorBidChangesItsBuyer)
{
    host.addBid(*lot12, "200.0", "On Site");
    host.addBid(*lot12, "225.0", "alice");
    lot12->asking = "250.0";
    show(Opcodes::highBidUpdate);
    floorBid("150", "42");
    floorBid("200", "43");
    EXPECT_EQ(host.sent, QStringList({"x12|150.0|7|42|", "x12|200.0|On Site|43|"}));
    EXPECT_TRUE(ring->tfOnSiteAmount->text().isEmpty());
    clear();
    floorBid("225", "42");
    EXPECT_EQ(host.popups,
              QStringList{"LBidder alice is an internet bidder. To change a buyer number, the current "
                          "buyer must be 'On Site' or a valid On Site bidder number."});
    // A bidder that is neither "On Site" nor a buyer number (an on-behalf name) keeps his bid.
    clear();
    host.addBid(*lot12, "240.0", "Phone");
    floorBid("240", "42");
    EXPECT_EQ(host.popups,
              QStringList{"LTo change a buyer number, the current buyer must be 'On Site' or a valid On "
                          "Site bidder number."});
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingBidsTest, ARowOfTheAskingListBidsItsAmountForTheFloor)
{
    ASSERT_EQ(pc().liAsking->getItem(1).trimmed(), "200");
    clickRow(pc().liAsking, 1);
    EXPECT_EQ(host.sent, QStringList{"H12|200.0|On Site|"});
    // An asking of 0 shows a "?" row, which bids nothing.
    clear();
    lot12->asking = "0.0";
    lot12->highBid = "0.0";
    show(Opcodes::askingUpdate);
    ASSERT_EQ(pc().liAsking->countItems(), 1);
    clickRow(pc().liAsking, 0);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(RingBidsTest, FloorPriorityOnlyOverAnInternetHighBid)
{
    EXPECT_FALSE(pc().btOnSitePriority->isEnabled());
    ring->action(pc().btOnSitePriority); // pressed anyway: nothing is sent
    EXPECT_TRUE(host.sent.isEmpty());
    host.addBid(*lot12, "200.0", "alice");
    show(Opcodes::highBidUpdate);
    ASSERT_TRUE(pc().btOnSitePriority->isEnabled());
    click(pc().btOnSitePriority);
    click(pc().btOnSitePriorityPlus);
    EXPECT_EQ(host.sent, QStringList({"p12|200.0|alice|auc1|secret|", "p12|200.0|alice|auc1|secret|"}));
    // A passed lot: the press disables both buttons instead.
    clear();
    lot12->status = "pass";
    ring->action(pc().btOnSitePriorityPlus);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_FALSE(pc().btOnSitePriority->isEnabled());
    EXPECT_FALSE(pc().btOnSitePriorityPlus->isEnabled());
}

TEST_F(RingBidsTest, OnBehalfBidForTheChosenBidder)
{
    host.model.vtOBBidders = {"Mail 1", "Phone"};
    ring->replaceBehalfComboBox();
    show(Opcodes::askingUpdate);
    ASSERT_TRUE(ring->btBehalf->isEnabled());
    ring->cbBiddersBehalf->setCurrentIndex(1);
    click(ring->btBehalf);
    lot12->askingInc = "0";
    click(ring->btBehalf);
    EXPECT_EQ(host.sent, QStringList({"F12|175.0|Phone|", "@12|175.0|Phone|350.0|175.0|"}));
    clear();
    lot12->asking = "0.0";
    show(Opcodes::askingUpdate);
    EXPECT_FALSE(ring->btBehalf->isEnabled());
    ring->action(ring->btBehalf);
    EXPECT_EQ(
        host.popups,
        QStringList{"LInternal error: the current Asking amount is zero or is not a valid number: 0.0"});
    EXPECT_TRUE(host.sent.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Offers

TEST_F(RingBidsTest, OfferButtonsShowOnlyWithAnOfferToBid)
{
    // No offers: neither offer button, and the asking column has its caption.
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
    ASSERT_NE(pc().btOffer2Bid, nullptr);
    EXPECT_FALSE(pc().btOffer2Bid->isVisible());
    EXPECT_TRUE(pc().lblAsking->isVisible());

    addOffer(*lot12, "bob", 250);
    addOffer(*lot12, "alice", 300);
    addOffer(*lot12, "carol", 100); // below the asking
    addOffer(*lot12, "7", 400);     // the high bidder's own
    show(Opcodes::placeOffer);
    EXPECT_EQ(rows(ring->liOffers), QStringList({"          300  alice", "          250 ~bob"}));
    EXPECT_TRUE(ring->btOffer2BidList->isVisible());
    EXPECT_TRUE(pc().btOffer2Bid->isVisible());
    EXPECT_EQ(pc().btOffer2Bid->text(), "alice");
    EXPECT_FALSE(pc().lblAsking->isVisible());
    EXPECT_EQ(pc().tfAskingAmount->palette().color(QPalette::Base), QColor(Qt::green));

    // A selected offer stays selected through a refresh, and names the control panel's button.
    clickRow(ring->liOffers, 1);
    EXPECT_EQ(pc().btOffer2Bid->text(), "~bob");
    show(Opcodes::placeOffer);
    EXPECT_EQ(ring->liOffers->getSelectedIndex(), 1);

    // Once the offers are below the asking, or the lot is closed, the buttons go.
    lot12->asking = "500.0";
    show(Opcodes::askingUpdate);
    EXPECT_EQ(ring->liOffers->countItems(), 0);
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
    EXPECT_FALSE(pc().btOffer2Bid->isVisible());
    EXPECT_TRUE(pc().lblAsking->isVisible());
    EXPECT_EQ(pc().tfAskingAmount->palette().color(QPalette::Base), QColor(Qt::white));
    lot12->asking = "175.0";
    lot12->status = "SOLD";
    show(Opcodes::lotSOLD);
    EXPECT_EQ(ring->liOffers->countItems(), 2);
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
    EXPECT_FALSE(pc().btOffer2Bid->isVisible());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingBidsTest, BidFromAnOfferRefusesABidderNotApproved)
{
    addOffer(*lot12, "alice", 300);
    addOffer(*lot12, "bob", 250);
    show(Opcodes::placeOffer);
    click(ring->btOffer2BidList);
    EXPECT_EQ(host.popups, QStringList{"L\nYou must select an offer in the list before using this button."});
    clickRow(ring->liOffers, 0);
    click(ring->btOffer2BidList);
    click(pc().btOffer2Bid);
    EXPECT_EQ(host.sent, QStringList({"F12|175.0|alice|", "F12|175.0|alice|"}));

    clear();
    clickRow(ring->liOffers, 1);
    click(ring->btOffer2BidList);
    click(pc().btOffer2Bid);
    const QString refusal =
        "LBidder ~bob is not Approved.\nYou can't place a bid from this bidder's offer.\n\n"
        "Notes:\nThe '~' prefix indicates the bidder is not Approved.\nTo change the status of a "
        "bidder to Approved or Guest, click the offer in the offers list and press 'A' or 'G'.";
    EXPECT_EQ(host.popups, QStringList({refusal, refusal}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingBidsTest, AGroupHeadWithoutOffersOffersTheBestOfItsOtherLots)
{
    auto head = host.addLot("20", "Set");
    auto a = host.addLot("21", "Cup");
    auto b = host.addLot("22", "Saucer");
    for (const auto &l : {head, a, b}) {
        l->grLotNo = "20";
        l->grNbLots = 3;
    }
    head->asking = "100.0";
    head->askingInc = "10.0";
    addOffer(*a, "carol", 120);
    addOffer(*b, "alice", 150);
    host.open("20");
    show(Opcodes::startSellingOneLot);
    EXPECT_EQ(ring->liOffers->countItems(), 0);
    EXPECT_FALSE(ring->btOffer2BidList->isVisible());
    ASSERT_TRUE(pc().btOffer2Bid->isVisible());
    EXPECT_EQ(pc().btOffer2Bid->text(), "alice #22");
    click(pc().btOffer2Bid);
    EXPECT_EQ(host.sent, QStringList{"F20|100.0|alice|"});
}

TEST_F(RingBidsTest, OfferKeysDeleteShowApproveAndMakeGuest)
{
    addOffer(*lot12, "alice", 300);
    addOffer(*lot12, "bob", 250);
    show(Opcodes::placeOffer);
    QTest::keyClick(ring->liOffers, Qt::Key_Delete);
    EXPECT_EQ(host.popups, QStringList{"L\nYou must select an offer in the list before deleting it."});

    clear();
    clickRow(ring->liOffers, 0);
    QTest::keyClick(ring->liOffers, Qt::Key_Delete);
    EXPECT_EQ(
        host.popups,
        QStringList{"!12|alice|300.0|Are you sure you want to delete offer 300 from alice on lot 12 ?|"});
    host.confirmDelete = false;
    QTest::keyClick(ring->liOffers, Qt::Key_Delete);
    QTest::keyClick(ring->liOffers, Qt::Key_I);
    QTest::keyClick(ring->liOffers, Qt::Key_G);
    QTest::keyClick(ring->liOffers, Qt::Key_A); // alice is approved already
    clickRow(ring->liOffers, 1);
    QTest::keyClick(ring->liOffers, Qt::Key_A);
    EXPECT_EQ(
        host.ringCalls,
        QStringList(
            {"delete offer 12|alice|300.0|", "show bidder alice",
             "ask [Confirm status change for bidder alice] [Make the following bidder a Guest ?\n\nabout "
             "alice] changeBidderStatus yalice|alice-pw|G|no|",
             "ask [Confirm status change for bidder bob] [Approve the following bidder ?\n\nabout bob] "
             "changeBidderStatus ybob|bob-pw|A|no|"}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(RingBidsTest, OffersBoxShowsAndHidesBothOffersLists)
{
    QTest::mouseClick(ring->cbxOffers, Qt::LeftButton);
    EXPECT_FALSE(ring->liOffers->isVisible());
    QTest::mouseClick(ring->cbxOffers, Qt::LeftButton);
    EXPECT_TRUE(ring->liOffers->isVisible());
    EXPECT_EQ(host.ringCalls, QStringList({"lots offers off", "lots offers on"}));
    EXPECT_TRUE(host.sent.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Bids list, mouse-over list and the calls

TEST_F(RingBidsTest, BidsListKeepsItsAmountsAlignedThroughEveryRefresh)
{
    host.model.vtOBBidders = {"Phone"};
    host.addBid(*lot12, "1500.0", "Phone");
    host.addBid(*lot12, "12500.0", "alice");
    show(Opcodes::startSellingOneLot);
    EXPECT_EQ(rows(ring->liHighBidders),
              QStringList({"       12,500  alice", "        1,500  Phone *", "          150  7"}));
    // A wider amount shifts every row already shown, so the amounts still end in one column.
    host.addBid(*lot12, "12345678901.0", "carol");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(rows(ring->liHighBidders), QStringList({"12,345,678,901  carol", "        12,500  alice",
                                                      "         1,500  Phone *", "           150  7"}));
    // The buyer change rewrites its row in place, in the same column.
    lot12->vtBids[3].bidderName = "42";
    show(Opcodes::bidderChange);
    EXPECT_EQ(ring->liHighBidders->getItem(3), "           150  42");
    for (char16_t c : {Opcodes::undoLotBid, Opcodes::auctionState}) {
        show(c);
        EXPECT_EQ(rows(ring->liHighBidders), QStringList({"12,345,678,901  carol", "        12,500  alice",
                                                          "         1,500  Phone *", "           150  42"}));
    }
}

TEST_F(RingBidsTest, BidAlertColoursTheBoxAndItsCaptionsNotItsFields)
{
    const QColor fieldBase = ring->tfOnSiteAmount->palette().color(QPalette::Base);
    host.addBid(*lot12, "200.0", "alice");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(ring->rect1Panel->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(ring->lblOnSite->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(ring->lblBidOnBehalf->palette().color(QPalette::Window), QColor(Qt::red));
    for (QLineEdit *f : {ring->tfOnSiteAmount, ring->tfBuyerNo})
        EXPECT_EQ(f->palette().color(QPalette::Base), fieldBase);
    host.addBid(*lot12, "225.0", "carol");
    show(Opcodes::highBidUpdate);
    EXPECT_EQ(ring->rect1Panel->palette().color(QPalette::Window), QColor(Qt::green));
    EXPECT_EQ(ring->tfBuyerNo->palette().color(QPalette::Base), fieldBase);
    // The new-bid sound is on as the Auction Control page's box starts.
    EXPECT_EQ(host.ringCalls, QStringList({"sound internetbid", "sound internetbid"}));
}

TEST_F(RingBidsTest, NewAskNeedsABid)
{
    lot13->asking = "100.0";
    lot13->askingInc = "10.0";
    host.open("13");
    show(Opcodes::startSellingOneLot);
    EXPECT_FALSE(pc().btDecAsking->isEnabled());
    EXPECT_EQ(pc().btDecAsking->text(), " ");
    host.addBid(*lot13, "50.0", "7");
    show(Opcodes::highBidUpdate);
    EXPECT_TRUE(pc().btDecAsking->isEnabled());
    EXPECT_EQ(pc().btDecAsking->text(), "90");
}

TEST_F(RingBidsTest, ARowOfTheBidsListShowsItsInternetBidder)
{
    host.addBid(*lot12, "200.0", "alice");
    show(Opcodes::highBidUpdate);
    clickRow(ring->liHighBidders, 1); // the floor's bid
    clickRow(ring->liHighBidders, 0);
    EXPECT_EQ(host.ringCalls, QStringList({"sound internetbid", "show bidder alice"}));
}

TEST_F(RingBidsTest, MouseOverRowsStayInAscendingOrderAndClearEverywhere)
{
    host.addBid(*lot12, "200.0", "alice");
    show(Opcodes::highBidUpdate);
    host.ringCalls.clear();
    for (const char *who : {"alice", "carol", "dave", "7"})
        ring->incMouseOverBidButton(who);
    EXPECT_EQ(ring->btMousesOverBidButtons->text(), "4");
    EXPECT_EQ(rows(ring->liMousesOverBidButtons), QStringList({"            0  carol", "            0  dave",
                                                               "          150  7", "          200  alice"}));
    EXPECT_TRUE(ring->liMousesOverBidButtons->isVisible());
    EXPECT_FALSE(ring->liOffers->isVisible());
    clickRow(ring->liMousesOverBidButtons, 3);
    clickRow(ring->liMousesOverBidButtons, 1); // dave is no registered bidder
    EXPECT_EQ(host.ringCalls, QStringList{"show bidder alice"});

    click(ring->btOffers);
    EXPECT_FALSE(ring->liMousesOverBidButtons->isVisible());
    EXPECT_TRUE(ring->liOffers->isVisible());
    // The button clears the lists of every auctioneer (this one through the server) and the bidders' screens.
    click(ring->btMousesOverBidButtons);
    EXPECT_EQ(host.sent, QStringList({"W" + code(0xBC) + "~CLEAR", "M" + code(0xBC) + " "}));
    ring->incMouseOverBidButton("~CLEAR");
    EXPECT_EQ(ring->btMousesOverBidButtons->text(), "");
    EXPECT_EQ(ring->liMousesOverBidButtons->countItems(), 0);
    EXPECT_TRUE(ring->liMousesOverBidButtons->isVisible());
    EXPECT_FALSE(ring->liOffers->isVisible());
    ring->incMouseOverBidButton("bob");
    EXPECT_EQ(ring->btMousesOverBidButtons->text(), "1");
}

TEST_F(RingBidsTest, ThreeCallsSendOnceTwiceNoRegretAndTheClearingFrames)
{
    const QString all = code(Opcodes::forwardToAllExceptAuctioneerMe);
    click(ring->bt123);
    EXPECT_EQ(ring->bt123->text(), "Twice");
    EXPECT_EQ(pc().bt123Plus->text(), "Twice");
    click(pc().bt123Plus);
    EXPECT_EQ(ring->bt123->text(), "Last");
    click(ring->bt123);
    EXPECT_EQ(host.sent, QStringList({all + code(0x85) + " ", all + code(0x86) + " ", all + code(0x87) + " ",
                                      "W" + code(0xBC) + "~CLEAR", "M" + code(0xBC) + " "}));
    EXPECT_FALSE(ring->bt123->isEnabled());
    EXPECT_FALSE(pc().bt123Plus->isEnabled());
    EXPECT_EQ(ring->bt123->text(), "Once");
    // A new bid opens the calls again.
    host.addBid(*lot12, "175.0", "7");
    show(Opcodes::highBidUpdate);
    EXPECT_TRUE(ring->bt123->isEnabled());
    EXPECT_EQ(ring->bt123->text(), "Once");
}
