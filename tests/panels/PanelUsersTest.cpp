#include "PanelUsers.h"
#include "BidderData.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "UsersFixture.h"
#include "Utils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString DL = QStringLiteral("|");

// The tab in a window of the console's size, with the registered bidders ann (approved), bob (guest),
// carl (pending) and the viewer {view1, none logged in yet.
class PanelUsersTest : public testing::Test
{
protected:
    FakeUsersHost host;
    QWidget window;
    std::unique_ptr<PanelUsers> users;

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        host.addRegistered("ann", "A", "Archer", "Ann");
        host.addRegistered("bob", "G", "Baker", "Bob");
        host.addRegistered("carl", "P", "Cole", "Carl");
        host.addRegistered("{view1", "A", "Viewer", "Vic");
        build();
    }
    void build()
    {
        users.reset();
        window.resize(1024, 585);
        users = std::make_unique<PanelUsers>(&window, host, 525, 50, 494, 530);
        users->redisplay();
        window.show();
    }
    void logIn(const QString &name)
    {
        const qsizetype before = host.model.vtBidders.size();
        const int idx = host.model.addBidder(name);
        if (host.model.vtBidders.size() > before)
            users->addBidder(idx);
    }
    void logOut(const QString &name) { users->removeBidder(host.model.removeBidder(name)); }
    QStringList rows(const ListSS *list) const
    {
        QStringList out;
        for (int i = 0; i < list->countItems(); ++i)
            out.append(list->getItem(i));
        return out;
    }
    void choose(ListSS *list, int row)
    {
        list->select(row);
        users->action(list, row);
    }
    void freeze() { QTest::mouseClick(users->cbxFreezeList, Qt::LeftButton); }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void addMessages(const QStringList &messages)
    {
        for (const QString &m : messages)
            users->addMess(host.model.addMess(m));
    }
    // The frozen list with the bidder of that name selected.
    void frozenOn(const QString &name)
    {
        freeze();
        ASSERT_TRUE(users->displayUser2(name));
        host.popups.clear();
    }
};

} // namespace

TEST_F(PanelUsersTest, RowsLineUpStatusLettersAndCutLongLogins)
{
    struct Case
    {
        QString login, status, state, country;
        QString row;
    } cases[] = {
        {"ann", "A", "NY", "US", "ann            NY US Archer Ann"},
        {"ann", "P", "NY", "US", "ann          P NY US Archer Ann"},
        {"ann", "", "N", "USA", "ann            N  US Archer Ann"},
        {"averyverylongname", "G", "", "", "averyverylon G       Archer Ann"},
    };
    for (const Case &c : cases) {
        BidderData b;
        b.biddername = c.login;
        b.status = c.status;
        b.stateCode = c.state;
        b.countryCode = c.country;
        b.lastName = "Archer";
        b.firstName = "Ann";
        EXPECT_EQ(PanelUsers::buildListItem(b), c.row)
            << c.login.toStdString() << "/" << c.status.toStdString();
    }
    EXPECT_EQ(users->buildListItem(QStringLiteral("nobody")), "");
}

TEST_F(PanelUsersTest, LoginsAndLogoutsKeepTheModelsRowsInOrderOnce)
{
    logIn("carl");
    logIn("ann");
    logIn("bob");
    logIn("ANN");        // already in: the model gives his place, nothing is inserted
    users->addBidder(0); // a stray refresh for a name already listed adds nothing either
    ASSERT_EQ(rows(users->liBidders).size(), 3);
    EXPECT_TRUE(rows(users->liBidders)[0].startsWith("ann "));
    EXPECT_TRUE(rows(users->liBidders)[1].startsWith("bob "));
    EXPECT_TRUE(rows(users->liBidders)[2].startsWith("carl "));
    users->displayUserCount();
    EXPECT_EQ(users->lblNbBidders->text(), "3 / 2"); // bob (G) and carl (P) are guests

    // The first login selected row 0 (carl, then pushed down); removing the selected row selects the next.
    choose(users->liBidders, 1);
    logOut("bob");
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 1);
    EXPECT_EQ(users->lblUserName->text(), "carl");
    logOut("carl"); // the last row: the one before it is selected
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 0);
    EXPECT_EQ(users->lblUserName->text(), "ann");
    users->removeBidder(-1); // an unknown name changes nothing
    EXPECT_EQ(users->liBidders->countItems(), 1);
    logOut("ann");
    EXPECT_EQ(users->lblUserName->text(), "");
    EXPECT_FALSE(users->cbxFreezeList->isEnabled());

    host.nbpLabel = true;
    users->displayUserCount();
    EXPECT_EQ(users->lblNbBidders->text(), "0 participant(s) / 0 guest(s)");
}

TEST_F(PanelUsersTest, SelectedBidderShowsRecordTotalsPaddleAndCreditLimit)
{
    host.creditLimit = true;
    build();
    auto ann = host.model.getBidderData("ann");
    ann->totalPurchases = "12500.0";
    ann->paddleNumber = "301";
    ann->password = "secret-pw";
    ann->creditLimit = "2147483647";
    logIn("ann");
    logIn("bob");
    choose(users->liBidders, 0);
    EXPECT_EQ(users->lblUserName->text(), "ann");
    EXPECT_TRUE(users->cbxUserApproved->isChecked());
    EXPECT_TRUE(users->taUserInfo->toPlainText().startsWith(" \nAnn Archer"));
    EXPECT_FALSE(users->taUserInfo->toPlainText().contains("secret-pw"));
    EXPECT_EQ(users->lblTotalPurchasesAmount->text(), "Total purchases: 12,500");
    EXPECT_EQ(users->lblCurrentPaddleNumber->text(), "301");
    EXPECT_EQ(users->lblCreditLimitAmount->text(), "UNLIMITED");
    ann->creditLimit = "25000";
    ann->totalPurchases = "13000.0";
    users->displayTotalPurchasesAndCreditLimitIfThisBidder("bob"); // not the one shown
    EXPECT_EQ(users->lblCreditLimitAmount->text(), "UNLIMITED");
    users->displayTotalPurchasesAndCreditLimitIfThisBidder(" ANN ");
    EXPECT_EQ(users->lblCreditLimitAmount->text(), "25,000");
    EXPECT_EQ(users->lblTotalPurchasesAmount->text(), "Total purchases: 13,000");
    ann->creditLimit = "";
    users->displaySelectedUser();
    EXPECT_EQ(users->lblCreditLimitAmount->text(), "0");

    // A status that is none of the three shows none of them chosen.
    choose(users->liBidders, 1);
    EXPECT_TRUE(users->cbxUserGuest->isChecked());
    host.model.getBidderData("bob")->status = "X";
    users->displaySelectedUser();
    EXPECT_TRUE(users->cbxUserPendingHidden->isChecked());
    EXPECT_FALSE(users->cbxUserPendingHidden->isVisible());
}

TEST_F(PanelUsersTest, SelectedBidderErrorsAreWrittenInTheDescription)
{
    logIn("ann");
    host.model.vtBidders.append("zed"); // the model moved on without the tab
    users->displaySelectedUser();
    EXPECT_EQ(users->taUserInfo->toPlainText(),
              "Error: Number of bidders in list does not match the number of bidders in database.");
    users->addBidder(1);
    users->liBidders->select(1);
    users->displaySelectedUser();
    EXPECT_EQ(users->taUserInfo->toPlainText(), "Error: No information in database for this user.");
    EXPECT_EQ(users->liBidders->getItem(1), ""); // a bidder without a record shows as an empty row
    users->liBidders->deselect(1);
    users->displaySelectedUser();
    EXPECT_EQ(users->taUserInfo->toPlainText(), "Error: No bidders selected in list.");
}

TEST_F(PanelUsersTest, FreezeKeepsTheCopyWhileLoginsGoOnInTheLiveList)
{
    freeze(); // nobody logged in
    EXPECT_FALSE(users->cbxFreezeList->isChecked());
    EXPECT_FALSE(users->cbxFreezeList->isEnabled());
    EXPECT_FALSE(host.model.isFreezedList);

    logIn("ann");
    logIn("carl");
    choose(users->liBidders, 1);
    freeze();
    EXPECT_TRUE(host.model.isFreezedList);
    EXPECT_TRUE(users->liBidders2->isVisible());
    EXPECT_FALSE(users->liBidders->isVisible());
    EXPECT_EQ(users->liBidders2->getSelectedIndex(), 1); // carl, shown before, is shown again
    EXPECT_EQ(users->lblUserName->text(), "carl");

    logIn("bob");
    logOut("ann");
    EXPECT_EQ(rows(users->liBidders2).size(), 2);
    EXPECT_TRUE(rows(users->liBidders2)[0].startsWith("ann "));
    EXPECT_EQ(rows(users->liBidders).size(), 2);
    EXPECT_TRUE(rows(users->liBidders)[0].startsWith("bob "));
    EXPECT_EQ(users->lblUserName->text(), "carl");

    // Record updates still reach the frozen rows.
    host.model.getBidderData("carl")->status = "A";
    users->updateBidderIfLoggedIn(2);
    EXPECT_EQ(users->liBidders2->getItem(1), PanelUsers::buildListItem(*host.model.getBidderData("carl")));
    EXPECT_TRUE(users->cbxUserApproved->isChecked());

    freeze(); // untick: carl is shown in the live list again
    EXPECT_FALSE(host.model.isFreezedList);
    EXPECT_TRUE(users->liBidders->isVisible());
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 1);
    EXPECT_EQ(users->lblUserName->text(), "carl");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelUsersTest, LiveListFillsOnTheFirstLoginEvenWhileFrozen)
{
    logIn("ann");
    freeze();
    logOut("ann");
    logIn("bob"); // the live list was empty: it is filled from the model, not the frozen copy
    EXPECT_EQ(rows(users->liBidders).size(), 1);
    EXPECT_TRUE(rows(users->liBidders)[0].startsWith("bob "));
    EXPECT_EQ(rows(users->liBidders2).size(), 1);
    EXPECT_TRUE(rows(users->liBidders2)[0].startsWith("ann "));
    freeze();
    users->displaySelectedUser();
    EXPECT_EQ(users->lblUserName->text(), "bob");
}

TEST_F(PanelUsersTest, StatusCreditPaddleAndReportNeedTheFreeze)
{
    host.creditLimit = true;
    build();
    logIn("bob");
    QTest::mouseClick(users->cbxUserApproved, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_TRUE(users->cbxUserGuest->isChecked()); // bob's status chosen again
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_EQ(host.popups[0], "L" + users->messUseFreezeList);
    EXPECT_TRUE(users->messUseFreezeList.contains("- change the Credit Limit;\n"));
    QTest::mouseClick(users->btBidderReport, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups.size(), 2);

    // Moving into a field by hand asks for the freeze first.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(users->tfPaddleNumber, &in);
    EXPECT_EQ(host.popups.size(), 3);
    QFocusEvent programmatic(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(users->tfCreditLimitAmount, &programmatic);
    EXPECT_EQ(host.popups.size(), 3);
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelUsersTest, FrozenStatusChangeSendsTheRequestOnlyForANewStatus)
{
    logIn("bob");
    logIn("{view1");
    frozenOn("bob");
    QTest::mouseClick(users->cbxUserGuest, Qt::LeftButton); // bob is a guest already
    EXPECT_TRUE(host.sent.isEmpty());
    QTest::mouseClick(users->cbxUserApproved, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"ybob|pw-bob|A|yes|"});
    QTest::mouseClick(users->cbxUserIgnore, Qt::LeftButton);
    EXPECT_EQ(host.sent.last(), "ybob|pw-bob|I|yes|");
    EXPECT_EQ(host.model.getBidderData("bob")->status, "G"); // the server's update changes it

    ASSERT_TRUE(users->displayUser2("{view1"));
    host.sent.clear();
    QTest::mouseClick(users->cbxUserIgnore, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, QStringList{"LThis user is watching only, status cannot be changed."});
    EXPECT_TRUE(users->cbxUserGuest->isChecked());

    users->liBidders2->deselect(users->liBidders2->getSelectedIndex());
    QTest::mouseClick(users->cbxUserApproved, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(), "LA user must be selected in the list above before doing this.");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelUsersTest, FrozenStatusOfABidderWithoutRecordIsRefusedInTheDescription)
{
    logIn("ann");
    host.model.vtBidders.append("zed");
    users->addBidder(1);
    frozenOn("zed");
    QTest::mouseClick(users->cbxUserIgnore, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(users->taUserInfo->toPlainText(),
              "Error: No information in database for this user. Can't change approval status.");
}

TEST_F(PanelUsersTest, CreditLimitTextsAndTheirRequests)
{
    host.creditLimit = true;
    build();
    logIn("ann");
    frozenOn("ann");
    struct Case
    {
        QString typed;
        QString sent;  // "" when nothing is sent
        QString popup; // "" when none
    } cases[] = {
        {"u", "gann|pw-ann|2147483647|yes|", ""},       {" U ", "gann|pw-ann|2147483647|yes|", ""},
        {"1,500", "gann|pw-ann|1500|yes|", ""},         {"0", "gann|pw-ann|0|yes|", ""},
        {"-5", "", "LInvalid Credit Limit specified."}, {"lots", "", "LInvalid Credit Limit specified."},
    };
    for (const Case &c : cases) {
        host.sent.clear();
        host.popups.clear();
        enter(users->tfCreditLimitAmount, c.typed);
        EXPECT_EQ(host.sent, c.sent.isEmpty() ? QStringList{} : QStringList{c.sent}) << c.typed.toStdString();
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList{} : QStringList{c.popup})
            << c.typed.toStdString();
        // The field is emptied once the limit could be read.
        EXPECT_EQ(users->tfCreditLimitAmount->text().isEmpty(), c.popup.isEmpty()) << c.typed.toStdString();
    }
}

TEST_F(PanelUsersTest, PaddleNumberRequestRefusesDelimiters)
{
    logIn("ann");
    logIn("{view1");
    frozenOn("ann");
    enter(users->tfPaddleNumber, " 301 ");
    EXPECT_EQ(host.sent, QStringList{QChar(0x9D) + QStringLiteral("ann|301|no|")});
    EXPECT_TRUE(users->tfPaddleNumber->text().isEmpty());
    for (const QString &bad : {QStringLiteral("30|1"), QStringLiteral("3,01")}) {
        host.sent.clear();
        host.popups.clear();
        enter(users->tfPaddleNumber, bad);
        EXPECT_TRUE(host.sent.isEmpty()) << bad.toStdString();
        EXPECT_EQ(host.popups, QStringList{"LA Paddle Number can't contain '|' or ','."});
        EXPECT_EQ(users->tfPaddleNumber->text(), bad); // kept for correcting
    }
    ASSERT_TRUE(users->displayUser2("{view1"));
    host.popups.clear();
    enter(users->tfPaddleNumber, "7");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, QStringList{"LThis user is watching only, the Paddle Number cannot be changed."});
}

TEST_F(PanelUsersTest, ReportOfTheFrozenSelection)
{
    logIn("ann");
    logIn("{view1");
    frozenOn("ann");
    QTest::mouseClick(users->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"$ann|"});
    ASSERT_TRUE(users->displayUser2("{view1"));
    host.popups.clear();
    QTest::mouseClick(users->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList{"LThis user is watching only, cannot generate report."});
    users->liBidders2->deselect(users->liBidders2->getSelectedIndex());
    QTest::mouseClick(users->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(), "LNo user selected in list.");
    EXPECT_EQ(host.sent.size(), 1);
}

TEST_F(PanelUsersTest, CannedMessagesAddDeleteAndTheStandardButton)
{
    addMessages({"Lot 5 withdrawn", ".Welcome", "+Hello bidders"});
    EXPECT_EQ(users->liMessages->countItems(), 3);
    EXPECT_EQ(users->liMessages->getSelectedIndex(), 2);
    EXPECT_EQ(host.standard, QStringList{"Welcome"});

    choose(users->liMessages, 1);
    EXPECT_EQ(users->tfMessage->text(), "Welcome");
    EXPECT_EQ(host.standard.last(), "Welcome");
    choose(users->liMessages, 0);
    EXPECT_EQ(users->tfMessage->text(), "Lot 5 withdrawn");

    QTest::keyRelease(users->liMessages, Qt::Key_Delete);
    EXPECT_EQ(host.sent, QStringList{"YLot 5 withdrawn"});
    users->delMess(host.model.delMess("Lot 5 withdrawn"));
    EXPECT_TRUE(users->tfMessage->text().isEmpty());
    EXPECT_EQ(users->liMessages->getSelectedIndex(), 0); // the row now in its place
    users->delMess(host.model.delMess("never there"));   // -1: nothing changes
    EXPECT_EQ(users->liMessages->countItems(), 2);

    struct Case
    {
        QString typed;
        QString sent;
        QString popup;
    } cases[] = {
        {" +Welcome back ", "X +Welcome back ", ""}, {".Good luck", "X.Good luck", ""},
        {"   ", "", "L\nNo message specified."},     {"a|b", "", "L\nMessages can't contain '|'."},
        {QString(30000, QChar(0x20AC)), "", "L"}, // three bytes each: more than one frame holds
    };
    for (const Case &c : cases) {
        host.sent.clear();
        host.popups.clear();
        users->tfMessage->setText(c.typed);
        QTest::mouseClick(users->btAddMessage, Qt::LeftButton);
        EXPECT_EQ(host.sent, c.sent.isEmpty() ? QStringList{} : QStringList{c.sent})
            << c.typed.left(20).toStdString();
        if (c.popup.isEmpty()) {
            EXPECT_TRUE(host.popups.isEmpty());
            EXPECT_TRUE(users->tfMessage->text().isEmpty());
        } else {
            ASSERT_EQ(host.popups.size(), 1);
            EXPECT_TRUE(host.popups[0].startsWith(c.popup));
            EXPECT_EQ(users->tfMessage->text(), c.typed); // kept
        }
    }
    EXPECT_EQ(host.model.lastPlusMessageAdded, "+Welcome back");
    EXPECT_EQ(host.standard.last(), "Good luck");

    users->liMessages->deselect(users->liMessages->getSelectedIndex());
    host.popups.clear();
    QTest::keyRelease(users->liMessages, Qt::Key_Delete);
    EXPECT_EQ(host.popups, QStringList{"L\nNo message to be deleted."});
}

TEST_F(PanelUsersTest, SendingToAllUsersShapesTheText)
{
    logIn("ann");
    struct Case
    {
        QRadioButton *kind;
        QString typed;
        QString sent;
    } cases[] = {
        {users->cbxStandardMess, "+hello", "MKhello"},
        {users->cbxStandardMess, "*Rhello", "MK*Rhello"},
        {users->cbxPopUpMess, "*Rhello", "MLMessage from Auctioneer:\n\nhello"},
        {users->cbxPopUpMess, "*ghello", "MLMessage from Auctioneer:\n\nhello"},
        {users->cbxPopUpMess, "*R", "MLMessage from Auctioneer:\n\n*R"},
        {users->cbxPopUpMess, "*Xhello", "MLMessage from Auctioneer:\n\n*Xhello"},
    };
    for (const Case &c : cases) {
        host.sent.clear();
        QTest::mouseClick(c.kind, Qt::LeftButton);
        users->tfMessage->setText(c.typed);
        QTest::mouseClick(users->btAllUsers, Qt::LeftButton);
        EXPECT_EQ(host.sent, QStringList{c.sent}) << c.typed.toStdString();
        EXPECT_TRUE(users->cbxStandardMess->isChecked()); // chosen again after a send
        EXPECT_TRUE(users->tfMessage->text().isEmpty());
    }
    host.sent.clear();
    for (const QString &bad : {QStringLiteral(" "), QStringLiteral("a|b")}) {
        users->tfMessage->setText(bad);
        QTest::mouseClick(users->btAllUsers, Qt::LeftButton);
    }
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups, (QStringList{"L\nNo message specified.", "L\nMessages can't contain '|'."}));
}

TEST_F(PanelUsersTest, SendingToTheCurrentLotsBiddersNamesEachLoggedInInternetBidderOnce)
{
    logIn("ann");
    logIn("bob");
    auto lot = std::make_shared<Lot>();
    lot->lotNo = "12";
    host.model.hasLotList = true;
    host.model.vtLots.append(lot);
    host.model.htLots.insert("12", lot);
    host.model.currLotIdx = 0;
    users->setMessageState();
    EXPECT_FALSE(users->btLeaders->isEnabled()); // no bids yet
    for (const char *b : {"ann", "B7", "carl", "ANN", "bob"})
        lot->vtBids.append(OneBid("12", "100", QLatin1String(b)));
    users->setMessageState();
    ASSERT_TRUE(users->btLeaders->isEnabled());
    users->tfMessage->setText("Going once");
    QTest::mouseClick(users->btLeaders, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"VKGoing once|ann|bob|"});

    lot->vtBids = {OneBid("12", "100", "B7"), OneBid("12", "90", "carl")}; // on site, and not logged in
    users->tfMessage->setText("Going once");
    QTest::mouseClick(users->btLeaders, Qt::LeftButton);
    EXPECT_EQ(host.popups,
              QStringList{
                  "L\nThere are no logged in Internet bidders in the list of bidders for the current lot."});
    EXPECT_EQ(host.sent.size(), 1);
}

TEST_F(PanelUsersTest, SendingToTheSelectedUser)
{
    logIn("ann");
    logIn("bob");
    choose(users->liBidders, 1);
    users->tfMessage->setText("Your bid is noted");
    QTest::mouseClick(users->btSelectedUser, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{"VKYour bid is noted|bob|"});

    QTest::mouseClick(users->cbxNeedResponseMess, Qt::LeftButton);
    EXPECT_FALSE(users->btAllUsers->isEnabled());
    EXPECT_FALSE(users->btLeaders->isEnabled());
    users->tfMessage->setText("*YAre you still bidding?");
    QTest::mouseClick(users->btSelectedUser, Qt::LeftButton);
    EXPECT_EQ(host.sent.last(),
              QChar(0xA2) + QStringLiteral("bob||auc1|needResponse|Are you still bidding?"));
    EXPECT_TRUE(users->cbxStandardMess->isChecked());

    // Frozen on a bidder who has left since.
    freeze();
    ASSERT_TRUE(users->displayUser2("bob"));
    logOut("bob");
    host.sent.clear();
    users->tfMessage->setText("Hello");
    QTest::mouseClick(users->btSelectedUser, Qt::LeftButton);
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(host.popups.last(), "L\nUser bob is logged out.");
}

TEST_F(PanelUsersTest, SendButtonsFollowLoginsGuestsAndTheKind)
{
    EXPECT_FALSE(users->btAllUsers->isEnabled());
    EXPECT_FALSE(users->btLogoutAllGuestBidders->isEnabled());
    EXPECT_FALSE(users->btSelectedUser->isEnabled());
    logIn("ann");
    users->setMessageState();
    EXPECT_TRUE(users->btAllUsers->isEnabled());
    EXPECT_FALSE(users->btLogoutAllGuestBidders->isEnabled());
    EXPECT_TRUE(users->btSelectedUser->isEnabled());
    logIn("bob");
    users->setMessageState();
    EXPECT_TRUE(users->btLogoutAllGuestBidders->isEnabled());

    QTest::mouseClick(users->cbxPermanent, Qt::LeftButton);
    EXPECT_EQ(host.dialogs, QStringList{"editor Bidder Permanent Messages 93"});
    EXPECT_TRUE(users->cbxStandardMess->isChecked());
    QTest::mouseClick(users->btEditMessList, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.last(), "editor Edit Messages a0");
    QTest::mouseClick(users->btUpdateBidderStatus, Qt::LeftButton);
    EXPECT_EQ(host.dialogs.last(), "status Bidder Status Updates ann,bob");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelUsersTest, GuestLogoutAndGuestLoginSwitchAskOrSend)
{
    logIn("bob");
    users->setMessageState();
    QTest::mouseClick(users->btLogoutAllGuestBidders, Qt::LeftButton);
    EXPECT_EQ(host.popups,
              QStringList{"L\nYou must specify a message for the bidders that will be logged out."});
    users->tfMessage->setText("Guests are logged out now");
    QTest::mouseClick(users->btLogoutAllGuestBidders, Qt::LeftButton);
    EXPECT_EQ(host.popups.last(), QChar(0xAF) + QStringLiteral("Guests are logged out now"));

    users->tfMessage->clear();
    QTest::mouseClick(users->cbxDisableGuestLogin, Qt::LeftButton);
    EXPECT_FALSE(users->cbxDisableGuestLogin->isChecked());
    EXPECT_EQ(host.popups.last(), "L\nYou must specify a message for the bidders that will be rejected.");
    users->tfMessage->setText("No guests today");
    QTest::mouseClick(users->cbxDisableGuestLogin, Qt::LeftButton);
    EXPECT_TRUE(users->cbxDisableGuestLogin->isChecked());
    EXPECT_EQ(host.popups.last(), QChar(0xB0) + QStringLiteral("No guests today"));
    EXPECT_TRUE(host.sent.isEmpty()); // the confirmation sends
    QTest::mouseClick(users->cbxDisableGuestLogin, Qt::LeftButton);
    EXPECT_EQ(host.sent, QStringList{QString(QChar(0xB1))});
    // The program's own changes of the box send nothing.
    users->setDisableGuestLoginChecked(true);
    users->setDisableGuestLoginChecked(false);
    EXPECT_EQ(host.sent.size(), 1);
}

TEST_F(PanelUsersTest, FindWalksTheMatchesThenStartsAgainFromTheTop)
{
    for (const char *n : {"ann", "bob", "carl"})
        logIn(QLatin1String(n));
    host.model.getBidderData("carl")->paddleNumber = " 301 ";
    users->cbSearchCriteria->setCurrentText("Any fields");
    enter(users->tfSearch, "example.com");
    EXPECT_EQ(users->lastUserFound, "ann");
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 0);
    enter(users->tfSearch, "EXAMPLE.COM");
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 1);
    enter(users->tfSearch, "example.com");
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 2);
    EXPECT_EQ(users->lblUserName->text(), "carl");
    EXPECT_TRUE(host.popups.isEmpty());
    enter(users->tfSearch, "example.com");
    EXPECT_EQ(host.popups,
              QStringList{"L\n'example.com' not found.\nNext search will start from top of list."});
    EXPECT_TRUE(users->lastUserFound.isEmpty());
    enter(users->tfSearch, "example.com");
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 0);

    struct Case
    {
        QString criterion, words;
        int row; // -1: not found
    } cases[] = {
        {"Login name", "CAR", 2},      {"Email", "bob@", 1}, {"Name", "ann arch", 0},
        {"Paddle Number", "301", 2},   {"Status", "p", 2},   {"Name", "Zorro", -1},
        {"Login name", "example", -1},
    };
    for (const Case &c : cases) {
        host.popups.clear();
        users->liBidders->select(0);
        users->cbSearchCriteria->setCurrentText(c.criterion);
        enter(users->tfSearch, c.words);
        if (c.row < 0) {
            EXPECT_EQ(host.popups.size(), 1) << c.words.toStdString();
        } else {
            EXPECT_TRUE(host.popups.isEmpty()) << c.words.toStdString();
            EXPECT_EQ(users->liBidders->getSelectedIndex(), c.row) << c.words.toStdString();
        }
    }
    enter(users->tfSearch, "  ");
    EXPECT_EQ(host.popups.last(), "L\nNothing to search for.");
}

TEST_F(PanelUsersTest, FullRedisplayRebuildsFromTheModel)
{
    host.model.addBidder("carl");
    host.model.addBidder("ann");
    host.model.guestCount = 1;
    host.model.vtMess = {"one", "two"};
    host.model.allowGuestLogin = false;
    host.model.isFreezedList = true;
    users->redisplay();
    EXPECT_FALSE(host.model.isFreezedList);
    EXPECT_EQ(rows(users->liBidders).size(), 2);
    EXPECT_EQ(users->liBidders->getSelectedIndex(), 0);
    EXPECT_EQ(users->lblUserName->text(), "ann");
    EXPECT_EQ(users->liMessages->countItems(), 2);
    EXPECT_EQ(users->lblNbBidders->text(), "2 / 1");
    EXPECT_TRUE(users->cbxDisableGuestLogin->isChecked());
    EXPECT_TRUE(host.sent.isEmpty());

    users->removeAllBidders();
    EXPECT_EQ(users->liBidders->countItems(), 0);
    EXPECT_EQ(users->lblUserName->text(), "");
}

TEST_F(PanelUsersTest, StaysHiddenWhileTheViewerIsShown)
{
    host.viewer = true;
    users->show();
    EXPECT_FALSE(users->isVisible());
    host.viewer = false;
    users->show();
    EXPECT_TRUE(users->isVisible());
}
