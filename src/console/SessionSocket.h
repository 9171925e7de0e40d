#pragma once

#include "FrameInput.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

// The console's end of one TCP connection to the auction server: a thin owner of an Asio socket with a
// connect time-out, buffered frame input with an optional read time-out, and whole-buffer writes with a
// write time-out. A blocked reader or writer is woken by a shutdown from another thread; the socket itself
// is closed only when its last owner lets go.
class SessionSocket : public FrameInput
{
public:
    enum class ErrorKind { None, UnknownHost, IO };

    static inline const QString readTimedOut = QStringLiteral("Read timed out");

    ~SessionSocket() override;
    SessionSocket(const SessionSocket &) = delete;
    SessionSocket &operator=(const SessionSocket &) = delete;

    // Connects to host:port within timeoutMs. On failure: nothing, with the error text and its kind. A set
    // cancel flag ends the attempt within a few tens of milliseconds.
    static std::shared_ptr<SessionSocket> connect(const QString &host, int port, int timeoutMs,
                                                  qsizetype inputBufferSize, QString &error, ErrorKind &kind,
                                                  const std::atomic<bool> *cancel = nullptr);

    bool readBytes(char *dst, qsizetype n, QString &error) override;
    // Longest wait for the next byte (0: no limit); past it a read fails with readTimedOut.
    void setReadTimeout(int ms) { readTimeoutMs.store(ms); }
    int readTimeout() const { return readTimeoutMs.load(); }
    // How long one write may wait for a server that does not read (default 30 s).
    void setWriteTimeout(int ms) { writeTimeoutMs.store(ms); }
    int writeTimeout() const { return writeTimeoutMs.load(); }
    // Writes whole frame bytes (already encoded); false + error text on failure or after the time-out (or
    // after the given shorter limit, in ms, when positive).
    bool writeAll(const QByteArray &bytes, QString &error, int limitMs = 0);
    // Whether a whole frame is already buffered, so that reading it will not wait.
    bool frameBuffered() const;
    // Ends reading only: a blocked reader wakes with an error, writing goes on.
    void shutdownRead();
    // The end after the last frame: the server is told that nothing more comes, what it still sends is
    // dropped until it closes (at most ms), then both directions end.
    void closeGracefully(int ms);
    // Ends both directions at once; safe from any thread, wakes a blocked reader or writer.
    void shutdown();
    bool isShutDown() const;

private:
    struct Impl;
    explicit SessionSocket(std::unique_ptr<Impl> impl);
    bool waitReadable(QString &error);
    std::unique_ptr<Impl> d;
    std::atomic<int> writeTimeoutMs{30000};
    std::atomic<int> readTimeoutMs{0};
};
