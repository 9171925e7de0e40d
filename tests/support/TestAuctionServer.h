#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The server's end of the console's session, for tests and the sample server program: the port hand-off,
// the login reply, the Auction State (plain or zipped), echo, scripted messages and a record of every frame
// the console sent. Listens on 127.0.0.1 only; runs on its own thread; stop() ends everything it started.
class AllUsersScript;
class ChoiceScript;
class GroupsScript;
class LotsScript;
class RingScript;
class UsersScript;
class RelayServerScript;
class SettingsScript;

class TestAuctionServer
{
public:
    TestAuctionServer();
    ~TestAuctionServer();
    TestAuctionServer(const TestAuctionServer &) = delete;
    TestAuctionServer &operator=(const TestAuctionServer &) = delete;

    // Listens on the given port (0: one the system picks). Returns false when it cannot bind.
    bool start(quint16 port = 0);
    void stop();

    // The port the console dials first (the console's base port minus one) and the base port itself.
    quint16 mainPort() const { return mainPortNo; }
    int basePort() const { return int(mainPortNo) + 1; }

    // --- behaviour (set before the console connects) ---
    void setUseRandomPort(bool on) { useRandomPort = on; }
    // Replaces the hand-off frame ("USEPORT=" + port) with this text; an empty text sends nothing and closes.
    void setHandOffOverride(const QString &frame, bool closeWithoutFrame = false);
    // The reply to the login message: "h" accepts; anything else is sent and the connection then closes.
    void setLoginReply(const QString &reply);
    // The one account the server knows: a login with another name or password gets the invalid-login reply
    // "j". Until set, every login gets the login reply.
    void setAccount(const QString &name, const QString &password);
    // The plain Auction State: the frames that follow the announcing "t" message.
    void setAuctionState(const QByteArray &plainItems);
    // Whether echo requests ("-" + time) are answered (off: a silent server).
    void setEchoReplies(bool on) { echoReplies = on; }
    // Frames sent right after each Auction State.
    void setAfterStateScript(const QStringList &frames);
    // Stops reading the console's frames (a server that no longer reads) until switched back.
    void setPauseReading(bool on);
    // How many Auction State requests to ignore before answering (0: answer every one).
    void setIgnoreStateRequests(int n) { ignoreStateRequests = n; }
    // The console's requests are answered by this script (none: they are only recorded). A script that holds
    // a state also gives the Auction State sent on each request.
    void setRingScript(std::shared_ptr<RingScript> script);
    // The registered bidders' requests are answered by this script.
    void setAllUsersScript(std::shared_ptr<AllUsersScript> script);
    // The Participants tab's requests are answered by this script.
    void setUsersScript(std::shared_ptr<UsersScript> script);
    // The envelopes of relay bidders (0x9E) are answered by this script (none: they are only recorded).
    void setRelayScript(std::shared_ptr<RelayServerScript> script);
    // The Lots tab's other requests are answered by this script.
    void setLotsScript(std::shared_ptr<LotsScript> script);
    // The settings panel's requests are answered by this script, first; the Auction State then carries
    // its settings.
    void setSettingsScript(std::shared_ptr<SettingsScript> script);
    // The Groups tab's and the bulk lot actions' requests are answered by this script; the Auction State
    // then carries its groups and sets.
    void setGroupsScript(std::shared_ptr<GroupsScript> script);
    // The choice-lot and quantity-choice requests (the quantity-choice setting too) are answered by this
    // script, which also sends through this server what the bidders' screens play; the Auction State then
    // carries its winners, choices and the Multi-Buyers switch.
    void setChoiceScript(std::shared_ptr<ChoiceScript> script);

    // --- scripted sending to the current session (any thread) ---
    bool sendFrame(const QString &text);
    bool sendFrames(const QStringList &texts); // in one write, so the console reads them as one burst
    bool sendRaw(const QByteArray &bytes);
    bool sendArrayBlock(const QString &arrayId, const QStringList &values);
    bool sendStop(const QString &text);  // "n" + text, then the server closes the connection
    bool sendReset(const QString &text); // "c" + text
    bool sendNoOp(const QString &text);  // "0" + text; the console sends it back
    void dropConnection();               // closes the current session without a word

    // --- what happened ---
    QStringList received() const; // every frame the console sent, in order (login frame included)
    QString loginFrame() const;
    int connectionCount() const { return connections.load(); }
    int stateRequests() const { return stateRequestsSeen.load(); }
    bool sessionOpen() const;
    // Waits until a received frame satisfies pred (or the time runs out); answers the frame or "".
    QString waitForFrame(const std::function<bool(const QString &)> &pred,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
    bool waitForFrameStartingWith(const QString &prefix,
                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
    bool waitForStateSent(int count,
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
    bool waitForSessionClosed(std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

    // Builds the zipped form: a zip archive holding one entry with the plain state.
    static QByteArray zipBytes(const QByteArray &plain);
    // Frames for a list of texts (for building states and scripts).
    static QByteArray frames(const QStringList &texts);

private:
    struct Impl;
    void run();
    void serveSession();
    void handleFrame(const QString &frame);
    bool loginAccepted(const QString &login) const;
    void sendState(bool zipped);
    // The Auction State as the scripts hold it now (when a ring script has one), then sent.
    void sendScriptedState(bool zipped);
    bool writeBytes(const QByteArray &bytes);

    std::unique_ptr<Impl> d;
    std::thread thread;
    quint16 mainPortNo = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> connections{0};
    std::atomic<int> stateRequestsSeen{0};
    std::atomic<int> statesSent{0};
    std::atomic<bool> useRandomPort{true};
    std::atomic<bool> echoReplies{true};
    std::atomic<int> ignoreStateRequests{0};

    mutable std::mutex mutex; // guards the texts below and the record
    mutable std::condition_variable changed;
    QString handOffOverride;
    bool hasHandOffOverride = false;
    bool handOffCloseOnly = false;
    QString loginReply = QStringLiteral("h");
    bool hasAccount = false;
    QString accountName;
    QString accountPassword;
    QByteArray plainState;
    QStringList afterState;
    QStringList record;
    std::shared_ptr<RingScript> ringScript;
    std::shared_ptr<AllUsersScript> allUsersScript;
    std::shared_ptr<UsersScript> usersScript;
    std::shared_ptr<RelayServerScript> relayScript;
    std::shared_ptr<LotsScript> lotsScript;
    std::shared_ptr<SettingsScript> settingsScript;
    std::shared_ptr<GroupsScript> groupsScript;
    std::shared_ptr<ChoiceScript> choiceScript;
    bool open = false;
    bool pauseReading = false;
};
