#include "HTTPTInputStream.h"

#include <chrono>
#include <cstring>
#include <string>

HTTPTInputStream::HTTPTInputStream(int noDataTimeoutMs, qsizetype maxQueuedBytes)
    : noDataTimeoutMs(noDataTimeoutMs), maxQueuedBytes(maxQueuedBytes)
{}

HTTPTInputStream::EnqueueResult HTTPTInputStream::enqueueByteArray(const QByteArray &bytes)
{
    {
        std::lock_guard lock(mutex);
        if (closed || bytes.isEmpty())
            return EnqueueResult::Queued;
        if (totSize + bytes.size() > maxQueuedBytes)
            return EnqueueResult::Full;
        queue.push_back(bytes);
        totSize += bytes.size();
    }
    dataArrived.notify_all();
    return EnqueueResult::Queued;
}

bool HTTPTInputStream::readBytes(char *dst, qsizetype n, QString &error)
{
    std::unique_lock lock(mutex);
    while (n > 0) {
        const bool ready = dataArrived.wait_for(lock, std::chrono::milliseconds(noDataTimeoutMs),
                                                [this] { return closed || totSize > 0; });
        if (closed) {
            error = QStringLiteral("HTTPTInputStream is closed");
            return false;
        }
        if (!ready) {
            error = QStringLiteral("HTTPTInputStream timeout of ") +
                    QString::fromLatin1(std::to_string(noDataTimeoutMs / 1000)) +
                    QStringLiteral(" seconds exceeded.");
            return false;
        }
        while (n > 0 && !queue.empty()) {
            const QByteArray &chunk = queue.front();
            const qsizetype k = qMin(n, chunk.size() - currpos);
            std::memcpy(dst, chunk.constData() + currpos, size_t(k));
            dst += k;
            n -= k;
            currpos += k;
            totSize -= k;
            if (currpos == chunk.size()) {
                queue.pop_front();
                currpos = 0;
            }
        }
    }
    return true;
}

qsizetype HTTPTInputStream::available() const
{
    std::lock_guard lock(mutex);
    return totSize;
}

void HTTPTInputStream::close()
{
    {
        std::lock_guard lock(mutex);
        closed = true;
    }
    dataArrived.notify_all();
}

bool HTTPTInputStream::isClosed() const
{
    std::lock_guard lock(mutex);
    return closed;
}
