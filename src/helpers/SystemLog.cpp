#include "SystemLog.h"

#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <system_error>
#include <unistd.h>

namespace {

std::mutex creation;
std::atomic<SystemLog *> me{nullptr};
int stdSysout = -1;
int stdSyserr = -1;

QString lastError()
{
    return QString::fromStdString(std::error_code(errno, std::generic_category()).message());
}

void flushStdio()
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

void forgetOriginals()
{
    if (stdSysout >= 0)
        ::close(stdSysout);
    if (stdSyserr >= 0)
        ::close(stdSyserr);
    stdSysout = stdSyserr = -1;
}

// At exit, what the program printed last (stdio buffers included) still reaches the file.
void closeAtExit()
{
    if (SystemLog *log = me.load())
        log->closeLogStream();
}

} // namespace

const QString SystemLog::ERRSTR = QStringLiteral("Cannot create another instance of SystemLog");

SystemLog::SystemLog(const QString &fileName, bool closeEveryLine)
    : newSystemStream(std::make_unique<NewSystemStream>(*this, fileName)),
      closeFileAtEveryLine(closeEveryLine)
{}

std::unique_ptr<SystemLog> SystemLog::create(const QString &fileName, bool closeFileAtEveryLine,
                                             QString &error)
{
    std::lock_guard lock(creation);
    if (me.load()) {
        error = ERRSTR;
        return nullptr;
    }
    static const bool atExitSet = std::atexit(closeAtExit) == 0;
    (void)atExitSet;

    std::unique_ptr<SystemLog> log(new SystemLog(fileName, closeFileAtEveryLine));
    if (!log->newSystemStream->open(error))
        return nullptr;
    // The process's own outputs as they are now, kept apart from the descriptors about to be taken.
    stdSysout = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    stdSyserr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (!log->redirect(error)) {
        forgetOriginals();
        return nullptr;
    }
    me = log.get();
    return log;
}

bool SystemLog::redirect(QString &error)
{
    int capture[2];
    int wake[2];
    if (::pipe2(capture, O_CLOEXEC) != 0) {
        error = lastError();
        return false;
    }
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = lastError();
        ::close(capture[0]);
        ::close(capture[1]);
        return false;
    }
    // A larger pipe lets bursts of output pass without making the writers wait on the file.
    ::fcntl(capture[1], F_SETPIPE_SZ, 1 << 20);
    captureRead = capture[0];
    wakeRead = wake[0];
    wakeWrite = wake[1];

    flushStdio();
    ::dup2(capture[1], STDOUT_FILENO);
    ::dup2(capture[1], STDERR_FILENO);
    ::close(capture[1]);
    // On a pipe stdout would be fully buffered: keep lines coming as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    redirected = true;
    reader = std::thread([this] { readCaptured(); });
    return true;
}

void SystemLog::readCaptured()
{
    // A closed terminal or pipe behind the original standard output must give EPIPE here, not end
    // the program.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    QByteArray buffer(65536, Qt::Uninitialized);
    pollfd fds[2] = {{captureRead, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    bool stopping = false;
    for (;;) {
        if (!stopping && ::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            stopping = true;
        }
        if (!stopping && (fds[1].revents & POLLIN)) {
            // Asked to stop: standard output is back in place, so what is in the pipe is all there is.
            stopping = true;
            ::fcntl(captureRead, F_SETFL, ::fcntl(captureRead, F_GETFL) | O_NONBLOCK);
        }
        if (stopping || (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            setBusy(true);
            const ssize_t n = ::read(captureRead, buffer.data(), size_t(buffer.size()));
            if (n > 0)
                newSystemStream->write(buffer, 0, n);
            setBusy(false);
            if (n > 0 || (n < 0 && errno == EINTR))
                continue;
            if (n == 0 || stopping)
                break;
        }
    }
    std::lock_guard lock(progress);
    readerDone = true;
    progressed.notify_all();
}

void SystemLog::setBusy(bool busy)
{
    std::lock_guard lock(progress);
    readerBusy = busy;
    if (!busy)
        progressed.notify_all();
}

void SystemLog::sync()
{
    std::lock_guard closingLock(closing);
    if (!redirected)
        return;
    flushStdio();
    // Bounded, so that a writer that never stops cannot hold the caller for long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::unique_lock lock(progress);
    for (;;) {
        int pending = 0;
        if (::ioctl(captureRead, FIONREAD, &pending) != 0)
            pending = 0;
        if (readerDone || (pending == 0 && !readerBusy))
            return;
        if (progressed.wait_until(lock, deadline) == std::cv_status::timeout)
            return;
    }
}

void SystemLog::setLogging(bool on)
{
    sync();
    logEnabled = on;
}

void SystemLog::setConsole(bool on)
{
    sync();
    consoleEnabled = on;
}

void SystemLog::closeLogStream()
{
    std::lock_guard lock(closing);
    if (redirected) {
        flushStdio();
        if (stdSysout >= 0)
            ::dup2(stdSysout, STDOUT_FILENO);
        else
            ::close(STDOUT_FILENO);
        if (stdSyserr >= 0)
            ::dup2(stdSyserr, STDERR_FILENO);
        else
            ::close(STDERR_FILENO);
        const char stop = 1;
        while (::write(wakeWrite, &stop, 1) < 0 && errno == EINTR) {
        }
        reader.join();
        ::close(captureRead);
        ::close(wakeRead);
        ::close(wakeWrite);
        captureRead = wakeRead = wakeWrite = -1;
        redirected = false;
    }
    if (newSystemStream) {
        newSystemStream->close();
        newSystemStream.reset();
        forgetOriginals();
    }
}

SystemLog::~SystemLog()
{
    closeLogStream();
    SystemLog *self = this;
    me.compare_exchange_strong(self, nullptr);
}

bool SystemLog::copyLog(const QString &destination)
{
    sync();
    std::lock_guard lock(closing);
    return newSystemStream && newSystemStream->copyTo(destination);
}

SystemLog *SystemLog::instance()
{
    return me.load();
}

int SystemLog::originalStdout()
{
    return stdSysout;
}

int SystemLog::originalStderr()
{
    return stdSyserr;
}

QString SystemLog::logFileName(const DateTime &when)
{
    QString stamp = when.getDateTimeString(true);
    stamp.replace(QLatin1Char(' '), QLatin1String("__"));
    stamp.replace(QLatin1Char(':'), QLatin1Char('.'));
    return QLatin1String("syslog_") + stamp + QLatin1String(".txt");
}
