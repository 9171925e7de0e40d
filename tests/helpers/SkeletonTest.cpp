#include <QString>
#include <gtest/gtest.h>

// Keeps the helpers' test program present while the folder is being built up.
TEST(Skeleton, QtCoreLinks)
{
    EXPECT_EQ(QString("ab").size(), 2);
}
