#include "OneBid.h"

#include "Utils.h"

static int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int OneBid::compareTo(const OneBid &other) const
{
    if (sortType != SORT_TYPE_A) {
        const int c = sign(bidDateTime.toUpper().compare(other.bidDateTime.toUpper()));
        if (c != 0)
            return c;
    }
    const int c = sign(lotNo.toUpper().compare(other.lotNo.toUpper()));
    if (c != 0)
        return c;
    // Higher amount first.
    return -Utils::compare(Utils::getdouble(amount), Utils::getdouble(other.amount));
}

// Lists mix no other kinds; anything else sorts together.
int OneBid::compareTo(const Comparator2 &other) const
{
    const auto *o = dynamic_cast<const OneBid *>(&other);
    return o ? compareTo(*o) : 0;
}
