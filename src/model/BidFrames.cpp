#include "BidFrames.h"

#include "RecordFields.h"
#include "TextPool.h"

#include <algorithm>

QStringView BidFrames::append(QList<OneBid> &bids, const QString &frame)
{
    // Bids may come one per frame: grow geometrically, not to the exact size every time.
    const qsizetype wanted = bids.size() + RecordFields::count(frame, u'|') + 1;
    if (wanted > bids.capacity())
        bids.reserve(std::max(wanted, 2 * bids.capacity()));
    RecordFields all(frame, u'|');
    for (qsizetype got; (got = all.split(entries, AT_ONCE)) > 0;) {
        // Every text of these entries is looked up before any is taken, so that the cache fetches
        // their copies side by side.
        qsizetype valid = 0;
        for (; valid < got; ++valid) {
            const QStringView entry = entries[valid];
            // The name, then the amount up to the next comma; an amount must follow.
            const qsizetype comma = RecordFields::find(entry, 0, u',');
            if (comma + 1 >= entry.size())
                break;
            const qsizetype end = RecordFields::find(entry, comma + 1, u',');
            Parts &p = parts[valid];
            p.name = entry.first(comma);
            p.amount = entry.sliced(comma + 1, end - comma - 1);
            p.nameIndex = texts.index(p.name);
            p.amountIndex = texts.index(p.amount);
        }
        for (qsizetype e = 0; e < valid; ++e) {
            const Parts &p = parts[e];
            bids.emplaceBack(QString(), texts.take(p.amountIndex, p.amount), texts.take(p.nameIndex, p.name));
        }
        if (valid < got)
            return entries[valid];
    }
    return {};
}
