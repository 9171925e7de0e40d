#include "Tokenizer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every token until the end of the record.
QStringList allTokens(const QString &text, const QString &delimiter)
{
    Tokenizer t(text, delimiter);
    QStringList out;
    while (auto token = t.nextToken())
        out << *token;
    // Once exhausted it stays exhausted.
    EXPECT_FALSE(t.nextToken().has_value());
    EXPECT_FALSE(t.restOfString().has_value());
    return out;
}

struct SplitCase
{
    const char *text;
    const char *delimiter;
    QStringList tokens;
};

} // namespace

TEST(Tokenizer, SplitsAsEveryRecordReaderExpects)
{
    const SplitCase cases[] = {
        {"x", "|", {"x"}},
        {"|", "|", {""}},
        {"", "|", {}},
        {"a|b|", "|", {"a", "b"}},
        {"a|b", "|", {"a", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"|a", "|", {"", "a"}},
        {"a||", "|", {"a", ""}},
        {"||", "|", {"", ""}},
        {" a | b ", "|", {" a ", " b "}},
        {"a[#]b[#]c", "[#]", {"a", "b", "c"}},
        {"a[#]b[#]c[#]", "[#]", {"a", "b", "c"}},
        {"x[y#z[#]w", "[#]", {"x[y#z", "w"}},
        {"a[#][#]b", "[#]", {"a", "", "b"}},
        {"a[#", "[#]", {"a[#"}},
        {"aXb", "x", {"aXb"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(allTokens(c.text, c.delimiter), c.tokens) << c.text << " on " << c.delimiter;
}

TEST(Tokenizer, RestOfStringTakesEverythingLeftAndEndsTheRecord)
{
    Tokenizer t("a|b|", "|");
    EXPECT_EQ(t.nextToken(), "a");
    EXPECT_EQ(t.restOfString(), "b|");
    EXPECT_FALSE(t.nextToken().has_value());
    EXPECT_FALSE(t.restOfString().has_value());

    Tokenizer fresh("k|v||w", "|");
    EXPECT_EQ(fresh.restOfString(), "k|v||w");

    Tokenizer drained("a|", "|");
    EXPECT_EQ(drained.nextToken(), "a");
    EXPECT_FALSE(drained.restOfString().has_value());
}

TEST(Tokenizer, ShortRecordGivesAbsentForEveryMissingField)
{
    Tokenizer t("12|Lamp", "|");
    EXPECT_EQ(t.nextToken(), "12");
    EXPECT_EQ(t.nextToken(), "Lamp");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(t.nextToken().has_value());
}

TEST(Tokenizer, NonAsciiAndSurrogatesAreOrdinaryText)
{
    const QString text = QString::fromUtf8("\xC3\xA9t\xC3\xA9|\xF0\x9F\x94\xA8|");
    EXPECT_EQ(allTokens(text, "|"),
              (QStringList{QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\xF0\x9F\x94\xA8")}));
    const QChar codes[] = {QChar(0xA8), QChar('3'), QChar('|'), QChar(0xA8)};
    EXPECT_EQ(allTokens(QString(codes, 4), QString(QChar(0xA8))), (QStringList{"", "3|"}));
}

TEST(Tokenizer, LastNonNullTokenLooksAtTheWholeTextWithoutMoving)
{
    Tokenizer t("a|b|c|", "|");
    EXPECT_EQ(t.nextToken(), "a");
    EXPECT_EQ(t.lastNonNullToken(), "c");
    EXPECT_EQ(t.nextToken(), "b");

    EXPECT_EQ(Tokenizer("a||", "|").lastNonNullToken(), "");
    EXPECT_EQ(Tokenizer("solo", "|").lastNonNullToken(), "solo");
    EXPECT_FALSE(Tokenizer("", "|").lastNonNullToken().has_value());
}

TEST(Tokenizer, EmptyDelimiterDoesNotLoop)
{
    EXPECT_EQ(allTokens("abc", ""), QStringList{"abc"});
}
