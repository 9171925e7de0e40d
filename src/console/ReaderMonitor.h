#pragma once

#include <condition_variable>
#include <mutex>

// The monitor a start-up reader thread shares with the caller that waits for its outcome.
struct ReaderMonitor
{
    std::mutex mutex;
    std::condition_variable cv;
};
