#include "BidFrames.h"

#include "RecordFields.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QStringView BidFrames::append(QList<OneBid> &bids, QStringView frame)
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

QStringView BidFrames::firstInvalid(QStringView frame)
{
    const char16_t *p = frame.utf16();
    const qsizetype n = frame.size();
    // The entry being read starts at start; comma is its first comma (-1: none yet). An entry is
    // refused when nothing follows its first comma, as append() decides.
    qsizetype start = 0;
    qsizetype comma = -1;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i bar = _mm_set1_epi16(short(u'|'));
    const __m128i sep = _mm_set1_epi16(short(u','));
    for (; i + 16 <= n; i += 16) {
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8));
        const unsigned bars =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(lo, bar), _mm_cmpeq_epi16(hi, bar))));
        const unsigned commas =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(lo, sep), _mm_cmpeq_epi16(hi, sep))));
        for (unsigned events = bars | commas; events != 0; events &= events - 1) {
            const int bit = __builtin_ctz(events);
            const qsizetype at = i + bit;
            if ((bars >> bit) & 1u) {
                if (comma < 0 || comma + 1 >= at)
                    return frame.sliced(start, at - start);
                start = at + 1;
                comma = -1;
            } else if (comma < 0) {
                comma = at;
            }
        }
    }
#endif
    for (; i < n; ++i) {
        if (p[i] == u'|') {
            if (comma < 0 || comma + 1 >= i)
                return frame.sliced(start, i - start);
            start = i + 1;
            comma = -1;
        } else if (p[i] == u',' && comma < 0) {
            comma = i;
        }
    }
    // (Nothing after a last delimiter is no entry.)
    if (start < n && (comma < 0 || comma + 1 >= n))
        return frame.sliced(start, n - start);
    return {};
}
