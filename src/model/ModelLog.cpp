#include "ModelLog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex sinkMutex;
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}
} // namespace

void ModelLog::line(const QString &text)
{
    std::lock_guard guard(sinkMutex);
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void ModelLog::setSink(std::function<void(const QString &)> s)
{
    std::lock_guard guard(sinkMutex);
    sink() = std::move(s);
}
