#include "EchoThread.h"

#include "PanelLogin.h"
#include "Utils.h"

#include <chrono>

EchoThread::EchoThread(PanelLogin *login, qint64 interval, qint64 timeout, qint64 noReplyInterval,
                       std::function<void()> dead)
    : login(login), echoInterval(interval), echoTimeout(timeout), noReplyInterval(noReplyInterval),
      dead(std::move(dead))
{}

EchoThread::~EchoThread()
{
    stopThread();
    join();
}

void EchoThread::start()
{
    running.store(true);
    thread = std::thread([this] { run(); });
}

void EchoThread::join()
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void EchoThread::tellInputReceived()
{
    {
        std::lock_guard lock(mutex);
        inputReceived = true;
    }
    wake.notify_all();
}

void EchoThread::stopThread()
{
    mustStop.store(true);
    {
        std::lock_guard lock(mutex);
    }
    wake.notify_all();
}

void EchoThread::run()
{
    using std::chrono::milliseconds;
    std::unique_lock lock(mutex);
    timeLastOutput = Utils::nowMillis();
    while (!mustStop.load()) {
        wake.wait_for(lock, milliseconds(echoInterval), [this] { return mustStop.load() || inputReceived; });
        if (mustStop.load())
            break;
        if (inputReceived) {
            inputReceived = false;
            if (Utils::nowMillis() - timeLastOutput > noReplyInterval) {
                const qint64 now = Utils::nowMillis();
                lock.unlock();
                const bool ok = login->writeToServer(QStringLiteral("-[NO_REPLY]") + Utils::decimal(now));
                lock.lock();
                if (!ok)
                    break;
                timeLastOutput = now;
            }
            continue;
        }
        const qint64 now = Utils::nowMillis();
        lock.unlock();
        const bool ok = login->writeToServer(QStringLiteral("-") + Utils::decimal(now));
        lock.lock();
        if (!ok)
            break;
        timeLastOutput = now;
        wake.wait_for(lock, milliseconds(echoTimeout), [this] { return mustStop.load() || inputReceived; });
        if (inputReceived) {
            inputReceived = false;
            continue;
        }
        if (mustStop.load())
            break;
        Utils::printLine(QStringLiteral("EchoThread: echo NOT received\n"));
        lock.unlock();
        if (dead)
            dead();
        lock.lock();
        break;
    }
    running.store(false);
    Utils::printLine(QStringLiteral("EchoThread terminated."));
}
