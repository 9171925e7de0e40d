#include "GavelstandProcess.h"

#include <QProcess>

GavelstandProcess::GavelstandProcess(const QString &workingDirectory)
    : dir(workingDirectory), env(QProcessEnvironment::systemEnvironment())
{
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("GAVELSTAND_TEST_BOXES"), QStringLiteral("auto"));
    // Under AddressSanitizer the program's exit status would also carry leaks of system libraries.
    if (!env.contains(QStringLiteral("LSAN_OPTIONS")))
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" GAVELSTAND_SOURCE_DIR
                                  "/tests/support/lsan.supp:print_suppressions=0"));
}

void GavelstandProcess::setEnv(const QString &name, const QString &value)
{
    env.insert(name, value);
}

bool GavelstandProcess::run(const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(GAVELSTAND_BINARY), arguments);
    if (!p.waitForStarted(10000)) {
        out = QStringLiteral("cannot start: ") + p.errorString();
        return false;
    }
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    out = QString::fromUtf8(p.readAll());
    status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return ended;
}
