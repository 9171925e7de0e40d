#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "ConfirmSaleDialogThread.h"
#include "Data.h"
#include "List2.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "PanelGroups.h"
#include "PanelLogin.h"
#include "PanelRing.h"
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

// The real main window logged in to the test auction server: the choice lot A (lots A to D, one unit each)
// won at 150 by the Internet bidder alice, and the quantity-choice lot Q of 10 units with a bid of 150 by the
// floor bidder 7; Internet bidders alice, bob and alexandra123; sales to several buyers allowed.
struct ChoiceSaleEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    AuctionStateBuilder state;
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        for (const char *no : {"A", "B", "C", "D"}) {
            auto lot = AuctionStateBuilder::LotDesc::make(no);
            lot.grLotNo = "A";
            lot.grNbLots = "4";
            lot.grChoiceLotType = "N";
            lot.grMinNbLotsToSelect = "1";
            lot.asking = "160.0";
            lot.askingInc = "10.0";
            state.lots.append(lot);
        }
        state.lots[0].highBid = "150.0";
        state.lots[0].highBidder = "alice";
        state.lots[0].bids.append(AuctionStateBuilder::Bid{"alice", "150.0"});
        auto q = AuctionStateBuilder::LotDesc::make("Q", "Bottles");
        q.qty = "10.0";
        q.qtyChoice = "yes";
        q.highBid = "150.0";
        q.highBidder = "7";
        q.asking = "160.0";
        q.askingInc = "10.0";
        q.bids.append(AuctionStateBuilder::Bid{"7", "150.0"});
        state.lots.append(q);
        for (const char *name : {"alice", "bob", "alexandra123"})
            state.bidders.append(AuctionStateBuilder::BidderDesc::make(name));
        state.loggedIn = {"alice", "bob", "alexandra123"};
        state.nbBidders = "3";
        state.allowMultiBuyers = "1";
    }
    // Logs in with the lot of this index on sale.
    void login(const QString &currLotIdx, bool creditLimits = false)
    {
        state.currLotIdx = currLotIdx;
        ASSERT_TRUE(server.start());
        server.setAuctionState(state.plain());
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
    // The auctioneer's request, then the server's answer to every console.
    bool answered(const QString &request, const QString &answer)
    {
        return received(request) && server.sendFrame(answer);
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

TEST_F(ChoiceSaleEndToEnd, ChoiceLotSoldToTheWinnerAPaddleAndAnInternetBidder)
{
    login("0");
    PanelRing *ring = app->panelRing;
    ASSERT_EQ(ring->lblLotNo->text(), "Lot A");
    sell();
    ASSERT_TRUE(answered(code(0x8B) + "A|150.0|alice|auc1|", code(0x8B) + "A|150.0|alice|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Selling Lots not taken by Winner. Selling at same price of 150");
    EXPECT_EQ(dialog->lblWinnerStatus1->text(), "Waiting for winner to choose...");

    // A twelve-character Internet name declares interest; the winner chooses B on his own screen.
    ASSERT_TRUE(server.sendFrame(code(0xBE) + "A|alexandra123|1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->liInternetQty->count() == 1; }, 20000));
    ASSERT_TRUE(server.sendFrame(code(0x8C) + "A|150.0|alice|B"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->lblWinnerStatus1->text() == "Winner has chosen!"; }, 20000));
    ASSERT_TRUE(dialog->tfOnSiteQty->isEnabled());

    // Two lots to paddle 12: A and C, B being the winner's.
    enter(dialog->tfOnSiteQty, "2");
    enter(dialog->tfPaddleOnSite, "12");
    ASSERT_EQ(dialog->liOnSiteQty->count(), 1);
    sell();
    ASSERT_TRUE(received(code(0xBF) + "A|150.0|alice|auc1|B|12,A,C|"));

    // The last lot to the Internet bidder, whose name is cut in the row and whole in the sale.
    QTest::mouseClick(dialog->btClickToSelect, Qt::LeftButton);
    QListWidgetItem *row = dialog->liInternetQty->item(0);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->text().contains("alexandra123"));
    QTest::mouseClick(dialog->liInternetQty->viewport(), Qt::LeftButton, {},
                      dialog->liInternetQty->visualItemRect(row).center());
    sell();
    const QString sale = code(0xBF) + "A|150.0|alice|auc1|B|12,A,C|alexandra123,D|";
    ASSERT_TRUE(answered(sale, code(0xBF) + "A|150.0|alice||0||B|12,A,C|alexandra123,D"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lotField("D", &Lot::highBidder) == "alexandra123"; }, 20000));
    EXPECT_EQ(lotField("B", &Lot::status), "SOLD");
    EXPECT_EQ(lotField("B", &Lot::highBidder), "alice");
    EXPECT_EQ(lotField("A", &Lot::highBidder), "12");
    EXPECT_EQ(lotField("D", &Lot::status), "SOLD");
    EXPECT_FALSE(dialog->isDialogShown());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ChoiceSaleEndToEnd, QuantityChoiceLotSoldInPartsLeavesTheRemainderOpen)
{
    login("4");
    PanelRing *ring = app->panelRing;
    ASSERT_EQ(ring->lblLotNo->text(), "Lot Q");
    sell();
    ASSERT_TRUE(answered(code(0xC2) + "Q|150.0|7|auc1|", code(0xC2) + "Q|150.0|7|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Selling quantities not taken by Winner. Selling at same price of 150");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ring->lblSoldOrPass->text() == "Please specify the qty for Winner 7: "; }, 20000));

    // The floor winner takes 4, typed by the auctioneer.
    enter(ring->tfQtyChoiceSpecifyQty, "4");
    ASSERT_TRUE(answered(code(0xC3) + "Q|4.0|", code(0xC3) + "Q|4.0|"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog->lblWinnerStatus1->text() == "Winner has chosen!"; }, 20000));
    EXPECT_EQ(ring->lblSoldOrPass->text(), "7 takes 4. You may change this qty: ");

    enter(dialog->tfOnSiteQty, "2.5");
    enter(dialog->tfPaddleOnSite, "12");
    sell();
    // The parts: Q (the winner's 4), Q[[001]] (paddle 12's 2.5) and Q[[002]], the 3.5 left, on sale at
    // index 6.
    ASSERT_TRUE(
        answered(code(0xC4) + "Q|150.0|7|auc1|7,4.0|12,2.5|", code(0xC4) + "Q|150.0|7||6||7,4.0|12,2.5"));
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
    login("0", true);
    // The winner takes three lots: 100 + 3 x 150 = 550, over the limit of 500.
    ASSERT_TRUE(server.sendFrame(code(0x8C) + "A|150.0|alice|B,C,D"));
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
    login("0");
    sell();
    ASSERT_TRUE(answered(code(0x8B) + "A|150.0|alice|auc1|", code(0x8B) + "A|150.0|alice|auc1|"));
    SellSamePriceDialogThread *dialog = shownDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(server.sendFrame(code(0xBE) + "A|bob|2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->liInternetQty->count() == 1; }, 20000));

    // The connection breaks: the dialog goes with the selling screens.
    server.dropConnection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 20000));
    EXPECT_FALSE(dialog->isDialogShown());

    // Logged in again, a fresh state (the winner declared) replaces every lot: the same dialog shows again.
    for (AuctionStateBuilder::LotDesc &lot : state.lots)
        if (lot.grLotNo == "A") {
            lot.grWinnerOfThisChoiceLot = "alice";
            lot.grAuctioneerWhoDeclaredTheWinner = "auc1";
        }
    server.setAuctionState(state.plain());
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
    ASSERT_TRUE(server.sendFrame(code(0x8C) + "A|150.0|alice|B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->tfOnSiteQty->isEnabled(); }, 20000));
    enter(dialog->tfOnSiteQty, "1");
    enter(dialog->tfPaddleOnSite, "12");
    sell();
    ASSERT_TRUE(received(code(0xBF) + "A|150.0|alice|auc1|B|12,A|"));
}
