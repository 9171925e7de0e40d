#include "AppletRelayHost.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "PanelLogin.h"

Data &AppletRelayHost::relayData()
{
    return *app.data;
}

bool AppletRelayHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

bool AppletRelayHost::sessionReady() const
{
    const PanelLogin *login = app.panelLogin;
    return login && login->connected.load() && login->auctionStateReceived.load() &&
           !login->isDisconnecting.load();
}
