#pragma once

#include <QByteArray>
#include <QString>

// The output side of one client session of the console's own servers. Writers only queue or write
// frames; no operation raises an error to its caller: a refused write answers false.
class DataSGOS
{
public:
    virtual ~DataSGOS() = default;

    // Writes what is queued, then ends the output; waits a bounded time for it.
    virtual void close() = 0;
    virtual void flush() = 0;
    virtual bool isLive() const = 0;
    virtual void startIt() = 0;
    // One frame holding text; false when it was not taken (too long for a frame, the side has failed
    // or is over its limit).
    virtual bool writeUTF(const QString &text) = 0;
    // One frame already encoded (length and bytes), so that a message for many clients is encoded once.
    virtual bool writeFrame(const QByteArray &frame) = 0;
    // Frames outside the side's bound (a whole Auction State), flushed at once; false while an earlier
    // block is still waiting to be taken.
    virtual bool writeBlock(const QByteArray &frames) = 0;
    // Ends the output once what is queued has been handed over, without waiting, and ends the session's
    // reading.
    virtual void endAfterPending() = 0;
    // Waits for the side's own writer to end, when it has one (never from that writer).
    virtual void join() = 0;
};
