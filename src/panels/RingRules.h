#pragma once

#include <QList>
#include <QString>

#include <optional>

class Data;
class IncMap;
class Lot;

// The selling ring's decision rules, free of widgets so that each can be tested on its own.
class RingRules
{
public:
    // A credit limit of this value means unlimited.
    static constexpr qint64 UNLIMITED_CREDIT = 2147483647;
    // An Internet bid locks SELL and PASS for this long (milliseconds, bound included).
    static constexpr qint64 ONE_SECOND_MS = 1000;

    // What an increment v typed in the increment field (or clicked in its list) does when none
    // of the increment options is on, from the lot's high bid h, asking a and increment i.
    enum class IncKind {
        SetAsking,       // 'C': v becomes the asking
        OpeningFloorBid, // ']': "On Site" bids the asking, asking a + v, increment v
        LowerAsking,     // '.': asking a - v, increment v
        CannotDecrement, // "Nothing to do ..." text
        Nothing          // nothing is sent
    };
    struct IncDecision
    {
        IncKind kind = IncKind::Nothing;
        double asking = 0;
        double increment = 0;
    };
    static IncDecision incrementDecision(double h, double a, double i, double v);

    // True when SELL or PASS must wait: not in robot mode, the high bidder is an Internet bidder
    // and its bid came at most one second ago (a clock that went back counts as within).
    static bool withinOneSecondOfInternetBid(int robotBidder, bool internetHighBidder, qint64 lastBidTime,
                                             qint64 now);

    // Whether total purchases exceed the credit limit; computed in double so that no amount
    // wraps, and the unlimited limit is never exceeded.
    static bool creditLimitExceeded(double purchases, qint64 limit);

    // The credit check of a sale held back until it passes (choice and quantity-choice lots), from the
    // winner's record as stored, the high bid and the quantity sold.
    struct SaleCreditCheck
    {
        QString error;                // a popup text ("L" + ...): nothing is sent
        bool confirm = false;         // over the limit: the credit-limit confirmation decides
        double purchasesWithSale = 0; // what the confirmation shows: the purchases including this sale
        qint64 limit = 0;
    };
    static SaleCreditCheck saleCreditCheck(const QString &bidder, const QString &highBid, double quantity,
                                           const QString &totalPurchases, const QString &creditLimit);

    // The extra sales of the sale dialog as the sale request takes them: "" when they can be appended, else
    // the popup text of their error (a text starting with "_", even "_" alone, is never part of a request).
    static QString extraSalesError(const QString &extraSales);

    // Index of the next lot after index that may be opened, or -1. given is the lot the walk
    // starts from (members of its group are skipped); the caller holds the model lock.
    static int nextSellableLotIndex(const Data &data, const Lot *given, int index);

    // The next ten askings shown in the control panel; empty when the asking is 0 (the list then
    // shows one "?" row). map is the auction's table when it is in use, else null.
    static QList<double> askingList(double asking, double increment, const IncMap *map);
    // The asking that "new ask?" offers, or none when it cannot be lowered (no bid yet included).
    static std::optional<double> loweredAsking(double asking, double increment, double highBid,
                                               const IncMap *map);

    // A lot closed for bidding: a status, or a choice or quantity-choice lot with its winner.
    static bool isClosed(const Lot &lot);
    // A lot that "needs more" in a timed auction: no bid yet, or a high bid below the reserve.
    static bool needsMore(const Lot &lot);
};
