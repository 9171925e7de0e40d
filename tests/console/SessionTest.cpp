#include "InputQ.h"
#include "SessionFixture.h"
#include "SessionLink.h"
#include "SessionSocket.h"
#include "Utils.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST_F(Session, LoginWithHandOffEndsWithTheStateRead)
{
    loginToState();
    EXPECT_EQ(server.connectionCount(), 1);
    const QString loginFrame = server.loginFrame();
    ASSERT_TRUE(loginFrame.startsWith("3"));
    const QStringList fields = loginFrame.mid(1).split('|');
    EXPECT_EQ(Utils::decrypt(fields.at(0)), "auc1");
    EXPECT_EQ(Utils::decrypt(fields.at(1)), "secret1");
    EXPECT_FALSE(loginFrame.contains("secret1")); // scrambled on the wire
    EXPECT_TRUE(loginFrame.endsWith("|2.05|NONDEMO|||no|application|")) << loginFrame.toStdString();
    const QStringList got = server.received();
    ASSERT_GE(got.size(), 3);
    EXPECT_EQ(got.at(1), "sNOZIP");
    EXPECT_EQ(got.at(2), ";auc1|");
    EXPECT_EQ(console->stateItems, kItems);
    EXPECT_EQ(console->stateHeaders, QStringList({""}));
    EXPECT_FALSE(console->dispatched.first().hadBatch); // read directly, not through the queue
    EXPECT_TRUE(console->panel0->isVisible());
    EXPECT_EQ(console->panel0->message(), "Auction state read: 3 items");
    EXPECT_TRUE(console->introTexts.contains("Connecting to server..."));
    EXPECT_TRUE(console->introTexts.contains("Requesting data..."));
    EXPECT_TRUE(console->popups.isEmpty()) << console->popups.join("/").toStdString();
    EXPECT_TRUE(console->login->connected.load());
    EXPECT_EQ(console->login->auctioneername(), "auc1");
    {
        auto lock = console->data.lock();
        EXPECT_EQ(console->data.currLotIdx, -1);
    }
}

TEST_F(Session, LoginWithoutHandOff)
{
    server.setUseRandomPort(false);
    console->login->settings.useRandomPort = false;
    loginToState();
    EXPECT_EQ(console->stateItems, kItems);
    EXPECT_TRUE(console->popups.isEmpty());
}

TEST_F(Session, EachLoginReplyAndItsText)
{
    struct Case
    {
        QString reply;
        QString popup;
    } cases[] = {
        {"j", "LInvalid login name and/or password."},
        {"i", "LAnother auctioneer is already logged in.\nThere can't be more than one auctioneer."},
        {"i 10.0.0.7 ", "LAn auctioneer with the same IP address (10.0.0.7) as yours is already logged "
                        "in.\nIt's probably you that "
                        "is still considered by the server as being the current auctioneer.\nPlease wait 30 "
                        "seconds and try again."},
        {"2", "LThere was an error on the server while validating the login."},
        {"[Server closed for maintenance", "LServer closed for maintenance"},
        {"z", "LUnknow error code from server: 'z'"},
    };
    for (const Case &c : cases) {
        server.setLoginReply(c.reply);
        console->popups.clear();
        console->startLogin(server);
        ASSERT_TRUE(TestConsole::waitFor([&] {
            return !console->popups.isEmpty() && console->login->connectorIdle();
        })) << c.reply.toStdString();
        EXPECT_EQ(console->popups, QStringList({c.popup})) << c.reply.toStdString();
        EXPECT_FALSE(console->login->connected.load());
        EXPECT_TRUE(TestConsole::waitFor([&] { return console->login->isVisible(); }));
        EXPECT_TRUE(server.waitForSessionClosed());
    }
    EXPECT_TRUE(console->dispatched.isEmpty());
}

TEST_F(Session, NewerVersionAsksToDownload)
{
    server.setLoginReply("l2.10");
    console->startLogin(server);
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console->questions.isEmpty(); }));
    const QString q = console->questions.first();
    EXPECT_TRUE(
        q.startsWith("There exist a more recent version of this Application.\nYou are currently running "
                     "version 2.05a, while you should be running version 2.10 or later.\n"));
    EXPECT_TRUE(q.endsWith("\n\nDo you want to download it now ?"));
}

TEST_F(Session, FiveFailedAttemptsGiveOneReportWithTheLastError)
{
    TestAuctionServer closed; // bound then stopped: nothing listens on its port any more
    ASSERT_TRUE(closed.start());
    const int base = closed.basePort();
    closed.stop();
    console->login->settings.maxTrials = 5;
    console->login->serverBasePort = base;
    console->login->tfLoginName->setText("auc1");
    console->login->tfPassword->setText("secret1");
    console->login->login();
    ASSERT_TRUE(
        TestConsole::waitFor([&] { return console->login->connectorIdle() && !console->popups.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(console->popups.size(), 1);
    EXPECT_TRUE(console->popups.first().startsWith("L\nCannot connect to host 127.0.0.1 at port " +
                                                   QString::fromStdString(std::to_string(base - 1)) +
                                                   ".\n\n"))
        << console->popups.first().toStdString();
    EXPECT_TRUE(console->popups.first().endsWith(PanelLogin::messErrorConnect1 + "\nor\n" +
                                                 PanelLogin::messErrorConnect));
    EXPECT_TRUE(console->login->isVisible());
}

TEST_F(Session, BadHandOffFrames)
{
    for (const QString &frame :
         {QString("USEPORT="), QString("USEPORT=99999"), QString("USEPORT=12x4"), QString("HELLO")}) {
        server.setHandOffOverride(frame);
        console->popups.clear();
        console->startLogin(server);
        ASSERT_TRUE(TestConsole::waitFor(
            [&] { return console->login->connectorIdle() && !console->popups.isEmpty(); }));
        EXPECT_EQ(console->popups, QStringList({"LInvalid random port number returned by server."}))
            << frame.toStdString();
    }
    server.setHandOffOverride("", true);
    console->popups.clear();
    console->startLogin(server);
    ASSERT_TRUE(
        TestConsole::waitFor([&] { return console->login->connectorIdle() && !console->popups.isEmpty(); }));
    EXPECT_TRUE(console->popups.first().startsWith("LError in receiving random port number: "));
}

TEST_F(Session, BadFormFieldsAreRefusedBeforeConnecting)
{
    struct Case
    {
        QString name, pw, popup;
    } cases[] = {
        {"a", "secret1", "LInvalid login name."},     {"1abc", "secret1", "LInvalid login name."},
        {"ab cd", "secret1", "LInvalid login name."}, {"abcdefghijklm", "secret1", "LInvalid login name."},
        {"ab|c", "secret1", "LInvalid login name."},  {"auc1", "x", "LInvalid password."},
        {"auc1", "pa,ss", "LInvalid password."}};
    for (const Case &c : cases) {
        console->popups.clear();
        console->startLogin(server, c.name, c.pw);
        EXPECT_EQ(console->popups, QStringList({c.popup})) << c.name.toStdString();
    }
    EXPECT_EQ(server.connectionCount(), 0);
    // Enter in the name field wants 7 characters at most; the Login button accepts up to 12.
    console->popups.clear();
    console->login->tfLoginName->setText("ninechars");
    QTest::keyClick(console->login->tfLoginName, Qt::Key_Return);
    EXPECT_EQ(console->popups, QStringList({"LYour auctioneer name must be 7 character long or less."}));
    console->login->tfPassword->setText("secret1");
    console->login->serverBasePort = server.basePort();
    QTest::mouseClick(console->login->btLogin, Qt::LeftButton);
    EXPECT_TRUE(console->waitForDispatch('t'));
}

TEST_F(Session, QueuedMessagesAreBatchedAsTheyStand)
{
    loginToState();
    // Hold the input thread at "y" until the next four messages have queued up behind it.
    std::atomic<bool> armed{true};
    console->onRingActionWait = [&] {
        if (!armed.exchange(false))
            return;
        server.sendFrames({"w1", "w2", "x", "w3"});
        const auto until = std::chrono::steady_clock::now() + 20s;
        auto t = console->login->inputThread();
        while (t && t->queuedMessages() < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
    };
    server.sendFrame("y");
    ASSERT_TRUE(console->waitForDispatch('w', 2));
    ASSERT_TRUE(console->waitForDispatch('x'));
    const auto &d = console->dispatched;
    ASSERT_EQ(d.size(), 5);
    EXPECT_EQ(d[2].batch.texts, QStringList({"w1", "w2"}));
    EXPECT_EQ(d[2].data, "1");
    EXPECT_EQ(d[3].data, "");
    EXPECT_FALSE(d[3].hadBatch); // a single message other than 'w' comes without a batch
    EXPECT_EQ(d[4].batch.texts, QStringList({"w3"}));
    EXPECT_TRUE(d[4].hadBatch);
}

TEST_F(Session, ArrayBlocksArriveAsOneBatch)
{
    loginToState();
    server.sendArrayBlock("L7", {"xfirst", "second", ""});
    ASSERT_TRUE(console->waitForDispatch('x'));
    const auto &d = console->dispatched.last();
    EXPECT_TRUE(d.batch.isArrayBlock);
    EXPECT_EQ(d.batch.texts, QStringList({"xfirst", "second", ""}));
    EXPECT_EQ(d.data, "first");
    EXPECT_TRUE(console->login->connected.load());
}

TEST_F(Session, ABadArrayBlockEndsTheSessionWithItsText)
{
    loginToState();
    server.sendFrames({QChar(0xA8) + QString("2|L7|"), QChar(0xA9) + QString("L8|a")});
    ASSERT_TRUE(console->waitForSessionEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(console->popups,
              QStringList({"LError reading Array of Strings from server. String has an invalid "
                           "Array ID."}));
}

TEST_F(Session, ResetDropsEverythingUntilTheNextState)
{
    loginToState();
    server.setAfterStateScript({"xafter"});
    server.sendFrames({"cThe data was reset", "xdropped"});
    ASSERT_TRUE(console->waitForDispatch('x'));
    ASSERT_TRUE(console->waitForDispatch('t', 2));
    EXPECT_EQ(server.stateRequests(), 2);
    EXPECT_EQ(codes(), QStringList({"t", "t", "xafter"}));
    EXPECT_TRUE(console->popups.contains("LThe data was reset"));
    // The second state came through the queue, so the queue was rebuilt after it (its request reaches the
    // server a little after the dispatch).
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.received().count(";auc1|") == 2; }, 10000));
}

TEST_F(Session, AStateThatFailsToLoadSendsTerminateAndReturnsToTheForm)
{
    server.setAuctionState(TestAuctionServer::frames({"bad", "state"}));
    console->startLogin(server);
    ASSERT_TRUE(received("m"));
    ASSERT_TRUE(console->waitForSessionEnd());
    QCoreApplication::processEvents();
    EXPECT_EQ(console->popups, QStringList({"LInvalid auction state"}));
    EXPECT_GE(console->loginGUIShown, 1);
    EXPECT_TRUE(console->login->isVisible());
    EXPECT_EQ(console->dispatchCount('t'), 0);
}

TEST_F(Session, MessagesBeforeTheFirstStateAreDropped)
{
    server.setIgnoreStateRequests(1);
    console->startLogin(server);
    ASSERT_TRUE(received("sNOZIP"));
    server.sendFrames({"xearly", "-12345"});
    server.sendRaw(TestAuctionServer::frames({"t"}) + TestConsole::state(-1, kItems) +
                   TestAuctionServer::frames({"xlater"}));
    ASSERT_TRUE(console->waitForDispatch('x'));
    EXPECT_EQ(codes(), QStringList({"t", "xlater"}));
}

TEST_F(Session, TheWelcomeReminderComesOncePerSession)
{
    console->login->settings.remindWelcomeMessages = true;
    loginToState();
    server.sendReset("reset");
    ASSERT_TRUE(console->waitForDispatch('t', 2));
    // A reminder after the second state would be posted before this message is dispatched.
    server.sendFrame("xafter");
    ASSERT_TRUE(console->waitForDispatch('x'));
    EXPECT_EQ(console->reminders, 1);
}

TEST_F(Session, ADemoLogoutWaitsForTheNextStateInsteadOfEnding)
{
    console->demo = true;
    loginToState();
    server.sendFrames({"4The auctioneer was logged out", "xdropped"});
    ASSERT_TRUE(console->waitForDispatch('4'));
    // Not ended: the state sent next comes over this same connection.
    EXPECT_TRUE(console->login->connected.load());
    server.sendRaw(TestAuctionServer::frames({"t"}) + TestConsole::state(-1, {"again"}) +
                   TestAuctionServer::frames({"xkept"}));
    ASSERT_TRUE(console->waitForDispatch('x'));
    EXPECT_EQ(codes(), QStringList({"t", "4The auctioneer was logged out", "t", "xkept"}));
    EXPECT_TRUE(console->login->connected.load());
}

TEST_F(Session, ASilentServerIsDetectedAndTheFormReturns)
{
    console->login->settings.echoInterval = 100;
    console->login->settings.echoTimeout = 200;
    server.setEchoReplies(false);
    loginToState();
    ASSERT_TRUE(TestConsole::waitFor([&] { return console->logouts > 0; }, 20000));
    EXPECT_TRUE(received("-"));
    EXPECT_TRUE(
        console->popups.last().startsWith("L\nThe Internet connection was broken somewhere between you and "
                                          "our server.\nThe server did not send the echo back."));
    ASSERT_TRUE(console->waitForSessionEnd());
    EXPECT_TRUE(console->login->isVisible());
    EXPECT_FALSE(console->login->connected.load());
}

TEST_F(Session, EchoesAreConsumedWhileTheKeepAliveRuns)
{
    console->login->settings.echoInterval = 100;
    console->login->settings.echoTimeout = 2000;
    loginToState();
    ASSERT_TRUE(received("-1"));
    server.sendFrames({"-12345", "xafter"});
    ASSERT_TRUE(console->waitForDispatch('x'));
    EXPECT_EQ(console->dispatchCount('-'), 0);
    EXPECT_TRUE(console->popups.isEmpty());
}

TEST_F(Session, WithoutKeepAliveEchoesReachTheDispatcherAndNoOpsAreSentBack)
{
    console->login->settings.echoInterval = 0;
    loginToState();
    server.sendFrames({"-12345", "0probe"});
    ASSERT_TRUE(console->waitForDispatch('-'));
    EXPECT_TRUE(received("0probe"));
    EXPECT_EQ(console->dispatchCount('0'), 0);
}

TEST_F(Session, StopAfterTheStateMakesTheEndOfStreamSilent)
{
    loginToState();
    server.sendStop("The auction is closed for today.");
    ASSERT_TRUE(console->waitForSessionEnd());
    QCoreApplication::processEvents(); // what the ended threads posted
    EXPECT_EQ(console->popups, QStringList({"LThe auction is closed for today."}));
    EXPECT_TRUE(console->login->isVisible());
    EXPECT_FALSE(console->login->connected.load());
}

TEST_F(Session, ABrokenConnectionIsReportedOnce)
{
    loginToState();
    server.dropConnection();
    ASSERT_TRUE(console->waitForSessionEnd());
    QCoreApplication::processEvents(); // what the ended threads posted
    ASSERT_EQ(console->popups.size(), 1);
    EXPECT_EQ(console->popups.first(), "L" + PanelLogin::messErrorReading);
    // Later failures of other threads are not reported again.
    EXPECT_FALSE(console->login->writeToServer("xlate"));
    QCoreApplication::processEvents();
    EXPECT_EQ(console->popups.size(), 1);
}

TEST_F(Session, ATextTooLongForOneFrameIsRefusedAndTheSessionGoesOn)
{
    loginToState();
    EXPECT_FALSE(console->login->writeToServer("M" + QString(70000, QChar('a'))));
    EXPECT_TRUE(console->login->connected.load());
    EXPECT_TRUE(console->login->writeToServer("xstill here"));
    EXPECT_TRUE(received("xstill here"));
    EXPECT_TRUE(console->popups.isEmpty());
}

TEST_F(Session, LogoutSendsTerminateAndEndsEveryThread)
{
    console->login->settings.echoInterval = 50;
    loginToState();
    console->logout();
    EXPECT_TRUE(received("m"));
    ASSERT_TRUE(console->waitForSessionEnd());
    EXPECT_TRUE(console->popups.isEmpty());
    // A second session on the same console works.
    console->dispatched.clear();
    loginToState();
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST(InputQ, BatchesAsTheQueueStands)
{
    InputQ q(nullptr, nullptr);
    for (const char *t : {"w1", "w2", "x", "w3"})
        q.append(t);
    EXPECT_EQ(q.deQueue()->texts, QStringList({"w1", "w2"}));
    EXPECT_EQ(q.deQueue()->texts, QStringList({"x"}));
    EXPECT_EQ(q.deQueue()->texts, QStringList({"w3"}));
    q.append("w1");
    q.appendBlock({"a", "b"});
    q.append("w2");
    EXPECT_EQ(q.deQueue()->texts, QStringList({"w1"}));
    auto block = q.deQueue();
    EXPECT_TRUE(block->isArrayBlock);
    EXPECT_EQ(block->texts, QStringList({"a", "b"}));
    EXPECT_EQ(q.deQueue()->texts, QStringList({"w2"}));
    // Stopping is remembered: before or during the wait, the waiting take ends empty.
    std::thread stopper([&] { q.stopDeQueue(); });
    EXPECT_FALSE(q.deQueue().has_value());
    stopper.join();
}

TEST_F(Session, ASecondAttemptThatSucceedsGivesTheSession)
{
    const quint16 port = server.mainPort();
    server.stop(); // nothing listens for the first attempt
    TestAuctionServer late;
    late.setAuctionState(TestConsole::state(-1, kItems));
    // Enough tries that a stalled machine does not use them all up before the server starts.
    console->login->settings.maxTrials = 200;
    console->login->settings.sleepTimeBetweenFailures = 100;
    console->login->serverBasePort = int(port) + 1;
    console->login->tfLoginName->setText("auc1");
    console->login->tfPassword->setText("secret1");
    console->login->login();
    // The server starts only once an attempt has failed, so that a later one must succeed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return console->login->connectAttempts.load() >= 2; }, 20000));
    ASSERT_TRUE(late.start(port));
    ASSERT_TRUE(console->waitForDispatch('t'));
    EXPECT_TRUE(console->popups.isEmpty());
    console->login->shutdownSession();
    QCoreApplication::processEvents();
    late.stop();
}

TEST_F(Session, SteadyTrafficSendsOnlyTheNoReplyMarker)
{
    // Silence long enough for a real echo request would take 20 s; the marker is due after 100 ms of traffic.
    console->login->settings.echoInterval = 20000;
    console->login->settings.echoTimeout = 20000;
    console->login->settings.noReplyInterval = 100;
    loginToState();
    for (int i = 0; i < 25 || !server.received().filter("-[NO_REPLY]").size(); ++i) {
        ASSERT_LT(i, 2000);
        server.sendFrame("xtick");
        QTest::qWait(30);
    }
    int markers = 0, requests = 0;
    const QStringList got = server.received();
    for (const QString &f : got) {
        markers += f.startsWith("-[NO_REPLY]");
        requests += f.startsWith("-") && !f.startsWith("-[NO_REPLY]");
    }
    EXPECT_GE(markers, 1);
    EXPECT_EQ(requests, 0);
}

TEST_F(Session, EnterInTheFormFields)
{
    console->login->tfLoginName->setText("");
    QTest::keyClick(console->login->tfLoginName, Qt::Key_Return);
    console->login->tfLoginName->setText("auc1");
    console->login->tfPassword->setText("");
    QTest::keyClick(console->login->tfPassword, Qt::Key_Return);
    EXPECT_EQ(console->popups,
              QStringList({"LPlease specify your auctioneer name.", "LPlease specify your password."}));
    console->popups.clear();
    console->login->tfPassword->setText("secret1");
    console->login->serverBasePort = server.basePort();
    QTest::keyClick(console->login->tfPassword, Qt::Key_Return);
    EXPECT_TRUE(console->waitForDispatch('t'));
}

TEST_F(Session, AnEarlierSessionsFailureDoesNotTouchTheNextSession)
{
    loginToState();
    const std::shared_ptr<SessionLink> old = console->login->link();
    ASSERT_TRUE(old);
    console->logout();
    ASSERT_TRUE(console->waitForSessionEnd());
    console->dispatched.clear();
    loginToState();
    // The first session's reader meets the end of its stream only now.
    EXPECT_EQ(console->login->readFromServer(old), "*");
    EXPECT_FALSE(
        console->login->readFromServerArrayOfStrings(QChar(0xA8) + QString("1|L|"), old).has_value());
    EXPECT_TRUE(console->login->connected.load());
    EXPECT_TRUE(console->login->writeToServer("xstill"));
    EXPECT_TRUE(received("xstill"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(console->popups.isEmpty()) << console->popups.join(" / ").toStdString();
}

TEST_F(Session, RelayTrafficGoesToTheRelayAndEveryDispatchIsPushedToTheRostrum)
{
    console->login->settings.bridgeConfigured = true;
    loginToState();
    server.sendFrames({QChar(0x9E) + QString("Lbidder7|hello"), "xafter"});
    ASSERT_TRUE(console->waitForDispatch('x'));
    EXPECT_EQ(console->relayed, QStringList({QChar(0x9E) + QString("Lbidder7|hello")}));
    EXPECT_EQ(console->dispatchCount(QChar(0x9E)), 0);
    EXPECT_TRUE(TestConsole::waitFor([&] { return console->pushes.load() == 2; })); // the state and "xafter"
    EXPECT_TRUE(server.loginFrame().endsWith("|yes|application|"));
}

TEST_F(Session, AServerThatStopsReadingEndsTheSessionAfterTheWriteTimeOut)
{
    console->login->settings.writeTimeout = 300;
    loginToState();
    server.setPauseReading(true);
    // More than the socket's buffers hold, far less than the writer's queue may: the write time-out ends it.
    const QString big = "M" + QString(60000, QChar('a'));
    for (int i = 0; i < 200; ++i)
        if (!console->login->writeToServer(big))
            break;
    ASSERT_TRUE(console->waitForSessionEnd());
    EXPECT_FALSE(console->login->writeToServer("xafter"));
    QCoreApplication::processEvents(); // what the ended threads posted
    EXPECT_EQ(console->popups, QStringList({"L" + PanelLogin::messErrorWriting}));
    server.setPauseReading(false);
}
