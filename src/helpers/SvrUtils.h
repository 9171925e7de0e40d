#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

class BrowserConnection;

// Static helpers for reading from web servers and touching local files. No operation raises an error to
// its caller: failures come back as texts, counts or flags.
class SvrUtils
{
public:
    static const QString DL;  // protocol records
    static const QString DL4; // auction list file

    // Bounds of one HTTP transfer. The time-outs bound every try of a reader; cancel (when given) is
    // polled during the transfer so that a waiting caller can end a reader it no longer waits for.
    struct Limits
    {
        int connectTimeoutMs = 10000;
        int totalTimeoutMs = 30000;
        qint64 maxBytes = 16 * 1024 * 1024;
        const std::atomic<bool> *cancel = nullptr;
        // The request line names HTTP/1.0 and a reply without a status line is the body itself (a server
        // side that answers with the bytes alone).
        bool rawReply = false;
    };
    static Limits binaryLimits();

    static QString fetchFileHTTP(const QString &url, int count, const QString &localFile, QStringList *lines,
                                 BrowserConnection *sink = nullptr);
    static QString fetchFileHTTP(const QString &url, int count, const QString &localFile, QStringList *lines,
                                 BrowserConnection *sink, const Limits &limits);
    static QString readBinURLtoFile(const QString &url, const QString &file,
                                    BrowserConnection *sink = nullptr);
    static QString readBinURLtoFile(const QString &url, const QString &file, BrowserConnection *sink,
                                    const Limits &limits);
    // The resource at url into body (replaced): "" or the reason, worded as readBinURLtoFile words it.
    static QString readBinURL(const QString &url, QByteArray &body, const Limits &limits);
    // How a download to a file ended, for callers that word each case themselves.
    enum class Fetch { Done, BadUrl, UnknownHost, Connect, Read, Store };
    // The resource at url into file (written through a temporary file); description tells why it failed.
    static Fetch fetchToFile(const QString &url, const QString &file, const Limits &limits,
                             QString &description);

    static int unzipFile(const QString &zipFile, const QString &directory, QString &message,
                         BrowserConnection *sink = nullptr);
    // What an unzip may be told and tells, beyond the folder and the message.
    struct UnzipOptions
    {
        // Only entries named by a plain file name are written (no folder part, no backslash, no drive).
        bool plainNamesOnly = false;
        qint64 blockSize = 262144;
        // Polled between blocks: the entry being written is dropped and the unzip ends.
        const std::atomic<bool> *cancel = nullptr;
        // An entry written: its name, the file and its size.
        std::function<void(const QString &name, const QString &file, qint64 bytes)> written;
        // An entry left out because of its name or kind, and why.
        std::function<void(const QString &name, const QString &why)> refused;
    };
    static int unzipFile(const QString &zipFile, const QString &directory, QString &message,
                         const UnzipOptions &options);
    // The relative path, with "/" separators, under which an archive entry may be written; empty when
    // the name would leave the target folder (absolute, drive letter, ".." segment) or names nothing.
    static QString safeEntryPath(const QString &entryName);

    static bool copyFile(const QString &source, const QString &destination);
    static int fileExists(const QString &path);
    static void bcWriteln(BrowserConnection *sink, const QString &text);

    static bool isDirectory(const QString &path);
    static bool createDirectory(const QString &path);
    static bool deleteDirectory(const QString &path);
    static bool fileDelete(const QString &path);
    static bool fileRename(const QString &from, const QString &to);
    static qint64 fileSize(const QString &path);
    static QByteArray fileToByteArray(const QString &path, qint64 maxBytes = 64 * 1024 * 1024);
    static QStringList file2vtStrings(const QString &path);
    static bool vtStrings2file(const QStringList &lines, const QString &path);
    static bool writeStringToFile(const QString &text, const QString &path);
    static QStringList getFileList(const QString &directory, const QString &nameFilter);
    static QString getFileExtension(const QString &name);
    static QString getFileNameNoDir(const QString &path);
    static bool isValidURL(const QString &url);
    static QString removeHtml(const QString &text);
    static QString getHexString(const QByteArray &bytes);
    // The lines of a fetched text file, as fetchFileHTTP gives them: a line ends at LF, CR or CR LF.
    static QStringList splitLines(const QByteArray &body);
};
