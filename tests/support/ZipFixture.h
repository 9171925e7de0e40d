#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds zip archives in memory for tests, including entries that a hostile server could send.
class ZipFixture
{
public:
    struct Entry
    {
        QString name;
        QByteArray content;
        enum Kind { File, Directory, Symlink } kind = File;
        QString linkTarget;
    };
    static QByteArray build(const QList<Entry> &entries);
    static bool writeTo(const QString &path, const QList<Entry> &entries);
};
