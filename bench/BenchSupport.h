#pragma once

// What the timed benchmarks that drive a whole window share: the clock, the machine's load, the
// process's memory, waiting on the GUI thread and percentiles.

#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
inline const Clock::time_point epoch = Clock::now();

// Microseconds since the program started.
inline qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch).count();
}

inline QString decimal(qint64 v)
{
    return QString::fromLatin1(std::to_string(v));
}

inline QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2)
                                       : QStringLiteral("?");
}

inline qint64 residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Runs the GUI thread's event loop until done() or the time runs out.
inline bool guiWait(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(5);
    const Clock::time_point start = Clock::now();
    bool ok = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done()) {
            ok = true;
            loop.quit();
        } else if (Clock::now() - start > std::chrono::milliseconds(timeoutMs)) {
            loop.quit();
        }
    });
    timer.start();
    loop.exec();
    return ok;
}

// The value below which a share p of the values lie; -1 when there are none.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t at = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[at];
}

} // namespace bench
