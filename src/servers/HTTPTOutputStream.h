#pragma once

#include <QByteArray>
#include <deque>
#include <mutex>

// What a tunnelled session writes for its client, waiting for the client's next read request. Writers never
// wait. The queue is bounded: once more than maxQueuedBytes would wait, the write is refused (the client has
// stopped reading). A block (a whole Auction State) is outside that bound, one at a time. A read takes the
// oldest bytes up to a limit, across the writes' boundaries: the client reads a stream of frames.
class HTTPTOutputStream
{
public:
    enum class WriteResult { Queued, Closed, Full, BlockPending };

    explicit HTTPTOutputStream(qsizetype maxQueuedBytes);
    HTTPTOutputStream(const HTTPTOutputStream &) = delete;
    HTTPTOutputStream &operator=(const HTTPTOutputStream &) = delete;

    WriteResult write(const QByteArray &bytes);
    WriteResult writeBlock(const QByteArray &bytes);
    // The oldest queued bytes, at most max of them (empty when nothing waits).
    QByteArray getAllBytes(qsizetype max);
    // Further writes are refused; what is queued can still be read.
    void close();
    // Drops what is queued and refuses further writes.
    void discard();
    bool isClosed() const;
    qsizetype totSize() const;

private:
    struct Chunk
    {
        QByteArray bytes;
        qsizetype pos = 0;
        bool block = false;
    };
    WriteResult enqueue(const QByteArray &bytes, bool block);

    const qsizetype maxQueuedBytes;
    mutable std::mutex mutex; // guards the fields below
    std::deque<Chunk> queue;
    qsizetype queued = 0;     // bytes waiting, blocks included
    qsizetype blockBytes = 0; // of them, in blocks
    bool closed = false;
};
