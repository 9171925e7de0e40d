#include "LogViewer.h"

#include "FNameFilter.h"
#include "SystemLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <charconv>

QString LogViewer::showLogFile(const QString &fileViewer, const QString &configFileName)
{
    return showLogFile(fileViewer, configFileName, SystemLog::instance(), QDir::currentPath(),
                       QDateTime::currentMSecsSinceEpoch());
}

QString LogViewer::showLogFile(const QString &fileViewer, const QString &configFileName, SystemLog *log,
                               const QString &directory, qint64 nowMillis, qint64 *pid)
{
    if (fileViewer.isEmpty())
        return QStringLiteral("No BROWSER defined, the configuration file (") + configFileName +
               QStringLiteral(") must contain parameter BROWSER=pathtobrowser");
    if (directory.isEmpty())
        return QStringLiteral("Cannot determine the current Gavelstand directory.");
    QString dir = directory;
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QDir::separator();

    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, nowMillis);
    const QString tempName = dir + QStringLiteral("syslogTMP") +
                             QLatin1String(digits, ec == std::errc() ? int(end - digits) : 0) +
                             QStringLiteral(".txt");

    const FNameFilter earlierCopies(QStringLiteral("syslogTMP"), QString(), QStringLiteral("txt"));
    const QDir folder(dir);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (earlierCopies.accept(dir, name))
            QFile::remove(folder.filePath(name));
    }

    if (!log)
        return QStringLiteral("Cannot show log file, SystemLog is null.");
    if (!log->copyLog(tempName))
        return QStringLiteral("Cannot copy log file to temporary file.");

    // The configured command may carry its own arguments; the copy's name is one more argument,
    // and no shell sees any of it.
    QStringList arguments = QProcess::splitCommand(fileViewer);
    const QString command = fileViewer + QLatin1Char(' ') + tempName;
    if (arguments.isEmpty())
        return QStringLiteral("Error when trying to execute the file viewer ") + command +
               QStringLiteral(": empty command");
    QProcess viewer;
    viewer.setProgram(arguments.takeFirst());
    arguments << tempName;
    viewer.setArguments(arguments);
    if (!viewer.startDetached(pid))
        return QStringLiteral("Error when trying to execute the file viewer ") + command +
               QStringLiteral(": ") + viewer.errorString();
    return QString();
}
