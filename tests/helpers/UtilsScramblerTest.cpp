#include "Utils.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace {

bool holdsFrameBreaker(const QString &s)
{
    for (const QChar c : s)
        if (c == u' ' || c == u'|' || c == u',' || c == u'!' || c == u'#')
            return true;
    return false;
}

TEST(UtilsScrambler, IsAPermutationOfAllUnits)
{
    QString all(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u)
        all[u] = QChar(char16_t(u));
    const QString scrambled = Utils::encrypt(all);
    ASSERT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(Utils::decrypt(scrambled), all);
    std::vector<bool> seen(0x10000, false);
    for (const QChar c : scrambled) {
        EXPECT_FALSE(seen[c.unicode()]) << int(c.unicode());
        seen[c.unicode()] = true;
    }
}

TEST(UtilsScrambler, PrintableAsciiNeverBecomesADelimiterOrABlank)
{
    int unchanged = 0;
    for (char16_t u = 0x20; u <= 0x7E; ++u) {
        const QString one = Utils::encrypt(QString(QChar(u)));
        ASSERT_EQ(one.size(), 1);
        EXPECT_FALSE(holdsFrameBreaker(one)) << char(u);
        EXPECT_GT(one.at(0).unicode(), 0x20); // never a control character either
        unchanged += one.at(0).unicode() == u;
    }
    EXPECT_LT(unchanged, 5); // it does scramble
    // Only the Unicode noncharacters U+FDD0..U+FDD4 lead to a delimiter.
    for (int u = 0; u < 0x10000; ++u) {
        const bool breaks = holdsFrameBreaker(Utils::encrypt(QString(QChar(char16_t(u)))));
        EXPECT_EQ(breaks, u >= 0xFDD0 && u <= 0xFDD4) << u;
    }
}

TEST(UtilsScrambler, AcceptedNamesAndPasswordsRoundTripAndStayInOneField)
{
    std::mt19937 rng(4242);
    // Printable ASCII, some Latin-1 and other alphabets, and the scrambler's own Latin-1 targets.
    const QString pool =
        QString::fromUtf16(u" !\"#$%&'()*+-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{}~"
                           u"\u00a4\u00a6\u00a8\u00af\u00b8\u00e9\u00fc\u00df\u20ac\u0416\u4e2d");
    std::uniform_int_distribution<int> pick(0, int(pool.size()) - 1);
    std::uniform_int_distribution<int> length(1, 20);
    int names = 0, passwords = 0;
    for (int k = 0; k < 20000; ++k) {
        QString s;
        const int n = length(rng);
        for (int i = 0; i < n; ++i)
            s += pool.at(pick(rng));
        const bool isName =
            Utils::validInternetBidder(s).isEmpty() || Utils::isValidBridgeAuctioneerName(s).isEmpty();
        const bool isPassword = Utils::validPassword(s).isEmpty();
        if (!isName && !isPassword)
            continue;
        names += isName;
        passwords += isPassword;
        const QString scrambled = Utils::encrypt(s);
        ASSERT_EQ(scrambled.size(), s.size());
        ASSERT_EQ(Utils::decrypt(scrambled), s) << s.toStdString();
        ASSERT_FALSE(holdsFrameBreaker(scrambled)) << s.toStdString();
    }
    EXPECT_GT(names, 100);
    EXPECT_GT(passwords, 1000);
    for (const char *fixed : {"BA[042]", "auctioneer1", "pa ss!word", "a", "##!!  "})
        EXPECT_EQ(Utils::decrypt(Utils::encrypt(QString::fromLatin1(fixed))), QString::fromLatin1(fixed));
    EXPECT_EQ(Utils::encrypt(QString()), QString());
}

} // namespace
