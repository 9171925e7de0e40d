#pragma once

#include "PreloadHost.h"

class AuctioneerApplet;

// The main window as the small-image preload sees it.
class AppletPreloadHost : public PreloadHost
{
public:
    explicit AppletPreloadHost(AuctioneerApplet &app);

    Data &data() override;
    void popDialog(const QString &text) override;
    QString localBaseDir1() const override;
    QString serverIP() const override;
    int serverBasePort() const override;
    QString auctioneerName() const override;

private:
    AuctioneerApplet &app;
};
