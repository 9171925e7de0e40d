#include "OfferSection.h"

#include "OneOffer.h"
#include "RecordFields.h"
#include "Utils.h"

#include <QSet>

#include <memory>
#include <span>

namespace {

const QString YES = QStringLiteral("yes");
const QString NO = QStringLiteral("no");

// The five parts of an offer entry; false when it has fewer.
bool split(QStringView entry, QStringView (&p)[5])
{
    RecordFields parts(entry, u',');
    for (QStringView &part : p) {
        if (!parts.next(part))
            return false;
    }
    return true;
}

QString priceEachOf(QStringView text)
{
    return text == QLatin1StringView("yes")  ? YES
           : text == QLatin1StringView("no") ? NO
                                             : text.toString().toLower();
}

} // namespace

OfferSection::Check OfferSection::add(qsizetype lot, QStringView frame)
{
    Check check;
    // The names of the frame's offers so far: a lot's offers are found by upper-cased name. The first
    // few are compared one by one; past them, a set.
    constexpr size_t FEW = 8;
    QStringView names[FEW];
    size_t named = 0;
    QSet<QString> upperNames;
    RecordFields entries(frame, u'|');
    QStringView entry;
    QStringView p[5];
    while (entries.next(entry)) {
        if (!split(entry, p)) {
            check = {Check::NOT_AN_OFFER, entry};
            break;
        }
        const QString name = QString::fromRawData(reinterpret_cast<const QChar *>(p[0].utf16()), p[0].size());
        bool same = false;
        if (!upperNames.isEmpty()) {
            same = upperNames.contains(Utils::toUpper(name));
        } else {
            for (QStringView before : std::span(names, named)) {
                if (Utils::sameUpper(
                        QString::fromRawData(reinterpret_cast<const QChar *>(before.utf16()), before.size()),
                        name)) {
                    same = true;
                    break;
                }
            }
        }
        if (same) {
            check = {Check::SAME_BIDDER, p[0]};
            break;
        }
        if (Utils::lessOrEqualZero(Utils::getdouble(p[1]))) {
            check = {Check::AMOUNT, p[1]};
            break;
        }
        if (Utils::lessOrEqualZero(Utils::getdouble(p[2]))) {
            check = {Check::QTY_ORI, p[2]};
            break;
        }
        if (p[3] != QLatin1StringView("yes") && p[3] != QLatin1StringView("no")) {
            const QString lower = p[3].toString().toLower();
            if (lower != QLatin1String("yes") && lower != QLatin1String("no")) {
                check = {Check::PRICE_EACH, p[3]};
                break;
            }
        }
        if (Utils::getint(p[4]) < 0) {
            check = {Check::SEQ_NO, p[4]};
            break;
        }
        if (!upperNames.isEmpty()) {
            upperNames.insert(Utils::toUpper(name));
        } else if (named < FEW) {
            names[named++] = p[0];
        } else {
            for (QStringView n : names)
                upperNames.insert(Utils::toUpper(n.toString()));
            upperNames.insert(Utils::toUpper(name));
        }
    }
    keep(lot, check.fault == Check::NONE ? frame : frame.first(entry.utf16() - frame.utf16()));
    return check;
}

void OfferApplier::apply(Lot &lot, QStringView frame)
{
    RecordFields entries(frame, u'|');
    QStringView entry;
    QStringView p[5];
    while (entries.next(entry)) {
        split(entry, p);
        // No offer of this bidder yet: added as Lot::addOffer adds a new one.
        lot.addOffer(std::make_shared<OneOffer>(lot.lotNo, names.get(p[0]), Utils::getdouble(p[1]),
                                                Utils::getdouble(p[2]), priceEachOf(p[3]),
                                                Utils::getint(p[4]), QString()));
    }
}
