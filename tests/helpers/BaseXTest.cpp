#include "BaseX.h"

#include <gtest/gtest.h>

namespace {

const char *const TOO_SHORT = "BaseX.decode, '%' not followed by 2 hex digits (input string too short).";
const char *const NOT_HEX = "BaseX.decode, '%' not followed by 2 hex digits.";
const char *const INVALID = "BaseX.decode, invalid character in input string.";

} // namespace

TEST(BaseX, DecodesLettersDigitsBlanksAndEscapes)
{
    const struct
    {
        const char *text;
        QByteArray bytes;
    } cases[] = {
        {"", QByteArray()},
        {"A%20b+9", QByteArray("A b 9")},
        {"%00%FF%7F", QByteArray("\x00\xFF\x7F", 3)},
        {"++", QByteArray("  ")},
        {"%25%2B", QByteArray("%+")},
        {"zZ09", QByteArray("zZ09")},
    };
    for (const auto &c : cases) {
        QByteArray out;
        QString error;
        ASSERT_TRUE(BaseX::decode(c.text, out, error)) << c.text << error.toStdString();
        EXPECT_EQ(out, c.bytes) << c.text;
    }
}

TEST(BaseX, MalformedTextGivesTheExactMessageAndNothingElse)
{
    const struct
    {
        QString text;
        const char *error;
    } cases[] = {
        {"%2", TOO_SHORT},
        {"%", TOO_SHORT},
        {"abc%4", TOO_SHORT},
        {"%2f", NOT_HEX},
        {"%g0", NOT_HEX},
        {"%%20", NOT_HEX},
        {"%+20", NOT_HEX},
        {"a-b", INVALID},
        {"a b", INVALID},
        {"a.b", INVALID},
        {"a%20_", INVALID},
        {QString::fromUtf8("\xC3\xA9"), INVALID}, // a letter, but not an ASCII one
        {QString::fromUtf8("%\xEF\xBC\x91"
                           "0"),
         NOT_HEX}, // a full-width digit is no hex digit
    };
    for (const auto &c : cases) {
        QByteArray out("kept");
        QString error;
        EXPECT_FALSE(BaseX::decode(c.text, out, error)) << c.text.toStdString();
        EXPECT_EQ(error, c.error) << c.text.toStdString();
        EXPECT_EQ(out, "kept");
    }
}

TEST(BaseX, EncodeIsTheInverseOfDecode)
{
    EXPECT_EQ(BaseX::encode(QByteArray("A b-9")), "A+b%2D9");
    EXPECT_EQ(BaseX::encode(QByteArray("\x00\xFF%", 3)), "%00%FF%25");
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QByteArray back;
    QString error;
    ASSERT_TRUE(BaseX::decode(BaseX::encode(all), back, error));
    EXPECT_EQ(back, all);
}

TEST(BaseX, HexDigitsBothWays)
{
    QString error;
    for (int v = 0; v < 16; ++v) {
        const QChar c = BaseX::getChar(v, &error);
        EXPECT_EQ(c, QChar(u"0123456789ABCDEF"[v]));
        EXPECT_EQ(BaseX::getValue(c, &error), v);
    }
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(BaseX::getChar(16, &error).isNull());
    EXPECT_EQ(error, "BaseX.getChar, invalid 4-bit value");
    EXPECT_TRUE(BaseX::getChar(-1).isNull());
    for (QChar bad : {QChar(u'a'), QChar(u'f'), QChar(u'G'), QChar(u'%'), QChar(0x0661)}) {
        error.clear();
        EXPECT_EQ(BaseX::getValue(bad, &error), -1);
        EXPECT_EQ(error, "BaseX.getValue, invalid hexadecimal character");
    }
}
