#include "BidderClient.h"

#include "UTFFrame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int remaining(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    return left > 0 ? int(left) : 0;
}

} // namespace

BidderClient::~BidderClient()
{
    close();
}

void BidderClient::close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    buffer.clear();
}

bool BidderClient::connect(int port, int timeoutMs, const char *from)
{
    close();
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (from) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
            close();
            return false;
        }
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS) {
            close();
            return false;
        }
        pollfd p{fd, POLLOUT, 0};
        int err = 0;
        socklen_t len = sizeof err;
        if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 ||
            err != 0) {
            close();
            return false;
        }
    }
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

bool BidderClient::handOff(int relayPort, int timeoutMs)
{
    handOffFrames.clear();
    handOffPort = -1;
    if (!connect(relayPort, timeoutMs))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto f = read(remaining(deadline));
        if (!f)
            break;
        handOffFrames.append(*f);
    }
    close();
    for (const QString &f : std::as_const(handOffFrames))
        if (f.startsWith(QLatin1String("USEPORT=")))
            handOffPort = f.mid(8).toInt();
    return handOffPort > 0 && connect(handOffPort, timeoutMs);
}

bool BidderClient::sendRaw(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::send(fd, p, size_t(left), MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            left -= n;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd pf{fd, POLLOUT, 0};
            if (::poll(&pf, 1, 10000) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool BidderClient::send(const QString &text)
{
    QByteArray frame;
    return UTFFrame::appendFrame(frame, text) && sendRaw(frame);
}

bool BidderClient::takeFrame(QString &text)
{
    if (buffer.size() < 2)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(buffer.constData());
    const qsizetype n = (qsizetype(b[0]) << 8) | b[1];
    if (buffer.size() < 2 + n)
        return false;
    QString decoded;
    if (!UTFFrame::decode(buffer.constData() + 2, n, decoded))
        decoded = QStringLiteral("<malformed>");
    buffer.remove(0, 2 + n);
    text = decoded;
    return true;
}

bool BidderClient::fill(int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0)
        return false;
    char chunk[65536];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0)
        return false;
    buffer.append(chunk, got);
    return true;
}

std::optional<QString> BidderClient::read(int timeoutMs)
{
    if (fd < 0)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    QString text;
    while (!takeFrame(text)) {
        if (!fill(remaining(deadline)))
            return std::nullopt;
    }
    return text;
}

bool BidderClient::readAvailable(QStringList &frames, bool &closed)
{
    closed = false;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            buffer.append(chunk, got);
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            closed = true;
        break;
    }
    QString text;
    const qsizetype before = frames.size();
    while (takeFrame(text))
        frames.append(text);
    return frames.size() > before;
}

bool BidderClient::waitClosed(int timeoutMs)
{
    if (fd < 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char chunk[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, remaining(deadline)) <= 0)
            return false;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return true;
    }
}

std::optional<QString> BidderClient::login(const QString &name, const QString &password,
                                           const QString &eventNo, int timeoutMs)
{
    if (!send(QStringLiteral("5") + name + QLatin1Char('|') + password + QStringLiteral("|2.05|f4|f5|f6|") +
              eventNo + QLatin1Char('|')))
        return std::nullopt;
    return read(timeoutMs);
}

void BidderClient::setSmallReceiveBuffer()
{
    const int size = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}
