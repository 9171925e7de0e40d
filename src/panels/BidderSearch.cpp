#include "BidderSearch.h"

#include "BidderData.h"
#include "Utils.h"

QStringList BidderSearch::criteria()
{
    return {QStringLiteral("Any fields"), QStringLiteral("Login name"),    QStringLiteral("Email"),
            QStringLiteral("Name"),       QStringLiteral("Paddle Number"), QStringLiteral("Status")};
}

QString BidderSearch::searchedText(const BidderData &b, const QString &criterion)
{
    if (criterion == QLatin1String("Login name"))
        return b.biddername;
    if (criterion == QLatin1String("Email"))
        return b.email;
    if (criterion == QLatin1String("Name"))
        return b.firstName + QLatin1Char(' ') + b.lastName;
    if (criterion == QLatin1String("Paddle Number"))
        return Utils::trim(b.paddleNumber);
    if (criterion == QLatin1String("Status"))
        return Utils::trim(b.status);
    QString all;
    for (const QString &f : {b.biddername,   b.email,
                             b.phoneNumber,  b.firstName,
                             b.lastName,     b.companyName,
                             b.address,      b.city,
                             b.stateCode,    b.state,
                             b.countryCode,  b.country,
                             b.zip,          b.cardType,
                             b.nameOnCard,   b.cardNumber,
                             b.cardExpMonth, b.cardExpYear,
                             b.comment,      b.question,
                             b.answer,       Utils::trim(b.paddleNumber),
                             b.status})
        all += f + QLatin1Char(' ');
    return all;
}
