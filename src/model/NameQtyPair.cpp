#include "NameQtyPair.h"

#include "Utils.h"

#include <cmath>

NameQtyPair::NameQtyPair(QString name, double qty) : name(std::move(name)), qty(qty) {}

int NameQtyPair::compareTo(const NameQtyPair &other) const
{
    if (std::abs(qty - other.qty) < Utils::delta)
        return 0;
    return qty > other.qty ? -1 : 1;
}
