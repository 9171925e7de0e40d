#pragma once

#include <QString>

// A file-name filter: either an exclusion filter (names starting with either of two prefixes are
// rejected) or an inclusion filter (names must have a prefix, a suffix and an infix). Names and the
// filter's texts are trimmed and compared in lower case; a blank text is no condition.
class FNameFilter
{
public:
    FNameFilter(const QString &prefix1, const QString &prefix2);
    FNameFilter(const QString &prefix, const QString &infix, const QString &suffix);

    bool accept(const QString &directory, const QString &name) const;

private:
    QString prefix1;
    QString prefix2;
    QString prefix;
    QString infix;
    QString suffix;
    bool exclusion = false;
    bool inclusion = false;
};
