#include "AppletLotsHost.h"

#include "PanelAllUsers.h"
#include "Tabs.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "ImgMgr.h"
#include "LotActionDialogThread.h"
#include "MessageYesNoThread.h"
#include "PanelLogin.h"

#include <QDateTime>

AppletLotsHost::AppletLotsHost(AuctioneerApplet &app) : app(app) {}

Data &AppletLotsHost::data()
{
    return *app.data;
}

bool AppletLotsHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletLotsHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

qint64 AppletLotsHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool AppletLotsHost::useOffers() const
{
    return app.useOffers;
}

bool AppletLotsHost::confirmDeleteOffer() const
{
    return app.confirmDeleteOffer;
}

QColor AppletLotsHost::colorMainBG() const
{
    return app.colorMainBG.isValid() ? app.colorMainBG : QColor(Qt::white);
}

QFont AppletLotsHost::listFont() const
{
    return app.fontCourier12.pixelSize() > 0 ? app.fontCourier12 : LotsHost::listFont();
}

QString AppletLotsHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletLotsHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

int AppletLotsHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : -1;
}

ImgMgr *AppletLotsHost::imgMgr()
{
    return app.imgmgr.get();
}

QObject *AppletLotsHost::imageReceiver()
{
    return &app;
}

void AppletLotsHost::popDocument(const QString &relativeURL)
{
    if (app.aucUtils)
        app.aucUtils->popDocument(relativeURL);
}

void AppletLotsHost::popDocumentWithPassword(const QString &relativeURL)
{
    if (app.aucUtils)
        app.aucUtils->popDocumentWithPassword(relativeURL);
}

void AppletLotsHost::deleteOffer(const QString &data)
{
    app.deleteOffer(data);
}

void AppletLotsHost::askYesNo(const QString &title, const QString &question, const QString &action,
                              const QString &data)
{
    MessageYesNoThread(app.dialogHost(), title, question, action, data).start();
}

void AppletLotsHost::openLotActionDialog(const QString &startLotNo)
{
    LotActionDialogThread::start(app.dialogHost(), startLotNo, QStringLiteral("Actions on Lots"));
}

QString AppletLotsHost::bidderInformation(const QString &name)
{
    return app.bidderInformation(name);
}

void AppletLotsHost::showBidderInUsersPages(const QString &name, bool internetBidder)
{
    if (internetBidder) {
        app.showBidderInUsersTabs(name);
        return;
    }
    if (app.tabsRight && app.panelAllUsers && app.panelAllUsers->displayUser(name))
        app.tabsRight->showPanel(app.panelAllUsers);
}
