#pragma once

#include "FrameInput.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>

// The console's end of one TCP connection to the auction server: a thin owner of an Asio socket with a
// connect time-out, buffered frame input and framed output. A blocked reader is woken by shutdown() from
// another thread; the socket itself is closed only when its last owner lets go.
class SessionSocket : public FrameInput
{
public:
    enum class ErrorKind { None, UnknownHost, IO };

    ~SessionSocket() override;
    SessionSocket(const SessionSocket &) = delete;
    SessionSocket &operator=(const SessionSocket &) = delete;

    // Connects to host:port within timeoutMs. On failure: nothing, with the error text and its kind.
    static std::shared_ptr<SessionSocket> connect(const QString &host, int port, int timeoutMs,
                                                  qsizetype inputBufferSize, QString &error, ErrorKind &kind);

    bool readBytes(char *dst, qsizetype n, QString &error) override;
    // How long one write may wait for a server that does not read (default 30 s).
    void setWriteTimeout(int ms) { writeTimeoutMs = ms; }
    // Writes whole frame bytes (already encoded); false + error text on failure or after the time-out.
    bool writeAll(const QByteArray &bytes, QString &error);
    // Whether a whole frame is already buffered, so that reading it will not wait.
    bool frameBuffered() const;
    // Ends both directions at once; safe from any thread, wakes a blocked reader or writer.
    void shutdown();
    bool isShutDown() const;

private:
    struct Impl;
    explicit SessionSocket(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
    std::atomic<int> writeTimeoutMs{30000};
};
