#include "BidSection.h"

#include "BidFrames.h"
#include "InParts.h"

#include <QThread>

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype BLOCK_UNITS = 1 << 18;
} // namespace

QStringView BidSection::add(qsizetype lot, QStringView frame)
{
    const QStringView invalid = BidFrames::firstInvalid(frame);
    const qsizetype size = invalid.isNull() ? frame.size() : qsizetype(invalid.utf16() - frame.utf16());
    if (size == 0)
        return invalid;
    if (size > roomLeft) {
        const qsizetype n = std::max(size, BLOCK_UNITS);
        blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(n)));
        room = blocks.back().get();
        roomLeft = n;
    }
    std::memcpy(room, frame.utf16(), size_t(size) * sizeof(char16_t));
    kept.push_back({lot, room, size});
    room += size;
    roomLeft -= size;
    units += size;
    return invalid;
}

void BidSection::apply()
{
    if (kept.empty())
        return;
    // (The processors this process may run on, not all the machine has.)
    const qsizetype hardware = std::max(1, QThread::idealThreadCount());
    const int threads =
        int(std::clamp<qsizetype>(std::min<qsizetype>(units / std::max<qsizetype>(unitsPerThread, 1),
                                                      std::min<qsizetype>(maxThreads, hardware)),
                                  1, qsizetype(kept.size())));
    if (threads <= 1) {
        applyPart(0, kept.size());
    } else {
        // Parts of about equal text, each ending where a lot's frames end: a lot's bids stay in order.
        std::vector<size_t> ends;
        qsizetype sum = 0;
        for (size_t k = 0; k < kept.size(); ++k) {
            sum += kept[k].size;
            const bool lotEnds = k + 1 == kept.size() || kept[k + 1].lot != kept[k].lot;
            if (lotEnds && sum * threads >= units * qsizetype(ends.size() + 1))
                ends.push_back(k + 1);
        }
        inParts(int(ends.size()),
                [&](int part) { applyPart(part == 0 ? 0 : ends[size_t(part - 1)], ends[size_t(part)]); });
    }
    kept.clear();
    blocks.clear();
    room = nullptr;
    roomLeft = 0;
    units = 0;
}

void BidSection::applyPart(size_t first, size_t last) const
{
    BidFrames frames;
    for (size_t k = first; k < last; ++k) {
        // The lots were made long before: ask for the next ones early.
        if (k + 8 < last)
            __builtin_prefetch(&lots.at(kept[k + 8].lot)->vtBids);
        // Checked as it was kept: nothing is refused here.
        frames.append(lots.at(kept[k].lot)->vtBids, QStringView(kept[k].units, kept[k].size));
    }
}
