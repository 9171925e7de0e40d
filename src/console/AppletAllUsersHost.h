#pragma once

#include "AllUsersHost.h"

class AuctioneerApplet;

// The main window as the All Users / On Behalf tab sees it.
class AppletAllUsersHost : public AllUsersHost
{
public:
    explicit AppletAllUsersHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &message) override;
    void popDialog(const QString &text) override;
    bool isViewerShown() const override;
    bool useCreditLimit() const override;
    bool showBidOnBehalf() const override;
    bool isNumericBidder() const override;
    QColor colorMainBG() const override;
    QColor colorMainFG() const override;
    QString participantRow(const BidderData &record) const override;
    void openBidderStatusDialog() override;

private:
    AuctioneerApplet &app;
};
