#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

class SystemLog;

// The run log's output: every write goes to the log file and to the process's own standard
// output, as its owner's flags say. Writes and copies are mutually exclusive, so a copy never sees
// half a write and one write is never interleaved with another thread's.
class NewSystemStream
{
public:
    NewSystemStream(SystemLog &owner, QString fileName);
    ~NewSystemStream();
    NewSystemStream(const NewSystemStream &) = delete;
    NewSystemStream &operator=(const NewSystemStream &) = delete;

    // Creates (truncating) the file, mode 0600; false and the reason when it cannot.
    bool open(QString &error);

    void write(char b);
    void write(const QByteArray &bytes);
    // Only bytes [offset, offset + length) are written, and only they decide the line-end rule.
    void write(const QByteArray &bytes, qsizetype offset, qsizetype length);

    // Copies the log file to destination (created or truncated, mode 0600); false when logging is
    // off, no file is open or the copy fails.
    bool copyTo(const QString &destination);
    void close();

private:
    void writeBytes(const char *data, qsizetype length, const char *what);
    bool reopen();

    std::mutex mutex;
    int fos = -1;
    const QString fosFileName;
    SystemLog &owner;
};
