#include "RostrumDisplay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RostrumDisplay::~RostrumDisplay()
{
    close();
}

void RostrumDisplay::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool RostrumDisplay::connect(int port)
{
    close();
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        close();
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    closed = false;
    return true;
}

bool RostrumDisplay::sendLine(const QByteArray &line)
{
    const QByteArray bytes = line + "\r\n";
    return fd >= 0 && ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

bool RostrumDisplay::fill(int ms)
{
    if (fd < 0 || closed)
        return false;
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, ms);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return true;
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            closed = true;
            return false;
        }
        all.append(buf, n);
        ms = 0; // take what else is there, without waiting
    }
}

std::optional<QByteArray> RostrumDisplay::takeLine()
{
    const qsizetype end = all.indexOf("\r\n", taken);
    if (end < 0)
        return std::nullopt;
    const QByteArray line = all.mid(taken, end - taken);
    taken = end + 2;
    return line;
}
