#pragma once

#include <QString>
#include <atomic>
#include <optional>

class BidderData;
class RemAuth;

// Runs one request of the remote authentication client on a thread of its own, so that the relay
// session gives up after its time-out (or when abort is set): the request is then cancelled and its
// thread ended before go returns, so nothing outlives the call.
class RemoteAccessThread
{
public:
    // Nothing when the request succeeded in time (record filled), else a text that begins with "[".
    static std::optional<QString> go(const RemAuth &remAuth, const QString &todo, BidderData &record,
                                     int timeoutMs, const std::atomic<bool> *abort = nullptr);
};
