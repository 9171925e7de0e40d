#include "List2.h"
#include "KeyRecordingContainer.h"
#include "ListM.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <typename L>
void fill(L &list, int n)
{
    for (int i = 0; i < n; ++i)
        list.addItem(QStringLiteral("row ") + QString::fromLatin1(QByteArray::number(i)));
}

template <typename L>
void clickRow(L &list, int row)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

class List2Test : public ::testing::Test
{
protected:
    KeyRecordingContainer container;
    List2 *single = new List2(5, false, &container);
    List2 *multi = new List2(5, true, &container);

    void SetUp() override
    {
        container.resize(400, 400);
        single->setGeometry(0, 0, 150, 300);
        multi->setGeometry(200, 0, 150, 300);
        container.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, 20000));
    }
};

} // namespace

TEST_F(List2Test, ProgramChangesEmitNoEventsButClicksDo)
{
    QSignalSpy spy(single, &List2::listEvent);
    fill(*single, 8);
    single->select(2);
    single->select(5);
    single->deselect(5);
    single->replaceItem(QStringLiteral("new"), 1);
    single->delItem(0);
    single->addItem(QStringLiteral("top"), 0);
    single->select(3);
    EXPECT_EQ(spy.count(), 0);

    clickRow(*single, 4);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QWidget *>(), single);
    EXPECT_EQ(spy.at(0).at(1).toInt(), List2::LIST_SELECT);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 4);
    EXPECT_EQ(single->getLastClickedItemNo(), 4);
    EXPECT_EQ(single->getSelectedIndexes(), QList<int>{4});

    // Filling again after the click still reaches the owner as nothing.
    single->clear();
    fill(*single, 3);
    single->select(1);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(List2Test, MultipleSelectionReportsSelectAndDeselect)
{
    fill(*multi, 6);
    QSignalSpy spy(multi, &List2::listEvent);
    clickRow(*multi, 1);
    clickRow(*multi, 3);
    clickRow(*multi, 1);
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(1).toInt(), List2::LIST_SELECT);
    EXPECT_EQ(spy.at(1).at(2).toInt(), 3);
    EXPECT_EQ(spy.at(2).at(1).toInt(), List2::LIST_DESELECT);
    EXPECT_EQ(spy.at(2).at(2).toInt(), 1);
    EXPECT_EQ(multi->getLastClickedItemNo(), 1);
    EXPECT_EQ(multi->getSelectedIndexes(), QList<int>{3});
}

TEST_F(List2Test, MouseSelectionCanBeRefused)
{
    fill(*single, 5);
    single->allowMouseSelect(false);
    QSignalSpy spy(single, &List2::listEvent);
    clickRow(*single, 2);
    EXPECT_TRUE(single->getSelectedIndexes().isEmpty());
    EXPECT_EQ(single->getLastClickedItemNo(), 2);
    EXPECT_EQ(spy.count(), 0);
    // The program can still select.
    single->select(3);
    EXPECT_EQ(single->getSelectedIndexes(), QList<int>{3});
}

TEST_F(List2Test, ItemOperations)
{
    EXPECT_EQ(single->getLastClickedItemNo(), -1);
    fill(*single, 10);
    single->addItem(QStringLiteral("end"), 42);
    EXPECT_EQ(single->item(10)->text(), QStringLiteral("end"));
    single->delItems(2, 4);
    EXPECT_EQ(single->count(), 8);
    EXPECT_EQ(single->item(2)->text(), QStringLiteral("row 5"));
    single->delItems(6, 100); // clipped to the items
    EXPECT_EQ(single->count(), 6);
    single->delItem(99);
    EXPECT_EQ(single->count(), 6);

    clickRow(*single, 1);
    EXPECT_EQ(single->getLastClickedItemNo(), 1);
    single->replaceItem(QStringLiteral("replaced"), 1);
    EXPECT_EQ(single->item(1)->text(), QStringLiteral("replaced"));
    EXPECT_EQ(single->count(), 6);
    EXPECT_EQ(single->getLastClickedItemNo(), -1);
    single->replaceItem(QStringLiteral("ignored"), 6);
    EXPECT_EQ(single->count(), 6);
}

TEST_F(List2Test, SingleSelectionKeepsOneSelectedItem)
{
    fill(*single, 5);
    single->select(1);
    single->select(3);
    EXPECT_EQ(single->getSelectedIndexes(), QList<int>{3});
    multi->addItem(QStringLiteral("a"));
    multi->addItem(QStringLiteral("b"));
    multi->select(0);
    multi->select(1);
    EXPECT_EQ(multi->getSelectedIndexes(), (QList<int>{0, 1}));
}

class ListMTest : public ::testing::Test
{
protected:
    KeyRecordingContainer container;
    ListM *list = new ListM(5, true, &container, true);

    void SetUp() override
    {
        container.resize(300, 400);
        list->setGeometry(0, 0, 150, 300);
        container.show();
        fill(*list, 10);
    }
};

TEST_F(ListMTest, EnterSelectsTheRangeAndTellsTheContainer)
{
    list->select(2);
    list->select(7);
    QSignalSpy spy(list, &List2::listEvent);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->getSelectedIndexes(), (QList<int>{2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(1).toInt(), List2::LIST_SELECT);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 7);
    EXPECT_TRUE(container.keys.isEmpty());
}

TEST_F(ListMTest, EnterWithFewerThanTwoSelectedIsConsumed)
{
    list->select(4);
    QSignalSpy spy(list, &List2::listEvent);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(list->getSelectedIndexes(), QList<int>{4});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(container.keys.isEmpty());
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(container.keys, QList<int>{Qt::Key_F5});
}

TEST(ListM, WithoutNotificationTheRangeIsSelectedSilently)
{
    ListM quiet(5, true);
    ListM defaults;
    for (ListM *l : {&quiet, &defaults}) {
        fill(*l, 6);
        l->select(1);
        l->select(4);
        QSignalSpy spy(l, &List2::listEvent);
        QTest::keyClick(l, Qt::Key_Return);
        EXPECT_EQ(l->getSelectedIndexes(), (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(spy.count(), 0);
    }
    EXPECT_TRUE(defaults.isMultipleMode());
    EXPECT_EQ(defaults.getRows(), 0);
}
