#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that run the tasks given to them while the giver goes on, each thread with a Context
// of its own (pools of texts, say). Tasks may run in any order and at the same time: each must touch
// what no other task touches. The giving thread counts as one of the threads: it runs tasks itself
// when it has run far ahead, and whatever is left when it finishes.
template <typename Context>
class TaskThreads
{
public:
    using Task = std::function<void(Context &)>;

    explicit TaskThreads(int threads) : threads(std::max(threads, 1)) {}
    // Tasks not begun are dropped; the ones running end first.
    ~TaskThreads()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        queuedOrStopping.notify_all();
        for (std::thread &t : workers)
            t.join();
    }
    TaskThreads(const TaskThreads &) = delete;
    TaskThreads &operator=(const TaskThreads &) = delete;

    void give(Task task)
    {
        if (threads <= 1) {
            task(own);
            return;
        }
        {
            std::unique_lock lock(mutex);
            queue.push_back(std::move(task));
            ++given;
            // Running far ahead of the other threads only keeps more waiting: help them instead.
            if (queue.size() > 2 * size_t(threads))
                runOldest(lock, own);
        }
        // (A single task is run by the giver when it finishes: no thread is started for it.)
        if (given > 1 && workers.size() + 1 < size_t(threads)) {
            try {
                workers.emplace_back([this] { work(); });
            } catch (...) {
                // No more threads to be had: the ones there are, the giver at least, do the work.
                threads = int(workers.size()) + 1;
            }
        }
        queuedOrStopping.notify_one();
    }

    // Runs the oldest task still queued on this thread; false when none is.
    bool runOne()
    {
        std::unique_lock lock(mutex);
        if (queue.empty())
            return false;
        runOldest(lock, own);
        return true;
    }

    // Returns once every task given has run, having run what was still queued on this thread. The
    // first exception a task threw is thrown again here, after all have ended.
    void finish()
    {
        std::unique_lock lock(mutex);
        while (!queue.empty())
            runOldest(lock, own);
        allDone.wait(lock, [this] { return running == 0; });
        if (failed)
            std::rethrow_exception(std::exchange(failed, nullptr));
    }

private:
    void work()
    {
        Context context;
        std::unique_lock lock(mutex);
        for (;;) {
            queuedOrStopping.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping)
                return;
            runOldest(lock, context);
        }
    }

    // (The lock is left while the task runs.)
    void runOldest(std::unique_lock<std::mutex> &lock, Context &context)
    {
        Task task = std::move(queue.front());
        queue.pop_front();
        ++running;
        lock.unlock();
        std::exception_ptr error;
        try {
            task(context);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error && !failed)
            failed = error;
        if (--running == 0)
            allDone.notify_all();
    }

    int threads;
    Context own;
    std::vector<std::thread> workers;
    std::mutex mutex;
    std::condition_variable queuedOrStopping;
    std::condition_variable allDone;
    std::deque<Task> queue;
    size_t given = 0;
    int running = 0;
    bool stopping = false;
    std::exception_ptr failed;
};
