#pragma once

#include "ClientConnection.h"
#include "HTTPTInputStream.h"
#include "HTTPTOutputStream.h"
#include "HTTPTSettings.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <optional>

// One virtual connection of the HTTP tunnel, made of a sequence of short HTTP requests that carry its handle:
// a socket look-alike for its relay session. Each direction keeps the sequence text and the outcome of its
// last request, so that a request the client sends again after a lost reply gets the same reply and changes
// nothing: a repeated read gets the same bytes, a repeated write is acknowledged and not applied again.
class HTTPTSocket : public ClientConnection
{
public:
    enum class WriteResult { Applied, Repeated, Full, Closed };

    HTTPTSocket(QString handle, QString localIP, int localPort, QString remoteIP, int remotePort,
                const HTTPTSettings &settings);
    HTTPTSocket(const HTTPTSocket &) = delete;
    HTTPTSocket &operator=(const HTTPTSocket &) = delete;

    const QString &handle() const { return handleStr; }
    HTTPTInputStream &getInputStream() { return is; }
    HTTPTOutputStream &getOutputStream() { return os; }

    // A read request: 0x02 followed by the oldest waiting bytes (at most maxContentLength - 1), or 0x00
    // alone when none wait; nothing once the session has ended and everything it wrote has been read.
    std::optional<QByteArray> read(const QString &seq);
    // A write request's decoded data for the session; Closed once the session has ended (nobody would
    // read the data).
    WriteResult write(const QString &seq, const QByteArray &data);
    // Called by every read and write request.
    void touch();
    // No request for longer than the idle time, or dropped.
    bool hasTimedOut() const;
    // The client stopped reading: what waits is dropped, both directions end.
    void drop();
    bool isDropped() const { return dropped.load(); }

    bool readBytes(char *dst, qsizetype n, QString &error) override;
    // Ends the session's reading and its writing; what is queued for the client can still be read.
    void shutdown() override;
    bool isShutDown() const override { return shut.load(); }
    QString peerAddress() const override { return remoteIP; }
    int peerPort() const override { return remotePort; }
    QString getLocalAddress() const { return localIP; }
    int getLocalPort() const { return localPort; }

    static qint64 nowMillis();

private:
    const QString handleStr;
    const QString localIP;
    const int localPort;
    const QString remoteIP;
    const int remotePort;
    const int maxContentLength;
    const int idleTimeoutMs;
    std::atomic<qint64> lastAccessMillis;
    HTTPTOutputStream os;
    HTTPTInputStream is;

    std::mutex sequenceMutex; // guards the last requests below; a request is answered whole under it
    QString lastReadSeq;
    QByteArray lastReadReply;
    QString lastWriteSeq;

    std::atomic<bool> shut{false};
    std::atomic<bool> dropped{false};
};
