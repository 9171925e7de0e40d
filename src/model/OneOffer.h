#pragma once

#include "Comparator2.h"

#include <QString>

// One offer of a lot: an absentee bid, possibly for another quantity or pricing basis than the
// lot's. adjustedAmount puts it on the lot's basis (Lot::computeAdjustedAmount).
class OneOffer : public Comparator2
{
public:
    OneOffer() = default;
    OneOffer(QString lotNo, QString bidderName, double amount, double qtyOri, QString isPriceEachOri,
             int seqNo, QString offerDateTime = {});

    QString lotNo;
    double amount = 0;
    double qtyOri = 0;
    double adjustedAmount = 0;
    QString bidderName;
    QString isPriceEachOri;
    int qty = 0;
    int seqNo = 0;
    QString offerDateTime;

    // Higher adjusted amount first; within the tolerance, lower sequence number first.
    int compareTo(const OneOffer &other) const;
    int compareTo(const Comparator2 &other) const override;
};
