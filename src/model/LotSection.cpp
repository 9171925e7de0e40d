#include "LotSection.h"

#include "Utils.h"

bool LotKind::Maker::make(QStringView record, Made &m, quint32 &filled,
                          const std::function<quint32(const QString &)> &hashOf)
{
    m.fields = records.split(record);
    if (m.fields < LotRecords::FIELDS)
        return false;
    filled = records.filledTextFields();
    m.lot = records.make();
    m.again = m.lot;
    const Lot &lot = *m.lot;
    m.key = Utils::toUpper(lot.lotNo);
    m.hash = hashOf(m.key);
    m.badMinimumQty = lot.qtyChoiceMin < 0;
    m.badSelectedQty = lot.qtyChoiceSelectedQtyFromWinner < 0;
    m.askingNotZero = records.askingNotZero(lot);
    m.inGroupOrSet = !lot.headLotNoGroupOrSet.isEmpty();
    m.plainWidth = Utils::trim(lot.lotNo).size();
    for (QChar c : lot.lotNo) {
        if (c.unicode() > 0x7E || c == u'[') {
            m.plainWidth = -1;
            break;
        }
    }
    return true;
}

void LotKind::emptyNotNull(Made &made, int field)
{
    LotRecords::emptyNotNull(*made.lot, field);
    // The index's key follows the number (the hash of an empty text is that of a null one).
    if (field == LotRecords::LOT_NO)
        made.key = Utils::toUpper(made.lot->lotNo);
}
