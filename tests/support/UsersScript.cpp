#include "UsersScript.h"

#include "Opcodes.h"

#include <algorithm>

namespace {
const QString DL = QStringLiteral("|");

bool isGuest(const QString &status)
{
    const QString s = status.trimmed().toUpper();
    return s == QLatin1String("P") || s == QLatin1String("G");
}
} // namespace

UsersScript::UsersScript(QString auctioneerName) : auctioneer(std::move(auctioneerName)) {}

QString UsersScript::decimal(qint64 n)
{
    return QString::fromLatin1(std::to_string(n));
}

void UsersScript::addBidder(const AuctionStateBuilder::BidderDesc &b)
{
    std::lock_guard lock(mutex);
    byName.insert(b.biddername.toUpper(), int(registered.size()));
    registered.append(b);
}

void UsersScript::setMessages(const QStringList &messages)
{
    std::lock_guard lock(mutex);
    canned = messages;
}

void UsersScript::setLoggedIn(const QStringList &names)
{
    std::lock_guard lock(mutex);
    in = names;
}

void UsersScript::describeSampleAudience(AuctionStateBuilder &state, const QStringList &internetBidders)
{
    struct Person
    {
        const char *first, *last, *stateCode, *countryCode, *status;
    };
    static const Person people[] = {{"Alice", "Martin", "NY", "US", "A"}, {"Bob", "Keller", "ON", "CA", "A"},
                                    {"Carol", "Dubois", "", "FR", "A"},   {"Dave", "Moreau", "", "BE", "G"},
                                    {"Erin", "Walsh", "MA", "US", "P"},   {"Frank", "Huber", "", "CH", "I"}};
    static const char *extra[] = {"dave", "erin", "frank"};
    QStringList logins = internetBidders;
    for (const char *name : extra)
        logins.append(QLatin1String(name));
    for (qsizetype i = 0; i < logins.size(); ++i) {
        const Person &p = people[i % std::size(people)];
        auto b = AuctionStateBuilder::BidderDesc::make(logins.at(i), QLatin1String(p.status));
        b.firstName = QLatin1String(p.first);
        b.lastName = QLatin1String(p.last);
        b.stateCode = QLatin1String(p.stateCode);
        b.countryCode = QLatin1String(p.countryCode);
        b.city = QStringLiteral("Springfield");
        b.paddleNumber = decimal(101 + i);
        b.creditLimit = QStringLiteral("2147483647");
        state.bidders.append(b);
        addBidder(b);
    }
    state.loggedIn = logins.mid(0, 2);
    state.loggedIn.append(QStringLiteral("dave"));
    state.loggedIn.sort(Qt::CaseInsensitive);
    state.nbBidders = decimal(state.loggedIn.size());
    state.messages = {QStringLiteral(".Welcome to our live sale!"), QStringLiteral(".Thank you for bidding."),
                      QStringLiteral("+Welcome! Bidding opens shortly."),
                      QStringLiteral("The next lot is on view at the front desk.")};
    setLoggedIn(state.loggedIn);
    setMessages(state.messages);
}

QStringList UsersScript::loggedIn() const
{
    std::lock_guard lock(mutex);
    return in;
}

QStringList UsersScript::messages() const
{
    std::lock_guard lock(mutex);
    return canned;
}

AuctionStateBuilder::BidderDesc UsersScript::bidder(const QString &name) const
{
    std::lock_guard lock(mutex);
    const int i = byName.value(name.toUpper(), -1);
    return i >= 0 ? registered.at(i) : AuctionStateBuilder::BidderDesc();
}

QString UsersScript::login(const QString &name)
{
    std::lock_guard lock(mutex);
    for (const QString &n : std::as_const(in))
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return {};
    in.append(name);
    const QString count = decimal(in.size());
    return QStringLiteral("u") + count + DL + count + DL + name + DL;
}

QString UsersScript::logout(const QStringList &names)
{
    std::lock_guard lock(mutex);
    return bidderOutLocked(names);
}

QString UsersScript::bidderOutLocked(const QStringList &names)
{
    QStringList gone;
    for (const QString &name : names) {
        for (qsizetype i = 0; i < in.size(); ++i) {
            if (in.at(i).compare(name, Qt::CaseInsensitive) == 0) {
                gone.append(in.takeAt(i));
                break;
            }
        }
    }
    if (gone.isEmpty())
        return {};
    const QString count = decimal(in.size());
    return QStringLiteral("v") + count + DL + count + DL + gone.join(QLatin1Char(',')) + DL;
}

bool UsersScript::handles(char16_t code)
{
    switch (code) {
    case Opcodes::changeBidderStatus:
    case Opcodes::changeCreditLimit:
    case Opcodes::changePaddleNumber:
    case Opcodes::bidderReport:
    case Opcodes::addMess:
    case Opcodes::delMess:
    case Opcodes::replaceMessages:
    case Opcodes::setBidderPermanentMessages:
    case Opcodes::messAuctioneerToOneBidder:
    case Opcodes::logoutAllGuestBidders:
    case Opcodes::disableGuestLogin:
    case Opcodes::enableGuestLogin:
        return true;
    default:
        return false;
    }
}

QStringList UsersScript::answer(const QString &request)
{
    if (request.isEmpty())
        return {};
    std::lock_guard lock(mutex);
    const char16_t code = request.at(0).unicode();
    const QString body = request.mid(1);
    const QStringList f = body.split(DL);
    const QString login = f.value(0).trimmed();
    const int who = byName.value(login.toUpper(), -1);
    switch (code) {
    case Opcodes::changeBidderStatus:  // login | password | status | yes |
    case Opcodes::changeCreditLimit: { // login | password | limit | yes |
        if (who < 0 || registered.at(who).password != f.value(1))
            return {};
        AuctionStateBuilder::BidderDesc &b = registered[who];
        if (code == Opcodes::changeBidderStatus)
            b.status = f.value(2).trimmed();
        else
            b.creditLimit = f.value(2).trimmed();
        return {QStringLiteral("R") + b.record()};
    }
    case Opcodes::changePaddleNumber: // login | paddle | no |
        if (who < 0)
            return {};
        registered[who].paddleNumber = f.value(1).trimmed();
        return {QStringLiteral("R") + registered.at(who).record()};
    case Opcodes::bidderReport:
        return {who < 0
                    ? QStringLiteral("$*No such bidder: ") + login
                    : QStringLiteral("$report-") + registered.at(who).biddername + QStringLiteral(".htm")};
    case Opcodes::addMess:
        canned.append(body);
        return {request};
    case Opcodes::delMess:
        if (!canned.removeOne(body))
            return {};
        return {request};
    case Opcodes::replaceMessages: {
        QStringList list;
        for (const QString &m : body.split(DL, Qt::SkipEmptyParts)) {
            if (m.trimmed().startsWith(QLatin1String("^^^")))
                return {QStringLiteral("LYou can't add a message that starts with ^^^")};
            list.append(m.trimmed());
        }
        canned = list;
        return {request};
    }
    case Opcodes::setBidderPermanentMessages:
        permanent = body;
        return {request};
    case Opcodes::messAuctioneerToOneBidder: { // login | earlier | auctioneer | need | text
        const bool isIn = std::any_of(in.begin(), in.end(), [&](const QString &n) {
            return n.compare(login, Qt::CaseInsensitive) == 0;
        });
        if (!isIn || f.value(3) != QLatin1String("needResponse"))
            return {};
        return {QChar(Opcodes::responseFromBidder) + login + DL + f.value(2) + DL + f.value(4) + DL +
                QStringLiteral("Yes, I am still here.") + DL};
    }
    case Opcodes::logoutAllGuestBidders: {
        QStringList guests;
        for (const QString &n : std::as_const(in)) {
            const int i = byName.value(n.toUpper(), -1);
            if (i >= 0 && isGuest(registered.at(i).status))
                guests.append(n);
        }
        const QString out = bidderOutLocked(guests);
        return out.isEmpty() ? QStringList{} : QStringList{out};
    }
    case Opcodes::disableGuestLogin:
        guestsAllowed = false;
        return {QString(QChar(Opcodes::disableGuestLogin))};
    case Opcodes::enableGuestLogin:
        guestsAllowed = true;
        return {QString(QChar(Opcodes::enableGuestLogin))};
    default:
        return {};
    }
}

QStringList UsersScript::simulate(unsigned choice)
{
    QStringList names;
    QStringList out;
    {
        std::lock_guard lock(mutex);
        for (const auto &b : std::as_const(registered))
            names.append(b.biddername);
    }
    if (names.isEmpty())
        return {};
    const QString name = names.at(int(choice / 16 % unsigned(names.size())));
    const unsigned step = choice % 16;
    if (step < 7) {
        const QString u = login(name);
        if (!u.isEmpty())
            out.append(u);
    } else if (step < 12) {
        const QString v = logout({name});
        if (!v.isEmpty())
            out.append(v);
    } else if (step < 15) {
        out.append(QStringLiteral("K") + name + QStringLiteral(" is watching the sale."));
    } else if (choice / 16 % 2 == 0) {
        out.append(QChar(Opcodes::messAuctioneerToAuctioneer) + QStringLiteral("noNeedResponse") + DL + DL +
                   DL + QStringLiteral("auc2") + DL + QStringLiteral("Floor") + DL +
                   QStringLiteral("The phone bidder on line 2 is ready."));
    } else {
        out.append(QChar(Opcodes::messAuctioneerToAuctioneer) + QStringLiteral("needResponse") + DL +
                   auctioneer + DL + DL + QStringLiteral("auc2") + DL + QStringLiteral("Floor") + DL +
                   QStringLiteral("Shall we take a short break after the next lot?"));
    }
    return out;
}
