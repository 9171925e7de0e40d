#include "RelaySocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Waits until fd is ready for events or the time runs out (ms <= 0: no limit). false on time-out.
bool waitFor(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int r = ::poll(&p, 1, ms > 0 ? ms : -1);
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return true; // let the next call report the error
    }
}

} // namespace

RelaySocket::RelaySocket(int fd, qsizetype inputBufferSize) : fd(fd)
{
    buffer.resize(qMax<qsizetype>(inputBufferSize, 512));
    peerOf(fd, peerHost, peerPortNo);
}

bool RelaySocket::peerOf(int fd, QString &host, int &port)
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0)
        return false;
    char text[INET6_ADDRSTRLEN] = {0};
    if (addr.ss_family == AF_INET) {
        const auto *a = reinterpret_cast<const sockaddr_in *>(&addr);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        port = ntohs(a->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto *a = reinterpret_cast<const sockaddr_in6 *>(&addr);
        ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
        port = ntohs(a->sin6_port);
    } else {
        return false;
    }
    host = QString::fromLatin1(text);
    return true;
}

RelaySocket::~RelaySocket()
{
    if (fd >= 0)
        ::close(fd);
}

bool RelaySocket::readBytes(char *dst, qsizetype n, QString &error)
{
    while (n > 0) {
        if (begin == end) {
            if (shut.load()) {
                error = QStringLiteral("Socket closed");
                return false;
            }
            const int idle = idleTimeoutMs.load();
            if (!waitFor(fd, POLLIN, idle)) {
                error = QStringLiteral("No data received for ") + QString::fromLatin1(std::to_string(idle)) +
                        QStringLiteral(" ms");
                return false;
            }
            const ssize_t got = ::recv(fd, buffer.data(), size_t(buffer.size()), 0);
            if (got == 0) {
                error = QStringLiteral("End of stream");
                return false;
            }
            if (got < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                error = errnoText(errno);
                return false;
            }
            begin = 0;
            end = qsizetype(got);
            continue;
        }
        const qsizetype k = qMin(n, end - begin);
        std::memcpy(dst, buffer.constData() + begin, size_t(k));
        begin += k;
        dst += k;
        n -= k;
    }
    return true;
}

bool RelaySocket::writeAll(const QByteArray &bytes, QString &error)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    const int limit = writeTimeoutMs.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    while (left > 0) {
        if (shut.load()) {
            error = QStringLiteral("Socket closed");
            return false;
        }
        const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int wait = 0;
            if (limit > 0) {
                wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - std::chrono::steady_clock::now())
                               .count());
                if (wait <= 0) {
                    error = QStringLiteral("Write timed out");
                    return false;
                }
            }
            waitFor(fd, POLLOUT, wait);
            continue;
        }
        error = n < 0 ? errnoText(errno) : QStringLiteral("write failed");
        return false;
    }
    return true;
}

qsizetype RelaySocket::writeNow(const char *data, qsizetype n, QString &error)
{
    qsizetype done = 0;
    while (done < n) {
        if (shut.load()) {
            error = QStringLiteral("Socket closed");
            return -1;
        }
        const ssize_t w = ::send(fd, data + done, size_t(n - done), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0) {
            done += w;
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        error = w < 0 ? errnoText(errno) : QStringLiteral("write failed");
        return -1;
    }
    return done;
}

void RelaySocket::shutdown()
{
    if (shut.exchange(true))
        return;
    ::shutdown(fd, SHUT_RDWR);
}
