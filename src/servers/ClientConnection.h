#pragma once

#include "FrameInput.h"

#include <QString>

// One client connection of the relay as a session sees it: frames in, a shutdown that wakes a blocked
// reader from any thread, and the peer's address. A plain TCP connection and a tunnelled one look alike.
class ClientConnection : public FrameInput
{
public:
    enum class ReadResult { Frame, Malformed, Failed };

    // One frame: Malformed when its bytes are not valid modified UTF-8 (the frame is consumed, the next
    // one can be read); Failed with error at the end of the stream, on a read error or after the idle time.
    ReadResult readOneFrame(QString &text, QString &error);
    // Ends both directions; safe from any thread.
    virtual void shutdown() = 0;
    virtual bool isShutDown() const = 0;
    // The peer's address and port ("" and -1 when unknown).
    virtual QString peerAddress() const = 0;
    virtual int peerPort() const = 0;
};
