#pragma once

#include "BidderData.h"
#include "RecordSection.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

// The registered-bidder records of an Auction State, made into bidders on a few threads while they
// are read.
struct BidderKind
{
    static constexpr int FIELDS = BIDDER_RECORD_FIELDS;

    struct Made
    {
        // Null when the record has fewer fields than a bidder record.
        std::shared_ptr<BidderData> bidder;
        // The name upper-cased, and its hash in the index.
        QString key;
        quint32 hash = 0;
        // The record's text.
        QStringView record;
    };

    class Maker
    {
    public:
        void restart() { previous.reset(); }
        // False for a record with fewer fields than a bidder record: the read ends there.
        bool make(QStringView record, Made &made, quint32 &filled,
                  const std::function<quint32(const QString &)> &hashOf);

    private:
        std::shared_ptr<BidderData> previous;
    };

    static void emptyNotNull(Made &made, int field);
};

using BidderSection = RecordSection<BidderKind>;
