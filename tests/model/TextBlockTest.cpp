#include "TextBlock.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

QList<QString> cut(const QStringList &texts)
{
    qsizetype units = 0;
    for (const QString &t : texts)
        units += t.size();
    TextBlock block(units, texts.size());
    QList<QString> copies;
    for (const QString &t : texts)
        copies.append(block.add(t));
    return copies;
}

// The copies outlive the block object, each ends with a null, and changing one (in place or by a
// copy of its own) leaves its neighbours in the block as they were.
TEST(TextBlock, CopiesAreIndependentTextsEndingWithANull)
{
    const QStringList texts{QStringLiteral("12A"), QStringLiteral("Oak chest"), QStringLiteral("x"),
                            QStringLiteral("120.0")};
    QList<QString> copies = cut(texts);
    ASSERT_EQ(copies.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(copies[i], texts[i]);
        EXPECT_FALSE(copies[i].isNull());
        EXPECT_EQ(copies[i].utf16()[copies[i].size()], 0) << i;
    }

    copies[1].append(QStringLiteral(", brass handles"));
    copies[0][0] = u'9';
    copies[2].resize(0);
    copies[2] += QStringLiteral("longer than before");
    EXPECT_EQ(copies[0], QStringLiteral("92A"));
    EXPECT_EQ(copies[1], QStringLiteral("Oak chest, brass handles"));
    EXPECT_EQ(copies[2], QStringLiteral("longer than before"));
    EXPECT_EQ(copies[3], QStringLiteral("120.0"));
    EXPECT_EQ(copies[3].utf16()[5], 0);
}

// The last copy alone keeps the block; once it is the only one left, changing it in place may
// use the room of the texts freed after it, and it still reads right.
TEST(TextBlock, LastCopyLeftOwnsTheBlock)
{
    QString kept;
    {
        QList<QString> copies =
            cut({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
        kept = copies[0];
    }
    EXPECT_EQ(kept, QStringLiteral("first"));
    kept.append(QStringLiteral(" and more"));
    EXPECT_EQ(kept, QStringLiteral("first and more"));
    EXPECT_EQ(kept.utf16()[kept.size()], 0);
}

} // namespace
