#pragma once

#include "MessageBatch.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class PanelLogin;
class SessionSocket;

// The session's reader after the first Auction State: reads frames ahead of the dispatcher and hands them
// out in batches (an array block; a run of consecutive "w" messages; one message). It stops by itself after
// a read failure ("*") or an Auction State announcement ("t"), whose body the input thread reads.
class InputQ
{
public:
    InputQ(PanelLogin *login, std::shared_ptr<SessionSocket> socket);
    ~InputQ();

    void start();
    void join();
    bool isRunning() const { return running.load(); }
    // Started and not yet dropped: the taker reads from the queue, whose reader may already have stopped.
    bool isStarted() const { return started.load(); }
    // Waits for the next batch; nothing once the queue is told to stop.
    std::optional<MessageBatch> deQueue();
    void stopDeQueue();
    void write(const QString &text);

    // The reader loop (public so that tests can feed the queue without a connection).
    void run();
    // Appends one received element as the reader does (tests).
    void append(const QString &text);
    void appendBlock(const QStringList &block);

    bool debug = false;

private:
    struct Element
    {
        QString text;
        QStringList block;
        bool isBlock = false;
    };
    void push(Element e);

    PanelLogin *login;
    std::shared_ptr<SessionSocket> socket;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Element> queue;
    std::atomic<bool> mustStopDeQueue{false};
    std::atomic<bool> running{false};
    std::atomic<bool> started{false};
    std::thread reader;
};
