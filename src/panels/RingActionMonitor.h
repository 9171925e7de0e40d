#pragma once

#include <condition_variable>
#include <mutex>

// Counts the ring's running actions. Two may overlap (a press from the image-scroll thread while
// the auctioneer clicks), so the ring is idle only when the count is back to zero. The session's
// input thread waits on it, for a bounded time, before it hands the next messages over.
class RingActionMonitor
{
public:
    void enter();
    void leave();
    int running() const;
    // Waits while an action runs, at most timeoutMs; true when the ring is idle on return.
    bool waitIdle(int timeoutMs) const;

    class Scope
    {
    public:
        explicit Scope(RingActionMonitor &m) : monitor(m) { monitor.enter(); }
        ~Scope() { monitor.leave(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RingActionMonitor &monitor;
    };

private:
    mutable std::mutex mutex;
    mutable std::condition_variable idle;
    int count = 0;
};
