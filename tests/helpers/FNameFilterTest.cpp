#include "FNameFilter.h"

#include <gtest/gtest.h>

TEST(FNameFilter, InclusionNeedsPrefixSuffixAndInfixInAnyCase)
{
    const FNameFilter copies("syslogTMP", "", "txt");
    const struct
    {
        const char *name;
        bool accepted;
    } cases[] = {
        {"syslogTMP1767000000000.txt", true},
        {"SYSLOGtmp2.TXT", true},
        {"  syslogTMP3.txt ", true},
        {"syslogTMP.txt", true},
        {"syslog_2010-07-01__14.05.09.123.txt", false},
        {"syslogTMP4.txt.bak", false},
        {"xsyslogTMP5.txt", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(copies.accept("/any/dir", c.name), c.accepted) << c.name;

    const FNameFilter withInfix(" Lot", "_small_", ".JPG ");
    EXPECT_TRUE(withInfix.accept("", "lot12_small_a.jpg"));
    EXPECT_FALSE(withInfix.accept("", "lot12_large_a.jpg"));
    EXPECT_FALSE(withInfix.accept("", "lot12_small_a.gif"));

    const FNameFilter blanks("  ", "", " ");
    EXPECT_TRUE(blanks.accept("", "anything at all"));
}

TEST(FNameFilter, ExclusionRejectsEitherPrefix)
{
    const FNameFilter filter(" Small", "XLARGE");
    EXPECT_FALSE(filter.accept("", "small"));
    EXPECT_FALSE(filter.accept("", " SMALL_12.jpg"));
    EXPECT_FALSE(filter.accept("", "xlarge12.jpg"));
    EXPECT_TRUE(filter.accept("", "medium.jpg"));
    EXPECT_TRUE(filter.accept("", "a small.jpg"));

    const FNameFilter oneBlank("", "tmp");
    EXPECT_TRUE(oneBlank.accept("", "lot.jpg"));
    EXPECT_FALSE(oneBlank.accept("", "TMP.jpg"));
}
