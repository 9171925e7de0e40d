#include "RingRules.h"
#include "IncMap.h"
#include "RingActionMonitor.h"
#include "RingFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using Kind = RingRules::IncKind;

TEST(RingRulesIncrement, TableOfHighBidAskingAndIncrement)
{
    struct Row
    {
        double h, a, i, v;
        Kind kind;
        double asking, increment;
    };
    const Row rows[] = {
        {0, 0, 0, 25, Kind::SetAsking, 25, 0},           // no bid, no asking: v becomes the asking
        {0, 0, 10, 25, Kind::SetAsking, 25, 0},          // ... whatever the increment
        {0, 100, 0, 25, Kind::OpeningFloorBid, 125, 25}, // asking, no increment: "On Site" opens
        {0, 100, 10, 25, Kind::LowerAsking, 75, 25},     // asking and increment: lowered by v
        {50, 100, 10, 25, Kind::LowerAsking, 75, 25},    // still above the high bid
        {50, 100, 10, 50, Kind::CannotDecrement, 0, 0},  // would reach the high bid
        {0, 100, 10, 100, Kind::CannotDecrement, 0, 0},  // would reach zero
        {0, 100, 10, 150, Kind::CannotDecrement, 0, 0},  // would go below zero
        {50, 0, 10, 25, Kind::Nothing, 0, 0},            // a bid but no asking
        {50, 0, 0, 25, Kind::Nothing, 0, 0},             // a bid, no asking, no increment
        {50, 100, 0, 25, Kind::Nothing, 0, 0},           // a bid and an asking, no increment
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.h << " " << r.a << " " << r.i << " " << r.v);
        const auto d = RingRules::incrementDecision(r.h, r.a, r.i, r.v);
        EXPECT_EQ(d.kind, r.kind);
        if (r.kind != Kind::CannotDecrement && r.kind != Kind::Nothing) {
            EXPECT_DOUBLE_EQ(d.asking, r.asking);
            EXPECT_DOUBLE_EQ(d.increment, r.increment);
        }
    }
}

TEST(RingRulesOneSecond, InternetBidLocksSaleForOneSecondBoundIncluded)
{
    const qint64 bid = 5'000;
    EXPECT_TRUE(RingRules::withinOneSecondOfInternetBid(0, true, bid, bid + 1000));
    EXPECT_FALSE(RingRules::withinOneSecondOfInternetBid(0, true, bid, bid + 1001));
    EXPECT_TRUE(RingRules::withinOneSecondOfInternetBid(0, true, bid, bid));
    EXPECT_TRUE(RingRules::withinOneSecondOfInternetBid(0, true, bid, bid - 50));   // clock went back
    EXPECT_FALSE(RingRules::withinOneSecondOfInternetBid(3, true, bid, bid + 10));  // robot mode
    EXPECT_FALSE(RingRules::withinOneSecondOfInternetBid(0, false, bid, bid + 10)); // on-site bid
}

TEST(RingRulesCredit, NoWrapAndUnlimitedNeverExceeded)
{
    EXPECT_FALSE(RingRules::creditLimitExceeded(0, 0));
    EXPECT_TRUE(RingRules::creditLimitExceeded(10, 0));
    EXPECT_FALSE(RingRules::creditLimitExceeded(500, 500));
    EXPECT_TRUE(RingRules::creditLimitExceeded(500.5, 500));
    EXPECT_FALSE(RingRules::creditLimitExceeded(-5, 0));
    // Purchases above the 32-bit range against the unlimited limit, and against a 64-bit limit.
    EXPECT_FALSE(RingRules::creditLimitExceeded(3.0e9, RingRules::UNLIMITED_CREDIT));
    EXPECT_FALSE(RingRules::creditLimitExceeded(1.0e12, RingRules::UNLIMITED_CREDIT));
    EXPECT_FALSE(RingRules::creditLimitExceeded(3.0e9, 4'000'000'000LL));
    EXPECT_TRUE(RingRules::creditLimitExceeded(5.0e9, 4'000'000'000LL));
}

TEST(RingRulesCredit, HeldBackSaleIsCheckedWithThePurchasesItAdds)
{
    struct Case
    {
        const char *bid;
        double qty;
        const char *total, *limit;
        const char *error;
        bool confirm;
        double shown;
    } cases[] = {
        // 800 bought, 3 lots at 100: 1,100 against 1,000 asks, and the dialog shows 1,100, not 800.
        {"100.0", 3, "800.0", "1000", "", true, 1100},
        {"100.0", 2, "800.0", "1000", "", false, 1000},
        {"100.0", 1, "0.0", "2147483647", "", false, 100},
        {"0.0", 1, "0.0", "1000", "LInvalid high bid amount: 0.0", false, 0},
        {"100.0", 1, "0.0", "lots", "LThe current credit limit of bidder ann is invalid: lots", false, 0},
        {"100.0", 1, "-5.0", "1000", "LThe current total purchases of bidder ann is invalid: -5.0", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        const RingRules::SaleCreditCheck r =
            RingRules::saleCreditCheck("ann", c.bid, c.qty, c.total, c.limit);
        EXPECT_EQ(r.error, QLatin1String(c.error));
        EXPECT_EQ(r.confirm, c.confirm);
        if (r.error.isEmpty()) {
            EXPECT_DOUBLE_EQ(r.purchasesWithSale, c.shown);
        }
    }
}

TEST(RingRulesNextLot, SkipsClosedLotsOwnGroupAndMembersOfClosedGroups)
{
    FakeRingHost h;
    auto l1 = h.addLot("1");
    auto l2 = h.addLot("2");
    auto l3 = h.addLot("3");
    auto l4 = h.addLot("4");
    auto l5 = h.addLot("5");
    auto l6 = h.addLot("6");
    auto l7 = h.addLot("7");
    // 1 and 2 form a group headed by 1; 4 and 5 a group headed by 4 that is sold; 6 is passed.
    l1->grLotNo = "1";
    l2->grLotNo = "1";
    l4->grLotNo = "4";
    l4->status = "SOLD";
    l5->grLotNo = "4";
    l6->status = "PASS";
    l3->status = "SOLD";
    const Data &d = h.model;
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, l1.get(), 0),
              6); // 2 own group, 3 sold, 4/5 closed group, 6 passed
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, nullptr, -1), 0);
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, l7.get(), 6), -1);
    // A member whose head is open is sellable when the walk starts outside its group.
    l3->status.clear();
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, l3.get(), 2), 6);
    l4->status.clear();
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, l3.get(), 2), 3);
    // A member whose group names a lot that is not its own head is not sellable.
    l4->grLotNo = "1";
    l5->grLotNo = "4";
    EXPECT_EQ(RingRules::nextSellableLotIndex(d, l4.get(), 3), 6); // 5's head 4 heads no group of its own
}

TEST(RingRulesAsking, TenAskingsWithAndWithoutTable)
{
    const QList<double> plain = RingRules::askingList(100, 10, nullptr);
    ASSERT_EQ(plain.size(), 10);
    EXPECT_DOUBLE_EQ(plain.first(), 100);
    EXPECT_DOUBLE_EQ(plain.last(), 190);
    EXPECT_TRUE(RingRules::askingList(0, 10, nullptr).isEmpty());

    IncMap map;
    QString normalised;
    ASSERT_EQ(map.readIncMapTmpStr("0,95,5|100,990,10|", &normalised), "");
    map.copyTmpToPermanent();
    const QList<double> off = RingRules::askingList(103, 10, &map); // not on the grid: itself first
    ASSERT_EQ(off.size(), 10);
    EXPECT_DOUBLE_EQ(off.at(0), 103);
    EXPECT_DOUBLE_EQ(off.at(1), 110);
    EXPECT_DOUBLE_EQ(off.at(9), 190);
    const QList<double> on = RingRules::askingList(90, 10, &map);
    ASSERT_EQ(on.size(), 10);
    EXPECT_DOUBLE_EQ(on.at(0), 90);
    EXPECT_DOUBLE_EQ(on.at(2), 100);

    EXPECT_EQ(RingRules::loweredAsking(100, 10, 50, nullptr), 90.0);
    EXPECT_EQ(RingRules::loweredAsking(100, 10, 90, nullptr), std::nullopt);
    EXPECT_EQ(RingRules::loweredAsking(0, 10, 0, nullptr), std::nullopt);
    EXPECT_EQ(RingRules::loweredAsking(110, 0, 50, &map), 100.0);
    // No bid yet: "new ask?" offers nothing, with or without the table.
    EXPECT_EQ(RingRules::loweredAsking(110, 0, 0, &map), std::nullopt);
    EXPECT_EQ(RingRules::loweredAsking(100, 10, 0, nullptr), std::nullopt);
    EXPECT_EQ(RingRules::loweredAsking(0, 0, 0, &map), std::nullopt); // the table's lowest value
}

TEST(RingActionMonitorTest, CountsOverlappingActionsAndBoundsTheWait)
{
    RingActionMonitor m;
    EXPECT_TRUE(m.waitIdle(0));
    m.enter();
    m.enter(); // the scroll thread's press overlaps a click
    m.leave();
    EXPECT_EQ(m.running(), 1);
    EXPECT_FALSE(m.waitIdle(20)); // still one running: the wait ends at its bound
    std::atomic<bool> woke{false};
    std::thread waiter([&] { woke = m.waitIdle(10'000); });
    m.leave();
    waiter.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(m.running(), 0);
    m.leave(); // an extra leave never makes the count negative
    EXPECT_EQ(m.running(), 0);
}
