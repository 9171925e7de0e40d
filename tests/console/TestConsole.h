#pragma once

#include "Data.h"
#include "FrameInput.h"
#include "InputThread.h"
#include "MsgPanel.h"
#include "PanelLogin.h"
#include "SessionController.h"
#include "TestAuctionServer.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <charconv>
#include <chrono>
#include <functional>

// A main window that records what the session asks of it: the real PanelLogin and session threads run
// against it. Its Auction State is a small test form: the current lot index, a count, then that many items.
class TestConsole : public QWidget, public SessionController
{
public:
    struct Dispatch
    {
        QChar code;
        QString data;
        bool hadBatch;
        MessageBatch batch;
    };

    TestConsole() : data(true, true, true, false)
    {
        resize(1024, 585);
        panelIntro = new MsgPanel(this, "", true, 5, 30, 1014, 550);
        panel0 = new MsgPanel(this, "", true, 5, 30, 510, 550);
        panel0->hide();
        login = new PanelLogin(this, this);
        login->serverHost = "127.0.0.1";
        login->settings.maxTrials = 2;
        login->settings.sleepTimeBetweenFailures = 10;
        login->settings.connectTimeout = 2000;
        login->settings.remindWelcomeMessages = false;
        login->settings.ringActionWait = 0;
        show();
    }
    ~TestConsole() override
    {
        login->shutdownSession();
        QCoreApplication::processEvents();
    }

    static QByteArray state(int currLotIdx, const QStringList &items)
    {
        QStringList frames{QString::fromStdString(std::to_string(currLotIdx)),
                           QString::fromStdString(std::to_string(items.size()))};
        frames += items;
        return TestAuctionServer::frames(frames);
    }

    void startLogin(TestAuctionServer &server, const QString &name = "auc1", const QString &pw = "secret1")
    {
        login->serverBasePort = server.basePort();
        login->tfLoginName->setText(name);
        login->tfPassword->setText(pw);
        login->login();
    }

    static bool waitFor(const std::function<bool()> &pred, int ms = 10000)
    {
        return QTest::qWaitFor(pred, ms);
    }
    bool waitForDispatch(QChar code, int count = 1, int ms = 10000)
    {
        return waitFor([&] { return dispatchCount(code) >= count; }, ms);
    }
    int dispatchCount(QChar code) const
    {
        int n = 0;
        for (const Dispatch &d : dispatched)
            n += d.code == code;
        return n;
    }
    bool waitForSessionEnd(int ms = 10000)
    {
        return waitFor(
            [&] {
                auto t = login->inputThread();
                return login->connectorIdle() && (!t || !t->isRunning());
            },
            ms);
    }

    // --- SessionController ---
    Data &sessionData() override { return data; }
    void popDialog(const QString &text) override { popups.append(text); }
    void askIfDownloadNow(const QString &question) override { questions.append(question); }
    void showLoginGUI() override
    {
        ++loginGUIShown;
        panelIntro->hide();
        panel0->hide();
        login->showForm();
    }
    void logout() override
    {
        ++logouts;
        showLoginGUI();
        if (auto t = login->inputThread())
            t->stopThread();
        else
            login->disconnectFromServer(true, false);
    }
    bool panelAuctionViewerShown() const override { return false; }
    void toNormalMode() override {}
    void showIntroMessages(const QString &first, const QString &second) override
    {
        introTexts.append(first);
        panelIntro->setMessages(first, second);
        panelIntro->show();
    }
    void hideIntro() override { panelIntro->hide(); }
    void hideSellingLayout() override { panel0->hide(); }
    void remindAuctioneerAboutWelcomeMessages() override { ++reminders; }
    void processDataFromServer(const QString &message) override { relayed.append(message); }
    // The input thread's wait for a ring action: a test can hold the session there, off the GUI thread.
    void waitForRingAction(int) override
    {
        if (onRingActionWait)
            onRingActionWait();
    }
    void pushCurrentInfo() override { ++pushes; }
    void showResetData(const QString &text) override
    {
        popups.append(text);
        panel0->setMessage("Please wait while the new data is being loaded ...");
    }
    QString readAuctionState(FrameInput &input, const QString &header) override
    {
        const QString error = readTestState(input, header);
        if (!error.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, error] { popDialog("L" + error); }, Qt::QueuedConnection);
        return error;
    }
    QString readTestState(FrameInput &input, const QString &header)
    {
        stateHeaders.append(header);
        QString first, count, error;
        if (!input.readFrame(first, error) || !input.readFrame(count, error))
            return "Error reading the auction state: " + error;
        bool ok1 = false, ok2 = false;
        const int idx = first.toInt(&ok1);
        const int n = count.toInt(&ok2);
        if (!ok1 || !ok2 || n < 0)
            return "Invalid auction state";
        stateItems.clear();
        for (int i = 0; i < n; ++i) {
            QString item;
            if (!input.readFrame(item, error))
                return "Error reading the auction state: " + error;
            stateItems.append(item);
        }
        data.currLotIdx = idx;
        return {};
    }
    void processInput(QChar code, const QString &d, const MessageBatch *batch) override
    {
        dispatched.append({code, d, batch != nullptr, batch ? *batch : MessageBatch{}});
        if (code == QLatin1Char('t')) {
            panelIntro->hide();
            panel0->setMessage("Auction state read: " +
                               QString::fromStdString(std::to_string(stateItems.size())) + " items");
            panel0->show();
        }
        if (code == QLatin1Char('4') && demo)
            data.currLotIdx = Data::WAITING_FOR_STATE;
        if (onDispatch)
            onDispatch(code, d);
    }

    Data data;
    PanelLogin *login;
    MsgPanel *panelIntro;
    MsgPanel *panel0;
    QStringList popups;
    QStringList questions;
    QStringList introTexts;
    QStringList stateHeaders;
    QStringList stateItems;
    QList<Dispatch> dispatched;
    std::function<void(QChar, const QString &)> onDispatch;
    std::function<void()> onRingActionWait; // input thread
    int loginGUIShown = 0;
    int logouts = 0;
    int reminders = 0;
    QStringList relayed; // input thread; read once the session has gone quiet
    std::atomic<int> pushes{0};
    bool demo = false;
};
