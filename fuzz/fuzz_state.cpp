// Feeds arbitrary bytes to the Auction State reader as the plain state that follows the
// announcing message, read on one thread or several. The reader must return an error, never
// crash, and leave the model's lists and indexes in agreement.
#include "BidSection.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "LotSection.h"
#include "ModelLog.h"
#include "Utils.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

static void checkConsistent(const Data &d)
{
    if (d.vtLots.size() != d.htLots.size() || d.vtRegBidders.size() != d.htRegBidders.size())
        std::abort();
    for (const auto &lot : d.vtLots) {
        if (d.htLots.value(lot->lotNo.toUpper()) != lot)
            std::abort();
        for (const auto &offer : lot->vtOffers)
            if (lot->getOffer(offer->bidderName) != offer)
                std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ModelLog::setSink([](const QString &) {});
    // The first byte chooses the console's offers setting, and whether even a small state's lots,
    // offers, bids and bidders are shared out to threads; the rest is the state.
    const bool useOffers = size > 0 && (data[0] & 1);
    const bool onThreads = size > 0 && (data[0] & 2);
    LotSection::recordsPerChunk = onThreads ? 2 : 256;
    LotSection::maxThreads = onThreads ? 3 : 4;
    BidSection::unitsPerPart = onThreads ? 1 : qsizetype(1) << 15;
    const QByteArray bytes =
        size > 0 ? QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)) : QByteArray();
    Data model(true, true, useOffers, false);
    ByteArrayFrameInput in(bytes);
    model.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0);
    checkConsistent(model);
    model.getCurrentInfo();
    Utils::setNbDecimals(0);
    Utils::setThousandsSeparator(QLatin1Char(','));
    return 0;
}
