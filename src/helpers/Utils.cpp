#include "Utils.h"

#include "CurlOptions.h"
#include "Tokenizer.h"
#include "UTFFrame.h"

#include <QByteArray>
#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

namespace {

// The shortest decimal that reads back to a finite, non-zero x: value = d1.d2d3... x 10^exp.
struct ShortestDecimal
{
    bool negative = false;
    std::string digits;
    int exp = 0;
};

ShortestDecimal shortestDecimal(double x)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    ShortestDecimal d;
    const char *p = buf;
    if (p < res.ptr && *p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            d.digits.push_back(*p);
    if (p < res.ptr && *p == 'e') {
        ++p;
        if (p < res.ptr && *p == '+')
            ++p;
        std::from_chars(p, res.ptr, d.exp);
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// The first count fraction digits of the shortest decimal form of a finite x, padded with "0".
std::string fractionDigits(double x, int count)
{
    std::string out(size_t(count), '0');
    if (x == 0.0 || !std::isfinite(x))
        return out;
    const ShortestDecimal d = shortestDecimal(x);
    for (int j = 1; j <= count; ++j) {
        const long k = long(d.exp) + j; // the digit whose place value is 10^-j
        if (k >= 0 && k < long(d.digits.size()))
            out[size_t(j - 1)] = d.digits[size_t(k)];
    }
    return out;
}

// s as ASCII bytes; false when s holds any other character.
bool toAscii(QStringView s, std::string &out)
{
    out.clear();
    out.reserve(size_t(s.size()));
    for (const QChar c : s) {
        if (c.unicode() > 0x7E)
            return false;
        out.push_back(char(c.unicode()));
    }
    return true;
}

std::string decimalDigits(long long v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Optional "-", then one or more digits: the integer grammar of the lenient readers.
template <typename T>
T readInteger(QStringView s)
{
    if (s.isNull())
        return -1;
    // Most texts are a few plain digits: read at once, with no copy and no overflow to check.
    if (const QStringView t = Utils::trim(s); !t.isEmpty() && t.size() <= 9) {
        const bool negative = t.front() == u'-';
        qsizetype i = negative ? 1 : 0;
        T value = 0;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i)
            value = T(value * 10 + (t[i].unicode() - '0'));
        if (i == t.size() && t.size() > (negative ? 1 : 0))
            return negative ? T(-value) : value;
    }
    std::string a;
    if (!toAscii(Utils::trim(s), a) || a.empty())
        return -1;
    size_t i = a[0] == '-' ? 1 : 0;
    if (i == a.size())
        return -1;
    for (size_t k = i; k < a.size(); ++k)
        if (!isAsciiDigit(a[k]))
            return -1;
    T value = 0;
    const auto res = std::from_chars(a.data(), a.data() + a.size(), value);
    if (res.ec != std::errc() || res.ptr != a.data() + a.size())
        return -1;
    return value;
}

// Checks the decimal grammar (sign, digits, optional "." and fraction, optional exponent) and
// reads it. An overflowing value is unreadable; an underflowing one reads as zero.
template <typename T>
T readFloating(QStringView s)
{
    if (s.isNull())
        return T(-1);
    // Most texts are amounts of a few digits and a point: their digits, read as an exact integer,
    // divided by an exact power of ten, give the nearest double at once (one rounding only).
    if constexpr (std::is_same_v<T, double>) {
        static constexpr double POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const QStringView t = Utils::trim(s);
        qsizetype i = 0;
        const bool negative = i < t.size() && t[i] == u'-';
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            ++i;
        qint64 digits = 0;
        int count = 0;
        int fraction = -1;
        for (; i < t.size() && count <= 15; ++i) {
            const char16_t c = t[i].unicode();
            if (c >= u'0' && c <= u'9') {
                digits = digits * 10 + (c - u'0');
                ++count;
                if (fraction >= 0)
                    ++fraction;
            } else if (c == u'.' && fraction < 0) {
                fraction = 0;
            } else {
                break;
            }
        }
        if (i == t.size() && count > 0 && count <= 15) {
            const double value = double(digits) / POWERS[fraction < 0 ? 0 : fraction];
            return negative ? -value : value;
        }
    }
    std::string a;
    if (!toAscii(Utils::trim(s), a) || a.empty())
        return T(-1);
    size_t i = 0;
    bool negative = false;
    if (a[i] == '+' || a[i] == '-') {
        negative = a[i] == '-';
        ++i;
    }
    const size_t mantissaStart = i;
    size_t intDigits = 0, fracDigits = 0;
    while (i < a.size() && isAsciiDigit(a[i])) {
        ++i;
        ++intDigits;
    }
    if (i < a.size() && a[i] == '.') {
        ++i;
        while (i < a.size() && isAsciiDigit(a[i])) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return T(-1);
    const size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < a.size() && (a[i] == 'e' || a[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < a.size() && (a[i] == '+' || a[i] == '-')) {
            expNegative = a[i] == '-';
            ++i;
        }
        size_t expDigits = 0;
        while (i < a.size() && isAsciiDigit(a[i])) {
            if (exponent < 1000000000LL)
                exponent = exponent * 10 + (a[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return T(-1);
        if (expNegative)
            exponent = -exponent;
    }
    if (i != a.size())
        return T(-1);

    const char *first = a.data() + mantissaStart - (negative ? 1 : 0);
    T value = 0;
    const auto res = std::from_chars(first, a.data() + a.size(), value, std::chars_format::general);
    if (res.ec == std::errc() && res.ptr == a.data() + a.size())
        return value;
    if (res.ec != std::errc::result_out_of_range)
        return T(-1);
    // Out of range: decide between overflow and underflow from the decimal magnitude.
    long long magnitude = 0;
    size_t k = mantissaStart;
    while (k < mantissaEnd && (a[k] == '0' || a[k] == '.'))
        ++k;
    if (k == mantissaEnd)
        return negative ? -T(0) : T(0); // all zeros
    const size_t point = a.find('.', mantissaStart);
    const size_t pointPos = (point == std::string::npos || point > mantissaEnd) ? mantissaEnd : point;
    magnitude = k < pointPos ? (long long)(pointPos - k) - 1 : -(long long)(k - pointPos);
    if (magnitude + exponent > 0)
        return T(-1);
    return negative ? -T(0) : T(0);
}

} // namespace

// ---- settings ---------------------------------------------------------------------------------

void Utils::setThousandsSeparator(QChar mark)
{
    quint32 w = settingsWord.load(std::memory_order_relaxed);
    while (!settingsWord.compare_exchange_weak(w, packSettings(int(w & 0xFF), mark.unicode()),
                                               std::memory_order_acq_rel))
        ;
}

QString Utils::setNbDecimals(int n)
{
    if (n < 0 || n > MAXDEC)
        return QStringLiteral("Invalid number of decimals, must be between 0 and ") +
               QString::number(MAXDEC) + QStringLiteral(" inclusively.");
    quint32 w = settingsWord.load(std::memory_order_relaxed);
    while (
        !settingsWord.compare_exchange_weak(w, packSettings(n, char16_t(w >> 16)), std::memory_order_acq_rel))
        ;
    return QString();
}

// ---- trim -------------------------------------------------------------------------------------

QString Utils::trim(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    if (b == 0 && e == s.size())
        return s;
    return s.mid(b, e - b);
}

QStringView Utils::trim(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.sliced(b, e - b);
}

QString Utils::toUpper(const QString &s)
{
    // (constData: utf16() would make a null or literal text a copy of its own.)
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    bool lower = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] >= 0x80)
            return s.toUpper();
        lower = lower || char16_t(p[i] - u'a') < 26;
    }
    if (!lower)
        return s;
    QString upper(n, Qt::Uninitialized);
    char16_t *q = reinterpret_cast<char16_t *>(upper.data());
    for (qsizetype i = 0; i < n; ++i)
        q[i] = char16_t(p[i] - u'a') < 26 ? char16_t(p[i] - (u'a' - u'A')) : p[i];
    return upper;
}

bool Utils::sameUpper(const QString &a, const QString &b)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *q = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = a.size();
    // Outside ASCII a letter may upper-case to another length or to an ASCII letter.
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return toUpper(a) == toUpper(b);
    for (qsizetype i = 0; i < b.size(); ++i)
        if (q[i] >= 0x80)
            return toUpper(a) == toUpper(b);
    if (b.size() != n)
        return false;
    const auto up = [](char16_t c) { return char16_t(c - u'a') < 26 ? char16_t(c - (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < n; ++i)
        if (up(p[i]) != up(q[i]))
            return false;
    return true;
}

QString Utils::trimLeft(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b).unicode() <= 0x20)
        ++b;
    return b == 0 ? s : s.mid(b);
}

QString Utils::trimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= 0x20)
        --e;
    return e == s.size() ? s : s.left(e);
}

// ---- comparisons ------------------------------------------------------------------------------

int Utils::compare(double a, double b)
{
    const double d = std::fabs(a - b);
    if (d < delta)
        return 0;
    return a > b ? 1 : -1;
}

double Utils::modulo(double a, double b)
{
    const double r = std::fmod(a, b);
    if (std::fabs(r) < delta || std::fabs(r - b) < delta)
        return 0.0;
    return r;
}

// ---- lenient readers --------------------------------------------------------------------------

double Utils::getdouble(const QString &s)
{
    return readFloating<double>(s);
}

float Utils::getfloat(const QString &s)
{
    return readFloating<float>(s);
}

int Utils::getint(const QString &s)
{
    return readInteger<int>(s);
}

qint64 Utils::getlong(const QString &s)
{
    return readInteger<qint64>(s);
}

double Utils::getdouble(QStringView s)
{
    return readFloating<double>(s);
}

int Utils::getint(QStringView s)
{
    return readInteger<int>(s);
}

qint64 Utils::getlong(QStringView s)
{
    return readInteger<qint64>(s);
}

int Utils::getPort(const QString &s)
{
    const int v = getint(s);
    return v < 0 || v > 65535 ? -1 : v;
}

// ---- amount text ------------------------------------------------------------------------------

QString Utils::integerText(qint64 n, QChar mark, bool separated)
{
    const quint64 m = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, m);
    const int len = int(res.ptr - buf);
    QString out;
    out.reserve(len + len / 3 + 1);
    if (n < 0)
        out += u'-';
    for (int i = 0; i < len; ++i) {
        if (separated && i > 0 && (len - i) % 3 == 0)
            out += mark;
        out += QLatin1Char(buf[i]);
    }
    return out;
}

QString Utils::amountText(double x, qint64 p, int digits, QChar mark, bool separated)
{
    const double y = x * double(p);
    qint64 ip = saturatingCast<qint64>(x);
    __int128 f = 0;
    double rest = 0.0;
    if (std::fabs(y) < 9223372036854775808.0) {
        const qint64 t = saturatingCast<qint64>(y);
        f = __int128(t) - __int128(ip) * p;
        rest = y - double(t);
    } else if (std::isfinite(x)) {
        // x * p does not fit a 64-bit integer: scale only the (exact) fractional part.
        const double yf = (x - std::trunc(x)) * double(p);
        const qint64 tf = saturatingCast<qint64>(yf);
        f = tf;
        rest = yf - double(tf);
    }
    if (rest >= 0.5)
        f += 1;
    // The carry is checked after every step, so that the fraction never shows more digits than asked.
    if (f >= p || f <= -p) {
        const bool up = f > 0;
        f = 0;
        if (up && ip < std::numeric_limits<qint64>::max())
            ++ip;
        else if (!up && ip > std::numeric_limits<qint64>::min())
            --ip;
    }
    QString out = integerText(ip, mark, separated);
    if (ip == 0 && f < 0)
        out.prepend(u'-');
    if (digits < 1)
        return out;
    const qint64 af = qint64(f < 0 ? -f : f);
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, af);
    const int len = int(res.ptr - buf);
    out += u'.';
    for (int i = len; i < digits; ++i)
        out += u'0';
    out += QLatin1StringView(buf, len);
    return out;
}

QString Utils::splitDouble(double x)
{
    return splitDouble(x, true);
}

QString Utils::splitDouble(double x, bool separated)
{
    const quint32 w = settingsWord.load(std::memory_order_acquire);
    const int dec = int(w & 0xFF);
    return amountText(x, pow10(dec), dec, QChar(char16_t(w >> 16)), separated);
}

QString Utils::splitDouble(double x, bool separated, int digits)
{
    const quint32 w = settingsWord.load(std::memory_order_acquire);
    const int dec = int(w & 0xFF);
    if (digits == dec)
        return amountText(x, pow10(dec), dec, QChar(char16_t(w >> 16)), separated);
    const int d = digits < 0 ? 0 : (digits > 9 ? 9 : digits);
    return amountText(x, pow10(d), d, QChar(char16_t(w >> 16)), separated);
}

QString Utils::splitDoubleNZ(double x)
{
    return removeZeroFraction(splitDouble(x));
}

QString Utils::splitDoubleZ2B(double x)
{
    return replaceZeroFractionByBlanks(splitDouble(x), false);
}

QString Utils::decimal(qint64 v)
{
    return QString::fromStdString(decimalDigits(v));
}

bool Utils::sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Utils::splitNum(int n)
{
    return integerText(n, thousandsSeparatorChar(), true);
}

QString Utils::splitNum(qint64 n)
{
    return integerText(n, thousandsSeparatorChar(), true);
}

QString Utils::splitNum(qint64 n, bool separated)
{
    return integerText(n, thousandsSeparatorChar(), separated);
}

// True when every character after index dot is "0" (also when there is none).
static bool zeroFractionAfter(const QString &s, qsizetype dot)
{
    for (qsizetype i = dot + 1; i < s.size(); ++i)
        if (s.at(i) != u'0')
            return false;
    return true;
}

QString Utils::removeZeroFraction(const QString &s)
{
    const qsizetype dot = s.lastIndexOf(u'.');
    if (dot < 0 || !zeroFractionAfter(s, dot))
        return s;
    return s.left(dot);
}

QString Utils::replaceZeroFractionByBlanks(const QString &s, bool dash)
{
    const qsizetype dot = s.lastIndexOf(u'.');
    if (dot < 0 || !zeroFractionAfter(s, dot))
        return s;
    QString out = s;
    out[dot] = dash ? u'-' : u' ';
    for (qsizetype i = dot + 1; i < out.size(); ++i)
        out[i] = u' ';
    return out;
}

// Digits are cut from the value's shortest decimal form, not from its binary product with 10^7,
// so that 0.57 shows as 0.5700000 rather than 0.5699999.
QString Utils::formatAmountDouble(double x, bool allDecimals)
{
    const bool negative = x < 0;
    const double a = std::isnan(x) ? 0.0 : std::fabs(x);
    qint64 ip = saturatingCast<qint64>(a);
    const double r = std::isfinite(a) ? a - std::trunc(a) : 0.0;
    const std::string f = fractionDigits(a, 7);
    QString frac;
    if (negative || allDecimals || ip <= 1)
        frac = u'.' + QString::fromLatin1(f.data(), 7);
    else if (ip <= 9)
        frac = u'.' + QString::fromLatin1(f.data(), 4);
    else if (ip <= 99)
        frac = u'.' + QString::fromLatin1(f.data(), 2);
    else if (r >= 0.5 && ip < std::numeric_limits<qint64>::max())
        ++ip;
    QString out = integerText(ip, thousandsSeparatorChar(), true) + frac;
    if (negative)
        out.prepend(u'-');
    return out;
}

// As formatAmountDouble: the seven decimals come from the shortest decimal form of r.
QString Utils::formatExchangeRate(double r)
{
    const bool negative = r < 0;
    const double a = std::isnan(r) ? 0.0 : std::fabs(r);
    const qint64 ip = saturatingCast<qint64>(a);
    const std::string f = fractionDigits(a, 7);
    QString out = integerText(ip, QChar(), false) + u'.' + QString::fromLatin1(f.data(), 7);
    if (negative)
        out.prepend(u'-');
    return out.left(9);
}

QString Utils::formatAmountStringIntPartOnly(const QString &s)
{
    const QString t = trim(s);
    const qsizetype start = t.startsWith(u'-') ? 1 : 0;
    qsizetype end = t.indexOf(u'.');
    if (end < 0)
        end = t.size();
    if (end == start)
        return s;
    for (qsizetype i = start; i < end; ++i)
        if (!isAsciiDigit(t.at(i)))
            return s;
    const QChar mark = thousandsSeparatorChar();
    QString out = t.left(start);
    const qsizetype len = end - start;
    for (qsizetype i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out += mark;
        out += t.at(start + i);
    }
    return out + t.mid(end);
}

// ---- amount text readers ----------------------------------------------------------------------

static double unsplit(const QString &s, int maxDec)
{
    if (s.isNull())
        return -1.0;
    QString t = Utils::trim(s);
    if (t.isEmpty() || t == u".")
        return -1.0;
    const QChar mark = Utils::thousandsSeparatorChar();
    int dots = 0;
    for (const QChar c : t) {
        if (c == u'.')
            ++dots;
        else if (!isAsciiDigit(c) && c != mark && c != u' ' && c != u',')
            return -1.0;
    }
    if (dots > 1)
        return -1.0;
    if (dots == 0)
        t += QStringLiteral(".0");
    if (t.startsWith(u'.'))
        t.prepend(u'0');
    if (t.endsWith(u'.'))
        t += u'0';
    const qsizetype dot = t.lastIndexOf(u'.');
    const int ip = Utils::unsplitNum(t.left(dot));
    if (ip < 0)
        return -1.0;
    QString frac = t.mid(dot + 1);
    for (const QChar c : frac)
        if (!isAsciiDigit(c))
            return -1.0;
    if (maxDec >= 0 && frac.size() > maxDec)
        frac.truncate(maxDec);
    std::string text = decimalDigits(ip);
    if (!frac.isEmpty())
        text += '.' + frac.toStdString();
    double value = -1.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc())
        return -1.0;
    return value;
}

double Utils::unsplitDouble(const QString &s, int maxDec)
{
    return unsplit(s, maxDec < 0 ? 0 : maxDec);
}

double Utils::unsplitAmountDouble(const QString &s)
{
    return unsplit(s, -1);
}

int Utils::unsplitNum(const QString &s)
{
    if (s.isNull())
        return -1;
    const QString t = trim(s);
    if (t.isEmpty() || t.size() > NUM_MAX_LEN)
        return -1;
    const QChar mark = thousandsSeparatorChar();
    // 0: the setting's mark, 1: blank, 2: comma.
    auto kindOf = [mark](QChar c) { return c == mark ? 0 : c == u' ' ? 1 : c == u',' ? 2 : -1; };
    bool seen[3] = {false, false, false};
    std::string digits;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c)) {
            digits.push_back(char(c.unicode()));
            continue;
        }
        const int kind = kindOf(c);
        if (kind < 0)
            return -1;
        if (i + 3 >= n || !isAsciiDigit(t.at(i + 1)) || !isAsciiDigit(t.at(i + 2)) ||
            !isAsciiDigit(t.at(i + 3)))
            return -1;
        if (i + 4 < n && kindOf(t.at(i + 4)) < 0)
            return -1;
        seen[kind] = true;
    }
    if (int(seen[0]) + int(seen[1]) + int(seen[2]) > 1)
        return -1;
    if (digits.empty() || digits.size() > 10)
        return -1;
    qint64 v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v > 2147483647 ? -1 : int(v);
}

// ---- number text ------------------------------------------------------------------------------

QString Utils::numberText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == 0.0)
        return QStringLiteral("0.0");
    const ShortestDecimal d = shortestDecimal(x);
    const double a = std::fabs(x);
    std::string out;
    if (d.negative)
        out.push_back('-');
    if (a >= 0.001 && a < 10000000.0) {
        if (d.exp >= 0) {
            const size_t intLen = size_t(d.exp) + 1;
            if (d.digits.size() <= intLen) {
                out += d.digits;
                out.append(intLen - d.digits.size(), '0');
                out += ".0";
            } else {
                out.append(d.digits, 0, intLen);
                out.push_back('.');
                out.append(d.digits, intLen, std::string::npos);
            }
        } else {
            out += "0.";
            out.append(size_t(-d.exp - 1), '0');
            out += d.digits;
        }
    } else {
        out.push_back(d.digits[0]);
        out.push_back('.');
        out += d.digits.size() > 1 ? d.digits.substr(1) : std::string("0");
        out.push_back('E');
        out += decimalDigits(d.exp);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// ---- lot numbers ------------------------------------------------------------------------------

namespace {

const QString kLotBrackets = QStringLiteral("[[000]]");

QString decimalText(qint64 v)
{
    const std::string d = decimalDigits(v);
    return QString::fromLatin1(d.data(), qsizetype(d.size()));
}

// Characters up to U+0020 count as white space, as for trim.
bool hasWhiteSpace(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() <= 0x20)
            return true;
    return false;
}

bool allDigits(const QString &s)
{
    for (const QChar c : s)
        if (!Utils::isDigit(c))
            return false;
    return true;
}

// 1 to 12 decimal digits whose value is at most 2147483647.
bool numericName(const QString &s)
{
    if (s.isEmpty() || s.size() > 12 || !allDigits(s))
        return false;
    qint64 v = 0;
    for (const QChar c : s)
        v = v * 10 + (c.unicode() - u'0');
    return v <= 2147483647;
}

} // namespace

QString Utils::expandLotNo(const QString &s)
{
    if (s.isNull())
        return QString();
    QString t = trim(s);
    if (t.isEmpty())
        return QString();
    if (!isLetter(t.back()))
        t += u'-';
    if (t.size() < 11)
        t.prepend(QString(11 - t.size(), u'0'));
    return (t + kLotBrackets).toUpper();
}

QString Utils::shrinkLotNo(const QString &s)
{
    if (s.isNull())
        return QString();
    QString t = trim(s);
    const qsizetype i = t.indexOf(QStringLiteral("[["));
    const qsizetype j = t.indexOf(QStringLiteral("]]"));
    if (!(i > 0 && j > 0 && j - i == 5))
        return t;
    QString head = t.left(i);
    if (head.endsWith(u'-'))
        head.chop(1);
    head = trim(head);
    qsizetype z = 0;
    while (z < head.size() && head.at(z) == u'0')
        ++z;
    return head.mid(z).toUpper();
}

QString Utils::shrinkLotNoInString(const QString &s)
{
    if (s.isNull())
        return s;
    QString t = trim(s);
    for (;;) {
        const qsizetype i = t.indexOf(QStringLiteral("[["));
        const qsizetype j = t.indexOf(QStringLiteral("]]"));
        if (i < 0 || j < 0 || j - i != 5 || i < 11)
            return t;
        // Every pass replaces 18 characters by a shorter text, so the loop ends.
        t.replace(i - 11, 18, shrinkLotNo(t.mid(i - 11, 18)));
    }
}

bool Utils::validLotNo(const QString &s)
{
    if (s.isEmpty() || s.size() > 10 || s.front() == u'-' || s.back() == u'-')
        return false;
    for (const QChar c : s)
        if (!isLetter(c) && !isDigit(c) && c != u'-' && c != u'.' && c != u'_')
            return false;
    return true;
}

QString Utils::getNumberPartOfLotNo(const QString &lotNo)
{
    const QString t = trim(lotNo);
    return !t.isEmpty() && isLetter(t.back()) ? t.left(t.size() - 1) : t;
}

QString Utils::getLetterPartOfLotNo(const QString &lotNo)
{
    const QChar c = getLotNoLetter(lotNo);
    return c.isNull() ? QString() : QString(c);
}

QChar Utils::getLotNoLetter(const QString &lotNo)
{
    const QString t = trim(lotNo);
    return !t.isEmpty() && isLetter(t.back()) ? t.back() : QChar();
}

// ---- multi-image names ------------------------------------------------------------------------

std::optional<Utils::MultiImageParts> Utils::getMultiImages4Parts(const QString &name)
{
    if (name.isNull() || name.size() < 7)
        return std::nullopt;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 5 || dot == name.size() - 1)
        return std::nullopt;
    const QString beforeDot = name.left(dot);
    const qsizetype dash2 = beforeDot.lastIndexOf(u'-');
    if (dash2 < 3 || dash2 == beforeDot.size() - 1)
        return std::nullopt;
    const int n = getint(beforeDot.mid(dash2 + 1));
    if (n < 2 || n > 99)
        return std::nullopt;
    const QString beforeDash = beforeDot.left(dash2);
    const qsizetype dash1 = beforeDash.lastIndexOf(u'-');
    if (dash1 < 1 || dash1 == beforeDash.size() - 1)
        return std::nullopt;
    const int i = getint(beforeDash.mid(dash1 + 1));
    if (i < 1 || i > n)
        return std::nullopt;
    return MultiImageParts{beforeDash.left(dash1), i, n, name.mid(dot + 1)};
}

bool Utils::isMultiImagesFirstImage(const QString &name)
{
    const auto p = getMultiImages4Parts(name);
    return p && p->i == 1;
}

bool Utils::isMultiImagesSameSet(const QString &a, const QString &b)
{
    const auto pa = getMultiImages4Parts(a);
    const auto pb = getMultiImages4Parts(b);
    return pa && pb && pa->base == pb->base && pa->extension == pb->extension && pa->n == pb->n;
}

int Utils::getMultiImagesNbImages(const QString &name)
{
    const auto p = getMultiImages4Parts(name);
    if (p)
        return p->n;
    Utils::printLine(QStringLiteral("Utils.getMultiImagesNbImages: internal error, image name ") + name +
                     QStringLiteral(" is not a valid multi-images name, returning 0."));
    return 0;
}

QStringList Utils::getMultiImagesImageList(const QString &name)
{
    QStringList out;
    const auto p = getMultiImages4Parts(name);
    if (!p)
        return out;
    const QString tail = u'-' + decimalText(p->n) + u'.' + p->extension;
    for (int k = 1; k <= p->n; ++k)
        out.append(p->base + u'-' + decimalText(k) + tail);
    return out;
}

QString Utils::setMultiImagesImageNo(const QString &name, int k)
{
    const auto p = getMultiImages4Parts(name);
    if (!p) {
        Utils::printLine(
            QStringLiteral("Utils.setMultiImagesImageNo: internal error, image name ") + name +
            QStringLiteral(" is not a valid multi-images name, returning unchanged image name i.e. ") + name);
        return name;
    }
    return p->base + u'-' + decimalText(k) + u'-' + decimalText(p->n) + u'.' + p->extension;
}

// ---- validators -------------------------------------------------------------------------------

QString Utils::validInternetBidder(const QString &name)
{
    const bool ok = name.size() >= 2 && name.size() <= 12 && isLetter(name.front()) && !hasWhiteSpace(name) &&
                    !name.contains(u'|') && !name.contains(u',');
    if (ok)
        return QString();
    return QStringLiteral("\nUser name: ") + name +
           QStringLiteral(
               " is invalid.\nA name must be made of 2 to 12 characters. It must start with a letter and "
               "must not contain white spaces or characters '|' and ','.");
}

QString Utils::validNumericInternetBidder(const QString &name)
{
    if (numericName(name))
        return QString();
    return QStringLiteral("\nUser name: ") + name +
           QStringLiteral(" is invalid.\nA name must be made of between 1 to 12 digits (i.e. 0 to 9).");
}

QString Utils::validNumericOnSiteBuyerID(const QString &id)
{
    if (numericName(id))
        return QString();
    return QStringLiteral("\nInvalid On Site buyer number: ") + id +
           QStringLiteral("\nIt must be made of between 1 to 12 digits (i.e. 0 to 9).");
}

QString Utils::validOnSiteBuyerID(const QString &id)
{
    const bool ok = !id.isEmpty() && id.size() <= 12 && isDigit(id.front()) && !hasWhiteSpace(id) &&
                    !id.contains(u'|') && !id.contains(u',');
    if (ok)
        return QString();
    return QStringLiteral("\nInvalid On Site buyer number: ") + id +
           QStringLiteral(
               "\nA buyer number must be made of 1 to 12 characters. It must start with a digit and must "
               "not contain white spaces or characters '|' and ','.");
}

QString Utils::validPassword(const QString &p)
{
    if (p.size() >= 2 && p.size() <= 20 && !p.contains(u'|') && !p.contains(u','))
        return QString();
    return QStringLiteral(
        "\nPassword is invalid.\nIt must be made of 2 to 20 characters. It must not contain the "
        "characters '|' and ','.");
}

QString Utils::isValidBridgeAuctioneerName(const QString &name)
{
    const bool ok = name.size() == 7 && name.left(3).toUpper() == QStringLiteral("BA[") &&
                    isDigit(name.at(3)) && isDigit(name.at(4)) && isDigit(name.at(5)) && name.at(6) == u']';
    if (ok)
        return QString();
    return name + QStringLiteral(
                      " is an invalid login name for a Bridge Auctioneer. The format is BA[xxx] where xxx "
                      "must be a 3 digit number between 000 and 999 inclusively.");
}

bool Utils::validEmail(const QString &s)
{
    if (s.size() < 7 || hasWhiteSpace(s) || s.count(u'@') != 1)
        return false;
    const qsizetype at = s.indexOf(u'@');
    if (at == 0 || s.size() - at - 1 < 5)
        return false;
    return s.lastIndexOf(u'.') > at + 1;
}

// ---- sorted lists -----------------------------------------------------------------------------

int Utils::getIndexOfString(const QStringList &list, const QString &key, QString *found)
{
    return searchSorted(
        list.size(), [&](qsizetype i) { return key.compare(list.at(i)); }, found);
}

void Utils::sortVector(QStringList &list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
}

// ---- text -------------------------------------------------------------------------------------

QString Utils::padLeft(const QString &s, int n)
{
    return padLeftWithString(s, n, QStringLiteral(" "));
}

QString Utils::padLeftWithZeros(const QString &s, int n)
{
    return padLeftWithString(s, n, QStringLiteral("0"));
}

QString Utils::padRight(const QString &s, int n)
{
    if (n <= 0)
        return QStringLiteral("");
    return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u' ');
}

QString Utils::padRightWithZeros(const QString &s, int n)
{
    if (n <= 0)
        return QStringLiteral("");
    return s.size() >= n ? s.left(n) : s + QString(n - s.size(), u'0');
}

QString Utils::padLeftWithString(const QString &s, int n, const QString &fill)
{
    if (n <= 0)
        return QStringLiteral("");
    if (s.size() >= n)
        return s.left(n);
    if (fill.isEmpty())
        return s;
    const qsizetype missing = n - s.size();
    QString pad;
    pad.reserve(missing + fill.size());
    while (pad.size() < missing)
        pad += fill;
    return pad.left(missing) + s;
}

QString Utils::removeLeadingZeros(const QString &s)
{
    const QString t = trim(s);
    qsizetype z = 0;
    while (z < t.size() && t.at(z) == u'0')
        ++z;
    return t.mid(z);
}

QString Utils::replaceCharByString(QChar c, const QString &replacement, const QString &s)
{
    if (!s.contains(c))
        return s;
    QString out = s;
    return out.replace(c, replacement);
}

QString Utils::replaceInString(const QString &s, const QString &find, const QString &replacement)
{
    if (find.isEmpty() || !s.contains(find))
        return s;
    QString out = s;
    return out.replace(find, replacement);
}

std::optional<QString> Utils::getStringBetween(const QString &s, const QString &start, const QString &end)
{
    if (s.isEmpty() || start.isEmpty() || end.isEmpty())
        return std::nullopt;
    const qsizetype i = s.indexOf(start, 0, Qt::CaseInsensitive);
    if (i < 0)
        return std::nullopt;
    const qsizetype p = i + start.size();
    if (p >= s.size() - 1)
        return std::nullopt;
    const qsizetype j = s.indexOf(end, p, Qt::CaseInsensitive);
    if (j < 0)
        return std::nullopt;
    return s.mid(p, j - p);
}

int Utils::countCharInString(const QString &s, QChar c)
{
    return int(s.count(c));
}

QString Utils::removeTrailingString(const QString &s, const QString &ending)
{
    if (ending.isEmpty() || !s.endsWith(ending))
        return s;
    return s.left(s.size() - ending.size());
}

QString Utils::removeDoubleQuotesAtBothEndsAndTrim(const QString &s)
{
    QString t = trim(s);
    if (t.startsWith(u'"'))
        t.remove(0, 1);
    if (t.endsWith(u'"'))
        t.chop(1);
    return trim(t);
}

QString Utils::replaceNonLetterAndNonDigitBy(const QString &s, QChar c)
{
    QString out = s;
    for (QChar &ch : out)
        if (!isLetter(ch) && !isDigit(ch))
            ch = c;
    return out;
}

QString Utils::escapeString(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString Utils::replaceEscape(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\\' && i + 1 < s.size()) {
            const QChar n = s.at(i + 1);
            if (n == u'\\' || n == u'n' || n == u'r') {
                out += n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString Utils::replaceSpecialUnicodeQuotes(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x2018:
        case 0x2019:
        case 0x201A:
        case 0x201B:
        case 0x2032:
        case 0x00B4:
        case 0x0060:
            c = u'\'';
            break;
        case 0x201C:
        case 0x201D:
        case 0x201E:
        case 0x201F:
        case 0x2033:
            c = u'"';
            break;
        default:
            break;
        }
    }
    return out;
}

QString Utils::replaceSpecialByteQuotes(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        switch (c.unicode()) {
        case 0x91:
        case 0x92:
        case 0xB4:
            c = u'\'';
            break;
        case 0x93:
        case 0x94:
            c = u'"';
            break;
        default:
            break;
        }
    }
    return out;
}

QChar Utils::getHexDigit(int value)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    return QChar(digits[value & 0xF]);
}

QString Utils::getHexString(QChar c)
{
    const char16_t u = c.unicode();
    QString out(4, u'0');
    for (int k = 0; k < 4; ++k)
        out[k] = getHexDigit(u >> (12 - 4 * k));
    return out;
}

QString Utils::getThreadPriorityName(int priority)
{
    switch (priority) {
    case 1:
        return QStringLiteral("MIN_PRIORITY");
    case 5:
        return QStringLiteral("NORM_PRIORITY");
    case 10:
        return QStringLiteral("MAX_PRIORITY");
    default:
        return QStringLiteral("UNKNOWN PRIORITY ") + decimalText(priority);
    }
}

void Utils::printLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

qint64 Utils::nowMillis()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void Utils::sleepMillis(qint64 ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Utils::webFileExists(const QString &url)
{
    const QByteArray u = url.toUtf8();
    if (!(url.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
          url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)))
        return false;
    CURL *curl = curl_easy_init();
    if (!curl)
        return false;
    CurlOptions::setCommon(curl, u.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK;
}

// ---- protocol helpers -------------------------------------------------------------------------

bool Utils::isConvertibleToUTF(const QString &s)
{
    // Three bytes per unit at most: a short text needs no counting.
    if (s.size() <= UTFFrame::MAX_FRAME_BYTES / 3)
        return true;
    if (s.size() > UTFFrame::MAX_FRAME_BYTES)
        return false;
    return UTFFrame::encodedLength(s) <= UTFFrame::MAX_FRAME_BYTES;
}

bool Utils::parseBidderPermanentMessages(const QString &s, QString &line1, QString &line2,
                                         QStringList &messages, const std::optional<QStringList> &oldMessages)
{
    if (s.isNull())
        return oldMessages.has_value();
    const QString t = trim(s);
    if (t.isEmpty())
        return oldMessages && !oldMessages->isEmpty() && !oldMessages->first().isEmpty();
    Tokenizer tok(t, DL);
    qsizetype field = 0;
    qsizetype added = 0;
    while (const auto token = tok.nextToken()) {
        ++field;
        if (field == 1)
            line1 += *token;
        else if (field == 2)
            line2 += *token;
        else {
            messages.append(*token);
            ++added;
        }
    }
    if (!oldMessages || oldMessages->size() != added)
        return true;
    const qsizetype first = messages.size() - added;
    for (qsizetype k = 0; k < added; ++k)
        if (messages.at(first + k) != oldMessages->at(k))
            return true;
    return false;
}

QString Utils::parseMessageList(const QString &s, QStringList &messages)
{
    if (s.isNull())
        return QString();
    Tokenizer tok(s, DL);
    QStringList read;
    while (const auto token = tok.nextToken()) {
        if (token->startsWith(dbPermanentBidderMessagesPrefix))
            return QStringLiteral("You can't add a message that starts with ^^^");
        read.append(*token);
    }
    messages.append(read);
    return QString();
}

QStringList Utils::getBidderLoginMess(const QList<QString> &list)
{
    return QStringList(list);
}

// ---- login scrambler --------------------------------------------------------------------------
//
// Printable ASCII (95 characters) is permuted onto 90 printable characters that mean nothing to the
// protocol plus five Latin-1 signs; those five signs map to five noncharacters, and the noncharacters
// to the five characters the scrambled text must never hold. Everything else is left as it is, so
// the whole mapping is a permutation of UTF-16 units and decrypt is its exact inverse.

namespace {

constexpr char16_t kForbidden[5] = {u' ', u'!', u'#', u',', u'|'};
constexpr char16_t kLatinSigns[5] = {0x00A4, 0x00A6, 0x00A8, 0x00AF, 0x00B8};
constexpr char16_t kNonCharacters[5] = {0xFDD0, 0xFDD1, 0xFDD2, 0xFDD3, 0xFDD4};
constexpr int kPrintable = 95;
constexpr int kMul = 37, kAdd = 11, kMulInverse = 18; // 37 * 18 = 1 (mod 95)

struct ScramblerTables
{
    char16_t image[kPrintable] = {}; // target of printable ASCII c at c - 0x20
    int rank[256] = {};              // position in image of a target below 0x100, else -1
};

constexpr bool isForbidden(char16_t c)
{
    for (char16_t f : kForbidden)
        if (f == c)
            return true;
    return false;
}

constexpr ScramblerTables makeTables()
{
    ScramblerTables t;
    char16_t targets[kPrintable] = {};
    int n = 0;
    for (char16_t c = 0x20; c <= 0x7E; ++c)
        if (!isForbidden(c))
            targets[n++] = c;
    for (char16_t c : kLatinSigns)
        targets[n++] = c;
    for (int &r : t.rank)
        r = -1;
    for (int k = 0; k < kPrintable; ++k)
        t.rank[targets[k]] = k;
    for (int i = 0; i < kPrintable; ++i)
        t.image[i] = targets[(kMul * i + kAdd) % kPrintable];
    return t;
}

constexpr ScramblerTables kTables = makeTables();

constexpr int indexIn(const char16_t (&set)[5], char16_t c)
{
    for (int k = 0; k < 5; ++k)
        if (set[k] == c)
            return k;
    return -1;
}

char16_t scramble(char16_t c)
{
    if (c >= 0x20 && c <= 0x7E)
        return kTables.image[c - 0x20];
    if (const int k = indexIn(kLatinSigns, c); k >= 0)
        return kNonCharacters[k];
    if (const int k = indexIn(kNonCharacters, c); k >= 0)
        return kForbidden[k];
    return c;
}

char16_t unscramble(char16_t c)
{
    if (const int k = indexIn(kForbidden, c); k >= 0)
        return kNonCharacters[k];
    if (const int k = indexIn(kNonCharacters, c); k >= 0)
        return kLatinSigns[k];
    if (c < 0x100 && kTables.rank[c] >= 0) {
        const int i = ((kTables.rank[c] - kAdd + kPrintable) * kMulInverse) % kPrintable;
        return char16_t(0x20 + i);
    }
    return c;
}

} // namespace

QString Utils::encrypt(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = QChar(scramble(c.unicode()));
    return out;
}

QString Utils::decrypt(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = QChar(unscramble(c.unicode()));
    return out;
}

// ---- currencies setting -----------------------------------------------------------------------

Utils::OneCurrency Utils::getOneCurrencyFromString(const QString &entry, bool allowZero)
{
    auto fail = [](const QString &message) { return OneCurrency{message, 0.0, QString()}; };
    if (entry.isNull())
        return fail(QStringLiteral("Entry is null."));
    const QString e = trim(entry).toUpper();
    if (e.isEmpty())
        return fail(QStringLiteral("Entry is blank."));
    if (e.contains(u'\''))
        return fail(QStringLiteral("Entry must not contain the single quote character."));
    const qsizetype blank = e.indexOf(u' ');
    if (blank < 0 || blank != e.lastIndexOf(u' '))
        return fail(QStringLiteral(
            "The exchange rate must be followed by exactly one space and by the currency symbol."));
    const QString rateText = trim(e.left(blank));
    if (rateText.contains(u'|'))
        return fail(QStringLiteral("Invalid character in exchange rate. Vertical bar is not allowed."));
    const double rate = unsplitAmountDouble(rateText);
    if (rate < 0)
        return fail(QStringLiteral("Exchange rate is not a valid number."));
    if (rate < MIN_EXCHANGE_RATE && !(allowZero && rate == 0.0))
        return fail(QStringLiteral("Exchange rate must be greater or equal to ") +
                    formatExchangeRate(MIN_EXCHANGE_RATE));
    if (rate > MAX_EXCHANGE_RATE)
        return fail(QStringLiteral("Exchange rate must be less or equal to ") +
                    formatExchangeRate(MAX_EXCHANGE_RATE));
    const QString symbol = trim(e.mid(blank + 1));
    if (symbol.isEmpty() || symbol.size() > 4)
        return fail(QStringLiteral("Number of character in currency symbol must be between 1 and 4."));
    if (symbol.contains(u',') || symbol.contains(u'|'))
        return fail(
            QStringLiteral("Invalid character in Currency Symbol. Comas and vertical bar are not allowed."));
    return OneCurrency{QString(), rate, symbol};
}

QString Utils::getCurrenciesFromString(const QString &sellingCurrency, const QString &text,
                                       QList<double> &rates, QStringList &symbols)
{
    if (text.isNull() || trim(text).isEmpty())
        return QString();
    if (text.contains(u'\''))
        return QStringLiteral("In Settings, Currencies list must not contain the single quote character.");
    Tokenizer tok(text, QStringLiteral(","));
    while (const auto entry = tok.nextToken()) {
        if (symbols.size() >= MAX_CURRENCIES)
            return QStringLiteral("In Settings, maximum number of currencies (") +
                   decimalText(MAX_CURRENCIES) + QStringLiteral(") is exceeded.");
        const OneCurrency one = getOneCurrencyFromString(*entry, false);
        if (!one.message.isEmpty())
            return QStringLiteral("Invalid entry in field currencies of Settings. ") + one.message;
        for (const QString &known : std::as_const(symbols))
            if (known.compare(one.symbol, Qt::CaseInsensitive) == 0)
                return QStringLiteral("Duplicate entry in Settings, currency symbol ") + one.symbol +
                       QStringLiteral(" is not unique.");
        if (!sellingCurrency.isEmpty() && sellingCurrency.compare(one.symbol, Qt::CaseInsensitive) == 0)
            return QStringLiteral("The list of currencies must not contain the selling currency (") +
                   sellingCurrency + QStringLiteral(").");
        rates.append(one.rate);
        symbols.append(one.symbol);
    }
    sortCurrencies(rates, symbols);
    return QString();
}

QString Utils::getCurrenciesStringFromVectors(const QList<double> &rates, const QStringList &symbols)
{
    QString out;
    const qsizetype n = std::min(rates.size(), symbols.size());
    for (qsizetype k = 0; k < n; ++k)
        out += formatExchangeRate(rates.at(k)) + u' ' + symbols.at(k) + u',';
    return out;
}

QString Utils::updateCurrencyVectors(double rate, const QString &symbol, QList<double> &rates,
                                     QStringList &symbols)
{
    qsizetype k = 0;
    while (k < symbols.size() && symbols.at(k).compare(symbol, Qt::CaseInsensitive) != 0)
        ++k;
    if (k < symbols.size() && k < rates.size()) {
        if (rate == 0.0) {
            rates.removeAt(k);
            symbols.removeAt(k);
        } else {
            rates[k] = rate;
        }
    } else {
        if (rate == 0.0)
            return QStringLiteral("The entry to be removed does not exist.");
        rates.append(rate);
        symbols.append(symbol);
    }
    sortCurrencies(rates, symbols);
    return QString();
}

double Utils::getExchangeRateForName(const QList<double> &rates, const QStringList &symbols,
                                     const QString &symbol)
{
    const qsizetype n = std::min(rates.size(), symbols.size());
    for (qsizetype k = 0; k < n; ++k)
        if (symbols.at(k).compare(symbol, Qt::CaseInsensitive) == 0)
            return rates.at(k);
    return -1.0;
}

void Utils::sortCurrencies(QList<double> &rates, QStringList &symbols)
{
    const qsizetype n = std::min(rates.size(), symbols.size());
    for (qsizetype i = 0; i + 1 < n; ++i)
        for (qsizetype j = i + 1; j < n; ++j)
            if (symbols.at(i).toUpper().compare(symbols.at(j).toUpper()) > 0) {
                symbols.swapItemsAt(i, j);
                rates.swapItemsAt(i, j);
            }
}
