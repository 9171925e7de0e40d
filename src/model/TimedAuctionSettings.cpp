#include "TimedAuctionSettings.h"

#include "Tokenizer.h"
#include "Utils.h"

#include <algorithm>

const QString TimedAuctionSettings::DL = QStringLiteral("|");
const QString TimedAuctionSettings::timedAucName = QStringLiteral("[timedAuc]");

namespace {
// Two digits, left-padded with "0"; a longer number keeps its first two digits.
QString twoDigits(int n)
{
    return Utils::splitNum(qint64(n), false).rightJustified(2, QLatin1Char('0')).left(2);
}

bool isYes(const QString &s)
{
    return Utils::trim(s).compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0;
}
} // namespace

TimedAuctionSettings::TimedAuctionSettings() : auctionStartDate(QDateTime::currentDateTime()) {}

QString TimedAuctionSettings::installSettings(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("Timed Auction settings string is null");
    return getSettingsFromString(text);
}

QString TimedAuctionSettings::getSettingsFromString(const QString &text)
{
    Tokenizer tk(text, DL);
    const std::optional<QString> timedField = tk.nextToken();
    if (!timedField)
        return QStringLiteral("isTimedAuction is null");
    const std::optional<QString> timeLeftField = tk.nextToken();
    if (!timeLeftField)
        return QStringLiteral("timedAuctionTimeLeftMillisStr is null");
    const std::optional<QString> startTextField = tk.nextToken();
    if (!startTextField)
        return QStringLiteral("auctionStartDateText is null");

    QString rest = tk.restOfString().value_or(QString());
    rest.replace(QLatin1Char('/'), QLatin1Char('|')).replace(QLatin1Char(':'), QLatin1Char('|'));
    Tokenizer parts(rest, DL);
    QString tok[10];
    for (QString &t : tok) {
        const std::optional<QString> next = parts.nextToken();
        if (!next)
            return QStringLiteral("One of the field is null.");
        t = *next;
    }
    const int month = Utils::getint(tok[0]);
    const int day = Utils::getint(tok[1]);
    const int year = Utils::getint(tok[2]);
    const int hour = Utils::getint(tok[3]);
    const int minute = Utils::getint(tok[4]);
    const QString &ampmTok = tok[5];
    const QString &zone = tok[6];
    const int sellingDelay = Utils::getint(tok[7]);
    const int passOrSkipDelay = Utils::getint(tok[8]);

    if (sellingDelay < 3 || sellingDelay > 600)
        return QStringLiteral("Wait time is invalid. It must be at least 3 seconds and at most 600 seconds.");
    if (passOrSkipDelay < 3 || passOrSkipDelay > 600)
        return QStringLiteral(
            "Delay before passing or skipping lot is invalid. It must be at least 3 seconds "
            "and at most 600 seconds.");
    const bool skip = tok[9].toLower() == QStringLiteral("yes");
    if (month < 0 || day < 0 || year < 0 || hour < 0 || minute < 0)
        return QStringLiteral("One of Month, Day, Year, Hour, Min is invalid.");
    if (Utils::trim(zone).isEmpty())
        return QStringLiteral("The Time Zone is blank.");
    if (year < 6)
        return QStringLiteral("The Year must be greater or equal 6.");
    if (month == 0 || month > 12)
        return QStringLiteral("The Month must be between 1 and 12.");
    if (day == 0 || day > 31)
        return QStringLiteral("The Day must be between 1 and 31.");
    if (hour > 12)
        return QStringLiteral("The Hour must be less or equal 12.");
    if (minute > 59)
        return QStringLiteral("The Minutes must be between 0 and 59.");
    const QString ampm = ampmTok.toUpper();
    if (ampm != QStringLiteral("AM") && ampm != QStringLiteral("PM"))
        return QStringLiteral("The HH:MM must be followed by AM or PM.");

    int hour24 = hour;
    if (ampm == QStringLiteral("AM") && hour == 12)
        hour24 = 0;
    else if (ampm == QStringLiteral("PM") && hour != 12)
        hour24 = hour + 12;
    // Day and month are not checked against the calendar: a day past the month's end rolls over.
    // The year is capped before adding 2000 so that no text can overflow it.
    const QDate date = QDate(2000 + std::min(year, 1000000), month, 1).addDays(day - 1);
    const QDateTime start(date, QTime(hour24, minute), Qt::LocalTime);
    if (!start.isValid())
        return QStringLiteral("One of Month, Day, Year, Hour, Min is invalid.");

    auctionStartDate = start;
    timedAuctionStartMillis = start.toMSecsSinceEpoch();
    isTimedAuction = isYes(*timedField);
    timedAuctionTimeLeftMillis = Utils::getlong(*timeLeftField);
    timedAuctionZone = zone;
    auctionStartDateText = Utils::trim(*startTextField);
    timedAuctionDate =
        twoDigits(month) + QLatin1Char('/') + twoDigits(day) + QLatin1Char('/') + twoDigits(year);
    timedAuctionTime = twoDigits(hour) + QLatin1Char(':') + twoDigits(minute);
    timedAuctionAMPM = ampm;
    timedAuctionSellingDelay = sellingDelay;
    timedAuctionPassOrSkipDelay = passOrSkipDelay;
    isSkipInsteadOfPassing = skip;
    return QString();
}
