#include "NameQtyPair.h"

#include "Utils.h"

#include <cmath>
#include <utility>

NameQtyPair::NameQtyPair(QString name, double qty) : name(std::move(name)), qty(qty) {}

int NameQtyPair::compareTo(const Comparator2 &other) const
{
    const auto *pair = dynamic_cast<const NameQtyPair *>(&other);
    if (!pair)
        return 0;
    const double b = pair->qty;
    if (std::abs(qty - b) < Utils::delta)
        return 0;
    return qty > b ? -1 : 1;
}
