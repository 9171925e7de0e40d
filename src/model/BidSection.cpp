#include "BidSection.h"

#include <QThread>

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype BLOCK_UNITS = 1 << 18;

int threadsToUse()
{
    // (The processors this process may run on, not all the machine has.)
    return std::clamp(QThread::idealThreadCount(), 1, std::max(BidSection::maxThreads, 1));
}

} // namespace

BidSection::BidSection(const QList<std::shared_ptr<Lot>> &lots) : lots(lots), threads(threadsToUse()) {}

QStringView BidSection::add(qsizetype lot, QStringView frame)
{
    const QStringView invalid = BidFrames::firstInvalid(frame);
    const qsizetype size = invalid.isNull() ? frame.size() : qsizetype(invalid.utf16() - frame.utf16());
    if (size == 0)
        return invalid;
    // A part ends where a lot's frames end: each lot's bids are appended in order, on one thread.
    if (keptUnits >= unitsPerPart && kept.back().lot != lot)
        handOut();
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
    keptUnits += size;
    return invalid;
}

void BidSection::handOut()
{
    const std::vector<Kept> &part = parts.emplace_back(std::move(kept));
    kept = {};
    keptUnits = 0;
    threads.give([this, &part](BidFrames &frames) { applyPart(part, frames); });
}

void BidSection::apply()
{
    if (!kept.empty())
        handOut();
    threads.finish();
    parts.clear();
    blocks.clear();
    room = nullptr;
    roomLeft = 0;
}

void BidSection::applyPart(const std::vector<Kept> &part, BidFrames &frames) const
{
    for (size_t k = 0; k < part.size(); ++k) {
        // The lots were made long before: ask for the next ones early.
        if (k + 8 < part.size())
            __builtin_prefetch(&lots.at(part[k + 8].lot)->vtBids);
        // Checked as it was kept: nothing is refused here.
        frames.append(lots.at(part[k].lot)->vtBids, QStringView(part[k].units, part[k].size));
    }
}
