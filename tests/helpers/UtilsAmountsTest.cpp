#include "Utils.h"

#include <QString>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>
#include <vector>

namespace {

// Every test starts from the process defaults (0 decimals, ",") and puts them back afterwards.
class AmountsTest : public ::testing::Test
{
protected:
    void SetUp() override { setup(0, u','); }
    void TearDown() override { setup(0, u','); }
    static void setup(int dec, char16_t mark)
    {
        ASSERT_EQ(Utils::setNbDecimals(dec), QString());
        Utils::setThousandsSeparator(QChar(mark));
    }
};

struct CompareCase
{
    double a, b;
    int expected;
};

TEST(UtilsCompare, ToleranceIsOneMillionthInDoublePrecision)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CompareCase cases[] = {
        {1.0, 1.0000009, 0}, {1.0, 1.000002, -1}, {1.000002, 1.0, 1}, {1.0, 1.000001, 0}, {0.0, 0.0000005, 0},
        {-3.0, 3.0, -1},     {nan, 1.0, -1},      {1.0, nan, -1},     {nan, nan, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(UtilsCompare, NamedComparisonsFollowCompare)
{
    EXPECT_FALSE(Utils::greaterThanZero(0.0000005));
    EXPECT_TRUE(Utils::lessOrEqualZero(0.0000005));
    EXPECT_TRUE(Utils::zero(-0.0000009));
    EXPECT_TRUE(Utils::greaterThanZero(0.000001));
    EXPECT_TRUE(Utils::lessThanZero(-0.000001));
    EXPECT_TRUE(Utils::greaterOrEqualZero(-0.0000005));
    EXPECT_TRUE(Utils::equal(2.0, 2.0000001));
    EXPECT_TRUE(Utils::different(2.0, 2.01));
    EXPECT_TRUE(Utils::greater(2.01, 2.0));
    EXPECT_TRUE(Utils::greaterOrEqual(2.0, 2.0000001));
    EXPECT_TRUE(Utils::less(2.0, 2.01));
    EXPECT_TRUE(Utils::lessOrEqual(2.0000001, 2.0));
    EXPECT_TRUE(Utils::notZero(0.01));
}

TEST(UtilsCompare, ModuloSnapsToZeroNearZeroAndNearTheDivisor)
{
    EXPECT_EQ(Utils::modulo(10.0, 2.5), 0.0);
    EXPECT_NEAR(Utils::modulo(1.0, 0.3), 0.1, 1e-12);
    EXPECT_EQ(Utils::modulo(2.9999995, 1.0), 0.0); // remainder within 1e-6 of the divisor
    EXPECT_EQ(Utils::modulo(3.0000005, 1.0), 0.0);
    EXPECT_DOUBLE_EQ(Utils::modulo(-7.5, 2.0), -1.5); // sign of a
    EXPECT_TRUE(Utils::isMultiple(7.5, 2.5));
    EXPECT_TRUE(Utils::notMultiple(7.5, 2.0));
}

TEST(UtilsConversion, SaturatingCastClampsAndMapsNaNToZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Utils::saturatingCast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Utils::saturatingCast<int>(1e10), std::numeric_limits<int>::max());
    EXPECT_EQ(Utils::saturatingCast<int>(-1e10), std::numeric_limits<int>::min());
    EXPECT_EQ(Utils::saturatingCast<int>(2147483647.9), 2147483647);
    EXPECT_EQ(Utils::saturatingCast<int>(-2.9), -2);
    EXPECT_EQ(Utils::saturatingCast<qint64>(inf), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Utils::saturatingCast<qint64>(-inf), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Utils::saturatingCast<qint64>(9223372036854775808.0), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Utils::saturatingCast<qint64>(-9223372036854775808.0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(Utils::saturatingCast<qint64>(9007199254740993.0), 9007199254740992LL);
    EXPECT_EQ(Utils::saturatingCast<unsigned>(-5.0), 0u);
}

TEST(UtilsConversion, TrimRemovesEveryCharacterUpToBlank)
{
    EXPECT_EQ(Utils::trim(QString::fromUtf16(u"\x01\t a b \x1f\r\n")), QStringLiteral("a b"));
    // Not white space by this rule: no-break space and ideographic space stay.
    EXPECT_EQ(Utils::trim(QString::fromUtf16(u"\u00a0x\u3000")), QString::fromUtf16(u"\u00a0x\u3000"));
    EXPECT_EQ(Utils::trim(QStringLiteral("   ")), QString());
    EXPECT_EQ(Utils::trimLeft(QStringLiteral("  x  ")), QStringLiteral("x  "));
    EXPECT_EQ(Utils::trimRight(QStringLiteral("  x  ")), QStringLiteral("  x"));
}

struct IntCase
{
    const char *text;
    int expected;
};

TEST(UtilsReaders, GetintReadsTrimmedDecimalIntegers)
{
    const IntCase cases[] = {
        {" 42 ", 42},
        {"-17", -17},
        {"-1", -1},
        {"0", 0},
        {"007", 7},
        {"4.2", -1},
        {"+5", -1},
        {"", -1},
        {"-", -1},
        {"12a", -1},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", -1},
        {"1 2", -1},
        {"0x10", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::getint(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Utils::getint(QString()), -1);
    EXPECT_EQ(Utils::getint(std::optional<QString>()), -1);
    EXPECT_EQ(Utils::getint(QString::fromUtf16(u"\u0663")), -1); // Arabic-Indic three is no digit here
}

TEST(UtilsReaders, GetlongAndGetPortRanges)
{
    EXPECT_EQ(Utils::getlong(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(Utils::getlong(QStringLiteral("9223372036854775808")), -1);
    EXPECT_EQ(Utils::getlong(QStringLiteral(" -5000000000 ")), -5000000000LL);
    EXPECT_EQ(Utils::getPort(QStringLiteral("65536")), -1);
    EXPECT_EQ(Utils::getPort(QStringLiteral("65535")), 65535);
    EXPECT_EQ(Utils::getPort(QStringLiteral("0")), 0);
    EXPECT_EQ(Utils::getPort(QStringLiteral("-2")), -1);
}

struct DoubleCase
{
    const char *text;
    double expected;
};

TEST(UtilsReaders, GetdoubleFollowsTheDecimalGrammar)
{
    const DoubleCase cases[] = {
        {"1e3", 1000.0}, {" 2.5 ", 2.5},    {"-2.5", -2.5},  {"+2.5", 2.5},      {".5", 0.5},
        {"5.", 5.0},     {"1.5E-2", 0.015}, {"1e+2", 100.0}, {"0.1", 0.1},       {"abc", -1.0},
        {"", -1.0},      {".", -1.0},       {"1e", -1.0},    {"1e+", -1.0},      {"--1", -1.0},
        {"1.2.3", -1.0}, {"inf", -1.0},     {"nan", -1.0},   {"Infinity", -1.0}, {"0x1p3", -1.0},
        {"1,5", -1.0},   {"1 5", -1.0},     {"1e400", -1.0}, {"-1e400", -1.0},   {"1e-400", 0.0},
        {"1.5d", -1.0},  {"e5", -1.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::getdouble(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Utils::getdouble(QString()), -1.0);
    EXPECT_EQ(Utils::getdouble(QStringLiteral("1e99999999999999999999")), -1.0);
    EXPECT_EQ(Utils::getdouble(QStringLiteral("0.0000e99999999999999999999")), 0.0);
    EXPECT_EQ(Utils::getfloat(QStringLiteral("0.25")), 0.25f);
    EXPECT_EQ(Utils::getfloat(QStringLiteral("1e39")), -1.0f);
}

TEST_F(AmountsTest, SetNbDecimalsRefusesOutOfRangeAndKeepsTheSetting)
{
    EXPECT_EQ(Utils::setNbDecimals(2), QString());
    EXPECT_EQ(Utils::nbDec(), 2);
    EXPECT_EQ(Utils::power(), 100);
    for (int bad : {5, -1, 1000}) {
        EXPECT_EQ(Utils::setNbDecimals(bad),
                  QStringLiteral("Invalid number of decimals, must be between 0 and 4 inclusively."));
        EXPECT_EQ(Utils::nbDec(), 2);
        EXPECT_EQ(Utils::power(), 100);
    }
    EXPECT_EQ(Utils::setNbDecimals(4), QString());
    EXPECT_EQ(Utils::power(), 10000);
    EXPECT_EQ(Utils::thousandsSeparator(), QStringLiteral(","));
}

struct SplitCase
{
    int dec;
    double x;
    const char *expected;
};

TEST_F(AmountsTest, SplitDoubleWritesTheAmountText)
{
    const SplitCase cases[] = {
        {2, 1234567.891, "1,234,567.89"},
        {2, 7, "7.00"},
        {2, 0.996, "1.00"},
        {2, 999.995, "1,000.00"},
        {2, 1.005, "1.00"}, // 1.005 x 100 is just below 100.5
        {2, -1.25, "-1.25"},
        {2, -0.5, "-0.50"},
        {2, -1.259, "-1.25"}, // negative fractions truncate
        {2, -0.001, "0.00"},
        {2, 0, "0.00"},
        {2, 1000, "1,000.00"},
        {2, 100000.05, "100,000.05"},
        {0, 2.5, "3"},
        {0, 0.5, "1"},
        {0, 1000000, "1,000,000"},
        {0, -1234.5, "-1,234"},
        {0, -0.5, "0"},
        {0, 999999.5, "1,000,000"},
        {4, 12345.6789, "12,345.6789"},
        {4, 0.00005, "0.0001"},
        {1, 12.25, "12.3"},
        {3, 1001001.001, "1,001,001.001"},
    };
    for (const auto &c : cases) {
        setup(c.dec, u',');
        EXPECT_EQ(Utils::splitDouble(c.x), QString::fromLatin1(c.expected)) << c.dec << " " << c.x;
    }
}

TEST_F(AmountsTest, SplitDoubleVariantsAndZeroFractions)
{
    setup(2, u',');
    EXPECT_EQ(Utils::splitDouble(1234567.0, false), QStringLiteral("1234567.00"));
    EXPECT_EQ(Utils::splitDouble(1234.0, true, 2), QStringLiteral("1,234.00"));
    EXPECT_EQ(Utils::splitDouble(12.25, false, 1), QStringLiteral("12.3"));
    EXPECT_EQ(Utils::splitDouble(30.0, false, 1), QStringLiteral("30.0"));
    EXPECT_EQ(Utils::splitDoubleNZ(1234.0), QStringLiteral("1,234"));
    EXPECT_EQ(Utils::splitDoubleNZ(1234.5), QStringLiteral("1,234.50"));
    EXPECT_EQ(Utils::splitDoubleZ2B(1234.0), QStringLiteral("1,234   "));
    EXPECT_EQ(Utils::splitDoubleZ2B(1234.01), QStringLiteral("1,234.01"));
    setup(0, u',');
    EXPECT_EQ(Utils::splitDoubleNZ(1000.0), QStringLiteral("1,000"));
    EXPECT_EQ(Utils::splitDoubleZ2B(1000.0), QStringLiteral("1,000"));

    EXPECT_EQ(Utils::removeZeroFraction(QStringLiteral("1.2.00")), QStringLiteral("1.2"));
    EXPECT_EQ(Utils::removeZeroFraction(QStringLiteral("12.")), QStringLiteral("12"));
    EXPECT_EQ(Utils::removeZeroFraction(QStringLiteral("12.01")), QStringLiteral("12.01"));
    EXPECT_EQ(Utils::removeZeroFraction(QStringLiteral("12")), QStringLiteral("12"));
    EXPECT_EQ(Utils::replaceZeroFractionByBlanks(QStringLiteral("5.00"), true), QStringLiteral("5-  "));
    EXPECT_EQ(Utils::replaceZeroFractionByBlanks(QStringLiteral("5.00"), false), QStringLiteral("5   "));
    EXPECT_EQ(Utils::replaceZeroFractionByBlanks(QStringLiteral("5.10"), false), QStringLiteral("5.10"));
    EXPECT_EQ(Utils::addZeros(QStringLiteral(" 5 ")), QStringLiteral("5"));
    EXPECT_EQ(Utils::removeZeros(QStringLiteral(" 5.0 ")), QStringLiteral("5.0"));
}

TEST_F(AmountsTest, SplitDoubleNeverBreaksOnHugeOrNonFiniteValues)
{
    setup(4, u',');
    EXPECT_EQ(Utils::splitDouble(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("0.0000"));
    EXPECT_EQ(Utils::splitDouble(std::numeric_limits<double>::infinity()),
              QStringLiteral("9,223,372,036,854,775,807.0000"));
    EXPECT_EQ(Utils::splitDouble(-std::numeric_limits<double>::infinity()),
              QStringLiteral("-9,223,372,036,854,775,808.0000"));
    EXPECT_EQ(Utils::splitDouble(1e300), QStringLiteral("9,223,372,036,854,775,807.0000"));
    // x * 10^4 leaves the 64-bit range, x itself does not: the fraction is still right.
    EXPECT_EQ(Utils::splitDouble(1e15 + 0.125), QStringLiteral("1,000,000,000,000,000.1250"));
    EXPECT_EQ(Utils::splitDouble(-1e15 - 0.125), QStringLiteral("-1,000,000,000,000,000.1250"));
}

TEST_F(AmountsTest, SplitNumGroupsIntegers)
{
    EXPECT_EQ(Utils::splitNum(0), QStringLiteral("0"));
    EXPECT_EQ(Utils::splitNum(999), QStringLiteral("999"));
    EXPECT_EQ(Utils::splitNum(1000), QStringLiteral("1,000"));
    EXPECT_EQ(Utils::splitNum(-1234567), QStringLiteral("-1,234,567"));
    EXPECT_EQ(Utils::splitNum(std::numeric_limits<int>::min()), QStringLiteral("-2,147,483,648"));
    EXPECT_EQ(Utils::splitNum(std::numeric_limits<qint64>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
    EXPECT_EQ(Utils::splitNum(qint64(1234567), false), QStringLiteral("1234567"));
    Utils::setThousandsSeparator(u'\'');
    EXPECT_EQ(Utils::splitNum(qint64(1002003)), QStringLiteral("1'002'003"));
    EXPECT_EQ(Utils::formatAmountStringIntPartOnly(QStringLiteral("1234567.891")),
              QStringLiteral("1'234'567.891"));
    EXPECT_EQ(Utils::formatAmountStringIntPartOnly(QStringLiteral("-1234")), QStringLiteral("-1'234"));
    EXPECT_EQ(Utils::formatAmountStringIntPartOnly(QStringLiteral("12a4")), QStringLiteral("12a4"));
}

TEST_F(AmountsTest, OtherGroupMarksWriteAndReadBack)
{
    setup(2, u'\'');
    EXPECT_EQ(Utils::splitDouble(1234567), QStringLiteral("1'234'567.00"));
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("1'234'567.00")), 1234567.0);
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("1,234,567")), 1234567.0);
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("1 234 567")), 1234567.0);
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("1'234,567")), -1.0); // two kinds of mark
}

TEST_F(AmountsTest, UnsplitDoubleReadsTypedAmounts)
{
    setup(2, u',');
    const DoubleCase cases[] = {
        {"12.345", 12.34},
        {".5", 0.5},
        {"5.", 5.0},
        {" 1,000 ", 1000.0},
        {"2147483648", -1.0},
        {"2,147,483,647.99", 2147483647.99},
        {"12345678901234.5", -1.0},
        {"", -1.0},
        {".", -1.0},
        {"1.2.3", -1.0},
        {"-5", -1.0},
        {"1e3", -1.0},
        {"1,23", -1.0},
        {"12.3 4", -1.0},
        {"12.3,4", -1.0},
        {"0.005", 0.0},
        {"7", 7.0},
        {"0001.50", 1.5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::unsplitDouble(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("12.345"), 2), 12.34);
    EXPECT_EQ(Utils::unsplitDouble(QStringLiteral("12.999"), 0), 12.0);
    EXPECT_EQ(Utils::unsplitDouble(QString()), -1.0);
    EXPECT_EQ(Utils::unsplitAmountDouble(QStringLiteral("12.345")), 12.345);
    EXPECT_EQ(Utils::unsplitAmountDouble(QStringLiteral("9,999.9999")), 9999.9999);
    EXPECT_EQ(Utils::unsplitAmountDouble(QStringLiteral("0.0000001")), 0.0000001);
}

TEST_F(AmountsTest, UnsplitNumChecksGroupMarks)
{
    const IntCase cases[] = {
        {"1,234", 1234},
        {"1 234 567", 1234567},
        {"12345", 12345},
        {",123", 123},
        {" 1,000 ", 1000},
        {"1,23", -1},
        {"1,2345", -1},
        {"1,234 567", -1},
        {"-5", -1},
        {"", -1},
        {"12345678901", -1},
        {"2147483647", 2147483647},
        {"2,147,483,648", -1},
        {"1,234,", -1},
        {"1.5", -1},
        {"12345678901234", -1},
        {"0000000001", 1},
        {"1,,234", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::unsplitNum(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(Utils::unsplitNum(QString()), -1);
}

struct FormatCase
{
    double x;
    const char *expected;
};

TEST_F(AmountsTest, FormatAmountDoubleCutsTheDecimalDigits)
{
    const FormatCase cases[] = {
        {1.23456789, "1.2345678"}, {5.123456, "5.1234"}, {12.3456, "12.34"},
        {1234.5, "1,235"},         {1234.4999, "1,234"}, {0.57, "0.5700000"},
        {2.3, "2.3000"},           {99.99, "99.99"},     {100.0, "100"},
        {1.0, "1.0000000"},        {-2.3, "-2.3000000"}, {-1234.5, "-1,234.5000000"},
        {0.0000001, "0.0000001"},  {1e-9, "0.0000000"},  {1234567.8, "1,234,568"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::formatAmountDouble(c.x, false), QString::fromLatin1(c.expected)) << c.x;
    EXPECT_EQ(Utils::formatAmountDouble(1234.5, true), QStringLiteral("1,234.5000000"));
    EXPECT_EQ(Utils::formatAmountDouble(std::numeric_limits<double>::quiet_NaN(), false),
              QStringLiteral("0.0000000"));
}

TEST_F(AmountsTest, FormatExchangeRateIsNineCharacters)
{
    const FormatCase cases[] = {
        {0.0000001, "0.0000001"}, {1234.56789, "1234.5678"}, {1.23456789, "1.2345678"},
        {9999.9999, "9999.9999"}, {0.57, "0.5700000"},       {2.3, "2.3000000"},
        {1.25, "1.2500000"},      {0.0071, "0.0071000"},     {12.5, "12.500000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Utils::formatExchangeRate(c.x), QString::fromLatin1(c.expected)) << c.x;
        EXPECT_EQ(Utils::formatExchangeRate(c.x).size(), 9);
    }
}

TEST(UtilsNumberText, ShortestRoundTripInTheSystemsForm)
{
    const FormatCase cases[] = {
        {1500.0, "1500.0"},
        {0.5, "0.5"},
        {1e7, "1.0E7"},
        {9e-4, "9.0E-4"},
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {-2.5, "-2.5"},
        {0.001, "0.001"},
        {9999999.0, "9999999.0"},
        {12345678.9, "1.23456789E7"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123.456, "123.456"},
        {1e21, "1.0E21"},
        {-1.5e-10, "-1.5E-10"},
        {100.0, "100.0"},
        {2147483647.0, "2.147483647E9"},
        {5e-324, "5.0E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::numberText(c.x), QString::fromLatin1(c.expected)) << c.x;
    EXPECT_EQ(Utils::numberText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NaN"));
    EXPECT_EQ(Utils::numberText(-std::numeric_limits<double>::infinity()), QStringLiteral("-Infinity"));
}

} // namespace

namespace {

// Readers on other threads see either the old or the new decimals, never a mix of the two.
TEST_F(AmountsTest, SettingsChangeAtomicallyForReaders)
{
    constexpr int readerCount = 3;
    constexpr int readsEach = 2000;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> readersDone{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < readerCount; ++t)
        readers.emplace_back([&] {
            for (int n = 0; !stop.load(); ++n) {
                const QString s = Utils::splitDouble(1234.5);
                if (s != QStringLiteral("1,235") && s != QStringLiteral("1,234.5000"))
                    bad.fetch_add(1);
                const qint64 p = Utils::power();
                if (p != 1 && p != 10000)
                    bad.fetch_add(1);
                if (n + 1 == readsEach)
                    readersDone.fetch_add(1);
            }
        });
    // The settings keep changing until every reader has done its share, however the threads are scheduled.
    for (int i = 0; i < 20000 || readersDone.load() < readerCount; ++i)
        ASSERT_EQ(Utils::setNbDecimals(i % 2 ? 4 : 0), QString());
    stop = true;
    for (auto &r : readers)
        r.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
