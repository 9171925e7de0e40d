#include "DispatchFixture.h"

#include "List3.h"
#include "Opcodes.h"
#include "PanelControl.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Lot 12 being sold (high bid 150 by the on-site buyer B7, then 175 by 7 and 200 by alice), lot 13;
// alice is a registered bidder; offers in use.
class DispatchBidsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeDispatchHost host{true};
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
        in(Opcodes::startSellingOneLot, "12");
        const QStringList bids{"w12|175.0|7|200.0|25.0|B7|-1|-1|", "w12|200.0|alice|225.0|25.0|7|0.0|0|"};
        in(Opcodes::highBidUpdate, "", &bids);
        clear();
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
    QString row(int k) const { return ring->liHighBidders->getItem(k).simplified(); }
};

} // namespace

TEST_F(DispatchBidsTest, BidderChangeRewritesTheBidAndForTheHighBidTheHighBidder)
{
    in(Opcodes::bidderChange, "12|175.0|7|42|");
    EXPECT_EQ(lot12->vtBids.at(1).bidderName, "42");
    EXPECT_EQ(lot12->highBidder, "alice");
    EXPECT_EQ(row(1), "175 42");
    in(Opcodes::bidderChange, "12|200|ALICE|43|");
    EXPECT_EQ(lot12->highBidder, "43");
    EXPECT_EQ(row(0), "200 43");
    EXPECT_TRUE(host.popups.isEmpty());

    const struct
    {
        const char *text;
        const char *popup;
    } bad[] = {
        {"99|175.0|7|42|", "LHigh bidder change: invalid lot number=99"},
        {"12|-5|7|42|", "LInvalid bid: -5 USD for lot 12."},
        {"12|abc|7|42|", "LInvalid bid: abc USD for lot 12."},
        {"12|300.0|bob|42|",
         "LBidder number change not made: bid amount 300USD and old bidder number bob not found."},
        {"12|175.0|42|",
         "LBidder number change not made: bid amount 175USD and old bidder number 42 not found."},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.text);
        clear();
        in(Opcodes::bidderChange, b.text);
        EXPECT_EQ(host.popups, QStringList{b.popup});
        EXPECT_EQ(lot12->vtBids.at(1).bidderName, "42");
        EXPECT_EQ(lot12->highBidder, "43");
    }
}

TEST_F(DispatchBidsTest, OffersArriveAreCheckedAndLeave)
{
    in(Opcodes::placeOffer, "12|carol|300.0|1.0|YES|3|");
    ASSERT_NE(lot12->getOffer("carol"), nullptr);
    EXPECT_TRUE(host.has("viewer offer 12")); // the viewer's list of offers follows
    EXPECT_EQ(lot12->getOffer("carol")->isPriceEachOri, "yes");
    EXPECT_EQ(lot12->getOffer("carol")->seqNo, 3);
    ASSERT_EQ(ring->liOffers->countItems(), 1);
    EXPECT_EQ(ring->liOffers->getItem(0).simplified(), "300 carol");
    // The offer strip flashes.
    EXPECT_EQ(ring->lblOfferAlert->palette().color(QPalette::Window), QColor(Qt::red));

    const struct
    {
        const char *text;
        const char *popup;
    } badOffers[] = {
        {"99|bob|300.0|1.0|yes|1|", "LNew offer: invalid lot number=99"},
        {"12|bob|0|1.0|yes|1|", "LNew offer received for lot 12. Amount is invalid: 0"},
        {"12|bob|300.0|0|yes|1|", "LNew offer received for lot 12. QtyOri is invalid: 0"},
        {"12|bob|300.0|1.0|maybe|1|", "LNew offer received for lot 12. isPriceEachOri is invalid: maybe"},
        {"12|bob|300.0|1.0|no|-1|", "LNew offer received for lot 12. seqNo is invalid: -1"},
        {"12|bob|300.0|1.0|no|x|", "LNew offer received for lot 12. seqNo is invalid: x"},
    };
    for (const auto &b : badOffers) {
        SCOPED_TRACE(b.text);
        clear();
        in(Opcodes::placeOffer, b.text);
        EXPECT_EQ(host.popups, QStringList{b.popup});
        EXPECT_EQ(lot12->vtOffers.size(), 1);
    }

    const struct
    {
        const char *text;
        const char *popup;
    } badDeletions[] = {
        {"99|carol|300.0|", "LDeleting offer: invalid lot number=99"},
        {"12|carol|0|", "LDeleted offer received for lot 12. Amount is invalid: 0"},
        {"12|bob|300.0|",
         "LInternal error: offer to be deleted does not exist. Lot=12 Bidder=bob amount=300"},
    };
    for (const auto &b : badDeletions) {
        SCOPED_TRACE(b.text);
        clear();
        in(Opcodes::deleteOffer, b.text);
        EXPECT_EQ(host.popups, QStringList{b.popup});
        EXPECT_EQ(lot12->vtOffers.size(), 1);
    }
    clear();
    in(Opcodes::deleteOffer, "12|CAROL|300.0|");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_TRUE(lot12->vtOffers.isEmpty());
    EXPECT_EQ(ring->liOffers->countItems(), 0);
}

TEST_F(DispatchBidsTest, BidWarningsPassTheSameFilterAsTheServersPopups)
{
    in(Opcodes::bidWarningLeft, "12|alice|x|Bidder alice is close to the credit limit.|");
    in(Opcodes::bidWarningLeft, "12|alice|x|Sorry your last bid (200) for lot 12 was late.|");
    in(Opcodes::bidWarningLeft, "12|alice|x|");
    EXPECT_EQ(host.popups, QStringList{"LBidder alice is close to the credit limit."});
}

TEST_F(DispatchBidsTest, MouseOverNoticesAndTheEchoesOfTheCalls)
{
    in(Opcodes::mouseOverBidButton, "alice");
    in(Opcodes::mouseOverBidButton, "bob");
    EXPECT_EQ(ring->btMousesOverBidButtons->text(), "2");
    EXPECT_EQ(ring->liMousesOverBidButtons->getItem(1).simplified(), "200 alice");
    in(Opcodes::mouseOverBidButton, "~CLEAR");
    EXPECT_EQ(ring->liMousesOverBidButtons->countItems(), 0);

    in(Opcodes::onceMess, " ");
    EXPECT_EQ(ring->bt123->text(), "Twice");
    in(Opcodes::twiceMess, " ");
    EXPECT_EQ(ring->panelControl->bt123Plus->text(), "Last");
    in(Opcodes::noRegretMess, " ");
    EXPECT_EQ(ring->bt123->text(), "Once");
    EXPECT_FALSE(ring->bt123->isEnabled());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(DispatchBidsTest, ABatchStoppedByABadLineShowsTheLinesItApplied)
{
    const QStringList batch{"w12|225.0|B9|250.0|25.0|alice|-1|-1|", "w99|1.0|x|2.0|1.0||-1|-1|",
                            "w12|300.0|alice|325.0|25.0|B9|0.0|0|"};
    in(Opcodes::highBidUpdate, "", &batch);
    EXPECT_EQ(host.popups, QStringList{"LHigh bid update: invalid lot number=99"});
    EXPECT_EQ(lot12->highBid, "225.0");
    EXPECT_EQ(lot12->vtBids.size(), 4);
    // The ring and the Lots tab show the first line, once.
    EXPECT_EQ(ring->liHighBidders->countItems(), 4);
    EXPECT_EQ(row(0), "225 B9");
    EXPECT_EQ(ring->panelControl->lblHighBidAmount->text(), "225");
    EXPECT_EQ(host.calls.filter("lots tab bids").size(), 1);
    EXPECT_TRUE(host.has("lots tab bids 0"));
}
