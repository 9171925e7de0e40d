#include "AuctioneerApplet.h"
#include "Look.h"

#include "AppletAllUsersHost.h"
#include "AppletDialogHost.h"
#include "AppletDispatchHost.h"
#include "AppletGroupsHost.h"
#include "AppletLotsHost.h"
#include "AppletPreloadHost.h"
#include "AppletRelayHost.h"
#include "AppletRingHost.h"
#include "AppletSettingsHost.h"
#include "AppletUsersHost.h"
#include "AppletViewerHost.h"
#include "AucUtils.h"
#include "AuctioneerAppletDispatch.h"
#include "BrowserControl.h"
#include "ByteArrayFrameInput.h"
#include "CountDownThread.h"
#include "Data.h"
#include "ImageReadyEvent.h"
#include "ImgMgr.h"
#include "IncMap.h"
#include "InputThread.h"
#include "ListSS.h"
#include "MessageOkThread.h"
#include "MessageYesNoThread.h"
#include "MsgPanel.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PageParameters.h"
#include "PanelAllUsers.h"
#include "PanelAuctionViewer.h"
#include "PanelControl.h"
#include "PanelGroups.h"
#include "PanelImage.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "PanelUsers.h"
#include "Picture.h"
#include "ReadZipAs.h"
#include "SellSamePriceDialogThread.h"
#include "SoundsKVT.h"
#include "SvrUtils.h"
#include "Tabs.h"
#include "TimeLeftDialog.h"
#include "Utils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

constexpr int ringWidth = PanelRing::RING_WIDTH;

} // namespace

AuctioneerApplet::AuctioneerApplet(QWidget *parent)
    : QWidget(parent), appletDialogHost(std::make_unique<AppletDialogHost>(*this))
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
}

AuctioneerApplet::~AuctioneerApplet()
{
    if (panelLogin)
        panelLogin->shutdownSession();
    // The relay goes before its host; later disconnects (the login panel's own end) no longer call it.
    if (panelLogin)
        panelLogin->settings.bridgeConfigured = false;
    bridgeAuc.reset();
    if (auctionInfoThread.joinable())
        auctionInfoThread.join();
    // Its loaders post to this window: they end before it goes.
    imgmgr.reset();
    // The ring uses its host, which goes with the members, before the window deletes its children.
    delete panelRing;
    panelRing = nullptr;
    delete panelAllUsers;
    panelAllUsers = nullptr;
    delete panelGroups;
    panelGroups = nullptr;
    delete panelUsers;
    panelUsers = nullptr;
    delete panelSettings;
    panelSettings = nullptr;
    delete panelAuctionViewer;
    panelAuctionViewer = nullptr;
}

QString AuctioneerApplet::init()
{
    // Until the main window's own initialisation is built, the start-up reads and logs the parameters.
    PageParameters params;
    const QString error = params.read(*this);
    if (!error.isEmpty())
        return error;
    AucUtils::printLine(params.dump(vtParams));
    AucUtils::printLine(QStringLiteral("Page parameters read from ") + serverBaseURL +
                        QStringLiteral("auctioneer/index.htm"));

    init0Done = false;
    initDone = false;
    isApplication = true;
    remAuthEnabled = params.remAuth;
    useCreditLimit = params.useCreditLimit;
    useOffers = params.useOffers;
    confirmUndo = params.confirmUndo;
    confirmDeleteOffer = params.confirmDeleteOffer;
    showBidOnBehalf = params.showBidOnBehalf;
    isNumericBidder = params.isNumericBidder;
    useRandomPort = params.randPort;
    showNBPLABEL = params.showNbpLabel;
    increments = params.increments;
    data = std::make_unique<Data>(true, isApplication, useOffers, isNumericBidder);
    incMap = std::make_shared<IncMap>();
    data->incMap = incMap;
    browser = params.browser;
    isDemo = params.isDemo;
    zipAuctionState = params.zipAs;
    remindWelcomeMessages = params.remindWelcome;
    groupNbLotsToShow = params.groupNbLotsToShow;
    allowBidderChange = params.allowBidderChange;
    allowVideoNumberSelection = params.allowVideoNumberSelection;
    screenSetUp = params.screenSetUp;
    if (isDemo) {
        auctionFinishMess1 = QStringLiteral("Auction finished , click the 'Reset Auction' button in");
        auctionFinishMess2 = QStringLiteral("the 'Settings/Misc.' tab to reload the lots.");
    } else {
        auctionFinishMess1 = QStringLiteral("Auction finished");
        auctionFinishMess2 = QString("");
    }
    useSend2RingMess = QStringLiteral("Use the 'SEND TO RING' button to start selling a lot.");
    theAreNoLotsMess =
        QStringLiteral("There are no lots in the database, use the 'Add' button in the 'Lots' panel aside.");
    defaultAuctioneername = params.defaultDemoName;
    defaultPassword = params.defaultDemoPwd;

    colorBlack = Qt::black;
    colorWhite = Qt::white;
    colorGreen = QColor(0, 255, 0);
    colorNavyBlue = QColor(0, 0, 128);
    colorOlive = QColor(128, 128, 0);
    colorRed = QColor(255, 0, 0);
    colorBlue = QColor(0, 0, 255);
    colorMainBG = colorWhite;
    colorMainFG = colorBlack;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorMainBG);
    pal.setColor(QPalette::WindowText, colorMainFG);
    setPalette(pal);
    fontArial10 = Look::pixelFont(QStringLiteral("Arial"), 10);
    fontArial12 = Look::pixelFont(QStringLiteral("Arial"), 12);
    fontArial12B = Look::pixelFont(QStringLiteral("Arial"), 12, true);
    fontArial16B = Look::pixelFont(QStringLiteral("Arial"), 16, true);
    fontCourier10 = Look::pixelFont(QStringLiteral("Courier"), 10);
    fontCourier12 = Look::pixelFont(QStringLiteral("Courier"), 12);
    fontCourier15 = Look::pixelFont(QStringLiteral("Courier"), 15);
    fontCourierBold24 = Look::pixelFont(QStringLiteral("Courier"), 24, true);

    eventNo = params.eventNo;
    localBaseDir1 = eventNo + QDir::separator() + QStringLiteral("Small") + QDir::separator();
    localBaseDir2 = eventNo + QDir::separator() + QStringLiteral("XLarge") + QDir::separator();
    // A folder that cannot be made ends the start-up with its error box and status 1.
    if (const QString dirError = createLocalImgDirs(localBaseDir1, localBaseDir2); !dirError.isEmpty())
        return dirError;
    imgmgr = std::make_unique<ImgMgr>(this, serverBaseURL, localBaseDir1, localBaseDir2, imgMgrDebugFlags);
    imgNoImage = imgmgr->getImage(this, QStringLiteral("../logos/noimage.gif"));
    imgNAO = imgmgr->getImage(this, imageFileNameNAO);

    soundsKVT = new SoundsKVT(serverBaseURL, this);
    soundsKVT->loadLoopSound(QStringLiteral("silence"), QStringLiteral("silence.au"));
    for (const char *name : {"bidderin", "bid", "internetbid", "auctioneerout"})
        soundsKVT->loadSound(QLatin1String(name), QLatin1String(name) + QStringLiteral(".au"));

    panelIntro =
        new MsgPanel(this, QString(), true, 5, 30, width() - 10, height() - 35, colorMainBG, colorMainFG);
    panelIntro->setViewerShownQuery([this] { return panelAuctionViewerShown(); });
    panelIntro->setMessages(QStringLiteral("Loading ..."), QString(""));
    panelIntro->show();

    echoInterval = params.echoInterval;
    echoTimeout = params.echoTimeout;
    location = params.location;

    // The server connection's parameters, kept for doInit.
    serverHostParam = params.serverHost;
    serverIPParam = params.serverIP;
    serverBasePortParam = params.serverBasePort;
    iBuffSizeParam = params.iBuffSize;
    oBuffSizeParam = params.oBuffSize;
    init0Done = true;
    return QString();
}

void AuctioneerApplet::start()
{
    anchorpointFrame = this;
    if (soundsKVT)
        soundsKVT->playLoopSound(QStringLiteral("silence"));
    if (initDone) {
        doStart();
        return;
    }
    // Widgets are built on the GUI thread; the slow parts of the build (the auction information page) run
    // on a worker thread of their own.
    QMetaObject::invokeMethod(
        this,
        [this] {
            doInit();
            doStart();
        },
        Qt::QueuedConnection);
}

void AuctioneerApplet::stop()
{
    if (init0Done && soundsKVT)
        soundsKVT->stopSound(QStringLiteral("silence"));
    if (!initDone)
        return;
    // The program ends next: the session's threads are ended here, so that what they print last is in the
    // run log before it closes, and the Terminate gets its moment to leave.
    panelLogin->shutdownSession();
    if (cdThreadPanel0 && cdThreadPanel0->isRunning())
        cdThreadPanel0->stopThread();
    if (panelRing && panelRing->cdThread && panelRing->cdThread->isRunning())
        panelRing->cdThread->stopThread();
    showLoginGUI();
}

void AuctioneerApplet::doInit()
{
    panelLogin = new PanelLogin(this, this);
    panelLogin->hide();
    QString host = serverHostParam;
    if (host.isEmpty())
        host = QUrl(serverBaseURL).host();
    panelLogin->serverHost = host;
    panelLogin->serverIP = serverIPParam;
    panelLogin->serverBasePort = serverBasePortParam;
    panelLogin->iBufferSize = iBuffSizeParam;
    panelLogin->oBufferSize = oBuffSizeParam;
    SessionSettings &s = panelLogin->settings;
    s.auctioneerVer = auctioneerVer;
    s.auctioneerSubVer = auctioneerSubVer;
    s.useRandomPort = useRandomPort;
    s.maxTrials = maxTrials;
    s.sleepTimeBetweenFailures = sleepTimeBetweenFailures;
    s.location = location;
    s.eventNo = eventNo;
    s.zipAuctionState = zipAuctionState;
    s.remindWelcomeMessages = remindWelcomeMessages;
    s.isDemo = isDemo;
    s.echoInterval = echoInterval;
    s.echoTimeout = echoTimeout;
    s.downloadURL = downloadURL;
    if (aucUtils && !aucUtils->baLoginName.isEmpty()) {
        s.bridgeConfigured = !aucUtils->bridgeAucServerIPStr.isEmpty();
    }
    panelLogin->defaultName = s.bridgeConfigured && aucUtils ? aucUtils->baLoginName : defaultAuctioneername;
    panelLogin->defaultPassword = s.bridgeConfigured && aucUtils ? aucUtils->baPassword : defaultPassword;
    panelLogin->paramsLoadedFrom = serverBaseURL;
    panelLogin->setAuctioneerLoginAndPassword();

    // The auction information is read off the GUI thread and shown when it arrives.
    const int basePort = panelLogin->serverBasePort;
    auctionInfoThread = std::thread([this, host, basePort] {
        const QString info = getAuctionInfo(host, basePort);
        if (!info.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, info] { panelLogin->showAuctionInfo(info); }, Qt::QueuedConnection);
    });

    panel0 = new MsgPanel(this, QString(), true, 5, 30, 510, height() - 35, colorMainBG, colorMainFG,
                          imageFileNameNAO, 0, 0, 0, 0, true, false, true);
    panel0->setViewerShownQuery([this] { return panelAuctionViewerShown(); });
    panel0->setMessageImageNotReady(
        QStringLiteral("One moment please...\nItem currently selling is not available online!"));
    panel0->showImage(false);
    panel0->setMessage(useSend2RingMess);
    panel0->hide();
    const int W = panel0->width(), H = panel0->height();
    auto centredLabel = [&](int y) {
        auto *l = new QLabel(panel0);
        l->setGeometry(20, y, W - 40, 20);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(fontArial12B);
        l->setTextFormat(Qt::PlainText);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->hide();
        return l;
    };
    lblPanel0TimeLeftText = centredLabel(40);
    lblPanel0TimeLeft = centredLabel(60);
    btPanel0TimeLeft = new QPushButton(QStringLiteral("Time Left"), panel0);
    btPanel0TimeLeft->setGeometry(W / 2 - 50, 80, 100, 20);
    btPanel0TimeLeft->hide();
    connect(btPanel0TimeLeft, &QPushButton::clicked, this, [this] { action(btPanel0TimeLeft); });
    cdThreadPanel0 = new CountDownThread(false, panel0, lblPanel0TimeLeftText, lblPanel0TimeLeft, true, this);
    btPanel0NAO = new QPushButton(strSwitchToOnlineSale, panel0);
    btPanel0NAO->setGeometry(W / 2 - 70, H - 30, 140, 20);
    btPanel0NAO->hide();
    connect(btPanel0NAO, &QPushButton::clicked, this, [this] { action(btPanel0NAO); });
    lblPanel0NAO = new QLabel(QStringLiteral("(i.e. Not Available Online)"), panel0);
    lblPanel0NAO->setFont(fontArial10);
    const int naoX = btPanel0NAO->x() + btPanel0NAO->width() + 5;
    lblPanel0NAO->setGeometry(naoX, btPanel0NAO->y() + 2, W - 25 - naoX, 16);
    lblPanel0NAO->hide();

    ringHost = std::make_unique<AppletRingHost>(*this);
    panelRing = new PanelRing(this, *ringHost, true, height());
    panelRing->hide();
    for (const QString &inc : std::as_const(increments))
        if (Utils::getdouble(inc) > 0)
            panelRing->addIncrementToTable(Utils::getdouble(inc));

    panelsX = ringWidth + 15;
    panelsY = 50;
    panelsW = width() - ringWidth - 20;
    panelsH = height() - 55;
    lotsHost = std::make_unique<AppletLotsHost>(*this);
    panelLots = new PanelLots(this, *lotsHost, panelsX, panelsY, panelsW, panelsH);
    panelLots->hide();
    groupsHost = std::make_unique<AppletGroupsHost>(*this);
    panelGroups = new PanelGroups(this, *groupsHost, panelsX, panelsY, panelsW, panelsH);
    panelGroups->hide();
    allUsersHost = std::make_unique<AppletAllUsersHost>(*this);
    panelAllUsers = new PanelAllUsers(this, *allUsersHost, panelsX, panelsY, panelsW, panelsH);
    panelAllUsers->hide();
    usersHost = std::make_unique<AppletUsersHost>(*this);
    panelUsers = new PanelUsers(this, *usersHost, panelsX, panelsY, panelsW, panelsH);
    panelUsers->hide();
    settingsHost = std::make_unique<AppletSettingsHost>(*this);
    panelSettings = new PanelSettings(this, *settingsHost, panelsX, panelsY, panelsW, panelsH);
    panelSettings->hide();
    tabsRight = new Tabs(this, 5, ringWidth + 10, 30, width() - ringWidth - 15, 20);
    tabsRight->setViewerShownQuery([this] { return panelAuctionViewerShown(); });
    tabsRight->addTab(QStringLiteral("Lots"), panelLots);
    tabsRight->addTab(QStringLiteral("Groups"), panelGroups);
    tabsRight->setGroupsPage(panelGroups, [this] { panelGroups->initDisplay(); });
    tabsRight->addTab(showNBPLABEL ? QStringLiteral("Participants") : QStringLiteral("Messages"), panelUsers);
    tabsRight->addTab(remAuthEnabled ? QStringLiteral("On Behalf") : QStringLiteral("All Users"),
                      panelAllUsers);
    tabsRight->addTab(QStringLiteral("Settings/Misc."), panelSettings);
    tabsRight->hide();
    initDone = true;
}

void AuctioneerApplet::doStart()
{
    if (panelIntro)
        panelIntro->hide();
    panel0->hide();
    if (panelRing)
        panelRing->hide();
    tabsRight->hideAll();
    panelLogin->disconnectFromServer(true, false);
    panelLogin->showForm();
    panelLogin->focusName();
    cdThreadPanel0->setDoRound(false);
    if (panelRing->cdThread)
        panelRing->cdThread->setDoRound(false);
    AucUtils::printLine(QStringLiteral("CountDownThread.doRound set to false"));
}

void AuctioneerApplet::showLoginGUI()
{
    if (panelAuctionViewerShown())
        toNormalMode();
    if (panelIntro)
        panelIntro->hide();
    if (!panelLogin)
        return;
    panelLogin->showForm();
    panelLogin->focusName();
    cdThreadPanel0->setTimeLeft(0, QString(""));
    btPanel0TimeLeft->hide();
    panel0->hide();
    if (panelRing) {
        if (panelRing->cdThread)
            panelRing->cdThread->setTimeLeft(0, QString(""));
        panelRing->positionTimeLeft(1);
        panelRing->hide();
    }
    tabsRight->hideAll();
}

void AuctioneerApplet::logout()
{
    showLoginGUI();
    if (auto t = panelLogin->inputThread(); t && t->isRunning())
        t->stopThread();
    else
        panelLogin->disconnectFromServer(true, false);
    if (aucUtils)
        aucUtils->shutDownAllClients();
}

bool AuctioneerApplet::isConnected() const
{
    return panelLogin && panelLogin->connected.load();
}

bool AuctioneerApplet::action(QObject *source)
{
    if (source && source == btPanel0TimeLeft) {
        int idx;
        int count;
        {
            auto lock = data->lock();
            idx = data->currLotIdx;
            count = int(data->vtLots.size());
        }
        if (idx != -1 && (idx < 0 || idx >= count))
            popDialog(QStringLiteral("LYou can't set the Time Left, the Auction is finished."));
        else
            TimeLeftDialog::start(dialogHost(), QStringLiteral("Time Left"));
        return true;
    }
    if (source && source == btPanel0NAO) {
        bool nao;
        {
            auto lock = data->lock();
            nao = data->isNAO;
        }
        panelLogin->writeToServer(QChar(0xD1) + (nao ? QStringLiteral("no") : QStringLiteral("yes")));
        return true;
    }
    return false;
}

QString AuctioneerApplet::getAuctionInfo(const QString &host, int basePort)
{
    const QString address = QStringLiteral("http://") + host + QStringLiteral(":") +
                            Utils::decimal(basePort + 1) + QStringLiteral("/?todo=getAuctionInfo");
    QStringList lines;
    SvrUtils::Limits limits;
    limits.connectTimeoutMs = 5000;
    limits.totalTimeoutMs = 15000;
    limits.maxBytes = 1024 * 1024;
    const QString error = SvrUtils::fetchFileHTTP(address, 10000, QString(), &lines, nullptr, limits);
    if (!error.isEmpty()) {
        AucUtils::printLine(QStringLiteral("Cannot load ") + address + QStringLiteral(": ") + error);
        return QStringLiteral("Cannot access the Korvantis server to obtain the Auction information:\n") +
               error;
    }
    return auctionInfoText(lines, useRandomPort, panelLogin ? panelLogin->serverIP : QString(), basePort);
}

QString AuctioneerApplet::auctionInfoText(const QStringList &lines, bool randomPort, const QString &ip,
                                          int basePort)
{
    QString text;
    for (const QString &l : lines)
        text += l + QLatin1Char('\n');
    if (Utils::trim(text).isEmpty())
        text = QStringLiteral("\n\n\n");
    const QString opening = QStringLiteral(
        "\nNote: if you are behind a proxy/firewall, make sure it allows outgoing TCP connections to IP ");
    if (randomPort)
        text += opening + ip + QStringLiteral(" and to any random port.");
    else
        text += opening + ip + QStringLiteral(", ports ") + Utils::decimal(basePort - 1) +
                QStringLiteral(" and ") + Utils::decimal(basePort + 1) + QStringLiteral(".");
    return text;
}

bool AuctioneerApplet::event(QEvent *e)
{
    if (e->type() != ImageReadyEvent::TYPE)
        return QWidget::event(e);
    if (const auto *ready = dynamic_cast<ImageReadyEvent *>(e))
        imageReady(ready->argument);
    return true;
}

void AuctioneerApplet::imageReady(const QString &file)
{
    const QString lots = QStringLiteral("../lots/");
    auto repaintRing = [this] {
        if (!panelRing)
            return;
        panelRing->update(panelRing->r2);
        panelRing->panelControl->update();
        panelRing->panelImage->update();
    };
    PanelAuctionViewer *viewer = panelAuctionViewerShown() ? panelAuctionViewer : nullptr;
    const bool slideShow = viewer && viewerHost->slideShow();
    if (file == ImageReadyEvent::NOT_KNOWN) {
        repaintRing();
        if (slideShow)
            viewer->repaintImage();
        if (panelLots)
            panelLots->repaintImage();
        return;
    }
    // The slide show's pictures are the viewer's alone.
    if (slideShow) {
        viewer->repaintImage();
        return;
    }
    auto shows = [&file](const QString &name) {
        return file.compare(name, Qt::CaseInsensitive) == 0 || Utils::isMultiImagesSameSet(file, name);
    };
    bool viewerFirst = false;
    bool ring = false;
    bool lotsTab = false;
    {
        auto lock = data->lock();
        if (data->inRange(data->currLotIdx)) {
            const Lot &current = *data->vtLots.at(data->currLotIdx);
            const QString small = Utils::trim(current.smallimage);
            viewerFirst =
                viewer && !localBaseDir2.isEmpty() && (shows(localBaseDir2 + small) || current.isGroup());
            ring = shows(lots + small) || current.isGroup();
        }
        if (panelLots)
            if (const auto selected = panelLots->getSelectedLot())
                lotsTab = shows(lots + Utils::trim(selected->smallimage));
    }
    if (viewerFirst)
        viewer->repaintImage();
    if (ring) {
        repaintRing();
        if (viewer && !viewerFirst)
            viewer->repaintImage();
    }
    if (lotsTab)
        panelLots->repaintImage();
}

void AuctioneerApplet::remindAuctioneerAboutWelcomeMessages()
{
    QStringList welcome;
    {
        auto lock = data->lock();
        for (const QString &m : std::as_const(data->vtMess)) {
            const QString t = Utils::trim(m);
            if (t.size() > 1 && t.startsWith(QLatin1Char('+')))
                welcome.append(t.mid(1));
        }
    }
    if (welcome.isEmpty()) {
        popDialog(
            QStringLiteral("L") +
            QStringLiteral("\nREMINDER:\nThere are no bidder login welcome messages defined.\n\nBidder login "
                           "welcome messages are optional, if you want to add one, goto the Participants "
                           "panel, enter a message in the input box and click the Add button to its right (A "
                           "bidder login welcome message must start with a + sign)."));
        return;
    }
    const qsizetype n = welcome.size();
    QString text = QStringLiteral("\nREMINDER:\nThe following ") +
                   (n > 1 ? Utils::decimal(n) + QStringLiteral(" messages") : QStringLiteral("message")) +
                   QStringLiteral(" will be ") + QStringLiteral("used as bidder login welcome message") +
                   (n > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(":\n");
    for (qsizetype i = 0; i < n; ++i)
        text += (n > 1 ? Utils::decimal(i + 1) + QStringLiteral(") ") : QString()) + welcome.at(i) +
                QLatin1Char('\n');
    text += QStringLiteral("\n") +
            QStringLiteral(
                "To add or delete bidder login welcome messages, goto the Participants panel:\n-- to add a "
                "bidder login welcome message, enter a message in the input box and click the Add button "
                "to its right (A bidder login welcome message must start with a + sign).\n-- to delete a "
                "bidder login welcome message, select a message starting with the + sign and hit the Del "
                "key.");
    popDialog(QStringLiteral("L") + text);
}

bool AuctioneerApplet::panelAuctionViewerShown() const
{
    return viewerShown.load();
}

void AuctioneerApplet::updatePanelAllUsersDisplay(char16_t code)
{
    if (!panelAllUsers || !tabsRight)
        return;
    const bool afterState = code == Opcodes::auctionState;
    auto fill = [this](PanelAllUsers *page, bool withProgress) {
        page->fillRegUsersList(withProgress && panelIntro ? panelIntro->lblMess1 : nullptr,
                               withProgress && panelIntro ? panelIntro->lblMess2 : nullptr);
        page->displayRegUserCount();
        if (page->liRegBidders->countItems() > 0) {
            page->liRegBidders->select(0);
            page->liRegBidders->makeVisible(0);
        }
        page->displaySelectedRegUser();
        page->fillBehalfList();
    };
    auto lock = data->lock();
    if (!remAuthEnabled) {
        if (afterState)
            fill(panelAllUsers, true);
        return;
    }
    // The tab's title says whether the server's authentication of bidders is ignored: a new page takes
    // the old one's place under the new title.
    const QString text =
        data->remAuthEnabledIgnore ? QStringLiteral("All Users") : QStringLiteral("On Behalf");
    PanelAllUsers *old = panelAllUsers;
    const bool wasVisible = old->isVisible();
    auto *page = new PanelAllUsers(this, *allUsersHost, panelsX, panelsY, panelsW, panelsH);
    page->hide();
    fill(page, afterState && text == QLatin1String("All Users"));
    tabsRight->replaceTab(old, page, text);
    panelAllUsers = page;
    page->setVisible(wasVisible);
    old->hide();
    old->deleteLater();
}

void AuctioneerApplet::toNormalMode()
{
    viewerShown.store(false);
    appletDialogHost->viewerLeft();
    if (aucUtils && !aucUtils->titleSave.isNull())
        setWindowTitle(aucUtils->titleSave);
    if (panelAuctionViewer) {
        panelAuctionViewer->stopScrolling();
        panelAuctionViewer->hide();
    }
    int idx, count;
    {
        auto lock = data->lock();
        idx = data->currLotIdx;
        count = int(data->vtLots.size());
    }
    if (idx >= 0 && idx < count && panelRing)
        panelRing->show();
    else if (panel0)
        panel0->showPanel();
    if (tabsRight) {
        tabsRight->showBar();
        tabsRight->showPanel(panelSettings);
    }
    if (panelSettings) {
        panelSettings->showFirstPage();
        if (panelSettings->ps1->cbxAuctionViewer)
            panelSettings->ps1->cbxAuctionViewer->setChecked(false);
    }
    setFixedSize(1024, 585);
    setGeometry(30, 10, 1024, 585);
}

void AuctioneerApplet::toAuctionViewerMode()
{
    if (!initDone)
        return;
    QString auctionTitle;
    QString sellingCurrency;
    {
        auto lock = data->lock();
        auctionTitle = data->auctionTitle;
        sellingCurrency = data->currency;
    }
    if (aucUtils)
        aucUtils->titleSave = windowTitle().isNull() ? QString("") : windowTitle();
    QString title = QString("");
    if (!auctionTitle.isEmpty()) {
        title = auctionTitle + QStringLiteral("  /  Selling currency: ") + sellingCurrency;
        title.replace(QStringLiteral("<br>"), QStringLiteral(" / "));
        title.replace(QStringLiteral("<BR>"), QStringLiteral(" / "));
    }
    setWindowTitle(title);
    const QRect screenArea = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    const int W = screenArea.width();
    const int H = screenArea.height();
    if (!panelAuctionViewer) {
        viewerHost = std::make_unique<AppletViewerHost>(*this);
        panelAuctionViewer = new PanelAuctionViewer(this, *viewerHost, 0, 0, W, H);
        panelAuctionViewer->hide();
    }
    viewerShown.store(true);
    if (panel0)
        panel0->hide();
    if (panelRing)
        panelRing->hide();
    if (tabsRight)
        tabsRight->hideAll();
    // The window keeps a fixed size in either layout.
    setFixedSize(W, H);
    setGeometry(0, 0, W, H);
    const bool slideShow = viewerHost->slideShow();
    if (slideShow)
        panelAuctionViewer->determineSlideShowFirstLotIdxAndInterval();
    panelAuctionViewer->setImageConstants();
    panelAuctionViewer->show();
    panelAuctionViewer->raise();
    panelAuctionViewer->initDisplay();
    if (slideShow)
        panelAuctionViewer->startScrolling();
}

QString AuctioneerApplet::createLocalImgDirs(const QString &smallDir, const QString &xLargeDir)
{
    const struct
    {
        QString dir;
        const char *what;
    } dirs[] = {{smallDir, "small"}, {xLargeDir, "XLarge"}};
    for (const auto &d : dirs) {
        if (QDir(d.dir).exists())
            continue;
        if (!QDir().mkpath(d.dir))
            return QStringLiteral("Cannot create local directory ") + d.dir + QStringLiteral(" for local ") +
                   QLatin1String(d.what) + QStringLiteral(" images: the folder cannot be made");
    }
    return QString();
}

// ---- display operation ------------------------------------------------------------------------------

void AuctioneerApplet::popDialog(const QString &text)
{
    if (panelAuctionViewerShown() || text.isEmpty())
        return;
    const QChar c = text.at(0);
    const QString rest = text.mid(1);
    auto field = [&text](int i) {
        const QStringList f = text.split(QLatin1Char('|'));
        return i < f.size() ? f.at(i) : QString();
    };
    const QString confirm = QStringLiteral("Confirm");
    switch (c.unicode()) {
    case 'L':
        MessageOkThread(dialogHost(), QString(""), rest, true, false, true, false).start();
        return;
    case 0x92:
        MessageOkThread(dialogHost(), QStringLiteral("Message From Auctioneer"), rest, true, false, false,
                        true)
            .start();
        return;
    case 0xB8:
        MessageOkThread(dialogHost(), QStringLiteral("Message From Server"), rest, true, false, false, true)
            .start();
        return;
    case 'M': {
        const QStringList f = rest.split(QLatin1Char('|'));
        MessageYesNoThread(dialogHost(), confirm, f.value(0), QStringLiteral("forwardToAllBidders"),
                           f.value(1))
            .start();
        return;
    }
    case '/':
        if (!confirmUndo)
            undoLotStatus(rest);
        else
            MessageYesNoThread(dialogHost(), confirm, field(1), QStringLiteral("undoLotStatus"), rest)
                .start();
        return;
    case '&':
        if (!confirmUndo)
            undoLotBid(rest);
        else
            MessageYesNoThread(dialogHost(), confirm, field(3), QStringLiteral("undoLotBid"), rest).start();
        return;
    case '!':
        MessageYesNoThread(dialogHost(), confirm, field(3), QStringLiteral("deleteOffer"), rest).start();
        return;
    case 'N':
        MessageYesNoThread(
            dialogHost(), confirm,
            QStringLiteral("\nAre you sure you want to generate the catalogs and the html files for "
                           "all lots ?\n\n") +
                QStringLiteral("This will immediately logout all bidders and log you out upon "
                               "completion.\n") +
                QStringLiteral("Proceed ?\n\n"),
            QStringLiteral("genAllHtml"), QString(""))
            .start();
        return;
    case 0xAF:
        MessageYesNoThread(dialogHost(), QStringLiteral("Logout ALL Guest bidders?"),
                           QStringLiteral("Are you sure you want to Logout ALL Guest bidders?"),
                           QStringLiteral("logoutAllGuestBidders"), rest)
            .start();
        return;
    case 0xB0:
        MessageYesNoThread(dialogHost(), QStringLiteral("Disable all future Guest login?"),
                           QStringLiteral("Are you sure you want to disable ALL future Guest login?"),
                           QStringLiteral("disableGuestLogin"), rest)
            .start();
        return;
    case 'b':
        MessageYesNoThread(
            dialogHost(), QStringLiteral("End Auction?"),
            QStringLiteral("Are you sure you want to end the auction?") +
                (isDemo ? QString()
                        : QStringLiteral("\nAfter ending the auction you won't be able to restart it.")),
            QStringLiteral("endAuction"), QString(""))
            .start();
        return;
    default:
        return;
    }
}

void AuctioneerApplet::popMessageOK(const QString &text)
{
    MessageOkThread(dialogHost(), QString(""), text, true, false, true, false).start();
}

void AuctioneerApplet::popWideMessageOK(const QString &text)
{
    MessageOkThread(dialogHost(), QString(""), text, true, true, true, false).start();
}

bool AuctioneerApplet::okToPop(const QString &text)
{
    const QString up = text.toUpper();
    if (up.endsWith(QLatin1String("POPCWH")) || up.endsWith(QLatin1String("POPCHOICEWINNERHELP")))
        return false;
    if ((text.contains(QLatin1String("Sorry your last bid (")) ||
         text.contains(QLatin1String("Sorry the last bid ("))) &&
        text.contains(QLatin1String(") for lot ")) && text.contains(QLatin1String(" was late.")))
        return false;
    return true;
}

void AuctioneerApplet::askIfDownloadNow(const QString &question)
{
    MessageYesNoThread(dialogHost(), QStringLiteral("Confirm"), question,
                       QStringLiteral("downloadGavelstand"), QString(""))
        .start();
}

void AuctioneerApplet::confirmUnMemorizeGroup(const QString &lotNo)
{
    MessageYesNoThread(dialogHost(), QStringLiteral("Confirm"),
                       QStringLiteral("Are you sure you want to unMemorize Group Or Set starting at lot ") +
                           lotNo + QStringLiteral(" ?"),
                       QStringLiteral("unMemorizeGroup"), QChar(0xA6) + lotNo)
        .start();
}

namespace {

QString fieldOf(const QString &data, int i)
{
    const QStringList f = data.split(QLatin1Char('|'));
    return i < f.size() ? f.at(i) : QString();
}

} // namespace

void AuctioneerApplet::undoLotStatus(const QString &d)
{
    // The request carries the password: it is written to the server only, never logged.
    panelLogin->writeToServer(QStringLiteral("/") + fieldOf(d, 0) + DL + panelLogin->auctioneername() + DL +
                              panelLogin->password() + DL);
}

void AuctioneerApplet::undoLotBid(const QString &d)
{
    panelLogin->writeToServer(QStringLiteral("&") + fieldOf(d, 0) + DL + fieldOf(d, 1) + DL + fieldOf(d, 2) +
                              DL + panelLogin->auctioneername() + DL + panelLogin->password() + DL);
}

void AuctioneerApplet::deleteOffer(const QString &d)
{
    panelLogin->writeToServer(QStringLiteral("!") + fieldOf(d, 0) + DL + fieldOf(d, 1) + DL + fieldOf(d, 2) +
                              DL + panelLogin->auctioneername() + DL + panelLogin->password() + DL);
}

void AuctioneerApplet::forwardToAllBidders(const QString &d)
{
    panelLogin->writeToServer(QStringLiteral("ML") + QStringLiteral("Message from Auctioneer:\n") + d);
}

void AuctioneerApplet::genAllHtml()
{
    panelLogin->writeToServer(QStringLiteral("N") + panelLogin->auctioneername() + DL +
                              panelLogin->password() + DL);
}

void AuctioneerApplet::logoutAllGuestBidders(const QString &d)
{
    panelLogin->writeToServer(QChar(0xAF) + d);
}

void AuctioneerApplet::disableGuestLogin(const QString &d)
{
    panelLogin->writeToServer(QChar(0xB0) + d);
}

void AuctioneerApplet::endAuction()
{
    // The ring's automatic image scrolling stops with its check box.
    if (panelRing && panelRing->panelControl && panelRing->panelControl->cbxScrollImages)
        panelRing->panelControl->cbxScrollImages->setChecked(false);
    panelLogin->writeToServer(QStringLiteral("b"));
    if (panelSettings)
        panelSettings->ps1->endAuctionRequested();
}

void AuctioneerApplet::uncheckDisableGuestLogin()
{
    if (panelUsers)
        panelUsers->setDisableGuestLoginChecked(false);
}

void AuctioneerApplet::openDownloadPage()
{
    if (aucUtils)
        aucUtils->popDocumentAbsolute(downloadURL);
}

void AuctioneerApplet::popPasswordDocument(const QString &page)
{
    // One way for every page whose address carries the password: a short-lived local page forwards to it.
    if (aucUtils)
        aucUtils->popDocumentWithPassword(page);
}

DialogHost &AuctioneerApplet::dialogHost()
{
    return *appletDialogHost;
}

PreloadHost &AuctioneerApplet::preloadHost()
{
    if (!appletPreloadHost)
        appletPreloadHost = std::make_unique<AppletPreloadHost>(*this);
    return *appletPreloadHost;
}

// ---- session side -----------------------------------------------------------------------------------

Data &AuctioneerApplet::sessionData()
{
    return *data;
}

void AuctioneerApplet::showIntroMessages(const QString &first, const QString &second)
{
    if (!panelIntro)
        return;
    panelIntro->setMessages(first, second);
    panelIntro->showPanel();
}

void AuctioneerApplet::hideIntro()
{
    if (panelIntro)
        panelIntro->hide();
}

void AuctioneerApplet::hideSellingLayout()
{
    if (panel0)
        panel0->hide();
    if (panelRing)
        panelRing->hide();
    // The session has ended: no sale of the dialog can be made any more.
    closeSellSamePriceDialog();
}

void AuctioneerApplet::closeSellSamePriceDialog()
{
    SellSamePriceDialogThread *dialog = panelRing ? panelRing->sellSamePriceDialog.data() : nullptr;
    if (dialog && dialog->isDialogShown())
        dialog->closeDialog();
}

void AuctioneerApplet::waitForRingAction(int ms)
{
    // The ring is built before any session starts and lives as long as the window.
    if (panelRing && ms > 0)
        panelRing->actionMonitor().waitIdle(ms);
}

void AuctioneerApplet::showResetData(const QString &text)
{
    popDialog(text);
    panel0->setMessages(QStringLiteral("Please wait while the new data is being loaded ..."), QString(""));
    cdThreadPanel0->setTimeLeft(0, QString(""));
    btPanel0TimeLeft->hide();
    if (panelRing) {
        if (panelRing->cdThread)
            panelRing->cdThread->setTimeLeft(0, QString(""));
        panelRing->positionTimeLeft(1);
    }
    if (panelSettings)
        panelSettings->ps1->resetDataReceived();
}

QString AuctioneerApplet::readAuctionState(FrameInput &input, const QString &header)
{
    return dispatcher()->readAuctionState(input, header);
}

void AuctioneerApplet::processInput(QChar code, const QString &text, const MessageBatch *batch)
{
    dispatcher()->processInput(code.unicode(), text, batch ? &batch->texts : nullptr);
}

AuctioneerAppletDispatch *AuctioneerApplet::dispatcher()
{
    std::call_once(dispatchOnce, [this] {
        dispatchHost = std::make_unique<AppletDispatchHost>(*this);
        dispatch = std::make_unique<AuctioneerAppletDispatch>(*dispatchHost);
        dispatch->auctionFinishMess1 = auctionFinishMess1;
        dispatch->auctionFinishMess2 = auctionFinishMess2;
    });
    return dispatch.get();
}

std::optional<QString> AuctioneerApplet::getParameter(const QString &name) const
{
    if (!aucUtils)
        return std::nullopt;
    return aucUtils->getParameter(name);
}

bool AuctioneerApplet::getParamBoolean(const QString &name, bool defaultValue, const QString &yesText,
                                       const QString &noText)
{
    return PageParameters::boolean([this](const QString &n) { return getParameter(n); }, vtParams, name,
                                   defaultValue, yesText, noText);
}

void AuctioneerApplet::tellParam(const QString &name, const QString &value)
{
    PageParameters::tell(vtParams, name, value);
}

void AuctioneerApplet::tellParamMissing(const QString &name, const QString &value)
{
    PageParameters::tellMissing(vtParams, name, value);
}

void AuctioneerApplet::closeEvent(QCloseEvent *event)
{
    if (aucUtils) {
        event->ignore();
        aucUtils->windowClosing();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- the relay for bidder clients ----

BridgeAuc::Config AuctioneerApplet::bridgeAucConfig() const
{
    BridgeAuc::Config c;
    if (aucUtils) {
        c.address = aucUtils->bridgeAucServerIPStr;
        c.port = aucUtils->bridgeAucServerPort;
    }
    c.eventNo = eventNo;
    c.remoteKVTIP = serverIPParam;
    c.remoteKVTPort = serverBasePortParam;
    c.serverBaseURL = serverBaseURL;
    c.useCreditLimit = useCreditLimit;
    return c;
}

QString AuctioneerApplet::startBridgeAuc(const BridgeAuc::Config &config, const BridgeAuc::StatusFn &status)
{
    relayHost = std::make_unique<AppletRelayHost>(*this);
    auto relay = std::make_unique<BridgeAuc>(*relayHost, config);
    const QString error = relay->start(status);
    if (error.isEmpty())
        bridgeAuc = std::move(relay);
    return error;
}

void AuctioneerApplet::processDataFromServer(const QString &message)
{
    if (bridgeAuc)
        bridgeAuc->processDataFromServer(message);
}

void AuctioneerApplet::disconnectRelayBidders()
{
    if (bridgeAuc)
        bridgeAuc->disconnectAllBidders();
}

void AuctioneerApplet::createRemoteAuthentication()
{
    if (bridgeAuc)
        bridgeAuc->instantiateRemAuth();
}

void AuctioneerApplet::pushCurrentInfo()
{
    if (!aucUtils || !aucUtils->mustSendToClients())
        return;
    const QString info = data->getCurrentInfo();
    if (!info.isEmpty())
        aucUtils->writeLineToAllClients(info);
}

QString AuctioneerApplet::bidderInformation(const QString &name)
{
    auto lock = data->lock();
    const Data::BidderPtr record = data->getBidderData(name);
    return record ? PanelUsers::buildTextArea(*record) : name;
}

void AuctioneerApplet::showBidderInUsersTabs(const QString &name)
{
    if (!tabsRight)
        return;
    if (panelUsers && panelUsers->displayUser(name)) {
        tabsRight->showPanel(panelUsers);
        return;
    }
    if (panelAllUsers && panelAllUsers->displayUser(name))
        tabsRight->showPanel(panelAllUsers);
}
