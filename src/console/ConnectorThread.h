#pragma once

#include <QString>
#include <thread>

class PanelLogin;

// One login off the window's event thread: the connection, the login message and its reply, then the start
// of the session (or the return to the form).
class ConnectorThread
{
public:
    ConnectorThread(PanelLogin *login, const QString &name, const QString &password, const QString &version,
                    const QString &subVersion);
    ~ConnectorThread();
    ConnectorThread(const ConnectorThread &) = delete;
    ConnectorThread &operator=(const ConnectorThread &) = delete;

    void start();
    void join();

private:
    void run();

    PanelLogin *login;
    QString name;
    QString password; // held only for the login message
    QString version;
    QString subVersion;
    std::thread thread;
};
