#include "AppletAllUsersHost.h"

#include "PanelUsers.h"

#include "AuctioneerApplet.h"
#include "BidderData.h"
#include "BidderStatusDialogThread.h"
#include "Data.h"
#include "PanelLogin.h"
#include "Utils.h"

AppletAllUsersHost::AppletAllUsersHost(AuctioneerApplet &app) : app(app) {}

Data &AppletAllUsersHost::data()
{
    return *app.data;
}

bool AppletAllUsersHost::writeToServer(const QString &message)
{
    return app.panelLogin && app.panelLogin->writeToServer(message);
}

void AppletAllUsersHost::popDialog(const QString &text)
{
    app.popDialog(text);
}

bool AppletAllUsersHost::isViewerShown() const
{
    return app.panelAuctionViewerShown();
}

bool AppletAllUsersHost::useCreditLimit() const
{
    return app.useCreditLimit;
}

bool AppletAllUsersHost::showBidOnBehalf() const
{
    return app.showBidOnBehalf;
}

bool AppletAllUsersHost::isNumericBidder() const
{
    return app.isNumericBidder;
}

QColor AppletAllUsersHost::colorMainBG() const
{
    return app.colorMainBG;
}

QColor AppletAllUsersHost::colorMainFG() const
{
    return app.colorMainFG;
}

QString AppletAllUsersHost::participantRow(const BidderData &record) const
{
    // One row form for a bidder in both tabs: the Participants tab's.
    return PanelUsers::buildListItem(record);
}

void AppletAllUsersHost::openBidderStatusDialog()
{
    QList<Data::BidderPtr> records;
    {
        auto lock = app.data->lock();
        records = app.data->vtRegBidders;
    }
    auto *dialog = new BidderStatusDialogThread(app.dialogHost(), std::nullopt, std::move(records), true,
                                                QStringLiteral("Bidder Status Updates"));
    dialog->start();
}
