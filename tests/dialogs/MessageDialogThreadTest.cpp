#include "MessageDialogThread.h"
#include "FakeDialogHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

const QString toAuctioneer = QString(QChar(0x92));
const QString toBidder = QString(QChar(0xA2));
const QString real = QStringLiteral("[AUC REAL NAME HERE]");

// This console is auc1. Registered bidders ann and bob; who is logged in and which auctioneers are there
// is set by each test.
struct MessageDialogTest : DialogTest
{
    QPointer<MessageDialogThread> dialog;

    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char *name : {"ann", "bob"}) {
            auto b = std::make_shared<BidderData>();
            b->biddername = QLatin1String(name);
            b->status = QStringLiteral("A");
            b->lastName = QStringLiteral("Last");
            b->firstName = QStringLiteral("First");
            host.model.vtRegBidders.append(b);
            host.model.htRegBidders.insert(b->biddername.toUpper(), b);
        }
    }
    void TearDown() override
    {
        delete dialog.data();
        DialogTest::TearDown();
    }
    void audience(const QStringList &bidders, const QString &auctioneers)
    {
        host.model.vtBidders.clear();
        for (const QString &b : bidders)
            host.model.addBidder(b);
        host.model.updateAuctioneersList(auctioneers);
    }
    void compose()
    {
        delete dialog.data();
        dialog = new MessageDialogThread(host, false, "Message to auctioneer(s)/bidder(s)", "", "", "", "");
        dialog->run();
    }
    void reply(bool fromAuctioneer, const QString &from, const QString &note, const QString &received,
               const QString &previous)
    {
        delete dialog.data();
        dialog = new MessageDialogThread(host, fromAuctioneer, "Message", from, note, received, previous);
        dialog->run();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < dialog->cbTo->count(); ++i)
            out.append(dialog->cbTo->itemText(i));
        return out;
    }
    QStringList sent() const
    {
        QStringList out;
        for (const QString &c : host.calls)
            if (c.startsWith("writeToServer("))
                out.append(c.mid(14).chopped(1));
        return out;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const QLabel *l : dialog->textLines)
            out.append(l->text());
        return out;
    }
    bool gone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
};

} // namespace

TEST_F(MessageDialogTest, RecipientRowsFollowWhoIsThere)
{
    const struct
    {
        QStringList bidders;
        QString auctioneers;
        QStringList rows; // bidder rows as "ann" / "bob"
    } cases[] = {
        {{"ann"}, "auc1,One|", {"ann"}},
        {{"ann", "bob"},
         "auc1,One|auc2,Two|",
         {"*** All Auctioneers/Bidders ***", "*** All Bidders ***", "Auctioneer:auc2 Two", "ann", "bob"}},
        {{},
         "auc1,One|AUC2,Two|auc3,|",
         {"*** All Auctioneers ***", "Auctioneer:AUC2 Two", "Auctioneer:auc3"}},
        // The relay's bridge auctioneer is no real auctioneer: two consoles here do not make "all".
        {{"ann"}, "auc1,One|BA[001],Relay|", {"Auctioneer:BA[001] Relay", "ann"}},
        // A bidder without a record would be a row that names nobody: he is left out.
        {{"ann", "zed"}, "auc1,One|", {"*** All Bidders ***", "ann"}},
    };
    for (const auto &c : cases) {
        audience(c.bidders, c.auctioneers);
        compose();
        QStringList got = rows();
        for (QString &r : got)
            if (r.startsWith("ann ") || r.startsWith("bob "))
                r = r.left(3);
        EXPECT_EQ(got, c.rows) << c.auctioneers.toStdString();
        EXPECT_EQ(dialog->cbTo->currentIndex(), -1);
        ASSERT_EQ(dialog->recipients.size(), got.size());
        if (!c.bidders.isEmpty() && got.last() == "ann") {
            EXPECT_EQ(dialog->recipients.last().login, "ann");
        }
    }
}

TEST_F(MessageDialogTest, NobodyToWriteToDisablesOk)
{
    audience({}, "auc1,One|");
    compose();
    EXPECT_EQ(dialog->lblLine1->text(), "No bidders and no other auctioneers are currently logged in");
    EXPECT_FALSE(dialog->cbTo->isVisible());
    EXPECT_FALSE(dialog->tfMessage->isVisible());
    EXPECT_FALSE(dialog->okButton->isEnabled());
}

TEST_F(MessageDialogTest, ComposedMessagesGoInTheirRecipientsForm)
{
    audience({"ann", "bob"}, "auc1,One|auc2,Two|auc3,Three|");
    const struct
    {
        QString row;
        bool need;
        QStringList sent;
    } cases[] = {
        {"*** All Auctioneers/Bidders ***",
         true,
         {"MLMessage from Auctioneer:\n hello", toAuctioneer + "noNeedResponse|||auc1|" + real + "|hello"}},
        {"*** All Bidders ***", false, {"MLMessage from Auctioneer:\n hello"}},
        {"*** All Auctioneers ***", true, {toAuctioneer + "needResponse|||auc1|" + real + "|hello"}},
        {"Auctioneer:auc3 Three", false, {toAuctioneer + "noNeedResponse|auc3||auc1|" + real + "|hello"}},
        {"bob", true, {toBidder + "bob||auc1|needResponse|hello"}},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        compose();
        int i = 0;
        while (i < dialog->cbTo->count() && !dialog->cbTo->itemText(i).startsWith(c.row))
            ++i;
        ASSERT_LT(i, dialog->cbTo->count()) << c.row.toStdString();
        dialog->cbTo->setCurrentIndex(i);
        const bool toEveryBidder =
            c.row == MessageDialogThread::txtAllUsers || c.row == MessageDialogThread::txtAllBidders;
        EXPECT_EQ(dialog->cbxNeedResponse->isVisible(), !toEveryBidder) << c.row.toStdString();
        dialog->cbxNeedResponse->setChecked(c.need);
        dialog->tfMessage->setText("  hello ");
        QTest::keyClick(dialog->tfMessage, Qt::Key_Return);
        EXPECT_EQ(sent(), c.sent) << c.row.toStdString();
        EXPECT_TRUE(gone());
    }
}

TEST_F(MessageDialogTest, RefusedMessagesKeepTheDialogOpen)
{
    audience({"ann"}, "auc1,One|");
    compose();
    const struct
    {
        int row;
        QString text;
        QString popup;
    } cases[] = {
        {0, "   ", "LNo message specified."},
        {-1, "hello", "LYou must select a recipient from the list."},
        {0, "a|b", "LYour message must not contain the vertical bar character."},
    };
    for (const auto &c : cases) {
        host.popups.clear();
        dialog->cbTo->setCurrentIndex(c.row);
        dialog->tfMessage->setText(c.text);
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        EXPECT_EQ(host.popups, QStringList{c.popup});
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(MessageDialogTest, ReplyToABidderShowsTheExchangeAndAnswersInItsForm)
{
    reply(false, "ann", "", "Yes I am", "Are you still bidding?");
    EXPECT_EQ(texts(),
              (QStringList{"You said:", "Are you still bidding?", "Bidder ann responded:", "Yes I am"}));
    EXPECT_EQ(dialog->lblLine2->text(), "Reply: ");
    EXPECT_EQ(dialog->cbTo, nullptr);
    dialog->tfMessage->setText("Thank you");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{toBidder + "ann|Yes I am|auc1|noNeedResponse|Thank you"});
    EXPECT_TRUE(gone());

    // Cancelling the answer to a bidder sends nothing.
    host.calls.clear();
    reply(false, "ann", "", "Yes I am", "Still there?");
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(gone());
}

TEST_F(MessageDialogTest, ReplyToAnAuctioneerAndItsCancellation)
{
    reply(true, "auc2", "Floor", "Break after this lot?", "");
    EXPECT_EQ(texts(), (QStringList{"Message from Auctioneer Floor", "Break after this lot?"}));
    dialog->cbxNeedResponse->setChecked(true);
    dialog->tfMessage->setText("Yes");
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(sent(),
              QStringList{toAuctioneer + "needResponse|auc2|Break after this lot?|auc1|" + real + "|Yes"});

    host.calls.clear();
    reply(true, "auc2", "Floor", "Sure", "Break after this lot?");
    EXPECT_EQ(texts()[2], "Auctioneer auc2 responded:");
    dialog->cbxNeedResponse->setChecked(true);
    dialog->tfMessage->setText("draft");
    dialog->close(); // the other auctioneer is told that no answer comes
    EXPECT_EQ(sent(), QStringList{toAuctioneer + "noNeedResponse|auc2|Sure|auc1|" + real +
                                  "|*** Auctioneer auc1 cancelled. ***"});
    EXPECT_TRUE(gone());
}

TEST_F(MessageDialogTest, AMessageArrivingUnderTheViewerWaitsForIt)
{
    host.viewerShown = true;
    MessageDialogThread::start(host, false, "Response from bidder ann", "ann", "", "Yes", "Still there?");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto shownDialogs = [] {
        QList<MessageDialogThread *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<MessageDialogThread *>(w); d && d->isVisible())
                out.append(d);
        return out;
    };
    EXPECT_TRUE(shownDialogs().isEmpty());
    ASSERT_EQ(host.waiting.size(), 1);
    host.leaveViewer();
    ASSERT_EQ(shownDialogs().size(), 1);
    dialog = shownDialogs().first();
    EXPECT_EQ(dialog->windowTitle(), "Response from bidder ann");
    EXPECT_EQ(dialog->fromUser, "ann");
}
