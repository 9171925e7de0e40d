#include "HTTPTSocket.h"

#include <chrono>

HTTPTSocket::HTTPTSocket(QString handle, QString localIP, int localPort, QString remoteIP, int remotePort,
                         const HTTPTSettings &settings)
    : handleStr(std::move(handle)), localIP(std::move(localIP)), localPort(localPort),
      remoteIP(std::move(remoteIP)), remotePort(remotePort), maxContentLength(settings.maxContentLength),
      idleTimeoutMs(settings.idleTimeoutMs), lastAccessMillis(nowMillis()), os(settings.maxQueuedOutputBytes),
      is(settings.noDataTimeoutMs, settings.maxQueuedInputBytes)
{}

qint64 HTTPTSocket::nowMillis()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void HTTPTSocket::touch()
{
    lastAccessMillis.store(nowMillis());
}

bool HTTPTSocket::hasTimedOut() const
{
    return dropped.load() || nowMillis() - lastAccessMillis.load() > idleTimeoutMs;
}

std::optional<QByteArray> HTTPTSocket::read(const QString &seq)
{
    std::lock_guard lock(sequenceMutex);
    // An empty sequence text is never taken as a repeat: such a client would otherwise read nothing new.
    if (!seq.isEmpty() && seq == lastReadSeq)
        return lastReadReply;
    const QByteArray bytes = os.getAllBytes(maxContentLength - 1);
    if (bytes.isEmpty() && shut.load())
        return std::nullopt; // the client learns that the connection is gone instead of polling it for ever
    QByteArray reply;
    if (bytes.isEmpty()) {
        reply = QByteArray(1, '\x00');
    } else {
        reply.reserve(bytes.size() + 1);
        reply.append('\x02');
        reply.append(bytes);
    }
    lastReadSeq = seq;
    lastReadReply = reply;
    return reply;
}

HTTPTSocket::WriteResult HTTPTSocket::write(const QString &seq, const QByteArray &data)
{
    std::lock_guard lock(sequenceMutex);
    if (!seq.isEmpty() && seq == lastWriteSeq)
        return WriteResult::Repeated;
    if (shut.load())
        return WriteResult::Closed;
    if (!data.isEmpty() && is.enqueueByteArray(data) == HTTPTInputStream::EnqueueResult::Full)
        return WriteResult::Full; // not applied: the client may send it again with the same sequence
    lastWriteSeq = seq;
    return WriteResult::Applied;
}

bool HTTPTSocket::readBytes(char *dst, qsizetype n, QString &error)
{
    return is.readBytes(dst, n, error);
}

void HTTPTSocket::shutdown()
{
    shut.store(true);
    is.close();
    os.close();
}

void HTTPTSocket::drop()
{
    dropped.store(true);
    shut.store(true);
    is.close();
    os.discard();
}
