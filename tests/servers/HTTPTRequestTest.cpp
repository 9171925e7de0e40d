// The tunnel's request grammar and reply forms, without a network: what each first line means, the exact
// failure texts, the lines the log may show, and replies whose length counts bytes.
#include "HTTPTConnectionHandler.h"

#include <gtest/gtest.h>

namespace {

using Op = HTTPTConnectionHandler::Operation;

std::string text(const QString &s)
{
    return s.toStdString();
}

} // namespace

TEST(TunnelRequestLine, OperationsAndTheirParts)
{
    struct Case
    {
        QString line;
        Op op;
        QString handle, seq, data;
    } cases[] = {
        {"GET /x?NEW_SOCKET-7 HTTP/1.0", Op::Connect, "", "7", ""},
        {"GET /x?NEW_SOCKET?12 HTTP/1.0", Op::Connect, "", "12", ""},
        {"GET /x/NEW_SOCKET HTTP/1.0", Op::Connect, "", "", ""},
        {"GET /x?READ_815-3 HTTP/1.0", Op::Read, "815", "3", ""},
        {"GET /x?READ_815?3 HTTP/1.0", Op::Read, "815", "3", ""},
        // "?" is looked for first, wherever it is after the handle.
        {"GET /x?READ_8-1?3 HTTP/1.0", Op::Read, "8-1", "3", ""},
        // Only a blank after the handle: the sequence is what follows it up to a further blank.
        {"GET /READ_815 HTTP/1.0 x", Op::Read, "815", "HTTP/1.0", ""},
        {"GET /READ_815 HTTP/1.0", Op::Read, "815", "", ""},
        {"GET /x?WRITEGET_815-4_A%20b+9 HTTP/1.0", Op::Write, "815", "4", "A%20b+9"},
        {"GET /x?WRITEGET_815?4_ HTTP/1.0", Op::Write, "815", "4", ""},
        // READ_ is looked for before WRITEGET_ and NEW_SOCKET.
        {"GET /NEW_SOCKET/READ_5-1 HTTP/1.0", Op::Read, "5", "1", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(text(c.line));
        HTTPTConnectionHandler::Request r;
        ASSERT_EQ(text(HTTPTConnectionHandler::parseFirstLine(c.line, r)), "");
        EXPECT_EQ(r.operation, c.op);
        EXPECT_EQ(text(r.handleStr), text(c.handle));
        EXPECT_EQ(text(r.seqNo), text(c.seq));
        EXPECT_EQ(text(r.dataToWrite), text(c.data));
    }
}

TEST(TunnelRequestLine, FailureTextsQuoteTheLine)
{
    struct Case
    {
        QString line;
        QString failure;
    } cases[] = {
        {"POST /x?READ_1-2 HTTP/1.0", "Invalid first line from GET: POST /x?READ_1-2 HTTP/1.0"},
        {"GET /x?READ_1", "Invalid first line in http header from client (no ?, hyphen or space char): "
                          "'GET /x?READ_1'"},
        {"GET /x?WRITEGET_1 HTTP/1.0",
         "Invalid first line in http header from client (no hyphen char): 'GET /x?WRITEGET_1 HTTP/1.0'"},
        {"GET /x?WRITEGET_1-3 HTTP/1.0",
         "Invalid first line in http header from client (no underscore char): "
         "'GET /x?WRITEGET_1-3 HTTP/1.0'"},
        {"GET /x?WRITEGET_1-3_4142", "Invalid first line in http header from client (no space after data): "
                                     "'GET /x?WRITEGET_1-3_4142'"},
        {"GET /index.html HTTP/1.0",
         "Invalid first line in http header from client: 'GET /index.html HTTP/1.0'"},
        // A word at the very start does not count.
        {"READ_1-2 HTTP/1.0", "Invalid first line in http header from client: 'READ_1-2 HTTP/1.0'"},
        {"", "Invalid first line in http header from client: ''"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(text(c.line));
        HTTPTConnectionHandler::Request r;
        r.handleStr = "unchanged";
        EXPECT_EQ(text(HTTPTConnectionHandler::parseFirstLine(c.line, r)), text(c.failure));
        EXPECT_EQ(text(r.handleStr), "unchanged");
    }
}

// A write's data carries the bidder's login with the password: the log never shows it.
TEST(TunnelRequestLine, LoggedLinesMaskWriteDataAndControlCharacters)
{
    EXPECT_EQ(text(HTTPTConnectionHandler::loggableLine("GET /x?WRITEGET_77-4_5alice%7Csecret HTTP/1.0")),
              "GET /x?WRITEGET_****");
    EXPECT_EQ(text(HTTPTConnectionHandler::loggableLine("GET /x?READ_77-4 HTTP/1.0")),
              "GET /x?READ_77-4 HTTP/1.0");
    EXPECT_EQ(text(HTTPTConnectionHandler::loggableLine(QString("GET /READ_1\rX\x01"))), "GET /READ_1?X?");
}

TEST(TunnelReplies, ExactHeadersAndLengthsInBytes)
{
    EXPECT_EQ(HTTPTConnectionHandler::textReply("HANDLE: 42"),
              QByteArray("HTTP/1.0 200 OK\r\nX-CGI-prog: Pellucor\r\nContent-type: text/plain\r\n"
                         "Content-length: 12\r\n\r\nHANDLE: 42\r\n"));
    // A line that quoted the byte 0xE9 of a request: two bytes in the reply, counted as two.
    const QByteArray accented = HTTPTConnectionHandler::textReply(QString("[ERROR] ") + QChar(0xE9));
    EXPECT_TRUE(accented.contains("Content-length: 12\r\n")) << accented.toStdString();
    EXPECT_TRUE(accented.endsWith("[ERROR] \xC3\xA9\r\n"));
    EXPECT_EQ(
        HTTPTConnectionHandler::binaryReply(QByteArray("\x02\x00\x01", 3)),
        QByteArray("HTTP/1.0 200 OK\r\nX-CGI-prog: Pellucor\r\nContent-type: application/octet-stream\r\n"
                   "Content-length: 3\r\n\r\n") +
            QByteArray("\x02\x00\x01", 3));
}
