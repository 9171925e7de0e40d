#include "ConnectionManagerRR.h"
#include "Listening.h"

#include "Data.h"
#include "RelaySocket.h"
#include "ServerConnectionRR.h"
#include "Utils.h"

#include <asio.hpp>
#include <chrono>
#include <exception>
#include <string>
#include <sys/socket.h>

using asio::ip::tcp;

struct ConnectionManagerRR::Impl
{
    asio::io_context ctx;
    tcp::acceptor acceptor{ctx};
};

namespace {

QString text(const asio::error_code &ec)
{
    return QString::fromStdString(ec.message());
}

} // namespace

ConnectionManagerRR::ConnectionManagerRR(Data &data, bool sendHttpHeader, Settings settings)
    : data(data), httpHeader(sendHttpHeader), cfg(settings), d(std::make_unique<Impl>())
{}

ConnectionManagerRR::~ConnectionManagerRR()
{
    stop();
}

void ConnectionManagerRR::logMess(const QString &line) const
{
    Utils::printLine(line);
}

QString ConnectionManagerRR::open(const QString &address, int listenPort)
{
    asio::error_code ec;
    tcp::resolver resolver(d->ctx);
    const auto results = resolver.resolve(address.toStdString(), "", ec);
    if (ec)
        return text(ec);
    if (results.empty())
        return QStringLiteral("no address for ") + address;
    const tcp::endpoint ep(results.begin()->endpoint().address(), quint16(listenPort));
    listenOn(d->acceptor, ep, cfg.backlog, ec);
    if (ec)
        return text(ec);
    port = d->acceptor.local_endpoint(ec).port();
    return QString();
}

void ConnectionManagerRR::start()
{
    thread = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            logMess(QStringLiteral("ConnectionManagerRR terminated: ") + QString::fromUtf8(e.what()));
        }
    });
}

void ConnectionManagerRR::stop()
{
    if (stopping.exchange(true))
        return;
    if (d->acceptor.is_open())
        ::shutdown(d->acceptor.native_handle(), SHUT_RDWR); // wakes the blocked accept
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    asio::error_code ec;
    d->acceptor.close(ec);
    shutDownAllClients();
    reap(true);
}

void ConnectionManagerRR::reap(bool all)
{
    QList<std::shared_ptr<ServerConnectionRR>> ended;
    {
        std::lock_guard lock(startedMutex);
        for (qsizetype i = started.size() - 1; i >= 0; --i)
            if (all || started.at(i)->isFinished())
                ended.append(started.takeAt(i));
    }
    for (const auto &c : std::as_const(ended)) {
        c->shutDown();
        c->join();
    }
}

void ConnectionManagerRR::run()
{
    while (!stopping.load()) {
        tcp::socket client(d->ctx);
        asio::error_code ec;
        d->acceptor.accept(client, ec);
        if (stopping.load())
            break;
        if (ec) {
            logMess(QStringLiteral("Main ServerSocket, error in accept :\n") + text(ec));
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // out of descriptors, for instance
            continue;
        }
        reap(false);
        qsizetype running;
        {
            std::lock_guard lock(startedMutex);
            running = started.size();
        }
        if (running >= cfg.maxClients) {
            logMess(QStringLiteral("Rostrum display refused: ") +
                    QString::fromLatin1(std::to_string(running)) +
                    QStringLiteral(" displays are connected already"));
            continue;
        }
        client.set_option(tcp::no_delay(true), ec);
        const int fd = client.release(ec);
        if (ec) {
            logMess(QStringLiteral("Can't create Input stream from main Socket:\n") + text(ec));
            continue;
        }
        auto socket = std::make_shared<RelaySocket>(fd, 8192);
        socket->setWriteTimeout(cfg.writeTimeoutMs);
        std::shared_ptr<ServerConnectionRR> sc;
        try {
            sc = std::make_shared<ServerConnectionRR>(*this, socket);
            sc->start();
        } catch (const std::exception &e) {
            logMess(QStringLiteral("Can't create instance of ServerConnectionRR:\n") +
                    QString::fromUtf8(e.what()));
            socket->shutdown();
            continue;
        }
        std::lock_guard lock(startedMutex);
        started.append(sc);
    }
}

void ConnectionManagerRR::addSC(const std::shared_ptr<ServerConnectionRR> &client)
{
    // The model first, as a broadcast takes it: no line can pass between the current one and the list.
    auto modelLock = data.lock();
    std::lock_guard lock(vtSCMutex);
    if (stopping.load())
        return;
    vtSC.append(client);
    writeCurrentInfo(*client);
}

void ConnectionManagerRR::removeSC(const ServerConnectionRR *client)
{
    std::lock_guard lock(vtSCMutex);
    for (qsizetype i = 0; i < vtSC.size(); ++i)
        if (vtSC.at(i).get() == client) {
            vtSC.removeAt(i);
            return;
        }
}

void ConnectionManagerRR::writeCurrentInfo(ServerConnectionRR &client)
{
    const QString info = data.getCurrentInfo();
    if (!info.isEmpty())
        client.writeLineToClient(info);
}

QString ConnectionManagerRR::writeLineToAllClients(const QString &line)
{
    std::lock_guard lock(vtSCMutex);
    for (const auto &c : std::as_const(vtSC))
        c->writeLineToClient(line);
    return QString("");
}

void ConnectionManagerRR::shutDownAllClients()
{
    QList<std::shared_ptr<ServerConnectionRR>> all;
    {
        std::lock_guard lock(vtSCMutex);
        all.swap(vtSC);
    }
    for (const auto &c : std::as_const(all))
        c->shutDown();
}

int ConnectionManagerRR::nbClients() const
{
    std::lock_guard lock(vtSCMutex);
    return int(vtSC.size());
}
