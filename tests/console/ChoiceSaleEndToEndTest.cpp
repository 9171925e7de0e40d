#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "ChoiceScript.h"
#include "ConfirmSaleDialogThread.h"
#include "Data.h"
#include "GroupsScript.h"
#include "List2.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "PanelGroups.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "RingScript.h"
#include "SellSamePriceDialogThread.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The real main window logged in to the test auction server, whose scripts answer the ring's, the Groups
// tab's and the sale dialog's requests and play the bidders' screens: the choice lot A (lots A to D, one unit
// each) with a bid of 150 by the Internet bidder alice, and the quantity-choice lot Q of 10 units with a bid
// of 150 by the floor bidder 7; Internet bidders alice, bob and alexandra123; sales to several buyers
// allowed.
struct ChoiceSaleEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<GroupsScript> groups = std::make_shared<GroupsScript>(ring, "auc1");
    std::shared_ptr<ChoiceScript> script = std::make_shared<ChoiceScript>(ring, groups, "auc1");
    AuctionStateBuilder state;
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        state.addChoiceGroup({"A", "B", "C", "D"});
        state.addQtyChoiceLot("Q", "10.0");
        for (AuctionStateBuilder::LotDesc &lot : state.lots) {
            lot.asking = "160.0";
            lot.askingInc = "10.0";
        }
        for (const auto &[lotNo, bidder] : {std::pair{"A", "alice"}, std::pair{"Q", "7"}}) {
            AuctionStateBuilder::LotDesc &lot = state.lot(lotNo);
            lot.highBid = "150.0";
            lot.highBidder = bidder;
            lot.bids.append(AuctionStateBuilder::Bid{bidder, "150.0"});
        }
        for (const char *name : {"alice", "bob", "alexandra123"}) {
            state.bidders.append(AuctionStateBuilder::BidderDesc::make(name));
            state.loggedIn.append(name);
        }
        state.nbBidders = "3";
        state.allowMultiBuyers = "1";
    }
    // Logs in with this lot on sale.
    void login(const QString &current, bool creditLimits = false)
    {
        for (qsizetype i = 0; i < state.lots.size(); ++i)
            if (state.lots.at(i).lotNo == current)
                state.currLotIdx = AuctionStateBuilder::decimal(i);
        ring->loadState(state);
        groups->loadState(state);
        script->loadState(state);
        ASSERT_TRUE(server.start());
        server.setRingScript(ring);
        server.setGroupsScript(groups);
        server.setChoiceScript(script);
        open(server.basePort());
        app->useCreditLimit = creditLimits;
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->isVisible(); }, 20000));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<MBox *>(w) || qobject_cast<ConfirmSaleDialogThread *>(w))
                w->close();
        if (app) {
            app->panelLogin->shutdownSession();
            QCoreApplication::processEvents();
        }
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 20000);
    }
    SellSamePriceDialogThread *shownDialog()
    {
        SellSamePriceDialogThread *d = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                d = app->panelRing->sellSamePriceDialog.data();
                return d && d->isDialogShown() && d->isVisible();
            },
            20000);
        return d && d->isDialogShown() ? d : nullptr;
    }
    static void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void sell()
    {
        {
            // The last Internet bid long past: the one-second rule is not what these sales try.
            auto lock = app->data->lock();
            app->data->lastBidTime = 0;
        }
        QTest::mouseClick(app->panelRing->btSell, Qt::LeftButton);
    }
    QString lotField(const QString &lotNo, QString Lot::*field)
    {
        auto lock = app->data->lock();
        const auto lot = app->data->getLot(lotNo);
        return lot ? (*lot).*field : QStringLiteral("?");
    }
};

} // namespace

TEST_F(ChoiceSaleEndToEnd, ChoiceLotSoldToTheWinnerAndAPaddleLeavesTheLastLotOpen)
{
    login("A");
    PanelRing *ring = app->panelRing;
    ASSERT_EQ(ring->lblLotNo->text(), "Lot A");
    sell();
    ASSERT_TRUE(received(code(0x8B) + "A|150.0|alice|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Selling Lots not taken by Winner. Selling at same price of 150");
    EXPECT_EQ(dialog->lblWinnerStatus1->text(), "Waiting for winner to choose...");
    EXPECT_FALSE(dialog->tfOnSiteQty->isEnabled());

    // The winner chooses B on his own screen.
    ASSERT_FALSE(script->winnerChooses("A", {"B"}).isEmpty());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->lblWinnerStatus1->text() == "Winner has chosen!"; }, 20000));
    ASSERT_TRUE(dialog->tfOnSiteQty->isEnabled());

    // Two lots to paddle 12: A and C, B being the winner's.
    enter(dialog->tfOnSiteQty, "2");
    enter(dialog->tfPaddleOnSite, "12");
    ASSERT_EQ(dialog->liOnSiteQty->count(), 1);
    sell();
    ASSERT_TRUE(received(code(0xBF) + "A|150.0|alice|auc1|B|12,A,C|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lotField("B", &Lot::status) == "SOLD"; }, 20000));
    EXPECT_EQ(lotField("B", &Lot::highBidder), "alice");
    EXPECT_EQ(lotField("A", &Lot::status), "SOLD");
    EXPECT_EQ(lotField("A", &Lot::highBidder), "12");
    EXPECT_EQ(lotField("C", &Lot::grLotNo), "A");
    // D, which nobody took, is on sale at the same price.
    EXPECT_EQ(lotField("D", &Lot::status), "");
    EXPECT_EQ(lotField("D", &Lot::asking), "150.0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ring->lblLotNo->text() == "Lot D"; }, 20000));
    EXPECT_FALSE(dialog->isDialogShown());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ChoiceSaleEndToEnd, InternetBuyerWithALongNameIsSoldUnderItWhole)
{
    login("A");
    sell();
    ASSERT_TRUE(received(code(0x8B) + "A|150.0|alice|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    // A twelve-character name would take the three lots the winner leaves.
    ASSERT_FALSE(script->internetInterest("alexandra123", "3").isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->liInternetQty->count() == 1; }, 20000));
    ASSERT_FALSE(script->winnerChooses("A", {"B"}).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->btClickToSelect->isVisible(); }, 20000));

    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    QListWidgetItem *row = dialog->liInternetQty->item(0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->text().contains("alexandra123")); // cut in the row
    QTest::mouseClick(dialog->liInternetQty->viewport(), Qt::LeftButton, {},
                      dialog->liInternetQty->visualItemRect(row).center());
    sell();
    ASSERT_TRUE(received(code(0xBF) + "A|150.0|alice|auc1|B|alexandra123,A,C,D|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lotField("A", &Lot::highBidder) == "alexandra123"; }, 20000));
    EXPECT_EQ(lotField("A", &Lot::status), "SOLD");
    EXPECT_EQ(lotField("B", &Lot::highBidder), "alice");
}

TEST_F(ChoiceSaleEndToEnd, QuantityChoiceLotSoldInPartsLeavesTheRemainderOpen)
{
    login("Q");
    PanelRing *ring = app->panelRing;
    ASSERT_EQ(ring->lblLotNo->text(), "Lot Q");
    sell();
    ASSERT_TRUE(received(code(0xC2) + "Q|150.0|7|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Selling quantities not taken by Winner. Selling at same price of 150");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ring->lblSoldOrPass->text() == "Please specify the qty for Winner 7: "; }, 20000));

    // The floor winner takes 4, typed by the auctioneer.
    enter(ring->tfQtyChoiceSpecifyQty, "4");
    ASSERT_TRUE(received(code(0xC3) + "Q|4.0|"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->lblWinnerStatus1->text() == "Winner has chosen!"; }, 20000));
    EXPECT_EQ(ring->lblSoldOrPass->text(), "7 takes 4. You may change this qty: ");

    enter(dialog->tfOnSiteQty, "2.5");
    enter(dialog->tfPaddleOnSite, "12");
    sell();
    // The parts: Q (the winner's 4), Q[[001]] (paddle 12's 2.5) and Q[[002]], the 3.5 left, now on sale.
    ASSERT_TRUE(received(code(0xC4) + "Q|150.0|7|auc1|7,4.0|12,2.5|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lotField("Q", &Lot::status) == "SOLD"; }, 20000));
    EXPECT_EQ(lotField("Q", &Lot::qty), "4.0");
    EXPECT_EQ(lotField("Q[[001]]", &Lot::highBidder), "12");
    EXPECT_EQ(lotField("Q[[001]]", &Lot::qty), "2.5");
    EXPECT_EQ(lotField("Q[[002]]", &Lot::status), "");
    EXPECT_EQ(lotField("Q[[002]]", &Lot::qty), "3.5");
    {
        auto lock = app->data->lock();
        const auto current = app->data->getCurrentLot();
        ASSERT_TRUE(current);
        EXPECT_EQ(current->lotNo, "Q[[002]]");
    }
    EXPECT_FALSE(dialog->isDialogShown());
}

TEST_F(ChoiceSaleEndToEnd, OverTheCreditLimitSellOpensTheConfirmation)
{
    for (AuctionStateBuilder::LotDesc &lot : state.lots)
        if (lot.grLotNo == "A")
            lot.grWinnerOfThisChoiceLot = "alice";
    state.bidders[0].creditLimit = "500";
    state.bidders[0].totalPurchases = "100.0";
    login("A", true);
    // The winner takes three lots: 100 + 3 x 150 = 550, over the limit of 500.
    ASSERT_FALSE(script->winnerChooses("A", {"B", "C", "D"}).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QString selection;
            return app->panelGroups->getSelectedLotList(selection) == 3;
        },
        20000));
    const int framesBefore = int(server.received().size());
    sell();
    ConfirmSaleDialogThread *confirm = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *c = qobject_cast<ConfirmSaleDialogThread *>(w); c && c->isVisible())
                    confirm = c;
            return confirm != nullptr;
        },
        20000));
    QStringList figures;
    for (QLabel *l : confirm->lblFigures)
        figures.append(l->text().simplified());
    EXPECT_EQ(figures, QStringList({"Credit limit : 500", "Total purchases : 550", "Exceed amount : 50"}))
        << figures.join(" / ").toStdString();
    EXPECT_TRUE(confirm->lblHeadline->text().contains("alice"));
    // The sale waits for the auctioneer's word.
    EXPECT_EQ(confirm->requestFor(1), code(0x8D) + "A|150.0|alice|auc1|B,C,D|");
    for (const QString &f : server.received().mid(framesBefore))
        EXPECT_FALSE(f.startsWith(code(0x8D))) << f.toStdString();
}

TEST_F(ChoiceSaleEndToEnd, SaleDialogComesBackWithItsRowsAfterTheSessionIsRestored)
{
    login("A");
    sell();
    ASSERT_TRUE(received(code(0x8B) + "A|150.0|alice|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    ASSERT_FALSE(script->internetInterest("bob", "2").isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->liInternetQty->count() == 1; }, 20000));

    // The connection breaks: the dialog goes with the selling screens.
    server.dropConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 20000));
    EXPECT_FALSE(dialog->isDialogShown());

    // Logged in again, a fresh state (the winner declared) replaces every lot: the same dialog shows again.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<MBox *>(w))
            w->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelLogin->isVisible(); }, 20000));
    app->panelLogin->login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isDialogShown() && dialog->isVisible(); }, 20000));
    EXPECT_EQ(app->panelRing->sellSamePriceDialog.data(), dialog);
    ASSERT_EQ(dialog->liInternetQty->count(), 1);
    EXPECT_TRUE(dialog->liInternetQty->item(0)->text().contains("bob"));

    // It sells the lots of the new state.
    ASSERT_FALSE(script->winnerChooses("A", {"B"}).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->tfOnSiteQty->isEnabled(); }, 20000));
    enter(dialog->tfOnSiteQty, "1");
    enter(dialog->tfPaddleOnSite, "12");
    sell();
    ASSERT_TRUE(received(code(0xBF) + "A|150.0|alice|auc1|B|12,A|"));
}
