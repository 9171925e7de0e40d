#pragma once

#include <QString>

#include <memory>

class BidderData;
class Data;
class FrameInput;
class Lot;
class PanelRing;
class PanelSettings;

// What the message dispatcher needs from the main window. The panels that come later (Lots,
// Groups, Participants, All Users, the viewer, the settings pages, the status panel's details)
// are reached through the refresh hooks below, which do nothing until those panels exist.
class DispatchHost
{
public:
    virtual ~DispatchHost() = default;

    virtual Data &data() = 0;
    virtual PanelRing *ring() = 0; // null until the panels are built
    // Safe from any thread (the Auction State read reports its errors from the input thread).
    virtual void popDialog(const QString &text) = 0;
    virtual void log(const QString &line) = 0;
    virtual qint64 nowMs() const = 0;
    virtual int robotBidder() const { return 0; }
    virtual bool useCreditLimit() const { return false; }
    virtual QString auctioneerName() const = 0;
    virtual QString auctioneerPassword() const { return {}; }
    virtual int serverBasePort() const { return 0; }
    virtual bool isDemo() const { return false; }
    virtual bool zipAuctionState() const { return false; }
    virtual void popDocument(const QString &page) { (void)page; }

    // The zipped Auction State: the stream of the archive's entry, or null with *error set
    // (an empty error and no stream is a failure too). Input thread.
    virtual std::unique_ptr<FrameInput> readZippedAuctionState(FrameInput &input, const QString &header,
                                                               QString *error)
    {
        (void)input, (void)header, (void)error;
        return nullptr;
    }
    // Progress of the Auction State read (input thread: must not block).
    virtual void postIntro(const QString &first, const QString &second) { (void)first, (void)second; }

    // Dialogs started on their own (the dispatcher never waits for the auctioneer).
    virtual void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid,
                                              const QString &bidder, double purchases, qint64 limit,
                                              const std::shared_ptr<BidderData> &record)
    {
        (void)lotNo, (void)highBid, (void)bidder, (void)purchases, (void)limit, (void)record;
    }
    virtual void showFinalDataMessage(const QString &text) { (void)text; }

    // Window layout.
    enum class RightTab { Lots, Groups, Settings };
    virtual void hideIntroAndLogin() {}
    virtual void showRing(bool on) { (void)on; }
    virtual void showRightTab(RightTab tab) { (void)tab; }
    virtual void enableWindow() {}
    virtual void releaseMemory() {}

    // The status panel.
    virtual void setStatusCountdown(qint64 ms, const QString &caption) { (void)ms, (void)caption; }
    virtual void showStatusPanel(bool on) { (void)on; }
    virtual void setStatusMessages(const QString &first, const QString &second) { (void)first, (void)second; }
    virtual void setStatusMessage(const QString &text) { (void)text; }
    virtual void showStatusImage(bool on) { (void)on; }
    // NAO button caption ("" keeps it), whether the button and its label are shown.
    virtual void setStatusNAO(const QString &caption, bool buttonShown, bool labelShown)
    {
        (void)caption, (void)buttonShown, (void)labelShown;
    }
    virtual void showStatusTimeLeftButton(bool on) { (void)on; }

    // Refreshes of the other panels.
    virtual void lotsTabChanged(char16_t code, const Lot *lot, int index)
    {
        (void)code, (void)lot, (void)index;
    }
    // Selling started: the Lots tab moves past the lot that Next announced, or redisplays it.
    virtual void lotsTabStartSelling(int index, bool announcedByNext) { (void)index, (void)announcedByNext; }
    virtual void bidderTotalsChanged(const QString &bidder) { (void)bidder; }
    virtual void groupsChanged() {}
    virtual void viewerChanged(bool initDisplay) { (void)initDisplay; }
    // Every tab of a full redisplay: Auction Control and Settings pages, Lots, Groups,
    // Participants and All Users.
    virtual void redisplayTabs() {}
    virtual void setCurrency(const QString &currency) { (void)currency; }
    virtual void removeAllBiddersFromPanels() {}
    virtual void setTimedAuctionBox(bool on) { (void)on; }
    virtual void setRelayTimeLeft(qint64 ms) { (void)ms; }
    virtual void closeSaleDialog() {}

    // ---- Settings panel, auctioneers and chat ----
    // The session's framed write, for the answers the dispatcher gives at once; false when nothing was
    // written.
    virtual bool writeToServer(const QString &message)
    {
        (void)message;
        return false;
    }
    // The settings panel and its pages; null until the panels are built.
    virtual PanelSettings *settingsPanel() { return nullptr; }
    // The Groups tab's message button follows the number of auctioneers.
    virtual void setGroupsSendMessageButtonState() {}
};
