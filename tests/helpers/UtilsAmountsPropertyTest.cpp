// The amount and number texts against a plain, step-by-step transcription of their rules, for a few
// thousand generated values.
#include "Utils.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The amount text, written out exactly as its rules read (values whose x * 10^dec fits 64 bits).
std::string referenceAmountText(double x, int dec, char mark, bool separated)
{
    long long P = 1;
    for (int i = 0; i < dec; ++i)
        P *= 10;
    const double y = x * double(P);
    const long long t = static_cast<long long>(y);
    long long ip = static_cast<long long>(x);
    long long f = t - ip * P;
    if (y - double(t) >= 0.5) {
        f = f + 1;
        if (f >= P) {
            ip = ip + 1;
            f = 0;
        }
    }
    std::string text;
    if (ip == 0) {
        text = "0";
    } else {
        unsigned long long m = ip < 0 ? 0ULL - static_cast<unsigned long long>(ip) : ip;
        std::vector<unsigned> groups;
        while (m > 0) {
            groups.push_back(unsigned(m % 1000));
            m = m / 1000;
        }
        text = std::to_string(groups.back());
        for (size_t g = groups.size() - 1; g-- > 0;) {
            if (separated)
                text += mark;
            std::string group = std::to_string(groups[g]);
            group.insert(0, 3 - group.size(), '0');
            text += group;
        }
        if (ip < 0)
            text = "-" + text;
    }
    if (dec < 1)
        return text;
    std::string frac = std::to_string(f < 0 ? -f : f);
    while (int(frac.size()) < dec)
        frac = "0" + frac;
    text += "." + frac;
    if (ip == 0 && f < 0)
        text = "-" + text;
    return text;
}

// The number text: the fewest significant digits that read back to x, found by trying every
// precision, then laid out as the system writes numbers.
std::string referenceNumberText(double x)
{
    if (x == 0.0)
        return "0.0";
    char buf[64];
    int precision = 1;
    std::to_chars_result res{};
    for (; precision <= 17; ++precision) {
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
        double back = 0;
        std::from_chars(buf, res.ptr, back);
        if (back == x)
            break;
    }
    const std::string sci(buf, res.ptr); // [-]d[.ddd]e[+-]NN
    const size_t e = sci.find('e');
    const int exponent = std::stoi(sci.substr(e + 1));
    const double a = std::fabs(x);
    if (a >= 0.001 && a < 10000000.0) {
        const int fractionDigits = std::max(1, precision - 1 - exponent);
        res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, fractionDigits);
        return std::string(buf, res.ptr);
    }
    std::string mantissa = sci.substr(0, e);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    return mantissa + "E" + std::to_string(exponent);
}

std::vector<double> generatedAmounts()
{
    std::mt19937_64 rng(20261227);
    std::vector<double> v;
    std::uniform_int_distribution<long long> cents(0, 100000000000LL);
    std::uniform_real_distribution<double> wide(-1e9, 1e9);
    std::uniform_int_distribution<int> small(0, 100000);
    for (int i = 0; i < 1500; ++i)
        v.push_back(double(cents(rng)) / 100.0);
    for (int i = 0; i < 1500; ++i)
        v.push_back(wide(rng));
    for (int i = 0; i < 1500; ++i) // halves and near-halves of every decimal place
        v.push_back(double(small(rng)) / 1000.0 + 0.00005 * (i % 3));
    for (int i = 0; i < 500; ++i)
        v.push_back(-double(small(rng)) / 1000.0);
    return v;
}

TEST(UtilsAmountsProperty, AmountTextFollowsItsRules)
{
    const std::vector<double> values = generatedAmounts();
    const char marks[] = {',', '\'', ' '};
    for (int dec = 0; dec <= Utils::MAXDEC; ++dec) {
        ASSERT_EQ(Utils::setNbDecimals(dec), QString());
        for (char mark : marks) {
            Utils::setThousandsSeparator(QChar(mark));
            for (double x : values) {
                ASSERT_EQ(Utils::splitDouble(x).toStdString(), referenceAmountText(x, dec, mark, true))
                    << "x=" << x << " dec=" << dec;
                ASSERT_EQ(Utils::splitDouble(x, false).toStdString(),
                          referenceAmountText(x, dec, mark, false))
                    << "x=" << x << " dec=" << dec;
            }
        }
    }
    ASSERT_EQ(Utils::setNbDecimals(0), QString());
    Utils::setThousandsSeparator(u',');
}

TEST(UtilsAmountsProperty, NonNegativeAmountTextsReadBack)
{
    const std::vector<double> values = generatedAmounts();
    for (int dec = 0; dec <= Utils::MAXDEC; ++dec) {
        ASSERT_EQ(Utils::setNbDecimals(dec), QString());
        const double unit = std::pow(10.0, -dec);
        for (double x : values) {
            if (x < 0 || x >= 2147483647.0)
                continue;
            const QString text = Utils::splitDouble(x);
            const double back = Utils::unsplitDouble(text);
            ASSERT_LE(std::fabs(back - x), unit * 0.5 + 1e-6) << text.toStdString();
            ASSERT_EQ(Utils::splitDouble(back), text);
        }
    }
    ASSERT_EQ(Utils::setNbDecimals(0), QString());
}

TEST(UtilsAmountsProperty, NumberTextIsTheShortestRoundTrip)
{
    std::mt19937_64 rng(7);
    std::vector<double> values = generatedAmounts();
    std::uniform_int_distribution<int> exp10(-330, 308);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int i = 0; i < 2000; ++i)
        values.push_back((i % 2 ? -1 : 1) * unit(rng) * std::pow(10.0, exp10(rng)));
    for (int e = -8; e <= 9; ++e) { // the edges of the plain form
        values.push_back(std::pow(10.0, e));
        values.push_back(std::nextafter(std::pow(10.0, e), 0.0));
    }
    for (double x : values) {
        if (!std::isfinite(x))
            continue;
        const std::string text = Utils::numberText(x).toStdString();
        ASSERT_EQ(text, referenceNumberText(x)) << x;
        double back = 0;
        const auto res = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(res.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(back, x) << text;
        ASSERT_EQ(Utils::getdouble(QString::fromStdString(text)), x) << text;
    }
}

// Short plain decimals and integers, read at once, read as the general reading reads them: random
// texts of up to 20 digits, a point anywhere or none, a sign or none, spaces around or none.
TEST(UtilsAmountsProperty, ShortNumbersReadAsTheGeneralReadingReadsThem)
{
    std::mt19937_64 rng(2026);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (int i = 0; i < 200000; ++i) {
        std::string digits;
        const int count = pick(21);
        for (int k = 0; k < count; ++k)
            digits += char('0' + pick(10));
        std::string text = digits;
        const int point = pick(count + 2) - 1; // -1: none
        if (point >= 0)
            text.insert(size_t(point), ".");
        const int sign = pick(4);
        if (sign == 1)
            text = "-" + text;
        if (sign == 2)
            text = "+" + text;
        const std::string spaced = pick(4) == 0 ? " " + text + "\t" : text;
        const QString q = QString::fromStdString(spaced);

        // The double of the text by the general rule: from_chars, without its unknown leading "+".
        const std::string plain = sign == 2 ? text.substr(1) : text;
        double expected = -1;
        const bool hasDigit = count > 0;
        if (hasDigit) {
            const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), expected);
            ASSERT_EQ(res.ptr, plain.data() + plain.size()) << plain;
        }
        const double got = Utils::getdouble(q);
        ASSERT_EQ(got, expected) << spaced;
        ASSERT_EQ(std::signbit(got), std::signbit(expected)) << spaced;

        // Integers: optional "-" and digits only, within the type's range.
        long long whole = -1;
        if (point < 0 && sign != 2 && hasDigit) {
            long long v = 0;
            const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
            if (res.ec == std::errc() && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max())
                whole = v;
        }
        ASSERT_EQ(Utils::getint(q), whole) << spaced;
        ASSERT_EQ(Utils::getint(QStringView(q)), whole) << spaced;
    }
}

// A rate typed with up to seven decimals shows exactly those digits, whatever its binary form.
TEST(UtilsAmountsProperty, ExchangeRateAndConvertedAmountKeepTheTypedDigits)
{
    std::mt19937_64 rng(99);
    std::uniform_int_distribution<long long> k(1, 99999999999LL);
    for (int i = 0; i < 4000; ++i) {
        const long long n = k(rng);
        const double r = double(n) / 1e7;
        std::string frac = std::to_string(n % 10000000);
        frac.insert(0, 7 - frac.size(), '0');
        const std::string whole = std::to_string(n / 10000000);
        ASSERT_EQ(Utils::formatExchangeRate(r).toStdString(), (whole + "." + frac).substr(0, 9)) << n;
        const long long ip = n / 10000000;
        if (ip <= 99) {
            const size_t keep = ip <= 1 ? 7 : ip <= 9 ? 4 : 2;
            ASSERT_EQ(Utils::formatAmountDouble(r, false).toStdString(), whole + "." + frac.substr(0, keep))
                << n;
        }
    }
}

} // namespace
