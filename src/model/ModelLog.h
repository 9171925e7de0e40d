#pragma once

#include <QString>

#include <functional>

// Diagnostics of the model go to standard output, which the run log records. Tests may divert
// them to a sink to check what is logged.
class ModelLog
{
public:
    ModelLog() = delete;

    static void line(const QString &text);
    // An empty function restores standard output.
    static void setSink(std::function<void(const QString &)> sink);
};
