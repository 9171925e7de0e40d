#pragma once

#include <QString>

class SystemLog;

// Shows a copy of the run log in the configured file viewer. The copy goes to a fresh temporary
// file of the working directory; earlier copies are deleted first.
class LogViewer
{
public:
    // The empty text on success, otherwise the text for the error box.
    static QString showLogFile(const QString &fileViewer, const QString &configFileName);
    // The same with the log, the directory and the clock given; pid receives the viewer's process id.
    static QString showLogFile(const QString &fileViewer, const QString &configFileName, SystemLog *log,
                               const QString &directory, qint64 nowMillis, qint64 *pid = nullptr);
};
