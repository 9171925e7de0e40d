#include "BrowserControl.h"

#include "Utils.h"

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSysInfo>
#include <thread>

namespace {

QMutex pathMutex;
QString winPath;

} // namespace

QString BrowserControl::getWIN_PATH()
{
    QMutexLocker lock(&pathMutex);
    return winPath;
}

void BrowserControl::setWIN_PATH(const QString &path)
{
    QMutexLocker lock(&pathMutex);
    winPath = path;
}

bool BrowserControl::isWindowsPlatform()
{
    return QSysInfo::productType() == QLatin1String("windows") ||
           QSysInfo::prettyProductName().startsWith(WIN_ID);
}

QString BrowserControl::windowsCommandLine(const QString &address)
{
    return getWIN_PATH() + QStringLiteral("  ") + address;
}

QString BrowserControl::windowsProgram()
{
    QString p = getWIN_PATH().trimmed();
    if (p.size() >= 2 && p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"')))
        p = p.mid(1, p.size() - 2);
    return p;
}

QStringList BrowserControl::remoteArguments(const QString &address)
{
    return {QStringLiteral("-remote"), QStringLiteral("openURL(") + address + QLatin1Char(')')};
}

bool BrowserControl::startDetached(const QString &program, const QStringList &args, const QString &command)
{
    if (QProcess::startDetached(program, args))
        return true;
    Utils::printLine(QStringLiteral("Could not invoke browser, command=") + command);
    Utils::printLine(QStringLiteral("Caught: cannot start ") + program);
    return false;
}

void BrowserControl::displayURL(const QString &address)
{
    if (isWindowsPlatform()) {
        startDetached(windowsProgram(), {address}, windowsCommandLine(address));
        return;
    }
    const QString command =
        UNIX_PATH + QLatin1Char(' ') + UNIX_FLAG + QLatin1Char('(') + address + QLatin1Char(')');
    QProcess remote;
    remote.start(UNIX_PATH, remoteArguments(address));
    if (!remote.waitForStarted(10000)) {
        Utils::printLine(QStringLiteral("Could not invoke browser, command=") + command);
        Utils::printLine(QStringLiteral("Caught: ") + remote.errorString());
        return;
    }
    if (!remote.waitForFinished(30000)) {
        Utils::printLine(QStringLiteral("Error bringing up browser, cmd='") + command + QLatin1Char('\''));
        Utils::printLine(QStringLiteral("Caught: ") + remote.errorString());
        remote.kill();
        remote.waitForFinished(1000);
        return;
    }
    if (remote.exitStatus() != QProcess::NormalExit || remote.exitCode() != 0)
        startDetached(UNIX_PATH, {address}, UNIX_PATH + QLatin1Char(' ') + address);
}

void BrowserControl::displayURLInBackground(const QString &address)
{
    std::thread([address] { displayURL(address); }).detach();
}

int BrowserControl::sampleMain()
{
    displayURL(QStringLiteral("http://www.example.com/"));
    return 0;
}
