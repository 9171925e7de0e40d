#include "DateTime.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

QDateTime localAt(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

} // namespace

TEST(DateTime, TimeStampPadsEveryFieldAndSeparatesMillisWithAColon)
{
    const struct
    {
        QDateTime at;
        const char *plain;
        const char *withMillis;
    } cases[] = {
        {localAt(2010, 3, 5, 7, 4, 9, 32), "2010-03-05 07:04:09", "2010-03-05 07:04:09:032"},
        {localAt(2026, 12, 27, 0, 0, 0, 0), "2026-12-27 00:00:00", "2026-12-27 00:00:00:000"},
        {localAt(1999, 12, 31, 23, 59, 59, 999), "1999-12-31 23:59:59", "1999-12-31 23:59:59:999"},
        {localAt(2024, 2, 29, 12, 30, 5, 7), "2024-02-29 12:30:05", "2024-02-29 12:30:05:007"},
    };
    for (const auto &c : cases) {
        const DateTime dt(c.at);
        EXPECT_EQ(dt.getDateTimeString(), c.plain);
        EXPECT_EQ(dt.getDateTimeString(false), c.plain);
        EXPECT_EQ(dt.getDateTimeString(true), c.withMillis);
    }
}

TEST(DateTime, TimeStampDoesNotFollowTheLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString stamp = DateTime(localAt(2010, 3, 5, 7, 4, 9, 32)).getDateTimeString(true);
    const QString formatted = DateTime::formatDateTime(localAt(2010, 3, 5, 7, 4, 9, 32));
    QLocale::setDefault(saved);
    EXPECT_EQ(stamp, "2010-03-05 07:04:09:032");
    EXPECT_EQ(formatted, "2010-03-05 07:04:09:032");
}

TEST(DateTime, InstantIsFixedAtCreation)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const DateTime now;
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(now.getTimeInMillis(), before);
    EXPECT_LE(now.getTimeInMillis(), after);

    const QDateTime utc(QDate(1970, 1, 2), QTime(0, 0, 1, 500), Qt::UTC);
    const DateTime fixed(utc);
    EXPECT_EQ(fixed.getTimeInMillis(), 86401500);
    EXPECT_EQ(fixed.getDateTimeString(true), DateTime(utc.toLocalTime()).getDateTimeString(true));
    EXPECT_FALSE(fixed.getTimeZoneString().isEmpty());
}

TEST(DateTime, UsEnglishForms)
{
    const QDateTime morning = localAt(2010, 3, 5, 7, 4, 9, 32);
    EXPECT_EQ(DateTime::formatDateTimeUS(morning), "Fri, Mar 5, 2010 7:04 AM");
    EXPECT_EQ(DateTime::formatDateTimeUS(localAt(2010, 11, 21, 0, 30, 0, 0)), "Sun, Nov 21, 2010 12:30 AM");
    EXPECT_EQ(DateTime::formatDateTimeUS2(localAt(2010, 11, 21, 15, 30, 0, 0)),
              (QStringList{"Sun", "Nov 21", "2010", "3:30 PM"}));
}

TEST(DateTime, ReadsItsOwnFormAndRefusesOthers)
{
    const QDateTime at = localAt(2010, 3, 5, 7, 4, 9, 32);
    const auto read = DateTime::validDateTime(DateTime::formatDateTime(at));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, at);
    for (const char *bad :
         {"", "2010-03-05", "2010-02-30 07:04:09:032", "2010-03-05 25:04:09:032", "garbage"})
        EXPECT_FALSE(DateTime::validDateTime(bad).has_value()) << bad;

    const QDateTime inAnHour = QDateTime::currentDateTime().addSecs(3600);
    const auto millis = DateTime::getMillisBetweenNowAndDate(DateTime::formatDateTime(inAnHour));
    ASSERT_TRUE(millis.has_value());
    EXPECT_GT(*millis, 3540000);
    EXPECT_LE(*millis, 3600000);
    EXPECT_FALSE(DateTime::getMillisBetweenNowAndDate("nope").has_value());
}
