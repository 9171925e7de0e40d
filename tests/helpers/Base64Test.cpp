#include "Base64.h"

#include <gtest/gtest.h>

TEST(Base64, EncodesRfc4648Vectors)
{
    const struct
    {
        const char *bytes;
        const char *text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Base64::encode(QByteArray(c.bytes)), c.text);
        EXPECT_EQ(Base64::decode(c.text), QByteArray(c.bytes));
    }
}

TEST(Base64, UsesTheStandardAlphabetOnUnsignedBytesWithoutLineBreaks)
{
    EXPECT_EQ(Base64::encode(QByteArray("\xFB\xFF\xBF", 3)), "+/+/");
    EXPECT_EQ(Base64::encode(QByteArray("\x00\x00\x00", 3)), "AAAA");
    const QByteArray big(300, char(0xA5));
    const QString text = Base64::encode(big);
    EXPECT_EQ(text.size(), 400);
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(Base64::decode(text), big);
    // The authorization header of a login name and password.
    EXPECT_EQ(Base64::encode("user:p\xC3\xA4ss"), "dXNlcjpww6Rzcw==");
}

TEST(Base64, EncodeBlockTakesUpToThreeBytesFromTheOffset)
{
    const QByteArray bytes("foobar!");
    EXPECT_EQ(Base64::encodeBlock(bytes, 0), "Zm9v");
    EXPECT_EQ(Base64::encodeBlock(bytes, 3), "YmFy");
    EXPECT_EQ(Base64::encodeBlock(bytes, 5), "ciE=");
    EXPECT_EQ(Base64::encodeBlock(bytes, 6), "IQ==");
    EXPECT_EQ(Base64::encodeBlock(bytes, 7), "");
    EXPECT_EQ(Base64::encodeBlock(bytes, -1), "");
}

TEST(Base64, DecodeRefusesWhatEncodeCannotHaveWritten)
{
    for (const char *bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v!A==", "====", "Zm 9v", "Zm9v\n"})
        EXPECT_TRUE(Base64::decode(bad).isEmpty()) << bad;
}

TEST(Base64, CharactersAndValues)
{
    EXPECT_EQ(Base64::getChar(0), u'A');
    EXPECT_EQ(Base64::getChar(25), u'Z');
    EXPECT_EQ(Base64::getChar(26), u'a');
    EXPECT_EQ(Base64::getChar(52), u'0');
    EXPECT_EQ(Base64::getChar(62), u'+');
    EXPECT_EQ(Base64::getChar(63), u'/');
    EXPECT_EQ(Base64::getChar(64), u'?');
    EXPECT_EQ(Base64::getChar(-1), u'?');
    for (int v = 0; v < 64; ++v)
        EXPECT_EQ(Base64::getValue(Base64::getChar(v)), v);
    EXPECT_EQ(Base64::getValue(u'='), 0);
    EXPECT_EQ(Base64::getValue(u'-'), -1);
    EXPECT_EQ(Base64::getValue(u'_'), -1);
    EXPECT_EQ(Base64::getValue(QChar(0xC4)), -1);
}
