#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

// Static helpers used all over the console: amount comparisons with a tolerance, lenient number
// readers, the amount text (with digit-group marks) and the number text of requests.
// Every text reader takes a QString whose null state means "absent".
class Utils
{
public:
    Utils() = delete;

    // ---- amount settings -------------------------------------------------------------------
    static constexpr double delta = 0.000001;
    static constexpr int MAXDEC = 4;
    static constexpr int MAX_INT_LEN = 13;
    static constexpr int NUM_MAX_LEN = 13;
    static inline const QString eqApproxSymbol = QStringLiteral("= ~");

    // Decimals of the auction's currency, 0..MAXDEC. Set while an Auction State is read, read from
    // every thread: the decimals and the group mark live in one atomic word so that a reader never
    // sees a half-changed setting.
    static int nbDec() { return int(settingsWord.load(std::memory_order_acquire) & 0xFF); }
    // 10 to the power nbDec(), always consistent with it.
    static qint64 power() { return pow10(nbDec()); }
    // The digit-group mark of the amount text (one character).
    static QString thousandsSeparator() { return QString(thousandsSeparatorChar()); }
    static QChar thousandsSeparatorChar()
    {
        return QChar(char16_t(settingsWord.load(std::memory_order_acquire) >> 16));
    }
    static void setThousandsSeparator(QChar mark);
    // "" on success, else the message; nothing changes on failure.
    static QString setNbDecimals(int n);

    // ---- conversions -----------------------------------------------------------------------
    // The one double-to-integer cast of the program: truncates toward zero, saturates at the
    // type's limits, NaN gives 0.
    template <typename T>
    static constexpr T saturatingCast(double x)
    {
        static_assert(std::is_integral_v<T>);
        if (x != x) // NaN
            return 0;
        constexpr double lo = double(std::numeric_limits<T>::min());
        // max()+1 is a power of two and exact; max() itself may not be.
        constexpr double hiExclusive = (double(std::numeric_limits<T>::max() / 2 + 1)) * 2.0;
        if (x <= lo)
            return std::numeric_limits<T>::min();
        if (x >= hiExclusive)
            return std::numeric_limits<T>::max();
        return static_cast<T>(x);
    }

    // The system's trim: removes characters up to U+0020 at both ends (QString::trimmed differs).
    static QString trim(const QString &s);
    static QString trimLeft(const QString &s);
    static QString trimRight(const QString &s);

    // ---- comparisons with tolerance --------------------------------------------------------
    static int compare(double a, double b);
    static bool equal(double a, double b) { return compare(a, b) == 0; }
    static bool different(double a, double b) { return compare(a, b) != 0; }
    static bool greater(double a, double b) { return compare(a, b) > 0; }
    static bool greaterOrEqual(double a, double b) { return compare(a, b) >= 0; }
    static bool less(double a, double b) { return compare(a, b) < 0; }
    static bool lessOrEqual(double a, double b) { return compare(a, b) <= 0; }
    static bool zero(double x) { return compare(x, 0.0) == 0; }
    static bool notZero(double x) { return compare(x, 0.0) != 0; }
    static bool greaterThanZero(double x) { return compare(x, 0.0) > 0; }
    static bool greaterOrEqualZero(double x) { return compare(x, 0.0) >= 0; }
    static bool lessThanZero(double x) { return compare(x, 0.0) < 0; }
    static bool lessOrEqualZero(double x) { return compare(x, 0.0) <= 0; }
    static double modulo(double a, double b);
    static bool isMultiple(double a, double b) { return zero(modulo(a, b)); }
    static bool notMultiple(double a, double b) { return !isMultiple(a, b); }

    // ---- lenient readers: an unreadable integer is -1, an unreadable number -1.0 -------------
    static double getdouble(const QString &s);
    static float getfloat(const QString &s);
    static int getint(const QString &s);
    static qint64 getlong(const QString &s);
    static int getPort(const QString &s);
    static double getdouble(const std::optional<QString> &s) { return getdouble(s.value_or(QString())); }
    static float getfloat(const std::optional<QString> &s) { return getfloat(s.value_or(QString())); }
    static int getint(const std::optional<QString> &s) { return getint(s.value_or(QString())); }
    static qint64 getlong(const std::optional<QString> &s) { return getlong(s.value_or(QString())); }
    static int getPort(const std::optional<QString> &s) { return getPort(s.value_or(QString())); }

    // ---- amount text -----------------------------------------------------------------------
    static QString splitDouble(double x);
    static QString splitDouble(double x, bool separated);
    // digits other than nbDec() are rounded the same way, at 10^digits (digits kept to 0..9).
    static QString splitDouble(double x, bool separated, int digits);
    static QString splitDoubleNZ(double x);
    static QString splitDoubleZ2B(double x);
    static QString splitNum(int n);
    static QString splitNum(qint64 n);
    static QString splitNum(qint64 n, bool separated);
    static QString removeZeroFraction(const QString &s);
    static QString replaceZeroFractionByBlanks(const QString &s, bool dash);
    static QString formatAmountDouble(double x, bool allDecimals);
    static QString formatExchangeRate(double r);
    static QString formatAmountStringIntPartOnly(const QString &s);
    static QString addZeros(const QString &s) { return trim(s); }
    static QString removeZeros(const QString &s) { return trim(s); }

    static double unsplitDouble(const QString &s, int maxDec);
    static double unsplitDouble(const QString &s) { return unsplitDouble(s, nbDec()); }
    static double unsplitAmountDouble(const QString &s);
    static int unsplitNum(const QString &s);
    static double unsplitDouble(const std::optional<QString> &s)
    {
        return unsplitDouble(s.value_or(QString()));
    }
    static double unsplitAmountDouble(const std::optional<QString> &s)
    {
        return unsplitAmountDouble(s.value_or(QString()));
    }
    static int unsplitNum(const std::optional<QString> &s) { return unsplitNum(s.value_or(QString())); }

    // ---- number text of requests -----------------------------------------------------------
    // Shortest decimal that reads back to x, at least one fraction digit: 1500.0, 0.5, 1.0E7,
    // 9.0E-4, 0.0, -2.5. Non-finite values give "NaN", "Infinity", "-Infinity".
    static QString numberText(double x);

private:
    static constexpr qint64 pow10(int n)
    {
        qint64 p = 1;
        for (int i = 0; i < n; ++i)
            p *= 10;
        return p;
    }
    static constexpr quint32 packSettings(int dec, char16_t mark)
    {
        return quint32(dec) | (quint32(mark) << 16);
    }
    static inline std::atomic<quint32> settingsWord{packSettings(0, u',')};

    static QString amountText(double x, qint64 p, int digits, QChar mark, bool separated);
    static QString integerText(qint64 n, QChar mark, bool separated);
};
