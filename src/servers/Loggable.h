#pragma once

#include <QString>

// A client session of the console's own servers as its log lines name it.
class Loggable
{
public:
    virtual ~Loggable() = default;

    // "bidder " + name once a bidder has logged in, else "unknown".
    virtual QString clientName() const = 0;
    // One line in the run log.
    virtual void logMess(const QString &text) const = 0;
};
