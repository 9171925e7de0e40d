#pragma once

#include "Lot.h"
#include "TaskThreads.h"

#include <QList>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

// The sizes of the frame sections; settings for tests, shared by every kind.
struct FrameSectionSettings
{
    // The text of a part handed out, in units of frame text (some 2,500 bids; a part ends where a
    // lot does), and the most threads used, the reading thread included.
    static inline qsizetype unitsPerPart = 1 << 15;
    static inline int maxThreads = 4;
};

// A section of an Auction State whose frames go to the lots they were read for (bids, offers),
// checked by the reading thread. The frames are kept in order as they are read and handed out in
// parts of whole lots: while the next frames are read, the lots of a part are given what their
// frames hold on another thread, each thread with an Applier (pools of texts) of its own. The lots
// end up as giving each frame to its lot at once would leave them.
//
// Applier gives apply(Lot &, QStringView frame), for a frame already checked, and
// static const void *touched(const Lot &), the part of a lot that apply() changes first.
template <typename Applier>
class FrameSection : public FrameSectionSettings
{
public:
    // partUnits: the text of a part, for kinds whose frames cost more or less than bids per unit.
    explicit FrameSection(const QList<std::shared_ptr<Lot>> &lots, qsizetype partUnits = unitsPerPart)
        : lots(lots), partUnits(std::max<qsizetype>(partUnits, 1)),
          // (The processors this process may run on, not all the machine has.)
          threads(std::clamp(QThread::idealThreadCount(), 1, std::max(maxThreads, 1)))
    {}
    FrameSection(const FrameSection &) = delete;
    FrameSection &operator=(const FrameSection &) = delete;

    // Keeps a copy of frame, checked, for the lot at index lot.
    void keep(qsizetype lot, QStringView frame)
    {
        const qsizetype size = frame.size();
        if (size == 0)
            return;
        // A part ends where a lot's frames end: each lot is given its frames in order, on one thread.
        if (keptUnits >= partUnits && kept.back().lot != lot)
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
    }

    // Returns once every kept frame is in its lot, then forgets them.
    void apply()
    {
        if (!kept.empty())
            handOut();
        threads.finish();
        parts.clear();
        blocks.clear();
        room = nullptr;
        roomLeft = 0;
    }

private:
    static constexpr qsizetype BLOCK_UNITS = 1 << 18;

    struct Kept
    {
        qsizetype lot;
        const char16_t *units;
        qsizetype size;
    };

    void handOut()
    {
        const std::vector<Kept> &part = parts.emplace_back(std::move(kept));
        kept = {};
        keptUnits = 0;
        threads.give([this, &part](Applier &applier) { applyPart(part, applier); });
    }

    void applyPart(const std::vector<Kept> &part, Applier &applier) const
    {
        for (size_t k = 0; k < part.size(); ++k) {
            // The lots were made long before: ask for the next ones early.
            if (k + 8 < part.size())
                __builtin_prefetch(Applier::touched(*lots.at(part[k + 8].lot)));
            applier.apply(*lots.at(part[k].lot), QStringView(part[k].units, part[k].size));
        }
    }

    const QList<std::shared_ptr<Lot>> &lots;
    const qsizetype partUnits;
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
    TaskThreads<Applier> threads;
};
