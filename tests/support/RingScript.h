#pragma once

#include "AuctionStateBuilder.h"
#include "IncMap.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

// The server's side of the sale for the test auction server: keeps the lots, their bids and offers,
// the bidders and the auction's flags as the server would, and answers each request of the console
// with the messages the server sends back (start selling, floor, on-behalf and offer bids, the floor's
// priority and buyer changes, sales and passes with the buyer's totals, asking, increment, reserve and
// quantity updates, undo of a status or a bid, deleted offers, stop bids, the not-online mode, the time
// left, messages between auctioneers, guest logins, the end of the auction...). It also makes the
// Internet bids and offers of the simulated bidders. Once given a state (loadState), the Auction State it
// hands out follows the sale. Thread-safe: the server's session thread and a bidder thread may call
// it; the ...AndSend forms send while the model is locked, so the messages leave in the order the
// model changed.
class RingScript
{
public:
    // Writes frames to the console; false when they could not be written.
    using Sender = std::function<bool(const QStringList &)>;

    explicit RingScript(QString auctioneerName = QStringLiteral("auc1"));

    // Takes the lots (with bids and offers), registered and logged-in bidders, flags, increment
    // table and current lot of a state; auctionState() then gives that state as the sale changed it.
    void loadState(const AuctionStateBuilder &state);
    // The plain Auction State as the sale stands now; nullopt before loadState.
    std::optional<QByteArray> auctionState() const;

    // The lots the server knows, in sale order, with their asking and increment (number texts).
    void addLot(const QString &lotNo, const QString &asking = QStringLiteral("100.0"),
                const QString &increment = QStringLiteral("10.0"));
    void addBidder(const QString &name, const QString &creditLimit = QStringLiteral("2147483647"));
    void addOffer(const QString &lotNo, const QString &bidder, const QString &amount);
    // Requests that carry the auctioneer's name and password (undo, delete offer, generate pages)
    // are answered only when they hold this password; without one, any password is accepted.
    void setAuctioneerPassword(const QString &password);

    // The messages the server sends back for one request of the console (none when the server
    // has nothing to say to the auctioneer, or refuses the request).
    QStringList answer(const QString &request);
    void answerAndSend(const QString &request, const Sender &send);

    // A bid by this Internet bidder on the current lot at its asking, as the 'w' message; "" when
    // no lot is open, bids are stopped, the not-online mode is on or the bidder already holds the
    // high bid (a bidder never outbids himself).
    QString internetBid(const QString &bidder);
    // The same by one of the logged-in bidders other than the high bidder, chosen by choice.
    QString internetBidByAnother(quint32 choice);
    bool internetBidAndSend(quint32 choice, const Sender &send);

    // An offer (absentee bid) of this bidder on a lot, as the 0x81 message the server sends; the server
    // keeps it (a second offer of the same bidder replaces the first). "" for an unknown or closed lot.
    QString offer(const QString &lotNo, const QString &bidder, const QString &amount);
    // An offer on the lot being sold, at or above its asking, by one of the logged-in bidders other than
    // the high bidder, chosen by choice; "" when there is none to make.
    QString offerByAnother(quint32 choice);
    bool offerAndSend(quint32 choice, const Sender &send);
    // The time left the server tells every console (milliseconds, as text).
    QString timeLeftText() const;

    // ---- for the settings panel's answers (SettingsScript) ----
    // The Auction State as the sale stands now, before it is written; nullopt before loadState.
    std::optional<AuctionStateBuilder> stateBuilder() const;
    // A new increment table in the text form ("from, to, inc|" per range): "" once it is in use, else
    // the reason it was refused (the table stays).
    QString setIncMapText(const QString &table);
    // The demonstration reset: the lots of the state given to loadState again, no sales, no bids, the
    // auction not started. False (nothing changes) unless the auction is finished.
    bool resetSale();

    QString currentLot() const;
    QString status(const QString &lotNo) const;
    QString highBidder(const QString &lotNo) const;
    QStringList loggedInBidders() const;
    // The Internet bidders who are logged in now (the ones who may bid).
    void setLoggedIn(const QStringList &names);

    // For the registered users' side of the server (AllUsersScript).
    void setCreditLimit(const QString &bidder, const QString &creditLimit);
    // Undoes the sale of a lot to this bidder at this bid: the lot is open again and the bid leaves the
    // bidder's total. The bidder's new total and limit (number texts), or none when the lot is not sold.
    std::optional<std::pair<QString, QString>> undoSale(const QString &lotNo, const QString &bidder,
                                                        const QString &bid);

    // What the server keeps of one lot, for the server's other scripts (the Lots tab's answers).
    struct Bid
    {
        QString bidder;
        QString amount;
    };
    struct LotState
    {
        QString lotNo;
        QString title;
        QString estimation;
        QString html;
        QString smallimage;
        QString largeimage;
        QString qty = QStringLiteral("1.0");
        QString isPriceEach = QStringLiteral("yes");
        QString highBid = QStringLiteral("0.0");
        QString highBidder;
        QString asking;
        QString increment;
        QString status;
        QString reserve = QStringLiteral("0.0");
        QList<Bid> bids; // newest first
        QList<Bid> offers;
    };
    // false when the server does not know the lot.
    bool lotState(const QString &lotNo, LotState &state) const;

    // ---- for the groups' side of the server (GroupsScript) ----
    // The lots in sale order, and the index of the lot on sale among them (-1 none, -2 the auction is over).
    QStringList lotNumbers() const;
    int currentIndex() const;
    // Changes what the server keeps of a lot; false when it does not know the lot.
    bool editLot(const QString &lotNo, const std::function<void(LotState &)> &edit);
    // The lot leaves the sale (and the Auction State); false when it was not known.
    bool removeLot(const QString &lotNo);

    // ---- for the choice sales (ChoiceScript) ----
    bool isRegistered(const QString &name) const;
    // A registered buyer's purchases grow by amount: the new total and limit (number texts), or none when the
    // buyer is not registered.
    std::optional<std::pair<QString, QString>> addPurchase(const QString &bidder, double amount);
    // A lot split off another enters the sale right after it, and the Auction State with the other's
    // description; false when the other is not known or the number is taken.
    bool insertLotAfter(const QString &afterLotNo, const LotState &lot);
    // The lot on sale from now on.
    void setCurrentLot(const QString &lotNo);

private:
    struct BidderState
    {
        QString name;
        double totalPurchases = 0;
        QString creditLimit;
        QString status = QStringLiteral("A");
    };
    using Lots = QHash<QString, LotState>;

    QStringList answerLocked(const QString &request);
    QStringList answerRing(QChar code, const QStringList &f, const QString &request);
    QStringList answerAuction(QChar code, const QString &body);
    QStringList floorBid(LotState &lot, const QString &amount, const QString &buyer, const QString &asking,
                         const QString &increment);
    QStringList floorPriority(LotState &lot, const QString &bid, const QString &bidder);
    QStringList buyerChange(LotState &lot, const QString &bid, const QString &present, const QString &buyer);
    QString offerLocked(LotState &lot, const QString &bidder, const QString &amount);
    QString offerByAnotherLocked(quint32 choice);
    QStringList undoStatus(LotState &lot);
    QStringList undoBid(LotState &lot, const QStringList &f);
    QStringList lotData(const LotState &lot) const;
    void loadStateLocked(const AuctionStateBuilder &state);
    QString internetBidLocked(const QString &bidder);
    QString bidByAnotherLocked(quint32 choice);
    QString placeBid(LotState &lot, const QString &amount, const QString &bidder);
    QString nextAsking(const LotState &lot, double bid) const;
    QString nextIncrement(const LotState &lot, double asking) const;
    bool sameAuctioneer(const QString &name, const QString &password) const;
    bool biddingOpen(const LotState &lot) const;
    QString bidderOutMessage(const QStringList &names) const;
    QString highBidLine(const LotState &lot, const QString &outbid) const;
    static QString number(double x);
    static double amount(const QString &s);

    mutable std::mutex mutex;
    QString auctioneer;
    std::optional<QString> auctioneerPassword;
    std::optional<AuctionStateBuilder> base;
    QStringList order;
    Lots lots;                           // upper-cased lot number
    QHash<QString, BidderState> bidders; // upper-cased name
    QStringList loggedIn;
    QString current;
    bool finished = false;
    bool stopBids = false;
    bool nao = false;
    bool guestLoginAllowed = true;
    QString timeLeft = QStringLiteral("0");
    int offerSeqNo = 0;
    IncMap incMap;
    bool incMapReplaced = false; // the state then carries incMap's rows
    std::optional<AuctionStateBuilder> original;
};
