#include "AppletHost.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "CountDownThread.h"
#include "Data.h"
#include "MessageOkThread.h"
#include "MsgPanel.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "SoundsKVT.h"
#include "Tabs.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

Data &AppletHost::data()
{
    return *app.data;
}

void AppletHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

qint64 AppletHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

int AppletHost::robotBidder() const
{
    return app.robotBidder;
}

bool AppletHost::isDemo() const
{
    return app.isDemo;
}

bool AppletHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletHost::popWideMessageOK(const QString &text)
{
    app.popWideMessageOK(text);
}

bool AppletHost::showNbPLabel() const
{
    return app.showNBPLABEL;
}

bool AppletHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

QString AppletHost::currency() const
{
    return app.currency;
}

QColor AppletHost::colorMainBG() const
{
    return app.colorMainBG;
}

QColor AppletHost::colorMainFG() const
{
    return app.colorMainFG;
}

void AppletHost::playSound(const QString &name)
{
    if (app.soundsKVT)
        app.soundsKVT->playSound(name);
}

PanelRing *AppletHost::ring()
{
    return app.ring;
}

void AppletHost::log(const QString &line)
{
    AucUtils::printLine(line);
}

bool AppletHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

QString AppletHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

int AppletHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : 0;
}

bool AppletHost::zipAuctionState() const
{
    return app.zipAuctionState;
}

void AppletHost::popDocument(const QString &page)
{
    if (app.aucUtils)
        app.aucUtils->popDocument(page);
}

void AppletHost::hideIntroAndLogin()
{
    app.hideIntro();
    if (app.panelLogin)
        app.panelLogin->hide();
}

void AppletHost::showRing(bool on)
{
    if (!app.ring)
        return;
    if (on && !app.panelAuctionViewerShown())
        app.ring->show();
    else if (!on)
        app.ring->hide();
}

void AppletHost::showRightTab(RightTab tab)
{
    if (!app.tabsRight)
        return;
    QWidget *page = tab == RightTab::Lots     ? app.panelLots
                    : tab == RightTab::Groups ? app.panelGroups
                                              : app.panelSettings;
    app.tabsRight->showPanel(page);
}

void AppletHost::enableWindow()
{
    app.setEnabled(true);
}

void AppletHost::setStatusCountdown(qint64 ms, const QString &caption)
{
    if (app.cdThreadPanel0)
        app.cdThreadPanel0->setTimeLeft(ms, caption);
}

void AppletHost::showStatusPanel(bool on)
{
    if (!app.panel0)
        return;
    if (on)
        app.panel0->showPanel();
    else
        app.panel0->hide();
}

void AppletHost::setStatusMessages(const QString &first, const QString &second)
{
    if (app.panel0)
        app.panel0->setMessages(first, second);
}

void AppletHost::setStatusMessage(const QString &text)
{
    if (app.panel0)
        app.panel0->setMessage(text);
}

void AppletHost::showStatusImage(bool on)
{
    if (app.panel0)
        app.panel0->showImage(on);
}

void AppletHost::setStatusNAO(const QString &caption, bool buttonShown, bool labelShown)
{
    if (!app.btPanel0NAO || !app.lblPanel0NAO)
        return;
    if (!caption.isEmpty())
        app.btPanel0NAO->setText(caption);
    app.btPanel0NAO->setVisible(buttonShown);
    app.lblPanel0NAO->setVisible(labelShown);
}

void AppletHost::showStatusTimeLeftButton(bool on)
{
    if (app.btPanel0TimeLeft)
        app.btPanel0TimeLeft->setVisible(on);
}

void AppletHost::setCurrency(const QString &currency)
{
    app.currency = currency;
}

void AppletHost::setRelayTimeLeft(qint64 ms)
{
    (void)ms; // the relay's countdown comes with the relay server
}

void AppletHost::showFinalDataMessage(const QString &text)
{
    MessageOkThread(&app, QStringLiteral("Final Data Generation"), text, true, false, false, false).start();
}
