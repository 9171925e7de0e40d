#include "ReaderThread.h"

#include "ReaderMonitor.h"
#include "SvrUtils.h"

#include <algorithm>
#include <mutex>

ReaderThread::~ReaderThread()
{
    stop();
}

void ReaderThread::start(std::function<void()> read)
{
    running = true;
    thread = std::thread([this, read = std::move(read)] {
        read();
        running = false;
    });
}

void ReaderThread::stop()
{
    cancel = true;
    if (thread.joinable())
        thread.join();
}

QString ReaderThread::fetchLines(const QString &url, QStringList &lines)
{
    SvrUtils::Limits limits;
    limits.connectTimeoutMs = std::min(waitMs, 10000);
    // A little past the wait: the waiting caller decides that a try ran out, then cancels it.
    limits.totalTimeoutMs = waitMs + 2000;
    limits.maxBytes = 4 * 1024 * 1024;
    limits.cancel = &cancel;
    const QString error = SvrUtils::fetchFileHTTP(url, 10000, QString(), &lines, nullptr, limits);
    if (error.isEmpty())
        return error;
    return QStringLiteral("Error reading file ") + url + QStringLiteral(":\n") + error;
}

void ReaderThread::publish(ReaderMonitor &monitor, const std::function<void()> &store)
{
    std::lock_guard<std::mutex> lock(monitor.mutex);
    if (cancel)
        return; // the caller gave up on this attempt
    store();
    monitor.cv.notify_all();
}
