#pragma once

#include <QList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class DataSGOS;

// Hands a message for many clients to their sockets from a few threads at once: on loopback a write does
// the receiving side's work too, so one thread writing to hundreds of clients takes milliseconds. The
// caller writes its own share and never waits for the others; each client's frames keep their order,
// which their queue holds, whoever flushes it.
class FlushPool
{
public:
    explicit FlushPool(int workers);
    ~FlushPool();
    FlushPool(const FlushPool &) = delete;
    FlushPool &operator=(const FlushPool &) = delete;

    void flushAll(const QList<std::shared_ptr<DataSGOS>> &outputs);

private:
    using Slice = QList<std::shared_ptr<DataSGOS>>;
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Slice> work;
    bool stopping = false;
    std::vector<std::thread> threads;
};
