#pragma once

#include "ListSS.h"

#include <mutex>

// A ListSS for columns of amounts (askings, increments, bids and offers): every amount stands
// right-aligned in a field of one common width, so that the amounts of all rows line up; a wider
// amount shifts every earlier row right. Zero fractions are shown as blanks.
//
// Every operation is exclusive on the list (its own lock, taken before the ListSS lock), so that the
// width bookkeeping and the shifting of the rows of one operation stay together whatever thread calls.
class List3 : public ListSS
{
    Q_OBJECT
public:
    static constexpr int USAGE_BIDS = 1;
    static constexpr int USAGE_OFFERS = 2;
    static constexpr int USAGE_ASKINGS = 3;
    static constexpr int USAGE_INCREMENTS = 4;

    List3(int rows, bool multipleSelections, int usage, bool useStdList, QWidget *parent = nullptr);
    List3(int rows, bool multipleSelections, int usage, bool useStdList, bool displayZeroAsBlank,
          QWidget *parent = nullptr);

    // The two-argument forms insert at index (an index outside the items appends).
    void addAsking(const QString &text);
    void addAsking(const QString &text, int index);
    void addIncrement(const QString &text);
    void addIncrement(const QString &text, int index);
    // A bid or offer row: the amount, a blank and the bidder (or the amount, two blanks, "On Site").
    // A text of another shape is shown as it is.
    void addAmountBidder(const QString &text);
    void addAmountBidder(const QString &text, int index);
    void replaceAmountBidder(const QString &text, int index);
    void delAsking(int index);
    void clear() override;

    // The amount of a row: without a trailing "On Site", else the part before the last blank; "" gives "0".
    static QString getAmountOnly(const QString &row);

    int getMaxAmountLength() const;
    int getUsage() const { return usage; }
    int getTrailingLength() const { return trailingLength; }

private:
    // The row for an amount-bidder text, or the text itself when it has not that shape.
    QString amountBidderRow(const QString &text);
    // Puts the amount in the common field; a wider amount widens every row already in the list.
    QString amountField(const QString &amount);

    mutable std::recursive_mutex listLock;
    bool displayZeroAsBlank = false;
    int usage;
    int maxAmountLength = 0;
    int trailingLength;
};
