#pragma once

#include "HTTPTSettings.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class HTTPTSocket;

// The HTTP tunnel's listener, a server-socket look-alike: its own thread accepts HTTP connections and a
// bounded pool of workers answers them (one request each); accept() hands out the virtual connections that
// connect requests have made. Handles are unguessable: 128 bits from the system's random source, written in
// decimal. Connections without requests for longer than the idle time are swept.
class HTTPTServerSocket
{
public:
    using LogFn = std::function<void(const QString &)>;

    HTTPTServerSocket(const HTTPTSettings &settings, LogFn log);
    ~HTTPTServerSocket();
    HTTPTServerSocket(const HTTPTServerSocket &) = delete;
    HTTPTServerSocket &operator=(const HTTPTServerSocket &) = delete;

    // Opens the real listener; "" or the failure text.
    QString open(const QString &bindAddr, int port);
    // Starts the accept thread and the workers.
    void start();
    // Stops accepting and answering, and wakes accept(); waits for the threads (never from one of them).
    void close();
    bool isClosed() const { return closed.load(); }

    // The oldest virtual connection not yet accepted; none after waitMs or once closed. Sweeps first.
    std::shared_ptr<HTTPTSocket> accept(int waitMs);
    // Removes and closes every virtual connection that has timed out or was dropped.
    void htSocketsCleanUp();

    QString getInetAddress() const { return address; }
    int getLocalPort() const { return localPort; }
    QString toString() const;
    const HTTPTSettings &settings() const { return cfg; }
    qint64 readCount() const { return cnt.load(); }
    qsizetype connectionCount() const;
    // Accepted HTTP connections waiting for a worker, and those a worker handles.
    qsizetype waitingRequests() const;
    int activeRequests() const { return active.load(); }

    // ---- for the request handlers ----
    // A new virtual connection, waiting to be accepted; none with error when there are too many.
    std::shared_ptr<HTTPTSocket> newSocket(const QString &localIP, int localPort, const QString &remoteIP,
                                           int remotePort, QString &error);
    // The live virtual connection of handle, or none.
    std::shared_ptr<HTTPTSocket> find(const QString &handle);
    // Forgets a connection that has ended.
    void remove(const std::shared_ptr<HTTPTSocket> &socket);
    void countRead() { ++cnt; }
    void logMess(const QString &text) const;
    // Readable once the tunnel closes, so that a handler's wait ends at once.
    int stopDescriptor() const;

    // 128 random bits from the system's generator, in decimal.
    static QString newHandle();

private:
    struct Impl;
    void run();
    void work();

    const HTTPTSettings cfg;
    const LogFn log;
    std::unique_ptr<Impl> d;
    QString address;
    int localPort = -1;
    std::atomic<qint64> cnt{0};
    std::atomic<bool> closed{false};
    std::atomic<int> active{0};

    mutable std::mutex mutex; // guards the connections below (vtNewHTTPTSocket's lock)
    std::condition_variable newSocketWaiting;
    QHash<QString, std::shared_ptr<HTTPTSocket>> htSockets;
    std::deque<std::shared_ptr<HTTPTSocket>> vtNewHTTPTSocket;

    std::thread thisThread;
    std::vector<std::thread> workers;
};
