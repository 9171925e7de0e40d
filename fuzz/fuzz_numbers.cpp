// Amount and number readers and writers: no input may crash them, and what they write reads back.
#include "Utils.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

static void check(bool ok)
{
    if (!ok)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the amount settings; a "." mark can be written but not read back.
    static const char16_t marks[] = {u',', u'\'', u' ', u'.'};
    const int dec = data[0] % (Utils::MAXDEC + 1);
    const char16_t mark = marks[(data[0] >> 4) % 4];
    Utils::setNbDecimals(dec);
    Utils::setThousandsSeparator(QChar(mark));
    const bool readable = mark != u'.';

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString latin = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (const QString &s : {text, latin}) {
        const int i = Utils::getint(s);
        if (i != -1)
            check(Utils::getint(Utils::splitNum(qint64(i), false)) == i);
        const qint64 l = Utils::getlong(s);
        if (l != -1)
            check(Utils::getlong(Utils::splitNum(l, false)) == l);
        Utils::getPort(s);
        Utils::getfloat(s);

        const double d = Utils::getdouble(s);
        if (std::isfinite(d))
            check(Utils::getdouble(Utils::numberText(d)) == d);

        const int n = Utils::unsplitNum(s);
        check(n >= -1);
        if (n >= 0 && readable)
            check(Utils::unsplitNum(Utils::splitNum(n)) == n);

        const double v = Utils::unsplitDouble(s);
        check(v == -1.0 || v >= 0.0);
        if (v >= 0 && readable) // at most nbDec decimals: the amount text is exact
            check(Utils::unsplitDouble(Utils::splitDouble(v)) == v);
        const double a = Utils::unsplitAmountDouble(s);
        check(a == -1.0 || a >= 0.0);

        // The currencies setting: what is written reads back to the same text.
        QList<double> rates;
        QStringList symbols;
        if (Utils::getCurrenciesFromString(s, rates, symbols).isEmpty()) {
            check(rates.size() == symbols.size() && symbols.size() <= Utils::MAX_CURRENCIES);
            const QString written = Utils::getCurrenciesStringFromVectors(rates, symbols);
            QList<double> rates2;
            QStringList symbols2;
            check(Utils::getCurrenciesFromString(written, rates2, symbols2).isEmpty() || !readable);
            if (readable)
                check(symbols2 == symbols &&
                      Utils::getCurrenciesStringFromVectors(rates2, symbols2) == written);
        }

        // Lot numbers: the shown form of an expanded valid number is the number itself.
        if (Utils::validLotNo(s) && !s.startsWith(u'0'))
            check(Utils::shrinkLotNo(Utils::expandLotNo(s)) == s.toUpper());
        Utils::shrinkLotNoInString(s);

        Utils::formatAmountStringIntPartOnly(s);
        Utils::removeZeroFraction(s);
        Utils::replaceZeroFractionByBlanks(s, true);
        Utils::trim(s);
    }

    // The raw bytes as a double: every writer must cope with any value, NaN and infinities included.
    if (size >= 9) {
        double x;
        std::memcpy(&x, data + 1, sizeof x);
        const QString amount = Utils::splitDouble(x);
        check(!amount.isEmpty());
        Utils::splitDouble(x, false, int(data[0] % 12) - 1);
        Utils::splitDoubleNZ(x);
        Utils::splitDoubleZ2B(x);
        Utils::formatAmountDouble(x, (data[0] & 1) != 0);
        check(Utils::formatExchangeRate(x).size() <= 9);
        Utils::splitNum(Utils::saturatingCast<qint64>(x));
        if (std::isfinite(x))
            check(Utils::getdouble(Utils::numberText(x)) == x);
        if (readable && x >= 0 && x < 2147483647.0) {
            const double back = Utils::unsplitDouble(amount);
            check(back >= 0 && std::fabs(back - x) <= std::pow(10.0, -dec) * 0.5 + 1e-6);
        }
    }
    return 0;
}
