#include "TunnelClient.h"

#include "BaseX.h"
#include "UTFFrame.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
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

QByteArray TunnelClient::Reply::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

TunnelClient::Reply TunnelClient::exchange(int port, const QByteArray &request, int timeoutMs)
{
    Reply r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return r;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return r;
    }
    qsizetype sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            break; // the tunnel may answer and close before it has read everything
        }
        sent += n;
    }
    char buf[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int left = remaining(deadline);
        if (left <= 0 || ::poll(&p, 1, left) <= 0)
            break;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        r.raw.append(buf, n);
    }
    ::close(fd);
    const qsizetype end = r.raw.indexOf("\r\n\r\n");
    if (end < 0)
        return r;
    const QList<QByteArray> lines = r.raw.left(end).split('\n');
    r.statusLine = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    r.body = r.raw.mid(end + 4);
    bool ok = false;
    const qsizetype length = r.header("Content-length").toLongLong(&ok);
    r.complete = ok && length == r.body.size();
    return r;
}

TunnelClient::Reply TunnelClient::get(const QString &target, int timeoutMs) const
{
    return exchange(port, "GET " + target.toLatin1() + " HTTP/1.0\r\nUser-Agent: tunnel-test\r\n\r\n",
                    timeoutMs);
}

bool TunnelClient::open()
{
    const Reply r = get(QStringLiteral("/x?NEW_SOCKET-1"));
    const QString text = r.text();
    if (!r.complete || !text.startsWith(QLatin1String("HANDLE: ")) || !text.endsWith(QLatin1String("\r\n")))
        return false;
    handle = text.mid(8, text.size() - 10);
    return !handle.isEmpty();
}

TunnelClient::Reply TunnelClient::readRequest(const QString &seq) const
{
    return get(QStringLiteral("/x?READ_") + handle + QLatin1Char('-') + seq);
}

TunnelClient::Reply TunnelClient::writeRequest(const QString &seq, const QByteArray &data) const
{
    return get(QStringLiteral("/x?WRITEGET_") + handle + QLatin1Char('-') + seq + QLatin1Char('_') +
               BaseX::encode(data));
}

bool TunnelClient::sendFrame(const QString &text)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, text))
        return false;
    const Reply r = writeRequest(QString::number(++writeSeq), frame);
    return r.complete && r.body == "[DATAOK]\r\n";
}

bool TunnelClient::poll()
{
    const Reply r = readRequest(QString::number(++readSeq));
    if (!r.complete || r.body.isEmpty() || r.header("Content-type") != "application/octet-stream")
        return false;
    if (r.body.at(0) == '\x02')
        pending += r.body.mid(1);
    else if (r.body != QByteArray(1, '\x00'))
        return false;
    for (;;) {
        if (pending.size() < 2)
            break;
        const qsizetype length = (qsizetype(uchar(pending.at(0))) << 8) | uchar(pending.at(1));
        if (pending.size() < 2 + length)
            break;
        QString text;
        if (!UTFFrame::decode(pending.constData() + 2, length, text))
            return false;
        frames.append(text);
        pending.remove(0, 2 + length);
    }
    return true;
}

std::optional<QString> TunnelClient::takeFrame()
{
    if (frames.isEmpty())
        return std::nullopt;
    return frames.takeFirst();
}
