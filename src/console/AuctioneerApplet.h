#pragma once

#include "AuctionListData.h"
#include "BridgeAuc.h"
#include "SessionController.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class AppletAllUsersHost;
class AppletDialogHost;
class AppletDispatchHost;
class AppletGroupsHost;
class AppletRelayHost;
class AppletLotsHost;
class AppletPreloadHost;
class AppletRingHost;
class AppletSettingsHost;
class AppletUsersHost;
class AppletViewerHost;
class PanelRing;
class PanelSettings;
class PanelUsers;
class AucUtils;
class AuctioneerAppletDispatch;
class CountDownThread;
class Data;
class DialogHost;
class ImgMgr;
class IncMap;
class MsgPanel;
class PanelAllUsers;
class PanelAuctionViewer;
class PanelGroups;
class PanelLogin;
class PanelLots;
class PanelRing;
class Picture;
class PreloadHost;
class QCloseEvent;
class QLabel;
class QPushButton;
class SoundsKVT;
class Tabs;

// The main window and its controller: the start-up side (the values the start-up environment fills in and
// the page parameters), the two-stage build of the panels, the switch between the login form and the selling
// layout, the display operation with its confirmed actions, and the server session's window side.
class AuctioneerApplet : public QWidget, public SessionController
{
    Q_OBJECT
public:
    static inline const QString version = QStringLiteral("2.05");
    static inline const QString subVersion = QStringLiteral("a");

    explicit AuctioneerApplet(QWidget *parent = nullptr);
    ~AuctioneerApplet() override;

    // Called once the page parameters have been read, before the rostrum and relay servers start.
    // Answers "" or the error to show (the start-up then ends with status 1).
    virtual QString init();
    // Called last in the start-up, once the status panel is gone.
    virtual void start();
    // Ends the controller's work when the window is closed outside the viewer mode.
    virtual void stop();
    void doInit();
    void doStart();
    void destroy() {}
    void showLoginGUI() override;
    void logout() override;
    bool isConnected() const;
    // The status panel's two buttons; false for any other source.
    bool action(QObject *source);
    QString getAuctionInfo(const QString &host, int basePort);
    // The auction information page's lines with the note on the ports the console needs.
    static QString auctionInfoText(const QStringList &lines, bool randomPort, const QString &ip,
                                   int basePort);
    void remindAuctioneerAboutWelcomeMessages() override;
    bool panelAuctionViewerShown() const override;
    // Refills the All Users / On Behalf tab after an Auction State, or rebuilds it when the remote
    // authentication's ignore flag changes its title.
    void updatePanelAllUsersDisplay(char16_t code);
    void toNormalMode() override;
    // The window becomes the full-screen audience view (the viewer is made the first time).
    void toAuctionViewerMode();
    // Makes sure both local picture folders exist (with their parents): "" or the error to show.
    static QString createLocalImgDirs(const QString &smallDir, const QString &xLargeDir);

    // Display operation and confirmed actions.
    void popDialog(const QString &text) override;
    void popMessageOK(const QString &text);
    void popWideMessageOK(const QString &text);
    static bool okToPop(const QString &text);
    void askIfDownloadNow(const QString &question) override;
    void confirmUnMemorizeGroup(const QString &lotNo);
    void undoLotStatus(const QString &data);
    void undoLotBid(const QString &data);
    void deleteOffer(const QString &data);
    void forwardToAllBidders(const QString &data);
    void genAllHtml();
    void logoutAllGuestBidders(const QString &data);
    void disableGuestLogin(const QString &data);
    void endAuction();
    void openDownloadPage();
    // Opens the server base URL followed by page, an address that carries the password, through a
    // short-lived local page: the password reaches no command line and no log.
    void popPasswordDocument(const QString &page);
    // The Participants tab's description of a registered bidder (the name alone when there is no record).
    QString bidderInformation(const QString &name);
    // Shows the bidder in the Participants tab when he is listed there, else in the All Users tab.
    void showBidderInUsersTabs(const QString &name);
    void uncheckDisableGuestLogin();
    // Closes the ring's choice-lot sale dialog when it is shown.
    void closeSellSamePriceDialog();
    // The window as the dialogs reach it; made with the window, usable from any thread.
    DialogHost &dialogHost();
    // The window as the small-image preload reaches it (made on first use, GUI thread).
    PreloadHost &preloadHost();

    // Session side (SessionController).
    Data &sessionData() override;
    void showIntroMessages(const QString &first, const QString &second) override;
    void hideIntro() override;
    void hideSellingLayout() override;
    void showResetData(const QString &text) override;
    void waitForRingAction(int ms) override;
    QString readAuctionState(FrameInput &input, const QString &header) override;
    void processInput(QChar code, const QString &data, const MessageBatch *batch) override;

    // The relay for bidder clients (BASERVER). The start-up starts it: "" or the error that ends the
    // program. Its configuration comes from the start-up environment and the page parameters.
    BridgeAuc::Config bridgeAucConfig() const;
    QString startBridgeAuc(const BridgeAuc::Config &config, const BridgeAuc::StatusFn &status = {});
    void processDataFromServer(const QString &message) override;
    void disconnectRelayBidders() override;
    void createRemoteAuthentication() override;
    // Input thread, model lock held: the current lot's line for the rostrum displays.
    void pushCurrentInfo() override;
    std::unique_ptr<AppletRelayHost> relayHost;
    std::unique_ptr<BridgeAuc> bridgeAuc; // absent unless started

    // Page parameters (through the start-up environment's lookup).
    std::optional<QString> getParameter(const QString &name) const;
    bool getParamBoolean(const QString &name, bool defaultValue, const QString &yesText,
                         const QString &noText);
    void tellParam(const QString &name, const QString &value);
    void tellParamMissing(const QString &name, const QString &value);

    QString auctioneerVer;
    QString auctioneerSubVer;
    bool isApplication = false;
    AucUtils *aucUtils = nullptr;
    QWidget *anchorpointFrame = nullptr;

    QString auctionListURL;
    QList<AuctionListData> auctionListData;
    QString serverBaseURL;
    QString localBaseDir1;
    QString localBaseDir2;
    bool isDemo = false;
    bool zipAuctionState = true;
    int robotBidder = 0;
    int imgMgrDebugFlags = 0;
    QStringList vtParams;

    // Page parameters and settings of the controller.
    QString eventNo;
    QString location;
    QString browser;
    bool remAuthEnabled = false;
    bool useCreditLimit = false;
    bool useOffers = true;
    bool confirmUndo = true;
    bool confirmDeleteOffer = true;
    bool showBidOnBehalf = false;
    bool isNumericBidder = false;
    bool useRandomPort = true;
    bool showNBPLABEL = false;
    bool remindWelcomeMessages = true;
    bool allowBidderChange = false;
    bool allowVideoNumberSelection = false;
    bool showIfCC = false; // the bidder status dialog's credit-card filter, kept for later dialogs
    QString currency = QStringLiteral("USD");
    QStringList increments; // the ring's increment table from the page (INC1, INC2, ...)
    int maxTrials = 5;
    int sleepTimeBetweenFailures = 1000;
    int groupNbLotsToShow = 25;
    QString screenSetUp = QStringLiteral("STANDARD");
    qint64 echoInterval = 15000;
    qint64 echoTimeout = 40000;
    qint64 timeLastBid = std::numeric_limits<qint64>::max();
    QString defaultAuctioneername;
    QString defaultPassword; // never logged or shown outside the password field
    QString downloadURL = QStringLiteral("http://www.korvantis.com/download/");

    std::unique_ptr<Data> data;
    std::shared_ptr<IncMap> incMap;
    SoundsKVT *soundsKVT = nullptr;
    CountDownThread *cdThreadPanel0 = nullptr;

    MsgPanel *panelIntro = nullptr;
    MsgPanel *panel0 = nullptr;
    PanelLogin *panelLogin = nullptr;
    PanelRing *panelRing = nullptr;
    Tabs *tabsRight = nullptr;
    PanelLots *panelLots = nullptr;
    PanelGroups *panelGroups = nullptr;
    PanelUsers *panelUsers = nullptr;
    PanelAllUsers *panelAllUsers = nullptr; // replaced by updatePanelAllUsersDisplay: keep no copy
    PanelSettings *panelSettings = nullptr;
    PanelAuctionViewer *panelAuctionViewer = nullptr; // absent until first used
    QLabel *lblPanel0TimeLeftText = nullptr;
    QLabel *lblPanel0TimeLeft = nullptr;
    QPushButton *btPanel0TimeLeft = nullptr;
    QPushButton *btPanel0NAO = nullptr;
    QLabel *lblPanel0NAO = nullptr;

    static inline const QString messPanel0ApproxTimeToStart =
        QStringLiteral("Approximate time left to scheduled auction start");
    static inline const QString messPanel0ApproxTimeToResume =
        QStringLiteral("Approximate time left to auction resume");
    static inline const QString strSwitchToOnlineSale = QStringLiteral("Switch to online sale");
    static inline const QString strSwitchToNAO = QStringLiteral("Switch to NAO");
    QString auctionFinishMess1;
    QString auctionFinishMess2;
    QString useSend2RingMess;
    QString theAreNoLotsMess;
    QString imageFileNameNAO = QStringLiteral("../lots/NAO.jpg");
    // The pictures, made in init; it goes before the window it tells.
    std::unique_ptr<ImgMgr> imgmgr;
    std::shared_ptr<Picture> imgNoImage;
    std::shared_ptr<Picture> imgNAO;

    QColor colorBlack, colorWhite, colorGreen, colorMainBG, colorMainFG, colorNavyBlue, colorOlive, colorRed,
        colorBlue;
    QFont fontArial10, fontArial12, fontArial12B, fontArial16B, fontCourier10, fontCourier12, fontCourier15,
        fontCourierBold24;
    static inline const QString DL = QStringLiteral("|");
    static inline const QString DL2 = QStringLiteral(",");
    int panelsX = 0, panelsY = 0, panelsW = 0, panelsH = 0;
    bool init0Done = false;
    bool initDone = false;
    std::atomic<bool> viewerShown{false};

protected:
    void closeEvent(QCloseEvent *event) override;
    // The image manager's picture-ready announcement (IMAGEREADY).
    bool event(QEvent *event) override;

    // A picture finished loading (F: the name it was asked for, or the not-known mark): the panels that
    // show it repaint.
    void imageReady(const QString &file);

    // The message dispatcher (made on first use, from either session thread).
    AuctioneerAppletDispatch *dispatcher();

private:
    std::thread auctionInfoThread;
    std::once_flag dispatchOnce;
    std::unique_ptr<AppletDialogHost> appletDialogHost;
    std::unique_ptr<AppletAllUsersHost> allUsersHost;
    std::unique_ptr<AppletDispatchHost> dispatchHost;
    std::unique_ptr<AppletRingHost> ringHost;
    std::unique_ptr<AppletUsersHost> usersHost;
    std::unique_ptr<AppletLotsHost> lotsHost;
    std::unique_ptr<AppletGroupsHost> groupsHost;
    std::unique_ptr<AppletSettingsHost> settingsHost;
    std::unique_ptr<AppletViewerHost> viewerHost;
    std::unique_ptr<AppletPreloadHost> appletPreloadHost;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;
    QString serverHostParam;
    QString serverIPParam;
    int serverBasePortParam = -1;
    int iBuffSizeParam = 32768;
    int oBuffSizeParam = 8192;
};
