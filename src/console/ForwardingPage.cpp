#include "ForwardingPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

QString ForwardingPage::html(const QString &address)
{
    const QString escaped = address.toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                          "<meta name=\"referrer\" content=\"no-referrer\">"
                          "<meta http-equiv=\"refresh\" content=\"0; url=") +
           escaped + QStringLiteral("\"></head>\n<body><a href=\"") + escaped +
           QStringLiteral("\">Continue</a></body></html>\n");
}

QString ForwardingPage::write(const QString &address, const QString &directory, QString *error)
{
    // A temporary file is created for its owner only (mode 0600) under a name nobody can guess.
    QTemporaryFile file(QDir(directory).filePath(QStringLiteral("gavelstand-page-XXXXXX.htm")));
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = html(address).toUtf8();
    if (file.write(text) != text.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.close();
        QFile::remove(file.fileName());
        return QString();
    }
    file.close();
    return file.fileName();
}

void ForwardingPage::removeLater(const QString &path, int ms)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        QFile::remove(path);
        return;
    }
    // Timers run on the application's thread, whichever thread asked.
    QMetaObject::invokeMethod(
        app,
        [app, path, ms] {
            auto *timer = new QTimer(app);
            timer->setSingleShot(true);
            auto removeNow = [timer, path] {
                QFile::remove(path);
                timer->deleteLater();
            };
            QObject::connect(timer, &QTimer::timeout, app, removeNow);
            QObject::connect(app, &QCoreApplication::aboutToQuit, timer, removeNow);
            timer->start(ms);
        },
        Qt::QueuedConnection);
}
