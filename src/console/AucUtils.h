#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class AuctioneerApplet;
class ConnectionManagerRR;
class PanelAuctionList;
class SystemLog;

// The start-up environment: command line, configuration file, run log, the choice of the auction, the
// page parameters and the start-up's message boxes. It lives for the whole run.
class MsgPanel;

class AucUtils
{
public:
    static constexpr bool closeFileAtEveryLine = true;

    // The whole start-up up to the auction chooser; ends the program on a bad command line or
    // configuration file.
    explicit AucUtils(const QStringList &arguments);
    // Defaults only, for a controller that starts without the program's own start-up.
    explicit AucUtils(AuctioneerApplet *controller);
    ~AucUtils();
    AucUtils(const AucUtils &) = delete;
    AucUtils &operator=(const AucUtils &) = delete;

    bool amIanApplication() const { return true; }
    AuctioneerApplet *getAnchorpointFrame() const { return controller; }

    QString processArg(const QString &line);
    QString readConfigFile(const QString &name);
    // The settings of a configuration file's lines, in order: "" or the error that ends the start-up.
    QString readConfigLines(const QStringList &lines);
    QString readConfigFileKVTURL(QStringList &list);
    // A configuration file's text as lines: a line ends at LF, CR or CR LF.
    static QStringList configLines(const QByteArray &bytes);
    // The server base URLs named by the KVTURL lines of a configuration file, in order.
    static void collectKVTURLs(const QStringList &lines, QStringList &list);

    // Reads the auction list for the chooser: "" or the reason it could not be had.
    QString getUserSelectedAuction2(PanelAuctionList *listWindow);
    // Shows the chooser filled from the auction list, or from the configured server base URLs when the
    // list cannot be had; ends the program when neither can be offered.
    void getUserSelectedAuction();
    // Called by Go once the server base URL is chosen: reads the page parameters and starts the console.
    void resumeInitialisation();
    void windowClosing();

    std::optional<QString> getParameter(const QString &name) const;
    QString getCodeBase() const;
    QString getAucData(const QString &) const { return QString(""); }

    // Relays to the optional rostrum and bridge servers.
    bool isBridgeAuctioneer() const { return !bridgeAucServerIPStr.isEmpty(); }
    // Any thread: the rostrum server runs.
    bool mustSendToClients() const { return rostrumRunning.load(std::memory_order_acquire); }
    QString writeLineToAllClients(const QString &line);
    // Ends every rostrum display (logout); does not wait.
    void shutDownAllClients();
    // Starts the rostrum server on AUCSERVER when one is configured: "" or the error that ends the start-up.
    QString startRostrumServer();
    void stopRostrumServer();
    int rostrumPort() const;

    // The external browser (BROWSER key) opens the server base URL followed by relativeURL, or url.
    // An address is handed over as one argument and refused when it holds control characters or
    // quotes; false when refused.
    bool popDocument(const QString &relativeURL);
    bool popDocumentAbsolute(const QString &url);
    // popDocument for a page whose address carries the auctioneer's password: the browser is sent there
    // through a local forwarding page, so that the address is on no command line and in no log.
    bool popDocumentWithPassword(const QString &relativeURL);
    // "" when url may be handed to the browser, else the reason.
    static QString checkBrowserURL(const QString &url);
    // Opens a copy of the run log in the file viewer (BROWSER key).
    void showLogFile();
    // Opens the dialog that copies all lot small pictures into the local small-picture folder.
    void preloadSmallImg();
    // The program and arguments that open file in the viewer: no shell is involved.
    static bool viewerCommand(const QString &viewer, const QString &file, QString &program,
                              QStringList &args);

    // Error box of the running console: opened without waiting (no nested event loop).
    void messageErrNonModal(const QString &text);

    // Modal boxes of the start-up (before the console runs): shown and waited for.
    int messageBox(const QString &text, int width, int a, int b, const QString &title);
    int messageErr(const QString &text) { return messageBox(text, 600, 50, 25, QStringLiteral("Error")); }
    int messageOK(const QString &text) { return messageBox(text, 600, 50, 25, QString("")); }

    // Writes one line to standard output, which the run log records.
    static void printLine(const QString &text);
    // How long each try of a start-up reader may take: the given default, or a shorter time set for
    // tests through GAVELSTAND_TEST_WAIT_MS.
    static int readerWaitMs(int defaultMs);

    static const QString explainParams;

    // Fields, in the order of the start-up environment.
    int windowX = 30;
    int windowY = 10;
    int windowWidth = 1024;
    int windowHeight = 585;
    AuctioneerApplet *controller = nullptr;
    QString configFileName = QString("");
    QString DL = QStringLiteral("|");
    QString DL4 = QStringLiteral("[#]");
    std::optional<QString> readAuctionListException;
    std::optional<QString> readIndexHtmException;
    QString aucServerIPStr = QString("");
    int aucServerPort = 1024;
    int aucServerBackLog = 500;
    QString bridgeAucServerIPStr = QString("");
    int bridgeAucServerPort = 1024;
    QString baLoginName = QString("");
    QString baPassword = QString(""); // never logged
    QString syslogFile = QStringLiteral("syslog.txt");
    std::unique_ptr<SystemLog> syslog; // absent when the log file could not be created
    QString fileViewer;
    QString browserPath = QString(""); // the external browser program (BROWSER key)
    QString titleSave = QString("");
    bool sendHttpHeader = false;
    bool localImgNoFlush = false;

private:
    [[noreturn]] void endProgram(int status);
    void setDefaults();
    void buildWindow();
    bool parseCommandLine(const QStringList &arguments, bool &help);
    void openSystemLog();
    static bool parseAddressPort(const QString &value, QString &address, int &port);

    // A line for the auctioneer while the parameters are read: the run log and the status panel.
    void statusLine(const QString &text);

    PanelAuctionList *listWindow = nullptr;
    MsgPanel *statusPanel = nullptr; // shown from the choice of an auction until the controller starts
    QStringList statusLines;
    bool ownsController = false;
    mutable std::mutex parametersMutex;
    QHash<QString, QString> htParameters;
    std::shared_ptr<ConnectionManagerRR> rostrum() const;
    mutable std::mutex rostrumMutex;           // guards cmRR: the session's input thread reads it
    std::shared_ptr<ConnectionManagerRR> cmRR; // absent unless started; lives until the program ends
    std::atomic<bool> rostrumRunning{false};
};
