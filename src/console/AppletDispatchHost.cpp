#include "AppletDispatchHost.h"

#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "BrowserControl.h"
#include "ByteArrayFrameInput.h"
#include "CountDownThread.h"
#include "Data.h"
#include "MessageOkThread.h"
#include "MsgPanel.h"
#include "PS1.h"
#include "PS2.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "PanelSettings.h"
#include "ReadZipAs.h"
#include "Tabs.h"

#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

AppletDispatchHost::AppletDispatchHost(AuctioneerApplet &app) : app(app) {}

Data &AppletDispatchHost::data()
{
    return *app.data;
}

PanelRing *AppletDispatchHost::ring()
{
    return app.panelRing;
}

void AppletDispatchHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

void AppletDispatchHost::log(const QString &line)
{
    AucUtils::printLine(line);
}

qint64 AppletDispatchHost::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

int AppletDispatchHost::robotBidder() const
{
    return app.robotBidder;
}

bool AppletDispatchHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

QString AppletDispatchHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

QString AppletDispatchHost::auctioneerPassword() const
{
    return app.panelLogin ? app.panelLogin->password() : QString();
}

int AppletDispatchHost::serverBasePort() const
{
    return app.panelLogin ? app.panelLogin->serverBasePort : -1;
}

bool AppletDispatchHost::isDemo() const
{
    return app.isDemo;
}

bool AppletDispatchHost::zipAuctionState() const
{
    return app.zipAuctionState;
}

void AppletDispatchHost::popDocument(const QString &page)
{
    if (app.aucUtils)
        app.aucUtils->popDocument(page);
}

std::unique_ptr<FrameInput> AppletDispatchHost::readZippedAuctionState(FrameInput &input,
                                                                       const QString &header, QString *error)
{
    QString buffer;
    QPointer<AuctioneerApplet> owner(&app);
    auto status = [this](const QString &t) { postIntro(t, QString()); };
    auto progress = [this](const QString &t) { postIntro(QString(), t); };
    std::unique_ptr<ByteArrayFrameInput> in =
        ReadZipAs::readZippedAuctionState(input, header, status, progress, buffer);
    if (error)
        *error = buffer;
    return in;
}

void AppletDispatchHost::postIntro(const QString &first, const QString &second)
{
    // From the input thread: posted, never waited for.
    QPointer<MsgPanel> intro = app.panelIntro;
    QMetaObject::invokeMethod(
        &app,
        [intro, first, second] {
            if (!intro)
                return;
            if (!first.isNull()) {
                intro->lblMess1->setText(first);
                intro->lblMess1->show();
            }
            if (!second.isNull()) {
                intro->lblMess2->setText(second);
                intro->lblMess2->show();
            }
        },
        Qt::QueuedConnection);
}

void AppletDispatchHost::hideIntroAndLogin()
{
    app.hideIntro();
    if (app.panelLogin)
        app.panelLogin->hide();
}

void AppletDispatchHost::showRing(bool on)
{
    if (app.panelRing)
        app.panelRing->setVisible(on && !app.panelAuctionViewerShown());
}

void AppletDispatchHost::showRightTab(RightTab tab)
{
    if (!app.tabsRight)
        return;
    app.tabsRight->showPanel(tab == RightTab::Lots     ? app.panelLots
                             : tab == RightTab::Groups ? app.panelGroups
                                                       : app.panelSettings);
}

void AppletDispatchHost::enableWindow()
{
    app.setEnabled(true);
}

void AppletDispatchHost::setStatusCountdown(qint64 ms, const QString &caption)
{
    if (app.cdThreadPanel0)
        app.cdThreadPanel0->setTimeLeft(ms, caption);
}

void AppletDispatchHost::showStatusPanel(bool on)
{
    if (!app.panel0)
        return;
    if (on)
        app.panel0->showPanel();
    else
        app.panel0->hide();
}

void AppletDispatchHost::setStatusMessages(const QString &first, const QString &second)
{
    if (app.panel0)
        app.panel0->setMessages(first, second);
}

void AppletDispatchHost::setStatusMessage(const QString &text)
{
    if (app.panel0)
        app.panel0->setMessage(text);
}

void AppletDispatchHost::showStatusImage(bool on)
{
    if (app.panel0)
        app.panel0->showImage(on);
}

void AppletDispatchHost::setStatusNAO(const QString &caption, bool buttonShown, bool labelShown)
{
    if (!app.btPanel0NAO)
        return;
    if (!caption.isEmpty())
        app.btPanel0NAO->setText(caption);
    app.btPanel0NAO->setVisible(buttonShown);
    app.lblPanel0NAO->setVisible(labelShown);
}

void AppletDispatchHost::showStatusTimeLeftButton(bool on)
{
    if (app.btPanel0TimeLeft)
        app.btPanel0TimeLeft->setVisible(on);
}

void AppletDispatchHost::showFinalDataMessage(const QString &text)
{
    MessageOkThread(app.dialogHost(), QStringLiteral("Final Data Generation"), text, true, false, false,
                    false)
        .start();
}

// ---- Settings panel ----

bool AppletDispatchHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

PanelSettings *AppletDispatchHost::settingsPanel()
{
    return app.panelSettings;
}

void AppletDispatchHost::redisplayTabs()
{
    if (app.panelSettings)
        app.panelSettings->redisplay();
}

void AppletDispatchHost::setCurrency(const QString &currency)
{
    app.currency = currency;
    if (app.panelSettings)
        app.panelSettings->ps2->setSellingCurrency(currency);
}

void AppletDispatchHost::setTimedAuctionBox(bool on)
{
    if (app.panelSettings)
        app.panelSettings->ps1->setTimedAuctionBox(on);
}
