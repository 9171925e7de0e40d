#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

// Collects names and puts them into a list as Data::addBidder and addBidderOB would insert them one
// by one: trimmed, the first of each upper-cased name kept, in the order of the upper-cased names.
// A list that arrives in order is not sorted again.
class SortedNames
{
public:
    explicit SortedNames(qsizetype reserve) { entries.reserve(reserve); }

    void add(const QString &name);

    // Appends the names to list (empty before), calling count with the upper-cased form of each name
    // kept.
    template <typename Count>
    void fill(QStringList &list, Count count)
    {
        const auto byKey = [](const Entry &a, const Entry &b) { return a.key < b.key; };
        if (!std::is_sorted(entries.begin(), entries.end(), byKey))
            std::stable_sort(entries.begin(), entries.end(), byKey);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (i > 0 && entries[i].key == entries[i - 1].key)
                continue;
            list.append(entries[i].name);
            count(entries[i].key);
        }
    }

private:
    struct Entry
    {
        QString key;
        QString name;
    };
    QList<Entry> entries;
};
