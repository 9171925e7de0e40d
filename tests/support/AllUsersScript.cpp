#include "AllUsersScript.h"

#include "RingScript.h"
#include "Utils.h"

#include <algorithm>

namespace {

const QString DL = QStringLiteral("|");

} // namespace

AllUsersScript::AllUsersScript(QString auctioneerName, QString password)
    : auctioneer(std::move(auctioneerName)), auctioneerPassword(std::move(password))
{}

void AllUsersScript::setRing(std::shared_ptr<RingScript> r)
{
    std::lock_guard lock(mutex);
    ring = std::move(r);
}

void AllUsersScript::addBidder(const AuctionStateBuilder::BidderDesc &b)
{
    std::lock_guard lock(mutex);
    records.insert(b.biddername.toUpper(), b);
    if (ring)
        ring->addBidder(b.biddername, b.creditLimit);
}

void AllUsersScript::addOnBehalf(const QString &name)
{
    std::lock_guard lock(mutex);
    if (!behalf.contains(name, Qt::CaseInsensitive))
        behalf.append(name);
}

QList<AuctionStateBuilder::BidderDesc> AllUsersScript::bidders() const
{
    std::lock_guard lock(mutex);
    QList<AuctionStateBuilder::BidderDesc> out = records.values();
    std::sort(out.begin(), out.end(),
              [](const auto &a, const auto &b) { return a.biddername.toUpper() < b.biddername.toUpper(); });
    return out;
}

QStringList AllUsersScript::onBehalf() const
{
    std::lock_guard lock(mutex);
    QStringList out = behalf;
    std::sort(out.begin(), out.end(),
              [](const QString &a, const QString &b) { return a.toUpper() < b.toUpper(); });
    return out;
}

void AllUsersScript::fill(AuctionStateBuilder &state) const
{
    state.bidders = bidders();
    state.onBehalf = onBehalf();
}

std::optional<AuctionStateBuilder::BidderDesc> AllUsersScript::bidder(const QString &name) const
{
    std::lock_guard lock(mutex);
    const auto it = records.find(name.toUpper());
    if (it == records.end())
        return std::nullopt;
    return *it;
}

QString AllUsersScript::registerBidder(const AuctionStateBuilder::BidderDesc &b)
{
    addBidder(b);
    return QStringLiteral("z") + b.record();
}

QString AllUsersScript::updated(const AuctionStateBuilder::BidderDesc &b) const
{
    return QStringLiteral("R") + b.record();
}

bool AllUsersScript::auctioneerOk(const QString &name, const QString &password) const
{
    return Utils::sameText(name, auctioneer) && password == auctioneerPassword;
}

bool AllUsersScript::handles(char16_t code)
{
    switch (code) {
    case u'y':
    case u'g':
    case 0x9D:
    case u'$':
    case 0xD3:
    case 0xC9:
    case 0xCA:
    case u'9':
    case u'Z':
    case u'f':
        return true;
    default:
        return false;
    }
}

QStringList AllUsersScript::answer(const QString &request)
{
    if (request.isEmpty())
        return {};
    std::lock_guard lock(mutex);
    const char16_t code = request.at(0).unicode();
    const QString body = request.mid(1);
    const QStringList f = body.split(DL);
    auto record = [&](const QString &name) {
        const auto it = records.find(Utils::trim(name).toUpper());
        return it == records.end() ? nullptr : &*it;
    };
    switch (code) {
    case u'y': { // login | password | status | from the participants tab |
        AuctionStateBuilder::BidderDesc *b = record(f.value(0));
        if (!b || b->password != f.value(1))
            return {};
        b->status = f.value(2);
        return {updated(*b)};
    }
    case u'g': { // login | password | limit | ... |
        AuctionStateBuilder::BidderDesc *b = record(f.value(0));
        if (!b || b->password != f.value(1) || Utils::getlong(f.value(2)) < 0)
            return {};
        b->creditLimit = f.value(2);
        if (ring)
            ring->setCreditLimit(b->biddername, b->creditLimit);
        return {updated(*b)};
    }
    case 0x9D: { // login | paddle | ... |
        AuctionStateBuilder::BidderDesc *b = record(f.value(0));
        if (!b)
            return {};
        b->paddleNumber = f.value(1);
        return {updated(*b)};
    }
    case u'$': { // login |
        const AuctionStateBuilder::BidderDesc *b = record(f.value(0));
        if (!b)
            return {QStringLiteral("$*No report: there is no bidder ") + f.value(0) + QStringLiteral(".")};
        return {QStringLiteral("$report_") + b->biddername + QStringLiteral(".htm")};
    }
    case 0xD3: // auctioneer | password | name | name | ... |
        if (!auctioneerOk(f.value(0), f.value(1)))
            return {QChar(0xD3) + QStringLiteral("*Bidders Info Report: the auctioneer's login is refused.")};
        return {QChar(0xD3) + QStringLiteral("biddersinfo.htm")};
    case 0xC9: { // status | name,password | name,password | ... |
        const QString status = f.value(0);
        QString changed, refused;
        for (qsizetype i = 1; i < f.size(); ++i) {
            if (f.at(i).isEmpty())
                continue;
            const QStringList pair = f.at(i).split(QLatin1Char(','));
            AuctionStateBuilder::BidderDesc *b = record(pair.value(0));
            if (!b || b->password != pair.value(1)) {
                refused += pair.value(0) + QLatin1Char(' ');
                continue;
            }
            b->status = status;
            changed += b->biddername + QLatin1Char(',') + status + DL;
        }
        const QString note =
            refused.isEmpty() ? QString() : QStringLiteral("Status not changed for: ") + refused.trimmed();
        return {QChar(0xC9) + auctioneer + DL + note + DL + changed};
    }
    case 0xCA: // approve | approve if credit card |
        return {request};
    case u'9': { // name
        const QString name = Utils::trim(body);
        if (name.isEmpty() || behalf.contains(name, Qt::CaseInsensitive))
            return {};
        behalf.append(name);
        return {QStringLiteral("9") + name};
    }
    case u'Z': { // name
        const QString name = Utils::trim(body);
        for (qsizetype i = 0; i < behalf.size(); ++i) {
            if (Utils::sameText(behalf.at(i), name)) {
                behalf.removeAt(i);
                return {QStringLiteral("Z") + name};
            }
        }
        return {};
    }
    case u'f': { // lot | bid | bidder | auctioneer | password | N or Y |
        if (!ring || !auctioneerOk(f.value(3), f.value(4)))
            return {};
        const auto totals = ring->undoSale(f.value(0), f.value(2), f.value(1));
        if (!totals)
            return {};
        QStringList out{QStringLiteral("/") + auctioneer + DL + f.value(2) + DL + totals->first + DL +
                        totals->second + DL + f.value(0) + DL};
        if (f.value(5) == QLatin1String("Y")) {
            if (AuctionStateBuilder::BidderDesc *b = record(f.value(2))) {
                b->status = QStringLiteral("G");
                out.append(updated(*b));
            }
        }
        return out;
    }
    default:
        return {};
    }
}
