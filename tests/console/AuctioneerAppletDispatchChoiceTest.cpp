#include "../panels/GroupsFixture.h"
#include "DispatchFixture.h"

#include "Opcodes.h"
#include "PanelGroups.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The window's sale-dialog and rostrum hooks, recorded.
class ChoiceDispatchHost : public FakeDispatchHost
{
public:
    PanelGroups *groupsPanel = nullptr;
    bool rostrum = false;
    PanelGroups *groups() override { return groupsPanel; }
    void startSaleDialog(const QString &headLotNo, const QString &title) override
    {
        calls.append("sale dialog " + headLotNo + " [" + title + "]");
    }
    void saleDialogInterest(const QString &text) override { calls.append("interest " + text); }
    void restartSaleDialog(const QString &headLotNo) override { calls.append("restart " + headLotNo); }
    bool servesRostrum() const override { return rostrum; }
    void writeToRostrum(const QString &line) override { calls.append("rostrum " + line.left(12)); }
};

// A choice lot A of lots A to D (numeric, one unit each) and a quantity-choice lot Q of 10 units, both on
// sale at 150 by the floor bidder 7; the multi-buyer switch on; this console is auc1.
class DispatchChoiceTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    ChoiceDispatchHost host;
    FakeGroupsHost groupsHost{host.model};
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::unique_ptr<PanelGroups> groups;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;
    std::shared_ptr<Lot> head, q;

    void SetUp() override
    {
        for (const char *no : {"A", "B", "C", "D"}) {
            const auto lot = host.addLot(no);
            lot->grLotNo = "A";
            lot->grNbLots = 4;
            lot->grMinNbLotsToSelect = 1;
            lot->grChoiceLotType = "N";
            lot->qty = "1.0";
            lot->isPriceEach = "no";
        }
        head = host.model.getLot("A");
        host.addBid(*head, "150.0", "7");
        q = host.addLot("Q", "Bottles");
        q->qty = "10.0";
        q->isPriceEach = "yes";
        q->qtyChoice = "yes";
        q->qtyChoiceMin = 1;
        host.addBid(*q, "150.0", "7");
        host.addInternetBidder("alice");
        host.model.allowMultiBuyers = true;
        host.model.currLotIdx = 0;
        window.resize(1024, 585);
        ring = std::make_unique<PanelRing>(&window, static_cast<RingHost &>(host), true, 585);
        groups = std::make_unique<PanelGroups>(&window, groupsHost, 525, 50, 494, 530);
        host.panel = ring.get();
        host.groupsPanel = groups.get();
        dispatch = std::make_unique<AuctioneerAppletDispatch>(host);
    }
    void in(char16_t c, const QString &text)
    {
        host.calls.clear();
        host.popups.clear();
        dispatch->processInput(c, text);
    }
    QStringList saleDialogCalls() const
    {
        QStringList out;
        for (const QString &c : host.calls)
            if (c.startsWith("sale dialog") || c == "close sale dialog")
                out.append(c);
        return out;
    }
};

} // namespace

TEST_F(DispatchChoiceTest, ChoiceLotWinnerOpensTheSaleDialogOnTheDeclaringConsole)
{
    const QString title = "sale dialog A [Selling Lots not taken by Winner. Selling at same price of 150]";
    in(Opcodes::setChoiceLotWinner, "A|150.0|7|AUC1|");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    for (const char *no : {"A", "B", "C", "D"})
        EXPECT_EQ(host.model.getLot(no)->grWinnerOfThisChoiceLot, "7");
    EXPECT_EQ(saleDialogCalls(), QStringList({"close sale dialog", title}));
    EXPECT_TRUE(host.has("tab Groups"));
    ASSERT_TRUE(groups->getLotHeadFromList());
    EXPECT_EQ(groups->getLotHeadFromList()->lotNo, "A");
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Please make the selection for 7");

    // The same declared from another console: its own dialog is not made here.
    for (const char *no : {"A", "B", "C", "D"})
        host.model.getLot(no)->grWinnerOfThisChoiceLot.clear();
    in(Opcodes::setChoiceLotWinner, "A|150.0|7|auc2|");
    EXPECT_EQ(saleDialogCalls(), QStringList{"close sale dialog"});
    EXPECT_FALSE(host.has("tab Groups"));

    // With the switch off, or a group that cannot be sold lot by lot, no dialog.
    for (const bool multi : {false, true}) {
        for (const char *no : {"A", "B", "C", "D"})
            host.model.getLot(no)->grWinnerOfThisChoiceLot.clear();
        host.model.allowMultiBuyers = multi;
        host.model.getLot("C")->qty = multi ? "2.0" : "1.0";
        in(Opcodes::setChoiceLotWinner, "A|150.0|7|auc1|");
        EXPECT_EQ(saleDialogCalls(), QStringList{"close sale dialog"}) << multi;
    }

    // A replaced winner keeps the dialog as it is.
    in(Opcodes::setChoiceLotWinner, "A|150.0|7|auc1|9|");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    EXPECT_TRUE(saleDialogCalls().isEmpty());

    // The model's refusal is shown and nothing follows.
    in(Opcodes::setChoiceLotWinner, "Z|150.0|7|auc1|");
    EXPECT_EQ(host.popups, QStringList{"LSelling of Choice Lot Z was cancelled.\nInvalid lot number."});
    EXPECT_TRUE(saleDialogCalls().isEmpty());
}

TEST_F(DispatchChoiceTest, QuantityChoiceWinnerAndQuantity)
{
    host.model.currLotIdx = 4;
    in(Opcodes::setQtyChoiceWinner, "Q|150.0|7|auc1|");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    EXPECT_EQ(q->winnerOfThisQtyChoice, "7");
    EXPECT_EQ(saleDialogCalls(),
              QStringList(
                  {"close sale dialog",
                   "sale dialog Q [Selling quantities not taken by Winner. Selling at same price of 150]"}));
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Please specify the qty for Winner 7: ");

    // The winner's quantity: the lot total is accepted, 0 and above it refused with one text.
    const QString cancelled =
        "LAssigning selected qty to Qty Choice Lot Q was cancelled.\nSpecified qty is less or "
        "equal 0 or is greater than the lot total qty.";
    struct Case
    {
        const char *text;
        double stored;
        QString popup;
    };
    const Case cases[] = {
        {"Q|4.0|", 4, ""},          {"q|10.0|", 10, ""},     {"Q|0.0|", 10, cancelled},
        {"Q|11.0|", 10, cancelled}, {"Q|x|", 10, cancelled}, {"Z|4.0|", 10, ""}, // no such lot: ignored
    };
    for (const Case &c : cases) {
        in(Opcodes::setQtyChoiceWinnerQty, c.text);
        EXPECT_DOUBLE_EQ(q->qtyChoiceSelectedQtyFromWinner, c.stored) << c.text;
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList{} : QStringList{c.popup}) << c.text;
    }
    EXPECT_EQ(ring->lblSoldOrPass->text(), "7 takes 10. You may change this qty: ");
    in(Opcodes::setQtyChoiceWinnerQty, "A|1.0|");
    EXPECT_EQ(host.popups,
              QStringList{"LCannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."});

    // A replacement buyer becomes the winner; the dialog stays.
    in(Opcodes::setQtyChoiceWinner, "Q|150.0|7|auc1| 9 |");
    EXPECT_EQ(q->winnerOfThisQtyChoice, "9");
    EXPECT_TRUE(saleDialogCalls().isEmpty());
    // Another console's declaration makes no dialog here.
    q->winnerOfThisQtyChoice.clear();
    in(Opcodes::setQtyChoiceWinner, "Q|150.0|7|auc2|");
    EXPECT_EQ(saleDialogCalls(), QStringList{"close sale dialog"});
}

TEST_F(DispatchChoiceTest, MultiBuyerSwitchInterestAndTheQuantityChoiceSetting)
{
    struct Case
    {
        const char *text;
        bool on;
    };
    for (const Case c : {Case{"0", false}, Case{"1", true}, Case{"yes", false}, Case{"", false}}) {
        in(Opcodes::setAllowMultiBuyers, c.text);
        EXPECT_EQ(host.model.allowMultiBuyers, c.on) << c.text;
        EXPECT_EQ(ring->cbxAllowMultiBuyers->isChecked(), c.on) << c.text;
        EXPECT_TRUE(host.sent.isEmpty()); // the program's check sends nothing back
    }

    in(Opcodes::buyerSelectedQty, "A|alice|2");
    EXPECT_EQ(host.calls, QStringList{"interest A|alice|2"});

    in(Opcodes::setQtyChoiceAndMinQty, "Q|yes|2.5|<b>six</b>|");
    EXPECT_EQ(q->qtyChoice, "yes");
    EXPECT_DOUBLE_EQ(q->qtyChoiceMin, 2.5);
    EXPECT_EQ(q->html, "<b>six</b>");
    in(Opcodes::setQtyChoiceAndMinQty, "Q|no|1.0|");
    EXPECT_EQ(q->qtyChoice, "no");
    EXPECT_DOUBLE_EQ(q->qtyChoiceMin, 1);
    // A setting without its minimum, or for no lot, changes nothing.
    for (const char *bad : {"Q|yes|", "Q|yes|x|", "Q|yes|0.0|", "Z|yes|3.0|"}) {
        in(Opcodes::setQtyChoiceAndMinQty, bad);
        EXPECT_EQ(q->qtyChoice, "no") << bad;
        EXPECT_DOUBLE_EQ(q->qtyChoiceMin, 1) << bad;
        EXPECT_TRUE(host.popups.isEmpty());
    }
}

TEST_F(DispatchChoiceTest, FreshStateShowsTheSaleDialogAgainForTheChoiceLotOnSale)
{
    for (const char *no : {"A", "B", "C", "D"})
        host.model.getLot(no)->grWinnerOfThisChoiceLot = "7";
    in(Opcodes::auctionState, "");
    EXPECT_TRUE(host.has("restart A")) << host.calls.join(" / ").toStdString();
    EXPECT_TRUE(host.has("tab Groups"));

    host.model.allowMultiBuyers = false;
    in(Opcodes::auctionState, "");
    EXPECT_FALSE(host.has("restart A"));
    host.model.allowMultiBuyers = true;
    head->status = "SOLD";
    in(Opcodes::auctionState, "");
    EXPECT_FALSE(host.has("restart A"));
}

TEST_F(DispatchChoiceTest, ChoiceLotSalesCloseTheDialogAndOpenTheLotsLeft)
{
    for (const char *no : {"A", "B", "C", "D"})
        host.model.getLot(no)->grWinnerOfThisChoiceLot = "7";
    host.rostrum = true;
    // The winner takes B; paddle 12 takes A and C; D (index 3) stays for sale.
    in(Opcodes::lotSoldChoiceLotMultiBuyers, "A|150.0|7||3||B|12,A,C");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    EXPECT_EQ(host.model.getLot("B")->status, "SOLD");
    EXPECT_EQ(host.model.getLot("A")->highBidder, "12");
    EXPECT_EQ(host.model.getLot("C")->grLotNo, "A"); // paddle 12's lots, sold as one group
    EXPECT_TRUE(host.model.getLot("D")->status.isEmpty());
    EXPECT_EQ(host.model.getCurrentLot()->lotNo, "D");
    EXPECT_EQ(host.calls.first(), "close sale dialog");
    EXPECT_TRUE(host.has("totals 7"));
    EXPECT_TRUE(host.has("totals 12"));
    EXPECT_TRUE(host.has("ring shown"));
    EXPECT_EQ(ring->lblLotNo->text(), "Lot D");

    // A sale the model refuses is shown and leaves the lots as they were.
    in(Opcodes::lotSoldChoiceLot, "A|150.0|7||B|");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.first().startsWith("LError selling Choices"))
        << host.popups.first().toStdString();
    EXPECT_EQ(host.model.getCurrentLot()->lotNo, "D");
}

TEST_F(DispatchChoiceTest, QuantityChoiceSaleSplitsTheLotAndLeavesTheRemainderOpen)
{
    host.model.currLotIdx = 4;
    q->winnerOfThisQtyChoice = "7";
    q->qtyChoiceSelectedQtyFromWinner = 4;
    // Parts Q (4 to the winner), Q[[001]] (2.5 to paddle 12) and Q[[002]], the rest, on sale at index 6.
    in(Opcodes::lotSoldQtyChoice, "Q|150.0|7||6||7,4.0|12,2.5");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    EXPECT_EQ(host.countPrefix("close sale dialog"), 3);
    EXPECT_EQ(host.model.getLot("Q")->status, "SOLD");
    const Data::LotPtr current = host.model.getCurrentLot();
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->status.isEmpty());
    EXPECT_DOUBLE_EQ(Utils::getdouble(current->qty), 3.5);
    EXPECT_EQ(current->lotNo, "Q[[002]]");
    EXPECT_EQ(host.model.getLot("Q[[001]]")->highBidder, "12");
    EXPECT_EQ(host.model.getLot("Q[[001]]")->status, "SOLD");
    EXPECT_EQ(ring->lblSoldOrPass->text(), "") << ring->lblSoldOrPass->text().toStdString(); // open for bids
    EXPECT_TRUE(host.has("ring shown"));
}

TEST_F(DispatchChoiceTest, RostrumDisplaysGetTheLotsSoldWhenAnotherOpens)
{
    // The rostrum's lot numbers are digits with an optional letter.
    const auto lot = host.addLot("20", "Bottles");
    lot->qty = "10.0";
    lot->isPriceEach = "yes";
    lot->qtyChoice = "yes";
    lot->qtyChoiceMin = 1;
    lot->winnerOfThisQtyChoice = "7";
    host.addBid(*lot, "150.0", "7");
    host.model.currLotIdx = host.model.getIndexForLot("20");
    host.rostrum = true;
    in(Opcodes::lotSoldQtyChoice, "20|150.0|7||6||7,4.0|12,2.5");
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(' ').toStdString();
    EXPECT_EQ(host.countPrefix("rostrum "), 2) << host.calls.join(" / ").toStdString();
}
