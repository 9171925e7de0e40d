#pragma once

#include "Loggable.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class ConnectionManagerRR;
class Data2OS;
class RelaySocket;

// One rostrum display, on a thread of its own that reads the display's lines ("F" asks for a line, "m"
// ends the connection); lines for the display are queued on its output and written by its writer.
// shutDown() may be called from any thread and never waits.
class ServerConnectionRR : public Loggable, public std::enable_shared_from_this<ServerConnectionRR>
{
public:
    ServerConnectionRR(ConnectionManagerRR &cmRR, std::shared_ptr<RelaySocket> socket);
    ~ServerConnectionRR() override;
    ServerConnectionRR(const ServerConnectionRR &) = delete;
    ServerConnectionRR &operator=(const ServerConnectionRR &) = delete;

    void start();
    // One line (the HTTP header first, once, when the manager sends one): "" or the error text.
    QString writeLineToClient(const QString &text);
    void shutDown();
    void join();
    bool isFinished() const { return finished.load(); }

    QString clientName() const override;
    void logMess(const QString &text) const override;

    static inline const QByteArray eol = QByteArrayLiteral("\r\n");
    static inline const QByteArray httpHeader = QByteArrayLiteral("HTTP/1.0 200 OK\r\n"
                                                                  "Server: Korvantis Auctioneer\r\n"
                                                                  "Content-type: text/plain\r\n"
                                                                  "X-CGI-prog: Pellucor\r\n"
                                                                  "\r\n");

private:
    void run();
    bool readLineFromClient(QString &line, QString &error);
    void closeAll();

    ConnectionManagerRR &cmRR;
    const std::shared_ptr<RelaySocket> socket;
    const bool sendHttpHeader;
    QString peer;

    std::mutex writeMutex; // a display's writes, one at a time
    std::shared_ptr<Data2OS> os;
    bool headerBeenSent = false;

    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    std::thread thread;
};
