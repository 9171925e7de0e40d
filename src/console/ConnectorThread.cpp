#include "ConnectorThread.h"

#include "PanelLogin.h"

ConnectorThread::ConnectorThread(PanelLogin *login, const QString &name, const QString &password,
                                 const QString &version, const QString &subVersion)
    : login(login), name(name), password(password), version(version), subVersion(subVersion)
{}

ConnectorThread::~ConnectorThread()
{
    join();
}

void ConnectorThread::start()
{
    login->isConnecting.store(true);
    login->isDisconnecting.store(false);
    login->auctionStateReceived.store(false);
    thread = std::thread([this] { run(); });
}

void ConnectorThread::join()
{
    if (thread.joinable())
        thread.join();
}

void ConnectorThread::run()
{
    login->connectToServer(name, password, version, subVersion);
    password.clear();
    login->testConnected();
    login->isConnecting.store(false);
}
