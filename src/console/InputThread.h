#pragma once

#include "MessageBatch.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class EchoThread;
class InputQ;
class PanelLogin;
class SessionController;
class SessionLink;

// The session loop: takes every server message in order (read directly until the first Auction State,
// then from the queue), does the session's own work (echo, no-op, stop, reset, the waiting-for-state
// filter, the ring-action gate) and hands each message or batch to the dispatcher on the GUI thread,
// waiting for it while holding no lock.
class InputThread : public std::enable_shared_from_this<InputThread>
{
public:
    InputThread(SessionController *controller, PanelLogin *login, std::shared_ptr<SessionLink> link);
    ~InputThread();

    void start();
    void join();
    void stopThread();
    // Drops this session's connection at once, frames still queued included.
    void abortLink();
    bool isRunning() const { return running.load(); }
    bool hasEchoThread() const;
    // What the queue holds now (0 while no queue runs).
    qsizetype queuedMessages() const;

    // Runs fn on the GUI thread and waits until it has run; false when the session stopped meanwhile.
    bool callOnGui(std::function<void()> fn);

private:
    void run();
    void loop();
    void firstStateActions();
    void echoDead();

    SessionController *controller;
    PanelLogin *login;
    std::shared_ptr<SessionLink> link; // this session's connection, read by this session only
    std::unique_ptr<InputQ> inputQ;
    std::unique_ptr<EchoThread> echoThread;
    mutable std::mutex partsMutex; // guards the two pointers above against stopThread
    std::atomic<bool> mustStop{false};
    std::atomic<bool> running{false};
    bool reminded = false;
    std::mutex gateMutex;
    std::condition_variable gate;
    std::thread thread;
};
