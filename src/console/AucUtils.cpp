#include "AucUtils.h"

#include "AuctioneerApplet.h"
#include "BrowserControl.h"
#include "ConnectionManagerRR.h"
#include "DateTime.h"
#include "FetchImageDialogThread.h"
#include "ForwardingPage.h"
#include "GavelstandLogo.h"
#include "LogViewer.h"
#include "MBox.h"
#include "MsgPanel.h"
#include "PanelAuctionList.h"
#include "ReadAuctionListThread.h"
#include "ReadIndexHtmThread.h"
#include "ReaderMonitor.h"
#include "SvrUtils.h"
#include "SystemLog.h"
#include "Utils.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cstdio>
#include <cstdlib>

const QString AucUtils::explainParams =
    QStringLiteral("You may specify up to 2 optional parameters on the command line:\n"
                   "1) /help to display this help.\n\n"
                   "2) the configuration file name, if this parameter is not specified,\n"
                   "file qz.cfg will be assumed.\n\n"
                   "In the configuration file, blank lines and lines starting with a\n"
                   "semicolon are ignored.\n\n"
                   "The file must contain at least the first 2 parameters below.\n\n"
                   "1) The complete URL of the remote auction list file, for example:\n"
                   "AuctionListURL=http://www.korvantis-auctions.example/2/AuctionList.txt\n\n"
                   "2) The full path of the local browser, in double quotes when the path\n"
                   "holds blanks, for example:\n"
                   "BROWSER=\"/usr/bin/firefox\"\n\n"
                   "3) Optionally the word NOZIPAS, to receive the Auction State as plain\n"
                   "text instead of zipped. Zipped saves transfer time for auctions with\n"
                   "many lots and bidders; plain spares the compression work for small ones.\n"
                   "NOZIPAS");

namespace {

// A start-up reader runs on its own thread; the caller waits for its outcome at most waitMs, keeping
// the window painted meanwhile. A reader without outcome by then is cancelled and joined.
template <class Reader>
bool waitForOutcome(Reader &reader, ReaderMonitor &monitor, std::optional<QString> &outcome, int waitMs)
{
    using namespace std::chrono;
    std::unique_lock<std::mutex> lock(monitor.mutex);
    reader.start();
    const auto deadline = steady_clock::now() + milliseconds(waitMs);
    while (!outcome) {
        const auto now = steady_clock::now();
        if (now >= deadline)
            break;
        monitor.cv.wait_until(lock, std::min(deadline, now + milliseconds(50)));
        if (outcome)
            break;
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        lock.lock();
    }
    const bool got = outcome.has_value();
    lock.unlock();
    reader.stop();
    return got;
}

} // namespace

void AucUtils::printLine(const QString &text)
{
    Utils::printLine(text);
}

int AucUtils::readerWaitMs(int defaultMs)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue("GAVELSTAND_TEST_WAIT_MS", &ok);
    return ok && v > 0 ? v : defaultMs;
}

AucUtils::AucUtils(AuctioneerApplet *controller) : controller(controller)
{
    setDefaults();
    if (controller && !controller->aucUtils)
        controller->aucUtils = this;
}

AucUtils::AucUtils(const QStringList &arguments)
{
    setDefaults();
    controller = new AuctioneerApplet();
    ownsController = true;
    controller->auctioneerVer = AuctioneerApplet::version;
    controller->auctioneerSubVer = AuctioneerApplet::subVersion;
    buildWindow();

    // The run log comes first, so that everything the start-up says is in it.
    openSystemLog();

    bool help = false;
    if (!parseCommandLine(arguments, help)) {
        controller->show();
        messageErr(explainParams);
        endProgram(1);
    }
    if (configFileName.isEmpty())
        configFileName = QStringLiteral("qz.cfg");
    if (help) {
        controller->show();
        messageOK(explainParams);
        endProgram(0);
    }

    controller->serverBaseURL = QString("");
    controller->localBaseDir1 = QString("");
    controller->localBaseDir2 = QString("");
    browserPath = QString("");
    controller->isDemo = false;
    controller->zipAuctionState = true;
    aucServerIPStr = QString("");
    bridgeAucServerIPStr = QString("");

    const QString answer = readConfigFile(configFileName);
    if (!answer.isEmpty()) {
        controller->show();
        messageErr(answer);
        endProgram(1);
    }
}

AucUtils::~AucUtils()
{
    stopRostrumServer(); // it reads the controller's model
    if (ownsController)
        delete controller;
}

void AucUtils::setDefaults()
{
    windowX = 30;
    windowY = 10;
    windowWidth = 1024;
    windowHeight = 585;
    configFileName = QString("");
    aucServerPort = 1024;
    aucServerBackLog = 500;
    bridgeAucServerPort = 1024;
    syslogFile = QStringLiteral("syslog.txt");
}

void AucUtils::buildWindow()
{
    AuctioneerApplet *w = controller;
    w->setWindowTitle(QStringLiteral("Korvantis Gavelstand version ") + controller->auctioneerVer +
                      controller->auctioneerSubVer);
    w->setGeometry(windowX, windowY, windowWidth, windowHeight);
    w->setFixedSize(windowWidth, windowHeight);
    w->isApplication = true;
    w->aucUtils = this;
    w->anchorpointFrame = w;
    w->setWindowIcon(GavelstandLogo::icon());
}

bool AucUtils::parseCommandLine(const QStringList &arguments, bool &help)
{
    if (arguments.size() > 2)
        return false;
    bool haveFile = false;
    for (const QString &arg : arguments) {
        if (arg.compare(QStringLiteral("/help"), Qt::CaseInsensitive) == 0) {
            if (help)
                return false;
            help = true;
        } else {
            if (haveFile)
                return false;
            haveFile = true;
            configFileName = arg;
        }
    }
    return true;
}

void AucUtils::openSystemLog()
{
    syslogFile = SystemLog::logFileName(DateTime());
    QString error;
    syslog = SystemLog::create(syslogFile, closeFileAtEveryLine, error);
    if (!syslog)
        printLine(QStringLiteral("Error creating log file (") + syslogFile + QStringLiteral("): ") + error);
}

void AucUtils::endProgram(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    if (syslog)
        syslog->closeLogStream(); // everything printed so far reaches the file
    std::exit(status);
}

int AucUtils::messageBox(const QString &text, int width, int a, int b, const QString &title)
{
    const int x = controller ? controller->x() + a : a;
    const int y = controller ? controller->y() + b : b;
    MBox box(controller, MBox::OK, x, y, width, title, QString(""), text, true, MBox::defaultFont());
    return box.exec();
}

bool AucUtils::parseAddressPort(const QString &value, QString &address, int &port)
{
    if (value.count(u':') != 1)
        return false;
    const qsizetype colon = value.indexOf(u':');
    address = Utils::trim(value.left(colon));
    port = Utils::getPort(Utils::trim(value.mid(colon + 1)));
    return !address.isEmpty() && port >= 0;
}

QString AucUtils::processArg(const QString &line)
{
    const QString up = line.toUpper();
    AuctioneerApplet *c = controller;
    if (up.startsWith(QStringLiteral("AUCTIONLISTURL=")) && line.size() > 15) {
        const QString value = line.mid(15);
        const QString lower = value.toLower();
        if (!lower.startsWith(QStringLiteral("http://")) || lower.endsWith(u'/'))
            return QStringLiteral(
                "The AUCTIONLISTURL parameter must start with \"http://\" and end with a file name.");
        if (!SvrUtils::isValidURL(value))
            return QStringLiteral("The AUCTIONLISTURL parameter specifies an invalid URL: ") + value;
        if (c)
            c->auctionListURL = value;
        return QString();
    }
    if (up.startsWith(QStringLiteral("KVTURL=")) && line.size() > 7) {
        if (c && !c->serverBaseURL.isEmpty())
            return QString(); // the first KVTURL line wins
        const QString value = line.mid(7);
        const QString lower = value.toLower();
        if (!lower.startsWith(QStringLiteral("http://")) || !lower.endsWith(u'/'))
            return QStringLiteral("The KVTURL parameter must start with \"http://\" and end with \"/\".");
        if (!SvrUtils::isValidURL(value))
            return QStringLiteral("The KVTURL parameter specifies an invalid URL: ") + value;
        if (c)
            c->serverBaseURL = value;
        return QString();
    }
    if (up.startsWith(QStringLiteral("BROWSER=")) && line.size() > 8) {
        browserPath = line.mid(8);
        fileViewer = browserPath;
        BrowserControl::setWIN_PATH(browserPath);
        return QString();
    }
    if (up == QStringLiteral("LOCAL_IMG_NO_FLUSH")) {
        localImgNoFlush = true;
        return QString();
    }
    if (up == QStringLiteral("NOZIPAS")) {
        if (c)
            c->zipAuctionState = false;
        return QString();
    }
    if (up.startsWith(QStringLiteral("IMGMGRDF="))) {
        const int v = Utils::getint(line.mid(9));
        if (v < 0)
            return QStringLiteral("Invalid int value specified in parameter IMGMGRDF: ") + line;
        if (c)
            c->imgMgrDebugFlags = v;
        if (v > 0)
            printLine(QStringLiteral("imgMgrDebugFlags==") + QString::number(v));
        return QString();
    }
    if (up.startsWith(QStringLiteral("ROBOTBIDDER="))) {
        const int v = Utils::getint(line.mid(12));
        if (v < 0)
            return QStringLiteral("Invalid number specified in parameter ROBOTBIDDER: ") + line;
        if (c)
            c->robotBidder = v;
        if (v > 0)
            printLine(QStringLiteral("Robot Bidder ON: auctioneer will sell a lot after ") +
                      QString::number(v) + QStringLiteral(" bids."));
        return QString();
    }
    if (up.startsWith(QStringLiteral("AUCSERVER=")) && line.size() > 9) {
        if (line.size() == 10) {
            aucServerIPStr = QString("");
            return QString();
        }
        QString address;
        int port = -1;
        if (!parseAddressPort(line.mid(10), address, port))
            return QStringLiteral("The AUCSERVER parameter is invalid.");
        aucServerIPStr = address;
        aucServerPort = port;
        return QString();
    }
    if (up == QStringLiteral("HTTPHEADER")) {
        sendHttpHeader = true;
        return QString();
    }
    if (up.startsWith(QStringLiteral("BASERVER=")) && line.size() > 8) {
        if (line.size() == 9) {
            bridgeAucServerIPStr = QString("");
            return QString();
        }
        const QStringList parts = line.mid(9).split(u',');
        const QString invalid = QStringLiteral("The BASERVER parameter is invalid.");
        QString address;
        int port = -1;
        if (!parseAddressPort(parts.value(0), address, port))
            return invalid;
        const QString name = Utils::trim(parts.value(1));
        const QString nameError = Utils::isValidBridgeAuctioneerName(name);
        if (!nameError.isEmpty())
            return invalid + QStringLiteral("\nInvalid Bridge Auctioneer login name.\n") + nameError;
        const QString password = Utils::trim(parts.value(2));
        if (password.isEmpty())
            return invalid + QStringLiteral("\n") +
                   QStringLiteral("Bridge Auctioneer password not specified");
        const QString passwordError = Utils::validPassword(password);
        if (!passwordError.isEmpty())
            return invalid + QStringLiteral("\nInvalid Bridge Auctioneer password.\n") + passwordError;
        bridgeAucServerIPStr = address;
        bridgeAucServerPort = port;
        baLoginName = name;
        baPassword = password;
        return QString();
    }
    return QStringLiteral("Invalid parameter: ") + line;
}

namespace {

// The lines of a configuration file, or the reason it cannot be read.
bool readLines(const QString &name, QStringList &lines, QString &error)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return false;
    }
    constexpr qint64 maxBytes = 1024 * 1024;
    if (f.size() > maxBytes) {
        error = QStringLiteral("the file is larger than 1 MiB");
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return false;
    }
    lines = AucUtils::configLines(bytes);
    return true;
}

} // namespace

QStringList AucUtils::configLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString AucUtils::readConfigFile(const QString &name)
{
    QStringList lines;
    QString error;
    if (!readLines(name, lines, error))
        return QStringLiteral("Error reading configuration file ") + name + QStringLiteral(": ") + error;
    return readConfigLines(lines);
}

QString AucUtils::readConfigLines(const QStringList &lines)
{
    for (const QString &raw : lines) {
        const QString line = Utils::trim(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const QString answer = processArg(line);
        if (!answer.isEmpty())
            return answer + QStringLiteral("\n\n") + explainParams;
    }
    return QString();
}

QString AucUtils::readConfigFileKVTURL(QStringList &list)
{
    QStringList lines;
    QString error;
    if (!readLines(configFileName, lines, error))
        return QStringLiteral("Error in reading file ") + configFileName +
               QStringLiteral(" to collect the KVTURL parameters.");
    collectKVTURLs(lines, list);
    return QString();
}

namespace {

// Where key (upper case) first occurs in text compared in upper case, or -1. Each character is
// upper-cased on its own: upper-casing the whole text lengthens it at a ligature or a sharp s, and
// a position found in that copy would cut the text after the key in the wrong place.
qsizetype indexOfUpperCased(const QString &text, const QString &key)
{
    for (qsizetype at = 0; at + key.size() <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < key.size() && text.at(at + i).toUpper() == key.at(i))
            ++i;
        if (i == key.size())
            return at;
    }
    return -1;
}

} // namespace

void AucUtils::collectKVTURLs(const QStringList &lines, QStringList &list)
{
    static const QString key = QStringLiteral("KVTURL=");
    for (const QString &raw : lines) {
        const QString line = Utils::trim(raw);
        const qsizetype at = indexOfUpperCased(line, key);
        if (at < 0 || at + key.size() >= line.size())
            continue;
        const QString value = line.mid(at + key.size());
        const qsizetype slash = value.lastIndexOf(u'/');
        if (slash <= 0)
            continue;
        list.append(value.left(slash + 1));
    }
}

QString AucUtils::getUserSelectedAuction2(PanelAuctionList *window)
{
    const QString first = QStringLiteral("Obtaining the list of available auctions from ") +
                          controller->auctionListURL + QStringLiteral("  please wait...");
    window->setProgress(first);
    printLine(first);
    const int waitMs = readerWaitMs(10000);
    ReaderMonitor monitor;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (attempt > 1) {
            const QString trial = first + QStringLiteral(" trial ") + QString::number(attempt);
            window->setProgress(trial);
            printLine(trial);
        }
        {
            std::lock_guard<std::mutex> lock(monitor.mutex);
            readAuctionListException.reset();
        }
        ReadAuctionListThread reader(controller, this, &monitor, waitMs);
        if (!waitForOutcome(reader, monitor, readAuctionListException, waitMs))
            continue;
        if (!readAuctionListException->isEmpty())
            return *readAuctionListException;
        if (controller->auctionListData.isEmpty())
            return QStringLiteral("The available auction list is empty.");
        return QString("");
    }
    return QStringLiteral("Cannot connect to web server: timeout. Please retry later.");
}

void AucUtils::getUserSelectedAuction()
{
    listWindow = new PanelAuctionList(controller);
    listWindow->show();
    controller->show();
    const QString answer = getUserSelectedAuction2(listWindow);
    if (answer.isEmpty()) {
        listWindow->fillAuctionList();
    } else {
        messageErr(
            QStringLiteral("Sorry there was a problem obtaining the list of available auctions from the "
                           "remote file.\n") +
            answer + QStringLiteral("\n\n") +
            QStringLiteral("Now trying to list the KVT server base URL from the local configuration file."));
        QStringList urls;
        urls.reserve(10);
        const QString error = readConfigFileKVTURL(urls);
        if (!error.isEmpty()) {
            messageErr(error);
            endProgram(1);
        }
        if (urls.isEmpty()) {
            messageErr(
                QStringLiteral("Sorry no KVT server base URL could be found in the configuration file."));
            endProgram(1);
        }
        listWindow->fillAuctionList(urls);
    }
    // Test hook for the end-to-end runs of the program: picks a row of the chooser and presses Go.
    bool ok = false;
    const int row = qEnvironmentVariableIntValue("GAVELSTAND_TEST_CHOOSE", &ok);
    if (ok) {
        PanelAuctionList *w = listWindow;
        QTimer::singleShot(0, w, [w, row] {
            if (row >= 0 && row < w->liAuctions->count())
                w->liAuctions->setCurrentRow(row);
            w->btGo->click();
        });
    }
}

void AucUtils::resumeInitialisation()
{
    statusLines.clear();
    const QPalette palette = controller->palette();
    statusPanel = new MsgPanel(controller, QString(), false, 50, 50, controller->width() - 100,
                               controller->height() - 100, palette.color(QPalette::Window),
                               palette.color(QPalette::WindowText));
    statusPanel->show();
    const QString url = controller->serverBaseURL + QStringLiteral("auctioneer/index.htm");
    const int waitMs = readerWaitMs(15000);
    ReaderMonitor monitor;
    bool answered = false;
    for (int attempt = 1; attempt <= 3 && !answered; ++attempt) {
        statusLine(QStringLiteral("Reading parameters from "));
        statusLine(url);
        {
            std::lock_guard<std::mutex> lock(parametersMutex);
            htParameters.clear();
            htParameters.reserve(100);
            htParameters.insert(QStringLiteral("ZIPAS"),
                                controller->zipAuctionState ? QStringLiteral("YES") : QStringLiteral("NO"));
            htParameters.insert(QStringLiteral("LOCATION"),
                                controller->serverBaseURL + QStringLiteral("auctioneer/applet.htm"));
            htParameters.insert(QStringLiteral("BROWSER"),
                                QStringLiteral("Not used by the stand-alone Gavelstand console."));
        }
        {
            std::lock_guard<std::mutex> lock(monitor.mutex);
            readIndexHtmException.reset();
        }
        ReadIndexHtmThread reader(controller, this, &htParameters, &parametersMutex, &monitor, waitMs);
        answered = waitForOutcome(reader, monitor, readIndexHtmException, waitMs);
    }
    const QString reason = answered
                               ? *readIndexHtmException
                               : QStringLiteral("Cannot connect to web server: timeout. Please retry later.");
    if (!reason.isEmpty()) {
        messageErr(reason);
        endProgram(1);
    }
    if (controller->serverBaseURL.isEmpty()) {
        controller->show();
        messageErr(QStringLiteral("KVTURL parameter not specified.\n\n") + explainParams);
        endProgram(1);
    }
    if (browserPath.isEmpty()) {
        controller->show();
        messageErr(QStringLiteral("BROWSER parameter not specified.\n\n") + explainParams);
        endProgram(1);
    }
    const QString initError = controller->init();
    if (!initError.isEmpty()) {
        messageErr(initError);
        endProgram(1);
    }
    statusLine(QStringLiteral("Configuring to be Server for Rostrum clients at"));
    statusLine(aucServerIPStr + QStringLiteral(":") + QString::number(aucServerPort));
    const QString rostrumError = startRostrumServer();
    if (!rostrumError.isEmpty()) {
        messageErr(rostrumError);
        endProgram(1);
    }
    if (!bridgeAucServerIPStr.isEmpty()) {
        const QString relayError = controller->startBridgeAuc(
            controller->bridgeAucConfig(), [this](const QString &line) { statusLine(line); });
        if (!relayError.isEmpty()) {
            messageErr(relayError);
            endProgram(1);
        }
    }
    statusPanel->hide();
    statusPanel->deleteLater();
    statusPanel = nullptr;
    controller->start();

    // Test hook for the end-to-end runs of the program: closes the main window once started.
    if (qEnvironmentVariable("GAVELSTAND_TEST_CLOSE") == QStringLiteral("1"))
        QTimer::singleShot(0, controller, [this] { controller->close(); });
}

void AucUtils::statusLine(const QString &text)
{
    printLine(text);
    statusLines.append(text);
    if (statusPanel)
        statusPanel->setMessage(statusLines.join(u'\n'));
}

void AucUtils::windowClosing()
{
    // With the viewer on, closing returns to the normal view and the program goes on.
    if (controller->panelAuctionViewerShown()) {
        controller->toNormalMode();
        return;
    }
    controller->stop();
    endProgram(0);
}

std::optional<QString> AucUtils::getParameter(const QString &name) const
{
    std::lock_guard<std::mutex> lock(parametersMutex);
    const auto it = htParameters.constFind(name);
    if (it == htParameters.cend())
        return std::nullopt;
    return it.value();
}

QString AucUtils::getCodeBase() const
{
    const QString text = controller->serverBaseURL + QStringLiteral("auctioneer");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        printLine(QStringLiteral("Invalid URL ") + text + QStringLiteral(": ") + url.errorString());
        return QString();
    }
    return text;
}

QString AucUtils::checkBrowserURL(const QString &url)
{
    if (url.isEmpty())
        return QStringLiteral("empty address");
    for (const QChar ch : url) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QStringLiteral("the address holds a control character");
        if (ch == u'"' || ch == u'\'')
            return QStringLiteral("the address holds a quote");
    }
    const QUrl parsed(url, QUrl::TolerantMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return QStringLiteral("not a web address");
    return QString();
}

bool AucUtils::popDocument(const QString &relativeURL)
{
    return popDocumentAbsolute(controller->serverBaseURL + relativeURL);
}

bool AucUtils::popDocumentAbsolute(const QString &url)
{
    const QString why = checkBrowserURL(url);
    if (!why.isEmpty()) {
        printLine(QStringLiteral("Address not opened in the browser (") + why + QStringLiteral("): ") + url);
        return false;
    }
    // The browser program gets the address as its one argument, started off the GUI thread.
    BrowserControl::displayURLInBackground(url);
    return true;
}

bool AucUtils::popDocumentWithPassword(const QString &relativeURL)
{
    const QString url = controller->serverBaseURL + relativeURL;
    if (const QString why = checkBrowserURL(url); !why.isEmpty()) {
        printLine(QStringLiteral("Page not opened in the browser (") + why + QStringLiteral(")"));
        return false;
    }
    QString error;
    const QString page = ForwardingPage::write(url, QDir::currentPath(), &error);
    if (page.isEmpty()) {
        printLine(QStringLiteral("Page not opened in the browser, its local page cannot be written: ") +
                  error);
        return false;
    }
    BrowserControl::displayURLInBackground(QUrl::fromLocalFile(page).toString());
    ForwardingPage::removeLater(page);
    return true;
}

void AucUtils::messageErrNonModal(const QString &text)
{
    const int x = controller ? controller->x() + 50 : 50;
    const int y = controller ? controller->y() + 25 : 25;
    auto *box = new MBox(controller, MBox::OK | MBox::NONMODAL, x, y, 600, QStringLiteral("Error"),
                         QString(""), text, true, MBox::defaultFont());
    box->open(nullptr);
}

void AucUtils::showLogFile()
{
    const QString error = LogViewer::showLogFile(fileViewer, configFileName);
    if (!error.isEmpty())
        messageErrNonModal(error);
}

void AucUtils::preloadSmallImg()
{
    if (controller)
        FetchImageDialogThread::open(controller->preloadHost(), controller,
                                     QStringLiteral("Preload lot small images"));
}

QString AucUtils::startRostrumServer()
{
    if (aucServerIPStr.isEmpty() || rostrum())
        return QString();
    const QString where = QStringLiteral("Cannot create ConnectionManagerRR at IP:port ") + aucServerIPStr +
                          QStringLiteral(":") + QString::number(aucServerPort) + QStringLiteral(". ");
    if (!controller || !controller->data)
        return where + QStringLiteral("The auction model does not exist.");
    ConnectionManagerRR::Settings settings;
    settings.backlog = aucServerBackLog;
    auto server = std::make_shared<ConnectionManagerRR>(*controller->data, sendHttpHeader, settings);
    const QString error = server->open(aucServerIPStr, aucServerPort);
    if (!error.isEmpty())
        return where + error;
    server->start();
    {
        std::lock_guard lock(rostrumMutex);
        cmRR = std::move(server);
    }
    rostrumRunning.store(true, std::memory_order_release);
    return QString();
}

std::shared_ptr<ConnectionManagerRR> AucUtils::rostrum() const
{
    std::lock_guard lock(rostrumMutex);
    return cmRR;
}

void AucUtils::stopRostrumServer()
{
    std::shared_ptr<ConnectionManagerRR> server;
    {
        std::lock_guard lock(rostrumMutex);
        server.swap(cmRR);
    }
    rostrumRunning.store(false);
    if (server)
        server->stop(); // a broadcast that still holds it finds no display
}

int AucUtils::rostrumPort() const
{
    const auto server = rostrum();
    return server ? server->localPort() : -1;
}

QString AucUtils::writeLineToAllClients(const QString &line)
{
    const auto server = rostrum();
    if (!server)
        return QStringLiteral("ConnectionManagerRR is null, cannot send message to client.");
    return server->writeLineToAllClients(line);
}

void AucUtils::shutDownAllClients()
{
    if (const auto server = rostrum())
        server->shutDownAllClients();
}
