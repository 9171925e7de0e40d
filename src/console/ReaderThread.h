#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

struct ReaderMonitor;

// The thread of a start-up reader: it runs one read, which the waiting caller may cancel. A cancelled read
// publishes nothing; its transfer ends at the next block.
class ReaderThread
{
public:
    explicit ReaderThread(int waitMs) : waitMs(waitMs) {}
    ~ReaderThread();
    ReaderThread(const ReaderThread &) = delete;
    ReaderThread &operator=(const ReaderThread &) = delete;

    void start(std::function<void()> read);
    void stop(); // cancels the transfer and waits for the thread to end
    bool isAlive() const { return running.load(); }

    // Reads the lines of url within the reader's bounds; "" or the reason, as "Error reading file ...".
    QString fetchLines(const QString &url, QStringList &lines);
    // Under the monitor: unless cancelled, stores the outcome and wakes the caller.
    void publish(ReaderMonitor &monitor, const std::function<void()> &store);

private:
    int waitMs;
    std::atomic<bool> cancel{false};
    std::atomic<bool> running{false};
    std::thread thread;
};
