#pragma once

#include "SessionSettings.h"

#include <QFont>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class QLabel;
class QLineEdit;
class QPushButton;
class MsgPanel;
class SessionController;
class SessionLink;
class SessionSocket;
class InputThread;
class ConnectorThread;

// The login screen of the main window and the console's end of the connection to the auction server:
// connection with the optional port hand-off, the login message and its reply, the Auction State request,
// framed writes under the re-entrant write lock, framed reads for the session threads, the orderly
// disconnect and the reaction to a broken connection.
class PanelLogin : public QWidget
{
    Q_OBJECT
public:
    PanelLogin(QWidget *mainWindow, SessionController *controller);
    ~PanelLogin() override;

    SessionSettings settings;

    // Server parameters (from the page parameters).
    QString serverHost;
    QString serverIP;
    int serverBasePort = -1;
    int connectionPort = -1;
    QString runMode = QStringLiteral("NONDEMO|");
    int iBufferSize = 32768;
    int oBufferSize = 8192;
    int upBy = 0;
    // Demo defaults and the bridge login, filled into the form by setAuctioneerLoginAndPassword.
    QString defaultName;
    QString defaultPassword;
    QString paramsLoadedFrom;

    std::atomic<bool> connected{false};
    // Connection attempts to the base port since the program started (the tests wait on it).
    std::atomic<int> connectAttempts{0};
    std::atomic<bool> isConnecting{false};
    std::atomic<bool> isDisconnecting{false};
    std::atomic<bool> auctionStateReceived{false};
    std::atomic<bool> gotOneConnection{false};

    static inline const QString DL = QStringLiteral("|");
    static inline const QString messErrorConnect = QStringLiteral(
        "Your Internet connection may not be working properly.\nor\nThe Internet connection may be "
        "broken somewhere between you and our server.");
    static inline const QString messErrorConnect1 =
        QStringLiteral("Your computer may be behind a proxy server or a firewall.\nThe auctioneer's console "
                       "does not work behind a "
                       "proxy or a firewall, because it needs quick response times from the server;\nthe "
                       "bidders' client does.");
    static inline const QString messErrorReading = QStringLiteral(
        "Error reading data from server.\nYour Internet connection may not be working properly.");
    static inline const QString messErrorWriting = QStringLiteral(
        "Error sending data to server.\nYour Internet connection may not be working properly.");

    QString initServerParameters();
    void login();
    void connectToServer(const QString &name, const QString &password, const QString &version,
                         const QString &subVersion);
    void testConnected();

    // Queues one frame for the session's writer and answers at once: false (and a report) when there is no
    // session, false without a report when the text is too long for one frame.
    bool writeToServer(const QString &message);
    void writeToServer2(const QString &message);
    QString readFromServer();
    // Reads from one session's connection; a failure of a connection that is no longer the current one
    // (an earlier session winding down) is not reported.
    QString readFromServer(const std::shared_ptr<SessionLink> &c);
    std::optional<QStringList> readFromServerArrayOfStrings(const QString &headerLine);
    // maxChars bounds the UTF-16 units of the block's values; 0 means the cap of one block alone.
    std::optional<QStringList> readFromServerArrayOfStrings(const QString &headerLine,
                                                            const std::shared_ptr<SessionLink> &c,
                                                            qsizetype maxChars = 0);
    void disconnectFromServer(bool sendTerminate, bool loud);
    void fatalIO(const QString &detail, const QString &message);
    // fatalIO for a failure met on the connection of socket c: nothing when it is no longer the current one.
    void fatalIOOn(const SessionSocket *c, const QString &detail, const QString &message);
    // The connection the session threads read from (none when not connected).
    std::shared_ptr<SessionLink> link() const;
    // Ends the given session's connection: the orderly disconnect when it is the current one, else (an
    // earlier session winding down) that connection alone.
    void disconnectLink(const std::shared_ptr<SessionLink> &c, bool sendTerminate, bool loud);
    // The longest wait for a byte while the hand-off, the login reply or an Auction State is read.
    int handshakeReadTimeout() const;

    // At most this many UTF-16 units in one array block (256 MiB).
    static constexpr qsizetype maxArrayChars = qsizetype(128) * 1024 * 1024;
    // How long the program's end waits for the Terminate to leave.
    static constexpr int terminateGraceMs = 1000;

    QString auctioneername() const;
    QString password() const;

    void setAuctioneerLoginAndPassword();
    void showAuctionInfo(const QString &text);
    void showForm();
    void focusName();
    std::shared_ptr<InputThread> inputThread() const;
    // Ends the session threads for good (program end).
    void shutdownSession();
    // Whether the connector thread has finished (tests).
    bool connectorIdle() const { return !isConnecting.load(); }

    // The form's widgets.
    QLabel *lblAuctioneerWelcome;
    QLabel *lblLoginName;
    QLineEdit *tfLoginName;
    QLabel *lblPassword;
    QLineEdit *tfPassword;
    QPushButton *btLogin;
    QLabel *lblsince;
    QLabel *lblParamsLoadedFrom;
    MsgPanel *auctionInfo = nullptr;

    // Posts a call to the GUI thread without waiting.
    void post(std::function<void()> fn);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutForm();
    void onNameEnter();
    void onPasswordEnter();
    void onLoginButton();
    void loginReply(const QString &reply, const QString &name, const QString &pass, const QString &version,
                    const QString &subVersion);
    QString advice() const;
    void popup(const QString &text);
    std::shared_ptr<SessionLink> openLink(const std::shared_ptr<SessionSocket> &socket);
    // Ends the current connection, or only the one of socket expected when that is still the current one;
    // false when it was not.
    bool endConnection(const SessionSocket *expected, bool sendTerminate);
    void fatalIOFor(const SessionSocket *expected, const QString &detail, const QString &message);
    // The socket the connector is waiting on, so that the program's end can wake it.
    void setPending(const std::shared_ptr<SessionSocket> &socket);

    SessionController *controller;
    QFont font3;
    mutable QMutex connMutex; // guards conn, pending and the credentials (never held while doing I/O)
    std::shared_ptr<SessionLink> conn;
    std::shared_ptr<SessionSocket> pending;
    QString name;
    QString pass;
    QMutex fatalMutex; // held only to decide who reports a failure; nothing else is taken under it
    std::atomic<bool> cancelConnect{false};
    std::atomic<bool> ending{false};
    std::unique_ptr<ConnectorThread> connector;
    mutable QMutex threadMutex;
    std::shared_ptr<InputThread> input;
};
