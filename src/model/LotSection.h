#pragma once

#include "Lot.h"
#include "LotRecords.h"
#include "RecordSection.h"

#include <QStringView>

#include <memory>

// The lot records of an Auction State, made into lots on a few threads while they are read.
struct LotKind
{
    static constexpr int FIELDS = LotRecords::FIELDS;

    // One record's lot, with what entering it in the model needs, worked out on the thread that made
    // it (so that the reading thread need not fetch the lot from another's cache).
    struct Made
    {
        // Null when the record has fewer fields than a lot record.
        std::shared_ptr<Lot> lot;
        // A second reference to the lot, for the index.
        std::shared_ptr<Lot> again;
        // The lot number upper-cased, and its hash in the index.
        QString key;
        quint32 hash = 0;
        qsizetype fields = 0;
        bool badMinimumQty = false;
        bool badSelectedQty = false;
        bool askingNotZero = false;
        bool inGroupOrSet = false;
        // The lot number's size trimmed when it holds no character that expanding could widen; else -1.
        qsizetype plainWidth = -1;
        // The record's text.
        QStringView record;
    };

    class Maker
    {
    public:
        void restart() { records.restart(); }
        // False for a record with fewer fields than a lot record: the read ends there.
        bool make(QStringView record, Made &made, quint32 &filled,
                  const std::function<quint32(const QString &)> &hashOf);

    private:
        LotRecords records;
    };

    static void emptyNotNull(Made &made, int field);
};

using LotSection = RecordSection<LotKind>;
