#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class PanelLogin;

// Notices a silent connection: after echoInterval ms without input it sends an echo request and waits
// echoTimeout ms for any input; none means the connection is dead. With steady traffic it sends only a
// "[NO_REPLY]" marker every noReplyInterval ms so that the server sees the console alive.
class EchoThread
{
public:
    // dead: what to do when the echo did not come back (called on this thread; it must only post).
    EchoThread(PanelLogin *login, qint64 interval, qint64 timeout, qint64 noReplyInterval,
               std::function<void()> dead);
    ~EchoThread();

    void start();
    void join();
    bool isRunning() const { return running.load(); }
    void tellInputReceived();
    void stopThread();

private:
    void run();

    PanelLogin *login;
    qint64 echoInterval;
    qint64 echoTimeout;
    qint64 noReplyInterval;
    std::function<void()> dead;
    qint64 timeLastOutput = 0;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> mustStop{false};
    std::atomic<bool> running{false};
    bool inputReceived = false;
    std::thread thread;
};
