#include "String2.h"

int String2::compareTo(const Comparator2 &other) const
{
    const auto *o = dynamic_cast<const String2 *>(&other);
    if (!o)
        return -1;
    return s.toUpper().compare(o->s.toUpper());
}
