// RingScript: the server's answer to each request of the console.
#include "RingScript.h"

#include "Utils.h"

namespace {

const QString DL = QStringLiteral("|");

bool isGuest(const QString &status)
{
    const QString s = Utils::trim(status).toUpper();
    return s == QLatin1String("G") || s == QLatin1String("P");
}

} // namespace

QStringList RingScript::answer(const QString &request)
{
    std::lock_guard lock(mutex);
    return answerLocked(request);
}

void RingScript::answerAndSend(const QString &request, const Sender &send)
{
    // Sent while the model is locked, so that no Internet bid made after this change leaves first.
    std::lock_guard lock(mutex);
    const QStringList answers = answerLocked(request);
    if (!answers.isEmpty())
        send(answers);
}

QStringList RingScript::answerLocked(const QString &request)
{
    if (request.isEmpty())
        return {};
    const QChar code = request.at(0);
    const QString body = request.mid(1);
    switch (code.unicode()) {
    case '7':
    case '8':
    case 'q':
    case 'a':
    case ']':
    case 'H':
    case 'F':
    case '@':
    case 'p':
    case 'x':
    case 'C':
    case 'D':
    case '.':
    case 'E':
    case 0x84:
    case ':':
    case '/':
    case '&':
    case '!':
        return answerRing(code, body.split(DL), request);
    default:
        return answerAuction(code, body);
    }
}

bool RingScript::sameAuctioneer(const QString &name, const QString &password) const
{
    return Utils::sameText(name, auctioneer) && (!auctioneerPassword || password == *auctioneerPassword);
}

QStringList RingScript::answerRing(QChar code, const QStringList &f, const QString &request)
{
    const auto it = lots.find(Utils::trim(f.value(0)).toUpper());
    if (it == lots.end())
        return {};
    LotState &lot = *it;
    switch (code.unicode()) {
    case '7': // lot
        if (finished)
            return {};
        current = lot.lotNo;
        stopBids = false; // a new lot opens with bids allowed, as the console assumes
        return {QStringLiteral("7") + lot.lotNo};
    case '8':
    case 'q':
    case 'a': { // lot | high bid | high bidder |
        // Only the lot being sold, at the high bid the server holds.
        if (!Utils::sameText(lot.lotNo, current) || !lot.status.isEmpty() ||
            !Utils::equal(amount(f.value(1)), amount(lot.highBid)) ||
            !Utils::sameText(f.value(2), lot.highBidder))
            return {};
        lot.status = code == 'a'   ? QStringLiteral("PASS")
                     : code == 'q' ? QStringLiteral("(SOLD)")
                                   : QStringLiteral("SOLD");
        QString total = QStringLiteral("0.0");
        QString limit = QStringLiteral("0");
        if (code != 'a') {
            const auto b = bidders.find(lot.highBidder.toUpper());
            if (b != bidders.end()) {
                b->totalPurchases += std::max(0.0, amount(lot.highBid));
                total = number(b->totalPurchases);
                limit = b->creditLimit;
            }
        }
        return {QString(code) + lot.lotNo + DL + lot.highBid + DL + lot.highBidder + DL + total + DL + limit +
                DL + auctioneer + DL};
    }
    case ']': // lot | bid | buyer | new asking | new increment |
        return floorBid(lot, f.value(1), f.value(2), f.value(3), f.value(4));
    case 'H':   // lot | bid | buyer |
    case 'F': { // lot | bid | on-behalf or offer bidder |
        const QString asking = nextAsking(lot, amount(f.value(1)));
        return floorBid(lot, f.value(1), f.value(2), asking, nextIncrement(lot, amount(asking)));
    }
    case '@': // lot | bid | bidder | new asking | new increment |
        return floorBid(lot, f.value(1), f.value(2), f.value(3), f.value(4));
    case 'p': // lot | high bid | high bidder | name | password |: the floor takes the Internet bid's amount
        if (!sameAuctioneer(f.value(3), f.value(4)))
            return {};
        return floorPriority(lot, f.value(1), f.value(2));
    case 'x': // lot | amount | present buyer | new buyer |
        return buyerChange(lot, f.value(1), f.value(2), f.value(3));
    case 'C': // lot | asking
        lot.asking = Utils::trim(f.value(1));
        return {request};
    case 'D': // lot | increment
        lot.increment = Utils::trim(f.value(1));
        return {request};
    case '.': // lot | asking | increment
        lot.asking = Utils::trim(f.value(1));
        lot.increment = Utils::trim(f.value(2));
        return {request};
    case 'E': // lot | reserve
        lot.reserve = Utils::trim(f.value(1));
        return {request};
    case 0x84: // lot | quantity | price each | ; the answer adds the lot's page
        lot.qty = Utils::trim(f.value(1));
        lot.isPriceEach = Utils::trim(f.value(2));
        return {QString(code) + lot.lotNo + DL + lot.qty + DL + lot.isPriceEach + DL + lot.html};
    case ':':
        return lotData(lot);
    case '/': // lot | name | password |
        return sameAuctioneer(f.value(1), f.value(2)) ? undoStatus(lot) : QStringList{};
    case '&': // lot | high bid | high bidder | name | password |
        return sameAuctioneer(f.value(3), f.value(4)) ? undoBid(lot, f) : QStringList{};
    case '!': { // lot | bidder | amount | name | password |
        if (!sameAuctioneer(f.value(3), f.value(4)))
            return {};
        for (qsizetype i = 0; i < lot.offers.size(); ++i) {
            const Bid &o = lot.offers.at(i);
            if (Utils::sameText(o.bidder, f.value(1)) && Utils::equal(amount(o.amount), amount(f.value(2)))) {
                lot.offers.removeAt(i);
                return {QStringLiteral("!") + lot.lotNo + DL + f.value(1) + DL + f.value(2) + DL};
            }
        }
        return {};
    }
    default:
        return {};
    }
}

QStringList RingScript::floorPriority(LotState &lot, const QString &bid, const QString &bidder)
{
    // Only while the Internet bidder the auctioneer saw still holds that high bid.
    if (!biddingOpen(lot) || lot.bids.isEmpty() || !Utils::equal(amount(bid), amount(lot.highBid)) ||
        !Utils::sameText(bidder, lot.highBidder) || Utils::sameText(bidder, QStringLiteral("On Site")))
        return {};
    return {placeBid(lot, lot.highBid, QStringLiteral("On Site"))};
}

QStringList RingScript::buyerChange(LotState &lot, const QString &bid, const QString &present,
                                    const QString &buyer)
{
    if (Utils::trim(buyer).isEmpty())
        return {};
    for (qsizetype i = 0; i < lot.bids.size(); ++i) {
        Bid &b = lot.bids[i];
        if (!Utils::sameText(b.bidder, present) || !Utils::equal(amount(b.amount), amount(bid)))
            continue;
        b.bidder = buyer;
        if (i == 0)
            lot.highBidder = buyer;
        return {QStringLiteral("x") + lot.lotNo + DL + bid + DL + present + DL + buyer + DL};
    }
    return {};
}

QStringList RingScript::undoStatus(LotState &lot)
{
    if (lot.status.isEmpty())
        return {};
    // A sale undone takes the hammer price off the buyer's purchases; a pass has no buyer ("-1").
    QString bidder = QStringLiteral("-1");
    QString total = QStringLiteral("-1");
    QString limit = QStringLiteral("-1");
    const bool sold = lot.status.contains(QLatin1String("SOLD"));
    const auto b = bidders.find(lot.highBidder.toUpper());
    if (sold && b != bidders.end()) {
        b->totalPurchases = std::max(0.0, b->totalPurchases - std::max(0.0, amount(lot.highBid)));
        bidder = b->name;
        total = number(b->totalPurchases);
        limit = b->creditLimit;
    }
    lot.status.clear();
    return {QStringLiteral("/") + lot.lotNo + DL + bidder + DL + total + DL + limit + DL + lot.lotNo + DL};
}

QStringList RingScript::undoBid(LotState &lot, const QStringList &f)
{
    // Only the high bid of an open lot, and only the one the auctioneer saw.
    if (!lot.status.isEmpty() || lot.bids.isEmpty() ||
        !Utils::equal(amount(f.value(1)), amount(lot.highBid)) ||
        !Utils::sameText(f.value(2), lot.highBidder))
        return {};
    const Bid undone = lot.bids.takeFirst();
    lot.highBid = lot.bids.isEmpty() ? QStringLiteral("0.0") : lot.bids.first().amount;
    lot.highBidder = lot.bids.isEmpty() ? QString() : lot.bids.first().bidder;
    lot.asking = undone.amount; // the amount undone is asked again
    QString record = QStringLiteral("&") + lot.lotNo + DL + lot.highBid + DL + lot.highBidder + DL +
                     lot.asking + DL + lot.increment + DL;
    for (const Bid &b : std::as_const(lot.bids))
        record += b.bidder + QLatin1Char(',') + b.amount + DL;
    return {record};
}

QStringList RingScript::lotData(const LotState &lot) const
{
    // The lot page's fields; the console uses 1, 2, 3, 5, 15, 16 and 17 to build the page's address.
    const QStringList fields{
        lot.lotNo,      lot.title,      lot.estimation,  lot.html,
        lot.smallimage, lot.qty,        lot.isPriceEach, lot.highBid,
        lot.highBidder, lot.asking,     lot.increment,   lot.status,
        lot.reserve,    lot.largeimage, QString(),       base ? base->catalogName : QString(),
        lot.reserve};
    return {QStringLiteral(":") + fields.join(DL) + DL};
}

QString RingScript::bidderOutMessage(const QStringList &names) const
{
    return QStringLiteral("v") + Utils::decimal(loggedIn.size()) + DL + DL + names.join(QLatin1Char(','));
}

QStringList RingScript::answerAuction(QChar code, const QString &body)
{
    switch (code.unicode()) {
    case 0xCC: // "true" or "false"
        stopBids = Utils::sameText(body, QStringLiteral("true"));
        return {QString(code) + body};
    case 0xD1: // "yes" or "no"
        nao = Utils::sameText(body, QStringLiteral("yes"));
        return {QString(code) + body};
    case 0xA1: { // milliseconds, 0 for none: every console shows it
        const qint64 ms = Utils::getlong(body);
        if (ms < 0)
            return {};
        timeLeft = Utils::decimal(ms);
        return {QString(code) + timeLeft};
    }
    case 'W': // to every auctioneer, this one too (the image shown, the mouse-over lists cleared)
        return body.isEmpty() ? QStringList{} : QStringList{body};
    case 'o': { // sub-code 'a' and "yes" or "no": the auction's increment table on or off
        const QString value = body.mid(1);
        if (!body.startsWith(QLatin1Char('a')) ||
            (!Utils::sameText(value, QStringLiteral("yes")) && !Utils::sameText(value, QStringLiteral("no"))))
            return {};
        incMap.useIncMap = Utils::sameText(value, QStringLiteral("yes"));
        return {QString(code) + body};
    }
    case 0xAF: { // text for the guests: they are logged out
        QStringList guests;
        for (const QString &name : std::as_const(loggedIn))
            if (isGuest(bidders.value(name.toUpper()).status))
                guests.append(name);
        if (guests.isEmpty())
            return {};
        for (const QString &name : std::as_const(guests))
            loggedIn.removeAll(name);
        return {bidderOutMessage(guests)};
    }
    case 0xB0:
        guestLoginAllowed = false;
        return {QString(code)};
    case 'b':
        if (finished)
            return {};
        finished = true;
        current.clear();
        loggedIn.clear();
        return {QStringLiteral("b")};
    case 'N': { // name | password | : the pages are made, every bidder and the auctioneer logged out
        const QStringList f = body.split(DL);
        if (!sameAuctioneer(f.value(0), f.value(1)))
            return {};
        QStringList answers;
        const QStringList out = loggedIn;
        loggedIn.clear();
        if (!out.isEmpty())
            answers.append(bidderOutMessage(out));
        answers.append(QStringLiteral("nThe catalogs and the html files of all lots have been generated.\n"
                                      "All bidders were logged out, and so were you."));
        return answers;
    }
    default:
        // 'M' goes to the bidders, ';', '0' and the rest need no answer for the auctioneer.
        return {};
    }
}
