#include "PasswordPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

PasswordPage::PasswordPage(QString folder, Opener opener, QObject *parent)
    : QObject(parent), folder(std::move(folder)), opener(std::move(opener))
{}

PasswordPage::~PasswordPage()
{
    for (const QString &path : std::as_const(pending))
        QFile::remove(path);
}

QString PasswordPage::forwardingPage(const QString &address)
{
    const QString escaped = address.toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                          "<meta name=\"referrer\" content=\"no-referrer\">\n"
                          "<meta http-equiv=\"refresh\" content=\"0; url=") +
           escaped + QStringLiteral("\">\n<title>Gavelstand</title></head>\n<body><p><a href=\"") + escaped +
           QStringLiteral("\">Continue</a></p></body></html>\n");
}

QString PasswordPage::open(const QString &address)
{
    const QUrl target(address, QUrl::StrictMode);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QStringLiteral("not a web address");
    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("gavelstand-page-XXXXXX.htm")));
    file.setAutoRemove(false);
    if (!file.open())
        return QStringLiteral("cannot write a local page in ") + folder + QStringLiteral(": ") +
               file.errorString();
    const QString path = file.fileName();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = forwardingPage(address).toUtf8();
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(path);
        return QStringLiteral("cannot write a local page in ") + folder;
    }
    pending.append(path);
    QTimer::singleShot(removalDelay, this, [this, path] { removeFile(path); });
    if (!opener || !opener(QUrl::fromLocalFile(path).toString())) {
        removeFile(path);
        return QStringLiteral("the browser could not be started");
    }
    return QString();
}

void PasswordPage::removeFile(const QString &path)
{
    if (pending.removeAll(path) > 0)
        QFile::remove(path);
}
