#include "AppletUsersHost.h"

#include "AuctioneerApplet.h"
#include "BidderStatusDialogThread.h"
#include "Data.h"
#include "EditMessDialogThread.h"
#include "PanelLogin.h"
#include "PanelRing.h"

AppletUsersHost::AppletUsersHost(AuctioneerApplet &app) : app(app) {}

Data &AppletUsersHost::data()
{
    return *app.data;
}

bool AppletUsersHost::writeToServer(const QString &request)
{
    return app.panelLogin && app.panelLogin->writeToServer(request);
}

void AppletUsersHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

QString AppletUsersHost::auctioneerName() const
{
    return app.panelLogin ? app.panelLogin->auctioneername() : QString();
}

bool AppletUsersHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

bool AppletUsersHost::remAuthEnabled() const
{
    return app.remAuthEnabled;
}

bool AppletUsersHost::showNbPLabel() const
{
    return app.showNBPLABEL;
}

bool AppletUsersHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

QColor AppletUsersHost::colorMainBG() const
{
    return app.colorMainBG.isValid() ? app.colorMainBG : QColor(Qt::white);
}

QColor AppletUsersHost::colorMainFG() const
{
    return app.colorMainFG.isValid() ? app.colorMainFG : QColor(Qt::black);
}

void AppletUsersHost::setStandardMessage(const QString &text)
{
    if (app.panelRing)
        app.panelRing->btSendStandardMessSetLabel(text);
}

void AppletUsersHost::openMessagesEditor(const QString &title, char16_t opcode)
{
    EditMessDialogThread::start(app.dialogHost(), title, opcode);
}

void AppletUsersHost::openBidderStatusDialog(const QStringList &loggedIn, const QString &title)
{
    // From the Participants tab: the bidders logged in now, not every registered one.
    auto *dialog = new BidderStatusDialogThread(app.dialogHost(), loggedIn, std::nullopt, false, title);
    dialog->start();
}
