#pragma once

#include <QString>

class Data;

// What the relay needs of the console: its model and its session with the auction server.
class RelayHost
{
public:
    virtual ~RelayHost() = default;

    virtual Data &relayData() = 0;
    // The console session's framed write; false when the message was not sent. Called with no relay
    // lock held; it may be called from any relay thread.
    virtual bool writeToServer(const QString &message) = 0;
    // The console is connected, has its first Auction State and is not disconnecting.
    virtual bool sessionReady() const = 0;
};
