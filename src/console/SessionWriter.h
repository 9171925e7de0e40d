#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class SessionSocket;

// The one writer of a session's connection: every frame is queued in order and written by its own
// thread, so that no caller (the window above all) ever waits on the network. A write that cannot finish
// within the socket's write time-out, or a queue that outgrows its cap, is a failure: it is reported once,
// what is queued is dropped and the socket shut down.
class SessionWriter
{
public:
    // onFailure runs on the writer's thread, holding no lock of the writer.
    SessionWriter(std::shared_ptr<SessionSocket> socket, std::function<void(const QString &)> onFailure,
                  qsizetype maxQueuedBytes = 64 * 1024 * 1024);
    ~SessionWriter();
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;

    void start();
    // Queues one encoded frame; false (nothing queued) once the writer is finishing, stopped or failed.
    bool post(const QByteArray &frame);
    // No more frames: what is queued is still written, for at most graceMs, then the connection is shut down.
    void finish(int graceMs = 2000);
    // Stops at once: what is queued is dropped and the connection shut down.
    void abort();
    // Waits for the writer's thread to end (after finish or abort); never from that thread.
    void join();
    // Waits at most ms for the writer to have written everything and stopped; true when it has.
    bool waitDone(int ms);
    bool hasFailed() const;
    qsizetype queuedBytes() const;

private:
    void run();
    void fail(const QString &error);

    std::shared_ptr<SessionSocket> socket;
    std::function<void(const QString &)> onFailure;
    const qsizetype maxQueuedBytes;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<QByteArray> queue;
    qsizetype queued = 0;
    bool finishing = false;
    std::chrono::steady_clock::time_point finishBy;
    bool stopped = false;
    bool failed = false;
    bool done = false;
    std::condition_variable doneWake;
    std::thread thread;
};
