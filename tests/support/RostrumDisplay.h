#pragma once

#include <QByteArray>
#include <optional>

// A rostrum display of the console's rostrum server, written for the tests and benchmarks with a plain
// socket: it reads the bytes the server sends and cuts them into lines. Used by one thread at a time.
class RostrumDisplay
{
public:
    RostrumDisplay() = default;
    ~RostrumDisplay();
    RostrumDisplay(const RostrumDisplay &) = delete;
    RostrumDisplay &operator=(const RostrumDisplay &) = delete;

    bool connect(int port);
    bool sendLine(const QByteArray &line); // the line and CR LF
    // Reads what has arrived within ms (0: only what is there); false once the server closed the connection.
    bool fill(int ms);
    // The next line without its CR LF, when a whole one has arrived.
    std::optional<QByteArray> takeLine();
    // Every byte received so far (lines taken included).
    const QByteArray &received() const { return all; }
    bool isClosed() const { return closed; }
    int descriptor() const { return fd; }
    void close();

private:
    int fd = -1;
    QByteArray all;
    qsizetype taken = 0;
    bool closed = false;
};
