#include "AppletPreloadHost.h"

#include "AuctioneerApplet.h"
#include "PanelLogin.h"

AppletPreloadHost::AppletPreloadHost(AuctioneerApplet &app) : app(app) {}

Data &AppletPreloadHost::data()
{
    return *app.data;
}

void AppletPreloadHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

QString AppletPreloadHost::localBaseDir1() const
{
    return app.localBaseDir1;
}

QString AppletPreloadHost::serverIP() const
{
    return app.panelLogin ? app.panelLogin->serverIP : QString();
}

int AppletPreloadHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : -1;
}

QString AppletPreloadHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}
