#include "Data2OS.h"

#include "Loggable.h"
#include "RelaySocket.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <chrono>
#include <exception>

Data2OS::Data2OS(std::shared_ptr<RelaySocket> socket, std::weak_ptr<const Loggable> log,
                 qsizetype maxQueuedBytes)
    : socket(std::move(socket)), logTo(std::move(log)), maxQueuedBytes(maxQueuedBytes)
{
    queue.reserve(100);
}

Data2OS::~Data2OS()
{
    {
        std::lock_guard lock(mutex);
        isClose = true;
    }
    wake.notify_all();
    socket->shutdown();
    join();
}

void Data2OS::startIt()
{
    live.store(true);
    writer = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            log(QStringLiteral("Data2OS.run, client failure: ") + QString::fromUtf8(e.what()));
        }
        live.store(false);
        {
            std::lock_guard lock(mutex);
            osIsClosed = true;
        }
        closed.notify_all();
    });
}

void Data2OS::join()
{
    if (writer.joinable() && writer.get_id() != std::this_thread::get_id())
        writer.join();
}

void Data2OS::log(const QString &text) const
{
    if (const auto l = logTo.lock())
        l->logMess(text);
    else
        Utils::printLine(text);
}

QString Data2OS::pendingException() const
{
    std::lock_guard lock(mutex);
    return exception;
}

qsizetype Data2OS::queueSize() const
{
    std::lock_guard lock(mutex);
    return queue.size();
}

qsizetype Data2OS::queuedBytes() const
{
    std::lock_guard lock(mutex);
    return bytesWaiting + blockBytes;
}

bool Data2OS::writeUTF(const QString &text)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, text)) {
        log(QStringLiteral("Data2OS.writeUTF: a message of ") +
            QString::fromLatin1(std::to_string(UTFFrame::encodedLength(text))) +
            QStringLiteral(" bytes does not fit in one frame, not sent"));
        return false;
    }
    return enqueue(frame, false, false);
}

bool Data2OS::writeFrame(const QByteArray &frame)
{
    return enqueue(frame, false, false);
}

bool Data2OS::writeBlock(const QByteArray &frames)
{
    {
        std::lock_guard lock(mutex);
        if (blockBytes > 0)
            return false;
    }
    return enqueue(frames, true, true);
}

bool Data2OS::enqueue(const QByteArray &bytes, bool block, bool flushNow)
{
    QString overflow;
    {
        std::lock_guard lock(mutex);
        if (failed.load() || isClose)
            return false;
        if (!block && bytesWaiting + bytes.size() > maxQueuedBytes) {
            overflow = QStringLiteral("the client does not read: more than ") +
                       QString::fromLatin1(std::to_string(maxQueuedBytes)) +
                       QStringLiteral(" bytes wait to be sent");
        } else {
            queue.append(Item{bytes, block});
            if (block)
                blockBytes += bytes.size();
            else
                bytesWaiting += bytes.size();
            if (flushNow)
                isFlush = true;
        }
    }
    if (!overflow.isEmpty()) {
        fail(QStringLiteral("Data2OS.write, client dropped, ") + overflow);
        return false;
    }
    if (flushNow)
        wake.notify_one();
    return true;
}

void Data2OS::fail(const QString &text)
{
    {
        std::lock_guard lock(mutex);
        if (failed.exchange(true))
            return;
        exception = text;
        queue.clear();
        bytesWaiting = 0;
        blockBytes = 0;
    }
    log(text);
    socket->shutdown(); // the session's reader wakes and ends the session
    wake.notify_all();
}

void Data2OS::flush()
{
    {
        std::lock_guard lock(mutex);
        isFlush = true;
    }
    wake.notify_one();
}

void Data2OS::endAfterPending()
{
    {
        std::lock_guard lock(mutex);
        isClose = true;
    }
    wake.notify_one();
}

void Data2OS::close()
{
    std::unique_lock lock(mutex);
    isClose = true;
    wake.notify_one();
    if (!live.load())
        return;
    if (!closed.wait_for(lock, std::chrono::milliseconds(closeTimeoutMs.load()),
                         [this] { return osIsClosed; })) {
        lock.unlock();
        socket->shutdown(); // a client that does not read must not hold the session
    }
}

void Data2OS::run()
{
    QByteArray out;
    for (;;) {
        QList<Item> items;
        bool closing = false;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return isFlush || isClose || failed.load(); });
            if (failed.load())
                return;
            items.swap(queue);
            isFlush = false;
            closing = isClose;
        }
        if (!items.isEmpty()) {
            // One send for everything that waited: a burst of small frames costs one system call.
            qsizetype written = 0, writtenBlock = 0;
            if (items.size() == 1) {
                out = items.first().bytes;
            } else {
                out.clear();
                for (const Item &i : std::as_const(items))
                    out += i.bytes;
            }
            for (const Item &i : std::as_const(items))
                (i.block ? writtenBlock : written) += i.bytes.size();
            QString error;
            if (!socket->writeAll(out, error)) {
                fail(QStringLiteral("Data2OS.run, error in write, client: ") + error);
                return;
            }
            std::lock_guard lock(mutex);
            if (!failed.load()) {
                bytesWaiting -= written;
                blockBytes -= writtenBlock;
            }
        }
        if (closing) {
            std::lock_guard lock(mutex);
            if (queue.isEmpty())
                break;
        }
    }
    socket->shutdown();
}
