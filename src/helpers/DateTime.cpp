#include "DateTime.h"

#include <QLocale>
#include <QTimeZone>
#include <charconv>

namespace {

// Digits are written by hand: the time stamp must not depend on the locale.
void appendNumber(QString &out, int value, int width)
{
    char buf[16];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const int digits = ec == std::errc() ? int(end - buf) : 0;
    for (int i = digits; i < width; ++i)
        out += QLatin1Char('0');
    out += QLatin1String(buf, digits);
}

const QLocale &usEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

const QString FORMAT = QStringLiteral("yyyy-MM-dd HH:mm:ss:zzz");

} // namespace

DateTime::DateTime() : local(QDateTime::currentDateTime()) {}

DateTime::DateTime(const QDateTime &instant) : local(instant.toLocalTime()) {}

QString DateTime::getDateTimeString(bool withMillis) const
{
    const QDate d = local.date();
    const QTime t = local.time();
    QString out;
    out.reserve(23);
    appendNumber(out, d.year(), 0);
    out += QLatin1Char('-');
    appendNumber(out, d.month(), 2);
    out += QLatin1Char('-');
    appendNumber(out, d.day(), 2);
    out += QLatin1Char(' ');
    appendNumber(out, t.hour(), 2);
    out += QLatin1Char(':');
    appendNumber(out, t.minute(), 2);
    out += QLatin1Char(':');
    appendNumber(out, t.second(), 2);
    if (withMillis) {
        out += QLatin1Char(':');
        appendNumber(out, t.msec(), 3);
    }
    return out;
}

QString DateTime::getTimeZoneString() const
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

qint64 DateTime::getTimeInMillis() const
{
    return local.toMSecsSinceEpoch();
}

QString DateTime::formatDateTime(const QDateTime &date)
{
    return usEnglish().toString(date.toLocalTime(), FORMAT);
}

QString DateTime::formatDateTimeUS(const QDateTime &date)
{
    return usEnglish().toString(date.toLocalTime(), QStringLiteral("ddd, MMM d, yyyy h:mm AP"));
}

QStringList DateTime::formatDateTimeUS2(const QDateTime &date)
{
    const QDateTime d = date.toLocalTime();
    const QLocale &us = usEnglish();
    return {us.toString(d, QStringLiteral("ddd")), us.toString(d, QStringLiteral("MMM d")),
            us.toString(d, QStringLiteral("yyyy")), us.toString(d, QStringLiteral("h:mm AP"))};
}

std::optional<QDateTime> DateTime::validDateTime(const QString &text)
{
    const QDateTime d = usEnglish().toDateTime(text, FORMAT);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<qint64> DateTime::getMillisBetweenNowAndDate(const QString &text)
{
    const std::optional<QDateTime> d = validDateTime(text);
    if (!d)
        return std::nullopt;
    return QDateTime::currentDateTime().msecsTo(*d);
}
