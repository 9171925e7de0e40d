#include "LotRecords.h"

#include "RecordFields.h"
#include "TextPool.h"
#include "Utils.h"

namespace {

// The text fields of a lot record, by position; the numbers and the flag (14, 17, 19, 23, 25, 28)
// have none.
QString Lot::*const TEXT_FIELDS[LotRecords::FIELDS] = {&Lot::lotNo,
                                                       &Lot::title,
                                                       &Lot::estimation,
                                                       &Lot::html,
                                                       &Lot::smallimage,
                                                       &Lot::qty,
                                                       &Lot::isPriceEach,
                                                       &Lot::highBid,
                                                       &Lot::highBidder,
                                                       &Lot::asking,
                                                       &Lot::askingInc,
                                                       &Lot::status,
                                                       &Lot::largeimage,
                                                       &Lot::qtyChoice,
                                                       nullptr,
                                                       &Lot::winnerOfThisQtyChoice,
                                                       &Lot::qtyChoiceAuctioneerWhoDeclaredTheWinner,
                                                       nullptr,
                                                       &Lot::grLotNo,
                                                       nullptr,
                                                       &Lot::grIsPriceEach,
                                                       &Lot::typeOfGroupOrSetFile,
                                                       &Lot::headLotNoGroupOrSet,
                                                       nullptr,
                                                       &Lot::grChoiceLotType,
                                                       nullptr,
                                                       &Lot::grWinnerOfThisChoiceLot,
                                                       &Lot::grAuctioneerWhoDeclaredTheWinner,
                                                       nullptr,
                                                       &Lot::reserve,
                                                       &Lot::reserveIni};

// The text fields that take a handful of values over a whole sale (quantities, flags, states, kinds):
// one copy of each value. The others change from lot to lot among many values (numbers, titles,
// amounts, bidders); a lookup among those would cost more than the copy.
constexpr bool POOLED[LotRecords::FIELDS] = {false, false, false, false, false, true,  true,  false,
                                             false, false, false, true,  false, true,  false, false,
                                             false, false, false, false, true,  true,  false, false,
                                             true,  false, false, false, false, false, false};

const QString NO_TEXT;

} // namespace

qsizetype LotRecords::split(const QString &record)
{
    return RecordFields(record, u'|').split(f, FIELDS);
}

std::shared_ptr<Lot> LotRecords::make()
{
    static const Lot blank;
    // Every member of a lot has its initializer: no need to zero the object first.
    auto lot = std::make_shared_for_overwrite<Lot>();
    for (int k = 0; k < FIELDS; ++k) {
        QString Lot::*const member = TEXT_FIELDS[k];
        if (!member)
            continue;
        QString &field = (*lot).*member;
        // A field equal to the one before takes its text, so that a field that is empty from the
        // first record on stays null, as the texts shared from record to record always did.
        const QString &before = previous ? (*previous).*member : NO_TEXT;
        if (RecordFields::same(f[k], before)) {
            // Most often the default the lot already holds: nothing to write.
            if (field.data_ptr().data() != before.data_ptr().data() || field.size() != before.size())
                field = QString(before);
        } else if (f[k].isEmpty()) {
            field = f[k].toString();
        } else if (!RecordFields::same(f[k], blank.*member)) {
            field = POOLED[k] ? kinds.get(f[k]) : f[k].toString();
        }
    }
    lot->qtyChoiceMin = numbers[14].real(f[14]);
    lot->qtyChoiceSelectedQtyFromWinner = numbers[17].real(f[17]);
    lot->qtyChoiceSelectedQtyFromWinnerOriginal = lot->qtyChoiceSelectedQtyFromWinner;
    lot->grNbLots = numbers[19].integer(f[19]);
    lot->nbLotsGroupOrSet = numbers[23].integer(f[23]);
    lot->grMinNbLotsToSelect = numbers[25].integer(f[25]);
    lot->grThisLotSelectedInChoices = numbers[28].yes(f[28]);
    lot->originalBidderSelectState = lot->grThisLotSelectedInChoices;
    previous = lot.get();
    return lot;
}

bool LotRecords::askingNotZero(const Lot &lot)
{
    return !lot.asking.isEmpty() && Utils::notZero(numbers[9].real(lot.asking));
}

bool LotRecords::Number::changed(QStringView text)
{
    if (known && RecordFields::same(text, last))
        return false;
    last = text.toString();
    known = true;
    return true;
}

double LotRecords::Number::real(QStringView text)
{
    if (changed(text))
        value = Utils::getdouble(last);
    return value;
}

int LotRecords::Number::integer(QStringView text)
{
    if (changed(text))
        value = Utils::getint(last);
    return static_cast<int>(value);
}

bool LotRecords::Number::yes(QStringView text)
{
    if (changed(text))
        value = last.compare(QLatin1StringView("yes"), Qt::CaseInsensitive) == 0;
    return value != 0;
}
