#include "SessionLink.h"

#include "SessionSocket.h"

SessionLink::SessionLink(std::shared_ptr<SessionSocket> s,
                         std::function<void(const QString &)> onWriteFailure)
    : socket(std::move(s)), writer(socket, std::move(onWriteFailure))
{
    writer.start();
}

SessionLink::~SessionLink()
{
    abort();
}

void SessionLink::close()
{
    socket->shutdownRead();
    writer.finish();
}

void SessionLink::abort()
{
    writer.abort();
    socket->shutdown();
}
