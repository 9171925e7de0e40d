#pragma once

#include "DialogHost.h"

class AuctioneerApplet;

// The main window as the dialogs see it.
class AppletDialogHost : public DialogHost
{
public:
    explicit AppletDialogHost(AuctioneerApplet &app);

    QWidget *dialogOwner() override;
    bool isViewerShown() const override;
    void setWindowEnabled(bool enabled) override;
    QFont fontArial12() const override;
    QFont fontArial12B() const override;
    std::optional<int> ringWidth() const override;

    void forwardToAllBidders(const QString &data) override;
    void undoLotStatus(const QString &data) override;
    void undoLotBid(const QString &data) override;
    void deleteOffer(const QString &data) override;
    void genAllHtml() override;
    void logoutAllGuestBidders(const QString &data) override;
    void disableGuestLogin(const QString &data) override;
    void endAuction() override;
    bool writeToServer(const QString &request) override;
    void uncheckDisableGuestLogin() override;
    void openDownloadPage() override;
    void closeSellSamePriceDialog() override;

    // Increment-table editor.
    Data *auctionData() override;
    void popDialog(const QString &text) override;

private:
    AuctioneerApplet &app;
};
