#include "PanelLogin.h"

#include "ConnectorThread.h"
#include "Data.h"
#include "InputThread.h"
#include "MsgPanel.h"
#include "SessionController.h"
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
#include <charconv>
#include <chrono>

namespace {

QString decimal(qint64 v)
{
    return QString::fromLatin1(std::to_string(v));
}

// The byte count in thousands groups, right-aligned in 12 characters.
QString bufferText(int bytes)
{
    QString digits = decimal(bytes);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits.rightJustified(12, QLatin1Char(' ')) + QStringLiteral(" bytes");
}

// A whole decimal number, or -1.
int strictInt(const QString &text)
{
    const QByteArray b = Utils::trim(text).toLatin1();
    if (b.isEmpty())
        return -1;
    int v = -1;
    auto [p, ec] = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (ec != std::errc() || p != b.constData() + b.size())
        return -1;
    return v;
}

QFont arial(int px, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

} // namespace

PanelLogin::PanelLogin(QWidget *mainWindow, SessionController *controller)
    : QWidget(mainWindow), controller(controller), font3(arial(10))
{
    lblAuctioneerWelcome = new QLabel(QStringLiteral("Auctioneer's Identification"), this);
    lblAuctioneerWelcome->setAlignment(Qt::AlignCenter);
    lblAuctioneerWelcome->setFont(arial(16, true));
    lblLoginName = new QLabel(QStringLiteral("Login Name "), this);
    lblLoginName->setFont(arial(12));
    tfLoginName = new QLineEdit(this);
    QFont courier(QStringLiteral("Courier"));
    courier.setPixelSize(12);
    tfLoginName->setFont(courier);
    lblPassword = new QLabel(QStringLiteral("Password "), this);
    lblPassword->setFont(arial(12));
    tfPassword = new QLineEdit(this);
    tfPassword->setFont(courier);
    tfPassword->setEchoMode(QLineEdit::Password);
    btLogin = new QPushButton(QStringLiteral("Login"), this);
    lblsince = new QLabel(QStringLiteral("For this demo, simply click Login"), this);
    lblsince->setAlignment(Qt::AlignCenter);
    lblsince->setFont(arial(12));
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
    shutdownSession();
}

void PanelLogin::shutdownSession()
{
    if (auto t = inputThread())
        t->stopThread();
    disconnectFromServer(false, false);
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

void PanelLogin::connectToServer(const QString &n, const QString &p, const QString &version,
                                 const QString &subVersion)
{
    connected.store(false);
    {
        QMutexLocker lock(&connMutex);
        name.clear();
        pass.clear();
        conn.reset();
    }
    connectionPort = serverBasePort - 1;
    std::shared_ptr<SessionSocket> first;
    QString lastError;
    for (int trial = 0; trial < qMax(1, settings.maxTrials); ++trial) {
        if (trial > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(settings.sleepTimeBetweenFailures));
        QString error;
        SessionSocket::ErrorKind kind;
        first = SessionSocket::connect(serverHost, connectionPort, settings.connectTimeout, iBufferSize,
                                       error, kind);
        if (first)
            break;
        lastError = (kind == SessionSocket::ErrorKind::UnknownHost
                         ? QStringLiteral("Main socket failed, trying to connect to unknown host: ")
                         : QStringLiteral("Main socket failed, exception: ")) +
                    error;
    }
    if (!first) {
        fatalIO(lastError, QStringLiteral("\nCannot connect to host ") + serverHost +
                               QStringLiteral(" at port ") + decimal(connectionPort) +
                               QStringLiteral(".\n\n") + advice());
        return;
    }
    std::shared_ptr<SessionSocket> session = first;
    if (settings.useRandomPort) {
        QString frame, error;
        const bool got = first->readFrame(frame, error);
        first->shutdown();
        first.reset();
        if (!got) {
            const QString text = QStringLiteral("Error in receiving random port number: ") + error;
            fatalIO(text, text);
            return;
        }
        const int port =
            frame.size() >= 9 && frame.startsWith(QLatin1String("USEPORT=")) ? strictInt(frame.mid(8)) : -1;
        if (port < 0 || port > 65535) {
            const QString text = QStringLiteral("Invalid random port number returned by server.");
            fatalIO(text, text);
            return;
        }
        SessionSocket::ErrorKind kind;
        session = SessionSocket::connect(serverHost, port, settings.connectTimeout, iBufferSize, error, kind);
        if (!session) {
            Utils::printLine((kind == SessionSocket::ErrorKind::UnknownHost
                                  ? QStringLiteral("Socket failed, trying to connect to unknown host: ")
                                  : QStringLiteral("Socket failed, exception: ")) +
                             error);
            fatalIO(error, QStringLiteral("\nCannot connect to host ") + serverHost +
                               QStringLiteral(" at the random port ") + decimal(port) +
                               QStringLiteral(".\n\n") + advice());
            return;
        }
    }
    session->setWriteTimeout(settings.writeTimeout);
    {
        QMutexLocker lock(&connMutex);
        conn = session;
    }
    generation.fetch_add(1);
    // The login frame carries the scrambled name and password: it is never logged.
    const QString loginMessage = QStringLiteral("3") + Utils::encrypt(n) + DL + Utils::encrypt(p) + DL +
                                 version + DL + runMode + settings.location + DL + settings.eventNo + DL +
                                 (settings.bridgeConfigured ? QStringLiteral("yes") : QStringLiteral("no")) +
                                 DL + QStringLiteral("application") + DL;
    if (!writeToServer(loginMessage))
        return;
    const QString reply = readFromServer();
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
    if (!connected.load()) {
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
        old->stopThread();
        old->join();
    }
    auto fresh = std::make_shared<InputThread>(controller, this, generation.load(), connection());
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

std::shared_ptr<SessionSocket> PanelLogin::connection() const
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
                         decimal(UTFFrame::encodedLength(message)) +
                         QStringLiteral(" bytes is too long for one frame (at most 65535), not sent."));
        return false;
    }
    QString failure;
    std::shared_ptr<SessionSocket> c;
    {
        QMutexLocker lock(&mutexWrite);
        c = connection();
        if (!c)
            failure = QStringLiteral("NullPointer OutputStream");
        else if (!c->writeAll(frame, failure) && failure.isEmpty())
            failure = QStringLiteral("write failed");
    }
    if (failure.isEmpty())
        return true;
    fatalIOOn(c, failure, messErrorWriting);
    return false;
}

void PanelLogin::writeToServer2(const QString &message)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, message))
        return;
    QMutexLocker lock(&mutexWrite);
    if (const auto c = connection()) {
        QString ignored;
        c->writeAll(frame, ignored);
    }
}

QString PanelLogin::readFromServer()
{
    return readFromServer(connection());
}

QString PanelLogin::readFromServer(const std::shared_ptr<SessionSocket> &c)
{
    if (!c) {
        fatalIOOn(c, QStringLiteral("NullPointer: InputStream"),
                  QStringLiteral("NullPointer: InputStream\n") + messErrorReading);
        return QStringLiteral("*");
    }
    QString text, error;
    if (!c->readFrame(text, error)) {
        fatalIOOn(c, error, messErrorReading);
        return QStringLiteral("*");
    }
    if (auctionStateReceived.load() && text.startsWith(QLatin1Char('n')))
        isDisconnecting.store(true);
    return text;
}

void PanelLogin::fatalIOOn(const std::shared_ptr<SessionSocket> &c, const QString &detail,
                           const QString &message)
{
    if (c && c != connection())
        return; // an earlier session's connection: its end has been dealt with
    fatalIO(detail, message);
}

bool PanelLogin::frameBuffered() const
{
    const auto c = connection();
    return c && c->frameBuffered();
}

std::optional<QStringList> PanelLogin::readFromServerArrayOfStrings(const QString &headerLine)
{
    return readFromServerArrayOfStrings(headerLine, connection());
}

std::optional<QStringList> PanelLogin::readFromServerArrayOfStrings(const QString &headerLine,
                                                                    const std::shared_ptr<SessionSocket> &c)
{
    const QString prefix = QStringLiteral("Error reading Array of Strings from server. ");
    const QStringList fields = headerLine.mid(1).split(QLatin1Char('|'));
    const int count = fields.size() >= 2 ? strictInt(fields.at(0)) : -1;
    const QString arrayId = fields.size() >= 2 ? fields.at(1) : QString();
    if (headerLine.size() < 5 || count < 1 || arrayId.isEmpty()) {
        const QString m = prefix + QStringLiteral("Header String has an invalid format.");
        fatalIOOn(c, m + QStringLiteral(" headerLine==") + headerLine, m);
        return std::nullopt;
    }
    QStringList values;
    values.reserve(qMin(count, 10000));
    for (int i = 0; i < count; ++i) {
        const QString raw = readFromServer(c);
        if (raw == QLatin1String("*"))
            return std::nullopt;
        const QString item = Utils::trim(raw);
        if (item.isEmpty()) {
            const QString m = prefix + QStringLiteral("String is blank.");
            fatalIOOn(c, m, m);
            return std::nullopt;
        }
        if (item.at(0).unicode() != 0xA9) {
            const QString m = prefix + QStringLiteral("String has an invalid format.");
            fatalIOOn(c,
                      m + QStringLiteral(" inputLine does not start with correct opcode, inputLine==") + item,
                      m);
            return std::nullopt;
        }
        const qsizetype bar = item.indexOf(QLatin1Char('|'), 2);
        if (bar < 2) {
            const QString m = prefix + QStringLiteral("String has an invalid format.");
            fatalIOOn(c, m + QStringLiteral(" inputLine==") + item, m);
            return std::nullopt;
        }
        if (item.mid(1, bar - 1) != arrayId) {
            const QString m = prefix + QStringLiteral("String has an invalid Array ID.");
            fatalIOOn(c, m + QStringLiteral(" inputLine==") + item, m);
            return std::nullopt;
        }
        values.append(item.mid(bar + 1));
    }
    return values;
}

void PanelLogin::disconnectFromServer(bool sendTerminate, bool loud)
{
    connected.store(false);
    isDisconnecting.store(true);
    if (settings.bridgeConfigured)
        controller->disconnectRelayBidders();
    {
        QMutexLocker lock(&mutexWrite);
        const auto c = connection();
        if (sendTerminate && c) {
            if (loud)
                writeToServer(QStringLiteral("m"));
            else
                writeToServer2(QStringLiteral("m"));
        }
        if (c)
            c->shutdown(); // the socket closes when its last reader lets go
        QMutexLocker credLock(&connMutex);
        conn.reset();
        name.clear();
        pass.clear();
    }
    isDisconnecting.store(false);
}

void PanelLogin::disconnectSession(quint64 gen, bool sendTerminate, bool loud)
{
    if (gen == generation.load())
        disconnectFromServer(sendTerminate, loud);
}

void PanelLogin::fatalIO(const QString &detail, const QString &message)
{
    post([this] {
        if (controller->panelAuctionViewerShown())
            controller->toNormalMode();
    });
    {
        QMutexLocker lock(&fatalMutex); // two threads that fail together report once
        if ((isConnecting.load() || connected.load()) && !isDisconnecting.load()) {
            disconnectFromServer(false, false);
            // The login frame never reaches here: the details are socket errors and protocol texts.
            Utils::printLine(QStringLiteral("fatalIO:"));
            Utils::printLine(QStringLiteral("   ") + detail);
            Utils::printLine(QStringLiteral("   ") + message);
            popup(QStringLiteral("L") + (message.isNull() ? QStringLiteral("null") : message));
        }
    }
    post([this] {
        controller->hideSellingLayout();
        showForm();
        focusName();
    });
}
