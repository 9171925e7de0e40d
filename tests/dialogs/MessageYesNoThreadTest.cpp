#include "MessageYesNoThread.h"
#include "FakeDialogHost.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <thread>

TEST_F(DialogTest, EachActionWordReachesItsHostCall)
{
    const QString unMemorize = QChar(0xA6) + QStringLiteral("12");
    const struct
    {
        QString word;
        QString data;
        QString onYes; // "" = nothing happens
    } cases[] = {
        {"forwardToAllBidders", "Hello all", "forwardToAllBidders(Hello all)"},
        {"FORWARDTOALLBIDDERS", "Hi", "forwardToAllBidders(Hi)"},
        {"undoLotStatus", "12|Undo?|", "undoLotStatus(12|Undo?|)"},
        {"UNDOLOTSTATUS", "5", "undoLotStatus(5)"},
        {"undoLotBid", "12|300|B7|Undo?|", "undoLotBid(12|300|B7|Undo?|)"},
        {"deleteoffer", "7|B2", "deleteOffer(7|B2)"},
        {"genAllHtml", "", "genAllHtml()"},
        {"logoutAllGuestBidders", "all", "logoutAllGuestBidders(all)"},
        {"disableGuestLogin", "on", "disableGuestLogin(on)"},
        {"DisableGuestLogin", "", "disableGuestLogin()"},
        {"endAuction", "", "endAuction()"},
        {"downloadGavelstand", "", "openDownloadPage()"},
        {"unMemorizeGroup", unMemorize, "writeToServer(" + unMemorize + ")"},
        {"changeBidderStatus", "request", "writeToServer(request)"},
        {"placeBidLeft", "F20|300.0|ann|", "writeToServer(F20|300.0|ann|)"},
        {"CloseSellSamePriceDialog", "", "closeSellSamePriceDialog()"},
        {"closesellsamepricedialog", "", "closeSellSamePriceDialog()"},
        {"nothing", "x", ""},
        {"", "x", ""},
        {"endAuctionNow", "", ""},
    };
    for (const auto &c : cases) {
        const MessageYesNoThread question(host, "", "q", c.word, c.data);
        host.calls.clear();
        question.answered(MBox::BYES);
        EXPECT_EQ(host.calls, c.onYes.isEmpty() ? QStringList() : QStringList{c.onYes})
            << c.word.toStdString();

        // No, and closing the box, only take the guest-login check box back.
        const bool unticks = c.word.compare("disableGuestLogin", Qt::CaseInsensitive) == 0;
        for (int button : {MBox::BNO, MBox::BCANCEL, MBox::BNONE}) {
            host.calls.clear();
            question.answered(button);
            EXPECT_EQ(host.calls, unticks ? QStringList{"uncheckDisableGuestLogin()"} : QStringList())
                << c.word.toStdString() << " button " << button;
        }
    }
}

TEST_F(DialogTest, AQuestionDisablesTheWindowUntilItIsAnswered)
{
    const struct
    {
        const char *word;
        bool yes; // else No
        QStringList calls;
    } cases[] = {
        {"undoLotBid", true, {"undoLotBid(12|300|B7|Undo?|)"}},
        {"undoLotBid", false, {}},
        {"disableGuestLogin", false, {"uncheckDisableGuestLogin()"}},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        MessageYesNoThread(host, "Confirm", "Undo?", c.word, "12|300|B7|Undo?|").run();
        QPointer<MBox> box = onlyBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), "Confirm");
        EXPECT_EQ(box->wrappedLines(), QStringList{"Undo?"});
        EXPECT_EQ(box->geometry().topLeft(), QPoint(350, 300));
        EXPECT_EQ(box->width(), 400);
        EXPECT_EQ(box->parentWidget(), nullptr) << "a modal box stays usable while the window is disabled";
        ASSERT_TRUE(box->yesButton && box->noButton);
        EXPECT_FALSE(host.window->isEnabled());
        EXPECT_TRUE(host.calls.isEmpty()) << "nothing happens before the answer";

        QTest::mouseClick(c.yes ? box->yesButton : box->noButton, Qt::LeftButton);
        EXPECT_TRUE(host.window->isEnabled());
        EXPECT_EQ(host.calls, c.calls) << c.word;
        EXPECT_TRUE(boxes().isEmpty());
    }

    // Closing the box answers No.
    host.calls.clear();
    MessageYesNoThread(host, "Disable all future Guest login?", "Sure?", "disableGuestLogin", "x").run();
    ASSERT_TRUE(onlyBox());
    onlyBox()->close();
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_EQ(host.calls, QStringList{"uncheckDisableGuestLogin()"});
}

TEST_F(DialogTest, NothingIsAskedWhileTheViewerIsUp)
{
    host.viewerShown = true;
    MessageYesNoThread(host, "End Auction?", "Sure?", "endAuction", "").run();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DialogTest, AQuestionStartedOnAnotherThreadIsAskedOnTheGuiThread)
{
    std::thread session(
        [this] { MessageYesNoThread(host, "Confirm", "Forward?", "forwardToAllBidders", "Hi").start(); });
    session.join();
    ASSERT_TRUE(QTest::qWaitFor([] { return !boxes().isEmpty(); }, 10000));
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    QTest::mouseClick(box->yesButton, Qt::LeftButton);
    EXPECT_EQ(host.calls, QStringList{"forwardToAllBidders(Hi)"});
}

TEST_F(DialogTest, AnAnswerAfterTheWindowHasGoneDoesNothing)
{
    MessageYesNoThread(host, "Confirm", "Undo?", "undoLotStatus", "12").run();
    QPointer<MBox> box = onlyBox();
    ASSERT_TRUE(box);
    host.window.reset();
    QTest::mouseClick(box->yesButton, Qt::LeftButton);
    EXPECT_TRUE(host.calls.isEmpty());

    // A question queued for a window that goes before it is shown is never asked.
    host.window = std::make_unique<QWidget>();
    MessageYesNoThread(host, "Confirm", "Undo?", "undoLotStatus", "12").start();
    host.window.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(boxes().isEmpty());
}
