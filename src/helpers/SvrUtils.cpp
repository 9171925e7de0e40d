#include "SvrUtils.h"

#include "BrowserConnection.h"
#include "CurlOptions.h"
#include "Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <archive.h>
#include <archive_entry.h>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <mutex>

const QString SvrUtils::DL = QStringLiteral("|");
const QString SvrUtils::DL4 = QStringLiteral("[#]");

namespace {

enum class Failure { None, BadUrl, UnknownHost, Connect, Read, Other };

struct Transfer
{
    std::function<bool(const char *, size_t)> sink; // false stops the transfer
    const SvrUtils::Limits *limits = nullptr;
    qint64 received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
};

size_t onData(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    if (t->limits->cancel && t->limits->cancel->load())
        return 0;
    if (t->received + static_cast<qint64>(n) > t->limits->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->received += static_cast<qint64>(n);
    if (!t->sink(data, n)) {
        t->sinkFailed = true;
        return 0;
    }
    return n;
}

int onProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    return t->limits->cancel && t->limits->cancel->load() ? 1 : 0;
}

// One GET with the given bounds; the description of a failure is left in description.
Failure httpGet(const QString &url, const SvrUtils::Limits &limits,
                const std::function<bool(const char *, size_t)> &sink, QString &description)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        description = parsed.isValid() ? QStringLiteral("unsupported address ") + url : parsed.errorString();
        return Failure::BadUrl;
    }
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        description = QStringLiteral("cannot initialise the HTTP client");
        return Failure::Other;
    }
    Transfer t;
    t.sink = sink;
    t.limits = &limits;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray urlBytes = parsed.toEncoded();
    CURL *c = curl.get();
    CurlOptions::setCommon(c, urlBytes.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // the auction servers are reached directly
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    if (limits.rawReply) {
        curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
        curl_easy_setopt(c, CURLOPT_HTTP09_ALLOWED, 1L);
    }

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return Failure::None;
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        description = QStringLiteral("the resource is larger than %1 bytes").arg(limits.maxBytes);
    else if (rc == CURLE_ABORTED_BY_CALLBACK || (limits.cancel && limits.cancel->load()))
        description = QStringLiteral("transfer cancelled");
    else if (t.sinkFailed)
        description = QStringLiteral("cannot store the data received");
    else
        description = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc));
    if (rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL)
        return Failure::BadUrl;
    if (t.sinkFailed)
        return Failure::Other;
    if (rc == CURLE_COULDNT_RESOLVE_HOST)
        return Failure::UnknownHost;
    return t.received == 0 && !t.tooLarge ? Failure::Connect : Failure::Read;
}

} // namespace

SvrUtils::Limits SvrUtils::binaryLimits()
{
    Limits l;
    l.totalTimeoutMs = 300000;
    l.maxBytes = 512LL * 1024 * 1024;
    return l;
}

QStringList SvrUtils::splitLines(const QByteArray &body)
{
    // A line ends at LF, CR or CR LF; a last line without an end still counts.
    const QString text = QString::fromUtf8(body);
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\n' || ch == u'\r') {
            out.append(text.mid(start, i - start));
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        out.append(text.mid(start));
    return out;
}

QString SvrUtils::fetchFileHTTP(const QString &url, int count, const QString &localFile, QStringList *lines,
                                BrowserConnection *sink)
{
    return fetchFileHTTP(url, count, localFile, lines, sink, Limits());
}

QString SvrUtils::readBinURLtoFile(const QString &url, const QString &file, BrowserConnection *sink)
{
    return readBinURLtoFile(url, file, sink, binaryLimits());
}

QString SvrUtils::fetchFileHTTP(const QString &url, int, const QString &localFile, QStringList *lines,
                                BrowserConnection *sink, const Limits &limits)
{
    QByteArray body;
    QString description;
    bcWriteln(sink, QStringLiteral("<font face=\"Arial\" size=\"1\">"));
    const Failure f = httpGet(
        url, limits,
        [&body](const char *data, size_t n) {
            body.append(data, static_cast<qsizetype>(n));
            return true;
        },
        description);
    switch (f) {
    case Failure::None:
        break;
    case Failure::BadUrl:
        return QStringLiteral("Invalid URL specified: ") + description;
    case Failure::UnknownHost:
    case Failure::Connect:
        return QStringLiteral("Cannot get URLConnection/InputStream: ") + description;
    case Failure::Read:
    case Failure::Other:
        return QStringLiteral("Error reading data from server: ") + description;
    }
    const QStringList read = splitLines(body);
    if (!localFile.trimmed().isEmpty()) {
        QSaveFile out(localFile);
        if (!out.open(QIODevice::WriteOnly))
            return QStringLiteral("Error reading data from server: ") + out.errorString();
        for (const QString &line : read)
            out.write(line.toUtf8() + '\n');
        if (!out.commit())
            return QStringLiteral("Error reading data from server: ") + out.errorString();
    }
    if (lines)
        lines->append(read);
    if (sink) {
        for (qsizetype i = 50; i <= read.size(); i += 50)
            sink->writelnToBrowser(QString::number(i) + QStringLiteral(" "));
        bcWriteln(sink, QStringLiteral("</font>"));
    }
    return QString();
}

QString SvrUtils::readBinURLtoFile(const QString &url, const QString &file, BrowserConnection *sink,
                                   const Limits &limits)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("IO Error:") + out.errorString();
    QString description;
    qint64 written = 0;
    const Failure f = httpGet(
        url, limits,
        [&](const char *data, size_t n) {
            if (out.write(data, static_cast<qint64>(n)) != static_cast<qint64>(n))
                return false;
            const qint64 before = written / (1024 * 1024);
            written += static_cast<qint64>(n);
            if (sink && written / (1024 * 1024) != before)
                sink->writelnToBrowser(QString::number(written) + QStringLiteral(" "));
            return true;
        },
        description);
    switch (f) {
    case Failure::None:
        break;
    case Failure::BadUrl:
        out.cancelWriting();
        return QStringLiteral("Bad URL: ") + description;
    case Failure::UnknownHost:
    case Failure::Connect:
    case Failure::Read:
        out.cancelWriting();
        return QStringLiteral("IO Error:") + description;
    case Failure::Other:
        out.cancelWriting();
        return QStringLiteral("IO Error:") +
               (out.error() != QFileDevice::NoError ? out.errorString() : description);
    }
    if (!out.commit())
        return QStringLiteral("IO Error:") + out.errorString();
    bcWriteln(sink, QStringLiteral("</font><br>"));
    return QString();
}

QString SvrUtils::readBinURL(const QString &url, QByteArray &body, const Limits &limits)
{
    body.clear();
    QString description;
    const Failure f = httpGet(
        url, limits,
        [&body](const char *data, size_t n) {
            body.append(data, static_cast<qsizetype>(n));
            return true;
        },
        description);
    if (f == Failure::None)
        return QString();
    body.clear();
    return (f == Failure::BadUrl ? QStringLiteral("Bad URL: ") : QStringLiteral("IO Error:")) + description;
}

SvrUtils::Fetch SvrUtils::fetchToFile(const QString &url, const QString &file, const Limits &limits,
                                      QString &description)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        description = out.errorString();
        return Fetch::Store;
    }
    const Failure f = httpGet(
        url, limits,
        [&out](const char *data, size_t n) {
            return out.write(data, static_cast<qint64>(n)) == static_cast<qint64>(n);
        },
        description);
    if (f != Failure::None) {
        if (f == Failure::Other && out.error() != QFileDevice::NoError)
            description = out.errorString();
        out.cancelWriting();
    }
    switch (f) {
    case Failure::None:
        break;
    case Failure::BadUrl:
        return Fetch::BadUrl;
    case Failure::UnknownHost:
        return Fetch::UnknownHost;
    case Failure::Connect:
        return Fetch::Connect;
    case Failure::Read:
        return Fetch::Read;
    case Failure::Other:
        return Fetch::Store;
    }
    if (!out.commit()) {
        description = out.errorString();
        return Fetch::Store;
    }
    return Fetch::Done;
}

QString SvrUtils::safeEntryPath(const QString &entryName)
{
    if (entryName.isEmpty())
        return QString();
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/'))
        return QString();
    if (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter())
        return QString();
    QStringList kept;
    for (const QString &segment : name.split(u'/')) {
        if (segment.isEmpty() || segment == QStringLiteral("."))
            continue;
        if (segment == QStringLiteral(".."))
            return QString();
        kept.append(segment);
    }
    return kept.join(u'/');
}

namespace {

// A name that is one file of the folder itself: no folder part, no drive, nothing the file system reads
// as a path or a control character.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7F || u == u'/' || u == u'\\' || u == u':')
            return false;
    }
    return true;
}

int unzip(const QString &zipFile, const QString &directory, QString &message,
          const SvrUtils::UnzipOptions &options, BrowserConnection *sink)
{
    constexpr qint64 maxEntryBytes = 256LL * 1024 * 1024;
    std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(), &archive_read_free);
    archive *a = zip.get();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(zipFile).constData(), 65536) != ARCHIVE_OK) {
        message += QStringLiteral("Can't open zip file ") + zipFile + QStringLiteral(": ") +
                   QString::fromUtf8(archive_error_string(a) ? archive_error_string(a) : "unknown error");
        return 0;
    }
    const auto error = [a]() {
        const char *e = archive_error_string(a);
        return QString::fromUtf8(e ? e : "unknown error");
    };
    const auto cancelled = [&options] { return options.cancel && options.cancel->load(); };
    const QString base = QFileInfo(directory).absoluteFilePath();
    const QString root = QDir::cleanPath(base) + u'/';
    int written = 0;
    int seen = 0;
    QByteArray buffer(std::max<qint64>(options.blockSize, 4096), Qt::Uninitialized);
    for (;;) {
        if (cancelled())
            return written;
        archive_entry *entry = nullptr;
        const int rc = archive_read_next_header(a, &entry);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc < ARCHIVE_WARN) {
            message += QStringLiteral("Can't get next ZipEntry: ") + error();
            return written;
        }
        ++seen;
        if (sink && seen % 50 == 0)
            sink->writelnToBrowser(QString::number(seen) + QStringLiteral(" "));
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const char *raw = archive_entry_pathname(entry);
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(raw ? raw : "");
        if (archive_entry_filetype(entry) == AE_IFDIR)
            continue;
        const QString relative = options.plainNamesOnly ? (isPlainFileName(name) ? name : QString())
                                                        : SvrUtils::safeEntryPath(name);
        const QString target = root + relative;
        const bool regular = archive_entry_filetype(entry) == AE_IFREG;
        if (!regular || relative.isEmpty() || !QDir::cleanPath(target).startsWith(root)) {
            const QString why = !regular ? QStringLiteral("it is not a plain file")
                                         : QStringLiteral("its name is not a file inside the folder");
            Utils::printLine(QStringLiteral("SvrUtils.unzipFile: entry skipped, ") + why +
                             QStringLiteral(": ") + Utils::escapeString(name));
            if (options.refused)
                options.refused(name, why);
            continue;
        }
        const QFileInfo info(target);
        if (!QDir().mkpath(info.absolutePath())) {
            message +=
                QStringLiteral("Can't create file ") + name + QStringLiteral(": cannot create its folder");
            return written;
        }
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly)) {
            message += QStringLiteral("Can't create file ") + name + QStringLiteral(": ") + out.errorString();
            return written;
        }
        qint64 total = 0;
        for (;;) {
            if (cancelled()) {
                out.cancelWriting();
                return written;
            }
            const la_ssize_t n = archive_read_data(a, buffer.data(), static_cast<size_t>(buffer.size()));
            if (n == 0)
                break;
            if (n < 0) {
                out.cancelWriting();
                message += QStringLiteral("Can't read entry ") + name + QStringLiteral(": ") + error();
                return written;
            }
            total += n;
            if (total > maxEntryBytes) {
                out.cancelWriting();
                message += QStringLiteral("Can't read entry ") + name +
                           QStringLiteral(": larger than %1 bytes").arg(maxEntryBytes);
                return written;
            }
            if (out.write(buffer.constData(), n) != n) {
                const QString why = out.errorString();
                out.cancelWriting();
                message += QStringLiteral("Can't write to file ") + name + QStringLiteral(": ") + why;
                return written;
            }
        }
        if (!out.commit()) {
            message += QStringLiteral("Can't close file ") + name + QStringLiteral(": ") + out.errorString();
            return written;
        }
        ++written;
        if (options.written)
            options.written(name, target, total);
    }
    if (archive_read_close(a) != ARCHIVE_OK)
        message += QStringLiteral("Can't close zip file ") + zipFile + QStringLiteral(": ") + error();
    return written;
}

} // namespace

int SvrUtils::unzipFile(const QString &zipFile, const QString &directory, QString &message,
                        BrowserConnection *sink)
{
    return unzip(zipFile, directory, message, UnzipOptions(), sink);
}

int SvrUtils::unzipFile(const QString &zipFile, const QString &directory, QString &message,
                        const UnzipOptions &options)
{
    return unzip(zipFile, directory, message, options, nullptr);
}

bool SvrUtils::copyFile(const QString &source, const QString &destination)
{
    QFile in(source);
    QString why;
    if (!in.open(QIODevice::ReadOnly)) {
        why = in.errorString();
    } else {
        QSaveFile out(destination);
        if (!out.open(QIODevice::WriteOnly)) {
            why = out.errorString();
        } else {
            QByteArray buffer(1048576, Qt::Uninitialized);
            for (;;) {
                const qint64 n = in.read(buffer.data(), buffer.size());
                if (n < 0) {
                    why = in.errorString();
                    break;
                }
                if (n == 0)
                    break;
                if (out.write(buffer.constData(), n) != n) {
                    why = out.errorString();
                    break;
                }
            }
            if (why.isEmpty() && out.commit())
                return true;
            if (why.isEmpty())
                why = out.errorString();
            out.cancelWriting();
        }
    }
    Utils::printLine(QStringLiteral("SvrUtils.copyFile ") + source + QStringLiteral(" to ") + destination +
                     QStringLiteral(": ") + why);
    return false;
}

int SvrUtils::fileExists(const QString &path)
{
    if (path.isEmpty())
        return -1;
    const QFileInfo info(path);
    return info.exists() ? 1 : 0;
}

void SvrUtils::bcWriteln(BrowserConnection *sink, const QString &text)
{
    if (!sink)
        return;
    sink->writelnToBrowser(text);
    sink->flushOutput();
}

bool SvrUtils::isDirectory(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool SvrUtils::createDirectory(const QString &path)
{
    return QDir().mkpath(path);
}

bool SvrUtils::deleteDirectory(const QString &path)
{
    QDir dir(path);
    return dir.exists() && dir.removeRecursively();
}

bool SvrUtils::fileDelete(const QString &path)
{
    return QFile::remove(path);
}

bool SvrUtils::fileRename(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::rename(from, to);
}

qint64 SvrUtils::fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

QByteArray SvrUtils::fileToByteArray(const QString &path, qint64 maxBytes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.size() > maxBytes)
        return QByteArray();
    return in.readAll();
}

QStringList SvrUtils::file2vtStrings(const QString &path)
{
    return splitLines(fileToByteArray(path));
}

bool SvrUtils::vtStrings2file(const QStringList &lines, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        out.write(line.toUtf8() + '\n');
    return out.commit();
}

bool SvrUtils::writeStringToFile(const QString &text, const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}

QStringList SvrUtils::getFileList(const QString &directory, const QString &nameFilter)
{
    QDir dir(directory);
    const QStringList filters = nameFilter.isEmpty() ? QStringList() : QStringList{nameFilter};
    return dir.entryList(filters, QDir::Files, QDir::Name);
}

QString SvrUtils::getFileExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype sep = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    return dot > sep ? name.mid(dot + 1) : QString();
}

QString SvrUtils::getFileNameNoDir(const QString &path)
{
    const qsizetype sep = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(sep + 1);
}

bool SvrUtils::isValidURL(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == "http" || scheme == "https");
}

QString SvrUtils::removeHtml(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString out = text;
    out.remove(tag);
    return out;
}

QString SvrUtils::getHexString(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}
