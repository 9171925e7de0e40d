#include "BidderStatusDialogThread.h"
#include "FakeDialogHost.h"

#include "BidderData.h"
#include "ListM.h"
#include "Opcodes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Registered bidders: p1 (pending, with a card), p2 (pending, no card), g1 (guest), a1 (approved) and a
// viewer who only watches (pending).
struct BidderStatusDialogTest : DialogTest
{
    QPointer<BidderStatusDialogThread> dialog;

    void SetUp() override
    {
        DialogTest::SetUp();
        host.model.hasRegBidderList = true;
        add("p1", "P", "VISA");
        add("p2", "P", "");
        add("g1", "G", "MC");
        add("a1", "A", "");
        add("{viewer", "P", "VISA");
    }
    void TearDown() override
    {
        delete dialog.data();
        DialogTest::TearDown();
    }
    void add(const QString &name, const QString &status, const QString &card)
    {
        QStringList f(27);
        f[0] = name;
        f[1] = QStringLiteral("pw-") + name;
        f[14] = card;
        f[22] = status;
        f[24] = QStringLiteral("5000");
        f[26] = QStringLiteral("1");
        host.model.addRegBidder(f.join('|') + '|');
    }
    void open(bool registered = true)
    {
        if (registered)
            dialog = new BidderStatusDialogThread(host, std::nullopt, host.model.vtRegBidders, true,
                                                  "Bidder Status Updates");
        else
            dialog = new BidderStatusDialogThread(host,
                                                  host.model.vtRegBidders.isEmpty() ? QStringList() : names(),
                                                  std::nullopt, false, "Bidder Status Updates");
        dialog->run();
    }
    QStringList names() const
    {
        QStringList out;
        for (const auto &b : host.model.vtRegBidders)
            out.append(b->biddername);
        return out;
    }
    // On the indicator: a radio button takes clicks on its indicator and text only.
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    QStringList sent() const { return host.calls.filter("writeToServer("); }
    void answerBox(const QString &text)
    {
        MBox *box = onlyBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->wrappedLines().join(' '), text);
        EXPECT_FALSE(dialog->isEnabled()); // the dialog waits for the box
        QTest::mouseClick(box->okButton, Qt::LeftButton);
        EXPECT_TRUE(dialog->isEnabled());
    }
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
};

} // namespace

TEST_F(BidderStatusDialogTest, RegisteredModeHasTheIgnoredFilterFirstAndLoggedInModeHasNone)
{
    open(true);
    ASSERT_TRUE(dialog->cbxShowIgnored);
    EXPECT_EQ(dialog->cbxShowIgnored->x(), 182);
    EXPECT_EQ(dialog->cbxShowPending->x(), 262);
    EXPECT_TRUE(dialog->cbxShowPending->isChecked());
    EXPECT_EQ(dialog->cbxShowIfCC->x(), 182 + 5 * 80 + 80);
    delete dialog.data();
    open(false);
    EXPECT_EQ(dialog->cbxShowIgnored, nullptr);
    EXPECT_EQ(dialog->cbxShowPending->x(), 182);
    EXPECT_EQ(dialog->rowNames(), QStringList({"p1", "p2"})); // the viewer is left out
}

TEST_F(BidderStatusDialogTest, RowsHaveFixedColumns)
{
    BidderData b;
    b.paddleNumber = "7";
    b.biddername = "abcd";
    b.status = "A";
    b.creditLimit = "1234567";
    b.phoneNumber = "555";
    b.lastName = "Doe";
    b.firstName = "Jo";
    b.companyName = "Acme";
    b.state = "Ontario";
    b.countryCode = "CA";
    EXPECT_EQ(BidderStatusDialogThread::buildListItem(b, false),
              "     7 abcd             1,234,567 555 Doe Jo    CC: none    Acme Ontario CA");
    EXPECT_EQ(BidderStatusDialogThread::buildListItem(b, true).mid(20, 3), "   ");
    b.status = "G";
    b.creditLimit = "2147483647";
    b.cardType = " VISA ";
    b.paddleNumber = "12345678";
    b.biddername = "averylongname1";
    const QString row = BidderStatusDialogThread::buildListItem(b, true);
    EXPECT_TRUE(row.startsWith("123456 averylongnam  G     Unlimited 555")) << row.toStdString();
    EXPECT_TRUE(row.contains("CC: VISA    "));
    b.creditLimit = "";
    EXPECT_EQ(BidderStatusDialogThread::buildListItem(b, false).mid(20, 13), "            0");
}

TEST_F(BidderStatusDialogTest, FiltersAndTheCreditCardBoxChooseTheRows)
{
    open();
    EXPECT_EQ(dialog->rowNames(), QStringList({"p1", "p2"}));
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "2 bidder(s) in list, 0 selected");
    click(dialog->cbxShowGuest);
    EXPECT_EQ(dialog->rowNames(), QStringList({"g1"}));
    click(dialog->cbxShowAll);
    EXPECT_EQ(dialog->rowNames(), QStringList({"a1", "g1", "p1", "p2"}));
    EXPECT_EQ(dialog->liBidders->item(1)->text().mid(20, 3), " G ");
    click(dialog->cbxShowIfCC);
    EXPECT_TRUE(host.cc); // kept by the window for the next dialog
    EXPECT_EQ(dialog->rowNames(), QStringList({"g1", "p1"}));
    delete dialog.data();
    open();
    EXPECT_TRUE(dialog->cbxShowIfCC->isChecked());
    EXPECT_EQ(dialog->rowNames(), QStringList({"p1"}));
}

TEST_F(BidderStatusDialogTest, NewStatusForThreeSelectedBiddersGoesInOneRequest)
{
    open();
    click(dialog->cbxShowAll);
    for (int row : {1, 2, 3})
        dialog->liBidders->select(row);
    dialog->updateTotShownAndSelected();
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "4 bidder(s) in list, 3 selected");
    EXPECT_FALSE(host.window->isEnabled());
    click(dialog->cbxChangeStatusToApproved);
    click(dialog->btOK);
    EXPECT_EQ(sent(), QStringList({"writeToServer(" + QString(QChar(Opcodes::changeBidderStatusBulk)) +
                                   "A|g1,pw-g1|p1,pw-p1|p2,pw-p2|)"}));
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(ended());
}

TEST_F(BidderStatusDialogTest, MissingChoicesAreReportedAndNothingIsSent)
{
    open();
    click(dialog->btOK);
    answerBox("You must select: Ignored, Pending, Guest or Approved.");
    click(dialog->cbxChangeStatusToGuest);
    click(dialog->btOK);
    answerBox("You must select at least one bidder in the list above.");
    dialog->btBiddersInfo->setEnabled(true);
    click(dialog->btBiddersInfo);
    answerBox("You must select at least one bidder in the list above.");
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BidderStatusDialogTest, InfoReportOfTheSelectionLeavesTheDialogOpen)
{
    open();
    dialog->liBidders->select(0);
    dialog->updateTotShownAndSelected();
    ASSERT_TRUE(dialog->btBiddersInfo->isEnabled());
    click(dialog->btBiddersInfo);
    EXPECT_EQ(sent(), QStringList({"writeToServer(" + QString(QChar(Opcodes::biddersInfoReport)) +
                                   "auc1|secret1|p1|)"}));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(BidderStatusDialogTest, BiddersWhoseRecordHasGoneAreLeftOutOfTheRequests)
{
    open();
    dialog->liBidders->select(0);
    dialog->liBidders->select(1);
    host.model.htRegBidders.remove("P1");
    EXPECT_EQ(dialog->getStringOfSelectedBidders(), "p2|");
    EXPECT_EQ(dialog->getStringOfSelectedBiddersAndPasswords(), "p2,pw-p2|");
}

TEST_F(BidderStatusDialogTest, FutureLoginsApprovalStartsFromTheModelAndIsSentWithTheSecondOK)
{
    host.model.isApproveFuturePending = true;
    host.model.isApproveFuturePendingIfCC = true;
    open();
    EXPECT_TRUE(dialog->cbxApproveFuturePending->isChecked());
    EXPECT_TRUE(dialog->cbxApproveFuturePendingIfCC->isVisible());
    click(dialog->cbxDoNotApproveFuturePending);
    EXPECT_FALSE(dialog->cbxApproveFuturePendingIfCC->isVisible());
    click(dialog->btOK2);
    EXPECT_EQ(sent(), QStringList({"writeToServer(" + QString(QChar(Opcodes::setApproveLoginsIfPending)) +
                                   "false|true|)"}));
    EXPECT_TRUE(ended());
}

TEST_F(BidderStatusDialogTest, SelectAllAndDeselectAllFollowTheCounts)
{
    open();
    EXPECT_FALSE(dialog->btBiddersInfo->isEnabled());
    EXPECT_TRUE(dialog->btSelectAll->isEnabled());
    EXPECT_FALSE(dialog->btDeselectAll->isEnabled());
    click(dialog->btSelectAll);
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "2 bidder(s) in list, 2 selected");
    EXPECT_FALSE(dialog->btSelectAll->isEnabled());
    EXPECT_TRUE(dialog->btDeselectAll->isEnabled());
    EXPECT_TRUE(dialog->btBiddersInfo->isEnabled());
    click(dialog->btDeselectAll);
    EXPECT_EQ(dialog->lblTotShownAndSelected->text(), "2 bidder(s) in list, 0 selected");
    click(dialog->cbxShowIgnored); // nobody is ignored
    EXPECT_FALSE(dialog->btSelectAll->isEnabled());
    EXPECT_FALSE(dialog->btDeselectAll->isEnabled());
}

TEST_F(BidderStatusDialogTest, ARequestTooLongForOneFrameIsRefusedAndTheDialogStays)
{
    for (int i = 0; i < 3000; ++i)
        add(QStringLiteral("bidder%1").arg(i, 6, 10, QLatin1Char('0')), "P", "");
    open();
    click(dialog->btSelectAll);
    click(dialog->cbxChangeStatusToGuest);
    click(dialog->btOK);
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->wrappedLines().join(' ').startsWith("Too many bidders are selected"));
    QTest::mouseClick(box->okButton, Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(host.window->isEnabled());
}

TEST_F(BidderStatusDialogTest, CancelAndTheCloseBoxEndItAndGiveTheWindowBack)
{
    open();
    click(dialog->btCancel);
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(ended());
    open();
    dialog->close();
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(ended());
    EXPECT_TRUE(sent().isEmpty());
}
