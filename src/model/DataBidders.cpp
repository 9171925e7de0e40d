// Registered, logged-in and on-behalf bidders of the model.
#include "Data.h"

#include "ModelLog.h"
#include "RecordFields.h"
#include "TextBlock.h"
#include "Tokenizer.h"
#include "Utils.h"

static bool equalsIgnoreCase(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

Data::BidderPtr Data::parseBidderRecord(const QString &record, const BidderPtr *previous, QString *upperName,
                                        quint32 *filled)
{
    QStringView raw[BIDDER_RECORD_FIELDS];
    if (RecordFields(record, u'|').split(raw, BIDDER_RECORD_FIELDS) < BIDDER_RECORD_FIELDS)
        return nullptr;
    if (filled) {
        *filled = 0;
        for (int k = 0; k < BIDDER_RECORD_FIELDS; ++k) {
            if (!raw[k].isEmpty())
                *filled |= quint32(1) << k;
        }
    }
    static const BidderData blank;
    const BidderData *before = previous ? previous->get() : nullptr;
    enum Take : char { BEFORE, NUL, EMPTY, COPY };
    // The fields that do not keep the bidder's default, and how each is taken.
    struct Todo
    {
        char field;
        Take take;
        // The text to copy (plain members: the list is not initialized).
        int size;
        const QChar *units;
    };
    Todo todo[BIDDER_RECORD_FIELDS];
    int n = 0;
    qsizetype units = 0;
    qsizetype copies = 0;
    for (int k = 0; k < BIDDER_RECORD_FIELDS; ++k) {
        QString BidderData::*const member = BIDDER_FIELDS[k];
        const QString &initial = blank.*member;
        const QStringView field = raw[k];
        // Most fields have nothing to trim.
        const QStringView value =
            field.isEmpty() || (field.front().unicode() > 0x20 && field.back().unicode() > 0x20)
                ? field
                : Utils::trim(field);
        if (value.isEmpty()) {
            // In a list, a field stays null as long as every record so far left it empty, as the
            // texts shared with the record before always did.
            const bool null = previous && (!before || (before->*member).isNull()) && field.isEmpty();
            if (!null)
                todo[n++] = {char(k), EMPTY, 0, nullptr};
            else if (!initial.isNull())
                todo[n++] = {char(k), NUL, 0, nullptr};
        } else if (before && RecordFields::same(value, before->*member)) {
            const QString &same = before->*member;
            // (The same units as the default: nothing to write.)
            if (same.data_ptr().data() != initial.data_ptr().data() || same.size() != initial.size())
                todo[n++] = {char(k), BEFORE, 0, nullptr};
        } else if (!RecordFields::same(value, initial)) {
            // (A text equal to the default keeps the default's copy.)
            todo[n++] = {char(k), COPY, int(value.size()), value.data()};
            units += value.size();
            ++copies;
        }
    }
    // The name's upper-cased form (the key of the indexes by name) joins them when it differs and is
    // plain ASCII; any other text takes the general upper-casing.
    bool upperInBlock = false;
    if (upperName) {
        const QStringView name = Utils::trim(raw[0]);
        bool ascii = true;
        for (QChar c : name) {
            ascii = ascii && c.unicode() < 0x80;
            upperInBlock = upperInBlock || char16_t(c.unicode() - u'a') < 26;
        }
        upperInBlock = upperInBlock && ascii;
        if (upperInBlock) {
            units += name.size();
            ++copies;
        }
    }
    // The bidder's own texts share one allocation.
    TextBlock texts(units, copies);
    // Every member of a bidder has its initializer: no need to zero the object first.
    auto b = std::make_shared_for_overwrite<BidderData>();
    for (int i = 0; i < n; ++i) {
        QString BidderData::*const member = BIDDER_FIELDS[int(todo[i].field)];
        QString &field = (*b).*member;
        switch (todo[i].take) {
        case BEFORE:
            field = QString(before->*member);
            break;
        case NUL:
            field = QString();
            break;
        case EMPTY:
            field = QStringLiteral("");
            break;
        case COPY:
            field = texts.add(QStringView(todo[i].units, todo[i].size));
            break;
        }
    }
    if (upperName)
        *upperName = upperInBlock ? texts.addAsciiUpper(b->biddername) : Utils::toUpper(b->biddername);
    return b;
}

QString Data::maskBidderRecord(const QString &record)
{
    // Password (2), card number (17) and security answer (22), counted from 1.
    static constexpr int secretFields[] = {1, 16, 21};
    QStringList fields = record.split(DL);
    for (int idx : secretFields) {
        if (idx < fields.size())
            fields[idx] = QStringLiteral("****");
    }
    return fields.join(DL);
}

bool Data::isGuestStatus(const QString &status)
{
    const QString s = Utils::trim(status).toUpper();
    return s == QLatin1String("P") || s == QLatin1String("G");
}

int Data::regBidderListIndex(const QString &upperName) const
{
    for (qsizetype i = 0; i < vtRegBidders.size(); ++i) {
        if (vtRegBidders[i]->biddername.toUpper() == upperName)
            return static_cast<int>(i);
    }
    return -1;
}

int Data::addRegBidder(const QString &record)
{
    std::lock_guard guard(mutex);
    if (!hasRegBidderList)
        return -1;
    BidderPtr bidder = parseBidderRecord(record);
    if (!bidder) {
        ModelLog::line(QStringLiteral("addRegBidder: invalid bidder record: ") + maskBidderRecord(record));
        return -1;
    }
    const QString key = bidder->biddername.toUpper();
    // A bidder already registered is replaced, never listed twice.
    if (htRegBidders.contains(key)) {
        const int old = regBidderListIndex(key);
        if (old >= 0)
            vtRegBidders.removeAt(old);
    }
    const int at = Utils::positionNewRegBidder(vtRegBidders, *bidder);
    vtRegBidders.insert(at, bidder);
    htRegBidders.insert(key, bidder);
    return at;
}

int Data::updateRegBidder(const QString &record)
{
    std::lock_guard guard(mutex);
    BidderPtr bidder = parseBidderRecord(record);
    if (!bidder) {
        ModelLog::line(QStringLiteral("updateRegBidder: invalid bidder record: ") + maskBidderRecord(record));
        return -1;
    }
    const QString key = bidder->biddername.toUpper();
    const int listIdx = regBidderListIndex(key);
    const BidderPtr old = htRegBidders.value(key);
    if (listIdx < 0)
        ModelLog::line(QStringLiteral("updateRegBidder: bidder not found in Vector vtRegBidders"));
    if (!old)
        ModelLog::line(QStringLiteral("updateRegBidder: bidder not found in HashTable htRegBidders"));
    if (listIdx < 0)
        return -1;
    const QString oldStatus = vtRegBidders[listIdx]->status;
    vtRegBidders[listIdx] = bidder;
    htRegBidders.insert(key, bidder);
    if (getIndexForLoggedInBidder(bidder->biddername) >= 0) {
        const bool wasGuest = isGuestStatus(oldStatus);
        const bool isGuest = isGuestStatus(bidder->status);
        if (wasGuest && !isGuest)
            --guestCount;
        else if (!wasGuest && isGuest)
            ++guestCount;
    }
    return listIdx;
}

QString Data::changeBidderStatusBulk(const QString &text, QList<BidderPtr> &changed)
{
    std::lock_guard guard(mutex);
    Tokenizer entries(text, DL);
    while (std::optional<QString> entry = entries.nextToken()) {
        Tokenizer parts(*entry, DL2);
        const std::optional<QString> name = parts.nextToken();
        const std::optional<QString> status = parts.nextToken();
        if (!name || !status)
            continue;
        BidderPtr bidder = getBidderData(*name);
        if (!bidder)
            continue;
        const bool wasGuest = isGuestStatus(bidder->status);
        bidder->status = Utils::trim(*status);
        changed.append(bidder);
        if (getIndexForLoggedInBidder(bidder->biddername) >= 0) {
            const bool isGuest = isGuestStatus(bidder->status);
            if (wasGuest && !isGuest)
                --guestCount;
            else if (!wasGuest && isGuest)
                ++guestCount;
        }
    }
    return {};
}

Data::BidderPtr Data::getBidderData(const QString &name) const
{
    std::lock_guard guard(mutex);
    return htRegBidders.value(Utils::trim(name).toUpper());
}

int Data::sortedIndexOf(const QStringList &list, const QString &name, bool &found)
{
    const QString key = name.toUpper();
    int lo = 0;
    int hi = static_cast<int>(list.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = key.compare(list[mid].toUpper());
        if (c == 0) {
            found = true;
            return mid;
        }
        if (c > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    found = false;
    return lo;
}

int Data::addBidder(const QString &name)
{
    std::lock_guard guard(mutex);
    const QString n = Utils::trim(name);
    bool found = false;
    const int idx = sortedIndexOf(vtBidders, n, found);
    if (!found) {
        vtBidders.insert(idx, n);
        updateGuestCount(n, QStringLiteral("in"));
    }
    return idx;
}

int Data::removeBidder(const QString &name)
{
    std::lock_guard guard(mutex);
    const QString n = Utils::trim(name);
    bool found = false;
    const int idx = sortedIndexOf(vtBidders, n, found);
    if (!found)
        return -1;
    vtBidders.removeAt(idx);
    updateGuestCount(n, QStringLiteral("out"));
    return idx;
}

void Data::removeAllBidders()
{
    std::lock_guard guard(mutex);
    nbBiddersAll = 0;
    vtBidders.clear();
    guestCount = 0;
}

int Data::addBidderOB(const QString &name)
{
    std::lock_guard guard(mutex);
    const QString n = Utils::trim(name);
    bool found = false;
    const int idx = sortedIndexOf(vtOBBidders, n, found);
    if (!found)
        vtOBBidders.insert(idx, n);
    return idx;
}

int Data::removeBidderOB(const QString &name)
{
    std::lock_guard guard(mutex);
    bool found = false;
    const int idx = sortedIndexOf(vtOBBidders, Utils::trim(name), found);
    if (!found)
        return -1;
    vtOBBidders.removeAt(idx);
    return idx;
}

int Data::getIndexForLoggedInBidder(const QString &name) const
{
    std::lock_guard guard(mutex);
    bool found = false;
    const int idx = sortedIndexOf(vtBidders, Utils::trim(name), found);
    return found ? idx : -1;
}

int Data::getIndexForLoggedInBidder2(const QString &name) const
{
    std::lock_guard guard(mutex);
    if (!hasBidders2)
        return -1;
    bool found = false;
    const int idx = sortedIndexOf(vtBidders2, Utils::trim(name), found);
    return found ? idx : -1;
}

void Data::updateGuestCount(const QString &name, const QString &direction)
{
    std::lock_guard guard(mutex);
    if (vtBidders.isEmpty()) {
        guestCount = 0;
        return;
    }
    const BidderPtr bidder = getBidderData(name);
    if (!bidder || !isGuestStatus(bidder->status))
        return;
    if (equalsIgnoreCase(direction, QStringLiteral("in")))
        ++guestCount;
    else
        --guestCount;
}

bool Data::isInBehalfList(const QString &name) const
{
    std::lock_guard guard(mutex);
    bool found = false;
    sortedIndexOf(vtOBBidders, name, found);
    return found;
}

bool Data::isInternetBidder(const QString &name) const
{
    std::lock_guard guard(mutex);
    if (name.isEmpty())
        return false;
    if (isNumericBidder)
        return getBidderData(name) != nullptr;
    return Utils::isLetter(name.at(0)) && !equalsIgnoreCase(name, QStringLiteral("On Site")) &&
           !isInBehalfList(name) && getBidderData(name) != nullptr;
}

bool Data::isOnSiteBuyer(const QString &name) const
{
    std::lock_guard guard(mutex);
    if (name.isEmpty())
        return false;
    if (equalsIgnoreCase(name, QStringLiteral("On Site")))
        return true;
    const QString invalid =
        isNumericBidder ? Utils::validNumericOnSiteBuyerID(name) : Utils::validOnSiteBuyerID(name);
    return invalid.isEmpty() && !isInternetBidder(name) && !isInBehalfList(name) &&
           getBidderData(name) == nullptr;
}
