#pragma once

#include <QString>
#include <QStringList>

// Opens a web address in an external browser. The program is started with an argument list, never through a
// shell, so the address is always one argument and cannot change what is run.
class BrowserControl
{
public:
    static void displayURL(const QString &address);
    // displayURL on a thread of its own, for callers on the GUI thread (which must not wait for a browser).
    static void displayURLInBackground(const QString &address);
    static bool isWindowsPlatform();
    static QString getWIN_PATH();
    static void setWIN_PATH(const QString &path);

    // The command as it is logged: the Windows browser + two blanks + the address.
    static QString windowsCommandLine(const QString &address);
    // The Windows browser program with the quotes of a configured path removed, and its arguments.
    static QString windowsProgram();
    static QStringList remoteArguments(const QString &address);

    // Opens a fixed sample page (the stand-alone entry).
    static int sampleMain();

    static inline const QString WIN_ID = QStringLiteral("Windows");
    static inline const QString UNIX_PATH = QStringLiteral("netscape");
    static inline const QString UNIX_FLAG = QStringLiteral("-remote openURL");

private:
    static bool startDetached(const QString &program, const QStringList &args, const QString &command);
};
