#include "BidderSection.h"

#include "Data.h"
#include "Utils.h"

bool BidderKind::Maker::make(QStringView record, Made &made, quint32 &filled,
                             const std::function<quint32(const QString &)> &hashOf)
{
    // (The bidder copies what it keeps: the record's text is only read.)
    const QString text = QString::fromRawData(reinterpret_cast<const QChar *>(record.utf16()), record.size());
    made.bidder = Data::parseBidderRecord(text, &previous, &made.key, &filled);
    if (!made.bidder)
        return false;
    made.hash = hashOf(made.key);
    previous = made.bidder;
    return true;
}

void BidderKind::emptyNotNull(Made &made, int field)
{
    (*made.bidder).*BIDDER_FIELDS[field] = QStringLiteral("");
    // The index's key follows the name (the hash of an empty text is that of a null one).
    if (BIDDER_FIELDS[field] == &BidderData::biddername)
        made.key = Utils::toUpper(made.bidder->biddername);
}
