#pragma once

#include "BidFrames.h"
#include "FrameSection.h"
#include "Lot.h"

#include <QStringView>

// Gives a lot the bids of its frames, with pools of texts of its own.
struct BidApplier
{
    void apply(Lot &lot, QStringView frame)
    {
        // Checked as it was kept: nothing is refused here.
        frames.append(lot.vtBids, frame);
    }
    static const void *touched(const Lot &lot) { return &lot.vtBids; }

    BidFrames frames;
};

// The bids section of an Auction State.
class BidSection : public FrameSection<BidApplier>
{
public:
    using FrameSection::FrameSection;

    // Keeps the bids of frame for the lot at index lot; returns the frame's first invalid entry (the
    // bids before it are kept), or a null view.
    QStringView add(qsizetype lot, QStringView frame)
    {
        const QStringView invalid = BidFrames::firstInvalid(frame);
        keep(lot, invalid.isNull() ? frame : frame.first(invalid.utf16() - frame.utf16()));
        return invalid;
    }
};
