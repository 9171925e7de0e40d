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
    OneBid(QString lotNo, QString amount, QString bidderName, int seqNo = 0, QString bidDateTime = {});

    QString lotNo;
    QString amount;
    QString bidderName;
    int seqNo = 0;
    QString bidDateTime;

    // SORT_TYPE_A: lot number, then amount (higher first). Otherwise: date-time, lot number, amount.
    int compareTo(const OneBid &other) const;
    int compareTo(const Comparator2 &other) const override;
};
