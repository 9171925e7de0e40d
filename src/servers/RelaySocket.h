#pragma once

#include "ClientConnection.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

// One client connection of the console's own servers: a thin owner of a connected socket with buffered
// input that gives up after an idle time, framed output that gives up after a write time, and a
// shutdown that wakes a blocked reader or writer from any thread. The descriptor is closed only when the
// last owner lets go, so the reader and the writer may share it.
class RelaySocket : public ClientConnection
{
public:
    // Takes over a connected descriptor.
    RelaySocket(int fd, qsizetype inputBufferSize);
    ~RelaySocket() override;
    RelaySocket(const RelaySocket &) = delete;
    RelaySocket &operator=(const RelaySocket &) = delete;

    // How long a read may wait for the next byte, and a write for the peer to take bytes (ms; 0: for ever).
    void setIdleTimeout(int ms) { idleTimeoutMs.store(ms); }
    void setWriteTimeout(int ms) { writeTimeoutMs.store(ms); }

    bool readBytes(char *dst, qsizetype n, QString &error) override;
    // Writes all bytes; false with error on failure, after the write time-out or once shut down.
    bool writeAll(const QByteArray &bytes, QString &error);
    // Writes what the socket takes without waiting: the bytes written, or -1 with error on failure.
    qsizetype writeNow(const char *data, qsizetype n, QString &error);
    void shutdown() override;
    bool isShutDown() const override { return shut.load(); }
    QString peerAddress() const override { return peerHost; }
    int peerPort() const override { return peerPortNo; }
    // The address and port of the peer of a connected descriptor.
    static bool peerOf(int fd, QString &host, int &port);

private:
    int fd;
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    std::atomic<bool> shut{false};
    std::atomic<int> idleTimeoutMs{0};
    std::atomic<int> writeTimeoutMs{30000};
    QString peerHost;
    int peerPortNo = -1;
};
