#include "HTTPTOutputStream.h"

#include <cstring>

HTTPTOutputStream::HTTPTOutputStream(qsizetype maxQueuedBytes) : maxQueuedBytes(maxQueuedBytes) {}

HTTPTOutputStream::WriteResult HTTPTOutputStream::write(const QByteArray &bytes)
{
    return enqueue(bytes, false);
}

HTTPTOutputStream::WriteResult HTTPTOutputStream::writeBlock(const QByteArray &bytes)
{
    return enqueue(bytes, true);
}

HTTPTOutputStream::WriteResult HTTPTOutputStream::enqueue(const QByteArray &bytes, bool block)
{
    std::lock_guard lock(mutex);
    if (closed)
        return WriteResult::Closed;
    if (block && blockBytes > 0)
        return WriteResult::BlockPending;
    if (!block && queued - blockBytes + bytes.size() > maxQueuedBytes)
        return WriteResult::Full;
    if (bytes.isEmpty())
        return WriteResult::Queued;
    queue.push_back(Chunk{bytes, 0, block});
    queued += bytes.size();
    if (block)
        blockBytes += bytes.size();
    return WriteResult::Queued;
}

QByteArray HTTPTOutputStream::getAllBytes(qsizetype max)
{
    std::lock_guard lock(mutex);
    QByteArray out;
    if (queued < 1 || max < 1)
        return out;
    out.resize(qMin(queued, max));
    qsizetype filled = 0;
    while (filled < out.size()) {
        Chunk &c = queue.front();
        const qsizetype n = qMin(c.bytes.size() - c.pos, out.size() - filled);
        std::memcpy(out.data() + filled, c.bytes.constData() + c.pos, size_t(n));
        filled += n;
        c.pos += n;
        queued -= n;
        if (c.block)
            blockBytes -= n;
        if (c.pos == c.bytes.size())
            queue.pop_front();
    }
    return out;
}

void HTTPTOutputStream::close()
{
    std::lock_guard lock(mutex);
    closed = true;
}

void HTTPTOutputStream::discard()
{
    std::lock_guard lock(mutex);
    closed = true;
    queue.clear();
    queued = 0;
    blockBytes = 0;
}

bool HTTPTOutputStream::isClosed() const
{
    std::lock_guard lock(mutex);
    return closed;
}

qsizetype HTTPTOutputStream::totSize() const
{
    std::lock_guard lock(mutex);
    return queued;
}
