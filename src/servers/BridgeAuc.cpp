#include "BridgeAuc.h"

#include "BidderData.h"
#include "ConnectionManager.h"
#include "ConnectionManagerHTTPT.h"
#include "CountDownThread.h"
#include "Data.h"
#include "DataSGOS.h"
#include "DateTime.h"
#include "FlushPool.h"
#include "LoggedBidder.h"
#include "Opcodes.h"
#include "RelayHost.h"
#include "RemAuth.h"
#include "ServerConnection.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <algorithm>
#include <asio.hpp>
#include <chrono>

namespace {

bool acceptedAnswer(const QString &answer)
{
    return answer.startsWith(QLatin1Char('A')) || answer.startsWith(QLatin1Char('G')) ||
           answer.startsWith(QLatin1Char('P'));
}

const QChar remoteBidderFlag(Opcodes::remoteBidderFlag);
const QChar remoteBidderLogin(Opcodes::remoteBidderLogin);

QString envelope(const QString &name, const QString &payload)
{
    return QString(remoteBidderFlag) + QLatin1Char('0') + name + BridgeAuc::DL + payload;
}

} // namespace

BridgeAuc::BridgeAuc(RelayHost &host, Config config)
    : host(host), cfg(std::move(config)),
      cdThread(std::make_unique<CountDownThread>(false, nullptr, nullptr, nullptr, false)),
      flushPool(std::make_unique<FlushPool>(3))
{}

BridgeAuc::~BridgeAuc()
{
    closing.store(true);
    if (cmRA)
        cmRA->stop();
    if (cmRAHTTPT)
        cmRAHTTPT->stop();
    QList<std::shared_ptr<ServerConnection>> all;
    {
        std::lock_guard lock(sessionsMutex);
        all.swap(sessions);
    }
    for (const auto &s : all)
        s->stop();
    for (const auto &s : all)
        s->join();
}

void BridgeAuc::logMess(const QString &text) const
{
    Utils::printLine(text);
}

QString BridgeAuc::start(const StatusFn &status)
{
    auto say = [&](const QString &line) {
        if (status)
            status(line);
        else
            logMess(line);
    };
    if (Utils::trim(cfg.remoteKVTIP).isEmpty() || cfg.remoteKVTPort < 0)
        return QStringLiteral("Cannot determine IP:port of remote Korvantis server.");
    say(QStringLiteral("Updating local bidder/index.htm from"));
    say(cfg.serverBaseURL + QStringLiteral("bidder/index.htm"));
    const QString pageError = updateLocalBidderIndexHtm();
    if (!pageError.isEmpty())
        return pageError;

    asio::io_context ctx;
    asio::ip::tcp::resolver resolver(ctx);
    asio::error_code ec;
    const auto results = resolver.resolve(cfg.address.toStdString(), "", ec);
    if (ec || results.empty())
        return QStringLiteral("Cannot determine IP address from specified IP (") + cfg.address +
               QStringLiteral(") ") +
               (ec ? QString::fromStdString(ec.message()) : QStringLiteral("no address"));
    const QString resolved = QString::fromStdString(results.begin()->endpoint().address().to_string());

    say(QStringLiteral("Configuring to be Bridge Server for bidder applets at"));
    say(cfg.address + QLatin1Char(':') + Utils::decimal(cfg.port));
    auto cm = std::make_unique<ConnectionManager>(*this);
    const QString listenError = cm->open(resolved, cfg.port);
    if (!listenError.isEmpty())
        return QStringLiteral("Cannot create ConnectionManager at IP:port ") + cfg.address +
               QLatin1Char(':') + Utils::decimal(cfg.port) + QStringLiteral(". ") + listenError;
    cmRA = std::move(cm);
    cmRA->start();

    // P + 2; a relay port chosen by the system gets a tunnel port chosen by the system.
    const int port = cfg.tunnel.port >= 0 ? cfg.tunnel.port : cfg.port == 0 ? 0 : cfg.port + 2;
    say(QStringLiteral("Configuring to be Bridge Server (HTTPT) for bidder applets at"));
    say(cfg.address + QLatin1Char(':') + Utils::decimal(port));
    auto tunnel = std::make_unique<ConnectionManagerHTTPT>(*this);
    const QString tunnelError =
        port > 65535 ? QStringLiteral("port ") + Utils::decimal(port) + QStringLiteral(" out of range")
                     : tunnel->open(resolved, port);
    if (!tunnelError.isEmpty())
        return QStringLiteral("Cannot create ConnectionManagerHTTPT at IP:port ") + cfg.address +
               QLatin1Char(':') + Utils::decimal(cfg.port) + QStringLiteral(". ") + tunnelError;
    cmRAHTTPT = std::move(tunnel);
    cmRAHTTPT->start();
    return QString();
}

int BridgeAuc::listeningPort() const
{
    return cmRA ? cmRA->localPort() : -1;
}

int BridgeAuc::tunnelPort() const
{
    return cmRAHTTPT ? cmRAHTTPT->localPort() : -1;
}

// ---- sessions ----

void BridgeAuc::addSession(const std::shared_ptr<ServerConnection> &session)
{
    std::lock_guard lock(sessionsMutex);
    sessions.append(session);
}

void BridgeAuc::reapSessions()
{
    QList<std::shared_ptr<ServerConnection>> ended;
    {
        std::lock_guard lock(sessionsMutex);
        for (qsizetype i = sessions.size() - 1; i >= 0; --i) {
            if (sessions.at(i)->isFinished())
                ended.append(sessions.takeAt(i));
        }
    }
    for (const auto &s : ended)
        s->join();
}

int BridgeAuc::pendingHandOffs() const
{
    std::lock_guard lock(sessionsMutex);
    int n = 0;
    for (const auto &s : sessions)
        n += s->isWaitingForHandOff();
    return n;
}

bool BridgeAuc::readyToWork() const
{
    return raCreated.load() && !closing.load() && host.sessionReady();
}

const RemAuth *BridgeAuc::remAuth() const
{
    return raCreated.load() ? ra.get() : nullptr;
}

void BridgeAuc::wakeLogins()
{
    {
        std::lock_guard lock(relayMutex);
    }
    loginAnswered.notify_all();
}

// ---- login ----

QString BridgeAuc::validateBidderLogin(const QString &name, bool passwordGiven,
                                       const BidderData *record) const
{
    if (name.isEmpty() || !passwordGiven || !validBidderName(name))
        return QStringLiteral("j");
    const RemAuth *r = remAuth();
    if (r && r->isActive()) {
        const QString p =
            QStringLiteral("[") + QStringLiteral("Invalid data received from remote authentication server.");
        const QString status = record ? record->status : QString();
        if (status.isNull() || Utils::trim(status).isEmpty())
            return p + QStringLiteral(" Bidder status is null or blank");
        if (status.startsWith(QLatin1Char('[')))
            return status;
        if (status.startsWith(QLatin1Char('N')))
            return QStringLiteral("j");
        // Only a status that is exactly one of the letters counts.
        if (status != QLatin1String("I") && status != QLatin1String("P") && status != QLatin1String("G") &&
            status != QLatin1String("A"))
            return p + QStringLiteral(" Bidder status is not valid.");
        if (record->biddername.isNull())
            return p + QStringLiteral(" Login name is null.");
        if (Utils::trim(record->biddername).isEmpty())
            return p + QStringLiteral(" Login name is blank.");
        if (record->biddername.compare(name, Qt::CaseInsensitive) != 0)
            return p + QStringLiteral(" Login name does not match.");
        if (record->password.isNull())
            return p + QStringLiteral(" Password is null.");
        if (Utils::trim(record->password).isEmpty())
            return p + QStringLiteral(" Password is blank.");
        const QStringList fields = {
            record->email,       record->phoneNumber,     record->firstName,    record->lastName,
            record->companyName, record->address,         record->city,         record->stateCode,
            record->state,       record->countryCode,     record->country,      record->zip,
            record->cardType,    record->nameOnCard,      record->cardNumber,   record->cardExpMonth,
            record->cardExpYear, record->comment,         record->question,     record->answer,
            record->creditLimit, record->creditRequested, record->paddleNumber, record->password};
        for (const QString &f : fields)
            if (f.contains(QLatin1Char('|')))
                return p + QStringLiteral(" The bidder record holds the character '|'.");
    }
    return QStringLiteral("A") + name;
}

bool BridgeAuc::validBidderName(const QString &name)
{
    return Utils::validInternetBidder(name).isEmpty() || Utils::validNumericInternetBidder(name).isEmpty();
}

bool BridgeAuc::waitingStopped(const std::shared_ptr<ServerConnection> &session) const
{
    return closing.load() || (session && session->isStopping());
}

bool BridgeAuc::bidderLogin(const std::shared_ptr<ServerConnection> &session,
                            const std::shared_ptr<DataSGOS> &os, const QString &name, const QString &password,
                            const QString &loginFields, const BidderData *record, const QString &peer)
{
    QString r = validateBidderLogin(name, !password.isEmpty(), record);
    const QString upper = name.toUpper();
    QString request;
    if (acceptedAnswer(r)) {
        request = QString(remoteBidderFlag) + remoteBidderLogin + name + DL + remoteBidderLogin + loginFields;
        if (record) {
            const BidderData &b = *record;
            request += QStringLiteral("IUsedRemAuth|");
            for (const QString *f :
                 {&b.status,          &b.biddername,  &b.password,    &b.email,          &b.phoneNumber,
                  &b.firstName,       &b.lastName,    &b.companyName, &b.address,        &b.city,
                  &b.stateCode,       &b.state,       &b.countryCode, &b.country,        &b.zip,
                  &b.cardType,        &b.nameOnCard,  &b.cardNumber,  &b.cardExpMonth,   &b.cardExpYear,
                  &b.comment,         &b.question,    &b.answer,      &b.totalPurchases, &b.creditLimit,
                  &b.creditRequested, &b.paddleNumber})
                request += *f + DL;
        } else {
            request += QStringLiteral("IDidNotUseRemAuth|");
        }
        if (!Utils::isConvertibleToUTF(request)) {
            // Nothing of it is logged: the request carries the password.
            logMess(QStringLiteral("Bidder ") + name + QStringLiteral(": login request of ") +
                    Utils::decimal(UTFFrame::encodedLength(request)) +
                    QStringLiteral(" bytes does not fit in one frame, refused"));
            r = QStringLiteral("j");
        }
    }
    auto pending = std::make_shared<PendingLogin>();
    if (acceptedAnswer(r)) {
        // The number of relay bidders is not limited (the relay's maxusr is never changed). A login still
        // waiting for its answer holds its name as a logged-in bidder does.
        std::lock_guard lock(relayMutex);
        bool duplicate = htBiddersByName.contains(upper) || htBiddersByStream.contains(os.get()) ||
                         htPendingLogins.contains(upper);
        for (const auto &p : std::as_const(htPendingLogins))
            duplicate = duplicate || p->os == os;
        if (duplicate) {
            r = QChar(Opcodes::NameDuplicate);
        } else {
            pending->name = name;
            pending->os = os;
            pending->session = session;
            pending->connData = Utils::padRight(peer, 21) + QStringLiteral("   ");
            htPendingLogins.insert(upper, pending);
        }
    }
    if (!acceptedAnswer(r)) {
        replyUTF(*os, r);
        return false;
    }
    // One request per login, never sent again: the answer comes back through processDataFromServer.
    if (!host.writeToServer(request)) {
        std::lock_guard lock(relayMutex);
        if (htPendingLogins.value(upper) == pending)
            htPendingLogins.remove(upper);
        return false;
    }
    PendingLogin::State state;
    bool timedOut = false;
    {
        std::unique_lock lock(relayMutex);
        loginAnswered.wait_for(lock, std::chrono::milliseconds(cfg.loginAnswerTimeoutMs), [&] {
            return pending->state != PendingLogin::State::Waiting || waitingStopped(session);
        });
        if (pending->state == PendingLogin::State::Waiting) {
            if (htPendingLogins.value(upper) == pending)
                htPendingLogins.remove(upper);
            pending->state = PendingLogin::State::Failed;
            timedOut = !waitingStopped(session);
        }
        state = pending->state;
    }
    if (timedOut) {
        logMess(QStringLiteral("Bidder ") + name +
                QStringLiteral(": no answer to the login from the server within ") +
                Utils::decimal(cfg.loginAnswerTimeoutMs) + QStringLiteral(" ms"));
        replyUTF(*os, loginTimeoutText);
    }
    return state == PendingLogin::State::Accepted;
}

void BridgeAuc::addLoggedBidder(const PendingLogin &p)
{
    auto b = std::make_shared<LoggedBidder>();
    b->bidderName = p.name;
    b->os = p.os;
    b->bidderServerConnection = p.session;
    b->bidderLoginDateTime = DateTime().getDateTimeString(false);
    b->connData = p.connData + b->bidderLoginDateTime;
    const QString upper = p.name.toUpper();
    htBiddersByName.insert(upper, b);
    htBiddersByStream.insert(p.os.get(), b);
    const auto at = std::upper_bound(vtBidders.begin(), vtBidders.end(), upper,
                                     [](const QString &u, const std::shared_ptr<LoggedBidder> &x) {
                                         return u.compare(x->upperName()) < 0;
                                     });
    vtBidders.insert(at, b);
}

void BridgeAuc::removeLocked(const std::shared_ptr<LoggedBidder> &b)
{
    vtBidders.removeOne(b);
    htBiddersByName.remove(b->upperName());
    htBiddersByStream.remove(b->os.get());
}

void BridgeAuc::loginAnswer(const QString &name, const QString &answer)
{
    const QString upper = name.toUpper();
    std::shared_ptr<PendingLogin> p;
    bool ghost = false;
    {
        std::lock_guard lock(relayMutex);
        p = htPendingLogins.take(upper);
        if (p) {
            // Written and entered here, on the input thread, so that what the server sends the bidder
            // right after the answer finds the bidder and follows the answer.
            p->os->writeUTF(answer);
            if (acceptedAnswer(answer)) {
                addLoggedBidder(*p);
                p->state = PendingLogin::State::Accepted;
            } else {
                p->state = PendingLogin::State::Refused;
            }
        } else {
            ghost = acceptedAnswer(answer) && !htBiddersByName.contains(upper);
        }
    }
    if (p) {
        p->os->flush();
        loginAnswered.notify_all();
        return;
    }
    logMess(QStringLiteral("Login answer for bidder ") + name +
            QStringLiteral(", who waits for none, dropped"));
    // The server let in a bidder whose login the relay gave up: it is logged out, so that it does not stay
    // on the server without a session.
    if (ghost && readyToWork())
        host.writeToServer(envelope(name, QString(QChar(Opcodes::Terminate))));
}

// ---- envelopes to the server ----

void BridgeAuc::bidderLogout(const DataSGOS *os)
{
    std::shared_ptr<LoggedBidder> b;
    {
        std::lock_guard lock(relayMutex);
        b = htBiddersByStream.value(os);
        if (b)
            removeLocked(b);
    }
    if (b && readyToWork())
        host.writeToServer(envelope(b->bidderName, QString(QChar(Opcodes::Terminate))));
}

void BridgeAuc::dropBidder(const DataSGOS *os)
{
    std::lock_guard lock(relayMutex);
    if (const auto b = htBiddersByStream.value(os))
        removeLocked(b);
}

void BridgeAuc::bidderReady(const DataSGOS *, const QString &name)
{
    host.writeToServer(envelope(name, QChar(Opcodes::bidderIn) + name));
}

void BridgeAuc::forwardToServer(const QString &message, const QString &name)
{
    const QString e = envelope(name, message);
    const qsizetype bytes = UTFFrame::encodedLength(e);
    if (bytes > UTFFrame::MAX_FRAME_BYTES) {
        // Sending it would fail the console's own session and so every bidder: only this message is refused.
        logMess(QStringLiteral("Bidder ") + name + QStringLiteral(": message of ") + Utils::decimal(bytes) +
                QStringLiteral(" bytes with its envelope does not fit in one frame, not relayed"));
        return;
    }
    host.writeToServer(e);
}

// ---- from the server ----

void BridgeAuc::processDataFromServer(const QString &line)
{
    if (line.size() < 3)
        return;
    const QString body = line.mid(2);
    const qsizetype bar = body.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return;
    const QString name = body.left(bar);
    const QString rest = body.mid(bar + 1);
    if (rest.isEmpty())
        return;
    if (line.at(1) == remoteBidderLogin) {
        loginAnswer(name, rest);
        return;
    }
    if (name.isEmpty())
        sendToAllBidders(rest);
    else
        sendToThisBidder(name, rest);
}

void BridgeAuc::sendToThisBidder(const QString &name, const QString &text)
{
    QByteArray frame;
    if (!UTFFrame::appendFrame(frame, text))
        return;
    std::shared_ptr<DataSGOS> os;
    {
        std::lock_guard lock(relayMutex);
        if (const auto b = htBiddersByName.value(name.toUpper())) {
            os = b->os;
            os->writeFrame(frame);
        }
    }
    if (os)
        os->flush();
}

void BridgeAuc::sendToAllBidders(const QString &text)
{
    QByteArray frame; // encoded once, shared by every queue
    if (!UTFFrame::appendFrame(frame, text))
        return;
    // Queued under the lock, in table order; handed to the sockets after it, in the same order.
    QList<std::shared_ptr<DataSGOS>> outputs;
    {
        std::lock_guard lock(relayMutex);
        outputs.reserve(vtBidders.size());
        for (const auto &b : std::as_const(vtBidders)) {
            if (b->os->writeFrame(frame))
                outputs.append(b->os);
        }
    }
    flushPool->flushAll(outputs);
}

void BridgeAuc::replyUTF(DataSGOS &os, const QString &text)
{
    os.writeUTF(text);
    os.flush();
}

void BridgeAuc::disconnectAllBidders()
{
    QList<std::shared_ptr<LoggedBidder>> bidders;
    QList<std::shared_ptr<PendingLogin>> pendings;
    {
        std::lock_guard lock(relayMutex);
        bidders.swap(vtBidders);
        htBiddersByName.clear();
        htBiddersByStream.clear();
        pendings = htPendingLogins.values();
        htPendingLogins.clear();
        for (const auto &p : std::as_const(pendings))
            p->state = PendingLogin::State::Failed;
    }
    loginAnswered.notify_all();
    if (bidders.isEmpty() && pendings.isEmpty())
        return; // a disconnect is often called more than once: said only when there is someone to end
    logMess(QStringLiteral("Sending terminate to all users..."));
    // Nothing waits here: each writer sends the stop message, then shuts its socket down, which ends the
    // session's reader; the sessions end on their own threads.
    const QString stop = QChar(Opcodes::Stop) + maintenanceText;
    for (const auto &b : std::as_const(bidders)) {
        b->os->writeUTF(stop);
        b->os->endAfterPending();
    }
    for (const auto &p : std::as_const(pendings))
        p->os->endAfterPending();
}

int BridgeAuc::nbBidder() const
{
    std::lock_guard lock(relayMutex);
    return int(vtBidders.size());
}

QStringList BridgeAuc::bidderNames() const
{
    std::lock_guard lock(relayMutex);
    QStringList names;
    for (const auto &b : vtBidders)
        names.append(b->bidderName);
    return names;
}

// ---- remote authentication and countdown ----

void BridgeAuc::instantiateRemAuth()
{
    auto r = ra ? ra : std::make_shared<RemAuth>();
    {
        Data &data = host.relayData();
        auto lock = data.lock();
        r->installRemAuthVarsForBridgeAuc(
            data.remAuthEnabledRA, data.remAuthEnabledIgnore, data.remAuthServerHostRA,
            data.remAuthServerPortRA, data.remAuthPathRA, data.remAuthUpdStatusPathRA,
            data.remAuthUpdCreditLimitPathRA, data.remAuthFetchFinalDataPathRA,
            data.remAuthLocalFinalDataURLRA, data.remAuthLocalFinalDataDirectoryRA,
            data.remAuthSiteLoginNameRA, data.remAuthSitePasswordRA, data.debugRA);
    }
    r->setOtherParams(cfg.eventNo, cfg.useCreditLimit, cfg.remoteKVTIP);
    if (!ra) {
        ra = r;
        raCreated.store(true);
    }
}

void BridgeAuc::setRemAuthEnabledIgnore(bool on)
{
    if (raCreated.load())
        ra->setRemAuthEnabledIgnore(on);
}

void BridgeAuc::setTimeLeft(qint64 ms)
{
    cdThread->setTimeLeft(ms, QString());
}

QString BridgeAuc::timeLeftText() const
{
    Data &data = host.relayData();
    auto lock = data.lock();
    if (data.getCurrentLot())
        return QStringLiteral("0");
    return Utils::decimal(cdThread->getTimeLeft());
}

QString BridgeAuc::buildBidderPermanentMessageString() const
{
    Data &data = host.relayData();
    auto lock = data.lock();
    QString s = data.bidderPermanentLine1 + DL + data.bidderPermanentLine2 + DL;
    for (const QString &m : data.vtBidderPermanentMessages)
        s += m + DL;
    return s;
}
