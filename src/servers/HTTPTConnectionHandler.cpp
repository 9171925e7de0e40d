#include "HTTPTConnectionHandler.h"
#include "Utils.h"

#include "BaseX.h"
#include "HTTPTServerSocket.h"
#include "HTTPTSocket.h"

#include <chrono>
#include <poll.h>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

const QString logPrefix = QStringLiteral("HTTPTServerSocket/HTTPTConnectionHandler.run");

int millisLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

QByteArray header(const char *contentType, qsizetype length)
{
    QByteArray h;
    h += "HTTP/1.0 200 OK\r\n";
    h += "X-CGI-prog: Pellucor\r\n";
    h += "Content-type: ";
    h += contentType;
    h += "\r\n";
    h += "Content-length: ";
    h += QByteArray::number(length);
    h += "\r\n\r\n";
    return h;
}

} // namespace

HTTPTConnectionHandler::HTTPTConnectionHandler(HTTPTServerSocket &ss, asio::ip::tcp::socket connectionSocket)
    : ss(ss), connectionSocket(std::move(connectionSocket))
{}

QByteArray HTTPTConnectionHandler::textReply(const QString &text)
{
    // The length counts the bytes that are sent, not the characters.
    const QByteArray body = text.toUtf8() + "\r\n";
    return header("text/plain", body.size()) + body;
}

QByteArray HTTPTConnectionHandler::binaryReply(const QByteArray &bytes)
{
    return header("application/octet-stream", bytes.size()) + bytes;
}

QString HTTPTConnectionHandler::loggableLine(const QString &line)
{
    const qsizetype w = line.indexOf(QLatin1String("WRITEGET_"), 1);
    QString shown = w > 0 ? line.left(w + 9) + QStringLiteral("****") : line;
    for (QChar &c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    return shown;
}

QString HTTPTConnectionHandler::parseFirstLine(const QString &line, Request &request)
{
    const QLatin1String readWord("READ_");
    const QLatin1String writeWord("WRITEGET_");
    const QLatin1String connectWord("NEW_SOCKET");
    // The words count only after the line's start.
    const qsizetype readAt = line.indexOf(readWord, 1);
    const qsizetype writeAt = readAt > 0 ? -1 : line.indexOf(writeWord, 1);
    const qsizetype connectAt = readAt > 0 || writeAt > 0 ? -1 : line.indexOf(connectWord, 1);
    if (readAt <= 0 && writeAt <= 0 && connectAt <= 0)
        return QStringLiteral("Invalid first line in http header from client: '") + line + QLatin1Char('\'');
    if (!line.startsWith(QLatin1String("GET")))
        return QStringLiteral("Invalid first line from GET: ") + line;
    Request r;
    // The text after position from up to the next blank; empty when there is no blank.
    auto upToBlank = [&](qsizetype from) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '), from);
        return blank < 0 ? QString() : line.mid(from, blank - from);
    };
    if (readAt > 0) {
        r.operation = Operation::Read;
        const qsizetype p = readAt + readWord.size();
        qsizetype q = line.indexOf(QLatin1Char('?'), p);
        if (q < 0)
            q = line.indexOf(QLatin1Char('-'), p);
        if (q < 0)
            q = line.indexOf(QLatin1Char(' '), p);
        if (q < 0)
            return QStringLiteral(
                       "Invalid first line in http header from client (no ?, hyphen or space char): '") +
                   line + QLatin1Char('\'');
        r.handleStr = line.mid(p, q - p);
        r.seqNo = upToBlank(q + 1);
    } else if (writeAt > 0) {
        r.operation = Operation::Write;
        const qsizetype p = writeAt + writeWord.size();
        qsizetype q = line.indexOf(QLatin1Char('?'), p);
        if (q < 0)
            q = line.indexOf(QLatin1Char('-'), p);
        if (q < 0)
            return QStringLiteral("Invalid first line in http header from client (no hyphen char): '") +
                   line + QLatin1Char('\'');
        r.handleStr = line.mid(p, q - p);
        const qsizetype u = line.indexOf(QLatin1Char('_'), q + 1);
        if (u < 0)
            return QStringLiteral("Invalid first line in http header from client (no underscore char): '") +
                   line + QLatin1Char('\'');
        r.seqNo = line.mid(q + 1, u - q - 1);
        const qsizetype b = line.indexOf(QLatin1Char(' '), u + 1);
        if (b < 0)
            return QStringLiteral("Invalid first line in http header from client (no space after data): '") +
                   line + QLatin1Char('\'');
        r.dataToWrite = line.mid(u + 1, b - u - 1);
    } else {
        r.operation = Operation::Connect;
        qsizetype k = line.indexOf(QLatin1String("NEW_SOCKET?"));
        if (k < 0)
            k = line.indexOf(QLatin1String("NEW_SOCKET-"));
        if (k >= 0)
            r.seqNo = upToBlank(k + 11);
    }
    request = r;
    return QString();
}

bool HTTPTConnectionHandler::waitFor(short events, int ms)
{
    pollfd p[2] = {{connectionSocket.native_handle(), events, 0}, {ss.stopDescriptor(), POLLIN, 0}};
    for (;;) {
        const int r = ::poll(p, 2, ms);
        if (r > 0)
            return p[1].revents == 0; // a closing tunnel ends the wait as a time-out would
        if (r == 0)
            return false;
        if (errno != EINTR)
            return true; // the next operation reports the error
    }
}

bool HTTPTConnectionHandler::readHeader(QString &error)
{
    const HTTPTSettings &s = ss.settings();
    const auto deadline = Clock::now() + std::chrono::milliseconds(s.headerTimeoutMs);
    QByteArray buffer;
    qsizetype lineStart = 0;
    qsizetype scanFrom = 0;
    bool haveFirst = false;
    int headerLines = 0;
    auto tooLong = [&](qsizetype length) {
        const qsizetype cap = haveFirst ? s.maxHeaderLineBytes : s.maxRequestLineBytes;
        if (length <= cap)
            return false;
        error = (haveFirst ? QStringLiteral("header line longer than ")
                           : QStringLiteral("request line longer than ")) +
                Utils::decimal(cap) + QStringLiteral(" bytes");
        return true;
    };
    char chunk[16384];
    for (;;) {
        for (qsizetype nl; (nl = buffer.indexOf('\n', scanFrom)) >= 0;) {
            qsizetype end = nl;
            if (end > lineStart && buffer.at(end - 1) == '\r')
                --end;
            if (tooLong(end - lineStart))
                return false;
            const QByteArray line = buffer.mid(lineStart, end - lineStart);
            lineStart = scanFrom = nl + 1;
            if (!haveFirst) {
                firstLine = QString::fromLatin1(line);
                haveFirst = true;
            } else if (line.isEmpty()) {
                return true;
            } else if (++headerLines > s.maxHeaderLines) {
                error = QStringLiteral("more than ") + Utils::decimal(s.maxHeaderLines) +
                        QStringLiteral(" header lines");
                return false;
            }
        }
        if (tooLong(buffer.size() - lineStart))
            return false;
        if (lineStart > 0) {
            buffer.remove(0, lineStart);
            lineStart = 0;
        }
        scanFrom = buffer.size();
        asio::error_code ec;
        const std::size_t got = connectionSocket.read_some(asio::buffer(chunk, sizeof chunk), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            const int left = millisLeft(deadline);
            if (left <= 0 || !waitFor(POLLIN, left)) {
                error = QStringLiteral("no complete request header within ") +
                        Utils::decimal(s.headerTimeoutMs) + QStringLiteral(" ms");
                return false;
            }
            continue;
        }
        if (ec == asio::error::eof) {
            // The end closes the header, and a last line without its line end.
            if (!haveFirst && !buffer.isEmpty()) {
                firstLine = QString::fromLatin1(buffer);
                haveFirst = true;
            }
            if (!haveFirst)
                error = QStringLiteral("end of stream before the request line");
            return haveFirst;
        }
        if (ec) {
            error = QString::fromStdString(ec.message());
            return false;
        }
        buffer.append(chunk, qsizetype(got));
    }
}

bool HTTPTConnectionHandler::writeReply(const QByteArray &reply, QString &error)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ss.settings().writeTimeoutMs);
    const char *p = reply.constData();
    std::size_t left = std::size_t(reply.size());
    while (left > 0) {
        asio::error_code ec;
        const std::size_t n = connectionSocket.write_some(asio::buffer(p, left), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            const int ms = millisLeft(deadline);
            if (ms <= 0 || !waitFor(POLLOUT, ms)) {
                error = QStringLiteral("the client took no reply within ") +
                        Utils::decimal(ss.settings().writeTimeoutMs) + QStringLiteral(" ms");
                return false;
            }
            continue;
        }
        if (ec) {
            error = QString::fromStdString(ec.message());
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

QByteArray HTTPTConnectionHandler::failed(const QString &failure)
{
    QString shown = failure;
    if (!firstLine.isEmpty())
        shown.replace(firstLine, loggableLine(firstLine));
    ss.logMess(QStringLiteral("4 ") + logPrefix + QStringLiteral(": ") + shown +
               QStringLiteral(" firstLine=='") + loggableLine(firstLine) + QLatin1Char('\''));
    return textReply(QStringLiteral("[ERROR] ") + failure);
}

QByteArray HTTPTConnectionHandler::answer(const Request &r)
{
    if (r.operation == Operation::Connect) {
        asio::error_code ec;
        const auto local = connectionSocket.local_endpoint(ec);
        const auto remote = connectionSocket.remote_endpoint(ec);
        QString error;
        const auto s =
            ss.newSocket(QString::fromStdString(local.address().to_string()), local.port(),
                         QString::fromStdString(remote.address().to_string()), remote.port(), error);
        if (!s)
            return failed(error);
        return textReply(QStringLiteral("HANDLE: ") + s->handle());
    }
    const QString unknown =
        QStringLiteral("[ERROR]: Server cannot find Socket for handle ") + r.handleStr + QLatin1Char('.');
    const auto s = ss.find(r.handleStr);
    if (!s) {
        ss.logMess(QStringLiteral("5 ") + logPrefix +
                   QStringLiteral(": cannot find HTTPTSocket for handle ") + loggableLine(r.handleStr) +
                   QLatin1Char('.'));
        return textReply(unknown);
    }
    s->touch();
    if (r.operation == Operation::Read) {
        ss.countRead();
        const auto reply = s->read(r.seqNo);
        if (!reply) {
            ss.remove(s);
            return textReply(unknown);
        }
        return binaryReply(*reply);
    }
    QByteArray bytes;
    if (!r.dataToWrite.isEmpty()) {
        QString error;
        if (!BaseX::decode(r.dataToWrite, bytes, error))
            return failed(error);
    }
    switch (s->write(r.seqNo, bytes)) {
    case HTTPTSocket::WriteResult::Full:
        return failed(QStringLiteral("Too much data waits on this connection, please send it again later."));
    case HTTPTSocket::WriteResult::Closed:
        return failed(QStringLiteral("HTTPTInputStream is closed"));
    default:
        return textReply(QStringLiteral("[DATAOK]"));
    }
}

void HTTPTConnectionHandler::run()
{
    asio::error_code ec;
    connectionSocket.non_blocking(true, ec);
    if (ec) {
        ss.logMess(QStringLiteral("1 ") + logPrefix +
                   QStringLiteral(", can't create I/O streams for connection: ") +
                   QString::fromStdString(ec.message()));
        return;
    }
    QString error;
    if (!readHeader(error)) {
        ss.logMess(QStringLiteral("2 ") + logPrefix +
                   QStringLiteral(", error reading header data from client: ") + error);
        return;
    }
    Request request;
    const QString failure = parseFirstLine(firstLine, request);
    const QByteArray reply = failure.isEmpty() ? answer(request) : failed(failure);
    if (!writeReply(reply, error)) {
        ss.logMess(QStringLiteral("3 ") + logPrefix + QStringLiteral(", error writing the reply: ") + error);
        return;
    }
    connectionSocket.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    connectionSocket.close(ec);
}
