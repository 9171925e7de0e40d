#pragma once

#include <QByteArray>

// Auction States made from a seed, for comparing reads: sales of every size up to a few thousand
// lots whose columns are empty, constant, rare or mixed (so that texts shared from record to record,
// null and empty texts and pooled values all occur at any position), with repeated and case-folded
// lot and bidder names, groups, offers, bids over several frames, and, in some, one fault (a bad
// field, a short record, a bad count, a mismatched offers flag) or damaged bytes (cut short, a byte
// changed, an invalid sequence).
class StateCorpus
{
public:
    struct State
    {
        QByteArray bytes;
        bool useOffers = true;
    };
    static State make(quint32 seed);
};
