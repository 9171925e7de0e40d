#include "ConnectionManager.h"
#include "Listening.h"
#include "Utils.h"

#include "BridgeAuc.h"
#include "RelaySocket.h"
#include "ServerConnection.h"
#include "UTFFrame.h"

#include <asio.hpp>
#include <exception>
#include <sys/socket.h>
#include <unistd.h>

using asio::ip::tcp;

struct ConnectionManager::Impl
{
    asio::io_context ctx;
    tcp::acceptor acceptor{ctx};
    asio::ip::address address;
};

namespace {

QString text(const asio::error_code &ec)
{
    return QString::fromStdString(ec.message());
}

} // namespace

ConnectionManager::ConnectionManager(BridgeAuc &relay) : relay(relay), d(std::make_unique<Impl>()) {}

ConnectionManager::~ConnectionManager()
{
    stop();
}

QString ConnectionManager::open(const QString &address, int listenPort)
{
    asio::error_code ec;
    d->address = asio::ip::make_address(address.toStdString(), ec);
    if (ec)
        return text(ec);
    const tcp::endpoint ep(d->address, quint16(listenPort));
    listenOn(d->acceptor, ep, 500, ec);
    if (ec)
        return text(ec);
    port = d->acceptor.local_endpoint().port();
    relay.logMess(QStringLiteral("Bridge Auctioneer Server Socket initialized to: ") + Utils::decimal(port));
    return QString();
}

void ConnectionManager::start()
{
    thread = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            relay.logMess(QStringLiteral("ConnectionManager terminated: ") + QString::fromUtf8(e.what()));
        }
    });
}

void ConnectionManager::stop()
{
    if (!thread.joinable())
        return;
    stopping.store(true);
    ::shutdown(d->acceptor.native_handle(), SHUT_RDWR); // wakes the blocked accept
    if (thread.get_id() != std::this_thread::get_id())
        thread.join();
    else
        thread.detach();
    asio::error_code ec;
    d->acceptor.close(ec);
}

void ConnectionManager::run()
{
    relay.logMess(QStringLiteral("Ready: Server Socket waiting for connection from clients"));
    while (!stopping.load()) {
        tcp::socket client(d->ctx);
        asio::error_code ec;
        d->acceptor.accept(client, ec);
        if (stopping.load())
            break;
        if (ec) {
            relay.logMess(QStringLiteral("Main ServerSocket, error in accept :\n") + text(ec));
            continue;
        }
        relay.reapSessions();
        // The descriptor is owned by a thin socket from here on, closed when it goes.
        const int fd = client.release(ec);
        if (ec) {
            relay.logMess(QStringLiteral("Can't create Input stream from main Socket:\n") + text(ec));
            continue;
        }
        QString peer;
        int peerPort = -1;
        RelaySocket::peerOf(fd, peer, peerPort);
        handOff(fd, peer);
    }
}

void ConnectionManager::handOff(int fd, const QString &peer)
{
    RelaySocket first(fd, 512);
    first.setWriteTimeout(5000);
    if (relay.pendingHandOffs() >= relay.config().maxPendingHandOffs) {
        relay.logMess(QStringLiteral("Too many clients waiting for their port: connection from ") + peer +
                      QStringLiteral(" refused"));
        return;
    }
    asio::error_code ec;
    tcp::acceptor listener(d->ctx);
    const tcp::endpoint ep(d->address, 0);
    listener.open(ep.protocol(), ec);
    if (!ec)
        listener.bind(ep, ec);
    if (!ec)
        listener.listen(5, ec);
    int handOffPort = -1;
    if (!ec)
        handOffPort = listener.local_endpoint(ec).port();
    int listenerFd = -1;
    if (!ec)
        listenerFd = listener.release(ec);
    if (ec) {
        relay.logMess(QStringLiteral("Can't create random ServerSocket:\n") + text(ec));
        return;
    }
    std::shared_ptr<ServerConnection> session;
    try {
        session = std::make_shared<ServerConnection>(relay, listenerFd, peer, true);
    } catch (const std::exception &e) {
        ::close(listenerFd);
        relay.logMess(QStringLiteral("Can't create instance of ServerConnection:\n") +
                      QString::fromUtf8(e.what()));
        return;
    }
    relay.addSession(session);
    session->start();
    QByteArray frames;
    UTFFrame::appendFrame(frames, Utils::decimal(BridgeAuc::outputBufferSize) + BridgeAuc::DL +
                                      Utils::decimal(BridgeAuc::inputBufferSize) + BridgeAuc::DL);
    UTFFrame::appendFrame(frames, QStringLiteral("USEPORT=") + Utils::decimal(handOffPort));
    QString error;
    if (!first.writeAll(frames, error)) {
        relay.logMess(QStringLiteral("Can't send random port number to client:\n") + error);
        session->stop();
        return;
    }
    ::shutdown(fd, SHUT_WR);
}
