#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Steps through a lot's pictures while the auctioneer has "Scroll" on: every interval it hands one press
// of the control panel's "+" to the GUI thread, where the ring runs it like a click. The thread never
// waits for the GUI thread (it would hold up the GUI thread's own stopScrolling and the ring's end): a
// press is posted, and the next one is not posted before the GUI thread has taken the last.
class AutoImgScrollThread
{
public:
    // receiver: the object whose thread runs the presses; it owns this object or outlives it. press: the
    // step itself, run on that thread.
    AutoImgScrollThread(QObject *receiver, std::function<void()> press, int intervalMs);
    // Stops the thread and waits for its end (it never waits for the caller, so the wait is short).
    ~AutoImgScrollThread();
    AutoImgScrollThread(const AutoImgScrollThread &) = delete;
    AutoImgScrollThread &operator=(const AutoImgScrollThread &) = delete;

    void start();
    // Each sets its flag under the mutex and wakes the thread, so that the change takes effect at once.
    void startScrolling();
    void stopScrolling();
    void stopThread();
    bool isScrolling() const;

    const int interval;

private:
    void run();
    void handOver();
    void setFlags(bool scroll, bool stop);

    // What a posted press reads on the GUI thread; it outlives this object while a press is on its way.
    struct Shared
    {
        std::function<void()> press;
        std::atomic<bool> scrolling{false};
        std::atomic<bool> pending{false};
    };

    QObject *receiver;
    std::shared_ptr<Shared> shared;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool mustStop = false;
    bool isScroll = false;
    quint64 changes = 0; // counts the flag changes, so that a wake-up is told from a time-out
    std::thread thread;
};
