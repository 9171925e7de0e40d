#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class BridgeAuc;
class HTTPTServerSocket;

// The relay's HTTP tunnel for bidder clients that cannot hold a plain TCP connection: each virtual
// connection that a client opens through the tunnel gets a relay session of its own, like a plain
// connection, with the same frames inside.
class ConnectionManagerHTTPT
{
public:
    explicit ConnectionManagerHTTPT(BridgeAuc &relay);
    ~ConnectionManagerHTTPT();
    ConnectionManagerHTTPT(const ConnectionManagerHTTPT &) = delete;
    ConnectionManagerHTTPT &operator=(const ConnectionManagerHTTPT &) = delete;

    // Opens the tunnel's listener; "" or the failure text.
    QString open(const QString &address, int port);
    int localPort() const;
    void start();
    // Ends the accept loop and the tunnel's request handling, and waits for them.
    void stop();
    HTTPTServerSocket *serverSocket() const { return mainServerSocket.get(); }

private:
    void run();

    BridgeAuc &bridgeAuc;
    std::unique_ptr<HTTPTServerSocket> mainServerSocket;
    std::atomic<bool> stopping{false};
    std::thread thread;
};
