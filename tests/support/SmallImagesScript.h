#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>
#include <utility>

// The server's side of the small-image preload for the test auction server: the one zip archive of all
// lot small pictures that the console asks for on the web side ("/dummy?todo=getZippedSmallImages"),
// built with libarchive from the pictures given, and, for tests, entries that a hostile server could
// send. Records the auctioneer names it was asked for. Thread-safe.
class SmallImagesScript
{
public:
    void addPicture(const QString &name, const QByteArray &bytes);
    // An entry written as it is, whatever its name ("../outside.jpg", "/etc/x", "sub\\y.jpg"...).
    void addHostileEntry(const QString &name, const QByteArray &bytes);
    // A link entry pointing anywhere.
    void addLinkEntry(const QString &name, const QString &target);

    // The archive, for a request by this auctioneer.
    QByteArray archive(const QString &auctioneerName);
    QStringList askedBy() const;

    // A zip archive of these entries (name, bytes), in order.
    static QByteArray zip(const QList<std::pair<QString, QByteArray>> &files,
                          const QList<std::pair<QString, QString>> &links = {});

private:
    mutable std::mutex mutex;
    QList<std::pair<QString, QByteArray>> entries;
    QList<std::pair<QString, QString>> links;
    QStringList askers;
};
