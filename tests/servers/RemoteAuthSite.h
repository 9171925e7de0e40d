#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// An auction site's authentication script for the tests: on 127.0.0.1, it records each request's header
// as received and answers with the status and body set, or holds the request without an answer.
class RemoteAuthSite
{
public:
    RemoteAuthSite()
    {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(listener, 16);
        ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
        boundPort = ntohs(a.sin_port);
        thread = std::thread([this] { run(); });
    }
    ~RemoteAuthSite()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        released.notify_all();
        ::shutdown(listener, SHUT_RDWR);
        thread.join();
        ::close(listener);
    }
    int port() const { return boundPort; }
    void answer(int status, const QByteArray &body)
    {
        std::lock_guard lock(mutex);
        httpStatus = status;
        answerBody = body;
    }
    void setHanging(bool on)
    {
        {
            std::lock_guard lock(mutex);
            hanging = on;
        }
        released.notify_all();
    }
    QStringList requests() const
    {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    void run()
    {
        for (;;) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            QByteArray request;
            char chunk[4096];
            while (!request.contains("\r\n\r\n")) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 5000) <= 0)
                    break;
                const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
                if (got <= 0)
                    break;
                request.append(chunk, got);
            }
            QByteArray reply;
            {
                std::unique_lock lock(mutex);
                seen.append(QString::fromLatin1(request));
                released.wait(lock, [this] { return !hanging || stopping; });
                if (stopping) {
                    ::close(fd);
                    return;
                }
                reply = "HTTP/1.0 " + QByteArray::number(httpStatus) +
                        " Status\r\nContent-Type: text/plain\r\n\r\n" + answerBody;
            }
            ::send(fd, reply.constData(), size_t(reply.size()), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    int listener = -1;
    int boundPort = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    bool hanging = false;
    int httpStatus = 200;
    QByteArray answerBody = "A\n";
    QStringList seen;
    std::thread thread;
};
