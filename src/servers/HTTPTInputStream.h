#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>

// What a tunnel client has sent, waiting for its session to read it. The reader wakes as soon as data
// arrives; it gives up after noDataTimeoutMs without any, or once the stream is closed. The queue is
// bounded: a write that would make more than maxQueuedBytes wait is refused, and the client may send it
// again later.
class HTTPTInputStream
{
public:
    enum class EnqueueResult { Queued, Full };

    HTTPTInputStream(int noDataTimeoutMs, qsizetype maxQueuedBytes);
    HTTPTInputStream(const HTTPTInputStream &) = delete;
    HTTPTInputStream &operator=(const HTTPTInputStream &) = delete;

    // Appends a chunk; after close the bytes are dropped (nobody reads them any more).
    EnqueueResult enqueueByteArray(const QByteArray &bytes);
    // Reads exactly n bytes; false with error once closed or after the time-out.
    bool readBytes(char *dst, qsizetype n, QString &error);
    qsizetype available() const;
    void close();
    bool isClosed() const;

private:
    const int noDataTimeoutMs;
    const qsizetype maxQueuedBytes;
    mutable std::mutex mutex; // guards the fields below
    std::condition_variable dataArrived;
    std::deque<QByteArray> queue;
    qsizetype currpos = 0; // read position in the oldest chunk
    qsizetype totSize = 0;
    bool closed = false;
};
