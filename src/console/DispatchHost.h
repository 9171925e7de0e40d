#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class BidderData;
class Data;
class FrameInput;
class Lot;
class PanelAllUsers;
class PanelGroups;
class PanelLots;
class PanelRing;
class PanelUsers;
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
    // A page whose address carries the auctioneer's password (never on a command line or in the log).
    virtual void popDocumentWithPassword(const QString &page) { (void)page; }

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
    // A batch of high bids touched these lots (indexes, in order, each once).
    virtual void lotsTabHighBids(const QList<int> &touchedIndexes) { (void)touchedIndexes; }
    // Drops one cached picture so that it is loaded again (empty: no image manager).
    virtual std::function<void(const QString &path)> imageFlusher() { return {}; }
    virtual void bidderTotalsChanged(const QString &bidder) { (void)bidder; }
    virtual void groupsChanged() {}
    virtual void viewerChanged(bool initDisplay) { (void)initDisplay; }
    // The auction viewer's list of Internet bidders follows a high bid just written to this lot, and an
    // offer just placed on it.
    virtual void viewerHighBid(const Lot &lot) { (void)lot; }
    virtual void viewerOfferPlaced(const Lot &lot) { (void)lot; }
    // Every tab of a full redisplay: Auction Control and Settings pages, Lots, Groups,
    // Participants and All Users.
    virtual void redisplayTabs() {}
    virtual void setCurrency(const QString &currency) { (void)currency; }
    virtual void removeAllBiddersFromPanels() {}
    virtual void setTimedAuctionBox(bool on) { (void)on; }
    virtual void setRelayTimeLeft(qint64 ms) { (void)ms; }
    // Closes the ring's choice-lot sale dialog when it is shown.
    virtual void closeSaleDialog() {}
    // ---- Choice lots and quantity-choice lots ----
    // A new sale dialog for the lots or quantities the winner of this lot does not take; it replaces the
    // ring's dialog and is shown at once.
    virtual void startSaleDialog(const QString &headLotNo, const QString &title)
    {
        (void)headLotNo, (void)title;
    }
    // An Internet bidder's interest (lot | bidder | quantity) for the ring's dialog, shown or not.
    virtual void saleDialogInterest(const QString &text) { (void)text; }
    // Shows the ring's dialog again when it was made for this lot and is not shown.
    virtual void restartSaleDialog(const QString &headLotNo) { (void)headLotNo; }
    // The rostrum displays, when the console serves them.
    virtual bool servesRostrum() const { return false; }
    virtual void writeToRostrum(const QString &line) { (void)line; }

    // Registered users and on-behalf bidders.
    // The All Users / On Behalf tab as it is now (the window may replace it): ask each time, keep no copy.
    virtual PanelAllUsers *allUsers() { return nullptr; }
    virtual bool remAuthEnabled() const { return false; }
    virtual void updatePanelAllUsersDisplay(char16_t code) { (void)code; }
    // The Participants tab's row of the registered bidder at this index, when that bidder is logged in.
    virtual void participantsBidderUpdated(int regIndex) { (void)regIndex; }
    // The Lots tab shows its selected lot's offers again when one is from these bidders (any, when empty).
    virtual void lotsTabOffersChanged(const QStringList &bidders) { (void)bidders; }
    // The ignore flag of the remote authentication changed: the relay and the settings pages follow it.
    virtual void remAuthIgnoreChanged(bool ignore) { (void)ignore; }
    // ---- Participants and messages ----
    virtual PanelUsers *users() { return nullptr; } // null until the panels are built
    // The session's framed write of an answer the dispatcher gives by itself; false when nothing was written.
    virtual bool writeToServer(const QString &request)
    {
        (void)request;
        return false;
    }
    // The message dialog answering a message that needs a response (empty fromUser: compose).
    virtual void startMessageDialog(bool isFromAuctioneer, const QString &title, const QString &fromUser,
                                    const QString &fromAucRealName, const QString &messFromUser,
                                    const QString &previousMessageSentByMe)
    {
        (void)isFromAuctioneer, (void)title, (void)fromUser, (void)fromAucRealName, (void)messFromUser,
            (void)previousMessageSentByMe;
    }
    // ---- Settings panel, auctioneers and chat ----
    // The settings panel and its pages; null until the panels are built.
    virtual PanelSettings *settingsPanel() { return nullptr; }
    // A bidder logged in: the sound, when the Auction Control page's box asks for it.
    virtual void bidderLoginSound() {}
    // The Groups tab's message button follows the number of auctioneers.
    virtual void setGroupsSendMessageButtonState() {}
    // ---- Groups and sets ----
    // The Groups tab and the Lots tab; null until the panels are built.
    virtual PanelGroups *groups() { return nullptr; }
    virtual PanelLots *lotsPanel() { return nullptr; }
};
