#pragma once

#include "AuctionStateBuilder.h"
#include "BenchSupport.h"
#include "RelayReadyApplet.h"

#include <cstdio>

namespace bench {

// The window as a room's bridge, logged in, with one lot on the block and its relay ready for bidders.
struct RelayConsole : RelayReadyApplet
{
    bool start()
    {
        AuctionStateBuilder b;
        b.lots = {AuctionStateBuilder::LotDesc::make(QStringLiteral("12"), QStringLiteral("Oak chair"))};
        b.currLotIdx = QStringLiteral("0");
        const QString error = openRelay(b.plain());
        if (!error.isEmpty()) {
            std::printf("relay did not start: %s\n", qPrintable(error));
            return false;
        }
        app->panelLogin->login();
        return guiWait([&] { return app->bridgeAuc->readyToWork(); }, 30000);
    }
    ~RelayConsole() { closeRelay(); }
};

} // namespace bench
