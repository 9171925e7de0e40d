#pragma once

#include "HTTPTSettings.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class BidderData;
class ConnectionManager;
class ConnectionManagerHTTPT;
class CountDownThread;
class Data;
class DataSGOS;
class FlushPool;
class LoggedBidder;
class RelayHost;
class RemAuth;
class ServerConnection;

// The console's relay for bidder clients ("Bridge Auctioneer"): bidders connect to it, it checks their
// logins, passes them on to the auction server inside the console's own session and relays their
// requests there; the server's answers and deliveries come back through processDataFromServer. It keeps
// the table of its logged-in bidders, answers a bidder's Auction State from the console's model and
// rewrites the local bidder page so that bidders loaded from this machine connect to it.
//
// Locks: the relay's own lock guards the bidder tables and the pending logins; it is taken after the
// model lock and never held while writing to the server or waiting. Writes to bidders only queue.
class BridgeAuc
{
public:
    struct Config
    {
        QString address; // where the relay listens (BASERVER)
        int port = 1024;
        QString eventNo;
        QString remoteKVTIP;      // SERVERIP page parameter
        int remoteKVTPort = -1;   // SERVERBASEPORT page parameter
        QString serverBaseURL;    // the source of the bidder page
        QString bidderPageTarget; // empty: "../bidder/index.htm" from the program's folder
        bool useCreditLimit = false;

        int handOffTimeoutMs = 20000;           // a client must reconnect to its port within this time
        int maxPendingHandOffs = 100;           // clients between the hand-off and their reconnection
        int loginAnswerTimeoutMs = 20000;       // the server's answer to a login request
        int idleTimeoutMs = 300000;             // a client that sends nothing for this long is dropped
        int writeTimeoutMs = 20000;             // a client that takes no bytes for this long is dropped
        qsizetype maxQueuedBytes = 1024 * 1024; // per client, the bidder's Auction State excepted
        int closeTimeoutMs = 20000;
        int remAuthFirstTimeoutMs = 20000;
        int remAuthSecondTimeoutMs = 10000;
        HTTPTSettings tunnel; // the HTTP tunnel on port + 2
    };
    using StatusFn = std::function<void(const QString &line)>;

    static inline const QString DL = QStringLiteral("|");
    // Fixed buffer sizes of the plain-TCP sessions (also told to the client in the hand-off).
    static constexpr int outputBufferSize = 32768;
    static constexpr int inputBufferSize = 8192;

    BridgeAuc(RelayHost &host, Config config);
    ~BridgeAuc();
    BridgeAuc(const BridgeAuc &) = delete;
    BridgeAuc &operator=(const BridgeAuc &) = delete;

    // The set-up: page parameters, bidder page, address, listener. "" or the error text (the start-up
    // then ends with status 1). status receives the start-up's status lines.
    QString start(const StatusFn &status = {});
    // The port the relay listens on (-1 before start).
    int listeningPort() const;
    // The port of the HTTP tunnel (-1 before start).
    int tunnelPort() const;
    ConnectionManagerHTTPT *tunnel() const { return cmRAHTTPT.get(); }
    const Config &config() const { return cfg; }

    // ---- called by the sessions ----
    bool readyToWork() const;
    // A bidder's login name: the name goes into every envelope before a "|".
    static bool validBidderName(const QString &name);
    // The answer to a bidder's login: "A" + name, "j", or why the remote record is refused. Only whether a
    // password was given matters here, so the password itself never comes near an answer or the log.
    QString validateBidderLogin(const QString &name, bool passwordGiven, const BidderData *record) const;
    // The login of a session; false ends the session. loginFields: the login message without its code.
    bool bidderLogin(const std::shared_ptr<ServerConnection> &session, const std::shared_ptr<DataSGOS> &os,
                     const QString &name, const QString &password, const QString &loginFields,
                     const BidderData *record, const QString &peer);
    void bidderLogout(const DataSGOS *os);
    // Drops the bidder of os from the tables without telling the server (the console is gone).
    void dropBidder(const DataSGOS *os);
    void bidderReady(const DataSGOS *os, const QString &name);
    void forwardToServer(const QString &message, const QString &name);
    // Answers a bidder's Auction State request; the characters sent, or -1 when the request is refused.
    qint64 getAuctionState(DataSGOS &os, const QString &name);
    QString buildBidderPermanentMessageString() const;
    void replyUTF(DataSGOS &os, const QString &text);
    // The answer to a one-shot "getTimeLeft": "0" while a lot is current, else the countdown's ms.
    QString timeLeftText() const;
    const RemAuth *remAuth() const;
    int pendingHandOffs() const;
    // Wakes the logins waiting for their answer (a session that stops).
    void wakeLogins();

    // ---- called by the console ----
    // Input thread: a RemoteBidderEnvelope from the server. Never waits.
    void processDataFromServer(const QString &line);
    void sendToThisBidder(const QString &name, const QString &text);
    void sendToAllBidders(const QString &text);
    // Ends every bidder's session (Stop message first) without waiting; safe from any thread.
    void disconnectAllBidders();
    // After each Auction State (input thread): creates the remote authentication client once and loads
    // its settings from the model.
    void instantiateRemAuth();
    void setRemAuthEnabledIgnore(bool on);
    void setTimeLeft(qint64 ms);
    int nbBidder() const;
    QStringList bidderNames() const; // in table order

    // The bidder Auction State of name from the model, as frames (none when an item does not fit in a
    // frame); length: the characters of items 1-26.
    QByteArray buildBidderAuctionState(const QString &name, qint64 *length = nullptr) const;
    // Rewrites the local bidder page from the server's; "" or the error text.
    QString updateLocalBidderIndexHtm();
    QString bidderPageTarget() const;

    // ---- the sessions' registry (accept thread and destructor) ----
    void addSession(const std::shared_ptr<ServerConnection> &session);
    void reapSessions();
    void logMess(const QString &text) const;

    // Texts the relay sends to bidders.
    static inline const QString loginTimeoutText =
        QStringLiteral("[The auction server did not answer the login in time.\nPlease try again later.");
    static inline const QString maintenanceText =
        QStringLiteral("\nSorry, the server has gone down for maintenance services.");

private:
    struct PendingLogin
    {
        enum class State { Waiting, Accepted, Refused, Failed };
        QString name;
        std::shared_ptr<DataSGOS> os;
        std::weak_ptr<ServerConnection> session;
        QString connData;
        State state = State::Waiting;
    };
    void addLoggedBidder(const PendingLogin &p);
    void removeLocked(const std::shared_ptr<LoggedBidder> &b);
    bool waitingStopped(const std::shared_ptr<ServerConnection> &session) const;
    void loginAnswer(const QString &name, const QString &answer);

    RelayHost &host;
    Config cfg;
    std::unique_ptr<CountDownThread> cdThread;
    std::unique_ptr<FlushPool> flushPool;
    std::unique_ptr<ConnectionManager> cmRA;
    std::unique_ptr<ConnectionManagerHTTPT> cmRAHTTPT;
    std::shared_ptr<RemAuth> ra;
    std::atomic<bool> raCreated{false};
    std::atomic<bool> closing{false};

    mutable std::mutex relayMutex; // the relay model: the tables and the pending logins
    std::condition_variable loginAnswered;
    QList<std::shared_ptr<LoggedBidder>> vtBidders; // sorted by upper-cased name
    QHash<QString, std::shared_ptr<LoggedBidder>> htBiddersByName;
    QHash<const DataSGOS *, std::shared_ptr<LoggedBidder>> htBiddersByStream;
    QHash<QString, std::shared_ptr<PendingLogin>> htPendingLogins; // upper-cased name

    mutable std::mutex sessionsMutex;
    QList<std::shared_ptr<ServerConnection>> sessions;
};
