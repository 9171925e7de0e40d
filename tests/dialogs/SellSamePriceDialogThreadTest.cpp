#include "SellSamePriceDialogThread.h"
#include "FakeDialogHost.h"

#include "List2.h"
#include "Lot.h"
#include "Utils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// A choice lot of lots A to D (numeric, one each) won by alice at 100, and a quantity-choice lot Q of 10
// units won by the floor buyer 7 at 150; bidders alice, bob, alexandra123 (twelve characters) and the
// on-behalf bidder OB1.
struct SaleDialogTest : DialogTest
{
    QPointer<SellSamePriceDialogThread> dialog;
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        DialogTest::SetUp();
        Utils::setNbDecimals(0);
        Data &d = host.model;
        d.hasLotList = true;
        for (const char *no : {"A", "B", "C", "D"}) {
            const Data::LotPtr lot = addLot(no);
            lot->grLotNo = "A";
            lot->grNbLots = 4;
            lot->grChoiceLotType = "N";
            lot->grWinnerOfThisChoiceLot = "alice";
        }
        d.getLot("A")->highBid = "100.0";
        d.getLot("A")->highBidder = "alice";
        const Data::LotPtr q = addLot("Q");
        q->qty = "10.0";
        q->qtyChoice = "yes";
        q->highBid = "150.0";
        q->highBidder = "7";
        q->winnerOfThisQtyChoice = "7";
        for (const char *name : {"alice", "bob", "alexandra123"})
            addBidder(name);
        d.vtOBBidders = {"OB1"};
        d.currLotIdx = 0;
    }
    void TearDown() override
    {
        delete dialog.data();
        Utils::setNbDecimals(decimalsBefore);
        DialogTest::TearDown();
    }
    Data::LotPtr addLot(const QString &no)
    {
        auto lot = std::make_shared<Lot>();
        lot->lotNo = no;
        host.model.vtLots.append(lot);
        host.model.htLots.insert(no.toUpper(), lot);
        return lot;
    }
    Data::BidderPtr addBidder(const QString &name)
    {
        auto b = std::make_shared<BidderData>();
        b->biddername = name;
        b->status = "A";
        b->creditLimit = "2147483647";
        host.model.vtRegBidders.append(b);
        host.model.htRegBidders.insert(name.toUpper(), b);
        host.model.hasRegBidderList = true;
        return b;
    }
    SellSamePriceDialogThread *make(const QString &head)
    {
        delete dialog.data();
        auto lock = host.model.lock();
        dialog = new SellSamePriceDialogThread(host, head, "Selling at same price");
        dialog->start();
        return dialog;
    }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // An On Site row entered; "" when it was taken, else the text the auctioneer was shown.
    QString onSite(const QString &qty, const QString &paddle)
    {
        const qsizetype before = host.popups.size();
        enter(dialog->tfOnSiteQty, qty);
        if (host.popups.size() == before)
            enter(dialog->tfPaddleOnSite, paddle);
        return host.popups.size() == before ? QString() : host.popups.last();
    }
    void interest(const QString &lotNo, const QString &name, const QString &qty)
    {
        auto lock = host.model.lock(); // as the dispatcher calls it
        dialog->addInternetBidderSelectedQty(lotNo + "|" + name + "|" + qty);
    }
    static void click(List2 *list, int row)
    {
        QListWidgetItem *item = list->item(row);
        ASSERT_TRUE(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    QStringList internetRows() const
    {
        QStringList out;
        for (int k = 0; k < dialog->liInternetQty->count(); ++k)
            out.append(dialog->liInternetQty->item(k)->text());
        return out;
    }
};

} // namespace

TEST_F(SaleDialogTest, OnSiteQuantitiesAreAboveZeroAndBelowWhatIsOnSale)
{
    struct Case
    {
        const char *head;
        const char *qty;
        bool taken;
    };
    const Case cases[] = {
        {"Q", "1", true},  {"Q", "4", true},    {"Q", "2.5", true}, {"Q", "9.9", true}, {"Q", "10", false},
        {"Q", "0", false}, {"Q", "-1", false},  {"Q", "x", false},  {"Q", "", false},   {"A", "3", true},
        {"A", "4", false}, {"A", "2.5", false}, // the lots of a choice lot are counted whole
    };
    for (const Case &c : cases) {
        make(c.head);
        dialog->winnerHasChosen(1.0);
        host.popups.clear();
        enter(dialog->tfOnSiteQty, c.qty);
        if (c.taken) {
            EXPECT_TRUE(host.popups.isEmpty()) << c.head << " " << c.qty;
        } else {
            EXPECT_EQ(host.popups, QStringList{"LInvalid quantity."}) << c.head << " " << c.qty;
        }
    }
}

TEST_F(SaleDialogTest, PaddlesOfTheOnSiteRows)
{
    make("A");
    EXPECT_FALSE(dialog->tfOnSiteQty->isEnabled()); // until the winner has chosen
    dialog->winnerHasChosen(1.0);
    ASSERT_TRUE(dialog->tfOnSiteQty->isEnabled());
    EXPECT_EQ(onSite("1", ""), "");
    EXPECT_EQ(onSite("1", "on site"), ""); // the same as blank: both are taken
    EXPECT_EQ(onSite("1", "12"), "");
    EXPECT_EQ(onSite("1", "12"), "LPaddle # 12 is already in list. To change the quantity, delete the "
                                 "existing item and add a new one.");
    EXPECT_EQ(onSite("1", "alice"),
              "LPaddle # alice must be different from the buyer number of the Winner of this choice lot.");
    EXPECT_EQ(onSite("1", "bob"), "LPaddle # bob is invalid."); // an Internet bidder
    EXPECT_EQ(onSite("1", "9,9"), "LPaddle # 9,9 is invalid.");
    EXPECT_EQ(onSite("1", "OB1"), ""); // an on-behalf bidder
    ASSERT_EQ(dialog->liOnSiteQty->count(), 4);
    EXPECT_EQ(dialog->liOnSiteQty->item(2)->text(), "      1         12   On Site");
    // Each new row is selected; the buyers are the paddles, "On Site" for a blank one.
    EXPECT_EQ(dialog->liOnSiteQty->getSelectedIndexes(), (QList<int>{0, 1, 2, 3}));
    click(dialog->liOnSiteQty, 3);
    EXPECT_EQ(dialog->getExtraSalesList("B"), "On Site,A|On Site,C|12,D|");
}

TEST_F(SaleDialogTest, ChoiceLotExtraSalesHandOutTheLotsTheWinnerLeaves)
{
    make("A");
    dialog->winnerHasChosen(1);
    EXPECT_EQ(onSite("2", "12"), "");
    EXPECT_EQ(dialog->getExtraSalesList("B"), "12,A,C|");
    EXPECT_EQ(dialog->getExtraSalesList(" b ,"), "12,A,C|"); // the selection as the Groups tab writes it
    // Deselected, the row sells nothing.
    click(dialog->liOnSiteQty, 0);
    EXPECT_EQ(dialog->getExtraSalesList("B"), "");

    // Selected quantities that, with the winner's, exceed the lots: the availability error and nothing else.
    click(dialog->liOnSiteQty, 0);
    dialog->winnerHasChosen(3);
    EXPECT_EQ(dialog->getExtraSalesList("B,C,D"),
              "_Error: the quantity you selected exceeds the availability.\n\nPlease make the corrections.");
}

TEST_F(SaleDialogTest, LotsThatRunOutBeforeTheQuantitiesAreAnError)
{
    // The Groups tab has not told the dialog yet, but the winner's selection already takes three lots.
    make("A");
    dialog->winnerHasChosen(1);
    EXPECT_EQ(onSite("2", "12"), "");
    EXPECT_EQ(dialog->getExtraSalesList("A,B,C"),
              "_Error: the quantity you selected exceeds the availability.\n\nPlease make the corrections.");
}

TEST_F(SaleDialogTest, BuyersAndQuantitiesAreTheDataNotTheRowText)
{
    // Twelve-character names and paddles, cut in the rows, reach the sale whole.
    make("A");
    interest("A", "alexandra123", "1");
    dialog->winnerHasChosen(1);
    EXPECT_EQ(onSite("1", "123456789012"), "");
    EXPECT_TRUE(internetRows().first().contains(" alexand")) << internetRows().first().toStdString();
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    click(dialog->liInternetQty, 0);
    EXPECT_EQ(dialog->getExtraSalesList("B"), "123456789012,A|alexandra123,C|");

    // Quantities of a thousand and more show with their separator and are sold as numbers.
    host.model.getLot("Q")->qty = "5000.0";
    make("Q");
    interest("Q", "bob", "1500");
    interest("Q", "alice", "2.5");
    EXPECT_TRUE(internetRows().first().startsWith("  1,500")) << internetRows().first().toStdString();
    EXPECT_TRUE(internetRows().last().startsWith("    2.5")) << internetRows().last().toStdString();
    dialog->winnerHasChosen(4.0);
    EXPECT_EQ(onSite("1,000", "12"), "");
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    click(dialog->liInternetQty, 0);
    click(dialog->liInternetQty, 1);
    EXPECT_DOUBLE_EQ(dialog->getTotalSelectedInternetQtyInList(), 1502.5);
    EXPECT_DOUBLE_EQ(dialog->getTotalSelectedOnSiteQtyInList(), 1000);
    EXPECT_EQ(dialog->getQtyChoiceExtraSalesList(), "12,1000.0|bob,1500.0|alice,2.5|");
    EXPECT_EQ(dialog->lblTotShownAndSelected2->text(), "Internet takes 1,502.5");
}

TEST_F(SaleDialogTest, InternetInterest)
{
    make("A");
    interest("A", "bob", "2");
    interest("B", "alice", "1"); // another lot
    interest("a", "alexandra123", "1");
    interest("A", "bob", "0"); // no quantity
    interest("A", "bob", "x");
    interest("A", "c,d", "1"); // a name no sale record can carry
    EXPECT_EQ(internetRows().size(), 2);
    EXPECT_EQ(dialog->getBidderListPos("BOB"), 0);
    EXPECT_DOUBLE_EQ(dialog->getBidderQty("bob"), 2);
    // Declaring again moves the bidder to the place of the new quantity, unselected, with it as the original.
    interest("A", "alexandra123", "3");
    EXPECT_EQ(dialog->getBidderListPos("alexandra123"), 0);
    EXPECT_DOUBLE_EQ(dialog->nqpArray.getNameQtyPair("alexandra123")->qtyOri, 3);
    EXPECT_DOUBLE_EQ(dialog->getTotalInternetQtyInList(), 5);
    // After Select, no more interest is taken.
    dialog->winnerHasChosen(1);
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    interest("A", "alice", "1");
    EXPECT_EQ(internetRows().size(), 2);
    EXPECT_EQ(dialog->lblInternetHelp.at(0)->text(), "Please select the quantity/bidder");
}

TEST_F(SaleDialogTest, ExistingOffersFillTheInternetList)
{
    host.model.getLot("B")->addOffer("bob", 120, 1, "yes", 1);
    host.model.getLot("C")->addOffer("bob", 100, 1, "yes", 2);
    host.model.getLot("D")->addOffer("alexandra123", 100, 1, "yes", 3);
    host.model.getLot("C")->addOffer("alice", 200, 1, "yes", 4); // the winner's own
    host.model.getLot("D")->addOffer("alice", 200, 1, "yes", 5);
    host.model.getLot("D")->addOffer("bob", 90, 1, "yes", 6); // below the high bid
    make("A");
    ASSERT_EQ(internetRows().size(), 2);
    EXPECT_TRUE(internetRows().at(0).startsWith("      2"));
    EXPECT_TRUE(internetRows().at(0).contains("bob"));
    EXPECT_TRUE(internetRows().at(1).contains("alexand"));
    EXPECT_TRUE(dialog->lblInternetHelp.at(7)->isVisible()); // "press the letter i"
}

TEST_F(SaleDialogTest, ChangingAnInternetQuantity)
{
    make("A");
    interest("A", "bob", "3");
    dialog->winnerHasChosen(1);
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    auto change = [&](const QString &qty) {
        click(dialog->liInternetQty, 0);
        QTest::keyClick(dialog->liInternetQty, Qt::Key_Q);
        EXPECT_TRUE(dialog->tfChangeInternetQty->isVisible());
        EXPECT_EQ(dialog->lblChangeInternetQty1->text(), "  bob");
        enter(dialog->tfChangeInternetQty, qty);
    };
    change("2");
    EXPECT_TRUE(internetRows().first().startsWith("      2~")) << internetRows().first().toStdString();
    EXPECT_FALSE(dialog->tfChangeInternetQty->isVisible());
    change("3");
    EXPECT_TRUE(internetRows().first().startsWith("      3 "));
    host.popups.clear();
    change("4");
    EXPECT_EQ(host.popups, QStringList{"LYou cannot specify a quantity greater than the original quantity "
                                       "specified by the Internet bidder which is 3."});
    EXPECT_TRUE(dialog->tfChangeInternetQty->isVisible());
    // Escape gives up the change and leaves the dialog up.
    QTest::keyClick(dialog->tfChangeInternetQty, Qt::Key_Escape);
    EXPECT_FALSE(dialog->tfChangeInternetQty->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->lblTotShownAndSelected1->isVisible());
}

TEST_F(SaleDialogTest, TheTotalsLines)
{
    struct Case
    {
        const char *winner;
        double onSite, byWinner, internet;
        const char *line1, *line2;
    };
    // Quantity-choice lot Q of 10 units.
    const Case cases[] = {
        {"7", 0, 0, 0, "Internet can take up to 9", "Internet takes 0"},
        {"7", 2, 3, 0, "Internet can take up to 5", "Internet takes 0"},
        {"7", 2, 8, 0, "Internet can take up to 0", "Internet takes 0"},
        {"7", 2, 3, 4, "Internet can take up to 5", "Internet takes 4"},
        {"7", 6, 3, 4, "Internet can take up to 1", "Selected= 13  Left= -3  ** ERROR **"},
        {"bob", 0, 0, 0, "Internet can take them all", "Internet takes 0"},
        {"bob", 3, 2, 0, "Internet can take up to 7", "Internet takes 2 (all to Winner)"},
        {"bob", 3, 2, 4, "Internet can take up to 7", "Internet takes 6 (including Winner)"},
    };
    for (const Case &c : cases) {
        host.model.getLot("Q")->winnerOfThisQtyChoice = c.winner;
        make("Q");
        if (c.internet > 0)
            interest("Q", "alice", QString::number(c.internet));
        dialog->winnerHasChosen(c.byWinner > 0 ? c.byWinner : 0.0);
        if (c.onSite > 0) {
            ASSERT_EQ(onSite(QString::number(c.onSite), ""), "");
        }
        if (c.internet > 0) {
            QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
            click(dialog->liInternetQty, 0);
        }
        EXPECT_EQ(dialog->lblTotShownAndSelected1->text(), c.line1) << c.winner << c.onSite << c.byWinner;
        EXPECT_EQ(dialog->lblTotShownAndSelected2->text(), c.line2) << c.winner << c.onSite << c.byWinner;
    }
}

TEST_F(SaleDialogTest, QuantityChoiceExtraSalesAndTheWinnersPaddle)
{
    make("Q");
    dialog->winnerHasChosen(4.0);
    EXPECT_EQ(dialog->lblWinnerStatus1->text(), "Winner has chosen!");
    EXPECT_EQ(onSite("2.5", "12"), "");
    EXPECT_EQ(onSite("1", ""), "");
    EXPECT_EQ(dialog->getQtyChoiceExtraSalesList(), "12,2.5|On Site,1.0|");
    // The winner of a quantity-choice lot is the one its own field names.
    host.model.getLot("Q")->highBidder = "8";
    host.model.vtOBBidders = {"7", "OB1"};
    host.model.getLot("Q")->winnerOfThisQtyChoice = "OB1";
    EXPECT_EQ(onSite("1", "OB1"), "");
    EXPECT_EQ(
        dialog->getQtyChoiceExtraSalesList(),
        "_Paddle # OB1 in the OnSite list must be different from the buyer number of the Winner of this "
        "Qty Choice lot.");
    // A later "not chosen" returns the status to waiting; the entry stays open.
    dialog->winnerHasChosen(0.0);
    EXPECT_EQ(dialog->lblWinnerStatus1->text(), "Waiting for winner to choose...");
    EXPECT_TRUE(dialog->tfOnSiteQty->isEnabled());
    // Delete removes the row last clicked, and its sale.
    click(dialog->liOnSiteQty, 2);
    QTest::keyClick(dialog->liOnSiteQty, Qt::Key_Delete);
    EXPECT_EQ(dialog->liOnSiteQty->count(), 2);
    EXPECT_EQ(dialog->getQtyChoiceExtraSalesList(), "12,2.5|On Site,1.0|");
}

TEST_F(SaleDialogTest, CreditFlags)
{
    const Data::BidderPtr bob = host.model.getBidderData("bob");
    bob->creditLimit = "250";
    bob->totalPurchases = "100.0";
    const Data::BidderPtr alice = host.model.getBidderData("alice");
    alice->creditLimit = "150";
    // Credit limits not in use: no flag and no "CR !".
    make("A");
    interest("A", "bob", "2");
    dialog->winnerHasChosen(2);
    EXPECT_FALSE(internetRows().first().contains("CR!"));
    EXPECT_EQ(dialog->btWinnerExceedsCL, nullptr);

    host.creditLimits = true;
    make("A");
    interest("A", "bob", "1"); // 100 + 100 <= 250
    interest("A", "alexandra123", "1");
    EXPECT_FALSE(internetRows().first().contains("CR!"));
    interest("A", "bob", "2"); // 100 + 200 > 250
    EXPECT_TRUE(internetRows().first().endsWith("  CR!")) << internetRows().first().toStdString();
    // The winner over the limit: the "CR !" button beside the status, which the next choice may remove.
    dialog->winnerHasChosen(2);
    ASSERT_NE(dialog->btWinnerExceedsCL, nullptr);
    EXPECT_TRUE(dialog->btWinnerExceedsCL->isVisible());
    dialog->winnerHasChosen(1);
    EXPECT_EQ(dialog->btWinnerExceedsCL, nullptr);

    // A test that cannot be made says why, in place of the flag.
    host.model.getLot("A")->highBid = "0.0";
    interest("A", "bob", "3");
    EXPECT_TRUE(internetRows().first().endsWith(
        "  Error while determining if Credit Limit is exceeded: Invalid high bid amount: 0.0"))
        << internetRows().first().toStdString();
}

TEST_F(SaleDialogTest, BidderInfoOpensWithoutHoldingTheModel)
{
    host.creditLimits = true;
    const Data::BidderPtr bob = host.model.getBidderData("bob");
    bob->creditLimit = "1000";
    bob->totalPurchases = "900.0";
    bob->firstName = "Bob";
    make("A");
    interest("A", "bob", "2");
    dialog->winnerHasChosen(1);
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    click(dialog->liInternetQty, 0);
    QTest::keyClick(dialog->liInternetQty, Qt::Key_I); // returns with the box up: nothing waits on it
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), "Bidder bob");
    const QString text = box->messTextArea ? box->messTextArea->toPlainText() : QString();
    EXPECT_TRUE(text.startsWith("After this purchase, bidder bob (Bob) \nwill exceed the credit limit.\n"
                                "    Credit limit    : 1,000\n    Total purchases : 1,100\n"
                                "    Exceed amount   :   100\n"))
        << text.toStdString();
    EXPECT_FALSE(host.window->isEnabled());
    // Another thread takes the model while the box is up.
    std::atomic<bool> took{false};
    std::thread([&] {
        auto lock = host.model.lock();
        took = true;
    }).join();
    EXPECT_TRUE(took);
    box->okButton->click();
    EXPECT_TRUE(host.window->isEnabled());
}

TEST_F(SaleDialogTest, ClosingAsksFirstAndRestartingFindsTheLotsAnew)
{
    make("A");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isDialogShown());
    // The close box asks; the dialog stays until Yes.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    QCoreApplication::processEvents();
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->wrappedLines().join(' ').contains("Are you sure you want to Cancel ?"));
    box->yesButton->click();
    EXPECT_TRUE(host.calls.contains("closeSellSamePriceDialog()"));
    dialog->closeDialog();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isDialogShown());

    // A fresh Auction State replaces every lot: the dialog shown again works on the new ones.
    interest("A", "bob", "1");
    Data &d = host.model;
    {
        auto lock = d.lock();
        d.vtLots.clear();
        d.htLots.clear();
        for (const char *no : {"A", "B", "C", "D"}) {
            const Data::LotPtr lot = addLot(no);
            lot->grLotNo = "A";
            lot->grNbLots = 4;
            lot->grChoiceLotType = "N";
            lot->grWinnerOfThisChoiceLot = "12";
        }
        d.getLot("A")->highBid = "100.0";
        d.getLot("A")->highBidder = "12";
    }
    dialog->restartDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isDialogShown());
    EXPECT_EQ(internetRows().size(), 1); // its rows as they were
    dialog->winnerHasChosen(1);
    EXPECT_EQ(onSite("2", "12"),
              "LPaddle # 12 must be different from the buyer number of the Winner of this choice lot.");
    EXPECT_EQ(onSite("2", "13"), "");
    EXPECT_EQ(dialog->getExtraSalesList("A"), "13,B,C|");
}
