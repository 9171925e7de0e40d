#pragma once

#include "RingHost.h"

class AuctioneerApplet;

// The main window as the selling ring sees it.
class AppletRingHost : public RingHost
{
public:
    explicit AppletRingHost(AuctioneerApplet &app);

    Data &data() override;
    bool writeToServer(const QString &message) override;
    void popDialog(const QString &text) override;
    void popWideMessageOK(const QString &text) override;
    qint64 nowMs() const override;
    int robotBidder() const override;
    bool isDemo() const override;
    bool showNbPLabel() const override;
    bool isViewerShown() const override;
    QString currency() const override;
    QColor colorMainBG() const override;
    QColor colorMainFG() const override;
    void playSound(const QString &name) override;
    void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid, const QString &winner,
                                      double purchases, qint64 limit, const BidderData &record,
                                      const QString &sellRequest, const QString &undoRequest,
                                      bool isMultiBuyer, bool isQtyChoice) override;
    ImgMgr *imgMgr() override;
    QObject *imageReceiver() override;
    QString lotsTabSelectedLotNo() override;
    // The Auction Control page's local preferences.
    bool playSoundOnNewBid() const override;
    bool doNotLoadSmallImages() const override;
    void refreshViewer() override;
    // Bids, offers, messages and the time left.
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    bool confirmDeleteOffer() const override;
    void deleteOffer(const QString &data) override;
    void askYesNo(const QString &title, const QString &question, const QString &action,
                  const QString &data) override;
    QString bidderInformation(const QString &name) override;
    void showBidderInUsersTabs(const QString &name) override;
    void showLotsTabOffers(bool on) override;
    bool showLotInLotsTab(const QString &lotNo) override;
    QStringList messageRows() override;
    int selectedMessageRow() override;
    void selectMessageRow(int row) override;
    void startMessageDialog() override;
    void startTimeLeftDialog() override;
    // Choice lots and quantity-choice lots.
    bool useCreditLimit() const override;
    QString groupsTabHeadLotNo() override;
    void showGroupInGroupsTab(const QString &headLotNo) override;
    void showGroupsTab() override;
    int groupsTabSelectedLotList(QString &buffer) override;

private:
    AuctioneerApplet &app;
};
