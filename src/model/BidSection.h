#pragma once

#include "BidFrames.h"
#include "Lot.h"
#include "TaskThreads.h"

#include <QList>
#include <QStringView>

#include <deque>
#include <memory>
#include <vector>

// The bids section of an Auction State. Its frames are checked and kept in order as they are read,
// and handed out in parts of whole lots: while the next frames are read, the lots of a part are given
// their bids on another thread, each thread with pools of texts of its own. The lots end up with the
// bids, in the order, that reading each frame into its lot at once would give them.
class BidSection
{
public:
    explicit BidSection(const QList<std::shared_ptr<Lot>> &lots);
    BidSection(const BidSection &) = delete;
    BidSection &operator=(const BidSection &) = delete;

    // Keeps the bids of frame for the lot at index lot; returns the frame's first invalid entry (the
    // bids before it are kept), or a null view.
    QStringView add(qsizetype lot, QStringView frame);
    // Returns once every kept bid is in its lot, then forgets them.
    void apply();

    // The text of a part handed out, in units of frame text (some 2,500 bids; a part ends where a lot
    // does), and the most threads used, the reading thread included; settings for tests.
    static inline qsizetype unitsPerPart = 1 << 15;
    static inline int maxThreads = 4;

private:
    struct Kept
    {
        qsizetype lot;
        const char16_t *units;
        qsizetype size;
    };
    void handOut();
    void applyPart(const std::vector<Kept> &part, BidFrames &frames) const;

    const QList<std::shared_ptr<Lot>> &lots;
    // The parts handed out (they stay where they are while the threads read them), and the one
    // being filled.
    std::deque<std::vector<Kept>> parts;
    std::vector<Kept> kept;
    // The kept texts, copied side by side into blocks that never move.
    std::vector<std::unique_ptr<char16_t[]>> blocks;
    char16_t *room = nullptr;
    qsizetype roomLeft = 0;
    qsizetype keptUnits = 0;
    // Last, so that its threads have ended before what they read goes.
    TaskThreads<BidFrames> threads;
};
