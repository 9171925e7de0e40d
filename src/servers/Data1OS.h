#pragma once

#include "DataSGOS.h"

#include <memory>

class HTTPTSocket;
class Loggable;

// The direct output side of a tunnelled session: every write goes at once, on the caller's thread, into
// the virtual connection's queue, where the client's next read request finds it; nothing waits for the
// network. A client that stops reading is dropped once its queue is over its bound.
class Data1OS : public DataSGOS
{
public:
    Data1OS(std::shared_ptr<HTTPTSocket> socket, std::weak_ptr<const Loggable> log);
    Data1OS(const Data1OS &) = delete;
    Data1OS &operator=(const Data1OS &) = delete;

    // Refuses further writes; what is queued stays for the client's reads.
    void close() override;
    // Every write is visible at once: nothing to do.
    void flush() override {}
    bool isLive() const override { return false; }
    void startIt() override {}
    bool writeUTF(const QString &text) override;
    bool writeFrame(const QByteArray &frame) override;
    bool writeBlock(const QByteArray &frames) override;
    void endAfterPending() override;
    void join() override {}

private:
    bool write(const QByteArray &bytes, bool block, const char *operation);
    void log(const QString &text) const;

    std::shared_ptr<HTTPTSocket> socket;
    std::weak_ptr<const Loggable> logTo;
};
