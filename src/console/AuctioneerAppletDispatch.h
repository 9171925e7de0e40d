#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <limits>

class DispatchHost;
class FrameInput;
class Lot;
struct MessageBatch;

// The main window's message dispatcher: applies each server message to the model and refreshes
// the windows that show it. It is the dispatching half of AuctioneerApplet, kept in a class of its
// own because the window class is large; the window owns one and its processInput forwards here.
// Runs on the GUI thread with the model lock held, except readAuctionState (input thread).
class AuctioneerAppletDispatch
{
public:
    static constexpr qint64 NEVER = std::numeric_limits<qint64>::max();

    explicit AuctioneerAppletDispatch(DispatchHost &host);

    void processInput(char16_t code, const QString &text, const QStringList *batch = nullptr);

    // The body of the Auction State arm, on the input thread under the model lock: reads the state
    // that follows 't' (header: the message's data). "" or the error text (already shown); the
    // redisplay follows when the session hands 't' to processInput.
    QString readAuctionState(FrameInput &input, const QString &header);

    // Robot mode, after the last high-bid line of a batch: SELL once the lot has enough bids,
    // else an on-site bid when the newest bid is not on site and the last one is old enough.
    void robotAfterHighBidBatch(const Lot &lot);
    // The popup texts of robot mode: true when the text was consumed (a press instead of a popup).
    bool robotHandlesPopup(const QString &text);
    // Shows a text for the auctioneer, through the robot's filter.
    void pop(const QString &text);

    // Timed-auction countdown of the current lot.
    void lotTimer(const Lot &lot);

    std::atomic<qint64> timeLastBid{NEVER};

    // Texts of the status panel.
    QString auctionFinishMess1 = QStringLiteral("Auction finished");
    QString auctionFinishMess2;
    QString useSend2RingMess = QStringLiteral("Use the 'SEND TO RING' button to start selling a lot.");
    QString theAreNoLotsMess =
        QStringLiteral("There are no lots in the database, use the 'Add' button in the 'Lots' panel aside.");
    QString messPanel0ApproxTimeToStart = QStringLiteral("Approximate time left to scheduled auction start");
    QString messPanel0ApproxTimeToResume = QStringLiteral("Approximate time left to auction resume");
    QString strSwitchToOnlineSale = QStringLiteral("Switch to online sale");
    QString strSwitchToNAO = QStringLiteral("Switch to NAO");

private:
    // Lots and selling.
    void startSelling(const QString &lotNo, const QStringList *batch);
    void highBidBatch(const QString &text, const QStringList *batch);
    // The refreshes of a batch, once, for the lots its applied lines touched.
    void highBidBatchRefresh(const QSet<QString> &touched, const QList<int> &touchedIndexes,
                             bool groupsTouched);
    void soldOrPassed(char16_t code, const QString &text);
    void lotSkipped();
    void timeElapsed(const QString &text);
    void askingAndInc(char16_t code, const QString &text);
    void reserveUpdate(const QString &text);
    void qtyAndEach(const QString &text);
    void lotData(const QString &text);
    void addLot(const QString &text);
    void editLot(const QString &text);
    void lotAction(const QString &text);
    void undo(char16_t code, const QString &text);
    void associateImages(const QString &text);
    void stopBids(const QString &text);
    void setNAO(const QString &text);
    void showThisImage(const QString &text);

    // Auction State, timing and the end of the auction.
    void fullRedisplay(bool withCountdowns);
    void auctionFinish();
    void setTimeLeft(const QString &text);
    void timedAuctionSettings(const QString &text);

    // Registered users, on-behalf bidders, bulk statuses, reports and the remote authentication switch.
    void allUsersInput(char16_t code, const QString &text);
    void addRegBidder(const QString &text);
    void updateRegBidder(const QString &text);
    void bidderStatusBulk(const QString &text);
    void approveLoginsIfPending(const QString &text);
    void report(char16_t code, const QString &text);
    void remAuthIgnore(const QString &text);
    void remAuthIgnoreSuggested(const QString &text);
    void addOnBehalf(const QString &text);
    void delOnBehalf(const QString &text);
    // The ring's and the Lots tab's offers after status changes of these bidders.
    void offersOfBiddersChanged(const QStringList &bidders, bool lotsTabAlways);
    // Participants and messages (AuctioneerAppletDispatchParticipants.cpp).
    void participants(char16_t code, const QString &text);
    void bidderInOut(char16_t code, const QString &text);
    void guestLogin(bool disabled);
    void responseFromBidder(const QString &text);
    void addMess(const QString &text);
    void auctioneerMessage(const QString &text);
    // The send buttons of the Participants tab follow the current lot and its bids.
    void usersMessageState();
    // Auctioneers, chat, audio and video links, settings, currencies and the increment table.
    void settingsMessage(char16_t code, const QString &text);
    void auctioneersList(const QString &text);
    void settingsChanged(const QString &text);
    void nextOP(const QString &text);
    void newIncMap(const QString &text);
    // The settings panel's and its first page's buttons, by the state of the auction.
    void settingsButtonsState();
    // Groups and sets (AuctioneerAppletDispatchGroups.cpp).
    void groupsMessage(char16_t code, const QString &text, const QStringList *batch);
    void defineLotGroup(const QString &text);
    void undoLotGroup(const QString &text);
    void setGrMinNbLotsToSelect(const QString &text);
    void memorizeGroup(const QString &text);
    void unMemorizeGroup(const QString &text);
    void assignGroupOrSet(const QStringList &lines);
    // Choice lots and quantity-choice lots (AuctioneerAppletDispatchChoice.cpp): the winners, the winner's
    // choices and quantity, the multi-buyer switch, Internet interest and the sales.
    void choiceMessage(char16_t code, const QString &text);
    void setChoiceLotWinner(const QString &text);
    void setWinnerChoices(const QString &text);
    void setQtyChoiceWinner(const QString &text);
    void setQtyChoiceWinnerQty(const QString &text);
    void setQtyChoiceAndMinQty(const QString &text);
    void lotSoldChoiceLot(char16_t code, const QString &text);
    void lotSoldChoiceLotMultiBuyers(char16_t code, const QString &text);
    void lotSoldQtyChoice(char16_t code, const QString &text);
    // The display after a choice or quantity-choice sale, from the lot that is current now (firstField: the
    // sale's lot number).
    void afterChoiceSale(const QString &firstField, bool qtyChoice);
    // The rostrum displays get the lines of the lots just sold.
    void writeSoldLotsToRostrum(const QStringList &soldLotNos);
    bool choiceSaleTaken(const QString &result, const QStringList &soldLotNos, bool more);
    // Bids and offers (AuctioneerAppletDispatchBids.cpp): the bidder of a bid, offers, bid warnings, the
    // mouse-over notices and the echoes of the calls.
    void bidsInput(char16_t code, const QString &text);
    void bidderChange(const QString &text);
    void offerPlaced(const QString &text);
    void offerDeleted(const QString &text);

    void ringDisplay(char16_t code);
    void ringCountdown(qint64 ms, const QString &caption);
    void ringPositionTimeLeft(int mode);

    DispatchHost &host;
    std::atomic<bool> stateReadFailed{false};
};
