#pragma once

#include "DateTime.h"
#include "NewSystemStream.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The run log: standard output and standard error of the whole process (this program, its
// libraries and the children that inherit them) are captured at the descriptor level, written
// unchanged to the log file and still shown on the process's own standard output. One per process.
class SystemLog
{
public:
    static const QString ERRSTR;

    // Creates (truncating) fileName, mode 0600, and redirects standard output and standard error
    // into it. Null and the reason in error when a log exists already (ERRSTR) or the file cannot
    // be created; nothing is redirected then.
    static std::unique_ptr<SystemLog> create(const QString &fileName, bool closeFileAtEveryLine,
                                             QString &error);
    // "syslog_" + the time stamp with milliseconds + ".txt", blanks as "__" and colons as ".".
    static QString logFileName(const DateTime &when);
    // The one log, null when none exists.
    static SystemLog *instance();
    // While a log is open: the process's own standard output and error as they were when it took
    // them; -1 otherwise.
    static int originalStdout();
    static int originalStderr();

    ~SystemLog();
    SystemLog(const SystemLog &) = delete;
    SystemLog &operator=(const SystemLog &) = delete;

    // Copies the log file to destination; false when there is no stream, logging is off or the
    // copy fails.
    bool copyLog(const QString &destination);
    // Gives standard output and error back, writes out everything captured so far, then closes
    // the file and forgets the stream.
    void closeLogStream();

    // A change of flag applies to what is printed after the call: what was printed before is
    // written out under the old flags first.
    bool isLogging() const { return logEnabled; }
    void setLogging(bool on);
    bool isConsole() const { return consoleEnabled; }
    void setConsole(bool on);
    bool isClosingFileAtEveryLine() const { return closeFileAtEveryLine; }
    // Null after closing.
    NewSystemStream *stream() { return newSystemStream.get(); }

private:
    SystemLog(const QString &fileName, bool closeFileAtEveryLine);
    bool redirect(QString &error);
    void readCaptured();
    // Waits until the reader has written out everything printed so far.
    void sync();
    void setBusy(bool busy);

    std::unique_ptr<NewSystemStream> newSystemStream;
    const bool closeFileAtEveryLine;
    std::atomic<bool> logEnabled{true};
    std::atomic<bool> consoleEnabled{true};
    std::mutex closing;
    bool redirected = false;
    int captureRead = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::thread reader;
    std::mutex progress;
    std::condition_variable progressed;
    bool readerBusy = false;
    bool readerDone = false;
};
