#include "AutoImgScrollThread.h"

#include "Utils.h"

#include <chrono>
#include <exception>

AutoImgScrollThread::AutoImgScrollThread(QObject *receiverObject, std::function<void()> pressFn,
                                         int intervalMs)
    : interval(intervalMs), receiver(receiverObject), shared(std::make_shared<Shared>())
{
    shared->press = std::move(pressFn);
}

AutoImgScrollThread::~AutoImgScrollThread()
{
    stopThread();
    if (thread.joinable())
        thread.join();
}

void AutoImgScrollThread::start()
{
    if (!thread.joinable())
        thread = std::thread([this] { run(); });
}

void AutoImgScrollThread::setFlags(bool scroll, bool stop)
{
    {
        std::lock_guard lock(mutex);
        isScroll = scroll;
        mustStop = mustStop || stop;
        ++changes;
    }
    shared->scrolling = scroll;
    wake.notify_all();
}

void AutoImgScrollThread::startScrolling()
{
    setFlags(true, false);
}

void AutoImgScrollThread::stopScrolling()
{
    setFlags(false, false);
}

void AutoImgScrollThread::stopThread()
{
    bool scroll;
    {
        std::lock_guard lock(mutex);
        scroll = isScroll;
    }
    setFlags(scroll, true);
}

bool AutoImgScrollThread::isScrolling() const
{
    std::lock_guard lock(mutex);
    return isScroll;
}

void AutoImgScrollThread::run()
{
    // A change made before the first wait counts too: the thread starts from the flags as made.
    quint64 seen = 0;
    for (;;) {
        try {
            std::unique_lock lock(mutex);
            const auto changed = [&] { return mustStop || changes != seen; };
            if (!isScroll)
                wake.wait(lock, changed);
            else
                wake.wait_for(lock, std::chrono::milliseconds(interval), changed);
            seen = changes;
            if (mustStop)
                break;
            if (!isScroll)
                continue;
        } catch (const std::exception &e) {
            Utils::printLine(QStringLiteral("AutoImgScrollThread.run: ") + QString::fromUtf8(e.what()));
            break;
        }
        // Outside the mutex: the GUI thread takes it to switch scrolling off.
        handOver();
    }
    Utils::printLine(QStringLiteral("AutoImgScrollThread terminated."));
}

void AutoImgScrollThread::handOver()
{
    // One press on its way at a time: a busy GUI thread gets no backlog of steps.
    if (shared->pending.exchange(true))
        return;
    const std::weak_ptr<Shared> weak = shared;
    QMetaObject::invokeMethod(
        receiver,
        [weak] {
            const std::shared_ptr<Shared> s = weak.lock();
            if (!s)
                return;
            s->pending = false;
            // Scrolling switched off since the post: the step is dropped.
            if (s->scrolling && s->press)
                s->press();
        },
        Qt::QueuedConnection);
}
