#include "GroupsScript.h"

#include "RingScript.h"
#include "Utils.h"

#include <algorithm>
#include <optional>

namespace {

const QString DL = QStringLiteral("|");
const QString DL2 = QStringLiteral(",");

QString code(char16_t c)
{
    return QString(QChar(c));
}

bool isSold(const QString &status)
{
    return Utils::sameText(status, QStringLiteral("SOLD")) ||
           Utils::sameText(status, QStringLiteral("(SOLD)"));
}

} // namespace

GroupsScript::GroupsScript(std::shared_ptr<RingScript> ringScript, QString auctioneerName)
    : ring(std::move(ringScript)), auctioneer(std::move(auctioneerName))
{}

void GroupsScript::setRing(std::shared_ptr<RingScript> ringScript)
{
    std::lock_guard lock(mutex);
    ring = std::move(ringScript);
}

bool GroupsScript::handles(char16_t c)
{
    switch (c) {
    case 0x88: // define a group
    case 0x89: // undo a group
    case 0x90: // the choice minimum
    case 0xA3: // memorize
    case 0xA4: // recall a group
    case 0xA5: // recall a set
    case 0xA6: // forget a memorized group or set
    case 0xAB: // bulk lot action
        return true;
    default:
        return false;
    }
}

QStringList GroupsScript::refusal(const QString &text)
{
    return {QStringLiteral("L") + text};
}

void GroupsScript::loadState(const AuctionStateBuilder &state)
{
    std::lock_guard lock(mutex);
    groups.clear();
    memorized.clear();
    memorizedOrder.clear();
    for (const AuctionStateBuilder::LotDesc &d : state.lots) {
        if (!d.grLotNo.isEmpty() && Utils::getint(d.grNbLots) > 0) {
            Group &g = groups[d.grLotNo.toUpper()];
            g.lots.append(d.lotNo);
            g.priceEachLot = d.grIsPriceEach;
            g.choiceType = d.grChoiceLotType;
            g.minimum = std::max(1, Utils::getint(d.grMinNbLotsToSelect));
            g.priceEachItem = d.isPriceEach;
        }
        if (!d.headLotNoGroupOrSet.isEmpty()) {
            const QString key = d.headLotNoGroupOrSet.toUpper();
            if (!memorized.contains(key)) {
                memorizedOrder.append(d.headLotNoGroupOrSet);
                memorized[key].type = d.typeOfGroupOrSetFile;
            }
            memorized[key].definition.lots.append(d.lotNo);
        }
    }
}

void GroupsScript::applyTo(AuctionStateBuilder &state) const
{
    std::lock_guard lock(mutex);
    for (AuctionStateBuilder::LotDesc &d : state.lots) {
        d.grLotNo.clear();
        d.grNbLots = QStringLiteral("0");
        d.grIsPriceEach = QStringLiteral("yes");
        d.grChoiceLotType.clear();
        d.grMinNbLotsToSelect = QStringLiteral("1");
        d.typeOfGroupOrSetFile.clear();
        d.headLotNoGroupOrSet.clear();
        d.nbLotsGroupOrSet = QStringLiteral("0");
        if (const QString head = liveGroupOf(d.lotNo); !head.isEmpty()) {
            const Group &g = groups.value(head.toUpper());
            d.grLotNo = g.lots.first();
            d.grNbLots = Utils::decimal(g.lots.size());
            d.grIsPriceEach = g.priceEachLot;
            d.grChoiceLotType = g.choiceType;
            d.grMinNbLotsToSelect = Utils::decimal(g.minimum);
        }
        if (const QString head = memorizedHeadOf(d.lotNo); !head.isEmpty()) {
            const Memorized &m = memorized.value(head.toUpper());
            d.typeOfGroupOrSetFile = m.type;
            d.headLotNoGroupOrSet = m.definition.lots.first();
            d.nbLotsGroupOrSet = Utils::decimal(m.definition.lots.size());
        }
    }
}

QStringList GroupsScript::groupLots(const QString &headLotNo) const
{
    std::lock_guard lock(mutex);
    return groups.value(headLotNo.toUpper()).lots;
}

QStringList GroupsScript::memorizedLots(const QString &headLotNo) const
{
    std::lock_guard lock(mutex);
    return memorized.value(headLotNo.toUpper()).definition.lots;
}

bool GroupsScript::liveGroup(const QString &headLotNo, QStringList &lots, QString &choiceType,
                             int &minimum) const
{
    std::lock_guard lock(mutex);
    const auto it = groups.constFind(headLotNo.toUpper());
    if (it == groups.cend() || !Utils::sameText(it->lots.value(0), headLotNo))
        return false;
    lots = it->lots;
    choiceType = it->choiceType;
    minimum = it->minimum;
    return true;
}

void GroupsScript::splitGroup(const QString &headLotNo, const QList<Split> &parts)
{
    std::lock_guard lock(mutex);
    const auto it = groups.find(headLotNo.toUpper());
    if (it == groups.end())
        return;
    const Group old = *it;
    groups.erase(it);
    for (const Split &part : parts) {
        if (part.lots.size() < 2)
            continue;
        Group g = old;
        g.lots = part.lots;
        g.choiceType = part.choiceType;
        g.minimum = part.minimum;
        groups.insert(part.lots.first().toUpper(), g);
    }
}

QString GroupsScript::liveGroupOf(const QString &lotNo) const
{
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        for (const QString &no : it->lots)
            if (Utils::sameText(no, lotNo))
                return it->lots.first();
    return QString();
}

QString GroupsScript::memorizedHeadOf(const QString &lotNo) const
{
    for (auto it = memorized.cbegin(); it != memorized.cend(); ++it)
        for (const QString &no : it->definition.lots)
            if (Utils::sameText(no, lotNo))
                return it->definition.lots.first();
    return QString();
}

QStringList GroupsScript::answer(const QString &request)
{
    std::lock_guard lock(mutex);
    if (request.isEmpty() || !ring)
        return {};
    const QString body = request.mid(1);
    switch (request.at(0).unicode()) {
    case 0x88:
        return defineGroup(body);
    case 0x89:
        return undoGroup(Utils::trim(body));
    case 0x90:
        return setMinimum(body);
    case 0xA3:
        return memorize(body);
    case 0xA4:
        return recall(Utils::trim(body), false);
    case 0xA5:
        return recall(Utils::trim(body), true);
    case 0xA6:
        return unMemorize(Utils::trim(body));
    case 0xAB:
        return lotAction(body);
    default:
        return {};
    }
}

QString GroupsScript::readDefinition(const QStringList &f, Group &group) const
{
    // f: flag | lots, | price each lot | price each item | choice type | minimum |
    group = Group();
    group.priceEachLot =
        Utils::sameText(f.value(2), QStringLiteral("yes")) ? QStringLiteral("yes") : QStringLiteral("no");
    group.priceEachItem =
        Utils::sameText(f.value(3), QStringLiteral("yes")) ? QStringLiteral("yes") : QStringLiteral("no");
    group.choiceType = Utils::trim(f.value(4));
    group.minimum = group.choiceType.isEmpty() ? 1 : Utils::getint(f.value(5));
    if (group.minimum <= 0)
        return QStringLiteral("Invalid Minimum number of lots to select.");
    for (const QString &raw : f.value(1).split(DL2)) {
        const QString lotNo = Utils::trim(raw);
        if (lotNo.isEmpty())
            break;
        RingScript::LotState lot;
        if (!ring->lotState(lotNo, lot))
            return QStringLiteral("This lot number does not exist, cannot define group: ") + lotNo;
        if (!lot.status.isEmpty())
            return QStringLiteral("This lot cannot be part of a group, it is SOLD, PASSED or REM: ") + lotNo;
        if (group.lots.contains(lot.lotNo, Qt::CaseInsensitive))
            return QStringLiteral("Lot ") + lotNo + QStringLiteral(" is listed more than once.");
        group.lots.append(lot.lotNo);
    }
    if (group.lots.size() < 2)
        return QStringLiteral("Cannot create group with less than 2 lots.");
    if (group.minimum > group.lots.size())
        return QStringLiteral("Invalid Minimum number of lots to select. Must be between 1 and ") +
               Utils::decimal(group.lots.size()) + QStringLiteral(".");
    return QString();
}

QStringList GroupsScript::defineGroup(const QString &body)
{
    const QStringList f = body.split(DL);
    Group group;
    if (const QString error = readDefinition(f, group); !error.isEmpty())
        return refusal(error);
    const QString head = group.lots.first();
    const QString existing = liveGroupOf(head);
    if (!existing.isEmpty()) {
        // A redefinition: the same lots, in the same order, still open.
        const Group &old = groups.value(existing.toUpper());
        QStringList a, b;
        for (const QString &no : old.lots)
            a.append(no.toUpper());
        for (const QString &no : std::as_const(group.lots))
            b.append(no.toUpper());
        if (a != b)
            return refusal(
                QStringLiteral("Error redefining group starting at lot ") + existing +
                QStringLiteral(": the new group and the existing group are not made of the same lots."));
    }
    for (const QString &no : std::as_const(group.lots)) {
        const QString other = liveGroupOf(no);
        if (!other.isEmpty() && !Utils::sameText(other, existing))
            return refusal(QStringLiteral("Lot ") + no +
                           QStringLiteral(" already belongs to the group starting at lot ") + other +
                           QStringLiteral("."));
    }
    groups.insert(head.toUpper(), group);
    for (const QString &no : std::as_const(group.lots))
        ring->editLot(no, [&](RingScript::LotState &lot) { lot.isPriceEach = group.priceEachItem; });
    // "7": the server sells the group at once; the console starts the sale from this answer.
    if (f.value(0).startsWith(QLatin1Char('7')))
        ring->answer(QStringLiteral("7") + head);
    return {code(0x88) + body};
}

QStringList GroupsScript::undoGroup(const QString &head)
{
    const auto it = groups.find(head.toUpper());
    if (it == groups.end())
        return refusal(QStringLiteral("Group has 0 lot, cannot undo the group starting at lot: ") + head);
    const QString stored = it->lots.first();
    groups.erase(it);
    return {code(0x89) + stored};
}

QStringList GroupsScript::setMinimum(const QString &body)
{
    const QStringList f = body.split(DL);
    const auto it = groups.find(Utils::trim(f.value(0)).toUpper());
    const int n = Utils::getint(f.value(1));
    if (it == groups.end() || it->choiceType.isEmpty() || n < 1 || n > it->lots.size())
        return {};
    it->minimum = n;
    return {code(0x90) + it->lots.first() + DL + Utils::decimal(n) + DL};
}

QStringList GroupsScript::memorize(const QString &body)
{
    const QStringList f = body.split(DL);
    Group group;
    if (const QString error = readDefinition(f, group); !error.isEmpty())
        return refusal(QStringLiteral("Error in Memorize Group, ") + error);
    for (const QString &no : std::as_const(group.lots))
        if (!memorizedHeadOf(no).isEmpty())
            return refusal(QStringLiteral("Error in Memorize Group, lot ") + no +
                           QStringLiteral(" already belongs to a Group or Set."));
    const QString head = group.lots.first();
    memorizedOrder.append(head);
    memorized.insert(head.toUpper(), Memorized{QStringLiteral("G"), group});
    return {code(0xA3) + QStringLiteral("G") + DL + Utils::decimal(group.lots.size()) + DL +
            group.lots.join(DL) + DL};
}

QStringList GroupsScript::unMemorize(const QString &head)
{
    const auto it = memorized.find(head.toUpper());
    if (it == memorized.end())
        return refusal(QStringLiteral("Cannot UnMemorize group, Group or Set not defined."));
    const QString stored = it->definition.lots.first();
    memorized.erase(it);
    memorizedOrder.removeIf([&](const QString &h) { return Utils::sameText(h, stored); });
    return {code(0xA6) + stored};
}

QStringList GroupsScript::recall(const QString &head, bool isSet)
{
    const auto it = memorized.constFind(head.toUpper());
    if (it == memorized.cend())
        return refusal(QStringLiteral("Cannot recall, Group or Set not defined."));
    const Memorized m = *it;
    const bool setType = Utils::sameText(m.type, QStringLiteral("S"));
    if (setType != isSet)
        return refusal(QStringLiteral("Cannot recall, the lots at ") + m.definition.lots.first() +
                       (isSet ? QStringLiteral(" are not a Set.") : QStringLiteral(" are not a Group.")));
    QStringList lots;
    for (const QString &no : m.definition.lots) {
        RingScript::LotState lot;
        if (!ring->lotState(no, lot))
            continue; // deleted since
        if (!isSet && !lot.status.isEmpty())
            return refusal(QStringLiteral("Cannot recall the Group at lot ") + m.definition.lots.first() +
                           QStringLiteral(", lot ") + no + QStringLiteral(" is SOLD, PASSED or REM."));
        lots.append(lot.lotNo);
    }
    if (lots.size() < 2)
        return refusal(QStringLiteral("Cannot recall, fewer than 2 lots are left at ") +
                       m.definition.lots.first());
    // The lots leave the live groups they are in; a group is defined again from what was memorized.
    for (const QString &no : std::as_const(lots))
        if (const QString other = liveGroupOf(no); !other.isEmpty())
            groups.remove(other.toUpper());
    if (!isSet) {
        Group g = m.definition;
        g.lots = lots;
        g.minimum = std::min<int>(g.minimum, int(lots.size()));
        groups.insert(lots.first().toUpper(), g);
        for (const QString &no : std::as_const(lots))
            ring->editLot(no, [&](RingScript::LotState &lot) { lot.isPriceEach = g.priceEachItem; });
    }
    return assignment(m.type, lots);
}

QStringList GroupsScript::assignment(const QString &type, const QStringList &lots) const
{
    const QString head = lots.first();
    QStringList lines{code(0xA7) + head, type + DL + head + DL + Utils::decimal(lots.size()) + DL};
    for (const QString &no : lots) {
        RingScript::LotState l;
        ring->lotState(no, l);
        const QString groupHead = liveGroupOf(no);
        const Group g = groups.value(groupHead.toUpper());
        const bool inGroup = !groupHead.isEmpty();
        const QStringList record = {l.lotNo,
                                    l.title,
                                    l.estimation,
                                    l.html,
                                    l.smallimage,
                                    l.qty,
                                    l.isPriceEach,
                                    l.highBid,
                                    l.highBidder,
                                    l.asking,
                                    l.increment,
                                    l.status,
                                    l.reserve,
                                    l.reserve,
                                    l.largeimage,
                                    QStringLiteral("no"),
                                    QStringLiteral("1.0"),
                                    QString(),
                                    QString(),
                                    QStringLiteral("0.0"),
                                    QStringLiteral("0.0"),
                                    QStringLiteral("0.0"),
                                    inGroup ? g.lots.first() : QString(),
                                    inGroup ? Utils::decimal(g.lots.size()) : QStringLiteral("0"),
                                    inGroup ? g.priceEachLot : QStringLiteral("yes"),
                                    inGroup ? g.choiceType : QString(),
                                    inGroup ? Utils::decimal(g.minimum) : QStringLiteral("1"),
                                    QString(),
                                    QString(),
                                    QStringLiteral("false")};
        lines.append(record.join(DL) + DL);
        QStringList bids;
        for (const RingScript::Bid &b : l.bids)
            bids.append(b.bidder + DL2 + b.amount);
        lines.append(bids.join(DL));
        QStringList offers;
        int seq = 0;
        for (const RingScript::Bid &o : l.offers)
            offers.append(o.bidder + DL2 + o.amount + QStringLiteral(",1.0,yes,") + Utils::decimal(++seq));
        lines.append(offers.join(DL));
    }
    lines.append(QString()); // no totals change
    lines.append(Utils::decimal(ring->currentIndex()));
    const QString id = QStringLiteral("AGS");
    QStringList frames{code(0xA8) + Utils::decimal(lines.size()) + DL + id + DL};
    for (const QString &line : std::as_const(lines))
        frames.append(code(0xA9) + id + DL + line);
    return frames;
}

QStringList GroupsScript::lotAction(const QString &body)
{
    const QStringList f = body.split(DL);
    const QString action = Utils::trim(f.value(0));
    const QString login = Utils::trim(f.value(1));
    if (action.isEmpty() || !Utils::sameText(login, auctioneer))
        return {};
    // The lots: every lot, or the entries, a group's entry matching the group the server holds.
    QStringList lots;
    QStringList entries;
    const bool all = Utils::sameText(Utils::trim(f.value(2)), QStringLiteral("[ALLLOTS]"));
    if (all) {
        lots = ring->lotNumbers();
        entries.append(QStringLiteral("[ALLLOTS]"));
    } else {
        for (qsizetype i = 2; i < f.size(); ++i) {
            const QString entry = Utils::trim(f.at(i));
            if (entry.isEmpty())
                continue;
            QStringList parts = entry.split(DL2);
            if (Utils::sameText(parts.first(), QStringLiteral("[GROUP]")) ||
                Utils::sameText(parts.first(), QStringLiteral("[CHOICE]"))) {
                parts.removeFirst();
                QStringList stored = groups.value(liveGroupOf(parts.value(0)).toUpper()).lots;
                QStringList a, b;
                for (const QString &no : std::as_const(stored))
                    a.append(no.toUpper());
                for (const QString &no : std::as_const(parts))
                    b.append(Utils::trim(no).toUpper());
                if (a.isEmpty() || a != b)
                    return refusal(QStringLiteral(
                        "Received GROUP or CHOICE does not match the one stored on the server."));
                lots += stored;
            } else {
                RingScript::LotState lot;
                if (!ring->lotState(entry, lot))
                    return refusal(QStringLiteral("Lot ") + entry + QStringLiteral(" does not exist."));
                lots.append(lot.lotNo);
            }
            entries.append(entry);
        }
    }
    if (lots.isEmpty())
        return refusal(QStringLiteral("Error: no lots specified."));

    const bool delLots = Utils::sameText(action, QStringLiteral("DelLots"));
    const bool delBids = Utils::sameText(action, QStringLiteral("DelBids")) ||
                         Utils::sameText(action, QStringLiteral("DelBidsAndOffers"));
    const bool delOffers = Utils::sameText(action, QStringLiteral("DelOffers")) ||
                           Utils::sameText(action, QStringLiteral("DelBidsAndOffers"));
    std::optional<QString> status;
    if (Utils::sameText(action, QStringLiteral("StatusToPASS")))
        status = QStringLiteral("PASS");
    else if (Utils::sameText(action, QStringLiteral("StatusToREM")))
        status = QStringLiteral("REM");
    else if (Utils::sameText(action, QStringLiteral("StatusToSOLD")))
        status = QStringLiteral("SOLD");
    else if (Utils::sameText(action, QStringLiteral("StatusToBlank")) || delBids)
        status = QString();
    const bool cancelsSale =
        delLots || delBids || (status && !Utils::sameText(*status, QStringLiteral("SOLD")));

    // Only heads and lots outside groups carry the sale; a cancelled sale leaves the buyer's total.
    QStringList totals;
    for (const QString &no : std::as_const(lots)) {
        const QString head = liveGroupOf(no);
        if (!head.isEmpty() && !Utils::sameText(head, no))
            continue;
        RingScript::LotState lot;
        if (!ring->lotState(no, lot))
            continue;
        if (cancelsSale && isSold(lot.status))
            if (const auto t = ring->undoSale(no, lot.highBidder, lot.highBid))
                totals.append(lot.highBidder + DL2 + t->first);
        ring->editLot(no, [&](RingScript::LotState &l) {
            if (status &&
                (!Utils::sameText(*status, QStringLiteral("SOLD")) || l.status == QLatin1String("(SOLD)")))
                l.status = *status;
            if (delBids) {
                l.bids.clear();
                l.highBid = l.asking = l.increment = QStringLiteral("0.0");
                l.highBidder.clear();
            }
            if (delOffers)
                l.offers.clear();
        });
    }
    // Memorized groups with lots deleted or removed are forgotten.
    QStringList dropped;
    if (delLots || (status && Utils::sameText(*status, QStringLiteral("REM")))) {
        for (const QString &no : std::as_const(lots)) {
            const QString head = memorizedHeadOf(no);
            if (head.isEmpty())
                continue;
            memorized.remove(head.toUpper());
            memorizedOrder.removeIf([&](const QString &h) { return Utils::sameText(h, head); });
            dropped.append(head);
        }
    }
    if (delLots) {
        for (const QString &no : std::as_const(lots)) {
            if (const QString head = liveGroupOf(no); !head.isEmpty())
                groups.remove(head.toUpper());
            ring->removeLot(no);
        }
    }
    return {code(0xAB) + Utils::decimal(ring->currentIndex()) + DL + totals.join(QStringLiteral("!")) + DL +
            dropped.join(DL2) + DL + action + DL + login + DL + entries.join(DL) + DL};
}
