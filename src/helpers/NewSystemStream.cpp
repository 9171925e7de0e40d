#include "NewSystemStream.h"

#include "SystemLog.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QString lastError()
{
    return QString::fromStdString(std::error_code(errno, std::generic_category()).message());
}

bool writeAll(int fd, const char *data, qsizetype length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= n;
    }
    return true;
}

// Straight to the process's own standard error: never through the captured descriptors.
void report(const char *what, const QString &error)
{
    const int fd = SystemLog::originalStderr();
    if (fd < 0)
        return;
    const QByteArray line = QByteArray(what) + error.toLocal8Bit() + '\n';
    writeAll(fd, line.constData(), line.size());
}

} // namespace

NewSystemStream::NewSystemStream(SystemLog &log, QString fileName)
    : fosFileName(std::move(fileName)), owner(log)
{}

NewSystemStream::~NewSystemStream()
{
    close();
}

bool NewSystemStream::open(QString &error)
{
    std::lock_guard lock(mutex);
    const QByteArray name = QFile::encodeName(fosFileName);
    fos = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // An existing file keeps its mode when truncated: the log may carry what others should not read.
    if (fos < 0 || ::fchmod(fos, 0600) != 0) {
        error = lastError();
        if (fos >= 0)
            ::close(fos);
        fos = -1;
        return false;
    }
    return true;
}

bool NewSystemStream::reopen()
{
    if (fos >= 0)
        ::close(fos);
    fos = ::open(QFile::encodeName(fosFileName).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    return fos >= 0;
}

void NewSystemStream::write(char b)
{
    writeBytes(&b, 1, "err in write(int b) ");
}

void NewSystemStream::write(const QByteArray &bytes)
{
    writeBytes(bytes.constData(), bytes.size(), "err in write(byte []) ");
}

void NewSystemStream::write(const QByteArray &bytes, qsizetype offset, qsizetype length)
{
    const char *what = "err in write(byte[], int, int) ";
    if (offset < 0 || length < 0 || offset > bytes.size() || length > bytes.size() - offset) {
        report(what,
               QStringLiteral("slice %1+%2 outside %3 bytes").arg(offset).arg(length).arg(bytes.size()));
        return;
    }
    writeBytes(bytes.constData() + offset, length, what);
}

void NewSystemStream::writeBytes(const char *data, qsizetype length, const char *what)
{
    std::lock_guard lock(mutex);
    if (owner.isLogging()) {
        // A file lost at the last reopen is tried again rather than silently given up.
        if ((fos < 0 && !reopen()) || !writeAll(fos, data, length)) {
            report(what, lastError());
            return;
        }
        const bool lineEnd =
            std::memchr(data, '\n', size_t(length)) || std::memchr(data, '\r', size_t(length));
        if (lineEnd && owner.isClosingFileAtEveryLine() && !reopen()) {
            report(what, lastError());
            return;
        }
    }
    if (owner.isConsole()) {
        const int console = SystemLog::originalStdout();
        if (console >= 0 && !writeAll(console, data, length))
            report(what, lastError());
    }
}

bool NewSystemStream::copyTo(const QString &destination)
{
    std::lock_guard lock(mutex);
    if (!owner.isLogging() || fos < 0)
        return false;
    ::close(fos);
    fos = -1;

    bool copied = false;
    const int in = ::open(QFile::encodeName(fosFileName).constData(), O_RDONLY | O_CLOEXEC);
    struct stat source = {}, target = {};
    const QByteArray destName = QFile::encodeName(destination);
    // Copying the log onto itself would truncate it.
    const bool sameFile = in >= 0 && ::fstat(in, &source) == 0 &&
                          ::stat(destName.constData(), &target) == 0 && source.st_dev == target.st_dev &&
                          source.st_ino == target.st_ino;
    if (in >= 0 && !sameFile) {
        const int out = ::open(destName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0 && ::fchmod(out, 0600) == 0) {
            std::vector<char> buffer(1048576);
            copied = true;
            for (;;) {
                const ssize_t n = ::read(in, buffer.data(), buffer.size());
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 || (n > 0 && !writeAll(out, buffer.data(), n)))
                    copied = false;
                if (n <= 0 || !copied)
                    break;
            }
        }
        if (out >= 0 && ::close(out) != 0)
            copied = false;
    }
    if (in >= 0)
        ::close(in);
    reopen();
    return copied;
}

void NewSystemStream::close()
{
    std::lock_guard lock(mutex);
    if (fos >= 0)
        ::close(fos);
    fos = -1;
}
