#include "String2.h"
#include "Utils.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A number standing for a sorted record.
class Num : public Comparator2
{
public:
    explicit Num(int v) : value(v) {}
    int compareTo(const Comparator2 &other) const override
    {
        const int o = static_cast<const Num &>(other).value;
        return value < o ? -1 : value > o ? 1 : 0;
    }
    int value;
};

struct SearchCase
{
    int key;
    int index;
    const char *found;
};

TEST(UtilsSortedLists, BinarySearchGivesTheIndexOrTheInsertionPoint)
{
    const std::vector<Num> values = {Num(10), Num(20), Num(30)};
    const SearchCase cases[] = {{20, 1, "true"},  {25, 2, "false"}, {5, 0, "false"},
                                {35, 3, "false"}, {10, 0, "true"},  {30, 2, "true"}};
    for (const auto &c : cases) {
        QString found = QStringLiteral("x");
        EXPECT_EQ(Utils::getIndexOfObject(values, Num(c.key), &found), c.index) << c.key;
        EXPECT_EQ(found, QStringLiteral("x") + QString::fromLatin1(c.found)) << c.key;
    }
    QString found;
    EXPECT_EQ(Utils::getIndexOfObject(std::vector<Num>(), Num(1), &found), 0);
    EXPECT_EQ(found, QStringLiteral("false"));
    EXPECT_EQ(Utils::getIndexOfObject(values, Num(15)), 1); // no buffer given
}

TEST(UtilsSortedLists, InsertingAtTheIndexKeepsPointerListsSorted)
{
    QList<std::shared_ptr<Num>> list;
    for (int v : {50, 10, 40, 20, 30, 20, 0, 60}) {
        const Num key(v);
        list.insert(Utils::positionNewRegBidder(list, key), std::make_shared<Num>(v));
    }
    QList<int> order;
    for (const auto &p : list)
        order.append(p->value);
    EXPECT_EQ(order, QList<int>({0, 10, 20, 20, 30, 40, 50, 60}));

    const Num a(1), b(2);
    const QList<const Num *> raw = {&a, &b};
    EXPECT_EQ(Utils::getIndexOfObject(raw, Num(2)), 1);
}

TEST(UtilsSortedLists, String2IgnoresCaseAndTextsSortByCodeUnit)
{
    const String2 a(QStringLiteral("apple")), b(QStringLiteral("APPLE")), c(QStringLiteral("Banana"));
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_LT(a.compareTo(c), 0);
    EXPECT_GT(c.compareTo(b), 0);
    EXPECT_EQ(a.getString(), QStringLiteral("apple"));

    QStringList texts = {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("_")};
    Utils::sortVector(texts);
    EXPECT_EQ(texts, QStringList({QStringLiteral("B"), QStringLiteral("_"), QStringLiteral("a"),
                                  QStringLiteral("b")}));
    QString found;
    EXPECT_EQ(Utils::getIndexOfString(texts, QStringLiteral("a"), &found), 2);
    EXPECT_EQ(found, QStringLiteral("true"));
    EXPECT_EQ(Utils::getIndexOfString(texts, QStringLiteral("c"), &found), 4);
    EXPECT_EQ(found, QStringLiteral("truefalse"));

    const int array[] = {3, 1, 2};
    EXPECT_EQ(Utils::arrayOfObject2Vector(std::span<const int>(array)), QList<int>({3, 1, 2}));
}

TEST(UtilsText, ToUpperIsQStringToUpper)
{
    for (const QString &s :
         {QString(), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("ABC12-x"),
          QStringLiteral("[a]{z}`@"), QStringLiteral("stra\u00dfe"), QStringLiteral("\u00e9t\u00e9"),
          QStringLiteral("k\u212a"), QStringLiteral("\u0131i"), QStringLiteral("a\U0001F600b")}) {
        EXPECT_EQ(Utils::toUpper(s), s.toUpper()) << s.toStdString();
        EXPECT_EQ(Utils::toUpper(s).isNull(), s.toUpper().isNull()) << s.toStdString();
    }
}

// Every pair of these, compared as Utils::sameUpper does and as their upper-cased copies are.
TEST(UtilsText, SameUpperAgreesWithComparingUpperCasedCopies)
{
    const QStringList texts{QString(),
                            QStringLiteral(""),
                            QStringLiteral("abc"),
                            QStringLiteral("ABC"),
                            QStringLiteral("AbC"),
                            QStringLiteral("abcd"),
                            QStringLiteral("[a]{z}`@"),
                            QStringLiteral("[A]{Z}`@"),
                            QStringLiteral("stra\u00dfe"),
                            QStringLiteral("STRASSE"),
                            QStringLiteral("k\u212a"),
                            QStringLiteral("\u0131i"),
                            QStringLiteral("II"),
                            QStringLiteral("\u017F"),
                            QStringLiteral("S")};
    for (const QString &a : texts)
        for (const QString &b : texts)
            EXPECT_EQ(Utils::sameUpper(a, b), a.toUpper() == b.toUpper())
                << a.toStdString() << " / " << b.toStdString();
}

TEST(UtilsText, NumbersReadFromViewsAsFromTexts)
{
    const QString record = QStringLiteral("12| -7 |1.5e3|x|2147483648|");
    qsizetype from = 0;
    for (qsizetype at; (at = record.indexOf(u'|', from)) >= 0; from = at + 1) {
        const QStringView field = QStringView(record).sliced(from, at - from);
        EXPECT_EQ(Utils::getint(field), Utils::getint(field.toString())) << field.toString().toStdString();
        EXPECT_EQ(Utils::getlong(field), Utils::getlong(field.toString()));
        EXPECT_EQ(Utils::getdouble(field), Utils::getdouble(field.toString()));
    }
    EXPECT_EQ(Utils::getint(QStringView(record).first(2)), 12);
    EXPECT_EQ(Utils::getint(QStringView()), -1);
}

TEST(UtilsText, PaddingCutsOrFills)
{
    EXPECT_EQ(Utils::padLeft(QStringLiteral("abc"), 5), QStringLiteral("  abc"));
    EXPECT_EQ(Utils::padLeft(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(Utils::padLeftWithZeros(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(Utils::padRight(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(Utils::padRight(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(Utils::padRightWithZeros(QStringLiteral("5."), 4), QStringLiteral("5.00"));
    EXPECT_EQ(Utils::padLeftWithString(QStringLiteral("x"), 6, QStringLiteral("ab")),
              QStringLiteral("ababax"));
    EXPECT_EQ(Utils::padLeft(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(Utils::padLeft(QStringLiteral("abc"), -3), QString());
    EXPECT_EQ(Utils::padLeft(QString(), 2), QStringLiteral("  "));
}

TEST(UtilsText, ZerosAndReplacements)
{
    EXPECT_EQ(Utils::removeLeadingZeros(QStringLiteral(" 007 ")), QStringLiteral("7"));
    EXPECT_EQ(Utils::removeLeadingZeros(QStringLiteral("000")), QString());
    EXPECT_EQ(Utils::removeLeadingZeros(QStringLiteral("0070")), QStringLiteral("70"));
    EXPECT_EQ(Utils::replaceInString(QStringLiteral("xxx"), QStringLiteral("xx"), QStringLiteral("y")),
              QStringLiteral("yx"));
    EXPECT_EQ(Utils::replaceInString(QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("y")),
              QStringLiteral("abc"));
    EXPECT_EQ(Utils::replaceInString(QStringLiteral("a.b.c"), QStringLiteral("."), QStringLiteral("..")),
              QStringLiteral("a..b..c"));
    EXPECT_EQ(Utils::replaceCharByString(u' ', QStringLiteral("__"), QStringLiteral("a b c")),
              QStringLiteral("a__b__c"));
    EXPECT_EQ(Utils::replaceNonLetterAndNonDigitBy(QString::fromUtf16(u"a-b\u00e9 9"), u'_'),
              QStringLiteral("a_b__9"));
    EXPECT_EQ(Utils::countCharInString(QStringLiteral("a|b||"), u'|'), 3);
    EXPECT_EQ(Utils::removeTrailingString(QStringLiteral("page.htm"), QStringLiteral(".htm")),
              QStringLiteral("page"));
    EXPECT_EQ(Utils::removeTrailingString(QStringLiteral("page.htm"), QStringLiteral(".jpg")),
              QStringLiteral("page.htm"));
    EXPECT_EQ(Utils::removeDoubleQuotesAtBothEndsAndTrim(QStringLiteral("  \" quoted \"  ")),
              QStringLiteral("quoted"));
    EXPECT_EQ(Utils::eval(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_TRUE(Utils::nullOrBlank(QString()));
    EXPECT_TRUE(Utils::nullOrBlank(QStringLiteral(" \t")));
    EXPECT_FALSE(Utils::nullOrBlank(QStringLiteral(" x ")));
}

TEST(UtilsText, GetStringBetweenIgnoresCase)
{
    EXPECT_EQ(Utils::getStringBetween(QStringLiteral("x<TITLE>Hi</title>"), QStringLiteral("<title>"),
                                      QStringLiteral("</TITLE>")),
              QStringLiteral("Hi"));
    EXPECT_EQ(Utils::getStringBetween(QStringLiteral("[ab][cd]"), QStringLiteral("["), QStringLiteral("]")),
              QStringLiteral("ab"));
    EXPECT_EQ(Utils::getStringBetween(QStringLiteral("a[]b"), QStringLiteral("["), QStringLiteral("]")),
              QString());
    EXPECT_FALSE(
        Utils::getStringBetween(QStringLiteral("abc<t>"), QStringLiteral("<t>"), QStringLiteral("x")));
    EXPECT_FALSE(
        Utils::getStringBetween(QStringLiteral("abc<t>x"), QStringLiteral("<t>"), QStringLiteral("x")));
    EXPECT_FALSE(Utils::getStringBetween(QStringLiteral("abc"), QStringLiteral("z"), QStringLiteral("c")));
    EXPECT_FALSE(Utils::getStringBetween(QStringLiteral("a[bc"), QStringLiteral("["), QStringLiteral("]")));
    EXPECT_FALSE(Utils::getStringBetween(QString(), QStringLiteral("["), QStringLiteral("]")));
    EXPECT_FALSE(Utils::getStringBetween(QStringLiteral("a[b]"), QString(), QStringLiteral("]")));
}

TEST(UtilsText, EscapesAndQuotes)
{
    const QString raw = QStringLiteral("a\\b\nc\rd");
    EXPECT_EQ(Utils::escapeString(raw), QStringLiteral("a\\\\b\\nc\\rd"));
    EXPECT_EQ(Utils::replaceEscape(Utils::escapeString(raw)), raw);
    EXPECT_EQ(Utils::replaceEscape(QStringLiteral("\\t\\")), QStringLiteral("\\t\\"));
    EXPECT_EQ(Utils::replaceSpecialUnicodeQuotes(QString::fromUtf16(u"\u2018a\u2019 \u201cb\u201d")),
              QStringLiteral("'a' \"b\""));
    EXPECT_EQ(Utils::replaceSpecialByteQuotes(QString::fromUtf16(u"\u0091a\u0092 \u0093b\u0094")),
              QStringLiteral("'a' \"b\""));
    EXPECT_EQ(Utils::getHexDigit(11), QChar(u'B'));
    EXPECT_EQ(Utils::getHexString(QChar(0x20AC)), QStringLiteral("20AC"));
    EXPECT_EQ(Utils::getHexString(QChar(u'A')), QStringLiteral("0041"));
    EXPECT_EQ(Utils::getThreadPriorityName(1), QStringLiteral("MIN_PRIORITY"));
    EXPECT_EQ(Utils::getThreadPriorityName(5), QStringLiteral("NORM_PRIORITY"));
    EXPECT_EQ(Utils::getThreadPriorityName(10), QStringLiteral("MAX_PRIORITY"));
    EXPECT_EQ(Utils::getThreadPriorityName(7), QStringLiteral("UNKNOWN PRIORITY 7"));
    EXPECT_FALSE(Utils::webFileExists(QStringLiteral("file:///etc/passwd")));
}

TEST(UtilsProtocol, ConvertibleMeansItFitsOneFrame)
{
    EXPECT_TRUE(Utils::isConvertibleToUTF(QString(21845, QChar(0x20AC))));
    EXPECT_FALSE(Utils::isConvertibleToUTF(QString(21846, QChar(0x20AC))));
    EXPECT_TRUE(Utils::isConvertibleToUTF(QString(65535, u'a')));
    EXPECT_FALSE(Utils::isConvertibleToUTF(QString(65536, u'a')));
    EXPECT_TRUE(Utils::isConvertibleToUTF(QString(32767, QChar(0)) + u'a'));
    EXPECT_FALSE(Utils::isConvertibleToUTF(QString(32767, QChar(0)) + QStringLiteral("ab")));
    EXPECT_TRUE(Utils::isConvertibleToUTF(QString()));
}

TEST(UtilsProtocol, PermanentMessages)
{
    QString line1, line2;
    QStringList messages;
    const QStringList old = {QStringLiteral("m1"), QStringLiteral("m2")};
    EXPECT_FALSE(
        Utils::parseBidderPermanentMessages(QStringLiteral("A|B|m1|m2"), line1, line2, messages, old));
    EXPECT_EQ(line1, QStringLiteral("A"));
    EXPECT_EQ(line2, QStringLiteral("B"));
    EXPECT_EQ(messages, old);

    line1.clear(), line2.clear(), messages.clear();
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QStringLiteral("A|B|m1|m2"), line1, line2, messages,
                                                    QStringList({QStringLiteral("m1")})));
    messages.clear();
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QStringLiteral("A|B|m1|x"), line1, line2, messages, old));
    messages.clear();
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QStringLiteral("A|B|m1|m2"), line1, line2, messages,
                                                    std::nullopt));
    messages.clear();
    EXPECT_FALSE(
        Utils::parseBidderPermanentMessages(QStringLiteral("A|B"), line1, line2, messages, QStringList()));
    EXPECT_FALSE(
        Utils::parseBidderPermanentMessages(QStringLiteral("A|B|"), line1, line2, messages, QStringList()));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QStringLiteral(" A||m1| "), line1, line2, messages,
                                                    QStringList()));
    EXPECT_EQ(messages, QStringList({QStringLiteral("m1")}));

    line1.clear(), line2.clear(), messages.clear();
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QString(), line1, line2, messages, old));
    EXPECT_FALSE(Utils::parseBidderPermanentMessages(QString(), line1, line2, messages, std::nullopt));
    EXPECT_TRUE(Utils::parseBidderPermanentMessages(QStringLiteral("  "), line1, line2, messages, old));
    EXPECT_FALSE(Utils::parseBidderPermanentMessages(QStringLiteral("  "), line1, line2, messages,
                                                     QStringList({QString()})));
    EXPECT_FALSE(
        Utils::parseBidderPermanentMessages(QStringLiteral("  "), line1, line2, messages, QStringList()));
    EXPECT_TRUE(line1.isEmpty() && line2.isEmpty() && messages.isEmpty());
}

TEST(UtilsProtocol, MessageListRefusesTheReservedPrefix)
{
    QStringList messages;
    EXPECT_EQ(Utils::parseMessageList(QStringLiteral("hello|world|"), messages), QString());
    EXPECT_EQ(messages, QStringList({QStringLiteral("hello"), QStringLiteral("world")}));
    messages.clear();
    EXPECT_EQ(Utils::parseMessageList(QStringLiteral("ok|^^^no|"), messages),
              QStringLiteral("You can't add a message that starts with ^^^"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Utils::dbPermanentBidderMessagesPrefix, QStringLiteral("^^^"));
    EXPECT_EQ(Utils::DL, QStringLiteral("|"));
    EXPECT_TRUE(Utils::lineSep.isEmpty());
}

} // namespace

TEST(UtilsText, DecimalAndSameText)
{
    EXPECT_EQ(Utils::decimal(0), "0");
    EXPECT_EQ(Utils::decimal(-1), "-1");
    EXPECT_EQ(Utils::decimal(1000000), "1000000") << "no group marks, whatever the settings";
    EXPECT_EQ(Utils::decimal(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    EXPECT_EQ(Utils::decimal(std::numeric_limits<qint64>::max()), "9223372036854775807");
    EXPECT_TRUE(Utils::sameText("Jimbob", "JIMBOB"));
    EXPECT_FALSE(Utils::sameText("bob", "jimbob"));
    EXPECT_FALSE(Utils::sameText("", "a"));
}
