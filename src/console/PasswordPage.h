#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// Hands the browser a server page whose address carries the auctioneer's password without putting that
// address on a command line or in the log: a local page, readable by its owner only, forwards the browser
// to it and is removed a minute later (or when the console ends, whichever comes first). GUI thread only.
class PasswordPage : public QObject
{
    Q_OBJECT
public:
    // Opens a local file address in the browser; false when it could not.
    using Opener = std::function<bool(const QString &localAddress)>;

    PasswordPage(QString folder, Opener opener, QObject *parent = nullptr);
    ~PasswordPage() override;

    // Writes the forwarding page for address and opens it: "" or the reason it could not.
    QString open(const QString &address);
    void setRemovalDelay(std::chrono::milliseconds delay) { removalDelay = delay; }
    // The pages written and not removed yet.
    QStringList pendingFiles() const { return pending; }

    // The page's text: it sends the browser on to address at once.
    static QString forwardingPage(const QString &address);

private:
    void removeFile(const QString &path);

    QString folder;
    Opener opener;
    std::chrono::milliseconds removalDelay{60000};
    QStringList pending;
};
