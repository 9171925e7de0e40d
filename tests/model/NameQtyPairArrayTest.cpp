#include "NameQtyPairArray.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <thread>

namespace {
QStringList namesOf(const NameQtyPairArray &a)
{
    QStringList names;
    for (int i = 0; i < a.getCount(); ++i)
        names << a.getNameQtyPairAtPosition(i)->name;
    return names;
}
} // namespace

TEST(NameQtyPairArray, KeyIgnoresCaseAndSurroundingBlanks)
{
    NameQtyPairArray a;
    EXPECT_TRUE(a.appendNewNameQtyPair(QStringLiteral("Bob"), 2));
    EXPECT_FALSE(a.appendNewNameQtyPair(QStringLiteral("BOB  "), 3));
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral(" bob"), 9), -1);
    EXPECT_EQ(a.getCount(), 1);
    EXPECT_TRUE(a.nameExist(QStringLiteral("bob ")));
    const auto e = a.getNameQtyPair(QStringLiteral("BOB"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, QStringLiteral("Bob"));
    EXPECT_EQ(e->qty, 2.0);
    EXPECT_EQ(e->qtyOri, -1.0);
    EXPECT_FALSE(e->selected);
}

TEST(NameQtyPairArray, SortedInsertPutsEqualQuantitiesAfterEarlierOnes)
{
    NameQtyPairArray a;
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral("a"), 5), 0);
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral("b"), 3), 1);
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral("c"), 5), 1);
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral("d"), 5.0000001), 2);
    EXPECT_EQ(a.insertNewNameQtyPairSorted(QStringLiteral("e"), 1), 4);
    EXPECT_EQ(namesOf(a), (QStringList{"a", "c", "d", "b", "e"}));
}

TEST(NameQtyPairArray, PositionsAndQuantityUpdates)
{
    NameQtyPairArray a;
    a.appendNewNameQtyPair(QStringLiteral("Ann"), 1);
    a.appendNewNameQtyPair(QStringLiteral("Bob"), 2);
    EXPECT_EQ(a.getNamePosition(QStringLiteral("bob")), 1);
    EXPECT_EQ(a.getNamePosition(QStringLiteral("Zed")), -1);
    EXPECT_EQ(a.addQtyToExistingName(QStringLiteral("BOB"), 3), 1);
    EXPECT_EQ(a.getNameQtyPairAtPosition(1)->qty, 5.0);
    EXPECT_EQ(a.replaceQtyForExistingName(QStringLiteral("ann"), 7), 0);
    EXPECT_EQ(a.getNameQtyPairAtPosition(0)->qty, 7.0);
    EXPECT_EQ(a.addQtyToExistingName(QStringLiteral("Zed"), 3), -1);
    EXPECT_TRUE(a.replaceQtyAtPosition(1, 4));
    EXPECT_FALSE(a.replaceQtyAtPosition(2, 4));
    EXPECT_FALSE(a.replaceQtyAtPosition(-1, 4));
    EXPECT_EQ(a.getNameQtyPairAtPosition(2), nullptr);
    EXPECT_EQ(a.getNameQtyPairAtPosition(-1), nullptr);
}

TEST(NameQtyPairArray, RemovingTheOnlyEntryForgetsTheName)
{
    NameQtyPairArray a;
    a.appendNewNameQtyPair(QStringLiteral("Ann"), 1);
    EXPECT_FALSE(a.removeNameQtyPairAtPosition(1));
    EXPECT_TRUE(a.removeNameQtyPairAtPosition(0));
    EXPECT_EQ(a.getCount(), 0);
    EXPECT_FALSE(a.nameExist(QStringLiteral("Ann")));
    EXPECT_EQ(a.getNamePosition(QStringLiteral("Ann")), -1);
    EXPECT_TRUE(a.appendNewNameQtyPair(QStringLiteral("ann"), 2));
}

TEST(NameQtyPairArray, SortPutsLargerQuantitiesFirstAndKeepsTheIndex)
{
    NameQtyPairArray a;
    const double qty[] = {1, 4, 2, 4, 3, 1};
    const char *names[] = {"a", "b", "c", "d", "e", "f"};
    for (int i = 0; i < 6; ++i)
        a.appendNewNameQtyPair(QString::fromLatin1(names[i]), qty[i]);
    a.sortDescendingOnQty();
    QList<double> sorted;
    for (int i = 0; i < a.getCount(); ++i)
        sorted << a.getNameQtyPairAtPosition(i)->qty;
    EXPECT_EQ(sorted, (QList<double>{4, 4, 3, 2, 1, 1}));
    for (const char *n : names)
        EXPECT_GE(a.getNamePosition(QString::fromLatin1(n)), 0) << n;
}

TEST(NameQtyPairArray, OrderingOfPairs)
{
    const NameQtyPair big(QStringLiteral("x"), 5), small(QStringLiteral("y"), 2),
        same(QStringLiteral("z"), 5.0000005);
    EXPECT_EQ(big.compareTo(small), -1);
    EXPECT_EQ(small.compareTo(big), 1);
    EXPECT_EQ(big.compareTo(same), 0);
}

TEST(NameQtyPairArray, ConcurrentCallersKeepListAndIndexInStep)
{
    NameQtyPairArray a;
    auto work = [&a](int base) {
        for (int i = 0; i < 200; ++i) {
            a.insertNewNameQtyPairSorted(QStringLiteral("n%1").arg(base + i), i % 7);
            if (i % 3 == 0)
                a.removeNameQtyPairAtPosition(0);
            a.sortDescendingOnQty();
        }
    };
    std::thread t1(work, 0), t2(work, 1000);
    t1.join();
    t2.join();
    for (int i = 0; i < a.getCount(); ++i)
        EXPECT_TRUE(a.nameExist(a.getNameQtyPairAtPosition(i)->name));
}
