#include "RemoteAccessThread.h"

#include "BidderData.h"
#include "RemAuth.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

std::optional<QString> RemoteAccessThread::go(const RemAuth &remAuth, const QString &todo, BidderData &record,
                                              int timeoutMs, const std::atomic<bool> *abort)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::atomic<bool> cancel{false};
    QString exceptionMess;
    BidderData working = record;
    std::thread worker([&] {
        QString failure;
        try {
            // The transfer's own time-out is a little longer: the wait below decides.
            failure = remAuth.accessRemoteServer(todo, working, timeoutMs + 1000, &cancel);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        std::lock_guard lock(mutex);
        exceptionMess = failure;
        done = true;
        finished.notify_all();
    });
    bool inTime = false;
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax(1, timeoutMs));
        std::unique_lock lock(mutex);
        // In slices, so that a relay that ends its sessions need not wait for the whole time-out.
        while (!done && !(abort && abort->load()) && std::chrono::steady_clock::now() < deadline)
            finished.wait_until(
                lock, qMin(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(200)));
        inTime = done;
        if (!inTime)
            cancel.store(true);
    }
    worker.join();
    if (inTime) {
        record = working;
        if (exceptionMess.isEmpty())
            return std::nullopt;
        return QStringLiteral("[") + exceptionMess;
    }
    return QStringLiteral("[") +
           QStringLiteral("Timeout while connecting to the remote authentication server.");
}
