#include "Utils.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct TextCase
{
    const char *input;
    const char *expected;
};

TEST(UtilsLotNumbers, ExpandLotNo)
{
    const TextCase cases[] = {
        {"12", "0000000012-[[000]]"},
        {"12a", "0000000012A[[000]]"},
        {"B7", "00000000B7-[[000]]"},
        {"  7 ", "0000000007-[[000]]"},
        {"1234567890", "1234567890-[[000]]"},   // ten characters: the "-" makes eleven
        {"12345678901", "12345678901-[[000]]"}, // eleven: nothing is cut
        {"123456789AB", "123456789AB[[000]]"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::expandLotNo(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
    EXPECT_EQ(Utils::expandLotNo(QString()), QString());
}

TEST(UtilsLotNumbers, ExpandedFormsSortByNumber)
{
    const QStringList lots = {QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10A"),
                              QStringLiteral("10b"), QStringLiteral("11")};
    for (qsizetype i = 1; i < lots.size(); ++i)
        EXPECT_LT(Utils::expandLotNo(lots[i - 1]), Utils::expandLotNo(lots[i])) << lots[i].toStdString();
}

TEST(UtilsLotNumbers, ShrinkLotNo)
{
    const TextCase cases[] = {
        {"0000000012-[[000]]", "12"},     {"0000000012A[[000]]", "12A"},
        {"0000000000-[[000]]", ""},       {"12", "12"},
        {"[[000]]", "[[000]]"},           {" 00000000b7-[[000]] ", "B7"},
        {"0000000012-[[123]]tail", "12"}, {"0000000012-[[0000]]", "0000000012-[[0000]]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::shrinkLotNo(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
    EXPECT_EQ(Utils::shrinkLotNo(QString()), QString());
    for (const char *lot : {"12", "12A", "B7", "X-1", "1234567890"})
        EXPECT_EQ(Utils::shrinkLotNo(Utils::expandLotNo(QString::fromLatin1(lot))), QString::fromLatin1(lot));
}

TEST(UtilsLotNumbers, ShrinkLotNoInString)
{
    const TextCase cases[] = {
        {"Lot 0000000012-[[000]] sold, lot 0000000013A[[000]] next", "Lot 12 sold, lot 13A next"},
        {"0000000012-[[000]]", "12"},
        {"short [[000]] then 0000000012-[[000]]",
         "short [[000]] then 0000000012-[[000]]"}, // stops at the first misfit
        {"  no lots here  ", "no lots here"},
        {"x           [[000]]", "x[[000]]"}, // blanks before the brackets: shrinks and stops
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::shrinkLotNoInString(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
    EXPECT_TRUE(Utils::shrinkLotNoInString(QString()).isNull());
}

TEST(UtilsLotNumbers, ValidLotNoAndItsParts)
{
    for (const char *ok : {"1", "12A", "A-1", "1.5", "a_b", "1234567890"})
        EXPECT_TRUE(Utils::validLotNo(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"", "-1", "1-", "12345678901", "1 2", "1|2", "1/2"})
        EXPECT_FALSE(Utils::validLotNo(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(Utils::getNumberPartOfLotNo(QStringLiteral("12A")), QStringLiteral("12"));
    EXPECT_EQ(Utils::getLetterPartOfLotNo(QStringLiteral("12A")), QStringLiteral("A"));
    EXPECT_EQ(Utils::getLotNoLetter(QStringLiteral("12A")), QChar(u'A'));
    EXPECT_EQ(Utils::getNumberPartOfLotNo(QStringLiteral("B7")), QStringLiteral("B7"));
    EXPECT_EQ(Utils::getLetterPartOfLotNo(QStringLiteral("B7")), QString());
    EXPECT_TRUE(Utils::getLotNoLetter(QStringLiteral("B7")).isNull());
}

TEST(UtilsMultiImages, PartsOfValidNames)
{
    auto p = Utils::getMultiImages4Parts(QStringLiteral("lot17-2-5.jpg"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->base, QStringLiteral("lot17"));
    EXPECT_EQ(p->i, 2);
    EXPECT_EQ(p->n, 5);
    EXPECT_EQ(p->extension, QStringLiteral("jpg"));
    p = Utils::getMultiImages4Parts(QStringLiteral("x-01-03.jpg"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->i, 1);
    EXPECT_EQ(p->n, 3);
    p = Utils::getMultiImages4Parts(QStringLiteral("a-b.c-1-2.gz"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->base, QStringLiteral("a-b.c"));
    EXPECT_EQ(p->extension, QStringLiteral("gz"));
    EXPECT_FALSE(Utils::getMultiImages4Parts(QStringLiteral("a-1-2.tar.gz"))); // the last "." decides
}

TEST(UtilsMultiImages, ValidityRules)
{
    for (const char *ok : {"a-1-2.j", "lot-2-2.jpg", "lot-99-99.jpg", "lot- 1 - 2 .jpg"})
        EXPECT_TRUE(Utils::isMultiImages(QString::fromLatin1(ok))) << ok;
    for (const char *bad :
         {"lot-0-2.jpg", "lot-3-2.jpg", "lot-1-1.jpg", "lot-1-100.jpg", "lot-1-2.", "a-1-2j", "-1-2.jpg",
          "ab-1-2", "lot-x-2.jpg", "lot-1-y.jpg", "lot1-2.jpg", "a-1-2"})
        EXPECT_FALSE(Utils::isMultiImages(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(Utils::isMultiImages(QString()));
    EXPECT_TRUE(Utils::isMultiImagesFirstImage(QStringLiteral("lot17-1-5.jpg")));
    EXPECT_FALSE(Utils::isMultiImagesFirstImage(QStringLiteral("lot17-2-5.jpg")));
    EXPECT_FALSE(Utils::isMultiImagesFirstImage(QStringLiteral("lot17.jpg")));
}

TEST(UtilsMultiImages, SameSetIsCaseSensitive)
{
    EXPECT_TRUE(Utils::isMultiImagesSameSet(QStringLiteral("A-1-2.jpg"), QStringLiteral("A-2-2.jpg")));
    EXPECT_FALSE(Utils::isMultiImagesSameSet(QStringLiteral("A-1-2.jpg"), QStringLiteral("a-2-2.jpg")));
    EXPECT_FALSE(Utils::isMultiImagesSameSet(QStringLiteral("A-1-2.jpg"), QStringLiteral("A-2-2.JPG")));
    EXPECT_FALSE(Utils::isMultiImagesSameSet(QStringLiteral("A-1-2.jpg"), QStringLiteral("A-1-3.jpg")));
    EXPECT_FALSE(Utils::isMultiImagesSameSet(QStringLiteral("A-1-2.jpg"), QStringLiteral("A.jpg")));
}

TEST(UtilsMultiImages, BuildingNames)
{
    EXPECT_EQ(Utils::setMultiImagesImageNo(QStringLiteral("lot17-2-5.jpg"), 4),
              QStringLiteral("lot17-4-5.jpg"));
    EXPECT_EQ(Utils::setMultiImagesImageNo(QStringLiteral("x-01-03.jpg"), 2), QStringLiteral("x-2-3.jpg"));
    EXPECT_EQ(Utils::setMultiImagesImageNo(QStringLiteral("x-1-3.jpg"), 7), QStringLiteral("x-7-3.jpg"));
    EXPECT_EQ(Utils::getMultiImagesImageList(QStringLiteral("lot17-2-3.jpg")),
              QStringList({QStringLiteral("lot17-1-3.jpg"), QStringLiteral("lot17-2-3.jpg"),
                           QStringLiteral("lot17-3-3.jpg")}));
    EXPECT_TRUE(Utils::getMultiImagesImageList(QStringLiteral("lot17.jpg")).isEmpty());
    EXPECT_EQ(Utils::getMultiImagesNbImages(QStringLiteral("lot17-2-3.jpg")), 3);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Utils::getMultiImagesNbImages(QStringLiteral("lot17.jpg")), 0);
    EXPECT_EQ(Utils::setMultiImagesImageNo(QStringLiteral("lot17.jpg"), 2), QStringLiteral("lot17.jpg"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(
        out, "Utils.getMultiImagesNbImages: internal error, image name lot17.jpg is not a valid multi-images "
             "name, returning 0.\n"
             "Utils.setMultiImagesImageNo: internal error, image name lot17.jpg is not a valid multi-images "
             "name, returning unchanged image name i.e. lot17.jpg\n");
}

const QString kNameRule = QStringLiteral(" is invalid.\nA name must be made of 2 to 12 characters. It must "
                                         "start with a letter and must not contain "
                                         "white spaces or characters '|' and ','.");

TEST(UtilsValidators, InternetBidderNames)
{
    for (const char *ok : {"ab", "a1", "abcdefghijkl", "Z!x", "a.b-c"})
        EXPECT_EQ(Utils::validInternetBidder(QString::fromLatin1(ok)), QString()) << ok;
    for (const char *bad : {"1abc", "a", "ab cd", "abcdefghijklm", "a|b", "a,b", "", "_ab", "a\tb"}) {
        const QString name = QString::fromLatin1(bad);
        EXPECT_EQ(Utils::validInternetBidder(name), QStringLiteral("\nUser name: ") + name + kNameRule)
            << bad;
    }
    EXPECT_NE(Utils::validInternetBidder(QString::fromUtf16(u"\u00e9ab")), QString()); // ASCII letters only
    EXPECT_EQ(Utils::validOnBehalfBidder(QStringLiteral("1x")),
              Utils::validInternetBidder(QStringLiteral("1x")));
    EXPECT_EQ(Utils::validAuctioneerName(QStringLiteral("ok")), QString());
}

TEST(UtilsValidators, NumericNamesAndBuyerNumbers)
{
    for (const char *ok : {"7", "0012", "2147483647", "000000000042"})
        EXPECT_EQ(Utils::validNumericInternetBidder(QString::fromLatin1(ok)), QString()) << ok;
    for (const char *bad :
         {"12a", "-5", "12 ", "12345678901", "2147483648", "", "0000000000002", "000002147483647"}) {
        const QString name = QString::fromLatin1(bad);
        EXPECT_EQ(
            Utils::validNumericInternetBidder(name),
            QStringLiteral("\nUser name: ") + name +
                QStringLiteral(" is invalid.\nA name must be made of between 1 to 12 digits (i.e. 0 to 9)."))
            << bad;
        EXPECT_EQ(Utils::validNumericOnSiteBuyerID(name),
                  QStringLiteral("\nInvalid On Site buyer number: ") + name +
                      QStringLiteral("\nIt must be made of between 1 to 12 digits (i.e. 0 to 9)."))
            << bad;
    }
    EXPECT_EQ(Utils::validNumericOnSiteBuyerID(QStringLiteral("000000000042")), QString());
    EXPECT_EQ(Utils::validNumericOnBehalfBidder(QStringLiteral("42")), QString());

    for (const char *ok : {"12B", "1", "9abcdefghijk"})
        EXPECT_EQ(Utils::validOnSiteBuyerID(QString::fromLatin1(ok)), QString()) << ok;
    for (const char *bad : {"B12", "", "1 2", "1|2", "1,2", "1234567890123"}) {
        const QString id = QString::fromLatin1(bad);
        EXPECT_EQ(
            Utils::validOnSiteBuyerID(id),
            QStringLiteral("\nInvalid On Site buyer number: ") + id +
                QStringLiteral("\nA buyer number must be made of 1 to 12 characters. It must start with a "
                               "digit and must not contain white spaces or characters '|' and ','."))
            << bad;
    }
}

TEST(UtilsValidators, PasswordsAndBridgeNames)
{
    const QString passwordRule = QStringLiteral("\nPassword is invalid.\nIt must be made of 2 to 20 "
                                                "characters. It must not contain the characters '|' "
                                                "and ','.");
    for (const char *ok : {"a b", "ab", "12345678901234567890", "!#*"})
        EXPECT_EQ(Utils::validPassword(QString::fromLatin1(ok)), QString()) << ok;
    for (const char *bad : {"a,b", "a|b", "a", "", "123456789012345678901"})
        EXPECT_EQ(Utils::validPassword(QString::fromLatin1(bad)), passwordRule) << bad;

    for (const char *ok : {"ba[042]", "BA[000]", "Ba[999]"})
        EXPECT_EQ(Utils::isValidBridgeAuctioneerName(QString::fromLatin1(ok)), QString()) << ok;
    for (const char *bad : {"BA[42]", "BA[0420]", "BA(042)", "XA[042]", "BA[04a]", "BA[042}"}) {
        const QString name = QString::fromLatin1(bad);
        EXPECT_EQ(
            Utils::isValidBridgeAuctioneerName(name),
            name + QStringLiteral(" is an invalid login name for a Bridge Auctioneer. The format is BA[xxx] "
                                  "where xxx must be a 3 digit number between 000 and 999 inclusively."))
            << bad;
    }
}

TEST(UtilsValidators, Email)
{
    for (const char *ok : {"ab@c.def", "a@bc.de", "john.doe@example.com", "a@b.c.de"})
        EXPECT_TRUE(Utils::validEmail(QString::fromLatin1(ok))) << ok;
    for (const char *bad : {"a@b.cd", "a@@b.cde", "a@b@c.de", "@abc.def", "ab@.cdef", "ab@cdefg", "ab @c.def",
                            "ab@c.de ", "abc@d.e", "abcdefg"})
        EXPECT_FALSE(Utils::validEmail(QString::fromLatin1(bad))) << bad;
}

TEST(UtilsValidators, DigitsAndLettersAreAsciiOnly)
{
    EXPECT_TRUE(Utils::isDigit(u'0'));
    EXPECT_TRUE(Utils::isDigit(u'9'));
    EXPECT_FALSE(Utils::isDigit(QChar(0x0663)));
    EXPECT_TRUE(Utils::isLetter(u'a'));
    EXPECT_TRUE(Utils::isLetter(u'Z'));
    EXPECT_FALSE(Utils::isLetter(QChar(0x00E9)));
    EXPECT_FALSE(Utils::isLetter(u'['));
}

} // namespace
