#include "Utils.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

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
bool toAscii(const QString &s, std::string &out)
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

std::string decimal(long long v)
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
T readInteger(const QString &s)
{
    if (s.isNull())
        return -1;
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
T readFloating(const QString &s)
{
    if (s.isNull())
        return T(-1);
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
    std::string text = decimal(ip);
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
        out += decimal(d.exp);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
