#pragma once

#include "Loggable.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class BridgeAuc;
class ClientConnection;
class DataSGOS;
class HTTPTSocket;

// One client session of the relay, on a thread of its own: it waits for the client on its hand-off
// port (only the address that asked for the port is taken, within the hand-off time), reads the client's
// frames and dispatches them by their code, and writes through a queued output side with its own writer.
// A tunnelled session is given its virtual connection instead, and writes directly into it.
// stop() may be called from any thread: it shuts the sockets down, which wakes the waits and the reader.
class ServerConnection : public Loggable, public std::enable_shared_from_this<ServerConnection>
{
public:
    // Takes over the hand-off listener's descriptor.
    ServerConnection(BridgeAuc &relay, int handOffListener, QString expectedPeer,
                     bool useBufferSisesForAuctioneer);
    // A session of the HTTP tunnel on its virtual connection.
    ServerConnection(BridgeAuc &relay, std::shared_ptr<HTTPTSocket> connection);
    ~ServerConnection() override;
    ServerConnection(const ServerConnection &) = delete;
    ServerConnection &operator=(const ServerConnection &) = delete;

    void start();
    void stop();
    // Waits for the session's thread to end (never from the thread itself).
    void join();
    bool isFinished() const { return finished.load(); }
    bool isWaitingForHandOff() const { return waitingForHandOff.load(); }
    bool isStopping() const { return stopping.load(); }
    // The client's address and port ("" before the client has reconnected).
    QString peerText() const;
    QString getBidderName() const;

    QString clientName() const override;
    void logMess(const QString &text) const override;

private:
    void run();
    bool acceptHandOff();
    void doServerWork();
    bool dispatch(const QString &m);
    bool login(const QString &m);
    void oneShot(const QString &m);
    void closeAll();
    void closeListener();

    BridgeAuc &bridgeAuc;
    const QString expectedPeer;
    const bool useBufferSisesForAuctioneer;
    const std::shared_ptr<HTTPTSocket> tunnelSocket; // absent for a plain connection
    const bool isHTTPT;

    mutable std::mutex mutex; // guards the descriptors and texts below
    int serverSocket = -1;    // the hand-off listener, until the client is taken
    std::shared_ptr<ClientConnection> connectionSocket;
    std::shared_ptr<DataSGOS> os;
    QString bidderName;
    QString bidderPwd; // never logged
    QString bidderVer;
    QString peer;
    QString receivedNoOpStr;

    std::atomic<bool> stopping{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> waitingForHandOff{true};
    std::thread thread;
};
