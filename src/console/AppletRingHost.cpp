#include "AppletRingHost.h"

#include "AuctioneerApplet.h"
#include "ConfirmSaleDialogThread.h"
#include "Data.h"
#include "ImgMgr.h"
#include "PS1.h"
#include "PanelAuctionViewer.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelSettings.h"
#include "SoundsKVT.h"

#include <QDateTime>

AppletRingHost::AppletRingHost(AuctioneerApplet &app) : app(app) {}

Data &AppletRingHost::data()
{
    return *app.data;
}

bool AppletRingHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletRingHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

void AppletRingHost::popWideMessageOK(const QString &text)
{
    app.popWideMessageOK(text);
}

qint64 AppletRingHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

int AppletRingHost::robotBidder() const
{
    return app.robotBidder;
}

bool AppletRingHost::isDemo() const
{
    return app.isDemo;
}

bool AppletRingHost::showNbPLabel() const
{
    return app.showNBPLABEL;
}

bool AppletRingHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

QString AppletRingHost::currency() const
{
    auto lock = app.data->lock();
    return app.data->currency;
}

QColor AppletRingHost::colorMainBG() const
{
    return app.colorMainBG.isValid() ? app.colorMainBG : QColor(Qt::white);
}

QColor AppletRingHost::colorMainFG() const
{
    return app.colorMainFG.isValid() ? app.colorMainFG : QColor(Qt::black);
}

void AppletRingHost::playSound(const QString &name)
{
    if (app.soundsKVT)
        app.soundsKVT->playSound(name);
}

void AppletRingHost::startCreditLimitConfirmation(const QString &lotNo, const QString &highBid,
                                                  const QString &winner, double purchases, qint64 limit,
                                                  const BidderData &record, const QString &sellRequest,
                                                  const QString &undoRequest, bool isMultiBuyer,
                                                  bool isQtyChoice)
{
    auto *dialog = new ConfirmSaleDialogThread(app.dialogHost(), lotNo, highBid, winner, purchases, limit,
                                               record, sellRequest, undoRequest, isMultiBuyer, isQtyChoice);
    dialog->start();
}

ImgMgr *AppletRingHost::imgMgr()
{
    return app.imgmgr.get();
}

QObject *AppletRingHost::imageReceiver()
{
    return &app;
}

QString AppletRingHost::lotsTabSelectedLotNo()
{
    const Data::LotPtr lot = app.panelLots ? app.panelLots->getSelectedLot() : nullptr;
    return lot ? lot->lotNo : QString();
}

bool AppletRingHost::playSoundOnNewBid() const
{
    return app.panelSettings && app.panelSettings->ps1->soundOnNewBid();
}

bool AppletRingHost::doNotLoadSmallImages() const
{
    return app.panelSettings && app.panelSettings->ps1->doNotLoadSmallImages();
}

void AppletRingHost::refreshViewer()
{
    if (app.panelAuctionViewer && app.panelAuctionViewerShown())
        app.panelAuctionViewer->refreshDisplay();
}
