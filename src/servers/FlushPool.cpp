#include "FlushPool.h"

#include "DataSGOS.h"

namespace {

// Below this many clients one thread is quicker than waking others.
constexpr qsizetype MIN_SHARED = 64;

} // namespace

FlushPool::FlushPool(int workers)
{
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([this] { run(); });
}

FlushPool::~FlushPool()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (auto &t : threads)
        t.join();
}

void FlushPool::flushAll(const QList<std::shared_ptr<DataSGOS>> &outputs)
{
    const qsizetype parts =
        threads.empty() || outputs.size() < MIN_SHARED ? 1 : qsizetype(threads.size()) + 1;
    const qsizetype each = (outputs.size() + parts - 1) / parts;
    if (parts > 1) {
        {
            std::lock_guard lock(mutex);
            for (qsizetype p = 1; p < parts; ++p)
                if (p * each < outputs.size())
                    work.push_back(outputs.mid(p * each, each));
        }
        wake.notify_all();
    }
    for (qsizetype i = 0; i < each && i < outputs.size(); ++i)
        outputs.at(i)->flush();
}

void FlushPool::run()
{
    for (;;) {
        Slice slice;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !work.empty(); });
            if (work.empty())
                return;
            slice = std::move(work.front());
            work.pop_front();
        }
        for (const auto &os : std::as_const(slice))
            os->flush();
    }
}
