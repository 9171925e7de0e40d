#include "ServerConnection.h"

#include "BidderData.h"
#include "BridgeAuc.h"
#include "Data1OS.h"
#include "Data2OS.h"
#include "HTTPTSocket.h"
#include "Opcodes.h"
#include "RelaySocket.h"
#include "RemAuth.h"
#include "RemoteAccessThread.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <chrono>
#include <exception>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool equalsIgnoreCase(const QString &a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

ServerConnection::ServerConnection(BridgeAuc &relay, int handOffListener, QString expectedPeer,
                                   bool useBufferSisesForAuctioneer)
    : bridgeAuc(relay), expectedPeer(std::move(expectedPeer)),
      useBufferSisesForAuctioneer(useBufferSisesForAuctioneer), isHTTPT(false), serverSocket(handOffListener)
{
    if (handOffListener < 0)
        throw std::invalid_argument("ServerConnection: invalid parameter values to constructor.");
}

ServerConnection::ServerConnection(BridgeAuc &relay, std::shared_ptr<HTTPTSocket> connection)
    : bridgeAuc(relay), useBufferSisesForAuctioneer(false), tunnelSocket(std::move(connection)), isHTTPT(true)
{
    if (!tunnelSocket)
        throw std::invalid_argument("ServerConnection: invalid parameter values to constructor.");
    waitingForHandOff.store(false);
    connectionSocket = tunnelSocket;
    peer = tunnelSocket->peerAddress() + QLatin1Char(':') +
           QString::fromLatin1(std::to_string(tunnelSocket->peerPort()));
}

ServerConnection::~ServerConnection()
{
    stop();
    join();
    closeListener();
}

void ServerConnection::start()
{
    thread = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            logMess(QStringLiteral("ServerConnection terminated, ") + clientName() + QStringLiteral(": ") +
                    QString::fromUtf8(e.what()));
        }
        waitingForHandOff.store(false);
        finished.store(true);
    });
}

void ServerConnection::join()
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void ServerConnection::stop()
{
    stopping.store(true);
    {
        std::lock_guard lock(mutex);
        if (serverSocket >= 0)
            ::shutdown(serverSocket, SHUT_RDWR); // wakes the hand-off wait
        if (connectionSocket)
            connectionSocket->shutdown(); // wakes the reader and the writer
    }
    bridgeAuc.wakeLogins();
}

void ServerConnection::closeListener()
{
    std::lock_guard lock(mutex);
    if (serverSocket >= 0) {
        ::close(serverSocket);
        serverSocket = -1;
    }
}

QString ServerConnection::peerText() const
{
    std::lock_guard lock(mutex);
    return peer;
}

QString ServerConnection::getBidderName() const
{
    std::lock_guard lock(mutex);
    return bidderName;
}

QString ServerConnection::clientName() const
{
    std::lock_guard lock(mutex);
    return bidderName.isEmpty() ? QStringLiteral("unknown") : QStringLiteral("bidder ") + bidderName;
}

void ServerConnection::logMess(const QString &text) const
{
    bridgeAuc.logMess(text);
}

void ServerConnection::run()
{
    if (isHTTPT) {
        auto out = std::make_shared<Data1OS>(tunnelSocket, weak_from_this());
        {
            std::lock_guard lock(mutex);
            os = out;
        }
        if (stopping.load())
            tunnelSocket->shutdown();
        doServerWork();
        closeAll();
        return;
    }
    const bool connected = acceptHandOff();
    closeListener();
    waitingForHandOff.store(false);
    if (!connected)
        return; // a client that does not come back within the time leaves nothing behind
    doServerWork();
    closeAll();
}

bool ServerConnection::acceptHandOff()
{
    const BridgeAuc::Config &cfg = bridgeAuc.config();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(cfg.handOffTimeoutMs);
    int listener;
    {
        std::lock_guard lock(mutex);
        listener = serverSocket;
    }
    for (;;) {
        if (stopping.load())
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0)
            return false;
        pollfd p{listener, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0 || stopping.load())
            return false;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED)
                continue;
            return false;
        }
        QString host;
        int port = -1;
        RelaySocket::peerOf(fd, host, port);
        if (host != expectedPeer) {
            // The port was given to one client: a connection from anywhere else is not that client.
            logMess(QStringLiteral("Connection to a hand-off port from ") + host +
                    QStringLiteral(" refused: the port was given to ") + expectedPeer);
            ::close(fd);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // each reply leaves as it is written
        auto socket = std::make_shared<RelaySocket>(fd, BridgeAuc::inputBufferSize);
        socket->setIdleTimeout(cfg.idleTimeoutMs);
        socket->setWriteTimeout(cfg.writeTimeoutMs);
        auto out = std::make_shared<Data2OS>(socket, weak_from_this(), cfg.maxQueuedBytes);
        out->setCloseTimeout(cfg.closeTimeoutMs);
        {
            std::lock_guard lock(mutex);
            connectionSocket = socket;
            os = out;
            peer = host + QLatin1Char(':') + QString::fromLatin1(std::to_string(port));
        }
        if (stopping.load())
            socket->shutdown();
        out->startIt();
        return true;
    }
}

void ServerConnection::doServerWork()
{
    std::shared_ptr<ClientConnection> socket;
    std::shared_ptr<DataSGOS> out;
    {
        std::lock_guard lock(mutex);
        socket = connectionSocket;
        out = os;
    }
    for (;;) {
        QString m, error;
        const ClientConnection::ReadResult r = socket->readOneFrame(m, error);
        if (r == ClientConnection::ReadResult::Failed) {
            if (!stopping.load() && !socket->isShutDown() &&
                (error.startsWith(QLatin1String("No data received")) ||
                 error.startsWith(QLatin1String("HTTPTInputStream timeout"))))
                logMess(clientName() + QStringLiteral(" dropped: ") + error);
            bridgeAuc.bidderLogout(out.get());
            return;
        }
        if (!bridgeAuc.readyToWork()) {
            bridgeAuc.dropBidder(out.get());
            return;
        }
        if (r == ClientConnection::ReadResult::Malformed) {
            logMess(clientName() + QStringLiteral(": malformed frame ignored (") + error + QLatin1Char(')'));
            continue;
        }
        if (m.isEmpty())
            continue;
        if (!dispatch(m))
            return;
    }
}

bool ServerConnection::dispatch(const QString &m)
{
    const char16_t c = m.at(0).unicode();
    std::shared_ptr<DataSGOS> out;
    QString name;
    {
        std::lock_guard lock(mutex);
        out = os;
        name = bidderName;
    }
    if (c == Opcodes::echoMe) {
        bridgeAuc.replyUTF(*out, m);
        return true;
    }
    if (c == Opcodes::NoOp) {
        std::lock_guard lock(mutex);
        receivedNoOpStr = m;
        return true;
    }
    const bool loggedIn = !name.isEmpty();
    if (!loggedIn && c != Opcodes::bidderLogin && c != Opcodes::auctioneerLogin &&
        c != Opcodes::oneShotServerAccess && c != Opcodes::getBidderPermanentMessages)
        return true;
    switch (c) {
    case Opcodes::oneShotServerAccess:
        oneShot(m);
        return false;
    case Opcodes::bidderLogin:
        if (!loggedIn)
            return login(m);
        break;
    case Opcodes::Terminate:
        bridgeAuc.bidderLogout(out.get());
        return false;
    case Opcodes::getAuctionState: {
        const qint64 length = bridgeAuc.getAuctionState(*out, name);
        if (length >= 0)
            logMess(QStringLiteral("Bidder ") + name + QStringLiteral(": auction state length = ") +
                    Utils::splitNum(length));
        return true;
    }
    case Opcodes::bidderIn:
        bridgeAuc.bidderReady(out.get(), name);
        return true;
    case Opcodes::nextOP:
        return true;
    default:
        break;
    }
    if (!Utils::trim(name).isEmpty())
        bridgeAuc.forwardToServer(m, name);
    return true;
}

void ServerConnection::oneShot(const QString &m)
{
    Tokenizer t(m.mid(1), BridgeAuc::DL);
    const QString what = Utils::trim(t.nextToken().value_or(QString()));
    std::shared_ptr<DataSGOS> out;
    {
        std::lock_guard lock(mutex);
        out = os;
    }
    if (equalsIgnoreCase(what, QLatin1StringView("getBidderPermanentMessages")))
        bridgeAuc.replyUTF(*out, QChar(Opcodes::setBidderPermanentMessages) +
                                     bridgeAuc.buildBidderPermanentMessageString());
    else if (equalsIgnoreCase(what, QLatin1StringView("getTimeLeft")))
        bridgeAuc.replyUTF(*out, QChar(Opcodes::setTimeLeft) + bridgeAuc.timeLeftText());
}

bool ServerConnection::login(const QString &m)
{
    const QString fields = m.mid(1);
    Tokenizer t(fields, BridgeAuc::DL);
    QStringList f;
    while (f.size() < 7) {
        const auto token = t.nextToken();
        if (!token)
            break;
        f.append(*token);
    }
    auto field = [&](int i) { return i < f.size() ? f.at(i) : QString(); };
    const QString name = Utils::trim(field(0));
    const QString pw = Utils::trim(field(1));
    const QString ver = Utils::trim(field(2));
    std::shared_ptr<DataSGOS> out;
    {
        std::lock_guard lock(mutex);
        out = os;
        bidderPwd = pw;
        bidderVer = ver;
    }
    const QString event = field(6);
    const QString relayEvent = bridgeAuc.config().eventNo;
    if (f.size() > 6 && !event.isEmpty() && event.compare(relayEvent, Qt::CaseInsensitive) != 0) {
        bridgeAuc.replyUTF(
            *out,
            QStringLiteral("[") +
                QStringLiteral("Event number incompatibility between the server and your browser's page.\n"
                               "The server runs event number ") +
                relayEvent + QStringLiteral(" while you are running event number ") + event +
                QStringLiteral(".\n\nPlease clear your browser's cache and load this page again.\n"));
        return false;
    }
    std::optional<BidderData> record;
    const RemAuth *ra = bridgeAuc.remAuth();
    // The site is asked only about a login that could pass: a name that is refused anyway is not sent.
    if (ra && ra->isActive() && BridgeAuc::validBidderName(name) && !pw.isEmpty()) {
        BidderData r;
        r.biddername = name;
        r.password = pw;
        r.status = QStringLiteral("");
        const BridgeAuc::Config &cfg = bridgeAuc.config();
        logMess(QStringLiteral("Connecting to remote host ") + ra->settings().remAuthServerHost);
        auto failure =
            RemoteAccessThread::go(*ra, QStringLiteral("regcheck"), r, cfg.remAuthFirstTimeoutMs, &stopping);
        if (failure) {
            logMess(clientName() + QStringLiteral(", remote authentication: ") + failure->mid(1));
            failure = RemoteAccessThread::go(*ra, QStringLiteral("regcheck"), r, cfg.remAuthSecondTimeoutMs,
                                             &stopping);
        }
        if (failure) {
            logMess(clientName() + QStringLiteral(", remote authentication: ") + failure->mid(1));
            r.status =
                QStringLiteral("[") +
                QStringLiteral("An error occured while connecting to the remote authentication server.\n") +
                QStringLiteral("Please try again later.\n\n") +
                QStringLiteral("Sorry for the inconvenience.");
        }
        record = r;
    }
    if (stopping.load())
        return false;
    const bool ok = bridgeAuc.bidderLogin(shared_from_this(), out, name, pw, fields,
                                          record ? &*record : nullptr, peerText());
    if (ok) {
        std::lock_guard lock(mutex);
        bidderName = name;
    }
    return ok;
}

void ServerConnection::closeAll()
{
    std::shared_ptr<ClientConnection> socket;
    std::shared_ptr<DataSGOS> out;
    {
        std::lock_guard lock(mutex);
        socket = connectionSocket;
        out = os;
    }
    if (out) {
        out->close(); // what is queued goes out first, within the close time
        out->join();
    }
    if (socket)
        socket->shutdown();
}
