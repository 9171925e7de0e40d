#include "TimedAuctionSettings.h"

#include <gtest/gtest.h>

namespace {
const QString notTimed =
    QStringLiteral("no|92143|01/01/99 12:00 AM (CT US)|01/01/99|12:00|AM|CT US|10|15|no|");

QDateTime local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}
} // namespace

TEST(TimedAuctionSettings, StartsEmpty)
{
    const TimedAuctionSettings s;
    EXPECT_FALSE(s.isTimedAuction);
    EXPECT_EQ(s.timedAuctionStartMillis, 0);
    EXPECT_EQ(s.auctionStartDateText, QString());
    EXPECT_EQ(TimedAuctionSettings::timedAucName, QStringLiteral("[timedAuc]"));
}

TEST(TimedAuctionSettings, InstallsTheNotTimedText)
{
    TimedAuctionSettings s;
    ASSERT_EQ(s.installSettings(notTimed), QString());
    EXPECT_FALSE(s.isTimedAuction);
    EXPECT_EQ(s.timedAuctionTimeLeftMillis, 92143);
    EXPECT_EQ(s.auctionStartDateText, QStringLiteral("01/01/99 12:00 AM (CT US)"));
    EXPECT_EQ(s.timedAuctionSellingDelay, 10);
    EXPECT_EQ(s.timedAuctionPassOrSkipDelay, 15);
    EXPECT_EQ(s.timedAuctionDate, QStringLiteral("01/01/99"));
    EXPECT_EQ(s.timedAuctionTime, QStringLiteral("12:00"));
    EXPECT_EQ(s.timedAuctionAMPM, QStringLiteral("AM"));
    EXPECT_EQ(s.timedAuctionZone, QStringLiteral("CT US"));
    EXPECT_FALSE(s.isSkipInsteadOfPassing);
    EXPECT_EQ(s.auctionStartDate, local(2099, 1, 1, 0, 0));
    EXPECT_EQ(s.timedAuctionStartMillis, local(2099, 1, 1, 0, 0).toMSecsSinceEpoch());
}

TEST(TimedAuctionSettings, InstallsATimedTextWithPmAndShortNumbers)
{
    TimedAuctionSettings s;
    ASSERT_EQ(s.installSettings(QStringLiteral("yes|60000| text |2/3/10|1:05|pm|CT US|3|600|YES|")),
              QString());
    EXPECT_TRUE(s.isTimedAuction);
    EXPECT_EQ(s.timedAuctionTimeLeftMillis, 60000);
    EXPECT_EQ(s.auctionStartDateText, QStringLiteral("text"));
    EXPECT_EQ(s.timedAuctionDate, QStringLiteral("02/03/10"));
    EXPECT_EQ(s.timedAuctionTime, QStringLiteral("01:05"));
    EXPECT_EQ(s.timedAuctionAMPM, QStringLiteral("PM"));
    EXPECT_EQ(s.auctionStartDate, local(2010, 2, 3, 13, 5));
    EXPECT_TRUE(s.isSkipInsteadOfPassing);
    EXPECT_EQ(s.timedAuctionSellingDelay, 3);
    EXPECT_EQ(s.timedAuctionPassOrSkipDelay, 600);
}

TEST(TimedAuctionSettings, DayPastTheMonthEndRollsOverAndNoonStaysNoon)
{
    TimedAuctionSettings s;
    ASSERT_EQ(s.installSettings(QStringLiteral("yes|0|t|04/31/20|12:30|PM|ET|10|15|no|")), QString());
    EXPECT_EQ(s.auctionStartDate, local(2020, 5, 1, 12, 30));
    EXPECT_EQ(s.timedAuctionDate, QStringLiteral("04/31/20"));
}

struct SettingsCase
{
    const char *text;
    const char *error;
};

class TimedAuctionSettingsRefusal : public testing::TestWithParam<SettingsCase>
{
};

// Every refusal keeps the settings installed before.
TEST_P(TimedAuctionSettingsRefusal, RefusesWithItsTextAndKeepsThePrevious)
{
    TimedAuctionSettings s;
    ASSERT_EQ(s.installSettings(QStringLiteral("yes|60000|text|2/3/10|1:05|pm|CT US|3|600|YES|")), QString());
    EXPECT_EQ(s.installSettings(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().error));
    EXPECT_TRUE(s.isTimedAuction);
    EXPECT_EQ(s.timedAuctionTimeLeftMillis, 60000);
    EXPECT_EQ(s.timedAuctionDate, QStringLiteral("02/03/10"));
    EXPECT_EQ(s.timedAuctionSellingDelay, 3);
    EXPECT_EQ(s.auctionStartDate, local(2010, 2, 3, 13, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimedAuctionSettingsRefusal,
    testing::Values(
        SettingsCase{"", "isTimedAuction is null"},
        SettingsCase{"no|", "timedAuctionTimeLeftMillisStr is null"},
        SettingsCase{"no|1|", "auctionStartDateText is null"},
        SettingsCase{"no|1|t|", "One of the field is null."},
        SettingsCase{"no|1|t|01/01/99|12:00|AM|CT US|10|15|", "One of the field is null."},
        SettingsCase{"no|1|t|01/01/99|12:00|AM|CT US|2|15|no|",
                     "Wait time is invalid. It must be at least 3 seconds and at most 600 seconds."},
        SettingsCase{"no|1|t|01/01/99|12:00|AM|CT US|601|15|no|",
                     "Wait time is invalid. It must be at least 3 seconds and at most 600 seconds."},
        SettingsCase{"no|1|t|01/01/99|12:00|AM|CT US|10|x|no|",
                     "Delay before passing or skipping lot is invalid. It must be at least 3 seconds and at "
                     "most 600 seconds."},
        SettingsCase{"no|1|t|01/xx/99|12:00|AM|CT US|10|15|no|",
                     "One of Month, Day, Year, Hour, Min is invalid."},
        SettingsCase{"no|1|t|01/01/99|12:00|AM|  |10|15|no|", "The Time Zone is blank."},
        SettingsCase{"no|1|t|01/01/05|12:00|AM|CT|10|15|no|", "The Year must be greater or equal 6."},
        SettingsCase{"no|1|t|13/01/99|12:00|AM|CT|10|15|no|", "The Month must be between 1 and 12."},
        SettingsCase{"no|1|t|00/01/99|12:00|AM|CT|10|15|no|", "The Month must be between 1 and 12."},
        SettingsCase{"no|1|t|01/32/99|12:00|AM|CT|10|15|no|", "The Day must be between 1 and 31."},
        SettingsCase{"no|1|t|01/01/99|13:00|AM|CT|10|15|no|", "The Hour must be less or equal 12."},
        SettingsCase{"no|1|t|01/01/99|12:60|AM|CT|10|15|no|", "The Minutes must be between 0 and 59."},
        SettingsCase{"no|1|t|01/01/99|12:00|ZZ|CT|10|15|no|", "The HH:MM must be followed by AM or PM."}));

TEST(TimedAuctionSettings, AbsentTextIsRefused)
{
    TimedAuctionSettings s;
    EXPECT_EQ(s.installSettings(QString()), QStringLiteral("Timed Auction settings string is null"));
}
