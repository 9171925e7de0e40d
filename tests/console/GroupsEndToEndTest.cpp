#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "Data.h"
#include "GroupsScript.h"
#include "ListM.h"
#include "ListSS.h"
#include "LoginReadyApplet.h"
#include "LotActionDialogThread.h"
#include "MBox.h"
#include "OneTab.h"
#include "PanelGroups.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "RingScript.h"
#include "Tabs.h"
#include "TestAuctionServer.h"
#include "Utils.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString E(int n)
{
    return Utils::expandLotNo(QString::number(n));
}

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The real main window logged in to the test auction server, which keeps groups and sets: lots 1 to 6,
// stored expanded as the server writes them, lot 6 with a bid of ann's; the auction not started.
struct GroupsEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<GroupsScript> groupsScript = std::make_shared<GroupsScript>(ring, "auc1");
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        AuctionStateBuilder b;
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("ann"));
        for (int n = 1; n <= 6; ++n) {
            auto lot =
                AuctionStateBuilder::LotDesc::make(E(n), QStringLiteral("Thing ") + QString::number(n));
            lot.asking = "100.0";
            lot.askingInc = "10.0";
            b.lots.append(lot);
        }
        b.lots[5].highBid = "120.0";
        b.lots[5].highBidder = "ann";
        b.lots[5].bids.append(AuctionStateBuilder::Bid{"ann", "120.0"});
        b.currLotIdx = "-1";
        ring->loadState(b);
        groupsScript->loadState(b);
        ASSERT_TRUE(server.start());
        server.setRingScript(ring);
        server.setGroupsScript(groupsScript);

        open(server.basePort());
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        ASSERT_TRUE(server.waitForFrameStartingWith(";"));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w))
                box->close();
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    PanelGroups &groups() { return *app->panelGroups; }
    PanelLots &lots() { return *app->panelLots; }
    void showGroupsTab()
    {
        for (OneTab *tab : app->tabsRight->tabList())
            if (tab->comp() == app->panelGroups)
                QTest::mouseClick(tab, Qt::LeftButton);
    }
    void clickGroupRow(int row)
    {
        QListWidgetItem *item = groups().liLots->item(row);
        ASSERT_TRUE(item);
        groups().liLots->scrollToItem(item);
        QTest::mouseClick(groups().liLots->viewport(), Qt::LeftButton, {},
                          groups().liLots->visualItemRect(item).center());
    }
    void clickLotsRow(int row)
    {
        const int h = lots().liLots->getItemHeight();
        QTest::mouseClick(lots().liLots, Qt::LeftButton, {}, QPoint(40, 1 + row * h + h / 2));
    }
    QStringList groupRows()
    {
        QStringList out;
        for (int i = 0; i < groups().liLots->count(); ++i)
            out.append(groups().liLots->item(i)->text().simplified().section(' ', 0, 0));
        return out;
    }
    static MBox *shownBox(const QString &title)
    {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<MBox *>(w); box && box->isVisible() && box->windowTitle() == title)
                return box;
        return nullptr;
    }
    static LotActionDialogThread *lotActionDialog()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<LotActionDialogThread *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }
};

} // namespace

TEST_F(GroupsEndToEnd, AGroupDefinedFromTheLotsTabIsSavedShownSentToTheRingMemorizedAndRecalled)
{
    // The Groups tab lists the free lots from the lot chosen in the Lots tab.
    ASSERT_EQ(lots().liLots->getSelectedIndex(), 0);
    showGroupsTab();
    ASSERT_TRUE(groups().isVisible());
    ASSERT_EQ(groupRows(), (QStringList{"1", "2", "3", "4", "5", "6"}));

    // Three lots, price each item "No", saved: the exact definition goes to the server.
    clickGroupRow(2);
    ASSERT_EQ(groups().liLots->getSelectedIndexes(), (QList<int>{0, 1, 2}));
    QTest::mouseClick(groups().cbxForcePriceEachNo, Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(groups().btSave2Server, Qt::LeftButton);
    const QString definition = code(0x88) + "0|" + E(1) + "," + E(2) + "," + E(3) + ",|yes|no||1|";
    ASSERT_TRUE(server.waitForFrame([&](const QString &f) { return f == definition; }) == definition);

    // The server's answer shows the group in both tabs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups().lblListTitle->text().startsWith("Group of 3 lots: "); },
                                10000));
    EXPECT_EQ(groupRows(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(groups().btSend2Ring->text(), "SEND TO RING");
    EXPECT_TRUE(lots().liLots->getItem(0).startsWith("G* "));
    EXPECT_TRUE(lots().liLots->getItem(2).startsWith("G  "));
    EXPECT_TRUE(lots().lblGroupIndicator->text().startsWith("Group of 3 lots: "));

    // The group goes to the ring.
    QTest::mouseClick(groups().btSend2Ring, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith("7" + E(1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelRing->isVisible(); }, 10000));
    EXPECT_EQ(app->panelRing->lblLotNo->text(), "Lot 1");

    // Lots 4 and 5 memorized, then recalled: they come back from the server as a group.
    groups().tfFromLot->setText("4");
    QTest::keyClick(groups().tfFromLot, Qt::Key_Return);
    ASSERT_EQ(groupRows(), (QStringList{"4", "5", "6"}));
    clickGroupRow(1);
    ASSERT_TRUE(groups().btMemorizeGroup->isEnabled());
    QTest::mouseClick(groups().btMemorizeGroup, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith(code(0xA3) + "0|" + E(4) + "," + E(5) + ",|yes|yes||1|"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return groups().cbGroupOrSet->count() == 2; }, 10000));
    EXPECT_EQ(groups().cbGroupOrSet->currentText(), "2    lots: 4, 5");
    ASSERT_EQ(groups().btRecallGroupOrSet->text(), "Recall Group at lot 4");
    QTest::mouseClick(groups().btRecallGroupOrSet, Qt::LeftButton);
    ASSERT_TRUE(server.waitForFrameStartingWith(code(0xA4) + E(4)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().liLots->getItem(3).startsWith("G* "); }, 10000));
    EXPECT_EQ(app->data->getGroupIndexes(E(4)), (QList<int>{3, 4}));
    EXPECT_EQ(groupRows(), (QStringList{"4", "5"})); // the listed lots are that group now
    EXPECT_EQ(groups().cbGroupOrSet->currentText(), "2    lots: 4, 5");
    EXPECT_TRUE(app->panelRing->isVisible()); // the sale goes on
}

TEST_F(GroupsEndToEnd, ABulkActionOnAGroupAndALotIsSentOnlyOnYes)
{
    // Lots 4 and 5 a group.
    const qsizetype start = server.received().size();
    server.sendFrame(code(0x88) + "0|" + E(4) + "," + E(5) + ",|yes|yes||1|");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->data->getGroupIndexes(E(4)).size() == 2; }, 10000));
    // The server too holds the group.
    ASSERT_EQ(groupsScript->answer(code(0x88) + "0|" + E(4) + "," + E(5) + ",|yes|yes||1|").size(), 1);

    clickLotsRow(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lots().lblLotNo->text() == "Lot 5"; }, 10000));
    ASSERT_TRUE(lots().btLotAction->isEnabled());
    QTest::mouseClick(lots().btLotAction, Qt::LeftButton);
    LotActionDialogThread *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = lotActionDialog()) != nullptr; }, 10000));
    EXPECT_FALSE(app->isEnabled());
    ASSERT_EQ(dialog->vtLotsInList.first(), E(4)); // the list starts at the group's head

    // Two members of the group and lot 6; delete bids.
    for (int row : {0, 1, 2})
        dialog->liLots->item(row)->setSelected(true);
    dialog->cbxDeleteBids->setChecked(true);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    MBox *box = shownBox("Confirm action");
    ASSERT_TRUE(box);
    QTest::mouseClick(box->noButton, Qt::LeftButton);
    ASSERT_TRUE(dialog->isEnabled());
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    box = shownBox("Confirm action");
    ASSERT_TRUE(box);
    QTest::mouseClick(box->yesButton, Qt::LeftButton);

    // The first bulk action the server hears of is the one confirmed: No sent nothing.
    auto bulk = [&] {
        QStringList out;
        for (const QString &f : server.received().mid(start))
            if (f.startsWith(code(0xAB)))
                out.append(f);
        return out;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bulk().isEmpty(); }, 10000));
    EXPECT_EQ(bulk(),
              QStringList{code(0xAB) + "DelBids|auc1|[GROUP]," + E(4) + "," + E(5) + "|" + E(6) + "|"});

    // The server's answer reaches the model: lot 6 has no bid any more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->data->getLot(E(6))->vtBids.isEmpty(); }, 10000));
    EXPECT_EQ(app->data->getLot(E(6))->highBid, "0.0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->isEnabled(); }, 10000));
}
