#include "TextPool.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(TextPool, GivesOneSharedCopyPerTextUpToItsLimit)
{
    TextPool pool(300);
    QStringList first;
    // Enough texts for the table to grow several times; views into a buffer that is then overwritten.
    for (int i = 0; i < 500; ++i) {
        QString buffer = QStringLiteral("bidder-") + QString::number(i * 7919);
        first << pool.get(buffer);
        buffer.fill(u'#');
    }
    for (int i = 0; i < 500; ++i) {
        const QString text = QStringLiteral("bidder-") + QString::number(i * 7919);
        EXPECT_EQ(first[i], text);
        const QString again = pool.get(text);
        EXPECT_EQ(again, text);
        // Within the limit the same copy comes back; past it, equal copies of their own.
        EXPECT_EQ(again.constData() == first[i].constData(), i < 300) << i;
    }
    const QString empty = pool.get(QStringView(u""));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isNull());
}
