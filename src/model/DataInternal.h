// Small helpers shared by the files Data is split into; not part of the model's interface.
#pragma once

#include "Const.h"
#include "Lot.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <QString>
#include <QStringList>

namespace DataInternal {

inline QStringList splitFields(const QString &text, const QString &delimiter)
{
    QStringList fields;
    Tokenizer tk(text, delimiter);
    for (std::optional<QString> t = tk.nextToken(); t; t = tk.nextToken())
        fields << *t;
    return fields;
}

inline bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A lot of quantity one: it counts once however it is priced.
inline bool countsOnce(const Lot &lot)
{
    return Utils::equal(Utils::getdouble(lot.qty), 1.0);
}

// A lot that counts once in a selection: quantity one, or priced for the whole quantity.
inline bool countsOnceOrWhole(const Lot &lot)
{
    return countsOnce(lot) || sameText(lot.isPriceEach, Const::no);
}

} // namespace DataInternal
