#pragma once

#include "SessionWriter.h"

#include <QString>
#include <functional>
#include <memory>

class SessionSocket;

// One connection of a session: the socket that the session threads read and the writer that sends every
// frame. The session threads and the login screen share it; whoever lets go last closes it.
class SessionLink
{
public:
    SessionLink(std::shared_ptr<SessionSocket> socket, std::function<void(const QString &)> onWriteFailure);
    ~SessionLink();
    SessionLink(const SessionLink &) = delete;
    SessionLink &operator=(const SessionLink &) = delete;

    // Orderly end: readers wake at once; what is queued (a Terminate among it) is still written, then the
    // connection closes.
    void close();
    // Ends everything now, queued frames included.
    void abort();

    const std::shared_ptr<SessionSocket> socket;
    SessionWriter writer;
};
