#include "SmallImagesScript.h"

#include <archive.h>
#include <archive_entry.h>

void SmallImagesScript::addPicture(const QString &name, const QByteArray &bytes)
{
    std::lock_guard lock(mutex);
    entries.append({name, bytes});
}

void SmallImagesScript::addHostileEntry(const QString &name, const QByteArray &bytes)
{
    addPicture(name, bytes);
}

void SmallImagesScript::addLinkEntry(const QString &name, const QString &target)
{
    std::lock_guard lock(mutex);
    links.append({name, target});
}

QByteArray SmallImagesScript::archive(const QString &auctioneerName)
{
    QList<std::pair<QString, QByteArray>> files;
    QList<std::pair<QString, QString>> linkEntries;
    {
        std::lock_guard lock(mutex);
        askers.append(auctioneerName);
        files = entries;
        linkEntries = links;
    }
    return zip(files, linkEntries);
}

QStringList SmallImagesScript::askedBy() const
{
    std::lock_guard lock(mutex);
    return askers;
}

QByteArray SmallImagesScript::zip(const QList<std::pair<QString, QByteArray>> &files,
                                  const QList<std::pair<QString, QString>> &links)
{
    QByteArray out;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_per_block(a, 0); // no padding after the archive
    auto writer = [](struct archive *, void *u, const void *buf, size_t n) -> la_ssize_t {
        static_cast<QByteArray *>(u)->append(static_cast<const char *>(buf), qsizetype(n));
        return la_ssize_t(n);
    };
    archive_write_open2(a, &out, nullptr, writer, nullptr, nullptr);
    for (const auto &[name, bytes] : files) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, name.toUtf8().constData());
        archive_entry_set_size(e, bytes.size());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_write_header(a, e);
        archive_write_data(a, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(e);
    }
    for (const auto &[name, target] : links) {
        archive_entry *e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, name.toUtf8().constData());
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_perm(e, 0777);
        archive_entry_set_symlink_utf8(e, target.toUtf8().constData());
        archive_entry_set_size(e, 0);
        archive_write_header(a, e);
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}
