#include "SessionWriter.h"

#include "SessionSocket.h"

namespace {

// Frames queued together go out in one write, up to this size.
constexpr qsizetype coalesceBytes = 64 * 1024;
// How long the end of a connection waits for the server to close its side.
constexpr int lingerMs = 2000;

} // namespace

SessionWriter::SessionWriter(std::shared_ptr<SessionSocket> socket,
                             std::function<void(const QString &)> onFailure, qsizetype maxQueuedBytes)
    : socket(std::move(socket)), onFailure(std::move(onFailure)), maxQueuedBytes(maxQueuedBytes)
{}

SessionWriter::~SessionWriter()
{
    abort();
    if (thread.joinable()) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach();
        else
            thread.join();
    }
}

void SessionWriter::start()
{
    thread = std::thread([this] { run(); });
}

bool SessionWriter::post(const QByteArray &frame)
{
    bool overflow = false;
    {
        std::lock_guard lock(mutex);
        if (finishing || stopped)
            return false;
        if (queued + frame.size() > maxQueuedBytes) {
            overflow = true;
        } else {
            queue.push_back(frame);
            queued += frame.size();
        }
    }
    if (overflow) {
        fail(QStringLiteral("Output queue full: more than ") + QString::number(maxQueuedBytes) +
             QStringLiteral(" bytes waiting to be sent"));
        return false;
    }
    wake.notify_one();
    return true;
}

void SessionWriter::finish(int graceMs)
{
    {
        std::lock_guard lock(mutex);
        if (!finishing)
            finishBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
        finishing = true;
    }
    wake.notify_one();
    // Without a thread nothing would ever write what is queued.
    if (!thread.joinable())
        abort();
}

void SessionWriter::abort()
{
    {
        std::lock_guard lock(mutex);
        stopped = true;
        queue.clear();
        queued = 0;
    }
    wake.notify_one();
    if (socket)
        socket->shutdown();
}

void SessionWriter::join()
{
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
}

bool SessionWriter::hasFailed() const
{
    std::lock_guard lock(mutex);
    return failed;
}

qsizetype SessionWriter::queuedBytes() const
{
    std::lock_guard lock(mutex);
    return queued;
}

void SessionWriter::fail(const QString &error)
{
    {
        std::lock_guard lock(mutex);
        if (failed || stopped)
            return;
        failed = true;
        stopped = true;
        queue.clear();
        queued = 0;
    }
    wake.notify_one();
    // Reported before the connection closes, so that the reader's failure that follows counts as part of
    // this end and not as a second one.
    if (onFailure)
        onFailure(error);
    if (socket)
        socket->shutdown();
}

bool SessionWriter::waitDone(int ms)
{
    std::unique_lock lock(mutex);
    if (!thread.joinable())
        return true;
    return doneWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done; });
}

void SessionWriter::run()
{
    struct Done
    {
        SessionWriter *w;
        ~Done()
        {
            {
                std::lock_guard lock(w->mutex);
                w->done = true;
            }
            w->doneWake.notify_all();
        }
    } markDone{this};
    QByteArray batch;
    for (;;) {
        int limit = 0;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopped || finishing || !queue.empty(); });
            if (stopped)
                return;
            if (queue.empty()) // finishing, and everything has been written
                break;
            batch = std::move(queue.front());
            queue.pop_front();
            while (!queue.empty() && batch.size() + queue.front().size() <= coalesceBytes) {
                batch += queue.front();
                queue.pop_front();
            }
            queued -= batch.size();
            if (finishing) {
                // The session is over: a server that does not read gets only the grace, not the time-out.
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                      finishBy - std::chrono::steady_clock::now())
                                      .count();
                if (left <= 0)
                    break;
                limit = int(left);
            }
        }
        QString error;
        if (!socket->writeAll(batch, error, limit)) {
            fail(error.isEmpty() ? QStringLiteral("write failed") : error);
            return;
        }
    }
    socket->closeGracefully(lingerMs);
}
