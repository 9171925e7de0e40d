#pragma once

#include "Comparator2.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>

// Static helpers used all over the console: amount comparisons with a tolerance, lenient number
// readers, the amount text (with digit-group marks) and the number text of requests, lot-number
// and image-name forms, the validators of typed names, small text and list helpers, and the login
// scrambler. Every text argument is a QString whose null state means "absent".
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
        constexpr double hiExclusive = double(T(1) << (std::numeric_limits<T>::digits - 1)) * 2.0;
        if (x <= lo)
            return std::numeric_limits<T>::min();
        if (x >= hiExclusive)
            return std::numeric_limits<T>::max();
        return static_cast<T>(x);
    }

    // The system's trim: removes characters up to U+0020 at both ends (QString::trimmed differs).
    static QString trim(const QString &s);
    static QStringView trim(QStringView s);
    // s.toUpper(), without its table lookups for the ASCII texts that most names and numbers are.
    static QString toUpper(const QString &s);
    // toUpper(a) == toUpper(b), without a copy when both are ASCII.
    static bool sameUpper(const QString &a, const QString &b);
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
    static double getdouble(QStringView s);
    static int getint(QStringView s);
    static qint64 getlong(QStringView s);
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
    // Plain decimal digits with a leading "-" when negative, no group marks: for the wire and the log.
    static QString decimal(qint64 v);
    // Equal but for case, as logins, names and lot numbers compare.
    static bool sameText(const QString &a, const QString &b);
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

    // ---- lot numbers ------------------------------------------------------------------------
    // The sortable fixed-width form: 12 -> 0000000012-[[000]], 12a -> 0000000012A[[000]].
    static QString expandLotNo(const QString &s);
    static QString shrinkLotNo(const QString &s);
    static QString shrinkLotNoInString(const QString &s);
    static bool validLotNo(const QString &s);
    // A lot number split before its trailing ASCII letter: 12A -> "12" and "A"; B7 -> "B7" and "".
    static QString getNumberPartOfLotNo(const QString &lotNo);
    static QString getLetterPartOfLotNo(const QString &lotNo);
    // The trailing letter, or a null QChar when there is none.
    static QChar getLotNoLetter(const QString &lotNo);

    // ---- multi-image names: base-i-n.extension ---------------------------------------------
    struct MultiImageParts
    {
        QString base;
        int i = 0;
        int n = 0;
        QString extension;
    };
    static std::optional<MultiImageParts> getMultiImages4Parts(const QString &name);
    static bool isMultiImages(const QString &name) { return getMultiImages4Parts(name).has_value(); }
    static bool isMultiImagesFirstImage(const QString &name);
    static bool isMultiImagesSameSet(const QString &a, const QString &b);
    static int getMultiImagesNbImages(const QString &name);
    static QStringList getMultiImagesImageList(const QString &name);
    static QString setMultiImagesImageNo(const QString &name, int k);

    // ---- validators: "" when valid, else the message for the auctioneer --------------------
    static QString validInternetBidder(const QString &name);
    static QString validOnBehalfBidder(const QString &name) { return validInternetBidder(name); }
    static QString validAuctioneerName(const QString &name) { return validInternetBidder(name); }
    static QString validNumericInternetBidder(const QString &name);
    static QString validNumericOnBehalfBidder(const QString &name)
    {
        return validNumericInternetBidder(name);
    }
    static QString validNumericOnSiteBuyerID(const QString &id);
    static QString validOnSiteBuyerID(const QString &id);
    static QString validPassword(const QString &p);
    static QString isValidBridgeAuctioneerName(const QString &name);
    static bool validEmail(const QString &s);
    static bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
    static bool isLetter(QChar c)
    {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    }

    // ---- sorted lists ----------------------------------------------------------------------
    // Binary search of key in a list kept ascending by compareTo. Appends "true" or "false" to
    // found (when given) and returns the index found or the index at which key belongs.
    // Elements may be Comparator2 objects or (smart) pointers to them.
    template <typename List>
    static int getIndexOfObject(const List &list, const Comparator2 &key, QString *found = nullptr)
    {
        return searchSorted(
            qsizetype(std::size(list)), [&](qsizetype i) { return key.compareTo(asComparator(list[i])); },
            found);
    }
    // The binary search itself: compareAt(i) compares the key with element i of an ascending list of size
    // elements. The result and found as for getIndexOfObject.
    template <typename CompareAt>
    static int searchSorted(qsizetype size, CompareAt compareAt, QString *found)
    {
        qsizetype lo = 0;
        qsizetype hi = size - 1;
        while (lo <= hi) {
            const qsizetype mid = (lo + hi) / 2;
            const int c = compareAt(mid);
            if (c == 0) {
                if (found)
                    found->append(QStringLiteral("true"));
                return int(mid);
            }
            if (c > 0)
                lo = mid + 1;
            else
                hi = mid - 1;
        }
        if (found)
            found->append(QStringLiteral("false"));
        return int(lo);
    }
    // The index at which a new bidder belongs in a list sorted by compareTo.
    template <typename List>
    static int positionNewRegBidder(const List &list, const Comparator2 &bidder)
    {
        return getIndexOfObject(list, bidder);
    }
    // The same search over texts in plain (UTF-16 code-unit) order.
    static int getIndexOfString(const QStringList &list, const QString &key, QString *found = nullptr);
    template <typename T>
    static QList<T> arrayOfObject2Vector(std::span<const T> array)
    {
        return QList<T>(array.begin(), array.end());
    }
    static void sortVector(QStringList &list);

    // ---- text ------------------------------------------------------------------------------
    static inline const QString DL = QStringLiteral("|");
    static inline const QString lineSep = QStringLiteral("");
    static inline const QString dbPermanentBidderMessagesPrefix = QStringLiteral("^^^");

    static QString padLeft(const QString &s, int n);
    static QString padLeftWithZeros(const QString &s, int n);
    static QString padRight(const QString &s, int n);
    static QString padRightWithZeros(const QString &s, int n);
    // fill repeated in front until s is n characters long (the last copy may be cut).
    static QString padLeftWithString(const QString &s, int n, const QString &fill);
    static QString removeLeadingZeros(const QString &s);
    static QString replaceCharByString(QChar c, const QString &replacement, const QString &s);
    static QString replaceInString(const QString &s, const QString &find, const QString &replacement);
    static std::optional<QString> getStringBetween(const QString &s, const QString &start,
                                                   const QString &end);
    static int countCharInString(const QString &s, QChar c);
    static QString eval(bool condition, const QString &a, const QString &b) { return condition ? a : b; }
    static bool nullOrBlank(const QString &s) { return s.isNull() || trim(s).isEmpty(); }
    static QString removeTrailingString(const QString &s, const QString &ending);
    static QString removeDoubleQuotesAtBothEndsAndTrim(const QString &s);
    static QString replaceNonLetterAndNonDigitBy(const QString &s, QChar c);
    // Backslash, line feed and carriage return as \\, \n and \r, and back.
    static QString escapeString(const QString &s);
    static QString replaceEscape(const QString &s);
    static QString replaceSpecialUnicodeQuotes(const QString &s);
    // The same for typographic quotes that came in as single Windows-1252 bytes (U+0091..U+0094, U+00B4).
    static QString replaceSpecialByteQuotes(const QString &s);
    static QChar getHexDigit(int value);
    static QString getHexString(QChar c);
    static QString getThreadPriorityName(int priority);
    static void sleepMillis(qint64 ms);
    // One line on the program's output, which the run log records.
    static void printLine(const QString &line);
    // Wall-clock time in milliseconds since the epoch.
    static qint64 nowMillis();
    // Whether the URL (http or https only) answers without an error, within a few seconds.
    static bool webFileExists(const QString &url);

    // ---- protocol helpers ------------------------------------------------------------------
    // Fits one session frame: at most 65,535 bytes of modified UTF-8.
    static bool isConvertibleToUTF(const QString &s);
    static bool parseBidderPermanentMessages(const QString &s, QString &line1, QString &line2,
                                             QStringList &messages,
                                             const std::optional<QStringList> &oldMessages);
    // Reads a "|"-separated list of messages into messages; "" or the error text.
    static QString parseMessageList(const QString &s, QStringList &messages);
    static QStringList getBidderLoginMess(const QList<QString> &list);

    // The keyless login scrambler, one character for each character, and its inverse. It only
    // hides the login name and password from casual reading; it is not encryption. A scrambled
    // text never holds a blank, "|", ",", "!" or "#" unless the input held a Unicode
    // noncharacter U+FDD0..U+FDD4.
    static QString encrypt(const QString &s);
    static QString decrypt(const QString &s);

    // ---- currencies setting: "1.2500000 EUR,0.0071000 JPY," -----------------------------------
    static constexpr int MAX_CURRENCIES = 17;
    static constexpr double MIN_EXCHANGE_RATE = 0.0000001;
    static constexpr double MAX_EXCHANGE_RATE = 9999.9999;
    // One entry as read: a message, or (message empty) its rate and upper-case symbol.
    struct OneCurrency
    {
        QString message;
        double rate = 0.0;
        QString symbol;
    };
    static OneCurrency getOneCurrencyFromString(const QString &entry, bool allowZero);
    // Fills the two (empty) lists, ordered by symbol; "" or the message. On a failure the lists hold
    // what was read before the failing entry, for the caller to discard.
    static QString getCurrenciesFromString(const QString &sellingCurrency, const QString &text,
                                           QList<double> &rates, QStringList &symbols);
    static QString getCurrenciesFromString(const QString &text, QList<double> &rates, QStringList &symbols)
    {
        return getCurrenciesFromString(QString(), text, rates, symbols);
    }
    static QString getCurrenciesStringFromVectors(const QList<double> &rates, const QStringList &symbols);
    // Adds, changes or (rate 0) removes one currency; "" or the message.
    static QString updateCurrencyVectors(double rate, const QString &symbol, QList<double> &rates,
                                         QStringList &symbols);
    // The rate of symbol (any letter case), or -1.0.
    static double getExchangeRateForName(const QList<double> &rates, const QStringList &symbols,
                                         const QString &symbol);
    static void sortCurrencies(QList<double> &rates, QStringList &symbols);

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
    template <typename E>
    static const Comparator2 &asComparator(const E &e)
    {
        if constexpr (std::is_base_of_v<Comparator2, E>)
            return e;
        else
            return *e;
    }
    static QString integerText(qint64 n, QChar mark, bool separated);
};
