#pragma once

#include "FrameSection.h"
#include "Lot.h"
#include "TextPool.h"

#include <QStringView>

// Gives a lot the offers of its frame ("name,amount,qtyOri,isPriceEachOri,seqNo|..."), with a pool
// of bidder names of its own: the same bidders make offers on many lots.
struct OfferApplier
{
    // frame has been checked: every entry is a valid offer of a bidder not yet in the lot's offers.
    void apply(Lot &lot, QStringView frame);
    static const void *touched(const Lot &lot) { return &lot.vtOffers; }

    TextPool names;
};

// The offers section of an Auction State. The reading thread checks each frame, as adding its offers
// to a lot that has none yet would; the offers are made on other threads.
class OfferSection : public FrameSection<OfferApplier>
{
public:
    // (Offers are fewer than bids and cost more each to make: smaller parts, so that even a sale's
    // few offers are shared out.)
    explicit OfferSection(const QList<std::shared_ptr<Lot>> &lots) : FrameSection(lots, unitsPerPart / 8) {}

    // The first fault of a frame, in the order adding its offers meets them.
    struct Check
    {
        enum Fault {
            NONE,
            // Fewer than five parts; what is the entry.
            NOT_AN_OFFER,
            // A second offer of a bidder (what is the name), amounts, quantities and sequence numbers
            // out of range and pricing bases other than "yes" and "no" (what is the part).
            SAME_BIDDER,
            AMOUNT,
            QTY_ORI,
            PRICE_EACH,
            SEQ_NO
        };
        Fault fault = NONE;
        QStringView what;
    };

    // Keeps the offers of frame for the lot at index lot, up to its first invalid entry.
    Check add(qsizetype lot, QStringView frame);
};
