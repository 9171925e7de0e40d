#pragma once

#include <QString>

// Optional sink for progress texts of the downloads; no caller of the console passes one, so both
// operations do nothing here. Kept as a class so that a caller may subclass it.
class BrowserConnection
{
public:
    virtual ~BrowserConnection() = default;
    virtual void writelnToBrowser(const QString &text);
    virtual void flushOutput();
};
