#include "InputThread.h"

#include "Data.h"
#include "EchoThread.h"
#include "InputQ.h"
#include "PanelLogin.h"
#include "SessionController.h"
#include "SessionLink.h"
#include "SessionSocket.h"
#include "Utils.h"

#include <QMetaObject>
#include <exception>

InputThread::InputThread(SessionController *controller, PanelLogin *login, std::shared_ptr<SessionLink> link)
    : controller(controller), login(login), link(std::move(link))
{
    inputQ = std::make_unique<InputQ>(login, this->link);
    if (login->settings.echoInterval > 0 && login->settings.echoTimeout > 0)
        echoThread =
            std::make_unique<EchoThread>(login, login->settings.echoInterval, login->settings.echoTimeout,
                                         login->settings.noReplyInterval, [this] { echoDead(); });
}

InputThread::~InputThread()
{
    stopThread();
    join();
}

void InputThread::start()
{
    running.store(true);
    auto self = shared_from_this();
    thread = std::thread([self] { self->run(); });
}

void InputThread::join()
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    else if (thread.joinable())
        thread.detach(); // the last owner let go on the thread itself
}

bool InputThread::hasEchoThread() const
{
    std::lock_guard lock(partsMutex);
    return echoThread && echoThread->isRunning();
}

qsizetype InputThread::queuedMessages() const
{
    std::lock_guard lock(partsMutex);
    return inputQ ? inputQ->queuedElements() : 0;
}

void InputThread::stopThread()
{
    mustStop.store(true);
    {
        std::lock_guard lock(partsMutex);
        if (inputQ)
            inputQ->stopDeQueue();
    }
    {
        std::lock_guard lock(gateMutex);
    }
    gate.notify_all();
    // Only this session's connection: a later session's flags and connection are not this thread's.
    login->disconnectLink(link, true, false);
}

void InputThread::abortLink()
{
    link->abort();
}

bool InputThread::callOnGui(std::function<void()> fn)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto self = shared_from_this();
    QMetaObject::invokeMethod(
        login,
        [self, done, fn = std::move(fn)] {
            if (!self->mustStop.load())
                fn();
            {
                std::lock_guard lock(self->gateMutex);
                done->store(true);
            }
            self->gate.notify_all();
        },
        Qt::QueuedConnection);
    // A dispatch usually takes microseconds: a short spin saves the cost of sleeping and being woken.
    for (int i = 0; i < 200 && !done->load(std::memory_order_acquire); ++i)
        std::this_thread::yield();
    std::unique_lock lock(gateMutex);
    gate.wait(lock, [&] { return done->load() || mustStop.load(); });
    return done->load();
}

void InputThread::echoDead()
{
    // On the keep-alive thread: everything happens on the GUI thread, nothing waits for it.
    SessionController *c = controller;
    login->post([c] {
        if (c->panelAuctionViewerShown())
            c->toNormalMode();
        c->popDialog(QStringLiteral("L") +
                     QStringLiteral("\nThe Internet connection was broken somewhere between you "
                                    "and our server.\n") +
                     QStringLiteral("The server did not send the echo back.\n\n") +
                     QStringLiteral("Please try to login again."));
        c->logout();
    });
}

void InputThread::run()
{
    try {
        loop();
    } catch (const std::exception &e) {
        Utils::printLine(QStringLiteral("InputThread terminated: ") + QString::fromUtf8(e.what()));
    }
    Utils::printLine(QStringLiteral("InputThread terminated."));
    std::unique_ptr<EchoThread> echo;
    std::unique_ptr<InputQ> queue;
    {
        std::lock_guard lock(partsMutex);
        echo = std::move(echoThread);
        queue = std::move(inputQ);
    }
    if (echo)
        echo->stopThread();
    if (queue)
        queue->stopDeQueue();
    login->disconnectLink(link, true, false);
    if (echo)
        echo->join();
    if (queue)
        queue->join();
    // The Terminate gets a moment to leave; a server that stopped reading does not hold this thread.
    if (!link->writer.waitDone(PanelLogin::terminateGraceMs))
        link->abort();
    link->writer.join();
    running.store(false);
}

void InputThread::loop()
{
    Data &data = controller->sessionData();
    const QString zip = login->settings.zipAuctionState ? QStringLiteral("ZIP") : QStringLiteral("NOZIP");
    for (;;) {
        if (!login->connected.load() || mustStop.load())
            return;
        QString message;
        MessageBatch batch;
        bool haveBatch = false;
        InputQ *queue = nullptr;
        {
            std::lock_guard lock(partsMutex);
            if (inputQ && inputQ->isStarted())
                queue = inputQ.get();
        }
        if (queue) {
            auto b = queue->deQueue();
            if (!b)
                return;
            if (b->texts.isEmpty() || b->texts.first().isEmpty())
                continue;
            batch = std::move(*b);
            haveBatch = true;
            message = batch.texts.first();
            if (!batch.isArrayBlock && message.startsWith(QLatin1Char('t'))) {
                // The reader stopped at this announcement: the body is read directly below.
                std::unique_ptr<InputQ> oldQ;
                std::unique_ptr<EchoThread> oldEcho;
                {
                    std::lock_guard lock(partsMutex);
                    oldQ = std::move(inputQ);
                    oldEcho = std::move(echoThread);
                }
                oldQ->join();
                if (oldEcho) {
                    oldEcho->stopThread();
                    oldEcho->join();
                }
                // The keep-alive is gone until this state has been read: silence is bounded here instead.
                link->socket->setReadTimeout(login->handshakeReadTimeout());
            }
        } else {
            message = login->readFromServer(link);
        }
        if (mustStop.load() || message == QLatin1String("*"))
            return;
        if (message.isEmpty())
            continue;
        const QChar code = message.at(0);
        if (code.unicode() == 0x9E && login->settings.bridgeConfigured) {
            controller->processDataFromServer(message);
            continue;
        }
        {
            std::lock_guard lock(partsMutex);
            if (echoThread && echoThread->isRunning()) {
                echoThread->tellInputReceived();
                if (code == QLatin1Char('-'))
                    continue;
            }
        }
        if (code == QLatin1Char('0')) {
            login->writeToServer(message);
            continue;
        }
        const QString rest = message.mid(1);
        if (code == QLatin1Char('n')) {
            login->disconnectLink(link, false, false);
            SessionController *c = controller;
            login->post([c, rest] {
                c->showLoginGUI();
                c->popDialog(QStringLiteral("L") + rest);
            });
            return;
        }
        controller->waitForRingAction(login->settings.ringActionWait);
        const bool isState = code == QLatin1Char('t') && !(haveBatch && batch.isArrayBlock);
        QString stateError;
        {
            auto lock = data.lock();
            if (code == QLatin1Char('c') && !(haveBatch && batch.isArrayBlock)) {
                SessionController *c = controller;
                login->post([c, rest] { c->showResetData(QStringLiteral("L") + rest); });
                login->writeToServer(QStringLiteral("s") + zip);
                data.currLotIdx = Data::WAITING_FOR_STATE;
                continue;
            }
            if (data.currLotIdx == Data::WAITING_FOR_STATE && !isState)
                continue;
            if (isState) {
                stateError = controller->readAuctionState(*link->socket, rest);
                if (!stateError.isEmpty())
                    data.currLotIdx = Data::WAITING_FOR_STATE;
            }
        }
        SessionController *c = controller;
        // A state that did not load has already been reported by its reader; nothing is dispatched for it.
        const bool dispatched = callOnGui([c, &data, code, rest, batch, haveBatch, isState, stateError] {
            auto lock = data.lock();
            if (isState && !stateError.isEmpty())
                return;
            // A batch goes with a run of high-bid updates and with an array block only: for any other
            // message a batch would be read as the dispatcher's own flag (start selling keeps a sale dialog).
            const bool batched = haveBatch && (batch.isArrayBlock || code == QLatin1Char('w'));
            c->processInput(code, rest, batched ? &batch : nullptr);
        });
        if (!dispatched)
            return;
        if (isState) {
            bool loaded;
            {
                auto lock = data.lock();
                loaded = data.currLotIdx != Data::WAITING_FOR_STATE;
            }
            if (!loaded) {
                // The state did not load: the session ends quietly and the form returns.
                login->disconnectLink(link, true, false);
                login->post([c] { c->showLoginGUI(); });
                return;
            }
        }
        {
            auto lock = data.lock();
            controller->pushCurrentInfo();
        }
        if (isState)
            firstStateActions();
    }
}

void InputThread::firstStateActions()
{
    login->writeToServer(QStringLiteral(";") + login->auctioneername() + QStringLiteral("|"));
    login->auctionStateReceived.store(true);
    if (login->settings.bridgeConfigured)
        controller->createRemoteAuthentication();
    login->gotOneConnection.store(true);
    const auto &s = login->settings;
    // From here on the keep-alive watches for silence; a quiet auction is no reading error.
    link->socket->setReadTimeout(0);
    {
        std::lock_guard lock(partsMutex);
        if (!echoThread && s.echoInterval > 0 && s.echoTimeout > 0)
            echoThread = std::make_unique<EchoThread>(login, s.echoInterval, s.echoTimeout, s.noReplyInterval,
                                                      [this] { echoDead(); });
        if (echoThread && !echoThread->isRunning())
            echoThread->start();
        if (!inputQ)
            inputQ = std::make_unique<InputQ>(login, link);
        inputQ->start();
    }
    if (s.remindWelcomeMessages && !reminded) {
        reminded = true; // once per session, not after every fresh state
        SessionController *c = controller;
        login->post([c] { c->remindAuctioneerAboutWelcomeMessages(); });
    }
}
