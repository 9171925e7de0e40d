#include "AllUsersScript.h"
#include "AucUtils.h"
#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BidderStatusDialogThread.h"
#include "ConfirmSaleDialogThread.h"
#include "Data.h"
#include "IncMap.h"
#include "List3.h"
#include "ListM.h"
#include "ListSS.h"
#include "LoginReadyApplet.h"
#include "MBox.h"
#include "MsgPanel.h"
#include "OneTab.h"
#include "Opcodes.h"
#include "PanelAllUsers.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "RingScript.h"
#include "Tabs.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window with credit limits and on-behalf bidding, logged in to the test auction server,
// whose scripts answer the ring's and the registered users' requests: lots 12 and 13; alice (approved,
// credit limit 100) and the pending bob, carol and dave (unlimited).
struct AllUsersEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<AllUsersScript> users = std::make_shared<AllUsersScript>("auc1", "secret1");
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        users->setRing(ring);
        auto alice = AuctionStateBuilder::BidderDesc::make("alice", "A");
        alice.creditLimit = "100";
        users->addBidder(alice);
        for (const char *name : {"bob", "carol", "dave"}) {
            auto b = AuctionStateBuilder::BidderDesc::make(QLatin1String(name), "P");
            b.creditLimit = "2147483647";
            users->addBidder(b);
        }
        ring->addLot("12", "175.0", "25.0");
        ring->addLot("13");
        AuctionStateBuilder state;
        state.lots.append(AuctionStateBuilder::LotDesc::make("12", "Oak chair"));
        state.lots.append(AuctionStateBuilder::LotDesc::make("13", "Table"));
        state.currLotIdx = "-1";
        users->fill(state);
        ASSERT_TRUE(server.start());
        server.setAuctionState(state.plain());
        server.setRingScript(ring);
        server.setAllUsersScript(users);

        open(server.basePort(), [](AuctioneerApplet &a) {
            a.useCreditLimit = true;
            a.showBidOnBehalf = true;
        });
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->liRegBidders->countItems() == 4; }, 10000));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ConfirmSaleDialogThread *>(w) || qobject_cast<BidderStatusDialogThread *>(w) ||
                qobject_cast<MBox *>(w))
                delete w;
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    PanelAllUsers *tab() const { return app->panelAllUsers; }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 10000);
    }
    template <typename T>
    T *shown()
    {
        T *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                        found = t;
                return found != nullptr;
            },
            10000);
        return found;
    }
    MBox *boxSaying(const QString &text)
    {
        MBox *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *b = qobject_cast<MBox *>(w);
                        b && b->isVisible() && b->wrappedLines().join(' ') == text)
                        found = b;
                return found != nullptr;
            },
            10000);
        return found;
    }
    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    QString status(const QString &lotNo)
    {
        auto lock = app->data->lock();
        const auto lot = app->data->getLot(lotNo);
        return lot ? lot->status : QStringLiteral("?");
    }
    // Opens lot 12 with alice's Internet bid of 175 as its high bid, ready to be sold.
    void openLotWithAlicesBid()
    {
        ASSERT_TRUE(server.sendFrame(ring->answer("712").value(0))); // the script sells lot 12 too
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->lblLotNo->text() == "Lot 12"; }, 10000));
        const QString bid = ring->internetBid("alice");
        ASSERT_FALSE(bid.isEmpty());
        ASSERT_TRUE(server.sendFrame(bid));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->liHighBidders->countItems() == 1; }, 10000));
        allowSale();
    }
    // SELL waits a second after an Internet bid: the test moves the bid's time back instead of waiting.
    void allowSale()
    {
        auto lock = app->data->lock();
        app->data->lastBidTime = 0;
    }
};

} // namespace

TEST_F(AllUsersEndToEnd, SaleAboveTheCreditLimitAsksTheAuctioneerWithTheSaleIncluded)
{
    openLotWithAlicesBid();
    QTest::mouseClick(app->panelRing->btSell, Qt::LeftButton);
    ASSERT_TRUE(received("812|175.0|alice|"));
    ConfirmSaleDialogThread *confirm = shown<ConfirmSaleDialogThread>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lblHeadline->text(), "Bidder alice (First alice) exceeded the credit limit.");
    EXPECT_EQ(confirm->lblFigures.at(0)->text(), "    Credit limit    : 100");
    EXPECT_EQ(confirm->lblFigures.at(1)->text(), "    Total purchases : 175");
    EXPECT_EQ(confirm->lblFigures.at(2)->text(), "    Exceed amount   :  75");
    EXPECT_FALSE(app->isEnabled());

    // Cancel the sale: the server undoes it and the lot is open again.
    click(confirm->rbCancel);
    QTest::mouseClick(confirm->btOK, Qt::LeftButton);
    ASSERT_TRUE(received("f12|175.0|alice|auc1|secret1|N|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return status("12").isEmpty(); }, 10000));
    EXPECT_TRUE(app->isEnabled());

    // Sold again and accepted: nothing more goes to the server for it.
    allowSale();
    QTest::mouseClick(app->panelRing->btSell, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received().count("812|175.0|alice|") == 2; }, 10000));
    confirm = shown<ConfirmSaleDialogThread>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->lblFigures.at(1)->text(), "    Total purchases : 175");
    QTest::mouseClick(confirm->btOK, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->isEnabled() && status("12") == "SOLD"; }, 10000));
    QTest::mouseClick(app->panelRing->btNext, Qt::LeftButton);
    ASSERT_TRUE(received("713"));
    const QStringList frames = server.received();
    EXPECT_EQ(frames.filter(QRegularExpression("^f")).size(), 1) << frames.join(' ').toStdString();
}

TEST_F(AllUsersEndToEnd, TabChangesReachTheServerAndItsAnswersReachTheTab)
{
    PanelAllUsers *t = tab();
    EXPECT_EQ(t->regBidderNames(), QStringList({"alice", "bob", "carol", "dave"}));
    EXPECT_EQ(t->lblNbRegBidders->text(), "4 registered users");
    t->liRegBidders->select(1);
    t->displaySelectedRegUser();
    ASSERT_EQ(t->lblUserName->text(), "bob");

    click(t->cbxUserGuest);
    ASSERT_TRUE(received("ybob|pw-bob|G|no|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->liRegBidders->getItem(1).mid(13, 1) == "G"; }, 10000));
    tab()->tfCreditLimitAmount->setText("2,500");
    QTest::keyClick(tab()->tfCreditLimitAmount, Qt::Key_Return);
    ASSERT_TRUE(received("gbob|pw-bob|2500|no|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->lblCreditLimitAmount->text() == "2,500"; }, 10000));

    tab()->tfOnBehalf->setText("kate");
    QTest::keyClick(tab()->tfOnBehalf, Qt::Key_Return);
    ASSERT_TRUE(received("9kate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->onBehalfNames() == QStringList({"kate"}); }, 10000));
    EXPECT_EQ(app->panelRing->cbBiddersBehalf->count(), 1);

    // A bidder who registers now, and one who registers again: one row each.
    ASSERT_TRUE(server.sendFrame(users->registerBidder(AuctionStateBuilder::BidderDesc::make("anna", "P"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->liRegBidders->countItems() == 5; }, 10000));
    ASSERT_TRUE(server.sendFrame(users->registerBidder(AuctionStateBuilder::BidderDesc::make("anna", "A"))));
    ASSERT_TRUE(server.sendFrame(users->registerBidder(AuctionStateBuilder::BidderDesc::make("zack", "A"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->liRegBidders->countItems() == 6; }, 10000));
    EXPECT_EQ(tab()->regBidderNames(), QStringList({"alice", "anna", "bob", "carol", "dave", "zack"}));
    EXPECT_EQ(tab()->lblNbRegBidders->text(), "6 registered users");
}

TEST_F(AllUsersEndToEnd, BulkStatusOfThreeBiddersGoesInOneRequest)
{
    QTest::mouseClick(tab()->btUpdateBidderStatus, Qt::LeftButton);
    BidderStatusDialogThread *dialog = shown<BidderStatusDialogThread>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->rowNames(), QStringList({"bob", "carol", "dave"}));
    QTest::mouseClick(dialog->btSelectAll, Qt::LeftButton);
    click(dialog->cbxChangeStatusToApproved);
    QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    ASSERT_TRUE(received(QChar(0xC9) + QStringLiteral("A|bob,pw-bob|carol,pw-carol|dave,pw-dave|")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            return app->data->getBidderData("dave")->status == "A";
        },
        10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab()->liRegBidders->getItem(3).mid(13, 1) == " "; }, 10000));
    EXPECT_TRUE(app->isEnabled());

    ASSERT_TRUE(server.sendFrame(QChar(0xCA) + QStringLiteral("true|")));
    EXPECT_TRUE(boxSaying("Error setting ApproveLoginsIfPending, received string is null."));
}

namespace {

// The window alone, its panels built, with two registered bidders in its model.
struct AllUsersWindow : ::testing::Test
{
    std::unique_ptr<AuctioneerApplet> app;
    std::unique_ptr<AucUtils> env;

    void build(bool remAuth)
    {
        app = std::make_unique<AuctioneerApplet>();
        env = std::make_unique<AucUtils>(app.get());
        app->resize(1024, 585);
        app->data = std::make_unique<Data>(true, true, true, false);
        app->incMap = std::make_shared<IncMap>();
        app->remAuthEnabled = remAuth;
        app->panelIntro = new MsgPanel(app.get(), "", true, 5, 30, 1014, 550);
        app->doInit();
        app->data->hasRegBidderList = true;
        for (const char *name : {"bob", "alice"})
            app->data->addRegBidder(AuctionStateBuilder::BidderDesc::make(QLatin1String(name)).record());
        app->data->addBidderOB("kate");
        app->show();
    }
    void TearDown() override
    {
        app.reset();
        env.reset();
    }
    QString tabText() const
    {
        for (OneTab *t : app->tabsRight->tabList())
            if (t->comp() == app->panelAllUsers)
                return t->tabText();
        return QStringLiteral("(no tab)");
    }
};

} // namespace

TEST_F(AllUsersWindow, AfterAnAuctionStateTheTabIsFilledWithItsFirstBidderShown)
{
    build(false);
    PanelAllUsers *page = app->panelAllUsers;
    app->updatePanelAllUsersDisplay(Opcodes::setValueRemAuthEnabledIgnore);
    EXPECT_EQ(page->liRegBidders->countItems(), 0); // only an Auction State refills it
    app->updatePanelAllUsersDisplay(Opcodes::auctionState);
    EXPECT_EQ(app->panelAllUsers, page);
    EXPECT_EQ(page->regBidderNames(), QStringList({"alice", "bob"}));
    EXPECT_EQ(page->lblUserName->text(), "alice");
    EXPECT_EQ(page->onBehalfNames(), QStringList({"kate"}));
    EXPECT_EQ(app->panelIntro->lblMess2->text(), "100%");
    EXPECT_EQ(tabText(), "All Users");
}

TEST_F(AllUsersWindow, UnderRemoteAuthenticationTheIgnoreFlagRenamesTheTabOnANewPage)
{
    build(true);
    EXPECT_EQ(tabText(), "On Behalf");
    app->tabsRight->showPanel(app->panelAllUsers);
    QPointer<PanelAllUsers> old = app->panelAllUsers;
    app->data->remAuthEnabledIgnore = true;
    app->updatePanelAllUsersDisplay(Opcodes::setValueRemAuthEnabledIgnore);
    EXPECT_NE(app->panelAllUsers, old.data());
    EXPECT_EQ(tabText(), "All Users");
    EXPECT_TRUE(app->panelAllUsers->isVisible()); // shown as the old one was
    EXPECT_EQ(app->panelAllUsers->liRegBidders->countItems(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    app->tabsRight->hideAll();
    app->data->remAuthEnabledIgnore = false;
    app->updatePanelAllUsersDisplay(Opcodes::auctionState);
    EXPECT_EQ(tabText(), "On Behalf");
    EXPECT_FALSE(app->panelAllUsers->isVisible());
}
