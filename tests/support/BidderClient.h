#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A bidder client of the console's relay, written for the tests with a plain socket and the frame codec:
// the port hand-off, the login, sending and reading frames with time-outs. Used by one thread at a time.
class BidderClient
{
public:
    BidderClient() = default;
    ~BidderClient();
    BidderClient(const BidderClient &) = delete;
    BidderClient &operator=(const BidderClient &) = delete;

    // Connects to 127.0.0.1:port (from the local address from, when given); false when it cannot.
    bool connect(int port, int timeoutMs = 5000, const char *from = nullptr);
    // The port hand-off: connects to the relay's port, reads its frames until it closes, and connects to the
    // port it names. The frames read are kept in handOffFrames.
    bool handOff(int relayPort, int timeoutMs = 10000);
    QStringList handOffFrames;
    // The port the hand-off named (-1 when none).
    int handOffPort = -1;

    bool send(const QString &text);
    bool sendRaw(const QByteArray &bytes);
    // One frame, or nothing after the time-out or once the relay closed the connection.
    std::optional<QString> read(int timeoutMs = 10000);
    // Whether the relay closed the connection (the frames before the end are read and dropped).
    bool waitClosed(int timeoutMs = 10000);
    // The login message "5name|pw|2.05|f4|f5|f6|event|" and its answer (nothing when none came).
    std::optional<QString> login(const QString &name, const QString &password, const QString &eventNo,
                                 int timeoutMs = 10000);
    // Stops reading: the socket's receive buffer is made small so that the relay's writes back up.
    void setSmallReceiveBuffer();
    void close();
    bool isOpen() const { return fd >= 0; }
    int descriptor() const { return fd; }

    // Reads one frame from bytes buffered so far plus what arrives (for callers that poll many clients).
    bool readAvailable(QStringList &frames, bool &closed);

private:
    bool fill(int timeoutMs);
    bool takeFrame(QString &text);

    int fd = -1;
    QByteArray buffer;
};
