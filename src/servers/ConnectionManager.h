#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class BridgeAuc;

// The relay's listener on its plain-TCP port and its port hand-off: each client that connects there is
// given a port of its own (two frames: the buffer sizes, then "USEPORT=" + port), to which it must
// reconnect from the same address within the hand-off time; a session waits on that port.
class ConnectionManager
{
public:
    explicit ConnectionManager(BridgeAuc &relay);
    ~ConnectionManager();
    ConnectionManager(const ConnectionManager &) = delete;
    ConnectionManager &operator=(const ConnectionManager &) = delete;

    // Opens the listener (backlog 500); "" or the failure text.
    QString open(const QString &address, int port);
    int localPort() const { return port; }
    void start();
    // Ends the accept loop and waits for it (never from the loop itself).
    void stop();

private:
    struct Impl;
    void run();
    void handOff(int fd, const QString &peer);

    BridgeAuc &relay;
    std::unique_ptr<Impl> d;
    int port = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;
};
