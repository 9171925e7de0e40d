#include "AppletGroupsHost.h"

#include "AuctioneerApplet.h"
#include "Data.h"
#include "MessageDialogThread.h"
#include "MessageYesNoThread.h"
#include "PanelLogin.h"
#include "PanelLots.h"
#include "PanelRing.h"
#include "SellSamePriceDialogThread.h"

#include <QLabel>

AppletGroupsHost::AppletGroupsHost(AuctioneerApplet &app) : app(app) {}

Data &AppletGroupsHost::data()
{
    return *app.data;
}

bool AppletGroupsHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletGroupsHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

int AppletGroupsHost::groupNbLotsToShow() const
{
    return app.groupNbLotsToShow;
}

QColor AppletGroupsHost::colorMainBG() const
{
    return app.colorMainBG.isValid() ? app.colorMainBG : QColor(Qt::white);
}

QFont AppletGroupsHost::listFont() const
{
    return app.fontCourier12.pixelSize() > 0 ? app.fontCourier12 : GroupsHost::listFont();
}

QString AppletGroupsHost::lotsTabSelectedLotNo()
{
    const Data::LotPtr lot = app.panelLots ? app.panelLots->getSelectedLot() : nullptr;
    return lot ? lot->lotNo : QString();
}

void AppletGroupsHost::askYesNo(const QString &title, const QString &question, const QString &action,
                                const QString &data)
{
    MessageYesNoThread(app.dialogHost(), title, question, action, data).start();
}

void AppletGroupsHost::confirmUnMemorizeGroup(const QString &lotNo)
{
    app.confirmUnMemorizeGroup(lotNo);
}

void AppletGroupsHost::openMessageDialog()
{
    MessageDialogThread::start(app.dialogHost(), false, QStringLiteral("Message to auctioneer(s)/bidder(s)"),
                               QString(), QString(), QString(), QString());
}

void AppletGroupsHost::setRingChoicesText(const QString &text, const QColor &background)
{
    PanelRing *ring = app.panelRing;
    if (!ring)
        return;
    ring->setLabelTextAndFont(ring->lblSoldOrPass, text);
    QPalette p = ring->lblSoldOrPass->palette();
    p.setColor(QPalette::Window, background);
    ring->lblSoldOrPass->setPalette(p);
    ring->lblSoldOrPass->setAutoFillBackground(background.isValid());
}

void AppletGroupsHost::winnerHasChosen(int count)
{
    PanelRing *ring = app.panelRing;
    if (ring && ring->sellSamePriceDialog && ring->sellSamePriceDialog->isDialogShown())
        ring->sellSamePriceDialog->winnerHasChosen(count);
}
