#include "RingActionMonitor.h"

#include <chrono>

void RingActionMonitor::enter()
{
    std::lock_guard lock(mutex);
    ++count;
}

void RingActionMonitor::leave()
{
    {
        std::lock_guard lock(mutex);
        if (count > 0)
            --count;
        if (count != 0)
            return;
    }
    idle.notify_all();
}

int RingActionMonitor::running() const
{
    std::lock_guard lock(mutex);
    return count;
}

bool RingActionMonitor::waitIdle(int timeoutMs) const
{
    std::unique_lock lock(mutex);
    return idle.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                         [this] { return count == 0; });
}
