#pragma once

#include "AuctioneerInfo.h"
#include "BidderData.h"
#include "Lot.h"
#include "NameIndex.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class FrameInput;
class IncMap;
class TimedAuctionSettings;

// The console's single auction model. Every operation takes the one recursive lock, reads
// included; callers that read several values or walk a list hold `mutex` around the whole
// sequence (the dispatcher holds it across a whole message).
class Data
{
public:
    using LotPtr = std::shared_ptr<Lot>;
    using BidderPtr = std::shared_ptr<BidderData>;
    using GroupOrSetPtr = std::shared_ptr<QStringList>;
    // Receives one progress text (status label or progress label).
    using ProgressFn = std::function<void(const QString &)>;

    Data(bool isAuctioneer, bool isApplicationAuctioneer, bool useOffers, bool isNumericBidder);
    ~Data();
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;

    // The model lock; recursive so that a holder may call any operation.
    mutable std::recursive_mutex mutex;
    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex); }

    // Construction flags.
    const bool isAuctioneer;
    const bool isApplicationAuctioneer;
    const bool useOffers;
    const bool isNumericBidder;

    // Delimiters.
    static inline const QString DL = QStringLiteral("|");
    static inline const QString DL2 = QStringLiteral(",");
    static inline const QString DL3 = QStringLiteral("!");

    // Value of currLotIdx while the model waits for an Auction State.
    static constexpr int WAITING_FOR_STATE = -9;

    // Lots, in sale order; the list is absent (hasLotList off) until the first Auction State.
    bool hasLotList = false;
    QList<LotPtr> vtLots;
    NameIndex<LotPtr> htLots; // upper-cased lot number
    int currLotIdx = WAITING_FOR_STATE;
    QString currLotLongDesc;
    int largestLotWidth = 0;
    bool atLeastOneLotHasNonZeroAsking = false;
    qint64 lastBidTime = 0;

    // Groups and sets: each member list holds the type, then the member lot numbers.
    QList<GroupOrSetPtr> vtGroupOrSets;
    QHash<QString, GroupOrSetPtr> htGroupOrSets; // upper-cased head lot number

    // Bidders. The registered list is absent (hasRegBidderList off) until the first Auction State.
    bool hasRegBidderList = false;
    QList<BidderPtr> vtRegBidders;
    NameIndex<BidderPtr> htRegBidders; // upper-cased bidder name
    QStringList vtBidders;             // logged in, sorted by upper-cased name
    bool hasBidders2 = false;          // vtBidders2 is absent until the participants tab freezes
    QStringList vtBidders2;
    QStringList vtOBBidders; // on behalf, sorted by upper-cased name
    int nbBiddersAll = 0;
    int guestCount = 0;
    QString basePaddleNumberStr;
    QString internetBidderAlias;
    QString onSiteBidderAlias;

    // Auctioneers and messages. The count the server announces in the Auction State; the
    // operation nbRealAuctioneers() counts the list instead.
    int nbRealAuctioneersFromState = 0;
    QList<AuctioneerInfo> vtAuctioneers;
    QStringList vtMess;
    QString lastPlusMessageAdded;
    QString bidderPermanentLine1;
    QString bidderPermanentLine2;
    QStringList vtBidderPermanentMessages;

    // Auction header; opaqueItem5 and opaqueItem6 are stored and not interpreted.
    QString catalogName;
    QString estimationLabel;
    QString opaqueItem5;
    QString opaqueItem6;
    QString auctionTitle;
    QString auctionDateTime;

    // Money.
    QString currency = QStringLiteral("USD");
    QList<double> vtCurrencyVal;
    QStringList vtCurrencyName;
    double exchangeRate = 0;
    QString exchangeSymbol;

    // Increments and timing. The increment table is the console's, given to readAuctionState.
    std::shared_ptr<IncMap> incMap;
    std::shared_ptr<TimedAuctionSettings> timedAuctionSettings;
    qint64 timeLeft = 0;

    // Sale flags.
    bool isStopBids = false;
    bool isNAO = false;
    bool isFreezedList = false;
    bool allowMultiBuyers = false;
    bool autoPlayAudioVideo = false;
    bool enableAudioVideoForApprovedBidderOnly = false;
    QString liveAudioLinkNo = QStringLiteral("0");
    QString liveVideoLinkNo = QStringLiteral("0");

    // Logins.
    int maxusr = 2147483647;
    bool useMaxUsrFromCommandLine = true;
    bool allowGuestLogin = true;
    bool isApproveFuturePending = false;
    bool isApproveFuturePendingIfCC = false;

    // Remote bidder authentication.
    bool remAuthEnabledIgnore = false;
    bool remAuthEnabledRA = false;
    QString remAuthServerHostRA;
    int remAuthServerPortRA = 0;
    QString remAuthPathRA;
    QString remAuthUpdStatusPathRA;
    QString remAuthUpdCreditLimitPathRA;
    QString remAuthFetchFinalDataPathRA;
    QString remAuthLocalFinalDataURLRA;
    QString remAuthLocalFinalDataDirectoryRA;
    QString remAuthSiteLoginNameRA;
    QString remAuthSitePasswordRA;
    bool debugRA = false;
    // Written and read by other threads without the lock.
    std::atomic<qint64> lastTimeMessShouldSwitchToRemAuthEnabledIgnore{0};

    // Mail and sounds.
    QString shouldEmail;
    QString emailFrom;
    QString emailRcpt;
    QString smtp;
    QString smtpPortStr;
    QString soundLogin;
    QString soundBid;
    QString grInfoInHtml;

    // Auction State bookkeeping.
    int auctionStateLen = 0;
    double busyTimeSvr = 0;

    // ---- Lookups ----
    bool inRange(int index) const;
    LotPtr getLot(const QString &lotNo) const;
    int getIndexForLot(const QString &lotNo) const;
    // The lot's index in vtLots, or -1. Constant time while the list is unchanged: each lot keeps a
    // position hint, checked on use; a stale hint (after an insert or removal) renumbers the list once.
    int indexOfLot(const LotPtr &lot) const;
    LotPtr getCurrentLot() const;
    bool isCurrentLot(const Lot &lot) const;
    bool isCurrentLot(const QString &lotNo) const;
    // -1: lot index out of range; -2: no such bid.
    int getIndexInBidList(int lotIdx, const QString &bidderName, double amount) const;
    QString getBidderFromBidList(int lotIdx, double amount) const;
    bool inSameGroupOrSameLot(const Lot &lot1, const Lot &lot2) const;

    // ---- Registered bidders ----
    int addRegBidder(const QString &record);
    int updateRegBidder(const QString &record);
    QString changeBidderStatusBulk(const QString &text, QList<BidderPtr> &changed);
    BidderPtr getBidderData(const QString &name) const;

    // ---- Logged-in and on-behalf bidders ----
    int addBidder(const QString &name);
    int removeBidder(const QString &name);
    void removeAllBidders();
    int addBidderOB(const QString &name);
    int removeBidderOB(const QString &name);
    int getIndexForLoggedInBidder(const QString &name) const;
    int getIndexForLoggedInBidder2(const QString &name) const;
    void updateGuestCount(const QString &name, const QString &direction);
    bool isInBehalfList(const QString &name) const;
    bool isInternetBidder(const QString &name) const;
    bool isOnSiteBuyer(const QString &name) const;

    // ---- Messages ----
    int addMess(const QString &text);
    int delMess(const QString &text);
    QString replaceMessages(const QString &text);
    bool installBidderPermanentMessages(const QString &text);

    // ---- Auctioneers ----
    void updateAuctioneersList(const QString &text);
    int nbRealAuctioneers() const;

    // ---- Settings ----
    QString parseSettingsString(const QString &text);
    void setAutoPlayAudioVideo(const QString &text);
    void setEnableAudioVideoForApprovedBidderOnly(const QString &text);
    void setLiveAudioLinkNo(const QString &text);
    void setLiveVideoLinkNo(const QString &text);

    // ---- Current-lot information ----
    QString getCurrentInfo(const QString &lotNo) const;
    QString getCurrentInfo() const;

    // ---- Auction State ----
    // Reads a whole Auction State from input into the model; "" or the error text. The increment
    // table given becomes incMap. status and progress receive the two labels' texts (may be empty
    // functions). startMs is when the announcing message was taken. *streamError (when given) is
    // set when the failure came from the input itself (end of data, broken line, bad bytes).
    QString readAuctionState(FrameInput &input, std::shared_ptr<IncMap> incTable, const ProgressFn &status,
                             const ProgressFn &progress, qint64 startMs, bool *streamError = nullptr);

    // Puts a lot into the group-or-set table under its head, creating the member list (type
    // first) when the head has none yet.
    void addToGroupOrSetTable(const QString &headLotNo, const QString &type, const QString &lotNo);

    // Parses a bidder record (27 "|"-separated fields, each trimmed); nullptr when fields are missing.
    // previous, when given, is the bidder of the record before in a list (empty for the first), whose
    // texts the fields equal to them share. filled, when given, gets a bit (1 << position) for each
    // field that is not empty, untrimmed.
    static BidderPtr parseBidderRecord(const QString &record, const BidderPtr *previous = nullptr,
                                       QString *upperName = nullptr, quint32 *filled = nullptr);
    // A bidder record with its secret fields (password, card number, security answer) masked, for the log.
    static QString maskBidderRecord(const QString &record);

private:
    // Index of the registered bidder with this upper-cased name in vtRegBidders, or -1.
    int regBidderListIndex(const QString &upperName) const;
    static int sortedIndexOf(const QStringList &list, const QString &name, bool &found);
    static bool isGuestStatus(const QString &status);
    QString readStateBody(FrameInput &input, std::shared_ptr<IncMap> incTable, const ProgressFn &status,
                          const ProgressFn &progress, qint64 startMs, bool &streamError);

    // ---- Lot changes and lot actions (DataLotChanges.cpp), groups and sets (DataGroups.cpp),
    // choice and quantity-choice lots (DataChoiceLots.cpp) ----
public:
    // Flushes one cached picture (its path, "../lots/" + name) so that it is loaded again; an empty
    // function when the caller has no image manager.
    using ImageFlushFn = std::function<void(const QString &path)>;
    // Width of a text in the font of the list that shows it.
    using TextWidthFn = std::function<int(const QString &text)>;

    int addlot(const QString &text, const ImageFlushFn &flushImage = {});
    int editlot(const QString &text, const ImageFlushFn &flushImage = {});
    bool addLotInVector(const LotPtr &lot);
    int undoLotBid(const QString &text);
    int undoLotStatus(const QString &text);
    QString lotAction(const QString &text, const QString &bidderName);
    QString associateImages(const QString &text);
    // "name,amount|name,amount|...": every entry is checked before any bidder changes.
    QString updateTotalPurchases(const QString &text);

    QString defineLotGroup(const QString &text);
    QString undoLotGroup(const QString &lotNo);
    QList<LotPtr> getGroupLots(const QString &lotNo, QString *reason = nullptr) const;
    QList<int> getGroupIndexes(const QString &lotNo) const;
    QList<int> getGroupOrSetIndexes(const QString &lotNo) const;
    QStringList getGroupOrSetList(QHash<QString, int> &headToRow, QHash<int, QString> &rowToHead, int width,
                                  const TextWidthFn &textWidth) const;
    QString memorizeGroup(const QString &text);
    QString unMemorizeGroup(const QString &lotNo);
    void unMemorizeAllGroups();
    QString assignGroupOrSet(const QStringList &lines, const QString &text, Lot &firstNewLot);
    QString setNewNbLotsGroupOrSet(const QString &lotNo, int n);
    double getGroupTotalQty(const QString &lotNo) const;
    QString getGroupTotalQtyString(const QString &lotNo) const;
    QString getGroupResultString(const QString &lotNo, const QString &bidder) const;

    QString lotSoldChoiceLot(char16_t code, const QString &text, const QString &unused, QString &soldHead,
                             QString &remainingHead);
    QString lotSoldChoiceLotMultiBuyers(char16_t code, const QString &text, const QString &unused3,
                                        const QString &unused4, QList<LotPtr> &soldLots,
                                        QList<LotPtr> &nextLots, QString &unusedOut);
    QString lotSoldQtyChoice(char16_t code, const QString &text, const QString &unused3,
                             const QString &unused4, QList<LotPtr> &soldLots, QList<LotPtr> &nextLots,
                             QString &unusedOut);
    QString setChoiceLotWinner(const QString &lotNo, const QString &price, const QString &winner,
                               const QString &auctioneer, const QString &newBuyer);
    QString setWinnerChoices(const QString &text);
    QString setQtyChoiceWinner(const QString &lotNo, const QString &price, const QString &winner,
                               const QString &auctioneer, const QString &newBuyer);
    int setGrMinNbLotsToSelect(const QString &lotNo, int n);
    void resetChoiceLot(const Lot &lot);
    double getChoiceLotSelectedQty(const QString &headLotNo) const;
    double getChoiceLotSelectedQty(const QList<LotPtr> &lots) const;
    QString getChoiceLotResultString(const QString &headLotNo, const QString &bidder) const;
    QString getChoiceLotResultString(const QList<LotPtr> &lots, const QString &bidder) const;
    int getGroupNbSelectedLots(const QString &headLotNo, bool asReceived) const;
    int getGroupNbSelectedLots(const QList<LotPtr> &lots, bool asReceived) const;
    int getSelectedLotList(const QString &headLotNo, QString &buffer, bool asReceived) const;
    double getQtyFromLotList(const QString &list) const;
    bool isChoiceLotNumericAllQtyOne(const Lot &lot) const;

private:
    struct TotalsEntry
    {
        BidderPtr bidder;
        QString totalPurchases;
        QString creditLimit;
    };
    // Inserts at the lot's place in lot order; -1 when a lot with its number exists.
    int insertLotInOrder(const LotPtr &lot);
    void removeLotFromList(const LotPtr &lot);
    static void clearWinnerFields(Lot &lot);
    static void leaveGroups(Lot &lot);
    struct TotalPurchasesUpdate
    {
        BidderPtr bidder;
        QString totalPurchases;
    };
    QString checkTotalPurchases(const QString &text, QList<TotalPurchasesUpdate> &updates) const;
    QString readTotalsBlock(const QString &block, QList<TotalsEntry> &entries) const;
    QString gatherLotActionLots(const QStringList &fields, QList<LotPtr> &lots) const;
    QString priceTimesQtyText(int n, double qty, const Lot &first, const QString &bidder) const;
    // The number of the part that follows previous in a split lot ("[[" three digits "]]"); empty with
    // error set when there is none or it already names a lot (or one of the parts in takenUpper).
    QString nextSequenceLotNo(const QString &previous, const QStringList &takenUpper, const QString &lotNo,
                              QString &error) const;
    // ---- end of lot changes, groups and choice lots ----
};
