#include "PanelLogin.h"
#include "Look.h"

#include "ArrayOfStrings.h"
#include "ConnectorThread.h"
#include "Data.h"
#include "GavelstandLogo.h"
#include "InputThread.h"
#include "MsgPanel.h"
#include "SessionController.h"
#include "SessionLink.h"
#include "SessionSocket.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <chrono>

namespace {

// The byte count in thousands groups, right-aligned in 12 characters.
QString bufferText(int bytes)
{
    QString digits = Utils::decimal(bytes);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits.rightJustified(12, QLatin1Char(' ')) + QStringLiteral(" bytes");
}

} // namespace

PanelLogin::PanelLogin(QWidget *mainWindow, SessionController *controller)
    : QWidget(mainWindow), controller(controller), font3(Look::arial(10))
{
    lblAuctioneerWelcome = new QLabel(QStringLiteral("Auctioneer's Identification"), this);
    lblAuctioneerWelcome->setAlignment(Qt::AlignCenter);
    lblAuctioneerWelcome->setFont(Look::arial(16, true));
    lblLoginName = new QLabel(QStringLiteral("Login Name "), this);
    lblLoginName->setFont(Look::arial(12));
    tfLoginName = new QLineEdit(this);
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    tfLoginName->setFont(courier);
    lblPassword = new QLabel(QStringLiteral("Password "), this);
    lblPassword->setFont(Look::arial(12));
    tfPassword = new QLineEdit(this);
    tfPassword->setFont(courier);
    tfPassword->setEchoMode(QLineEdit::Password);
    btLogin = new QPushButton(QStringLiteral("Login"), this);
    lblsince = new QLabel(QStringLiteral("For this demo, simply click Login"), this);
    lblsince->setAlignment(Qt::AlignCenter);
    lblsince->setFont(Look::arial(12));
    lblsince->hide();
    lblParamsLoadedFrom = new QLabel(this);
    lblParamsLoadedFrom->setFont(font3);
    lblParamsLoadedFrom->setAlignment(Qt::AlignCenter);
    lblParamsLoadedFrom->setTextFormat(Qt::PlainText);
    connect(tfLoginName, &QLineEdit::returnPressed, this, &PanelLogin::onNameEnter);
    connect(tfPassword, &QLineEdit::returnPressed, this, &PanelLogin::onPasswordEnter);
    connect(btLogin, &QPushButton::clicked, this, &PanelLogin::onLoginButton);
    if (mainWindow)
        setGeometry(0, 0, mainWindow->width(), mainWindow->height());
    layoutForm();
}

PanelLogin::~PanelLogin()
{
    // The main window is going (its own part may be gone already): nothing below may call it.
    ending.store(true);
    shutdownSession();
}

void PanelLogin::shutdownSession()
{
    // Everything that may wait on the network is woken first, so that nothing below waits for it.
    cancelConnect.store(true);
    std::shared_ptr<SessionLink> last;
    {
        QMutexLocker lock(&connMutex);
        if (pending)
            pending->shutdown();
        last = conn;
    }
    if (auto t = inputThread())
        t->stopThread();
    else
        disconnectFromServer(true, false);
    // The Terminate gets a moment to leave; a server that does not read does not hold the program.
    if (last && !last->writer.waitDone(terminateGraceMs))
        last->abort();
    if (connector)
        connector->join();
    connector.reset();
    std::shared_ptr<InputThread> t;
    {
        QMutexLocker lock(&threadMutex);
        t = std::move(input);
    }
    if (t)
        t->join();
}

void PanelLogin::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void PanelLogin::popup(const QString &text)
{
    post([this, text] { controller->popDialog(text); });
}

void PanelLogin::layoutForm()
{
    const int W = width();
    lblAuctioneerWelcome->setGeometry(W / 2 - 115, 165 - upBy, 230, 25);
    lblLoginName->setGeometry(W / 2 - 74, 190 - upBy, 70, 19);
    tfLoginName->setGeometry(W / 2 - 2, 190 - upBy, 100, 20);
    lblPassword->setGeometry(W / 2 - 62, 214 - upBy, 58, 19);
    tfPassword->setGeometry(W / 2 - 2, 214 - upBy, 100, 20);
    btLogin->setGeometry(W / 2 - 32, 239 - upBy, 65, 20);
    lblsince->setGeometry(W / 2 - 95, 265 - upBy, 190, 20);
    lblParamsLoadedFrom->setGeometry(20, (lblsince->isVisibleTo(this) ? 290 : 264) - upBy, W - 40, 20);
    if (auctionInfo) {
        int lowest = btLogin->geometry().bottom();
        if (lblsince->isVisibleTo(this))
            lowest = qMax(lowest, lblsince->geometry().bottom());
        if (!lblParamsLoadedFrom->text().isEmpty())
            lowest = qMax(lowest, lblParamsLoadedFrom->geometry().bottom());
        const int top = lowest + 3;
        auctionInfo->setGeometry(20, top, W - 40, qMax(20, height() - 83 - top));
    }
}

void PanelLogin::resizeEvent(QResizeEvent *)
{
    layoutForm();
}

void PanelLogin::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(0, 0, width() - 1, height() - 1);
    const QPixmap logo = GavelstandLogo::banner();
    p.drawPixmap((width() - logo.width()) / 2, 30, logo);
    p.setFont(font3);
    const QString version =
        QStringLiteral("Korvantis version ") + settings.auctioneerVer + settings.auctioneerSubVer;
    const QString credit = QStringLiteral("Gavelstand auctioneer's console");
    const QFontMetrics fm(font3);
    p.drawText((width() - fm.horizontalAdvance(version)) / 2, height() - 30, version);
    p.drawText((width() - fm.horizontalAdvance(credit)) / 2, height() - 14, credit);
}

void PanelLogin::setAuctioneerLoginAndPassword()
{
    const bool demoDefaults = settings.isDemo && !defaultName.isEmpty() && !defaultPassword.isEmpty();
    tfLoginName->setText(demoDefaults || settings.bridgeConfigured ? defaultName : QString());
    tfPassword->setText(demoDefaults || settings.bridgeConfigured ? defaultPassword : QString());
    lblsince->setVisible(demoDefaults);
    upBy = (demoDefaults ? 20 : 0) + 20;
    if (!paramsLoadedFrom.isEmpty())
        lblParamsLoadedFrom->setText(QStringLiteral("Remote parameters were loaded from ") +
                                     paramsLoadedFrom + QStringLiteral("auctioneer/index.htm"));
    layoutForm();
}

void PanelLogin::showAuctionInfo(const QString &text)
{
    delete auctionInfo;
    auctionInfo = new MsgPanel(this, QString(), true, 20, 0, width() - 40, 100,
                               palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    layoutForm();
    auctionInfo->setMessage(text);
    auctionInfo->show();
}

void PanelLogin::showForm()
{
    if (controller->panelAuctionViewerShown())
        return;
    show();
    raise();
}

void PanelLogin::focusName()
{
    tfLoginName->setFocus();
}

void PanelLogin::onNameEnter()
{
    const QString n = Utils::trim(tfLoginName->text());
    if (n.isEmpty())
        controller->popDialog(QStringLiteral("LPlease specify your auctioneer name."));
    else if (n.size() > 7)
        controller->popDialog(QStringLiteral("LYour auctioneer name must be 7 character long or less."));
    else
        tfPassword->setFocus();
}

void PanelLogin::onPasswordEnter()
{
    if (Utils::trim(tfPassword->text()).isEmpty())
        controller->popDialog(QStringLiteral("LPlease specify your password."));
    else
        onLoginButton();
}

void PanelLogin::onLoginButton()
{
    btLogin->setEnabled(false);
    login();
    btLogin->setEnabled(true);
}

QString PanelLogin::initServerParameters()
{
    if (Utils::trim(serverHost).isEmpty())
        return QStringLiteral("Can't determine the server host name.");
    if (serverBasePort < 0)
        return QStringLiteral("Can't determine the server base port number (PARAM 'SERVERBASEPORT').");
    runMode = settings.isDemo ? QStringLiteral("DEMO|") : QStringLiteral("NONDEMO|");
    return {};
}

void PanelLogin::login()
{
    if (isConnecting.load())
        return;
    const QString reason = initServerParameters();
    if (!reason.isEmpty()) {
        controller->popDialog(QStringLiteral("L") + reason);
        return;
    }
    {
        Data &data = controller->sessionData();
        auto lock = data.lock();
        data.currLotIdx = Data::WAITING_FOR_STATE;
    }
    const QString n = Utils::trim(tfLoginName->text());
    const QString p = Utils::trim(tfPassword->text());
    auto badChars = [](const QString &s, bool blank) {
        return s.contains(QLatin1Char('|')) || s.contains(QLatin1Char(',')) ||
               (blank && s.contains(QLatin1Char(' ')));
    };
    if (n.size() < 2 || n.size() > 12 || !n.at(0).isLetter() || badChars(n, true)) {
        controller->popDialog(QStringLiteral("LInvalid login name."));
        return;
    }
    if (p.size() < 2 || p.size() > 20 || badChars(p, false)) {
        controller->popDialog(QStringLiteral("LInvalid password."));
        return;
    }
    hide();
    btLogin->setEnabled(true);
    controller->showIntroMessages(QStringLiteral("Connecting to server..."), QString());
    connector.reset(); // the previous connector has finished (isConnecting is clear)
    connector =
        std::make_unique<ConnectorThread>(this, n, p, settings.auctioneerVer, settings.auctioneerSubVer);
    connector->start();
}

QString PanelLogin::advice() const
{
    return gotOneConnection.load() ? messErrorConnect
                                   : messErrorConnect1 + QStringLiteral("\nor\n") + messErrorConnect;
}

int PanelLogin::handshakeReadTimeout() const
{
    // With the keep-alive off its default time-out still bounds these reads.
    return settings.echoTimeout > 0 ? int(qMin<qint64>(settings.echoTimeout, 1 << 30)) : 40000;
}

void PanelLogin::setPending(const std::shared_ptr<SessionSocket> &socket)
{
    QMutexLocker lock(&connMutex);
    pending = socket;
    if (pending && cancelConnect.load())
        pending->shutdown();
}

std::shared_ptr<SessionLink> PanelLogin::openLink(const std::shared_ptr<SessionSocket> &socket)
{
    const SessionSocket *id = socket.get();
    return std::make_shared<SessionLink>(
        socket, [this, id](const QString &error) { fatalIOOn(id, error, messErrorWriting); });
}

void PanelLogin::connectToServer(const QString &n, const QString &p, const QString &version,
                                 const QString &subVersion)
{
    connected.store(false);
    std::shared_ptr<SessionLink> stale;
    {
        QMutexLocker lock(&connMutex);
        name.clear();
        pass.clear();
        stale = std::move(conn);
    }
    if (stale)
        stale->abort();
    connectionPort = serverBasePort - 1;
    std::shared_ptr<SessionSocket> first;
    QString lastError;
    for (int trial = 0; trial < qMax(1, settings.maxTrials) && !cancelConnect.load(); ++trial) {
        if (trial > 0) {
            // Short steps, so that the program's end is not held by the pause.
            const auto until = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(settings.sleepTimeBetweenFailures);
            while (!cancelConnect.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    until - std::chrono::steady_clock::now(), std::chrono::milliseconds(20)));
            if (cancelConnect.load())
                break;
        }
        QString error;
        SessionSocket::ErrorKind kind;
        connectAttempts.fetch_add(1);
        first = SessionSocket::connect(serverHost, connectionPort, settings.connectTimeout, iBufferSize,
                                       error, kind, &cancelConnect);
        if (first)
            break;
        lastError = (kind == SessionSocket::ErrorKind::UnknownHost
                         ? QStringLiteral("Main socket failed, trying to connect to unknown host: ")
                         : QStringLiteral("Main socket failed, exception: ")) +
                    error;
    }
    if (cancelConnect.load())
        return;
    if (!first) {
        fatalIO(lastError, QStringLiteral("\nCannot connect to host ") + serverHost +
                               QStringLiteral(" at port ") + Utils::decimal(connectionPort) +
                               QStringLiteral(".\n\n") + advice());
        return;
    }
    std::shared_ptr<SessionSocket> session = first;
    if (settings.useRandomPort) {
        QString frame, error;
        first->setReadTimeout(handshakeReadTimeout());
        setPending(first);
        const bool got = first->readFrame(frame, error);
        setPending(nullptr);
        first->shutdown();
        first.reset();
        if (cancelConnect.load())
            return;
        if (!got) {
            const QString text = QStringLiteral("Error in receiving random port number: ") + error;
            fatalIO(text, text);
            return;
        }
        const int port = frame.size() >= 9 && frame.startsWith(QLatin1String("USEPORT="))
                             ? Utils::getPort(frame.mid(8))
                             : -1;
        if (port < 0) {
            const QString text = QStringLiteral("Invalid random port number returned by server.");
            fatalIO(text, text);
            return;
        }
        SessionSocket::ErrorKind kind;
        session = SessionSocket::connect(serverHost, port, settings.connectTimeout, iBufferSize, error, kind,
                                         &cancelConnect);
        if (cancelConnect.load())
            return;
        if (!session) {
            Utils::printLine((kind == SessionSocket::ErrorKind::UnknownHost
                                  ? QStringLiteral("Socket failed, trying to connect to unknown host: ")
                                  : QStringLiteral("Socket failed, exception: ")) +
                             error);
            fatalIO(error, QStringLiteral("\nCannot connect to host ") + serverHost +
                               QStringLiteral(" at the random port ") + Utils::decimal(port) +
                               QStringLiteral(".\n\n") + advice());
            return;
        }
    }
    session->setWriteTimeout(settings.writeTimeout);
    // Until the first Auction State has been read, silence is not covered by the keep-alive.
    session->setReadTimeout(handshakeReadTimeout());
    const std::shared_ptr<SessionLink> l = openLink(session);
    {
        QMutexLocker lock(&connMutex);
        if (cancelConnect.load()) {
            l->abort();
            return;
        }
        conn = l;
    }
    // The login frame carries the scrambled name and password: it is never logged.
    const QString loginMessage = QStringLiteral("3") + Utils::encrypt(n) + DL + Utils::encrypt(p) + DL +
                                 version + DL + runMode + settings.location + DL + settings.eventNo + DL +
                                 (settings.bridgeConfigured ? QStringLiteral("yes") : QStringLiteral("no")) +
                                 DL + QStringLiteral("application") + DL;
    if (!writeToServer(loginMessage))
        return;
    const QString reply = readFromServer(l);
    if (reply == QLatin1String("*"))
        return;
    loginReply(reply, n, p, version, subVersion);
}

void PanelLogin::loginReply(const QString &reply, const QString &n, const QString &p, const QString &version,
                            const QString &subVersion)
{
    const QChar code = reply.isEmpty() ? QChar() : reply.at(0);
    const QString rest = reply.mid(1);
    if (code == QLatin1Char('h')) {
        {
            QMutexLocker lock(&connMutex);
            name = n;
            pass = p;
        }
        connected.store(true);
        return;
    }
    if (code == QLatin1Char('j')) {
        popup(QStringLiteral("LInvalid login name and/or password."));
    } else if (code == QLatin1Char('l')) {
        QString q = QStringLiteral("There exist a more recent version of this Application.\n");
        if (!Utils::trim(rest).isEmpty())
            q += QStringLiteral("You are currently running version ") + version + subVersion +
                 QStringLiteral(", while you should be running version ") + rest +
                 QStringLiteral(" or later.\n");
        q += QStringLiteral("\nYou should download version ") + rest +
             QStringLiteral(" (or later if any) from ") + settings.downloadURL + QStringLiteral("\n\n") +
             QStringLiteral("Do you want to download it now ?");
        post([this, q] { controller->askIfDownloadNow(q); });
    } else if (code == QLatin1Char('i')) {
        const QString ip = Utils::trim(rest);
        if (ip.isEmpty())
            popup(QStringLiteral(
                "LAnother auctioneer is already logged in.\nThere can't be more than one auctioneer."));
        else
            popup(QStringLiteral("LAn auctioneer with the same IP address (") + ip +
                  QStringLiteral(") as yours is already logged in.\n") +
                  QStringLiteral(
                      "It's probably you that is still considered by the server as being the current "
                      "auctioneer.\n") +
                  QStringLiteral("Please wait 30 seconds and try again."));
    } else if (code == QLatin1Char('2')) {
        popup(QStringLiteral("LThere was an error on the server while validating the login."));
    } else if (code == QLatin1Char('[')) {
        popup(QStringLiteral("L") + rest);
    } else {
        popup(QStringLiteral("LUnknow error code from server: '") + QString(code) + QStringLiteral("'"));
    }
    disconnectFromServer(false, false);
}

void PanelLogin::testConnected()
{
    const std::shared_ptr<SessionLink> l = link();
    if (!connected.load() || !l) {
        post([this] {
            showForm();
            focusName();
            controller->hideIntro();
        });
        return;
    }
    std::shared_ptr<InputThread> old;
    {
        QMutexLocker lock(&threadMutex);
        old = std::move(input);
    }
    if (old) {
        // An earlier session still winding down: its connection is no longer the current one, so stopping it
        // touches only its own connection, which need not wait for a server that may not read any more.
        old->stopThread();
        old->abortLink();
        old->join();
    }
    auto fresh = std::make_shared<InputThread>(controller, this, l);
    {
        QMutexLocker lock(&threadMutex);
        input = fresh;
    }
    fresh->start();
    Utils::printLine(QStringLiteral("Connected to server:"));
    Utils::printLine(QStringLiteral("   Input Stream buffer  : ") + bufferText(iBufferSize));
    Utils::printLine(QStringLiteral("   Output Stream buffer : ") + bufferText(oBufferSize));
    post([this] { controller->showIntroMessages(QStringLiteral("Requesting data..."), QString()); });
    writeToServer(QStringLiteral("s") +
                  (settings.zipAuctionState ? QStringLiteral("ZIP") : QStringLiteral("NOZIP")));
}

std::shared_ptr<InputThread> PanelLogin::inputThread() const
{
    QMutexLocker lock(&threadMutex);
    return input;
}

std::shared_ptr<SessionLink> PanelLogin::link() const
{
    QMutexLocker lock(&connMutex);
    return conn;
}

QString PanelLogin::auctioneername() const
{
    QMutexLocker lock(&connMutex);
    return name;
}

QString PanelLogin::password() const
{
    QMutexLocker lock(&connMutex);
    return pass;
}

bool PanelLogin::writeToServer(const QString &message)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, message)) {
        // Refused before anything is written; the session goes on. The text itself is not logged.
        Utils::printLine(QStringLiteral("writeToServer: message of ") +
                         Utils::decimal(UTFFrame::encodedLength(message)) +
                         QStringLiteral(" bytes is too long for one frame (at most 65535), not sent."));
        return false;
    }
    const std::shared_ptr<SessionLink> c = link();
    if (!c) {
        fatalIO(QStringLiteral("NullPointer OutputStream"), messErrorWriting);
        return false;
    }
    if (c->writer.post(frame))
        return true;
    // The writer has stopped: its own failure has been reported, or the connection is being closed.
    fatalIOOn(c->socket.get(), QStringLiteral("Socket closed"), messErrorWriting);
    return false;
}

void PanelLogin::writeToServer2(const QString &message)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, message))
        return;
    if (const auto c = link())
        c->writer.post(frame);
}

QString PanelLogin::readFromServer()
{
    return readFromServer(link());
}

QString PanelLogin::readFromServer(const std::shared_ptr<SessionLink> &c)
{
    if (!c) {
        fatalIO(QStringLiteral("NullPointer: InputStream"),
                QStringLiteral("NullPointer: InputStream\n") + messErrorReading);
        return QStringLiteral("*");
    }
    QString text, error;
    if (!c->socket->readFrame(text, error)) {
        fatalIOOn(c->socket.get(), error, messErrorReading);
        return QStringLiteral("*");
    }
    if (auctionStateReceived.load() && text.startsWith(QLatin1Char('n')) && link() == c)
        isDisconnecting.store(true);
    return text;
}

std::optional<QStringList> PanelLogin::readFromServerArrayOfStrings(const QString &headerLine)
{
    return readFromServerArrayOfStrings(headerLine, link());
}

std::optional<QStringList> PanelLogin::readFromServerArrayOfStrings(const QString &headerLine,
                                                                    const std::shared_ptr<SessionLink> &c,
                                                                    qsizetype maxChars)
{
    const SessionSocket *id = c ? c->socket.get() : nullptr;
    ArrayOfStrings::Header header;
    QString detail;
    if (const QString m = ArrayOfStrings::readHeader(headerLine, header, detail); !m.isEmpty()) {
        fatalIOOn(id, detail, m);
        return std::nullopt;
    }
    const qsizetype budget = maxChars > 0 ? qMin(maxChars, maxArrayChars) : maxArrayChars;
    qsizetype chars = 0;
    QStringList values;
    values.reserve(qMin(header.count, 10000));
    for (int i = 0; i < header.count; ++i) {
        const QString raw = readFromServer(c);
        if (raw == QLatin1String("*"))
            return std::nullopt;
        QString value;
        if (const QString m = ArrayOfStrings::readItem(raw, header.arrayId, value, detail); !m.isEmpty()) {
            fatalIOOn(id, detail, m);
            return std::nullopt;
        }
        chars += value.size();
        if (chars > budget) {
            const QString m =
                ArrayOfStrings::prefix + QStringLiteral("The array is too large for the console to hold.");
            fatalIOOn(id, m + QStringLiteral(" headerLine==") + headerLine, m);
            return std::nullopt;
        }
        values.append(std::move(value));
    }
    return values;
}

void PanelLogin::disconnectFromServer(bool sendTerminate, bool loud)
{
    (void)loud; // the Terminate is queued either way; a connection that fails meanwhile is no longer reported
    endConnection(nullptr, sendTerminate);
}

bool PanelLogin::endConnection(const SessionSocket *expected, bool sendTerminate)
{
    std::shared_ptr<SessionLink> c;
    {
        // Checked and taken in one step: an earlier session's thread never ends a later session's connection.
        QMutexLocker lock(&connMutex);
        if (expected && (!conn || conn->socket.get() != expected))
            return false;
        c = std::move(conn);
        name.clear();
        pass.clear();
        connected.store(false);
        isDisconnecting.store(true);
    }
    if (settings.bridgeConfigured && !ending.load())
        controller->disconnectRelayBidders();
    if (c) {
        if (sendTerminate) {
            QByteArray frame;
            UTFFrame::appendFrame(frame, QStringLiteral("m"));
            c->writer.post(frame);
        }
        // Readers wake now; the writer sends what is queued and closes the connection on its own thread.
        c->close();
    }
    isDisconnecting.store(false);
    return true;
}

void PanelLogin::disconnectLink(const std::shared_ptr<SessionLink> &c, bool sendTerminate, bool loud)
{
    (void)loud;
    // A connection that is no longer the current one was closed by whoever replaced it.
    if (c)
        endConnection(c->socket.get(), sendTerminate);
}

void PanelLogin::fatalIOOn(const SessionSocket *c, const QString &detail, const QString &message)
{
    if (c)
        fatalIOFor(c, detail, message);
    else
        fatalIO(detail, message);
}

void PanelLogin::fatalIO(const QString &detail, const QString &message)
{
    fatalIOFor(nullptr, detail, message);
}

void PanelLogin::fatalIOFor(const SessionSocket *expected, const QString &detail, const QString &message)
{
    const auto isCurrent = [&] { return !expected || (conn && conn->socket.get() == expected); };
    {
        QMutexLocker lock(&connMutex);
        if (!isCurrent())
            return; // an earlier or closed connection: its end has been dealt with
    }
    post([this] {
        if (controller->panelAuctionViewerShown())
            controller->toNormalMode();
    });
    bool report = false;
    {
        // Two threads that fail together report once: the first one marks the end as under way.
        // The connection is checked and the flags set in one step, before a later session can take over.
        QMutexLocker lock(&fatalMutex);
        QMutexLocker connLock(&connMutex);
        report = (isConnecting.load() || connected.load()) && !isDisconnecting.load() && isCurrent();
        if (report) {
            connected.store(false);
            isDisconnecting.store(true);
        }
    }
    // Outside the guard: the disconnect reaches the relay, which must not run under a lock of this screen.
    if (report && !endConnection(expected, false)) {
        // Replaced meanwhile by a later session, whose flags these are now.
        isDisconnecting.store(false);
        return;
    }
    if (report) {
        // The login frame never reaches here: the details are socket errors and protocol texts.
        Utils::printLine(QStringLiteral("fatalIO:"));
        Utils::printLine(QStringLiteral("   ") + detail);
        Utils::printLine(QStringLiteral("   ") + message);
        popup(QStringLiteral("L") + (message.isNull() ? QStringLiteral("null") : message));
    }
    post([this] {
        controller->hideSellingLayout();
        showForm();
        focusName();
    });
}
