#include "LotRecords.h"

#include "RecordFields.h"
#include "TextBlock.h"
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

// The positions of the text fields.
constexpr int TEXT_FIELD_AT[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                 13, 15, 16, 18, 20, 21, 22, 24, 26, 27, 29, 30};

// The text fields that take a handful of values over a whole sale (quantities, flags, states, kinds):
// one copy of each value. The others change from lot to lot among many values (numbers, titles,
// amounts, bidders); a lookup among those would cost more than the copy.
constexpr bool POOLED[LotRecords::FIELDS] = {false, false, false, false, false, true,  true,  false,
                                             false, false, false, true,  false, true,  false, false,
                                             false, false, false, false, true,  true,  false, false,
                                             true,  false, false, false, false, false, false};

const QString NO_TEXT;

} // namespace

qsizetype LotRecords::split(QStringView record)
{
    return RecordFields(record, u'|').split(f, FIELDS);
}

quint32 LotRecords::filledTextFields() const
{
    quint32 filled = 0;
    for (const int k : TEXT_FIELD_AT) {
        if (!f[k].isEmpty())
            filled |= quint32(1) << k;
    }
    return filled;
}

void LotRecords::emptyNotNull(Lot &lot, int k)
{
    if (QString Lot::*const member = TEXT_FIELDS[k])
        lot.*member = QStringView(u"", 0).toString();
}

std::shared_ptr<Lot> LotRecords::make()
{
    static const Lot blank;
    enum Take : char { BEFORE, EMPTY, POOL, COPY };
    // The fields that do not keep the lot's default, and how each is taken: most fields of a sale
    // keep it, and are passed over once.
    struct Todo
    {
        char field;
        Take take;
    };
    Todo todo[FIELDS];
    int n = 0;
    qsizetype units = 0;
    qsizetype copies = 0;
    for (const int k : TEXT_FIELD_AT) {
        QString Lot::*const member = TEXT_FIELDS[k];
        const QString &initial = blank.*member;
        // A field equal to the one before takes its text, so that a field that is empty from the
        // first record on stays null, as the texts shared from record to record always did.
        const QString &before = previous ? (*previous).*member : NO_TEXT;
        if (RecordFields::same(f[k], before)) {
            // Most often the default the lot already holds: nothing to write. (The same units, not
            // only the same text: a null and an empty text stay told apart.)
            if (before.data_ptr().data() != initial.data_ptr().data() || before.size() != initial.size())
                todo[n++] = {char(k), BEFORE};
        } else if (f[k].isEmpty()) {
            todo[n++] = {char(k), EMPTY};
        } else if (RecordFields::same(f[k], initial)) {
            // (A text equal to the default keeps the default's copy.)
        } else if (POOLED[k]) {
            todo[n++] = {char(k), POOL};
        } else {
            todo[n++] = {char(k), COPY};
            units += f[k].size();
            ++copies;
        }
    }
    // The lot's own texts (its number, title, amounts...) share one allocation.
    TextBlock texts(units, copies);
    // Every member of a lot has its initializer: no need to zero the object first.
    auto lot = std::make_shared_for_overwrite<Lot>();
    for (int i = 0; i < n; ++i) {
        const int k = todo[i].field;
        QString &field = (*lot).*TEXT_FIELDS[k];
        switch (todo[i].take) {
        case BEFORE:
            field = QString(previous ? (*previous).*TEXT_FIELDS[k] : NO_TEXT);
            break;
        case EMPTY:
            field = f[k].toString();
            break;
        case POOL:
            field = kinds.get(f[k]);
            break;
        case COPY:
            field = texts.add(f[k]);
            break;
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
