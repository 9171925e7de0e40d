#pragma once

#include <QByteArray>
#include <QString>
#include <asio.hpp>

class HTTPTServerSocket;

// One HTTP request of the tunnel, on a worker of the tunnel's pool: reads the request line and headers
// within the header time and the line caps, parses the first line, acts on the virtual connection it names
// and writes the HTTP/1.0 reply, then closes the connection. Every request that was read gets a 200 reply;
// errors travel in the body, which then begins with "[ERROR]".
class HTTPTConnectionHandler
{
public:
    enum class Operation { Connect, Read, Write };
    struct Request
    {
        Operation operation = Operation::Connect;
        QString handleStr;
        QString seqNo;
        QString dataToWrite;
    };

    HTTPTConnectionHandler(HTTPTServerSocket &ss, asio::ip::tcp::socket connectionSocket);
    void run();

    // Parses the first line of a request: "" and the request, or the failure text (which quotes the line).
    static QString parseFirstLine(const QString &firstLine, Request &request);
    // The line as the log may show it: the data of a write (a bidder's login carries its password) and
    // control characters are masked.
    static QString loggableLine(const QString &line);
    static QByteArray textReply(const QString &text);
    static QByteArray binaryReply(const QByteArray &bytes);

    static inline const QString httpLineSeparator = QStringLiteral("\r\n");

private:
    bool readHeader(QString &error);
    QByteArray answer(const Request &request);
    QByteArray failed(const QString &failure);
    bool writeReply(const QByteArray &reply, QString &error);
    bool waitFor(short events, int ms);

    HTTPTServerSocket &ss;
    asio::ip::tcp::socket connectionSocket;
    QString firstLine;
};
