#include "AppletSettingsHost.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "EditIncMapDialogThread.h"
#include "MessageMemThread.h"
#include "PageParameters.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "SoundsKVT.h"

#include <QDateTime>

AppletSettingsHost::AppletSettingsHost(AuctioneerApplet &app) : app(app) {}

Data &AppletSettingsHost::data()
{
    return *app.data;
}

bool AppletSettingsHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletSettingsHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

void AppletSettingsHost::log(const QString &line)
{
    AucUtils::printLine(line);
}

qint64 AppletSettingsHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString AppletSettingsHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletSettingsHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

int AppletSettingsHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : -1;
}

bool AppletSettingsHost::isApplication() const
{
    return app.isApplication;
}

bool AppletSettingsHost::isDemo() const
{
    return app.isDemo;
}

bool AppletSettingsHost::remAuthEnabled() const
{
    return app.remAuthEnabled;
}

bool AppletSettingsHost::isNumericBidder() const
{
    return app.isNumericBidder;
}

bool AppletSettingsHost::allowVideoNumberSelection() const
{
    return app.allowVideoNumberSelection;
}

bool AppletSettingsHost::wideScreenSetUp() const
{
    return app.screenSetUp == PageParameters::screenSetUpSecond;
}

bool AppletSettingsHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

QColor AppletSettingsHost::colorMainBG() const
{
    return app.colorMainBG.isValid() ? app.colorMainBG : QColor(Qt::white);
}

QColor AppletSettingsHost::colorMainFG() const
{
    return app.colorMainFG.isValid() ? app.colorMainFG : QColor(Qt::black);
}

void AppletSettingsHost::logout()
{
    app.logout();
}

void AppletSettingsHost::popDocument(const QString &page)
{
    if (app.aucUtils)
        app.aucUtils->popDocument(page);
}

void AppletSettingsHost::popPasswordDocument(const QString &page)
{
    app.popPasswordDocument(page);
}

void AppletSettingsHost::showLogFile()
{
    if (app.aucUtils)
        app.aucUtils->showLogFile();
}

void AppletSettingsHost::repaintRingPictures()
{
    if (app.panelRing)
        app.panelRing->update();
}

void AppletSettingsHost::editIncrementTable()
{
    EditIncMapDialogThread::start(app.dialogHost(), QStringLiteral("Edit Increment Table"));
}

void AppletSettingsHost::showMemoryInfo(const QString &title, const QString &text)
{
    MessageMemThread(app.dialogHost(), title, text).start();
}

void AppletSettingsHost::playSound(const QString &name)
{
    if (app.soundsKVT)
        app.soundsKVT->playSound(name);
}

void AppletSettingsHost::toAuctionViewerMode()
{
    app.toAuctionViewerMode();
}

void AppletSettingsHost::preloadSmallImg()
{
    if (app.aucUtils)
        app.aucUtils->preloadSmallImg();
}
