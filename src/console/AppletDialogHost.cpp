#include "AppletDialogHost.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "PanelLogin.h"
#include "PanelRing.h"

AppletDialogHost::AppletDialogHost(AuctioneerApplet &app) : app(app) {}

QWidget *AppletDialogHost::dialogOwner()
{
    return &app;
}

bool AppletDialogHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

void AppletDialogHost::setWindowEnabled(bool enabled)
{
    app.setEnabled(enabled);
}

QFont AppletDialogHost::fontArial12() const
{
    return app.fontArial12;
}

QFont AppletDialogHost::fontArial12B() const
{
    return app.fontArial12B;
}

std::optional<int> AppletDialogHost::ringWidth() const
{
    if (!app.panelRing)
        return std::nullopt;
    return app.panelRing->width();
}

void AppletDialogHost::forwardToAllBidders(const QString &data)
{
    app.forwardToAllBidders(data);
}

void AppletDialogHost::undoLotStatus(const QString &data)
{
    app.undoLotStatus(data);
}

void AppletDialogHost::undoLotBid(const QString &data)
{
    app.undoLotBid(data);
}

void AppletDialogHost::deleteOffer(const QString &data)
{
    app.deleteOffer(data);
}

void AppletDialogHost::genAllHtml()
{
    app.genAllHtml();
}

void AppletDialogHost::logoutAllGuestBidders(const QString &data)
{
    app.logoutAllGuestBidders(data);
}

void AppletDialogHost::disableGuestLogin(const QString &data)
{
    app.disableGuestLogin(data);
}

void AppletDialogHost::endAuction()
{
    app.endAuction();
}

bool AppletDialogHost::writeToServer(const QString &request)
{
    return app.panelLogin && app.panelLogin->writeToServer(request);
}

void AppletDialogHost::uncheckDisableGuestLogin()
{
    app.uncheckDisableGuestLogin();
}

void AppletDialogHost::openDownloadPage()
{
    app.openDownloadPage();
}

void AppletDialogHost::closeSellSamePriceDialog()
{
    app.closeSellSamePriceDialog();
}

// ---- Increment-table editor ----

Data *AppletDialogHost::auctionData()
{
    return app.data.get();
}

void AppletDialogHost::popDialog(const QString &text)
{
    app.popDialog(text);
}
