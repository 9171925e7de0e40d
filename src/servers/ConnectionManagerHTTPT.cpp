#include "ConnectionManagerHTTPT.h"

#include "BridgeAuc.h"
#include "HTTPTServerSocket.h"
#include "HTTPTSocket.h"
#include "ServerConnection.h"

#include <exception>
#include <string>

ConnectionManagerHTTPT::ConnectionManagerHTTPT(BridgeAuc &relay) : bridgeAuc(relay) {}

ConnectionManagerHTTPT::~ConnectionManagerHTTPT()
{
    stop();
}

QString ConnectionManagerHTTPT::open(const QString &address, int port)
{
    auto ss = std::make_unique<HTTPTServerSocket>(bridgeAuc.config().tunnel,
                                                  [this](const QString &text) { bridgeAuc.logMess(text); });
    const QString error = ss->open(address, port);
    if (!error.isEmpty())
        return error;
    mainServerSocket = std::move(ss);
    bridgeAuc.logMess(QStringLiteral("HTTPT Server Socket initialized to: ") +
                      QString::fromLatin1(std::to_string(mainServerSocket->getLocalPort())));
    return QString();
}

int ConnectionManagerHTTPT::localPort() const
{
    return mainServerSocket ? mainServerSocket->getLocalPort() : -1;
}

void ConnectionManagerHTTPT::start()
{
    mainServerSocket->start();
    thread = std::thread([this] {
        try {
            run();
        } catch (const std::exception &e) {
            bridgeAuc.logMess(QStringLiteral("ConnectionManagerHTTPT terminated: ") +
                              QString::fromUtf8(e.what()));
        }
    });
}

void ConnectionManagerHTTPT::stop()
{
    stopping.store(true);
    if (mainServerSocket)
        mainServerSocket->close(); // wakes accept
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

void ConnectionManagerHTTPT::run()
{
    bridgeAuc.logMess(
        QStringLiteral("Ready: HTTP Tunneling Server Socket waiting for connection from clients"));
    const int sweepMs = qMax(1, bridgeAuc.config().tunnel.sweepIntervalMs);
    while (!stopping.load()) {
        const std::shared_ptr<HTTPTSocket> connection = mainServerSocket->accept(sweepMs);
        if (stopping.load())
            break;
        bridgeAuc.reapSessions();
        if (!connection)
            continue;
        std::shared_ptr<ServerConnection> session;
        try {
            session = std::make_shared<ServerConnection>(bridgeAuc, connection);
        } catch (const std::exception &e) {
            bridgeAuc.logMess(QStringLiteral("Can't create instance of ServerConnection:\n") +
                              QString::fromUtf8(e.what()));
            connection->shutdown();
            continue;
        }
        bridgeAuc.addSession(session);
        session->start();
    }
}
