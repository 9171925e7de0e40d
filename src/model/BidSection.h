#pragma once

#include "Lot.h"

#include <QList>
#include <QStringView>

#include <memory>
#include <vector>

// The bids section of an Auction State. Its frames are checked and kept in order as they are read;
// then the lots are given their bids on a few threads at once, each thread taking whole lots and
// pools of texts of its own. The lots end up with the bids, in the order, that reading each frame
// into its lot at once would give them.
class BidSection
{
public:
    explicit BidSection(const QList<std::shared_ptr<Lot>> &lots) : lots(lots) {}
    BidSection(const BidSection &) = delete;
    BidSection &operator=(const BidSection &) = delete;

    // Keeps the bids of frame for the lot at index lot; returns the frame's first invalid entry (the
    // bids before it are kept), or a null view.
    QStringView add(qsizetype lot, QStringView frame);
    // Appends every kept bid to its lot, then forgets them.
    void apply();

    // Work worth a thread of its own, in units of frame text (some 10,000 bids), and the most threads
    // used; settings for tests.
    static inline qsizetype unitsPerThread = 1 << 17;
    static inline int maxThreads = 4;

private:
    struct Kept
    {
        qsizetype lot;
        const char16_t *units;
        qsizetype size;
    };
    void applyPart(size_t first, size_t last) const;

    const QList<std::shared_ptr<Lot>> &lots;
    std::vector<Kept> kept;
    // The kept texts, copied side by side into blocks that never move.
    std::vector<std::unique_ptr<char16_t[]>> blocks;
    char16_t *room = nullptr;
    qsizetype roomLeft = 0;
    qsizetype units = 0;
};
