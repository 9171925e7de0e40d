#pragma once

#include "DataSGOS.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class Loggable;
class RelaySocket;

// The queued output side of a client session: callers queue frames and never wait for the network; a
// writer thread of its own writes them in order. A flush while nothing is being written hands the socket
// what it takes at once, without waiting (so that a message for every client costs no thread switch per
// client); what it does not take is left to the writer. The queue is bounded: a client that stops reading
// is dropped (its socket is shut down, which ends the session's reader) once more than maxQueuedBytes
// wait. A block written with writeBlock (a whole Auction State) is outside that bound, one at a time.
class Data2OS : public DataSGOS
{
public:
    Data2OS(std::shared_ptr<RelaySocket> socket, std::weak_ptr<const Loggable> log, qsizetype maxQueuedBytes);
    ~Data2OS() override;
    Data2OS(const Data2OS &) = delete;
    Data2OS &operator=(const Data2OS &) = delete;

    void close() override;
    void flush() override;
    bool isLive() const override { return live.load(); }
    void startIt() override;
    bool writeUTF(const QString &text) override;
    bool writeFrame(const QByteArray &frame) override;

    bool writeBlock(const QByteArray &frames) override;
    // The socket is shut down once what is queued has been written.
    void endAfterPending() override;
    // How long close() waits for the writer (ms).
    void setCloseTimeout(int ms) { closeTimeoutMs.store(ms); }
    void join() override;

    // The failure that ended the output ("" while healthy).
    QString pendingException() const;
    bool hasFailed() const { return failed.load(); }
    qsizetype queueSize() const;
    qsizetype queuedBytes() const;

private:
    struct Item
    {
        QByteArray bytes;
        bool block = false;
    };
    bool enqueue(const QByteArray &bytes, bool block, bool flushNow);
    void fail(const QString &prefix, const QString &error);
    // Takes what was written off the accounts; puts back what was not, at the head of the queue.
    void settle(QList<Item> &items, qsizetype written);
    static QByteArray joined(const QList<Item> &items);
    void run();
    void log(const QString &text) const;

    std::shared_ptr<RelaySocket> socket;
    std::weak_ptr<const Loggable> logTo;
    const qsizetype maxQueuedBytes;
    std::atomic<int> closeTimeoutMs{20000};

    mutable std::mutex mutex; // guards the fields below
    std::condition_variable wake;
    std::condition_variable closed;
    QList<Item> queue;
    qsizetype bytesWaiting = 0; // queued or being written, blocks excepted
    qsizetype blockBytes = 0;   // of the block being written
    bool isFlush = false;
    bool isClose = false;
    bool writing = false; // the writer or a flush is handing bytes to the socket
    bool osIsClosed = false;
    QString exception;

    std::atomic<bool> failed{false};
    std::atomic<bool> live{false};
    std::thread writer;
};
