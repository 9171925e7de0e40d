#pragma once

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

// A web side that answers the way some auction servers do: it reads a request's head and writes its reply
// bytes as they are, with no status line or headers, then closes. Listens on 127.0.0.1 at a port the system
// chooses; records every request head. For the clients that must take such replies.
class RawReplyServer
{
public:
    explicit RawReplyServer(QByteArray reply);
    ~RawReplyServer();
    RawReplyServer(const RawReplyServer &) = delete;
    RawReplyServer &operator=(const RawReplyServer &) = delete;

    bool start();
    void stop();
    int port() const { return boundPort; }
    QStringList requests() const; // each request's head, lines joined with "\r\n"

private:
    struct Impl;
    void run();

    std::unique_ptr<Impl> d;
    QByteArray reply;
    int boundPort = 0;
    std::thread thread;
    mutable std::mutex mutex;
    QStringList heads;
};
