#pragma once

#include "Comparator2.h"

#include <QString>

// One bid of a lot, held as the texts received.
class OneBid : public Comparator2
{
public:
    static constexpr int SORT_TYPE_A = 1;
    static constexpr int SORT_TYPE_B = 2;
    // Selects the order of compareTo for every bid.
    static inline int sortType = SORT_TYPE_A;

    OneBid() = default;
    // (Inline: a large state makes one for every bid it holds.)
    OneBid(QString lotNo, QString amount, QString bidderName, int seqNo = 0, QString bidDateTime = {})
        : lotNo(std::move(lotNo)), amount(std::move(amount)), bidderName(std::move(bidderName)), seqNo(seqNo),
          bidDateTime(std::move(bidDateTime))
    {}

    QString lotNo;
    QString amount;
    QString bidderName;
    int seqNo = 0;
    QString bidDateTime;

    // SORT_TYPE_A: lot number, then amount (higher first). Otherwise: date-time, lot number, amount.
    int compareTo(const OneBid &other) const;
    int compareTo(const Comparator2 &other) const override;
};
