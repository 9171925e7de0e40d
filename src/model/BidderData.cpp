#include "BidderData.h"

#include "Utils.h"

int BidderData::compareTo(const BidderData &other) const
{
    const int c = biddername.toUpper().compare(other.biddername.toUpper());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString BidderData::buildBidderInfo() const
{
    return buildBidderInfo(false);
}

// The card number is never shown in full: only its last four characters stay readable.
static QString maskedCardNumber(const QString &cardNumber)
{
    return QStringLiteral("****") + (cardNumber.size() > 4 ? cardNumber.right(4) : QString());
}

QString BidderData::buildBidderInfo(bool /*flag*/) const
{
    auto orLabel = [](const QString &field, const QString &suffix, const QString &label) {
        return Utils::trim(field).isEmpty() ? label : field + suffix;
    };
    QString s;
    s += orLabel(firstName, QStringLiteral(" "), QStringLiteral("First Name? "));
    s += orLabel(lastName, QStringLiteral(" "), QStringLiteral("Last Name? "));
    s += QStringLiteral("  ");
    s += orLabel(phoneNumber, {}, QStringLiteral("Phone Number? "));
    s += QLatin1Char('\n');
    s += orLabel(city, QStringLiteral(", "), QStringLiteral("City?, "));
    s += orLabel(state, QStringLiteral(", "), QStringLiteral("State?, "));
    s += orLabel(country, {}, QStringLiteral("Country?, "));
    s += QStringLiteral("\n\n");
    s += Utils::trim(companyName).isEmpty() ? QString() : companyName;
    s += QLatin1Char('\n');
    s += orLabel(address, QStringLiteral("  "), QStringLiteral("Address? "));
    s += orLabel(zip, {}, QStringLiteral("Zip?"));
    s += QLatin1Char('\n');
    s += orLabel(cardType, QStringLiteral("   "), QStringLiteral("Card Type? "));
    s += Utils::trim(cardNumber).isEmpty()
             ? QStringLiteral("Card Number? ")
             : maskedCardNumber(Utils::trim(cardNumber)) + QStringLiteral("   ");
    s += orLabel(cardExpMonth, QStringLiteral(" "), QStringLiteral("Exp. Month? "));
    s += QStringLiteral(" / ");
    s += orLabel(cardExpYear, {}, QStringLiteral("Exp. Year?"));
    s += QStringLiteral("   ");
    s += question;
    s += QLatin1Char('\n');
    s += orLabel(nameOnCard, {}, QStringLiteral("Name on Card?"));
    s += QLatin1Char('\n');
    const QString credit = Utils::trim(creditRequested);
    const int creditValue = Utils::getint(credit);
    // getint gives -1 for a text that is no whole number; "-1" itself is negative too.
    if (credit.isEmpty() || creditValue < 0)
        s += QStringLiteral("Credit requested? ");
    else
        s += QStringLiteral("Credit requested: ") + Utils::splitNum(creditValue);
    s += QLatin1Char('\n');
    s += orLabel(email, {}, QStringLiteral("Email?"));
    s += QLatin1Char('\n');
    if (!Utils::trim(comment).isEmpty())
        s += QStringLiteral("Comment: ") + comment + QLatin1Char('\n');
    s += QLatin1Char('\n');
    return s;
}

// Lists mix no other kinds; anything else sorts together.
int BidderData::compareTo(const Comparator2 &other) const
{
    const auto *o = dynamic_cast<const BidderData *>(&other);
    return o ? compareTo(*o) : 0;
}
