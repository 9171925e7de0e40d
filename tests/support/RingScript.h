#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <mutex>

// The server's side of the selling ring for the test auction server: answers the ring's
// requests as the auction server would (start selling, floor bids, sales and passes with the
// buyer's totals, asking, increment and reserve updates echoed) and makes Internet bids on the
// current lot. Thread-safe: the server's session thread and a bidder timer may call it.
class RingScript
{
public:
    explicit RingScript(QString auctioneerName = QStringLiteral("auc1"));

    // The lots the server knows, in sale order, with their asking and increment (number texts).
    void addLot(const QString &lotNo, const QString &asking = QStringLiteral("100.0"),
                const QString &increment = QStringLiteral("10.0"));
    void addBidder(const QString &name, const QString &creditLimit = QStringLiteral("2147483647"));

    // The messages the server sends back for one request of the console (none when the request
    // is not the ring's).
    QStringList answer(const QString &request);
    // A bid by an Internet bidder on the current lot at its asking, as the 'w' message; "" when
    // no lot is open.
    QString internetBid(const QString &bidder);

    QString currentLot() const;
    QString status(const QString &lotNo) const;

    // What the server keeps of one lot, for the server's other scripts (the Lots tab's answers).
    struct LotState
    {
        QString highBid = QStringLiteral("0.0");
        QString highBidder;
        QString asking;
        QString increment;
        QString status;
        QStringList bids; // "bidder,amount", newest last
    };
    // false when the server does not know the lot.
    bool lotState(const QString &lotNo, LotState &state) const;
    bool setLotState(const QString &lotNo, const LotState &state);
    // Takes a sale back from the buyer's total purchases: the new total and the credit limit ("-1" each
    // for a bidder the server does not know).
    QPair<QString, QString> refundPurchase(const QString &bidder, double amount);

private:
    struct BidderState
    {
        double totalPurchases = 0;
        QString creditLimit;
    };
    QString highBidLine(const QString &lotNo, const LotState &lot, const QString &outbid);
    static QString number(double x);
    static double amount(const QString &s);

    mutable std::mutex mutex;
    QString auctioneer;
    QStringList order;
    QHash<QString, LotState> lots; // upper-cased lot number
    QHash<QString, BidderState> bidders;
    QString current;
};
