#include "AppletDialogHost.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "PanelLogin.h"
#include "PanelRing.h"

#include <QLineEdit>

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

Data &AppletDialogHost::data()
{
    return *app.data;
}

QString AppletDialogHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletDialogHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

bool AppletDialogHost::showIfCC() const
{
    return app.showIfCC;
}

void AppletDialogHost::setShowIfCC(bool on)
{
    app.showIfCC = on;
}

void AppletDialogHost::leaveViewer()
{
    app.toNormalMode();
}

void AppletDialogHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

void AppletDialogHost::whenViewerLeft(std::function<void()> show)
{
    {
        std::lock_guard lock(waitingMutex);
        if (app.panelAuctionViewerShown()) {
            waiting.append(std::move(show));
            return;
        }
    }
    show();
}

void AppletDialogHost::viewerLeft()
{
    QList<std::function<void()>> now;
    {
        std::lock_guard lock(waitingMutex);
        now.swap(waiting);
    }
    for (const std::function<void()> &show : now)
        QMetaObject::invokeMethod(&app, show, Qt::QueuedConnection);
}

bool AppletDialogHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

std::optional<QPoint> AppletDialogHost::saleDialogAnchor() const
{
    if (!app.isApplication || !app.panelRing)
        return std::nullopt;
    const QWidget *box = app.panelRing->rect2Panel;
    const QPoint bottom = box->mapToGlobal(QPoint(0, box->height()));
    return QPoint(app.frameGeometry().x(), bottom.y());
}

void AppletDialogHost::focusRingQtyChoiceField()
{
    QLineEdit *field = app.panelRing ? app.panelRing->tfQtyChoiceSpecifyQty : nullptr;
    if (!field || !field->isVisible())
        return;
    app.activateWindow();
    field->setFocus();
}
