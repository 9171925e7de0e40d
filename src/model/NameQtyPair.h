#pragma once

#include "Comparator2.h"

#include <QString>

// One bidder of a choice or quantity-choice sale: how much the bidder wants and whether the
// auctioneer has ticked the bidder.
class NameQtyPair : public Comparator2
{
public:
    NameQtyPair() = default;
    NameQtyPair(QString name, double qty);

    // Larger quantities sort first; quantities within the amount tolerance sort together.
    int compareTo(const Comparator2 &other) const override;

    QString name;
    double qty = 0.0;
    double qtyOri = -1.0;
    bool selected = false;
};
