#include "ReadZipAs.h"

#include "ByteArrayFrameInput.h"
#include "FrameInput.h"
#include "ModelLog.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>

namespace {

void show(const Data::ProgressFn &fn, const QString &text)
{
    if (fn)
        fn(text);
}

QString percentText(qint64 done, qint64 total)
{
    return Utils::splitNum(done * 100 / total, false) + QStringLiteral(" %");
}

struct ArchiveCloser
{
    void operator()(archive *a) const { archive_read_free(a); }
};

QString archiveError(archive *a)
{
    const char *s = archive_error_string(a);
    return QStringLiteral("readZippedAuctionState: error in zipped data: ") +
           (s ? QString::fromUtf8(s) : QStringLiteral("unknown error"));
}

} // namespace

std::unique_ptr<ByteArrayFrameInput>
ReadZipAs::readZippedAuctionState(FrameInput &input, const QString &header, const Data::ProgressFn &status,
                                  const Data::ProgressFn &progress, QString &errorBuffer)
{
    Tokenizer tok(header, DL);
    const std::optional<QString> unzippedText = tok.nextToken();
    const std::optional<QString> zippedText = tok.nextToken();
    const qint64 unzippedLength = unzippedText ? Utils::getlong(Utils::trim(*unzippedText)) : -1;
    const qint64 zippedLength = zippedText ? Utils::getlong(Utils::trim(*zippedText)) : -1;
    ModelLog::line(QStringLiteral("Auction State Unzipped Length (bytes) = ") +
                   Utils::padLeft(Utils::splitNum(unzippedLength, true), 14));
    ModelLog::line(QStringLiteral("Auction State Zipped Length   (bytes) = ") +
                   Utils::padLeft(Utils::splitNum(zippedLength, true), 14));

    if (zippedLength < 1) {
        errorBuffer +=
            QStringLiteral("readZippedAuctionState: invalid number of bytes in input zipped byte array.");
        return nullptr;
    }
    if (unzippedLength < 1) {
        errorBuffer +=
            QStringLiteral("readZippedAuctionState: invalid number of bytes in input unzipped byte array.");
        return nullptr;
    }
    const QString limit = Utils::splitNum(MAX_STATE_BYTES, true);
    if (zippedLength > MAX_STATE_BYTES) {
        errorBuffer +=
            QStringLiteral("readZippedAuctionState: number of bytes in input zipped byte array is above "
                           "the limit of ") +
            limit + QStringLiteral(" bytes.");
        return nullptr;
    }
    if (unzippedLength > MAX_STATE_BYTES) {
        errorBuffer +=
            QStringLiteral("readZippedAuctionState: number of bytes in input unzipped byte array is above "
                           "the limit of ") +
            limit + QStringLiteral(" bytes.");
        return nullptr;
    }

    show(status, QStringLiteral("Connected..."));
    show(progress, QStringLiteral("0 %"));
    const qint64 k = std::clamp<qint64>((zippedLength / 1024) / 20, 4, 16);
    const qint64 chunk = k * 1024;
    QByteArray zipped(static_cast<qsizetype>(zippedLength), Qt::Uninitialized);
    for (qint64 done = 0; done < zippedLength;) {
        const qint64 n = std::min(chunk, zippedLength - done);
        QString error;
        if (!input.readBytes(zipped.data() + done, static_cast<qsizetype>(n), error)) {
            errorBuffer += QStringLiteral("readZippedAuctionState: ") + error;
            return nullptr;
        }
        done += n;
        show(progress, percentText(done, zippedLength));
    }
    show(progress, QStringLiteral("100 %"));

    show(status, QStringLiteral("Uncompressing data..."));
    show(progress, QStringLiteral("0 %"));
    std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_memory(a.get(), zipped.constData(), static_cast<size_t>(zipped.size())) !=
        ARCHIVE_OK) {
        errorBuffer += archiveError(a.get());
        return nullptr;
    }
    archive_entry *entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(a.get(), &entry);
        if (r == ARCHIVE_EOF) {
            errorBuffer += QStringLiteral("readZippedAuctionState: the zipped data holds no file.");
            return nullptr;
        }
        if (r < ARCHIVE_WARN) {
            errorBuffer += archiveError(a.get());
            return nullptr;
        }
        if (archive_entry_filetype(entry) != AE_IFDIR)
            break;
    }

    const QString announced = Utils::splitNum(unzippedLength, true);
    QByteArray unzipped(static_cast<qsizetype>(unzippedLength), Qt::Uninitialized);
    qint64 total = 0;
    constexpr qint64 READ_SIZE = 256 * 1024;
    for (;;) {
        char extra[1];
        const qint64 room = unzippedLength - total;
        la_ssize_t n = room > 0 ? archive_read_data(a.get(), unzipped.data() + total,
                                                    static_cast<size_t>(std::min(room, READ_SIZE)))
                                : archive_read_data(a.get(), extra, sizeof extra);
        if (n < 0) {
            errorBuffer += archiveError(a.get());
            return nullptr;
        }
        if (n == 0)
            break;
        if (room <= 0) {
            errorBuffer +=
                QStringLiteral("readZippedAuctionState: the unzipped data is longer than the announced ") +
                announced + QStringLiteral(" bytes.");
            return nullptr;
        }
        total += n;
        show(progress, percentText(total, unzippedLength));
    }
    if (total < unzippedLength) {
        errorBuffer += QStringLiteral("readZippedAuctionState: the unzipped data is shorter (") +
                       Utils::splitNum(total, true) + QStringLiteral(" bytes) than the announced ") +
                       announced + QStringLiteral(" bytes.");
        return nullptr;
    }
    return std::make_unique<ByteArrayFrameInput>(std::move(unzipped));
}
