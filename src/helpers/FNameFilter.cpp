#include "FNameFilter.h"

#include "Utils.h"

namespace {

// The condition form of a filter text: trimmed and lower-cased; empty when blank.
QString condition(const QString &text)
{
    return Utils::trim(text).toLower();
}

} // namespace

FNameFilter::FNameFilter(const QString &p1, const QString &p2)
    : prefix1(condition(p1)), prefix2(condition(p2)), exclusion(true)
{}

FNameFilter::FNameFilter(const QString &p, const QString &i, const QString &s)
    : prefix(condition(p)), infix(condition(i)), suffix(condition(s)), inclusion(true)
{}

bool FNameFilter::accept(const QString &, const QString &name) const
{
    const QString n = Utils::trim(name).toLower();
    if (inclusion) {
        if (!prefix.isEmpty() && !n.startsWith(prefix))
            return false;
        if (!suffix.isEmpty() && !n.endsWith(suffix))
            return false;
        if (!infix.isEmpty() && !n.contains(infix))
            return false;
        return true;
    }
    if (exclusion) {
        if (!prefix1.isEmpty() && n.startsWith(prefix1))
            return false;
        if (!prefix2.isEmpty() && n.startsWith(prefix2))
            return false;
    }
    return true;
}
