#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// A bidder client of the relay's HTTP tunnel, written for the tests and benchmarks with plain sockets: one
// HTTP/1.0 request per connection, the reply read to the end. It opens a virtual connection, sends frames
// with write requests (data in the %XX codec) and polls with read requests, numbering each direction's
// requests. Used by one thread at a time.
class TunnelClient
{
public:
    struct Reply
    {
        bool complete = false; // the whole reply was read before the connection closed
        QByteArray statusLine;
        QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
        QByteArray body;
        QByteArray raw;
        QByteArray header(const QByteArray &name) const; // first value, name without regard to case
        QString text() const { return QString::fromUtf8(body); }
    };

    explicit TunnelClient(int port) : port(port) {}

    // Sends request as it stands and reads the reply until the tunnel closes the connection.
    static Reply exchange(int port, const QByteArray &request, int timeoutMs = 10000);
    // GET target HTTP/1.0 (the target's characters as bytes 0-255), with a header line and the empty line.
    Reply get(const QString &target, int timeoutMs = 10000) const;

    // NEW_SOCKET: false when no handle came back.
    bool open();
    QString handle;
    Reply readRequest(const QString &seq) const;
    Reply writeRequest(const QString &seq, const QByteArray &data) const;

    // A frame with the next write sequence number; true on [DATAOK].
    bool sendFrame(const QString &text);
    // One read request with the next read sequence number; complete frames are kept for takeFrame. false
    // when the reply was not a read reply.
    bool poll();
    std::optional<QString> takeFrame();
    // Frames received so far and not taken.
    int framesWaiting() const { return int(frames.size()); }
    int readSeq = 0;
    int writeSeq = 0;

private:
    int port;
    QByteArray pending;
    QStringList frames;
};
