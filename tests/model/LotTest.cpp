#include "Lot.h"
#include "Utils.h"

#include <gtest/gtest.h>

namespace {

struct AdjustCase
{
    const char *name;
    QString lotQty;
    QString lotEach;
    QString asking;
    double amount;
    double qtyOri;
    QString offerEach;
    double expected;
};

class AdjustedAmount : public ::testing::TestWithParam<AdjustCase>
{
};

TEST_P(AdjustedAmount, PutsTheOfferOnTheLotsBasis)
{
    const AdjustCase &c = GetParam();
    Lot lot;
    lot.qty = c.lotQty;
    lot.isPriceEach = c.lotEach;
    lot.asking = c.asking;
    OneOffer offer(QStringLiteral("1"), QStringLiteral("bob"), c.amount, c.qtyOri, c.offerEach, 1);
    offer.adjustedAmount = -7; // left alone when the flags are unknown
    lot.computeAdjustedAmount(offer);
    EXPECT_DOUBLE_EQ(offer.adjustedAmount, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AdjustedAmount,
    ::testing::Values(
        // One unit, total offer, far above the asking: taken as a total for the whole lot.
        AdjustCase{"oneUnitFarAboveAsking", "10", "yes", "20", 100, 1, "no", 10},
        AdjustCase{"oneUnitNotFarAbove", "10", "yes", "50", 100, 1, "no", 100},
        AdjustCase{"qtyZeroIsOneUnit", "10", "yes", "20", 100, 0, "no", 10},
        AdjustCase{"eachEach", "10", "YES", "20", 30, 4, "yes", 30},
        AdjustCase{"totalTotalFits", "10", "no", "20", 300, 10, "no", 300},
        AdjustCase{"totalTotalTooMany", "10", "no", "20", 300, 20, "no", 150},
        AdjustCase{"eachTotalFits", "10", "yes", "20", 300, 5, "no", 60},
        AdjustCase{"eachTotalTooMany", "10", "yes", "20", 300, 20, "no", 150},
        AdjustCase{"totalEachFits", "10", "no", "20", 30, 5, "yes", 150},
        AdjustCase{"totalEachTooMany", "10", "no", "20", 30, 20, "yes", 300},
        AdjustCase{"unknownFlagUnchanged", "10", "maybe", "20", 30, 5, "yes", -7},
        // A lot of one unit never turns a one-unit offer into a share.
        AdjustCase{"singleUnitLot", "1", "yes", "1", 100, 1, "no", 100}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LotOffers, InsertionKeepsDescendingAmountAndArrivalOrderForEqualOnes)
{
    Lot lot;
    lot.lotNo = QStringLiteral("1");
    lot.addOffer(QStringLiteral("a"), 50, 1, QStringLiteral("yes"), 1);
    lot.addOffer(QStringLiteral("b"), 80, 1, QStringLiteral("yes"), 2);
    lot.addOffer(QStringLiteral("c"), 50.0000001, 1, QStringLiteral("yes"), 3); // equal within the tolerance
    lot.addOffer(QStringLiteral("d"), 10, 1, QStringLiteral("yes"), 4);
    QStringList order;
    for (const auto &o : lot.vtOffers)
        order << o->bidderName;
    EXPECT_EQ(order, (QStringList{"b", "a", "c", "d"}));
    EXPECT_EQ(lot.getOffer(QStringLiteral("B"))->amount, 80);
}

TEST(LotOffers, ReplacingAnOfferKeepsOneOfferPerBidder)
{
    Lot lot;
    lot.addOffer(QStringLiteral("Ann"), 50, 1, QStringLiteral("yes"), 1);
    lot.addOffer(QStringLiteral("bob"), 60, 1, QStringLiteral("yes"), 2);
    lot.addOffer(QStringLiteral("ANN"), 70, 2, QStringLiteral("no"), 3, QStringLiteral("now"));
    ASSERT_EQ(lot.vtOffers.size(), 2);
    EXPECT_EQ(lot.vtOffers[0]->bidderName, "Ann");
    EXPECT_EQ(lot.vtOffers[0]->amount, 70);
    EXPECT_EQ(lot.vtOffers[0]->qtyOri, 2);
    EXPECT_EQ(lot.vtOffers[0]->isPriceEachOri, "no");
    EXPECT_EQ(lot.vtOffers[0]->offerDateTime, "now");
    lot.removeOffer(lot.getOffer(QStringLiteral("bob")));
    EXPECT_EQ(lot.vtOffers.size(), 1);
    EXPECT_FALSE(lot.getOffer(QStringLiteral("bob")));
    lot.removeAllOffers();
    EXPECT_FALSE(lot.hasOffer());
    EXPECT_FALSE(lot.getOffer(QStringLiteral("ann")));
}

// A lot with a few offers is searched in its list, one with many through its index: both find an
// offer by its name in any case, forget a removed one and keep one offer per bidder.
TEST(LotOffers, FewAndManyOffersAreFoundAndReplacedAlike)
{
    for (const int count : {1, 8, 9, 30}) {
        SCOPED_TRACE(count);
        Lot lot;
        for (int i = 0; i < count; ++i)
            lot.addOffer(QStringLiteral("b%1").arg(i), 10 + i, 1, QStringLiteral("yes"), i);
        lot.addOffer(QStringLiteral("Stra\u00dfe"), 5, 1, QStringLiteral("yes"), 99);
        for (int i = 0; i < count; ++i) {
            const Lot::OfferPtr o = lot.getOffer(QStringLiteral("B%1").arg(i));
            ASSERT_TRUE(o);
            EXPECT_EQ(o->amount, 10 + i);
        }
        ASSERT_TRUE(lot.getOffer(QStringLiteral("STRASSE")));
        EXPECT_FALSE(lot.getOffer(QStringLiteral("b")));

        lot.addOffer(QStringLiteral("B0"), 500, 1, QStringLiteral("yes"), 100);
        EXPECT_EQ(lot.vtOffers.size(), count + 1);
        EXPECT_EQ(lot.vtOffers.first()->amount, 500);
        EXPECT_EQ(lot.getOffer(QStringLiteral("b0")), lot.vtOffers.first());

        lot.removeOffer(lot.getOffer(QStringLiteral("strasse")));
        EXPECT_FALSE(lot.getOffer(QStringLiteral("Stra\u00dfe")));
        EXPECT_EQ(lot.vtOffers.size(), count);

        const Lot copy(lot, true);
        ASSERT_TRUE(copy.getOffer(QStringLiteral("b0")));
        EXPECT_NE(copy.getOffer(QStringLiteral("b0")), lot.getOffer(QStringLiteral("b0")));
        EXPECT_EQ(copy.getOffer(QStringLiteral("b0"))->amount, 500);

        lot.removeAllOffers();
        EXPECT_FALSE(lot.getOffer(QStringLiteral("b0")));
        lot.addOffer(QStringLiteral("b0"), 1, 1, QStringLiteral("yes"), 1);
        EXPECT_EQ(lot.getOffer(QStringLiteral("B0"))->amount, 1);
    }
}

TEST(LotOffers, MaximumAndSortedUseAdjustedAmountThenSequence)
{
    Lot lot;
    lot.qty = QStringLiteral("10");
    lot.asking = QStringLiteral("20");
    // Raw order: 100 (seq 5), 60 (seq 2), 60 (seq 1); adjusted: 10, 60, 60.
    lot.addOffer(QStringLiteral("x"), 100, 1, QStringLiteral("no"), 5);
    lot.addOffer(QStringLiteral("late"), 60, 1, QStringLiteral("yes"), 2);
    lot.addOffer(QStringLiteral("early"), 60, 1, QStringLiteral("yes"), 1);
    EXPECT_EQ(lot.getMaxAdjustedOffer()->bidderName, "early");
    QStringList order;
    for (const auto &o : lot.getSortedAdjustedOffers())
        order << o->bidderName;
    EXPECT_EQ(order, (QStringList{"early", "late", "x"}));
    // The lot's own list keeps its raw order.
    EXPECT_EQ(lot.vtOffers[0]->bidderName, "x");

    Lot empty;
    EXPECT_FALSE(empty.getMaxAdjustedOffer());
    EXPECT_TRUE(empty.getSortedAdjustedOffers().isEmpty());
}

TEST(LotOrder, ComparesUpperCasedNumbersAsText)
{
    Lot a, b, c;
    a.lotNo = QStringLiteral("10");
    b.lotNo = QStringLiteral("9");
    c.lotNo = QStringLiteral("a1");
    EXPECT_LT(a.compareTo(b), 0);
    EXPECT_GT(b.compareTo(a), 0);
    Lot d;
    d.lotNo = QStringLiteral("A1");
    EXPECT_EQ(c.compareTo(d), 0);
}

TEST(LotGroups, MembershipPredicates)
{
    Lot lot;
    lot.lotNo = QStringLiteral("5a");
    EXPECT_FALSE(lot.isGroup());
    EXPECT_FALSE(lot.isGroupSellableOrIsChoiceNoWinner());
    lot.grLotNo = QStringLiteral("5A");
    EXPECT_FALSE(lot.isGroup()) << "no member count";
    lot.grNbLots = 3;
    EXPECT_TRUE(lot.isGroup());
    EXPECT_TRUE(lot.isGroupHead());
    EXPECT_FALSE(lot.isChoiceLot());
    EXPECT_TRUE(lot.isGroupSellableOrIsChoiceNoWinner());
    lot.status = QStringLiteral("SOLD");
    EXPECT_FALSE(lot.isGroupSellableOrIsChoiceNoWinner());
    lot.grChoiceLotType = QStringLiteral("N");
    EXPECT_TRUE(lot.isChoiceLotNoWinnerYet());
    EXPECT_TRUE(lot.isGroupSellableOrIsChoiceNoWinner()) << "a choice lot without winner stays sellable";
    lot.grWinnerOfThisChoiceLot = QStringLiteral("bob");
    EXPECT_TRUE(lot.isChoiceLotWithWinner());
    EXPECT_FALSE(lot.isGroupSellableOrIsChoiceNoWinner());
}

TEST(LotQtyChoice, NeedsSingleLotPricedEachWithDecimalsOrSeveralUnits)
{
    const int savedDec = Utils::nbDec();
    Utils::setNbDecimals(0);
    Lot lot;
    lot.qtyChoice = QStringLiteral("YES");
    lot.qty = QStringLiteral("1.0");
    EXPECT_FALSE(lot.isQtyChoiceOneLot()) << "one unit and no decimals";
    lot.qty = QStringLiteral("1.5");
    EXPECT_TRUE(lot.isQtyChoiceOneLot());
    EXPECT_TRUE(lot.isQtyChoiceNoWinnerYet());
    lot.winnerOfThisQtyChoice = QStringLiteral("bob");
    EXPECT_TRUE(lot.isQtyChoiceWithWinner());
    lot.isPriceEach = QStringLiteral("no");
    EXPECT_FALSE(lot.canBeQtyChoiceOneLot());
    lot.isPriceEach = QStringLiteral("yes");
    lot.qty = QStringLiteral("1");
    Utils::setNbDecimals(2);
    EXPECT_TRUE(lot.canBeQtyChoiceOneLot()) << "decimals allow a part of one unit";
    lot.lotNo = QStringLiteral("1");
    lot.grLotNo = QStringLiteral("1");
    lot.grNbLots = 2;
    EXPECT_FALSE(lot.canBeQtyChoiceOneLot()) << "not in a group";
    Utils::setNbDecimals(savedDec);
}

TEST(LotCopy, CopiesFieldsAndOptionallyBidsAndOffers)
{
    Lot src;
    src.lotNo = QStringLiteral("7");
    src.ld[2] = QStringLiteral("desc");
    src.qtyChoiceMin = 3;
    src.vtBids.append(OneBid(QStringLiteral("7"), QStringLiteral("100"), QStringLiteral("bob")));
    src.addOffer(QStringLiteral("ann"), 50, 1, QStringLiteral("yes"), 1);

    Lot bare(src, false);
    EXPECT_EQ(bare.lotNo, "7");
    EXPECT_EQ(bare.ld[2], "desc");
    EXPECT_EQ(bare.qtyChoiceMin, 3);
    EXPECT_TRUE(bare.vtBids.isEmpty());
    EXPECT_FALSE(bare.hasOffer());

    Lot full(src, true);
    ASSERT_EQ(full.vtBids.size(), 1);
    ASSERT_EQ(full.vtOffers.size(), 1);
    EXPECT_NE(full.vtOffers[0], src.vtOffers[0]) << "offers are copied, not shared";
    full.vtOffers[0]->amount = 99;
    EXPECT_EQ(src.vtOffers[0]->amount, 50);
    EXPECT_EQ(full.getOffer(QStringLiteral("ANN")), full.vtOffers[0]);
}

TEST(BidOrder, LotThenHigherAmountOrDateFirst)
{
    OneBid a(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("x"), 0, QStringLiteral("b"));
    OneBid b(QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("y"), 0, QStringLiteral("a"));
    OneBid c(QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("z"), 0, QStringLiteral("a"));
    OneBid::sortType = OneBid::SORT_TYPE_A;
    EXPECT_GT(a.compareTo(b), 0) << "higher amount first";
    EXPECT_LT(b.compareTo(c), 0);
    EXPECT_EQ(a.compareTo(OneBid(QStringLiteral("1"), QStringLiteral("100.0000001"), {})), 0);
    OneBid::sortType = OneBid::SORT_TYPE_B;
    EXPECT_LT(b.compareTo(a), 0) << "date first";
    EXPECT_LT(b.compareTo(c), 0) << "same date: lot number";
    OneBid::sortType = OneBid::SORT_TYPE_A;
}

TEST(OfferOrder, HigherAdjustedThenLowerSequence)
{
    OneOffer a, b;
    a.adjustedAmount = 10;
    b.adjustedAmount = 10.0000001;
    a.seqNo = 2;
    b.seqNo = 1;
    EXPECT_GT(a.compareTo(b), 0);
    b.seqNo = 2;
    EXPECT_EQ(a.compareTo(b), 0);
    b.adjustedAmount = 11;
    EXPECT_GT(a.compareTo(b), 0);
}

} // namespace
