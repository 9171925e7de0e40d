#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "BidderStatusDialogThread.h"
#include "Data.h"
#include "ListSS.h"
#include "LoginReadyApplet.h"
#include "MessageDialogThread.h"
#include "PanelLogin.h"
#include "PanelUsers.h"
#include "Tabs.h"
#include "TestAuctionServer.h"
#include "UsersScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window logged in to the test auction server, whose users script logs bidders in and out and
// answers the Participants tab: registered ann, bob (guest) and carl, ann logged in; the auction not started.
struct ParticipantsEndToEnd : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<UsersScript> script = std::make_shared<UsersScript>("auc1");

    void SetUp() override
    {
        AuctionStateBuilder b;
        b.lots.append(AuctionStateBuilder::LotDesc::make("12", "Oak chair"));
        b.currLotIdx = "-1";
        for (const auto &[name, status] : {std::pair{"ann", "A"}, {"bob", "G"}, {"carl", "A"}}) {
            auto bidder = AuctionStateBuilder::BidderDesc::make(QLatin1String(name), QLatin1String(status));
            b.bidders.append(bidder);
            script->addBidder(bidder);
        }
        b.loggedIn = {"ann"};
        b.nbBidders = "1";
        b.messages = {".Welcome"};
        script->setLoggedIn(b.loggedIn);
        ASSERT_TRUE(server.start());
        server.setAuctionState(b.plain());
        server.setUsersScript(script);

        open(server.basePort());
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
        app->tabsRight->showPanel(app->panelUsers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelUsers->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<MessageDialogThread *>(w))
                delete w;
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
    }
    PanelUsers &users() { return *app->panelUsers; }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 10000);
    }
    QStringList rows()
    {
        QStringList out;
        for (int i = 0; i < users().liBidders->countItems(); ++i)
            out.append(users().liBidders->getItem(i).section(QLatin1Char(' '), 0, 0));
        return out;
    }
    MessageDialogThread *shownDialog()
    {
        MessageDialogThread *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<MessageDialogThread *>(w); d && d->isVisible())
                        found = d;
                return found != nullptr;
            },
            10000);
        return shown ? found : nullptr;
    }
    void selectRow(const QString &name)
    {
        const int row = int(rows().indexOf(name));
        ASSERT_GE(row, 0);
        users().liBidders->select(row);
        users().action(users().liBidders, row);
    }
};

} // namespace

TEST_F(ParticipantsEndToEnd, BiddersAppearAndLeaveInOrderWithoutDuplicates)
{
    EXPECT_EQ(rows(), QStringList{"ann"});
    ASSERT_TRUE(server.sendFrame(script->login("carl")));
    ASSERT_TRUE(server.sendFrame(script->login("bob")));
    ASSERT_TRUE(server.sendFrame("u3||CARL|")); // the server repeats a login
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == QStringList({"ann", "bob", "carl"}); }, 10000));
    ASSERT_TRUE(server.sendFrame(script->logout({"ann"})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == QStringList({"bob", "carl"}); }, 10000));
    ASSERT_TRUE(server.sendFrame(script->login("ann")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == QStringList({"ann", "bob", "carl"}); }, 10000));
    EXPECT_EQ(users().lblNbBidders->text(), "3 / 1");
    auto lock = app->data->lock();
    EXPECT_EQ(app->data->vtBidders, QStringList({"ann", "bob", "carl"}));
}

TEST_F(ParticipantsEndToEnd, StatusChangeWhileFrozenSendsTheExactRequest)
{
    ASSERT_TRUE(server.sendFrame(script->login("bob")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 2; }, 10000));
    selectRow("bob");
    QTest::mouseClick(users().cbxFreezeList, Qt::LeftButton);
    ASSERT_TRUE(users().liBidders2->isVisible());
    QTest::mouseClick(users().cbxUserApproved, Qt::LeftButton);
    EXPECT_TRUE(received("ybob|pw-bob|A|yes|"));
    // The server took it and answered with the record.
    EXPECT_TRUE(QTest::qWaitFor([&] { return script->bidder("bob").status == "A"; }, 10000));
}

TEST_F(ParticipantsEndToEnd, PopUpMessageToAllUsersSendsTheExactRequest)
{
    QTest::mouseClick(users().cbxPopUpMess, Qt::LeftButton);
    users().tfMessage->setText("*RLast call for lot 12");
    QTest::mouseClick(users().btAllUsers, Qt::LeftButton);
    EXPECT_TRUE(received("MLMessage from Auctioneer:\n\nLast call for lot 12"));
    EXPECT_TRUE(users().tfMessage->text().isEmpty());

    users().tfMessage->setText("Lot 12 is on view");
    QTest::mouseClick(users().btAddMessage, Qt::LeftButton);
    ASSERT_TRUE(received("XLot 12 is on view"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return users().liMessages->countItems() == 2; }, 10000));
    EXPECT_EQ(users().liMessages->getItem(1), "Lot 12 is on view");
}

TEST_F(ParticipantsEndToEnd, AnsweredQuestionOpensTheDialogAndTheReplyGoesInItsForm)
{
    QTest::mouseClick(users().cbxNeedResponseMess, Qt::LeftButton);
    selectRow("ann");
    users().tfMessage->setText("Are you still bidding?");
    QTest::mouseClick(users().btSelectedUser, Qt::LeftButton);
    ASSERT_TRUE(received(QChar(0xA2) + QStringLiteral("ann||auc1|needResponse|Are you still bidding?")));

    // The bidder's answer comes back as a response: the reply dialog opens.
    MessageDialogThread *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Response from bidder ann");
    dialog->tfMessage->setText("Thank you");
    QTest::keyClick(dialog->tfMessage, Qt::Key_Return);
    EXPECT_TRUE(
        received(QChar(0xA2) + QStringLiteral("ann|Yes, I am still here.|auc1|noNeedResponse|Thank you")));

    // Another auctioneer's question: answered in the auctioneers' form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(server.sendFrame(QChar(0x92) + QStringLiteral("needResponse|auc1||auc2|Floor|Break now?")));
    dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Message");
    dialog->tfMessage->setText("After this lot");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_TRUE(
        received(QChar(0x92) +
                 QStringLiteral("noNeedResponse|auc2|Break now?|auc1|[AUC REAL NAME HERE]|After this lot")));
}

TEST_F(ParticipantsEndToEnd, TheBulkStatusDialogFromThisTabListsTheBiddersLoggedInNow)
{
    {
        // Two pending bidders (the dialog opens on the pending ones): ann is logged in, carl is not.
        auto lock = app->data->lock();
        app->data->getBidderData("ann")->status = "P";
        app->data->getBidderData("carl")->status = "P";
    }
    QTest::mouseClick(users().btUpdateBidderStatus, Qt::LeftButton);
    BidderStatusDialogThread *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<BidderStatusDialogThread *>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        },
        10000));
    EXPECT_EQ(dialog->rowNames(), QStringList({"ann"}));
    delete dialog;
}
