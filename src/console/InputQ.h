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
class SessionLink;

// The session's reader after the first Auction State: reads frames ahead of the dispatcher and hands them
// out in batches (an array block; a run of consecutive "w" messages; one message). It stops by itself after
// a read failure ("*") or an Auction State announcement ("t"), whose body the input thread reads. What it
// holds is capped: a server that sends more than the console can keep ends the session with a clear error.
class InputQ
{
public:
    static inline const QString messQueueFull =
        QStringLiteral("Error reading data from server.\nThe server sent more data than the console can "
                       "hold while it waits to be processed.");

    InputQ(PanelLogin *login, std::shared_ptr<SessionLink> link);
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
    qsizetype queuedElements() const { return elements.load(); }

    bool debug = false;

private:
    struct Element
    {
        QString text;
        QStringList block;
        bool isBlock = false;
        qsizetype chars = 0;
    };
    static qsizetype charsOf(const QStringList &block);
    void push(Element e);
    void pushAll(std::deque<Element> &pending);

    PanelLogin *login;
    std::shared_ptr<SessionLink> link;
    qsizetype maxElements;
    qsizetype maxChars;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Element> queue;
    std::atomic<qsizetype> elements{0};
    std::atomic<qsizetype> chars{0};
    std::atomic<bool> mustStopDeQueue{false};
    std::atomic<bool> running{false};
    std::atomic<bool> started{false};
    std::thread reader;
};
