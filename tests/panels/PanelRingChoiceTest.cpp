#include "../dialogs/FakeDialogHost.h"
#include "List2.h"
#include "Opcodes.h"
#include "RingFixture.h"
#include "RingRules.h"
#include "SellSamePriceDialogThread.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The sale dialog's window on the ring's own model.
class SharedModelDialogHost : public FakeDialogHost
{
public:
    explicit SharedModelDialogHost(Data &shared) : shared(shared) {}
    Data &data() override { return shared; }

private:
    Data &shared;
};

// A ring with a choice lot A (lots A to D, one unit each, minimum 2) and a quantity-choice lot Q of 10 units,
// both with a high bid of 150 by the floor bidder B7; alice is an Internet bidder.
class PanelRingChoiceTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeRingHost host;
    SharedModelDialogHost dialogHost{host.model};
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::shared_ptr<Lot> head, q;

    void SetUp() override
    {
        window.resize(1024, 585);
        for (const char *no : {"A", "B", "C", "D"}) {
            const auto lot = host.addLot(no);
            lot->grLotNo = "A";
            lot->grNbLots = 4;
            lot->grMinNbLotsToSelect = 2;
            lot->grChoiceLotType = "N";
            lot->qty = "1.0";
        }
        head = host.model.getLot("A");
        host.addBid(*head, "150.0", "B7");
        q = host.addLot("Q", "Bottles");
        q->qty = "10.0";
        q->isPriceEach = "yes";
        q->qtyChoice = "yes";
        q->qtyChoiceMin = 1;
        host.addBid(*q, "150.0", "B7");
        host.addInternetBidder("alice");
        ring = std::make_unique<PanelRing>(&window, host, true, 585);
        window.show();
    }
    QList<QPointer<SellSamePriceDialogThread>> dialogs;
    void TearDown() override
    {
        for (const QPointer<SellSamePriceDialogThread> &d : std::as_const(dialogs))
            delete d.data();
    }
    void openLot(const QString &lotNo)
    {
        host.open(lotNo);
        ring->displayCurrentLot(Opcodes::startSellingOneLot, ' ');
    }
    void sell()
    {
        host.sent.clear();
        host.popups.clear();
        host.ringCalls.clear();
        QTest::mouseClick(ring->btSell, Qt::LeftButton);
    }
    void enter(QLineEdit *field, const QString &text)
    {
        host.sent.clear();
        host.popups.clear();
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The sale dialog for the lot, shown, with the winner's choice told.
    SellSamePriceDialogThread &dialog(const QString &headLotNo, double chosen)
    {
        auto lock = host.model.lock();
        ring->sellSamePriceDialog = new SellSamePriceDialogThread(dialogHost, headLotNo, "Same price");
        dialogs.append(ring->sellSamePriceDialog);
        ring->sellSamePriceDialog->start();
        ring->sellSamePriceDialog->winnerHasChosen(chosen);
        return *ring->sellSamePriceDialog;
    }
    static void onSiteRow(SellSamePriceDialogThread &d, const QString &qty, const QString &paddle)
    {
        d.tfOnSiteQty->setText(qty);
        QTest::keyClick(d.tfOnSiteQty, Qt::Key_Return);
        d.tfPaddleOnSite->setText(paddle);
        QTest::keyClick(d.tfPaddleOnSite, Qt::Key_Return);
    }
    static QString code(char16_t c) { return QString(QChar(c)); }
};

} // namespace

TEST_F(PanelRingChoiceTest, ChoiceLotIsSoldInTwoSteps)
{
    openLot("A");
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::setChoiceLotWinner) + "A|150.0|B7|auc1|"});

    head->grWinnerOfThisChoiceLot = "B7";
    ring->displayCurrentLot(Opcodes::setChoiceLotWinner, ' ');
    const QString mustChoose = "LYou must choose from 2 to 4 lots from the list aside.";
    // The Groups tab lists another group: it is made to list this one.
    host.groupsHead = "X1";
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.ringCalls, QStringList{"groups show A"});
    EXPECT_EQ(host.popups, QStringList{mustChoose});
    // Fewer lots than the minimum (the group's size is the most).
    host.groupsHead = "a";
    host.groupsSelection = "B";
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.ringCalls, QStringList{"groups tab"});
    EXPECT_EQ(host.popups, QStringList{mustChoose});
    host.groupsSelection = "A,B,C,D,E";
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, QStringList{mustChoose});

    host.groupsSelection = "B,C";
    sell();
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldChoiceLot) + "A|150.0|B7|auc1|B,C|"});
}

TEST_F(PanelRingChoiceTest, ChoiceLotSaleCarriesTheDialogsBuyers)
{
    head->grWinnerOfThisChoiceLot = "B7";
    host.groupsHead = "A";
    host.groupsSelection = "B";
    host.model.getLot("A")->grMinNbLotsToSelect = 1;
    openLot("A");
    SellSamePriceDialogThread &d = dialog("A", 1);
    // Nobody selected in the dialog: a sale to the winner alone.
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldChoiceLot) + "A|150.0|B7|auc1|B|"});

    onSiteRow(d, "2", "12");
    sell();
    EXPECT_EQ(host.sent,
              QStringList{code(Opcodes::lotSoldChoiceLotMultiBuyers) + "A|150.0|B7|auc1|B|12,A,C|"});

    // An error of the dialog is shown, sends nothing and leaves SELL to press again.
    onSiteRow(d, "2", "");
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(ring->btSell->isEnabled());
    EXPECT_EQ(
        host.popups,
        QStringList{
            "LError: the quantity you selected exceeds the availability.\n\nPlease make the corrections."});

    // A dialog made for another lot is not asked.
    dialog("Q", 1);
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldChoiceLot) + "A|150.0|B7|auc1|B|"});

    // A dialog that is not shown is not asked.
    ring->sellSamePriceDialog = &d;
    d.closeDialog();
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldChoiceLot) + "A|150.0|B7|auc1|B|"});
}

TEST_F(PanelRingChoiceTest, QuantityChoiceLotIsSoldInTwoSteps)
{
    openLot("Q");
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::setQtyChoiceWinner) + "Q|150.0|B7|auc1|"});

    q->winnerOfThisQtyChoice = "B7";
    // The winner's quantity must be above 0 and not above the lot's.
    for (double chosen : {0.0, -1.0, 10.5}) {
        q->qtyChoiceSelectedQtyFromWinner = chosen;
        ring->displayCurrentLot(Opcodes::setQtyChoiceWinnerQty, ' ');
        sell();
        EXPECT_TRUE(host.sent.isEmpty()) << chosen;
        EXPECT_EQ(host.popups,
                  QStringList{"LInvalid qty choosen by winner B7.\nThe quantity must be greater than 0 "
                              "and less or equal 10"})
            << chosen;
        EXPECT_TRUE(ring->btSell->isEnabled());
    }
    q->qtyChoiceSelectedQtyFromWinner = 10;
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldQtyChoice) + "Q|150.0|B7|auc1|B7,10.0|"});

    // Four to the winner, two and a half to paddle 12 at the same price: the rest stays for later.
    q->qtyChoiceSelectedQtyFromWinner = 4;
    SellSamePriceDialogThread &d = dialog("Q", 4);
    onSiteRow(d, "2.5", "12");
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldQtyChoice) + "Q|150.0|B7|auc1|B7,4.0|12,2.5|"});
}

TEST_F(PanelRingChoiceTest, WinnerOverTheCreditLimitGoesToTheConfirmation)
{
    host.creditLimits = true;
    const Data::BidderPtr alice = host.model.getBidderData("alice");
    alice->creditLimit = "500";
    alice->totalPurchases = "100.0";
    q->winnerOfThisQtyChoice = "alice";
    q->qtyChoiceSelectedQtyFromWinner = 2; // 100 + 2 x 150 = 400: within
    openLot("Q");
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldQtyChoice) + "Q|150.0|B7|auc1|alice,2.0|"});
    EXPECT_TRUE(host.ringCalls.isEmpty());

    q->qtyChoiceSelectedQtyFromWinner = 4; // 700: over
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.ringCalls,
              QStringList{"confirm Q 150.0 alice 700.0 500 alice [" + code(Opcodes::lotSoldQtyChoice) +
                          "Q|150.0|B7|auc1|alice,4.0|] [" + code(Opcodes::undoSaleQtyChoice) +
                          "Q|150.0|alice|auc1|secret|] 0 1"})
        << host.ringCalls.join('\n').toStdString();

    // The choice lot: the quantity is that of the lots chosen, and extra buyers make it a multi-buyer sale.
    head->grWinnerOfThisChoiceLot = "alice";
    host.groupsHead = "A";
    host.groupsSelection = "B,C,D";
    openLot("A");
    sell(); // 100 + 3 x 150 = 550
    EXPECT_EQ(host.ringCalls,
              QStringList{"confirm A 150.0 alice 550.0 500 alice [" + code(Opcodes::lotSoldChoiceLot) +
                          "A|150.0|alice|auc1|B,C,D|] [" + code(Opcodes::undoSaleChoiceLot) +
                          "A|150.0|alice|auc1|secret|] 0 0"})
        << host.ringCalls.join('\n').toStdString();
    SellSamePriceDialogThread &d = dialog("A", 2);
    host.model.vtOBBidders = {"OB1"};
    onSiteRow(d, "1", "OB1");
    host.groupsSelection = "B,C";
    sell(); // 100 + 2 x 150 = 400: within, the winner's lots only are counted
    EXPECT_EQ(host.sent,
              QStringList{code(Opcodes::lotSoldChoiceLotMultiBuyers) + "A|150.0|alice|auc1|B,C|OB1,A|"});
    host.groupsSelection = "B,C,D";
    d.winnerHasChosen(3);
    sell(); // 550 again, now with a buyer beside the winner
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.ringCalls,
              QStringList{"confirm A 150.0 alice 550.0 500 alice [" +
                          code(Opcodes::lotSoldChoiceLotMultiBuyers) + "A|150.0|alice|auc1|B,C,D|OB1,A|] [" +
                          code(Opcodes::undoSaleChoiceLot) + "A|150.0|alice|auc1|secret|] 1 0"})
        << host.ringCalls.join('\n').toStdString();
}

TEST_F(PanelRingChoiceTest, CreditCheckThatCannotBeMadeRefusesTheSale)
{
    host.creditLimits = true;
    const Data::BidderPtr alice = host.model.getBidderData("alice");
    q->winnerOfThisQtyChoice = "alice";
    q->qtyChoiceSelectedQtyFromWinner = 2;
    struct Case
    {
        const char *limit, *purchases, *popup;
    };
    const Case cases[] = {
        {"x", "0.0", "LThe current credit limit of bidder alice is invalid: x"},
        {"-5", "0.0", "LThe current credit limit of bidder alice is invalid: -5"},
        {"500", "-1.0", "LThe current total purchases of bidder alice is invalid: -1.0"},
    };
    openLot("Q");
    for (const Case &c : cases) {
        alice->creditLimit = c.limit;
        alice->totalPurchases = c.purchases;
        sell();
        EXPECT_TRUE(host.sent.isEmpty()) << c.popup;
        EXPECT_TRUE(host.ringCalls.isEmpty()) << c.popup;
        EXPECT_EQ(host.popups, QStringList{c.popup});
    }
    // Lots without a quantity: the choice lot's sale cannot be checked.
    alice->creditLimit = "500";
    alice->totalPurchases = "0.0";
    head->grWinnerOfThisChoiceLot = "alice";
    for (const char *no : {"B", "C"})
        host.model.getLot(no)->qty.clear();
    host.groupsHead = "A";
    host.groupsSelection = "B,C";
    openLot("A");
    sell();
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, QStringList{"LCannot determine the total quantity for the selected lots."});
    // Credit limits not in use: sold without a check.
    host.creditLimits = false;
    sell();
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::lotSoldChoiceLot) + "A|150.0|alice|auc1|B,C|"});
}

TEST_F(PanelRingChoiceTest, ExtraSalesThatAreNoPartOfARequest)
{
    struct Case
    {
        const char *extra, *popup;
    };
    const Case cases[] = {
        {"", ""},
        {"12,A|", ""},
        {"_", "LThe sales to the other buyers could not be prepared."},
        {"_Error: duplicate lot number in list: B", "LError: duplicate lot number in list: B"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RingRules::extraSalesError(c.extra), c.popup) << c.extra;
}

TEST_F(PanelRingChoiceTest, WinnersQuantity)
{
    openLot("Q");
    enter(ring->tfQtyChoiceSpecifyQty, "2");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups,
              QStringList{"LCannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."});

    q->winnerOfThisQtyChoice = "B7";
    ring->displayCurrentLot(Opcodes::setQtyChoiceWinner, ' ');
    EXPECT_TRUE(ring->tfQtyChoiceSpecifyQty->isVisible());
    const QString cancelled =
        "LAssigning selected qty to Qty Choice Lot Q was cancelled.\nSpecified qty is less "
        "or equal 0 or is greater than the lot total qty.";
    struct Case
    {
        const char *typed, *sent;
    };
    const Case cases[] = {{"10", "Q|10.0|"}, {" 4 ", "Q|4.0|"}, {"2.5", "Q|2.5|"},
                          {"0", nullptr},    {"11", nullptr},   {"x", nullptr}};
    for (const Case &c : cases) {
        enter(ring->tfQtyChoiceSpecifyQty, c.typed);
        if (c.sent) {
            EXPECT_EQ(host.sent, QStringList{code(Opcodes::setQtyChoiceWinnerQty) + c.sent}) << c.typed;
            EXPECT_TRUE(ring->tfQtyChoiceSpecifyQty->text().isEmpty());
        } else {
            EXPECT_TRUE(host.sent.isEmpty()) << c.typed;
            EXPECT_EQ(host.popups, QStringList{cancelled}) << c.typed;
        }
    }
}

TEST_F(PanelRingChoiceTest, BuyerAndWinnerReplacement)
{
    host.model.vtOBBidders = {"OB1"};
    // Floor buyers of this auction are numbers.
    auto plain = host.addLot("12", "Chair");
    host.addBid(*plain, "80.0", "B7");
    struct Case
    {
        const char *lotNo, *status, *winner, *typed;
        QString sent;
        const char *popup;
    };
    const QString mustBeOnSite = " must be On Site or a valid on site buyer or an On Behalf bidder.";
    const Case cases[] = {
        {"Q", "", "7", "B9", code(Opcodes::setQtyChoiceWinner) + "Q|150.0|B7|auc1|B9|", ""},
        {"Q", "", "OB1", " B9 ", code(Opcodes::setQtyChoiceWinner) + "Q|150.0|B7|auc1|B9|", ""},
        {"Q", "PASSED", "7", "B9", "",
         "LYou cannot specify the new on site buyer if the Qty Choice lot is SOLD or PASSED or REM."},
        {"Q", "", "alice", "B9", "", "To specify a new on site buyer, the winner of the Qty Choice lot"},
        {"A", "", "7", "B9", code(Opcodes::setChoiceLotWinner) + "A|150.0|B7|auc1|B9|", ""},
        {"A", "SOLD", "7", "B9", "",
         "LYou cannot specify the new on site buyer if the Choice lot is SOLD or PASSED or REM."},
        {"A", "", "alice", "B9", "", "To specify a new on site buyer, the winner of the choice lot"},
        {"12", "SOLD", "7", "B9", code(Opcodes::bidderChange) + "12|80.0|7|B9|yes|", ""},
        {"12", "(sold)", "OB1", "B9", code(Opcodes::bidderChange) + "12|80.0|OB1|B9|yes|", ""},
        {"12", "PASSED", "7", "B9", "",
         "LYou cannot specify the new buyer if the lot is not SOLD or (SOLD)."},
        {"12", "SOLD", "alice", "B9", "", "To specify a new on site buyer, the winner of the lot"},
        {"12", "SOLD", "7", "", "", "LBuyer not specified."},
        {"12", "SOLD", "7", "B|9", "", "vertical bar"},
    };
    for (const Case &c : cases) {
        const auto lot = host.model.getLot(c.lotNo);
        lot->status = c.status;
        if (lot == q)
            q->winnerOfThisQtyChoice = c.winner;
        else if (lot == head)
            head->grWinnerOfThisChoiceLot = c.winner;
        else
            lot->highBidder = c.winner;
        host.open(c.lotNo);
        enter(ring->tfSpecifyOnSiteBuyer, c.typed);
        if (!c.sent.isEmpty()) {
            EXPECT_EQ(host.sent, QStringList{c.sent}) << c.lotNo << " " << c.winner;
            EXPECT_TRUE(host.popups.isEmpty());
        } else {
            EXPECT_TRUE(host.sent.isEmpty())
                << c.lotNo << " " << c.winner << " " << c.status << " " << host.sent.join(' ').toStdString();
            ASSERT_EQ(host.popups.size(), 1) << c.lotNo << " " << c.winner;
            EXPECT_TRUE(host.popups.first().contains(c.popup)) << host.popups.first().toStdString();
            if (QString(c.popup).startsWith("To specify")) {
                EXPECT_TRUE(host.popups.first().endsWith(mustBeOnSite));
            }
        }
    }
    host.model.currLotIdx = -1;
    enter(ring->tfSpecifyOnSiteBuyer, "B9");
    EXPECT_EQ(host.popups, QStringList{"LInternal error: current lot index is out of range."});
}

TEST_F(PanelRingChoiceTest, MultiBuyersSwitchAndTheQuantityChoiceSetting)
{
    openLot("Q");
    host.sent.clear();
    ring->cbxAllowMultiBuyers->click();
    ring->cbxAllowMultiBuyers->click();
    EXPECT_EQ(host.sent, QStringList({code(Opcodes::setAllowMultiBuyers) + "0",
                                      code(Opcodes::setAllowMultiBuyers) + "1"}));

    // The minimum typed, with Choice on.
    ASSERT_TRUE(ring->cbxQtyChoice->isChecked());
    enter(ring->tfQtyChoiceMin, "3");
    EXPECT_EQ(host.sent, QStringList{code(Opcodes::setQtyChoiceAndMinQty) + "Q|yes|3.0|"});
    EXPECT_TRUE(ring->tfQtyChoiceMin->text().isEmpty());
    for (const char *bad : {"0", "10", "12", "x", "0.5"}) {
        enter(ring->tfQtyChoiceMin, bad);
        EXPECT_TRUE(host.sent.isEmpty()) << bad;
        EXPECT_EQ(host.popups, QStringList{QString("LInvalid Quantity: ") + bad}) << bad;
    }
    {
        // With decimals, a fraction is a minimum.
        NbDecScope two(2);
        enter(ring->tfQtyChoiceMin, "0.5");
        EXPECT_EQ(host.sent, QStringList{code(Opcodes::setQtyChoiceAndMinQty) + "Q|yes|0.5|"});
    }
    // A click on Choice with no minimum typed: the lot's own when on, 1 when off.
    q->qtyChoiceMin = 2;
    ring->tfQtyChoiceMin->clear();
    host.sent.clear();
    ring->cbxQtyChoice->click(); // off
    ring->cbxQtyChoice->click(); // on
    EXPECT_EQ(host.sent, QStringList({code(Opcodes::setQtyChoiceAndMinQty) + "Q|no|1.0|",
                                      code(Opcodes::setQtyChoiceAndMinQty) + "Q|yes|2.0|"}));
}

TEST_F(PanelRingChoiceTest, WinnersBoxTellsTheDialogWhatTheWinnerTook)
{
    q->winnerOfThisQtyChoice = "7";
    q->qtyChoiceAuctioneerWhoDeclaredTheWinner = "auc2";
    openLot("Q");
    // Another auctioneer's floor winner: that auctioneer is selecting.
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Auctioneer auc2 is selecting");
    q->qtyChoiceAuctioneerWhoDeclaredTheWinner = "AUC1";
    ring->displayCurrentLot(Opcodes::setQtyChoiceWinner, ' ');
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Please specify the qty for Winner 7: ");
    EXPECT_TRUE(ring->tfQtyChoiceSpecifyQty->isVisible());
    EXPECT_EQ(ring->lblSpecifyOnSiteBuyer->text(), "Replace winner with");
    EXPECT_TRUE(ring->tfSpecifyOnSiteBuyer->isVisible());

    SellSamePriceDialogThread &d = dialog("Q", 0);
    EXPECT_EQ(d.lblWinnerStatus1->text(), "Waiting for winner to choose...");
    q->qtyChoiceSelectedQtyFromWinner = 3;
    ring->displayCurrentLot(Opcodes::setQtyChoiceWinnerQty, ' ');
    EXPECT_EQ(ring->lblSoldOrPass->text(), "7 takes 3. You may change this qty: ");
    EXPECT_EQ(d.lblWinnerStatus1->text(), "Winner has chosen!");
    EXPECT_DOUBLE_EQ(d.nbSelectedByWinner, 3);

    // An Internet winner chooses on his own screen; no replacement is offered.
    q->winnerOfThisQtyChoice = "alice";
    q->qtyChoiceSelectedQtyFromWinner = 0;
    ring->displayCurrentLot(Opcodes::setQtyChoiceWinner, ' ');
    EXPECT_EQ(ring->lblSoldOrPass->text(), "alice is selecting. You may specify the qty for alice: ");
    EXPECT_FALSE(ring->tfSpecifyOnSiteBuyer->isVisible());
}

TEST_F(PanelRingChoiceTest, WinnersChoiceOfLotsShowsInTheRingAndReachesTheDialog)
{
    for (const char *no : {"A", "B", "C", "D"})
        host.model.getLot(no)->grWinnerOfThisChoiceLot = "alice";
    openLot("A");
    EXPECT_EQ(ring->lblSoldOrPass->text(), "Please make the selection for alice");
    SellSamePriceDialogThread &d = dialog("A", 0);
    for (const char *no : {"B", "D"})
        host.model.getLot(no)->grThisLotSelectedInChoices = true;
    ring->displayCurrentLot(Opcodes::setWinnerChoices, ' ');
    EXPECT_EQ(ring->lblSoldOrPass->text(), "alice takes 2");
    EXPECT_DOUBLE_EQ(d.nbSelectedByWinner, 2);
    EXPECT_EQ(d.lblWinnerStatus1->text(), "Winner has chosen!");
}
