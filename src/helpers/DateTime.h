#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// A point in time in the machine's local time zone, fixed when it is created, with the time stamp
// form used in the run log's file name and the relay's records of logged-in bidders.
class DateTime
{
public:
    // The current date and time.
    DateTime();
    // A given instant (shown in local time).
    explicit DateTime(const QDateTime &instant);

    // YYYY-MM-DD HH:MM:SS, with withMillis YYYY-MM-DD HH:MM:SS:mmm (local time).
    QString getDateTimeString(bool withMillis) const;
    QString getDateTimeString() const { return getDateTimeString(false); }
    // The identifier of the time zone in use, e.g. "Europe/Paris".
    QString getTimeZoneString() const;
    // Milliseconds since 1970-01-01 00:00 UTC.
    qint64 getTimeInMillis() const;

    // "yyyy-MM-dd HH:mm:ss:SSS" (local time, digits and names of US English).
    static QString formatDateTime(const QDateTime &date);
    // "EEE, MMM d, yyyy h:mm a", e.g. "Fri, Mar 5, 2010 7:04 AM".
    static QString formatDateTimeUS(const QDateTime &date);
    // The pieces of formatDateTimeUS: day of week, month and day, year, time.
    static QStringList formatDateTimeUS2(const QDateTime &date);
    // Reads a text of the formatDateTime form; nullopt when it is not a valid date and time.
    static std::optional<QDateTime> validDateTime(const QString &text);
    // Milliseconds from now to the date and time in text (negative when it has passed); nullopt
    // when the text is not valid.
    static std::optional<qint64> getMillisBetweenNowAndDate(const QString &text);

private:
    QDateTime local;
};
