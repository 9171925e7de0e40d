#pragma once

#include "OneBid.h"

#include <QList>
#include <QString>
#include <QStringView>

class TextPool;

// Reads the bid frames of an Auction State ("name,amount|name,amount|..."), taking the bidders' names
// and the amounts from a pool of shared texts.
class BidFrames
{
public:
    explicit BidFrames(TextPool &texts) : texts(texts) {}

    // Appends the bids of frame to bids; returns the first invalid entry (a name without an amount
    // after it), the bids before it appended, or a null view.
    QStringView append(QList<OneBid> &bids, const QString &frame);

private:
    static constexpr qsizetype AT_ONCE = 64;
    struct Parts
    {
        QStringView name;
        QStringView amount;
        qint32 nameIndex;
        qint32 amountIndex;
    };
    TextPool &texts;
    QStringView entries[AT_ONCE];
    Parts parts[AT_ONCE];
};
