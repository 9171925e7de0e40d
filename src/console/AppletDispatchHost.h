#pragma once

#include "DispatchHost.h"

class AuctioneerApplet;

// The main window as the dispatcher sees it: forwards each hook to the window's panels, which exist once
// the window is built; hooks of panels not built yet do nothing.
class AppletDispatchHost : public DispatchHost
{
public:
    explicit AppletDispatchHost(AuctioneerApplet &app);

    Data &data() override;
    PanelRing *ring() override;
    void popDialog(const QString &text) override;
    void log(const QString &line) override;
    qint64 nowMs() const override;
    int robotBidder() const override;
    bool useCreditLimit() const override;
    QString auctioneerName() const override;
    QString auctioneerPassword() const override;
    int serverBasePort() const override;
    bool isDemo() const override;
    bool zipAuctionState() const override;
    void popDocument(const QString &page) override;
    void popDocumentWithPassword(const QString &page) override;
    std::unique_ptr<FrameInput> readZippedAuctionState(FrameInput &input, const QString &header,
                                                       QString *error) override;
    void postIntro(const QString &first, const QString &second) override;

    void hideIntroAndLogin() override;
    void showRing(bool on) override;
    void showRightTab(RightTab tab) override;
    void enableWindow() override;

    void setStatusCountdown(qint64 ms, const QString &caption) override;
    void showStatusPanel(bool on) override;
    void setStatusMessages(const QString &first, const QString &second) override;
    void setStatusMessage(const QString &text) override;
    void showStatusImage(bool on) override;
    void setStatusNAO(const QString &caption, bool buttonShown, bool labelShown) override;
    void showStatusTimeLeftButton(bool on) override;
    void showFinalDataMessage(const QString &text) override;
    void setRelayTimeLeft(qint64 ms) override;

    void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid, const QString &bidder,
                                      double purchases, qint64 limit,
                                      const std::shared_ptr<BidderData> &record) override;
    PanelAllUsers *allUsers() override;
    bool remAuthEnabled() const override;
    void updatePanelAllUsersDisplay(char16_t code) override;
    void participantsBidderUpdated(int regIndex) override;
    // Participants and messages.
    PanelUsers *users() override;
    bool writeToServer(const QString &request) override;
    void startMessageDialog(bool isFromAuctioneer, const QString &title, const QString &fromUser,
                            const QString &fromAucRealName, const QString &messFromUser,
                            const QString &previousMessageSentByMe) override;
    void redisplayTabs() override;
    void removeAllBiddersFromPanels() override;
    void bidderTotalsChanged(const QString &bidder) override;

    // The Lots tab and the pictures.
    void lotsTabChanged(char16_t code, const Lot *lot, int index) override;
    void lotsTabStartSelling(int index, bool announcedByNext) override;
    void lotsTabHighBids(const QList<int> &touchedIndexes) override;
    void setCurrency(const QString &currency) override;
    std::function<void(const QString &path)> imageFlusher() override;

    // Settings panel.
    PanelSettings *settingsPanel() override;
    void bidderLoginSound() override;
    void remAuthIgnoreChanged(bool ignore) override;
    void lotsTabOffersChanged(const QStringList &bidders) override;
    void setTimedAuctionBox(bool on) override;

    // The auction viewer, while it is shown.
    void viewerChanged(bool initDisplay) override;
    void viewerHighBid(const Lot &lot) override;
    void viewerOfferPlaced(const Lot &lot) override;
    // Groups and sets.
    PanelGroups *groups() override;
    PanelLots *lotsPanel() override;
    void groupsChanged() override;
    void setGroupsSendMessageButtonState() override;
    // Choice lots and quantity-choice lots: the ring's sale dialog and the rostrum displays.
    void closeSaleDialog() override;
    void startSaleDialog(const QString &headLotNo, const QString &title) override;
    void saleDialogInterest(const QString &text) override;
    void restartSaleDialog(const QString &headLotNo) override;
    bool servesRostrum() const override;
    void writeToRostrum(const QString &line) override;

private:
    AuctioneerApplet &app;
};
