#include "HTTPTServerSocket.h"
#include "Listening.h"
#include "Utils.h"

#include "HTTPTConnectionHandler.h"
#include "HTTPTSocket.h"

#include <asio.hpp>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>
#include <random>
#include <string>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

using asio::ip::tcp;

struct HTTPTServerSocket::Impl
{
    asio::io_context ctx;
    tcp::acceptor acceptor{ctx};
    int stopFd = -1; // readable once the tunnel closes: wakes every worker's wait

    std::mutex workMutex; // guards the requests and the flag below
    std::condition_variable workWaiting;
    std::deque<tcp::socket> requests;
    bool stopping = false;
    bool overflowSaid = false;
};

namespace {

bool systemRandom(unsigned char *out, std::size_t n)
{
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::getrandom(out + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        got += std::size_t(r);
    }
    return true;
}

} // namespace

HTTPTServerSocket::HTTPTServerSocket(const HTTPTSettings &settings, LogFn log)
    : cfg(settings), log(std::move(log)), d(std::make_unique<Impl>())
{
    d->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

HTTPTServerSocket::~HTTPTServerSocket()
{
    close();
    if (d->stopFd >= 0)
        ::close(d->stopFd);
}

QString HTTPTServerSocket::newHandle()
{
    unsigned char bytes[16];
    if (!systemRandom(bytes, sizeof bytes)) {
        std::random_device device;
        for (std::size_t i = 0; i < sizeof bytes; i += 4) {
            const unsigned int v = device();
            for (std::size_t k = 0; k < 4; ++k)
                bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
        }
    }
    unsigned __int128 v = 0;
    for (const unsigned char b : bytes)
        v = (v << 8) | b;
    char digits[40];
    int n = 0;
    do {
        digits[n++] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    QString text;
    text.reserve(n);
    while (n > 0)
        text += QLatin1Char(digits[--n]);
    return text;
}

void HTTPTServerSocket::logMess(const QString &text) const
{
    if (log)
        log(text);
}

QString HTTPTServerSocket::open(const QString &bindAddr, int port)
{
    if (d->stopFd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    asio::error_code ec;
    const asio::ip::address a = asio::ip::make_address(bindAddr.toStdString(), ec);
    if (ec)
        return QString::fromStdString(ec.message());
    const tcp::endpoint ep(a, quint16(port));
    listenOn(d->acceptor, ep, cfg.backlog, ec);
    if (ec)
        return QString::fromStdString(ec.message());
    address = QString::fromStdString(a.to_string());
    localPort = d->acceptor.local_endpoint(ec).port();
    return QString();
}

QString HTTPTServerSocket::toString() const
{
    return QStringLiteral("HTTPTServerSocket[addr=") + address + QStringLiteral(",localport=") +
           Utils::decimal(localPort) + QLatin1Char(']');
}

void HTTPTServerSocket::start()
{
    for (int i = 0; i < qMax(1, cfg.workers); ++i)
        workers.emplace_back([this] { work(); });
    thisThread = std::thread([this] { run(); });
}

void HTTPTServerSocket::close()
{
    if (closed.exchange(true))
        return;
    if (d->acceptor.is_open())
        ::shutdown(d->acceptor.native_handle(), SHUT_RDWR); // wakes the blocked accept
    if (d->stopFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(d->stopFd, &one, sizeof one);
    }
    if (thisThread.joinable() && thisThread.get_id() != std::this_thread::get_id())
        thisThread.join();
    {
        std::lock_guard lock(d->workMutex);
        d->stopping = true;
        d->requests.clear();
    }
    d->workWaiting.notify_all();
    for (auto &t : workers)
        if (t.joinable() && t.get_id() != std::this_thread::get_id())
            t.join();
    asio::error_code ec;
    d->acceptor.close(ec);
    {
        std::lock_guard lock(mutex);
        vtNewHTTPTSocket.clear();
    }
    newSocketWaiting.notify_all();
}

int HTTPTServerSocket::stopDescriptor() const
{
    return d->stopFd;
}

void HTTPTServerSocket::run()
{
    while (!closed.load()) {
        tcp::socket connection(d->ctx);
        asio::error_code ec;
        d->acceptor.accept(connection, ec);
        if (closed.load())
            break;
        if (ec) {
            logMess(QStringLiteral("HTTPTServerSocket, error in accept: ") +
                    QString::fromStdString(ec.message()));
            // Out of descriptors, for instance: give the workers time to free some.
            std::unique_lock lock(d->workMutex);
            d->workWaiting.wait_for(lock, std::chrono::milliseconds(50), [this] { return d->stopping; });
            continue;
        }
        bool refused = false;
        {
            std::lock_guard lock(d->workMutex);
            if (qsizetype(d->requests.size()) >= cfg.maxWaitingRequests) {
                refused = !d->overflowSaid;
                d->overflowSaid = true;
            } else {
                d->overflowSaid = false;
                d->requests.push_back(std::move(connection));
            }
        }
        if (refused)
            logMess(QStringLiteral("HTTPTServerSocket: more than ") + Utils::decimal(cfg.maxWaitingRequests) +
                    QStringLiteral(" requests wait for an answer, new ones are closed"));
        d->workWaiting.notify_one();
    }
}

void HTTPTServerSocket::work()
{
    for (;;) {
        std::optional<tcp::socket> connection;
        {
            std::unique_lock lock(d->workMutex);
            d->workWaiting.wait(lock, [this] { return d->stopping || !d->requests.empty(); });
            if (d->stopping)
                return;
            connection.emplace(std::move(d->requests.front()));
            d->requests.pop_front();
            ++active;
        }
        try {
            HTTPTConnectionHandler(*this, std::move(*connection)).run();
        } catch (const std::exception &e) {
            logMess(QStringLiteral("HTTPTConnectionHandler terminated: ") + QString::fromUtf8(e.what()));
        }
        --active;
    }
}

std::shared_ptr<HTTPTSocket> HTTPTServerSocket::newSocket(const QString &localIP, int localPortNo,
                                                          const QString &remoteIP, int remotePort,
                                                          QString &error)
{
    std::shared_ptr<HTTPTSocket> s;
    {
        std::lock_guard lock(mutex);
        if (closed.load()) {
            error = QStringLiteral("HTTPTServerSocket.accept: can't accept, this socket is closed.");
            return nullptr;
        }
        if (htSockets.size() >= cfg.maxConnections) {
            error = QStringLiteral("Too many tunnel connections (") + Utils::decimal(cfg.maxConnections) +
                    QStringLiteral("), please try again later.");
            return nullptr;
        }
        QString handle;
        do
            handle = newHandle();
        while (htSockets.contains(handle));
        s = std::make_shared<HTTPTSocket>(handle, localIP, localPortNo, remoteIP, remotePort, cfg);
        htSockets.insert(handle, s);
        vtNewHTTPTSocket.push_back(s);
    }
    newSocketWaiting.notify_one();
    return s;
}

std::shared_ptr<HTTPTSocket> HTTPTServerSocket::find(const QString &handle)
{
    std::lock_guard lock(mutex);
    const auto it = htSockets.constFind(handle);
    if (it == htSockets.cend())
        return nullptr;
    if (it.value()->isDropped()) {
        htSockets.erase(it);
        return nullptr;
    }
    return it.value();
}

void HTTPTServerSocket::remove(const std::shared_ptr<HTTPTSocket> &socket)
{
    std::lock_guard lock(mutex);
    const auto it = htSockets.constFind(socket->handle());
    if (it != htSockets.cend() && it.value() == socket)
        htSockets.erase(it);
}

qsizetype HTTPTServerSocket::connectionCount() const
{
    std::lock_guard lock(mutex);
    return htSockets.size();
}

qsizetype HTTPTServerSocket::waitingRequests() const
{
    std::lock_guard lock(d->workMutex);
    return qsizetype(d->requests.size());
}

void HTTPTServerSocket::htSocketsCleanUp()
{
    QList<std::shared_ptr<HTTPTSocket>> gone;
    {
        std::lock_guard lock(mutex);
        for (auto it = htSockets.begin(); it != htSockets.end();) {
            if (it.value()->hasTimedOut()) {
                gone.append(it.value());
                it = htSockets.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto &s : std::as_const(gone))
        s->shutdown(); // its session finds its streams closed and ends
}

std::shared_ptr<HTTPTSocket> HTTPTServerSocket::accept(int waitMs)
{
    htSocketsCleanUp();
    std::unique_lock lock(mutex);
    newSocketWaiting.wait_for(lock, std::chrono::milliseconds(waitMs),
                              [this] { return closed.load() || !vtNewHTTPTSocket.empty(); });
    if (closed.load() || vtNewHTTPTSocket.empty())
        return nullptr;
    auto s = vtNewHTTPTSocket.front();
    vtNewHTTPTSocket.pop_front();
    return s;
}
