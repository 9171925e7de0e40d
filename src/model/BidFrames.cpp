#include "BidFrames.h"

#include "RecordFields.h"

#include <algorithm>

QStringView BidFrames::append(QList<OneBid> &bids, const QString &frame)
{
    // Bids may come one per frame: grow geometrically, not to the exact size every time.
    const qsizetype wanted = bids.size() + RecordFields::count(frame, u'|') + 1;
    if (wanted > bids.capacity())
        bids.reserve(std::max(wanted, 2 * bids.capacity()));
    RecordFields all(frame, u'|');
    for (qsizetype got; (got = all.split(entries, AT_ONCE)) > 0;) {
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
            p.nameHash = TextPool::hash(p.name);
            p.amountHash = TextPool::hash(p.amount);
            names.fetchSlot(p.nameHash);
            amounts.fetchSlot(p.amountHash);
        }
        // The texts of these entries are fetched side by side before any is looked up: in a large
        // sale each lookup would otherwise wait for the memory on its own.
        for (qsizetype e = 0; e < valid; ++e) {
            names.fetchText(parts[e].nameHash);
            amounts.fetchText(parts[e].amountHash);
        }
        // Made blank in place, then given their texts: cheaper than constructing each from copies.
        const qsizetype first = bids.size();
        bids.resize(first + valid);
        OneBid *made = bids.data() + first;
        for (qsizetype e = 0; e < valid; ++e) {
            const Parts &p = parts[e];
            made[e].amount = amounts.take(amounts.index(p.amount, p.amountHash), p.amount);
            made[e].bidderName = names.take(names.index(p.name, p.nameHash), p.name);
        }
        if (valid < got)
            return entries[valid];
    }
    return {};
}
