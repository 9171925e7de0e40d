#pragma once

#include "DialogHost.h"

#include <QList>
#include <mutex>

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

    Data &data() override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    bool showIfCC() const override;
    void setShowIfCC(bool on) override;
    void leaveViewer() override;
    void popDialog(const QString &text) override;
    void whenViewerLeft(std::function<void()> show) override;
    bool useCreditLimit() const override;
    std::optional<QPoint> saleDialogAnchor() const override;
    void focusRingQtyChoiceField() override;
    // The viewer has been left: what waited for it is shown now.
    void viewerLeft();

private:
    AuctioneerApplet &app;
    std::mutex waitingMutex;
    QList<std::function<void()>> waiting;
};
