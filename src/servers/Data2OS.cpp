#include "Data2OS.h"

#include "Loggable.h"
#include "RelaySocket.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <chrono>
#include <exception>
#include <limits>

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
        fail(QStringLiteral("Data2OS.write, dropped, client "), overflow);
        return false;
    }
    if (flushNow)
        wake.notify_one();
    return true;
}

void Data2OS::fail(const QString &prefix, const QString &error)
{
    {
        std::lock_guard lock(mutex);
        if (failed.exchange(true))
            return;
        queue.clear();
        bytesWaiting = 0;
        blockBytes = 0;
    }
    const auto l = logTo.lock();
    const QString text =
        prefix + (l ? l->clientName() : QStringLiteral("unknown")) + QStringLiteral(": ") + error;
    {
        std::lock_guard lock(mutex);
        exception = text;
    }
    log(text);
    socket->shutdown(); // the session's reader wakes and ends the session
    wake.notify_all();
}

QByteArray Data2OS::joined(const QList<Item> &items)
{
    if (items.size() == 1)
        return items.first().bytes;
    QByteArray out;
    qsizetype n = 0;
    for (const Item &i : items)
        n += i.bytes.size();
    out.reserve(n);
    for (const Item &i : items)
        out += i.bytes;
    return out;
}

void Data2OS::settle(QList<Item> &items, qsizetype written)
{
    // Under the lock.
    if (failed.load())
        return;
    QList<Item> rest;
    for (Item &i : items) {
        const qsizetype size = i.bytes.size();
        const qsizetype taken = qMin(written, size);
        written -= taken;
        (i.block ? blockBytes : bytesWaiting) -= taken;
        if (taken < size) {
            rest.append(Item{taken > 0 ? i.bytes.mid(taken) : i.bytes, i.block});
        }
    }
    if (!rest.isEmpty()) {
        rest += queue;
        queue.swap(rest);
    }
}

void Data2OS::flush()
{
    QList<Item> items;
    {
        std::lock_guard lock(mutex);
        isFlush = true;
        if (writing || isClose || failed.load() || queue.isEmpty()) {
            // The writer takes it (also what comes while bytes are being handed over).
        } else {
            writing = true;
            isFlush = false;
            items.swap(queue);
        }
    }
    if (items.isEmpty()) {
        wake.notify_one();
        return;
    }
    const QByteArray out = joined(items);
    QString error;
    const qsizetype written = socket->writeNow(out.constData(), out.size(), error);
    bool needWriter;
    {
        std::lock_guard lock(mutex);
        writing = false;
        settle(items, qMax<qsizetype>(written, 0));
        if (!queue.isEmpty())
            isFlush = true;
        needWriter = isFlush || isClose;
    }
    if (written < 0) {
        fail(QStringLiteral("Data2OS.flush, error in write, client "), error);
        return;
    }
    // Only when something is left: waking the writer for nothing would cost the thread switch saved.
    if (needWriter)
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
    for (;;) {
        QList<Item> items;
        bool closing = false;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return ((isFlush || isClose) && !writing) || failed.load(); });
            if (failed.load())
                return;
            items.swap(queue);
            isFlush = false;
            closing = isClose;
            writing = !items.isEmpty();
        }
        if (!items.isEmpty()) {
            // One send for everything that waited: a burst of small frames costs one system call.
            QString error;
            const bool ok = socket->writeAll(joined(items), error);
            {
                std::lock_guard lock(mutex);
                writing = false;
                if (ok)
                    settle(items, std::numeric_limits<qsizetype>::max());
            }
            if (!ok) {
                fail(QStringLiteral("Data2OS.run, error in write, client "), error);
                return;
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
