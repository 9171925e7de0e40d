#include "PanelAllUsers.h"
#include "AllUsersFixture.h"
#include "ListSS.h"
#include "RingFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The tab in a window, with credit limits and on-behalf bidding on, over the registered bidders bob, dave
// and erin.
class PanelAllUsersTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeAllUsersHost host;
    QWidget window;
    std::unique_ptr<PanelAllUsers> panel;

    void SetUp() override
    {
        window.resize(1024, 585);
        for (const char *name : {"bob", "dave", "erin"})
            register_(bidderRecord(QLatin1String(name)));
        build();
    }
    void build()
    {
        panel = std::make_unique<PanelAllUsers>(&window, host, 525, 50, 494, 530);
        panel->fillRegUsersList();
        window.show();
    }
    int register_(const QString &record) { return host.model.addRegBidder(record); }
    void select(int row)
    {
        panel->liRegBidders->select(row);
        panel->displaySelectedRegUser();
    }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void clear()
    {
        host.sent.clear();
        host.popups.clear();
    }
};

} // namespace

TEST_F(PanelAllUsersTest, FillListsEveryRegisteredBidderInTheModelsOrderWithProgress)
{
    QLabel first, second;
    panel->fillRegUsersList(&first, &second);
    panel->displayRegUserCount();
    EXPECT_EQ(first.text(), "Installing registered bidders...");
    EXPECT_EQ(second.text(), "100%");
    EXPECT_EQ(panel->lblNbRegBidders->text(), "3 registered users");
    ASSERT_EQ(panel->liRegBidders->countItems(), 3);
    EXPECT_EQ(panel->regBidderNames(), QStringList({"bob", "dave", "erin"}));
    // The participants tab's row: name to 12, status letter (blank when approved), state, country, names.
    EXPECT_EQ(panel->liRegBidders->getItem(0), "bob            ON CA Lastbob First");
}

TEST_F(PanelAllUsersTest, SelectedBidderShowsStatusTotalsAndLimit)
{
    NbDecScope twoDecimals(2);
    struct Case
    {
        const char *status, *limit, *total, *limitShown, *totalShown;
        QRadioButton *PanelAllUsers::*radio;
    } cases[] = {
        {"A", "2147483647", "1250.5", "UNLIMITED", "Total purchases: 1,250.50",
         &PanelAllUsers::cbxUserApproved},
        {"I", "1234567", "1500.0", "1,234,567", "Total purchases: 1,500", &PanelAllUsers::cbxUserIgnore},
        {"G", "0", "junk", "0", "Total purchases: 0", &PanelAllUsers::cbxUserGuest},
        {"P", "abc", "0.0", "-1", "Total purchases: 0", &PanelAllUsers::cbxUserPendingHidden},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        host.model.updateRegBidder(bidderRecord("dave", c.status, c.limit, c.total, "12"));
        panel->updateRegBidder(1);
        select(1);
        EXPECT_EQ(panel->lblUserName->text(), "dave");
        EXPECT_TRUE((panel.get()->*c.radio)->isChecked());
        EXPECT_EQ(panel->lblCreditLimitAmount->text(), c.limitShown);
        EXPECT_EQ(panel->lblTotalPurchasesAmount->text(), c.totalShown);
        EXPECT_EQ(panel->lblCurrentPaddleNumber->text(), "12");
        EXPECT_TRUE(panel->btBidderReport->isEnabled());
        const QString info = panel->taUserInfo->toPlainText();
        EXPECT_TRUE(info.startsWith(" \n"));
        EXPECT_FALSE(info.contains("pw-dave"));
        EXPECT_FALSE(info.contains("4111111111111111"));
    }
}

TEST_F(PanelAllUsersTest, RowsInsertedAboveOrBelowKeepTheSelectionOnTheSameBidder)
{
    select(1); // dave
    const int alice = register_(bidderRecord("alice"));
    ASSERT_EQ(alice, 0);
    panel->addRegBidder(alice);
    EXPECT_EQ(panel->liRegBidders->getSelectedIndex(), 2);
    const int fred = register_(bidderRecord("fred"));
    panel->addRegBidder(fred);
    EXPECT_EQ(panel->liRegBidders->getSelectedIndex(), 2);
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "dave");
    EXPECT_EQ(panel->regBidderNames(), QStringList({"alice", "bob", "dave", "erin", "fred"}));
}

TEST_F(PanelAllUsersTest, ARecordThatMovesTakesItsRowAndTheSelectionWithIt)
{
    // The Auction State may list bidders in the server's order, not by name: erin, bob, dave.
    host.model.vtRegBidders.move(2, 0);
    panel->fillRegUsersList();
    select(1); // bob
    // The model replaces bob's record and files it by name.
    const int old = 1;
    const int now = register_(bidderRecord("bob", "G"));
    ASSERT_GE(now, 0);
    panel->replaceRegBidder(old, now);
    QStringList model;
    for (const auto &b : std::as_const(host.model.vtRegBidders))
        model.append(b->biddername);
    EXPECT_EQ(panel->regBidderNames(), model);
    EXPECT_EQ(panel->liRegBidders->countItems(), 3);
    EXPECT_EQ(panel->liRegBidders->getSelectedIndex(), now);
    EXPECT_EQ(panel->getSelectedRegUser()->status, "G");
    EXPECT_TRUE(panel->cbxUserGuest->isChecked());
}

TEST_F(PanelAllUsersTest, RequestsOfThisTabCarryNoInTheirFourthField)
{
    select(0); // bob, approved
    QTest::mouseClick(panel->cbxUserIgnore, Qt::LeftButton);
    enter(panel->tfCreditLimitAmount, "u");
    enter(panel->tfCreditLimitAmount, "1,500");
    enter(panel->tfPaddleNumber, " 77 ");
    QTest::mouseClick(panel->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.sent,
              QStringList({"ybob|pw-bob|I|no|", "gbob|pw-bob|2147483647|no|", "gbob|pw-bob|1500|no|",
                           QChar(0x9D) + QStringLiteral("bob|77|no|"), "$bob|"}));
    EXPECT_TRUE(panel->tfCreditLimitAmount->text().isEmpty());
    EXPECT_TRUE(panel->tfPaddleNumber->text().isEmpty());
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(PanelAllUsersTest, RefusedActionsSendNothing)
{
    // No row selected.
    panel->displayBlankUser();
    panel->cbxUserIgnore->setEnabled(true);
    QTest::mouseClick(panel->cbxUserIgnore, Qt::LeftButton);
    panel->tfCreditLimitAmount->setEnabled(true);
    enter(panel->tfCreditLimitAmount, "100");
    panel->btBidderReport->setEnabled(true);
    QTest::mouseClick(panel->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList({"LA user must be selected in the list above before doing this.",
                                        "LA user must be selected in the list above before doing this.",
                                        "LNo user selected in list."}));
    clear();

    // A viewer who only watches.
    const int viewer = register_(bidderRecord("{watcher"));
    panel->fillRegUsersList();
    select(viewer);
    QTest::mouseClick(panel->cbxUserApproved, Qt::LeftButton);
    EXPECT_TRUE(panel->cbxUserGuest->isChecked());
    enter(panel->tfCreditLimitAmount, "100");
    enter(panel->tfPaddleNumber, "5");
    QTest::mouseClick(panel->btBidderReport, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList({"LThis user is watching only, status cannot be changed.",
                                        "LThis user is watching only, the Credit Limit cannot be changed.",
                                        "LThis user is watching only, the Paddle Number cannot be changed.",
                                        "LThis user is watching only, cannot generate report."}));
    clear();

    // Bad input: a negative limit keeps the field; a paddle with a delimiter; the status it has already.
    select(0);
    enter(panel->tfCreditLimitAmount, "-5");
    EXPECT_EQ(panel->tfCreditLimitAmount->text(), "-5");
    enter(panel->tfPaddleNumber, "1|2");
    EXPECT_EQ(panel->tfPaddleNumber->text(), "1|2");
    QTest::mouseClick(panel->cbxUserApproved, Qt::LeftButton);
    EXPECT_EQ(host.popups, QStringList({"LInvalid Credit Limit specified.",
                                        "LA Paddle Number can't contain '|' or ','."}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelAllUsersTest, MissingRecordIsReportedInTheDescription)
{
    select(1);
    host.model.htRegBidders.remove("DAVE"); // gone from the index, still listed
    QTest::mouseClick(panel->cbxUserIgnore, Qt::LeftButton);
    EXPECT_EQ(panel->taUserInfo->toPlainText(),
              "Error: No information in database for this user. Can't change approval status.");
    enter(panel->tfPaddleNumber, "9");
    EXPECT_EQ(panel->taUserInfo->toPlainText(),
              "Error: No information in database for this user. Can't change Paddle Number.");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelAllUsersTest, AListOutOfStepWithTheModelSaysSoAndAnswersNoBidder)
{
    select(0);
    register_(bidderRecord("zoe")); // the model has one more than the list
    panel->displaySelectedRegUser();
    EXPECT_EQ(
        panel->taUserInfo->toPlainText(),
        "Error: Number of registered bidders in list does not match the number of bidders in database.");
    EXPECT_EQ(panel->getSelectedRegUser(), nullptr);
}

TEST_F(PanelAllUsersTest, OnBehalfNamesAreCheckedBeforeTheyAreSent)
{
    enter(panel->tfOnBehalf, "1abc");
    EXPECT_TRUE(host.sent.isEmpty());
    EXPECT_EQ(panel->tfOnBehalf->text(), "1abc");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.at(0).startsWith("L\nUser name: 1abc is invalid."));
    enter(panel->tfOnBehalf, " carol ");
    EXPECT_EQ(host.sent, QStringList({"9carol"}));
    EXPECT_TRUE(panel->tfOnBehalf->text().isEmpty());
    clear();

    host.numeric = true;
    enter(panel->tfOnBehalf, "carol");
    EXPECT_TRUE(host.sent.isEmpty());
    enter(panel->tfOnBehalf, "123");
    EXPECT_EQ(host.sent, QStringList({"9123"}));
}

TEST_F(PanelAllUsersTest, DeleteKeyAsksTheServerToRemoveTheSelectedOnBehalfBidder)
{
    QTest::keyRelease(panel->liOnBehalf, Qt::Key_Delete);
    EXPECT_EQ(host.popups, QStringList({"L\nNo On Behalf bidder to be deleted."}));
    host.model.addBidderOB("mike");
    host.model.addBidderOB("kate");
    panel->fillBehalfList();
    panel->liOnBehalf->select(1);
    QTest::keyRelease(panel->liOnBehalf, Qt::Key_Delete);
    EXPECT_EQ(host.sent, QStringList({"Zmike"}));
    EXPECT_EQ(panel->liOnBehalf->countItems(), 2); // the row goes when the server says so
}

TEST_F(PanelAllUsersTest, OnBehalfRowsFollowTheModelAndKeepASelection)
{
    host.model.addBidderOB("kate");
    host.model.addBidderOB("mike");
    panel->fillBehalfList();
    const int joe = host.model.addBidderOB("joe");
    panel->addBidderOB(joe);
    EXPECT_EQ(panel->onBehalfNames(), QStringList({"joe", "kate", "mike"}));
    EXPECT_EQ(panel->liOnBehalf->getSelectedIndex(), joe);
    panel->liOnBehalf->select(2);
    panel->removeBidderOB(host.model.removeBidderOB("mike"));
    EXPECT_EQ(panel->onBehalfNames(), QStringList({"joe", "kate"}));
    EXPECT_EQ(panel->liOnBehalf->getSelectedIndex(), 1); // the last row takes the selection
    panel->removeBidderOB(-1);
    EXPECT_EQ(panel->liOnBehalf->countItems(), 2);
}

TEST_F(PanelAllUsersTest, FindContinuesAfterTheLastHitAndStartsOverAfterNotFound)
{
    panel->cbSearchCriteria->setCurrentText("Email");
    enter(panel->tfSearch, "EXAMPLE");
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "bob");
    enter(panel->tfSearch, "example");
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "dave");
    enter(panel->tfSearch, "example");
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "erin");
    enter(panel->tfSearch, "example");
    EXPECT_EQ(host.popups,
              QStringList({"L\n'example' not found.\nNext search will start from top of list."}));
    enter(panel->tfSearch, "example");
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "bob");

    panel->cbSearchCriteria->setCurrentText("Name");
    enter(panel->tfSearch, "first lastd");
    EXPECT_EQ(panel->getSelectedRegUser()->biddername, "dave");
    enter(panel->tfSearch, "  ");
    EXPECT_EQ(host.popups.last(), "L\nNothing to search for.");
}

TEST_F(PanelAllUsersTest, BulkButtonOpensTheStatusDialogAndTheTabStaysHiddenUnderTheViewer)
{
    QTest::mouseClick(panel->btUpdateBidderStatus, Qt::LeftButton);
    EXPECT_EQ(host.statusDialogs, 1);
    panel->hide();
    host.viewer = true;
    panel->show();
    EXPECT_FALSE(panel->isVisible());
    host.viewer = false;
    panel->show();
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PanelAllUsersTest, WithoutCreditLimitsOrOnBehalfTheirControlsAreNotShown)
{
    host.credit = false;
    host.behalf = false;
    build();
    EXPECT_FALSE(panel->tfCreditLimitAmount->isVisible());
    EXPECT_FALSE(panel->lblCreditUnLimited->isVisible());
    EXPECT_FALSE(panel->liOnBehalf->isVisible());
    EXPECT_FALSE(panel->tfOnBehalf->isVisible());
    EXPECT_EQ(panel->lblTotalPurchasesAmount->y(), 330);
}
