#include "AuctioneerApplet.h"
#include "../helpers/ConsoleCapture.h"
#include "AucUtils.h"
#include "AuctionStateBuilder.h"
#include "Data.h"
#include "IncMap.h"
#include "InputThread.h"
#include "MBox.h"
#include "MessageYesNoThread.h"
#include "MsgPanel.h"
#include "PanelLogin.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real main window, built without the start-up's page download, logged in to the test server and kept
// waiting for its Auction State (the server holds it back), so that every request it sends can be read.
struct Console : ::testing::Test
{
    TestAuctionServer server;
    std::unique_ptr<AuctioneerApplet> app;
    std::unique_ptr<AucUtils> env;

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.setIgnoreStateRequests(1000);
        app = std::make_unique<AuctioneerApplet>();
        env = std::make_unique<AucUtils>(app.get());
        app->resize(1024, 585);
        app->data = std::make_unique<Data>(true, true, true, false);
        app->incMap = std::make_shared<IncMap>();
        app->fontArial12 = MBox::defaultFont();
        app->fontArial12B = MBox::defaultFont();
        app->echoInterval = 0;
        app->remindWelcomeMessages = false;
        app->panelIntro = new MsgPanel(app.get(), "", true, 5, 30, 1014, 550);
        app->doInit();
        app->panelLogin->serverHost = "127.0.0.1";
        app->panelLogin->serverBasePort = server.basePort();
        app->show();
    }
    void TearDown() override
    {
        closeBoxes();
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
    }
    void login(bool mustStayConnected = true)
    {
        app->panelLogin->tfLoginName->setText("auc1");
        app->panelLogin->tfPassword->setText("secret1");
        const int before = server.stateRequests();
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.stateRequests() > before; }, 10000));
        if (mustStayConnected) {
            ASSERT_TRUE(app->isConnected());
        }
    }
    static QList<MBox *> boxes()
    {
        QCoreApplication::processEvents();
        QList<MBox *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<MBox *>(w); b && b->isVisible())
                out.append(b);
        for (QWidget *w : QApplication::allWidgets())
            if (auto *b = qobject_cast<MBox *>(w); b && b->isVisible() && !out.contains(b))
                out.append(b);
        return out;
    }
    static void closeBoxes()
    {
        for (MBox *b : boxes())
            b->close();
        QCoreApplication::processEvents();
    }
    bool received(const QString &frame)
    {
        return QTest::qWaitFor([&] { return server.received().contains(frame); }, 20000);
    }
};

} // namespace

TEST(AuctioneerApplet, OkToPopFiltersHelpMarkersAndLateBids)
{
    EXPECT_FALSE(AuctioneerApplet::okToPop("Choose the winner popcwh"));
    EXPECT_FALSE(AuctioneerApplet::okToPop("x PopChoiceWinnerHelp"));
    EXPECT_FALSE(AuctioneerApplet::okToPop("Sorry the last bid (100) for lot 5 was late."));
    EXPECT_FALSE(AuctioneerApplet::okToPop("Sorry your last bid (100) for lot 5 was late."));
    EXPECT_TRUE(AuctioneerApplet::okToPop("Sorry the last bid (100) for lot 5"));
    EXPECT_TRUE(AuctioneerApplet::okToPop("popcwh is in the middle"));
    EXPECT_TRUE(AuctioneerApplet::okToPop(""));
}

TEST_F(Console, InformationBoxesAndTheViewer)
{
    app->popDialog("L");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first()->wrappedLines().join("").isEmpty());
    EXPECT_FALSE(app->isEnabled()); // a modal information box disables the window until answered
    QTest::mouseClick(shown.first()->okButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->isEnabled());

    app->popDialog(QChar(0x92) + QString("From the other auctioneer"));
    shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(app->isEnabled()); // beside the ring, the window stays usable
    closeBoxes();

    app->viewerShown = true;
    app->popDialog("LHidden while the viewer is up");
    app->popDialog("b");
    EXPECT_TRUE(boxes().isEmpty());
    app->viewerShown = false;
    app->popDialog("?unknown kind");
    app->popDialog("");
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(Console, UndoWithoutConfirmationIsSentAtOnce)
{
    login();
    app->confirmUndo = false;
    app->popDialog("/12|Are you sure?|");
    EXPECT_TRUE(received("/12|auc1|secret1|"));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(Console, ConfirmedUndoOfABidIsSentOnYes)
{
    login();
    app->popDialog("&12|300|B7|Undo?|");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->wrappedLines().join(" "), "Undo?");
    ASSERT_TRUE(shown.first()->yesButton);
    QTest::mouseClick(shown.first()->yesButton, Qt::LeftButton);
    EXPECT_TRUE(received("&12|300|B7|auc1|secret1|"));
    EXPECT_TRUE(app->isEnabled());
}

TEST_F(Console, AnswerNoSendsNothing)
{
    login();
    app->popDialog("!12|B7|250.0|Delete this offer?");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    QTest::mouseClick(shown.first()->noButton, Qt::LeftButton);
    // A second question answered Yes takes the same road: once its request is in, so would the first be.
    app->popDialog("!13|B8|100.0|Delete this one?");
    shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    QTest::mouseClick(shown.first()->yesButton, Qt::LeftButton);
    ASSERT_TRUE(received("!13|B8|100.0|auc1|secret1|"));
    const QStringList sent = server.received();
    for (const QString &f : sent)
        EXPECT_FALSE(f.startsWith("!12")) << f.toStdString();
}

TEST_F(Console, ActionWordsIgnoreCaseAndFillMissingFields)
{
    login();
    MessageYesNoThread(app->dialogHost(), "", "q", "UNDOLOTSTATUS", "5").answered(MBox::BYES);
    EXPECT_TRUE(received("/5|auc1|secret1|"));
    MessageYesNoThread(app->dialogHost(), "", "q", "deleteoffer", "7|B2").answered(MBox::BYES);
    EXPECT_TRUE(received("!7|B2||auc1|secret1|"));
    MessageYesNoThread(app->dialogHost(), "", "q", "forwardToAllBidders", "Hello all").answered(MBox::BYES);
    EXPECT_TRUE(received("MLMessage from Auctioneer:\nHello all"));
    MessageYesNoThread(app->dialogHost(), "", "q", "unMemorizeGroup", QChar(0xA6) + QString("12"))
        .answered(MBox::BYES);
    EXPECT_TRUE(received(QChar(0xA6) + QString("12")));
    MessageYesNoThread(app->dialogHost(), "", "q", "genAllHtml", "").answered(MBox::BYES);
    EXPECT_TRUE(received("Nauc1|secret1|"));
    MessageYesNoThread(app->dialogHost(), "", "q", "endAuction", "").answered(MBox::BYES);
    EXPECT_TRUE(received("b"));
    MessageYesNoThread(app->dialogHost(), "", "q", "nothing", "x").answered(MBox::BYES);
}

TEST_F(Console, EndAuctionQuestionDependsOnTheDemoFlag)
{
    app->isDemo = true;
    app->popDialog("b");
    auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown.first()->wrappedLines().join(" ").contains("restart"));
    closeBoxes();
    app->isDemo = false;
    app->popDialog("b");
    shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first()->wrappedLines().join(" ").contains("you won't be able to restart it."));
}

TEST_F(Console, WelcomeMessageReminder)
{
    auto text = [&] {
        closeBoxes();
        app->remindAuctioneerAboutWelcomeMessages();
        auto shown = boxes();
        return shown.isEmpty() ? QString() : shown.first()->wrappedLines().join(" ");
    };
    app->data->vtMess = QStringList({"+Hello", "plain", "+", "+Welcome"});
    const QString two = text();
    EXPECT_TRUE(two.contains("The following 2 messages will be used as bidder login welcome messages:"));
    EXPECT_TRUE(two.contains("1) Hello"));
    EXPECT_TRUE(two.contains("2) Welcome"));
    app->data->vtMess = QStringList({"+Hello", "+"});
    const QString one = text();
    EXPECT_TRUE(one.contains("The following message will be used as bidder login welcome message:"));
    EXPECT_FALSE(one.contains("1) "));
    app->data->vtMess.clear();
    EXPECT_TRUE(text().contains("There are no bidder login welcome messages defined."));
}

TEST_F(Console, LogoutEndsTheSessionAndShowsTheForm)
{
    login();
    app->logout();
    EXPECT_TRUE(received("m"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app->isConnected() && app->panelLogin->isVisible(); }, 20000));
}

// The window's close ends the program right after stop(): the session's threads must have ended (and said
// so) by then, or their last lines never reach the run log.
TEST_F(Console, StopEndsEverySessionThreadBeforeItReturns)
{
    AuctionStateBuilder b;
    b.currLotIdx = "-1";
    server.setAuctionState(b.plain());
    server.setIgnoreStateRequests(0);
    app->initDone = true;
    app->panelLogin->settings.echoInterval = 600000;
    app->panelLogin->settings.echoTimeout = 600000;
    login();
    ASSERT_TRUE(received(";auc1|"));
    QTemporaryDir dir;
    QByteArray printed;
    {
        ConsoleCapture capture(dir.filePath("out.txt"));
        app->stop();
        printed = capture.text();
    }
    for (const char *line : {"InputThread terminated.", "InputQ terminated.", "EchoThread terminated."})
        EXPECT_TRUE(printed.contains(line)) << line << " in: " << printed.toStdString();
    EXPECT_TRUE(received("m"));
}

TEST_F(Console, LoginEndsWithTheAuctionStateReadPlainAndZipped)
{
    AuctionStateBuilder b;
    b.lots.append(AuctionStateBuilder::LotDesc::make("1", "Chair"));
    b.lots.append(AuctionStateBuilder::LotDesc::make("2", "Table"));
    b.currLotIdx = "-1";
    server.setAuctionState(b.plain());
    server.setIgnoreStateRequests(0);
    for (bool zipped : {false, true}) {
        app->zipAuctionState = zipped;
        app->panelLogin->settings.zipAuctionState = zipped;
        const int before = server.stateRequests();
        login();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.received().count(";auc1|") == (zipped ? 2 : 1); }, 10000))
            << zipped;
        EXPECT_TRUE(server.received().at(server.received().size() - 2) == (zipped ? "sZIP" : "sNOZIP"));
        EXPECT_EQ(server.stateRequests(), before + 1);
        {
            auto lock = app->data->lock();
            EXPECT_EQ(app->data->vtLots.size(), 2);
            EXPECT_EQ(app->data->currLotIdx, -1);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 20000));
        EXPECT_EQ(app->panel0->message(), "Use the 'SEND TO RING' button to start selling a lot.");
        for (MBox *box : boxes())
            ADD_FAILURE() << box->wrappedLines().join(" ").toStdString();
        app->logout();
        ASSERT_TRUE(received("m"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !app->isConnected() && server.waitForSessionClosed(std::chrono::milliseconds(10)); },
            5000));
        server.setIgnoreStateRequests(0);
    }
}

TEST_F(Console, AStateThatDoesNotLoadReturnsToTheFormWithItsError)
{
    AuctionStateBuilder b;
    b.nbBidders = "-5";
    server.setAuctionState(b.plain());
    server.setIgnoreStateRequests(0);
    login(false);
    EXPECT_TRUE(received("m"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->panelLogin->isVisible() && !boxes().isEmpty(); }, 20000));
    EXPECT_FALSE(app->isConnected());
}

TEST(AuctioneerApplet, AuctionInformationNote)
{
    EXPECT_EQ(
        AuctioneerApplet::auctionInfoText({"Spring Sale", "April 1"}, false, "10.1.2.3", 5000),
        "Spring Sale\nApril 1\n\nNote: if you are behind a proxy/firewall, make sure it allows outgoing TCP "
        "connections to IP 10.1.2.3, ports 4999 and 5001.");
    EXPECT_EQ(AuctioneerApplet::auctionInfoText({"  "}, true, "10.1.2.3", 5000),
              "\n\n\n\nNote: if you are behind a proxy/firewall, make sure it allows outgoing TCP "
              "connections to IP "
              "10.1.2.3 and to any random port.");
}

TEST_F(Console, UnreadableAuctionInformationGivesItsError)
{
    const QString text = app->getAuctionInfo("127.0.0.1", server.basePort());
    EXPECT_TRUE(text.startsWith("Cannot access the Korvantis server to obtain the Auction information:\n"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("Note:"));
}

TEST_F(Console, ServedAuctionInformationIsShownUnderTheLoginForm)
{
    QTemporaryDir dir;
    TestHttpServer web(dir.filePath("www"));
    ASSERT_TRUE(web.start());
    web.setAuctionInfo("Spring Sale\nLive from the rostrum\n");
    const int basePort = web.port() - 1; // the web side answers at the base port plus one
    // The fixture's window asked no server at all; its answer must be in before this one is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->panelLogin->auctionInfo != nullptr; }, 10000));
    app->useRandomPort = false;
    app->panelLogin->serverIP = "10.1.2.3";
    app->panelLogin->showAuctionInfo(app->getAuctionInfo("127.0.0.1", basePort));
    ASSERT_NE(app->panelLogin->auctionInfo, nullptr);
    EXPECT_EQ(
        app->panelLogin->auctionInfo->message(),
        QString("Spring Sale\nLive from the rostrum\n\nNote: if you are behind a proxy/firewall, make sure "
                "it allows outgoing TCP connections to IP 10.1.2.3, ports %1 and %2.")
            .arg(basePort - 1)
            .arg(basePort + 1));
    EXPECT_TRUE(app->panelLogin->auctionInfo->isVisibleTo(app->panelLogin));
    EXPECT_EQ(web.requestedPaths(), QStringList{"/"});
}

TEST_F(Console, PictureReadyEventIsTaken)
{
    QEvent e(QEvent::Type(44523));
    EXPECT_TRUE(QCoreApplication::sendEvent(app.get(), &e));
}

TEST_F(Console, InformationBoxPlacement)
{
    struct Case
    {
        QString text;
        int x, width;
        bool windowEnabled;
    } cases[] = {
        {"LPlain information", 350, 400, false},
        {QChar(0x92) + QString("Beside the ring"), 500, 504, true}, // (1024 - 1024) / 2 + 510 - 10
        {QChar(0xB8) + QString("From the server"), 500, 504, true},
    };
    for (const Case &c : cases) {
        closeBoxes();
        app->setEnabled(true);
        app->popDialog(c.text);
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1) << c.text.toStdString();
        EXPECT_EQ(shown.first()->geometry().x(), c.x) << c.text.toStdString();
        EXPECT_EQ(shown.first()->geometry().y(), 140);
        EXPECT_EQ(shown.first()->width(), c.width) << c.text.toStdString();
        EXPECT_EQ(app->isEnabled(), c.windowEnabled) << c.text.toStdString();
    }
    closeBoxes();
    app->setEnabled(true);
    app->popWideMessageOK("wide");
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->geometry().x(), 160);
    EXPECT_EQ(shown.first()->width(), 630);
}

TEST_F(Console, QuestionsFromAnyThreadDoNotWait)
{
    std::thread other([&] { app->popDialog("M\nForward this?|Hello bidders"); });
    other.join();
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first()->wrappedLines().join(" ").contains("Forward this?"));
}

namespace {

QByteArray sampleState(int lots)
{
    AuctionStateBuilder b;
    for (int i = 1; i <= lots; ++i)
        b.lots.append(AuctionStateBuilder::LotDesc::make(QString::fromStdString(std::to_string(i)), "Lot"));
    b.currLotIdx = "-1";
    return b.plain();
}

} // namespace

TEST_F(Console, ADemoAuctioneerLogoutWaitsForTheNextState)
{
    app->isDemo = true;
    app->panelLogin->settings.isDemo = true;
    app->zipAuctionState = false;
    app->panelLogin->settings.zipAuctionState = false;
    server.setAuctionState(sampleState(2));
    server.setIgnoreStateRequests(0);
    login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received().contains(";auc1|"); }, 10000));
    server.sendFrame("4You were logged out by the server.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().isEmpty(); }, 20000));
    EXPECT_TRUE(boxes().first()->wrappedLines().join(" ").contains("You were logged out by the server."));
    closeBoxes();
    {
        auto lock = app->data->lock();
        EXPECT_EQ(app->data->currLotIdx, -9);
    }
    // Still waiting for a state, not ended: the state sent next is read on this same connection.
    EXPECT_TRUE(app->isConnected());
    server.sendRaw(TestAuctionServer::frames({"t"}) + sampleState(3));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            return app->data->vtLots.size() == 3 && app->data->currLotIdx == -1;
        },
        5000));
    EXPECT_TRUE(app->isConnected());
}

TEST_F(Console, StopFromTheServerShowsItsTextOnceAndReturnsToTheForm)
{
    server.setAuctionState(sampleState(1));
    server.setIgnoreStateRequests(0);
    login();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received().contains(";auc1|"); }, 10000));
    server.sendStop("The server is shutting down.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isConnected() && app->panelLogin->isVisible(); }, 20000));
    // Once the session's threads have ended, nothing more can be reported: then count the boxes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto input = app->panelLogin->inputThread();
            return app->panelLogin->connectorIdle() && (!input || !input->isRunning());
        },
        20000));
    boxes(); // the box is opened through a second queued call
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first()->wrappedLines().join(" "), "The server is shutting down.");
}

TEST(AuctioneerApplet, LocalImageFolders)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString small = tmp.path() + "/E1/Small/", large = tmp.path() + "/E1/XLarge/";
    EXPECT_EQ(AuctioneerApplet::createLocalImgDirs(small, large), "");
    EXPECT_TRUE(QDir(small).exists());
    EXPECT_TRUE(QDir(large).exists());
    EXPECT_EQ(AuctioneerApplet::createLocalImgDirs(small, large), ""); // already there
    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString error = AuctioneerApplet::createLocalImgDirs(tmp.path() + "/file/Small/", large);
    EXPECT_TRUE(error.startsWith("Cannot create local directory " + tmp.path() +
                                 "/file/Small/ for local small images: "))
        << error.toStdString();
    EXPECT_TRUE(AuctioneerApplet::createLocalImgDirs(small, tmp.path() + "/file/XLarge/")
                    .contains("for local XLarge images: "));
}
