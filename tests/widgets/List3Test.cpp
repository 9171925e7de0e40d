#include "List3.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

QString blanks(int n)
{
    return QString(n, u' ');
}

class List3Test : public ::testing::Test
{
protected:
    List3 bids{0, false, List3::USAGE_BIDS, false};
    List3 zeroBlank{0, false, List3::USAGE_OFFERS, false, true};
    List3 askings{0, false, List3::USAGE_ASKINGS, false};
    List3 increments{0, false, List3::USAGE_INCREMENTS, false};

    void SetUp() override
    {
        for (List3 *l : {&bids, &zeroBlank, &askings, &increments})
            l->reshape(0, 0, 300, 200);
    }
};

} // namespace

TEST_F(List3Test, FirstBidIsRightAlignedInThirteenCharacters)
{
    bids.addAmountBidder(QStringLiteral("150 bidder7"));
    EXPECT_EQ(bids.getItem(0), blanks(10) + QStringLiteral("150 bidder7"));
    EXPECT_EQ(bids.getMaxAmountLength(), 13);
    EXPECT_EQ(bids.getTrailingLength(), 16);
    EXPECT_EQ(askings.getTrailingLength(), 14);
}

TEST_F(List3Test, WiderAmountShiftsEveryEarlierRow)
{
    bids.addAmountBidder(QStringLiteral("150 bidder7"));
    bids.addAmountBidder(QStringLiteral("1,250.00 bidder8"), 0);
    EXPECT_EQ(bids.getItem(0), blanks(5) + QStringLiteral("1,250    bidder8"));
    bids.addAmountBidder(QStringLiteral("123,456,789,012.75 whale")); // 18 characters
    EXPECT_EQ(bids.getMaxAmountLength(), 18);
    EXPECT_EQ(bids.getItem(0), blanks(10) + QStringLiteral("1,250    bidder8"));
    EXPECT_EQ(bids.getItem(1), blanks(15) + QStringLiteral("150 bidder7"));
    EXPECT_EQ(bids.getItem(2), QStringLiteral("123,456,789,012.75 whale"));
    bids.addAmountBidder(QStringLiteral("5 late"));
    EXPECT_EQ(bids.getItem(3), blanks(17) + QStringLiteral("5 late"));
    // The longest length moved with the rows.
    EXPECT_EQ(bids.getLargestLen(), 10 + 16);
    for (int i = 0; i < bids.countItems(); ++i)
        EXPECT_EQ(bids.getItem(i).at(18), u' ') << "row " << i << " amount ends in column 18";

    bids.replaceAmountBidder(QStringLiteral("1,000,000,000,000,000.00 more"), 1); // 24 characters
    EXPECT_EQ(bids.getMaxAmountLength(), 24);
    EXPECT_EQ(bids.getItem(1), QStringLiteral("1,000,000,000,000,000    more"));
    EXPECT_EQ(bids.getItem(0), blanks(16) + QStringLiteral("1,250    bidder8"));
}

TEST_F(List3Test, SeparatorBlanksBeforeTheBidder)
{
    bids.addAmountBidder(QStringLiteral("2,000  On Site"));
    bids.addAmountBidder(QStringLiteral("150  bob"));
    bids.addAmountBidder(QStringLiteral("175  *floor")); // a "*" name keeps one separator blank
    bids.addAmountBidder(QStringLiteral("180 *phone"));
    bids.addAmountBidder(QStringLiteral("200 alice   "));
    EXPECT_EQ(bids.getItem(0), blanks(8) + QStringLiteral("2,000  On Site"));
    EXPECT_EQ(bids.getItem(1), blanks(10) + QStringLiteral("150  bob"));
    EXPECT_EQ(bids.getItem(2), blanks(9) + QStringLiteral("175  *floor"));
    EXPECT_EQ(bids.getItem(3), blanks(10) + QStringLiteral("180 *phone"));
    EXPECT_EQ(bids.getItem(4), blanks(10) + QStringLiteral("200 alice"));
}

TEST_F(List3Test, RowsOfAnotherShapeAreShownAsTheyAre)
{
    bids.addAmountBidder(QStringLiteral("nobidder"));
    bids.addAmountBidder(QStringLiteral("On Site"));
    bids.addAmountBidder(QStringLiteral("xOn Site"));
    bids.addAmountBidder(QStringLiteral("    "));
    bids.addAmountBidder(QString());
    EXPECT_EQ(bids.countItems(), 5);
    EXPECT_EQ(bids.getItem(0), QStringLiteral("nobidder"));
    EXPECT_EQ(bids.getItem(1), QStringLiteral("On Site"));
    EXPECT_EQ(bids.getItem(2), QStringLiteral("xOn Site"));
    EXPECT_EQ(bids.getItem(3), QString());
    EXPECT_EQ(bids.getItem(4), QString());
    EXPECT_EQ(bids.getMaxAmountLength(), 0);
    // A bidder with nothing before the blank: an empty amount in a field still 0 wide.
    bids.addAmountBidder(QStringLiteral(" lonely"));
    EXPECT_EQ(bids.getItem(5), QStringLiteral(" lonely"));
    bids.replaceAmountBidder(QStringLiteral("999,999,999,999,999.00 x"), 6); // outside the items
    EXPECT_EQ(bids.getMaxAmountLength(), 0);
    EXPECT_EQ(bids.getItem(5), QStringLiteral(" lonely"));
    bids.replaceAmountBidder(QStringLiteral("15 x"), 5);
    EXPECT_EQ(bids.getItem(5), QStringLiteral("15 x"));
    EXPECT_EQ(bids.getItem(0), QStringLiteral("  nobidder"));
}

TEST_F(List3Test, ZeroAmountsAndZeroFractions)
{
    zeroBlank.addAmountBidder(QStringLiteral("0 bidder1"));
    zeroBlank.addAmountBidder(QStringLiteral("0.00 bidder2"));
    zeroBlank.addAmountBidder(QStringLiteral("12.50 bidder3"));
    EXPECT_EQ(zeroBlank.getItem(0), blanks(13) + QStringLiteral(" bidder1"));
    EXPECT_EQ(zeroBlank.getItem(1), blanks(9) + QStringLiteral("0    bidder2"));
    EXPECT_EQ(zeroBlank.getItem(2), blanks(8) + QStringLiteral("12.50 bidder3"));
    bids.addAmountBidder(QStringLiteral("0 bidder1"));
    EXPECT_EQ(bids.getItem(0), blanks(12) + QStringLiteral("0 bidder1"));
}

TEST_F(List3Test, AskingRows)
{
    askings.addAsking(QStringLiteral("  ?? ask the room"));
    EXPECT_EQ(askings.getItem(0), QStringLiteral("  ?? ask the room"));
    EXPECT_EQ(askings.getMaxAmountLength(), 0);
    askings.addAsking(QStringLiteral(" 1,250.00 "), 0);
    // A first amount with rows already present widens those rows instead of padding to 13.
    EXPECT_EQ(askings.getItem(0), QStringLiteral("1,250   "));
    EXPECT_EQ(askings.getItem(1), blanks(8) + QStringLiteral("  ?? ask the room"));
    askings.addAsking(QStringLiteral("900"));
    EXPECT_EQ(askings.getItem(2), QStringLiteral("     900"));

    List3 fresh(0, false, List3::USAGE_ASKINGS, false);
    fresh.addAsking(QStringLiteral("1250.5"));
    EXPECT_EQ(fresh.getItem(0), blanks(7) + QStringLiteral("1250.5"));
}

TEST_F(List3Test, IncrementRows)
{
    increments.addIncrement(QStringLiteral(" 50.00 "));
    increments.addIncrement(QStringLiteral("25.00-"));
    increments.addIncrement(QStringLiteral("-5.00-"));
    increments.addIncrement(QStringLiteral("7.5"));
    EXPECT_EQ(increments.getItem(0), blanks(7) + QStringLiteral("50    "));
    EXPECT_EQ(increments.getItem(1), blanks(7) + QStringLiteral("25   -"));
    EXPECT_EQ(increments.getItem(2), blanks(7) + QStringLiteral("-5    "));
    EXPECT_EQ(increments.getItem(3), blanks(9) + QStringLiteral("7.5 "));
}

TEST_F(List3Test, EmptiedOrClearedListStartsAFreshWidth)
{
    bids.addAmountBidder(QStringLiteral("123,456,789,012.75 whale"));
    EXPECT_EQ(bids.getMaxAmountLength(), 18);
    bids.delAsking(0);
    bids.addAmountBidder(QStringLiteral("150 bidder7"));
    EXPECT_EQ(bids.getItem(0), blanks(10) + QStringLiteral("150 bidder7"));
    bids.addAmountBidder(QStringLiteral("123,456,789,012.75 whale"));
    bids.clear();
    EXPECT_EQ(bids.getMaxAmountLength(), 0);
    EXPECT_EQ(bids.countItems(), 0);
}

TEST(List3, AmountOnly)
{
    const std::pair<const char *, const char *> cases[] = {
        {"          150 bidder7", "150"},
        {"        2,000  On Site", "2,000"},
        {"  1,250     bidder8", "1,250"},
        {"      1250   ", "1250"},
        {"", "0"},
        {"   On Site", "0"},
        {"     ?? ", "??"},
    };
    for (const auto &[row, amount] : cases)
        EXPECT_EQ(List3::getAmountOnly(QString::fromLatin1(row)), QString::fromLatin1(amount)) << row;
}

TEST(List3, AmountsFromTwoThreadsStillLineUp)
{
    List3 list(0, false, List3::USAGE_BIDS, false);
    list.reshape(0, 0, 300, 200);
    auto writer = [&list](int seed) {
        for (int i = 0; i < 400; ++i) {
            const int width = 1 + (i * 7 + seed) % 22;
            list.addAmountBidder(QString(width, u'9') + QStringLiteral(" b"), i % 3 == 0 ? 0 : -1);
        }
    };
    std::thread a(writer, 1), b(writer, 5);
    a.join();
    b.join();
    ASSERT_EQ(list.countItems(), 800);
    const int m = list.getMaxAmountLength();
    EXPECT_EQ(m, 22);
    for (int i = 0; i < list.countItems(); ++i)
        ASSERT_EQ(list.getItem(i).size(), m + 2) << list.getItem(i).toStdString();
}
