#include "ForwardingPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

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

namespace {

// Pages not yet removed; whatever is left when the program ends (it ends with exit()) goes then.
class PendingPages
{
public:
    ~PendingPages()
    {
        std::lock_guard lock(mutex);
        for (const std::string &p : paths)
            std::remove(p.c_str());
    }
    void add(const std::string &p)
    {
        std::lock_guard lock(mutex);
        paths.insert(p);
    }
    void removeNow(const std::string &p)
    {
        std::lock_guard lock(mutex);
        std::remove(p.c_str());
        paths.erase(p);
    }

private:
    std::mutex mutex;
    std::set<std::string> paths;
};

PendingPages &pendingPages()
{
    static PendingPages pages;
    return pages;
}

} // namespace

void ForwardingPage::removeLater(const QString &path, int ms)
{
    const std::string name = QFile::encodeName(path).toStdString();
    pendingPages().add(name);
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The timer runs on the application's thread, whichever thread asked.
    QMetaObject::invokeMethod(
        app, [app, name, ms] { QTimer::singleShot(ms, app, [name] { pendingPages().removeNow(name); }); },
        Qt::QueuedConnection);
}
