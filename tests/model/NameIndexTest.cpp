#include "NameIndex.h"

#include <QHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Ptr = std::shared_ptr<int>;

void expectSame(const NameIndex<Ptr> &index, const QHash<QString, Ptr> &expected, const QStringList &names)
{
    ASSERT_EQ(index.size(), expected.size());
    EXPECT_EQ(index.isEmpty(), expected.isEmpty());
    for (const QString &name : names) {
        EXPECT_EQ(index.contains(name), expected.contains(name)) << name.toStdString();
        EXPECT_EQ(index.value(name), expected.value(name)) << name.toStdString();
    }
    QStringList got = index.keys();
    QStringList want = expected.keys();
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

} // namespace

// Random insertions, replacements and removals over a few names (so that probes run into each other
// and removals move entries back), checked after every step against QHash, which the index replaces.
TEST(NameIndex, AnswersAsAQHashThroughInsertionsReplacementsAndRemovals)
{
    QRandomGenerator gen(7);
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("L%1").arg(i * 13);
    for (const int reserved : {0, 8, 1000}) {
        SCOPED_TRACE(reserved);
        NameIndex<Ptr> index;
        QHash<QString, Ptr> expected;
        index.reserve(reserved);
        for (int step = 0; step < 3000; ++step) {
            const QString &name = names[int(gen.bounded(int(names.size())))];
            switch (gen.bounded(4)) {
            case 0:
            case 1: {
                const Ptr value = std::make_shared<int>(step);
                index.insert(name, value);
                expected.insert(name, value);
                break;
            }
            case 2: {
                Ptr &slot = index[name];
                Ptr &want = expected[name];
                EXPECT_EQ(slot, want);
                if (!slot) {
                    slot = std::make_shared<int>(-step);
                    want = slot;
                }
                break;
            }
            default:
                EXPECT_EQ(index.remove(name), expected.remove(name));
                break;
            }
            if (step % 50 == 0)
                expectSame(index, expected, names);
        }
        expectSame(index, expected, names);
        // Emptied one by one, then wholly.
        for (const QString &name : names)
            EXPECT_EQ(index.remove(name), expected.remove(name));
        expectSame(index, expected, names);
        index.insert(names[0], std::make_shared<int>(1));
        index.clear();
        EXPECT_TRUE(index.isEmpty());
        EXPECT_FALSE(index.contains(names[0]));
        index.insert(names[0], std::make_shared<int>(2));
        EXPECT_EQ(*index.value(names[0]), 2);
    }
}

TEST(NameIndex, KeysAreExactTextsWithNullAndEmptyTheSame)
{
    NameIndex<Ptr> index;
    EXPECT_FALSE(index.value(QStringLiteral("A")));
    EXPECT_FALSE(index.remove(QStringLiteral("A")));
    const Ptr empty = std::make_shared<int>(0);
    index.insert(QString(), empty);
    EXPECT_EQ(index.value(QStringLiteral("")), empty);
    index.insert(QStringLiteral("A"), std::make_shared<int>(1));
    EXPECT_FALSE(index.contains(QStringLiteral("a")));
    EXPECT_TRUE(index.remove(QStringLiteral("")));
    EXPECT_FALSE(index.contains(QString()));
    EXPECT_EQ(*index.value(QStringLiteral("A")), 1);
}
