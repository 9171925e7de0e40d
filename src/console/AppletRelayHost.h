#pragma once

#include "RelayHost.h"

class AuctioneerApplet;

// The main window as the relay sees it: the model and the console's session with the auction server.
class AppletRelayHost : public RelayHost
{
public:
    explicit AppletRelayHost(AuctioneerApplet &app) : app(app) {}

    Data &relayData() override;
    bool writeToServer(const QString &message) override;
    bool sessionReady() const override;

private:
    AuctioneerApplet &app;
};
