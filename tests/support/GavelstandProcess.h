#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs the real gavelstand program for end-to-end tests: in a working folder of the test's choosing, on
// the offscreen platform, with its boxes answered at once (their texts are printed), and waits for it
// to end.
class GavelstandProcess
{
public:
    explicit GavelstandProcess(const QString &workingDirectory);

    void setEnv(const QString &name, const QString &value);
    // Runs to the end; false when it had to be killed after timeoutMs.
    bool run(const QStringList &arguments, int timeoutMs = 60000);

    int exitCode() const { return status; }
    QString output() const { return out; } // standard output and error, merged
    QString workingDirectory() const { return dir; }

private:
    QString dir;
    QProcessEnvironment env;
    int status = -1;
    QString out;
};
