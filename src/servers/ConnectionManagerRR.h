#pragma once

#include "Loggable.h"

#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class Data;
class ServerConnectionRR;

// The rostrum server: displays in the sale room connect to it and get the current lot's line when they
// connect and after every server message the console processes. Each display has a queued output, so a
// broadcast (made on the session's input thread, under the model lock) never waits for the network; a
// display that stops reading is dropped once its queue is over its bound.
//
// Locks: the model lock, then the list of displays, then a display's own write lock.
class ConnectionManagerRR : public Loggable
{
public:
    struct Settings
    {
        int backlog = 500;
        int maxClients = 100;                  // displays at once; more are refused
        qsizetype maxQueuedBytes = 256 * 1024; // per display
        qsizetype maxLineBytes = 8192;         // a line from a display
        int writeTimeoutMs = 20000;            // a display that takes no bytes for this long is dropped
    };

    ConnectionManagerRR(Data &data, bool sendHttpHeader, Settings settings);
    ~ConnectionManagerRR() override;
    ConnectionManagerRR(const ConnectionManagerRR &) = delete;
    ConnectionManagerRR &operator=(const ConnectionManagerRR &) = delete;

    // Resolves the address and opens the listener; "" or the failure text.
    QString open(const QString &address, int port);
    int localPort() const { return port; }
    void start();
    // Ends the accept loop and every display, and waits for them (not on the GUI thread while it runs).
    void stop();

    // Writes the text as one line to every display; "".
    QString writeLineToAllClients(const QString &text);
    // Ends every display without waiting (logout).
    void shutDownAllClients();

    void addSC(const std::shared_ptr<ServerConnectionRR> &client);
    void removeSC(const ServerConnectionRR *client);
    // The current lot's line to client, when there is a current lot (model lock held).
    void writeCurrentInfo(ServerConnectionRR &client);
    QString getAucData(const QString &) const { return QString(""); }
    int nbClients() const;
    bool sendHttpHeader() const { return httpHeader; }
    const Settings &settings() const { return cfg; }

    QString clientName() const override { return QStringLiteral("N/A"); }
    void logMess(const QString &text) const override;

    static inline const QString DL = QStringLiteral("|");

private:
    struct Impl;
    void run();
    void reap(bool all);

    Data &data;
    const bool httpHeader;
    const Settings cfg;
    std::unique_ptr<Impl> d;
    int port = -1;
    std::atomic<bool> stopping{false};
    std::thread thread;

    mutable std::mutex vtSCMutex; // the displays being served (vtSC's lock)
    QList<std::shared_ptr<ServerConnectionRR>> vtSC;
    std::mutex startedMutex; // every display thread started and not yet joined
    QList<std::shared_ptr<ServerConnectionRR>> started;
};
