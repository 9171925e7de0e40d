#pragma once

#include "OneBid.h"
#include "TextPool.h"

#include <QList>
#include <QString>
#include <QStringView>

// Reads the bid frames of an Auction State ("name,amount|name,amount|..."). The same bidders and
// amounts come back lot after lot: their texts come from pools of shared copies, one for the
// bidders and a small one, which the cache keeps, for the amounts.
class BidFrames
{
public:
    // Appends the bids of frame to bids; returns the first invalid entry (a name without an amount
    // after it), the bids before it appended, or a null view.
    QStringView append(QList<OneBid> &bids, QStringView frame);
    // The first entry of frame that append() would refuse, or a null view; reads the frame once.
    static QStringView firstInvalid(QStringView frame);

private:
    static constexpr qsizetype AT_ONCE = 64;
    struct Parts
    {
        QStringView name;
        QStringView amount;
        quint32 nameHash;
        quint32 amountHash;
    };
    TextPool names;
    TextPool amounts;
    QStringView entries[AT_ONCE];
    Parts parts[AT_ONCE];
};
