#pragma once

#include "Lot.h"
#include "RecordFields.h"
#include "TextPool.h"
#include "Utils.h"

#include <QString>
#include <QStringView>

#include <memory>

// Makes the lots of the lot records of an Auction State, one record after the other. Fields equal to
// those of the lot before share its texts, fields equal to a lot's default keep it, the texts that
// take a handful of values over a sale come from a small pool of their own, and numbers are read
// again only when their text changes: most fields of a large sale then cost neither a copy nor a
// conversion.
class LotRecords
{
public:
    static constexpr int FIELDS = 31;
    // The position of the lot number in a record.
    static constexpr int LOT_NO = 0;

    // Splits record into its fields; how many of the FIELDS it has.
    qsizetype split(QStringView record);
    QStringView field(int k) const { return f[k]; }
    // The lot of the record split last (which must have had all its fields); it is the lot before
    // for the next one.
    std::shared_ptr<Lot> make();
    // The next lot made is taken as the first: no lot before it.
    void restart() { previous = nullptr; }
    // One bit (1 << position) for each text field of the record split last that is not empty.
    quint32 filledTextFields() const;
    // The text field at position k of lot made empty, but not null: what make() gives an empty field
    // once the field was filled in a lot before.
    static void emptyNotNull(Lot &lot, int k);
    // Whether the asking of a lot made here is not zero.
    bool askingNotZero(const Lot &lot);

private:
    // A numeric field, read again only when its text changes from the lot before.
    class Number
    {
    public:
        double real(QStringView text)
        {
            if (changed(text))
                value = Utils::getdouble(last);
            return value;
        }
        int integer(QStringView text)
        {
            if (changed(text))
                value = Utils::getint(last);
            return static_cast<int>(value);
        }
        // Whether the text is "yes" in any case.
        bool yes(QStringView text)
        {
            if (changed(text))
                value = last.compare(QLatin1StringView("yes"), Qt::CaseInsensitive) == 0;
            return value != 0;
        }

    private:
        // (Inline, as the calls above: six numbers of every lot are checked.)
        bool changed(QStringView text)
        {
            if (known && RecordFields::same(text, last))
                return false;
            last = text.toString();
            known = true;
            return true;
        }
        QString last;
        double value = 0;
        bool known = false;
    };

    TextPool kinds;
    const Lot *previous = nullptr;
    Number numbers[FIELDS];
    QStringView f[FIELDS];
};
