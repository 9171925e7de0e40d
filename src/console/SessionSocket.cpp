#include "SessionSocket.h"

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

using asio::ip::tcp;

struct SessionSocket::Impl
{
    asio::io_context ctx;
    tcp::socket socket{ctx};
    QByteArray buffer;
    qsizetype begin = 0;
    qsizetype end = 0;
    std::atomic<bool> shut{false};
    std::atomic<bool> readShut{false};
    // Wakes a reader's poll without touching the connection, so that the writer can still end it cleanly.
    int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    void wakeReaders()
    {
        const std::uint64_t one = 1;
        if (wakeFd >= 0)
            while (::write(wakeFd, &one, sizeof one) < 0 && errno == EINTR) {
            }
    }
};

SessionSocket::SessionSocket(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

SessionSocket::~SessionSocket()
{
    asio::error_code ec;
    d->socket.close(ec);
    if (d->wakeFd >= 0)
        ::close(d->wakeFd);
}

namespace {

QString text(const asio::error_code &ec)
{
    return QString::fromStdString(ec.message());
}

// Non-blocking connect, then a poll for the result, so that a silent host costs at most the time-out. The
// poll is cut into short slices so that a cancel (the program ending) is seen quickly.
bool connectWithin(tcp::socket &s, const tcp::endpoint &ep, int timeoutMs, const std::atomic<bool> *cancel,
                   asio::error_code &ec)
{
    s.open(ep.protocol(), ec);
    if (ec)
        return false;
    s.non_blocking(true, ec);
    s.connect(ep, ec);
    if (ec == asio::error::would_block || ec == asio::error::in_progress) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        int r = 0;
        pollfd p{s.native_handle(), POLLOUT, 0};
        for (;;) {
            if (cancel && cancel->load()) {
                r = -2;
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                r = 0;
                break;
            }
            r = ::poll(&p, 1, int(std::min<long long>(left, 50)));
            if (r != 0 && !(r < 0 && errno == EINTR))
                break;
        }
        if (r == -2) {
            ec = asio::error::operation_aborted;
        } else if (r == 0) {
            ec = asio::error::timed_out;
        } else if (r < 0) {
            ec = asio::error_code(errno, asio::system_category());
        } else {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(s.native_handle(), SOL_SOCKET, SO_ERROR, &err, &len);
            ec = err ? asio::error_code(err, asio::system_category()) : asio::error_code();
        }
    }
    if (ec) {
        asio::error_code ignored;
        s.close(ignored);
        return false;
    }
    s.non_blocking(false, ec);
    s.set_option(tcp::no_delay(true), ec);
    ec.clear();
    return true;
}

} // namespace

std::shared_ptr<SessionSocket> SessionSocket::connect(const QString &host, int port, int timeoutMs,
                                                      qsizetype inputBufferSize, QString &error,
                                                      ErrorKind &kind, const std::atomic<bool> *cancel)
{
    auto impl = std::make_unique<Impl>();
    kind = ErrorKind::None;
    if (port < 0 || port > 65535) {
        kind = ErrorKind::IO;
        error = QStringLiteral("port out of range: ") + QString::fromLatin1(std::to_string(port));
        return nullptr;
    }
    asio::error_code ec;
    tcp::resolver resolver(impl->ctx);
    const auto results = resolver.resolve(host.toStdString(), std::to_string(port), ec);
    if (ec || results.empty()) {
        kind = ErrorKind::UnknownHost;
        error = host + QStringLiteral(": ") + (ec ? text(ec) : QStringLiteral("no address"));
        return nullptr;
    }
    for (const auto &r : results) {
        if (connectWithin(impl->socket, r.endpoint(), timeoutMs, cancel, ec))
            break;
        if (cancel && cancel->load())
            break;
    }
    if (!impl->socket.is_open()) {
        kind = ErrorKind::IO;
        error = text(ec);
        return nullptr;
    }
    impl->buffer.resize(qMax<qsizetype>(inputBufferSize, 512));
    return std::shared_ptr<SessionSocket>(new SessionSocket(std::move(impl)));
}

// Waits for the next bytes within the read time-out. A shutdown from another thread wakes the poll.
bool SessionSocket::waitReadable(QString &error)
{
    const int timeout = readTimeoutMs.load();
    pollfd p[2] = {{d->socket.native_handle(), POLLIN, 0}, {d->wakeFd, POLLIN, 0}};
    const nfds_t count = d->wakeFd >= 0 ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        int wait = -1;
        if (timeout > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                error = readTimedOut;
                return false;
            }
            wait = int(std::min<long long>(left, 1000000));
        }
        const int r = ::poll(p, count, wait);
        if (r > 0) {
            if (count == 2 && (p[1].revents & POLLIN)) {
                error = QStringLiteral("Socket closed");
                return false;
            }
            return true;
        }
        if (r < 0 && errno != EINTR) {
            error = QString::fromStdString(asio::error_code(errno, asio::system_category()).message());
            return false;
        }
    }
}

bool SessionSocket::readBytes(char *dst, qsizetype n, QString &error)
{
    while (n > 0) {
        if (d->begin == d->end) {
            if (d->shut.load() || d->readShut.load()) {
                error = QStringLiteral("Socket closed");
                return false;
            }
            if (!waitReadable(error))
                return false;
            if (d->shut.load() || d->readShut.load()) {
                error = QStringLiteral("Socket closed");
                return false;
            }
            asio::error_code ec;
            const size_t got =
                d->socket.read_some(asio::buffer(d->buffer.data(), size_t(d->buffer.size())), ec);
            if (ec) {
                error = ec == asio::error::eof ? QStringLiteral("End of stream") : text(ec);
                return false;
            }
            d->begin = 0;
            d->end = qsizetype(got);
            continue;
        }
        const qsizetype k = qMin(n, d->end - d->begin);
        std::memcpy(dst, d->buffer.constData() + d->begin, size_t(k));
        d->begin += k;
        dst += k;
        n -= k;
    }
    return true;
}

bool SessionSocket::writeAll(const QByteArray &bytes, QString &error, int limitMs)
{
    if (d->shut.load()) {
        error = QStringLiteral("Socket closed");
        return false;
    }
    // A server that stops reading must not hold the writer (and the write lock) for ever.
    const int fd = d->socket.native_handle();
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    const int timeout = limitMs > 0 ? std::min(limitMs, writeTimeoutMs.load()) : writeTimeoutMs.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    while (left > 0) {
        const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (wait.count() <= 0) {
                error = QStringLiteral("Write timed out");
                return false;
            }
            pollfd pf{fd, POLLOUT, 0};
            ::poll(&pf, 1, int(wait.count()));
            if (d->shut.load()) {
                error = QStringLiteral("Socket closed");
                return false;
            }
            continue;
        }
        error = QString::fromStdString(asio::error_code(errno, asio::system_category()).message());
        return false;
    }
    return true;
}

void SessionSocket::shutdownRead()
{
    // No TCP shutdown of the reading side: data that still arrives would make the kernel reset the
    // connection, and the server could lose what the writer sends last.
    if (!d->readShut.exchange(true))
        d->wakeReaders();
}

void SessionSocket::closeGracefully(int ms)
{
    if (d->shut.load())
        return;
    const int fd = d->socket.native_handle();
    ::shutdown(fd, SHUT_WR);
    // Whatever the server still sends is read and dropped until it closes too, so that the close that follows
    // resets nothing the server has not read yet.
    char sink[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0 || d->shut.load())
            break;
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, int(std::min<long long>(left, 50)));
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            break;
    }
    shutdown();
}

void SessionSocket::shutdown()
{
    d->readShut.store(true);
    if (d->shut.exchange(true))
        return;
    ::shutdown(d->socket.native_handle(), SHUT_RDWR);
    d->wakeReaders();
}

bool SessionSocket::isShutDown() const
{
    return d->shut.load();
}

bool SessionSocket::frameBuffered() const
{
    const qsizetype have = d->end - d->begin;
    if (have < 2)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(d->buffer.constData() + d->begin);
    return have >= 2 + ((qsizetype(p[0]) << 8) | p[1]);
}
