#include "ConfirmSaleDialogThread.h"
#include "FakeDialogHost.h"

#include "Opcodes.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

struct ConfirmSaleDialogTest : DialogTest
{
    QPointer<ConfirmSaleDialogThread> dialog;
    BidderData alice;
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        DialogTest::SetUp();
        alice.biddername = "alice";
        alice.password = "pw-alice";
        alice.firstName = "Alice";
        alice.lastName = "Smith";
        alice.email = "alice@example.com";
    }
    void TearDown() override
    {
        delete dialog.data();
        Utils::setNbDecimals(decimalsBefore);
        DialogTest::TearDown();
    }
    ConfirmSaleDialogThread *make(const QString &sell = {}, const QString &undo = {}, bool multi = false,
                                  bool qty = false)
    {
        delete dialog.data();
        dialog = new ConfirmSaleDialogThread(host, "12", "175.0", "alice", 1175.0, 1000, alice, sell, undo,
                                             multi, qty);
        return dialog;
    }
    QStringList sent() const { return host.calls.filter("writeToServer("); }
    void choose(QRadioButton *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }
    bool ended()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
};

} // namespace

TEST_F(ConfirmSaleDialogTest, HeadlineNamesTheBidderWithTheNamesTheRecordHas)
{
    struct Case
    {
        const char *first, *last, *expected;
    } cases[] = {
        {"Alice", "Smith", "Bidder alice (Alice Smith) exceeded the credit limit."},
        {"", " Smith ", "Bidder alice (Smith) exceeded the credit limit."},
        {"Alice", "", "Bidder alice (Alice) exceeded the credit limit."},
        {" ", "", "Bidder alice exceeded the credit limit."},
    };
    for (const Case &c : cases) {
        alice.firstName = c.first;
        alice.lastName = c.last;
        EXPECT_EQ(ConfirmSaleDialogThread::headline("alice", alice), c.expected);
    }
}

TEST_F(ConfirmSaleDialogTest, FiguresAreRightAlignedToOneWidth)
{
    Utils::setNbDecimals(2);
    EXPECT_EQ(ConfirmSaleDialogThread::figureLines(1250.50, 1000),
              QStringList({"    Credit limit    : 1,000   ", "    Total purchases : 1,250.50",
                           "    Exceed amount   :   250.50"}));
    Utils::setNbDecimals(0);
    EXPECT_EQ(ConfirmSaleDialogThread::figureLines(12500, 900),
              QStringList({"    Credit limit    :    900", "    Total purchases : 12,500",
                           "    Exceed amount   : 11,600"}));
}

TEST_F(ConfirmSaleDialogTest, EachKindOfSaleSendsWhatTheChoiceSays)
{
    const QString sell = QChar(0x8D) + QStringLiteral("12|175.0|alice|auc1|12,A,C|");
    const QString undo = QChar(Opcodes::undoSaleChoiceLot) + QStringLiteral("12|175.0|alice|auc1|secret1|");
    struct Case
    {
        const char *what;
        QString sell, undo;
        bool multi;
        QString choice1, choice2, choice3;
    } cases[] = {
        {"plain sale already made",
         {},
         {},
         false,
         {},
         "f12|175.0|alice|auc1|secret1|N|",
         "f12|175.0|alice|auc1|secret1|Y|"},
        {"choice lot", sell, undo, false, sell, undo + "N", undo + "Y"},
        {"choice lot with other buyers", sell, undo, true, sell, sell + "NO_SALE_TO_WINNER",
         sell + "NO_SALE_TO_WINNER_AND_MAKE_GUEST"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ConfirmSaleDialogThread *d = make(c.sell, c.undo, c.multi);
        EXPECT_EQ(d->requestFor(1), c.choice1);
        EXPECT_EQ(d->requestFor(2), c.choice2);
        EXPECT_EQ(d->requestFor(3), c.choice3);
    }
}

TEST_F(ConfirmSaleDialogTest, OKSendsTheChosenLineOnceAndGivesTheWindowBack)
{
    make()->run();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->rbAccept->isChecked());
    EXPECT_FALSE(host.window->isEnabled());
    EXPECT_EQ(dialog->lblFigures.size(), 3);
    choose(dialog->rbCancelAndGuest);
    QTest::mouseClick(dialog->btOK, Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList({"writeToServer(f12|175.0|alice|auc1|secret1|Y|)"}));
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(ended());

    make()->run();
    QTest::mouseClick(dialog->btOK, Qt::LeftButton); // accept: a plain sale stands as it is
    EXPECT_EQ(sent().size(), 1);
    EXPECT_TRUE(ended());
}

TEST_F(ConfirmSaleDialogTest, ClosingTheWindowIsNoAnswer)
{
    make()->run();
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(host.window->isEnabled());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(ConfirmSaleDialogTest, TheViewerGivesWayToTheQuestion)
{
    host.viewerShown = true;
    make()->run();
    EXPECT_TRUE(host.calls.contains("leaveViewer()"));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ConfirmSaleDialogTest, MultiBuyerNotesSayWhichLot)
{
    make("s", "u", true, true)->run();
    ASSERT_TRUE(dialog->lblNote2);
    EXPECT_EQ(dialog->lblNote1->text(), "NOTE: cancelling the sale only applies to the Winner");
    EXPECT_EQ(dialog->lblNote2->text(), "not to the other buyer(s) of this Qty Choice Lot.");
    make("s", "u", true, false);
    EXPECT_EQ(dialog->lblNote2->text(), "not to the other buyer(s) of this Choice Lot.");
    make();
    EXPECT_EQ(dialog->lblNote1, nullptr);
}

TEST_F(ConfirmSaleDialogTest, BidderInfoShowsTheDescriptionWithoutThePassword)
{
    make()->run();
    QTest::mouseClick(dialog->btBidderInfo, Qt::LeftButton);
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    const QString shown = box->wrappedLines().join('\n');
    EXPECT_TRUE(shown.contains("alice@example.com"));
    EXPECT_FALSE(shown.contains("pw-alice"));
    EXPECT_FALSE(dialog->isEnabled());
    QTest::mouseClick(box->okButton, Qt::LeftButton);
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_FALSE(host.window->isEnabled()); // the sale still waits for its answer
}
