#pragma once

// What every fuzz target that changes the model checks after each step: the lists and their indexes
// agree, and the lookups that walk the model stay inside it. A failed check aborts, which the fuzzer
// records as a finding.
#include "BidderData.h"
#include "Data.h"
#include "Lot.h"

#include <QSet>
#include <QString>

#include <cstdlib>

namespace ModelConsistency {

inline void require(bool ok)
{
    if (!ok)
        std::abort();
}

inline void check(const Data &data)
{
    require(data.vtLots.size() == data.htLots.size());
    QSet<QString> seen;
    for (const Data::LotPtr &lot : data.vtLots) {
        require(lot != nullptr);
        const QString key = lot->lotNo.toUpper();
        require(!seen.contains(key));
        seen.insert(key);
        require(data.htLots.value(key) == lot);
        // One offer per bidder, each found by its bidder's name.
        for (const Lot::OfferPtr &offer : lot->vtOffers)
            require(lot->getOffer(offer->bidderName) == offer);
    }
    require(data.vtGroupOrSets.size() == data.htGroupOrSets.size());
    for (auto it = data.htGroupOrSets.begin(); it != data.htGroupOrSets.end(); ++it) {
        require(data.vtGroupOrSets.contains(it.value()));
        require(it.value()->size() >= 2);
        require(it.value()->at(1).toUpper() == it.key());
    }
    require(data.vtRegBidders.size() == data.htRegBidders.size());
    for (const Data::BidderPtr &bidder : data.vtRegBidders)
        require(bidder != nullptr && data.htRegBidders.value(bidder->biddername.toUpper()) == bidder);
    if (data.inRange(data.currLotIdx))
        require(data.getCurrentLot() == data.vtLots[data.currLotIdx]);
    for (const Data::LotPtr &lot : data.vtLots) {
        for (int idx : data.getGroupIndexes(lot->lotNo))
            require(data.inRange(idx));
        for (int idx : data.getGroupOrSetIndexes(lot->lotNo))
            require(data.inRange(idx));
    }
}

} // namespace ModelConsistency
