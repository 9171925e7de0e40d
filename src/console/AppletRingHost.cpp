#include "AppletRingHost.h"

#include "AuctioneerApplet.h"
#include "ConfirmSaleDialogThread.h"
#include "Data.h"
#include "ImgMgr.h"
#include "List3.h"
#include "MessageDialogThread.h"
#include "MessageYesNoThread.h"
#include "PS1.h"
#include "PanelAllUsers.h"
#include "PanelAuctionViewer.h"
#include "PanelGroups.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelSettings.h"
#include "PanelUsers.h"
#include "SoundsKVT.h"
#include "Tabs.h"
#include "TimeLeftDialog.h"

#include <QLabel>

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

// ---- Bids, offers, messages and the time left ----

QString AppletRingHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletRingHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

bool AppletRingHost::confirmDeleteOffer() const
{
    return app.confirmDeleteOffer;
}

void AppletRingHost::deleteOffer(const QString &data)
{
    app.deleteOffer(data);
}

void AppletRingHost::askYesNo(const QString &title, const QString &question, const QString &action,
                              const QString &data)
{
    MessageYesNoThread(app.dialogHost(), title, question, action, data).start();
}

QString AppletRingHost::bidderInformation(const QString &name)
{
    return app.bidderInformation(name);
}

void AppletRingHost::showBidderInUsersTabs(const QString &name)
{
    app.showBidderInUsersTabs(name);
}

void AppletRingHost::showLotsTabOffers(bool on)
{
    if (!app.panelLots || !app.useOffers)
        return;
    app.panelLots->lblOffers->setVisible(on);
    app.panelLots->liOffers->setVisible(on);
}

bool AppletRingHost::showLotInLotsTab(const QString &lotNo)
{
    if (!app.panelLots || !app.panelLots->displayLot(lotNo))
        return false;
    if (app.tabsRight)
        app.tabsRight->showPanel(app.panelLots);
    return true;
}

QStringList AppletRingHost::messageRows()
{
    QStringList rows;
    if (app.panelUsers)
        for (int k = 0; k < app.panelUsers->liMessages->countItems(); ++k)
            rows.append(app.panelUsers->liMessages->getItem(k));
    return rows;
}

int AppletRingHost::selectedMessageRow()
{
    return app.panelUsers ? app.panelUsers->liMessages->getSelectedIndex() : -1;
}

void AppletRingHost::selectMessageRow(int row)
{
    if (!app.panelUsers)
        return;
    app.panelUsers->liMessages->select(row);
    app.panelUsers->liMessages->makeVisible(row);
}

void AppletRingHost::startMessageDialog()
{
    MessageDialogThread::start(app.dialogHost(), false, QStringLiteral("Message to auctioneer(s)/bidder(s)"),
                               QString(), QString(), QString(), QString());
}

void AppletRingHost::startTimeLeftDialog()
{
    TimeLeftDialog::start(app.dialogHost(), QStringLiteral("Time Left"));
}

// ---- Choice lots and quantity-choice lots ----

bool AppletRingHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

QString AppletRingHost::groupsTabHeadLotNo()
{
    const Data::LotPtr head = app.panelGroups ? app.panelGroups->getLotHeadFromList() : nullptr;
    return head ? head->lotNo : QString();
}

void AppletRingHost::showGroupInGroupsTab(const QString &headLotNo)
{
    if (!app.panelGroups)
        return;
    app.panelGroups->displayAndAffectGroup(headLotNo, PanelGroups::SELECT_FROM_LOT_RECORD);
    showGroupsTab();
}

void AppletRingHost::showGroupsTab()
{
    if (app.tabsRight && app.panelGroups)
        app.tabsRight->showPanel(app.panelGroups);
}

int AppletRingHost::groupsTabSelectedLotList(QString &buffer)
{
    return app.panelGroups ? app.panelGroups->getSelectedLotList(buffer) : 0;
}
