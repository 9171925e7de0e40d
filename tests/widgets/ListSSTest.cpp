#include "ListSS.h"
#include "KeyRecordingContainer.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QString itemText(int i)
{
    QString s = QStringLiteral("item ");
    s += QString::fromLatin1(QByteArray::number(i));
    return s;
}

// A list of six full rows and a partial row, whatever the font's height.
class ListSSTest : public ::testing::Test
{
protected:
    KeyRecordingContainer container;
    ListSS *list = new ListSS(0, false, false, &container);
    int ih = list->getItemHeight();

    void SetUp() override
    {
        container.resize(400, 400);
        list->reshape(10, 10, 300, 2 + 6 * ih + ih / 2);
        container.show();
    }
    void fill(int n)
    {
        for (int i = 0; i < n; ++i)
            list->addItem(itemText(i));
    }
    QPoint rowCenter(int r) const { return QPoint(20, 1 + r * ih + ih / 2); }
};

} // namespace

TEST_F(ListSSTest, DefaultFontIsCourierTwelvePixels)
{
    const QFont f = ListSS::defaultFont();
    EXPECT_EQ(f.family(), QStringLiteral("Courier"));
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(ih, QFontMetrics(f).height());
}

TEST_F(ListSSTest, VerticalBarComesUpWhenItemsOutgrowTheFullRows)
{
    fill(6);
    EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
    EXPECT_EQ(list->currentView().bars, ListSSLayout::Bars::None);
    list->addItem(itemText(6));
    ASSERT_TRUE(list->verticalBar()->isVisibleTo(list));
    const QScrollBar *vsb = list->verticalBar();
    EXPECT_EQ(vsb->geometry(), QRect(300 - 15, 1, 15, 6 * ih + ih / 2));
    EXPECT_EQ(vsb->maximum(), 1);
    EXPECT_EQ(vsb->pageStep(), 5);
    EXPECT_EQ(list->currentView().listItemWidth, 300 - 16);
    list->delItem(0);
    EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
}

// A run of additions under a hold brings the bars up to date once, when the outer hold ends, to the
// same state as additions made one by one.
TEST_F(ListSSTest, RefreshHoldUpdatesTheBarsOnceAtTheEnd)
{
    fill(3);
    {
        const ListSS::RefreshHold outer(*list);
        {
            const ListSS::RefreshHold inner(*list);
            for (int i = 3; i < 20; ++i)
                list->addItem(itemText(i), 0);
        }
        EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
        list->addItem(QStringLiteral("a much longer item than the list is wide, for the other bar"));
        EXPECT_FALSE(list->horizontalBar()->isVisibleTo(list));
    }
    const QScrollBar *vsb = list->verticalBar();
    ASSERT_TRUE(vsb->isVisibleTo(list));
    ASSERT_TRUE(list->horizontalBar()->isVisibleTo(list));

    ListSS oneByOne(0, false, false, &container);
    oneByOne.reshape(10, 10, 300, 2 + 6 * ih + ih / 2);
    for (int i = 0; i < 3; ++i)
        oneByOne.addItem(itemText(i));
    for (int i = 3; i < 20; ++i)
        oneByOne.addItem(itemText(i), 0);
    oneByOne.addItem(QStringLiteral("a much longer item than the list is wide, for the other bar"));
    EXPECT_EQ(vsb->maximum(), oneByOne.verticalBar()->maximum());
    EXPECT_EQ(vsb->geometry(), oneByOne.verticalBar()->geometry());
    EXPECT_EQ(list->horizontalBar()->maximum(), oneByOne.horizontalBar()->maximum());
    EXPECT_EQ(list->getItem(0), itemText(19));

    // Without a change, ending a hold leaves the bars alone.
    list->verticalBar()->setValue(2);
    {
        const ListSS::RefreshHold idle(*list);
    }
    EXPECT_EQ(list->verticalBar()->value(), 2);
}

TEST_F(ListSSTest, LongItemBringsUpTheHorizontalBar)
{
    const int cols = list->currentView().nbColsShown;
    list->addItem(QString(cols + 5, QLatin1Char('x')));
    ASSERT_TRUE(list->horizontalBar()->isVisibleTo(list));
    EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
    EXPECT_EQ(list->horizontalBar()->height(), 15);
    EXPECT_EQ(list->horizontalBar()->maximum(), 5);

    // The horizontal bar takes 15 pixels: five rows in full now, the sixth item brings the vertical bar.
    fill(4);
    EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
    list->addItem(QStringLiteral("one more"));
    EXPECT_TRUE(list->verticalBar()->isVisibleTo(list));
    EXPECT_TRUE(list->horizontalBar()->isVisibleTo(list));
    EXPECT_EQ(list->horizontalBar()->width(), 300 - 16);

    list->horizontalBar()->setValue(3);
    EXPECT_EQ(list->getFirstColShown(), 3);

    // Without the long item the bar goes and every item is shown from its first character again.
    list->delItem(0);
    EXPECT_FALSE(list->horizontalBar()->isVisibleTo(list));
    EXPECT_EQ(list->getFirstColShown(), 0);
}

TEST_F(ListSSTest, DisabledHorizontalBarNeverShowsAndEnablingClears)
{
    ListSS early;
    early.enableHSB(false); // before the rows exist: no effect
    early.reshape(0, 0, 100, 100);
    early.addItem(QString(200, QLatin1Char('x')));
    EXPECT_TRUE(early.horizontalBar()->isVisibleTo(&early));

    fill(3);
    list->enableHSB(false);
    EXPECT_EQ(list->countItems(), 0);
    list->addItem(QString(500, QLatin1Char('x')));
    EXPECT_FALSE(list->horizontalBar()->isVisibleTo(list));
}

TEST_F(ListSSTest, LongestLengthFollowsInsertsDeletesAndReplacements)
{
    EXPECT_EQ(list->getLargestLen(), -1);
    list->addItem(QStringLiteral("abc"));
    list->addItem(QString(10, QLatin1Char('y')));
    list->addItem(QString(10, QLatin1Char('z')));
    list->addItem(QString(80, QLatin1Char('w')), 0); // beyond the initial length counts
    EXPECT_EQ(list->getLargestLen(), 80);
    list->delItem(0);
    EXPECT_EQ(list->getLargestLen(), 10);
    list->delItem(1);
    EXPECT_EQ(list->getLargestLen(), 10);
    list->replaceItem(QStringLiteral("12345"), 1);
    EXPECT_EQ(list->getLargestLen(), 5);
    list->replaceItem(QString(), 1); // an absent text is ignored
    list->replaceItem(QStringLiteral("x"), 7);
    EXPECT_EQ(list->getItem(1), QStringLiteral("12345"));
    list->delItem(1);
    list->delItem(0);
    EXPECT_EQ(list->countItems(), 0);
    EXPECT_EQ(list->getLargestLen(), -1);
}

TEST_F(ListSSTest, OutOfRangeIndexesChangeNothingAndReadNothing)
{
    fill(3);
    EXPECT_TRUE(list->getItem(-1).isNull());
    EXPECT_TRUE(list->getItem(3).isNull());
    EXPECT_TRUE(list->getSelectedItem().isNull());
    list->delItem(3);
    list->delItem(-1);
    list->select(3);
    list->select(-1);
    list->makeVisible(10);
    EXPECT_EQ(list->countItems(), 3);
    EXPECT_EQ(list->getSelectedIndex(), -1);

    list->addItem(QStringLiteral("appended"), 99);
    list->addItem(QStringLiteral("appended too"), -5);
    EXPECT_EQ(list->getItem(3), QStringLiteral("appended"));
    EXPECT_EQ(list->getItem(4), QStringLiteral("appended too"));
    list->addItem(QString());
    EXPECT_FALSE(list->getItem(5).isNull());
    EXPECT_TRUE(list->getItem(5).isEmpty());
}

TEST_F(ListSSTest, SelectionFollowsItsItemThroughInsertsAndDeletes)
{
    fill(10);
    list->select(4);
    list->addItem(QStringLiteral("before"), 2);
    EXPECT_EQ(list->getSelectedIndex(), 5);
    EXPECT_EQ(list->getSelectedItem(), itemText(4));
    list->addItem(QStringLiteral("after"), 8);
    EXPECT_EQ(list->getSelectedIndex(), 5);
    list->delItem(0);
    EXPECT_EQ(list->getSelectedItem(), itemText(4));
    list->deselect(3); // not the selected one
    EXPECT_EQ(list->getSelectedIndex(), 4);
    list->delItem(4);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    list->select(2);
    list->deselect(2);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    list->select(2);
    list->clear();
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getFirstLineShown(), 0);
}

TEST_F(ListSSTest, DeletingAroundTheWindowScrollsItUp)
{
    fill(20);
    list->verticalBar()->setValue(5);
    ASSERT_EQ(list->getFirstLineShown(), 5);
    list->delItem(5); // the first shown item
    EXPECT_EQ(list->getFirstLineShown(), 4);
    EXPECT_EQ(list->getItem(4), itemText(4));
    list->delItem(1); // above the window: the same items stay in view
    EXPECT_EQ(list->getFirstLineShown(), 3);
    EXPECT_EQ(list->getItem(3), itemText(4));
    EXPECT_EQ(list->verticalBar()->value(), 3);
    // Near the end: the window moves up so that the rows stay filled.
    list->verticalBar()->setValue(list->verticalBar()->maximum());
    const int first = list->getFirstLineShown();
    list->delItem(list->countItems() - 1);
    EXPECT_EQ(list->getFirstLineShown(), first - 1);
}

TEST_F(ListSSTest, SelectAndMakeVisibleScrollByTheRules)
{
    fill(30);
    const int f = list->currentView().fullRows();
    ASSERT_EQ(f, 6);
    list->select(10);
    EXPECT_EQ(list->getFirstLineShown(), 10 - f + 1); // smallest move down
    list->select(7);
    EXPECT_EQ(list->getFirstLineShown(), 5); // already in view
    list->select(2);
    EXPECT_EQ(list->getFirstLineShown(), 2); // smallest move up
    EXPECT_EQ(list->verticalBar()->value(), 2);
    list->makeVisible(12);
    EXPECT_EQ(list->getFirstLineShown(), 12);
    list->makeVisible(27);
    EXPECT_EQ(list->getFirstLineShown(), 30 - f); // the last full page
    EXPECT_EQ(list->verticalBar()->value(), 30 - f);

    ListSS small;
    small.reshape(0, 0, 200, 200);
    small.addItem(QStringLiteral("a"));
    small.addItem(QStringLiteral("b"));
    small.makeVisible(1); // no vertical bar: nothing to scroll
    EXPECT_EQ(small.getFirstLineShown(), 0);
}

TEST_F(ListSSTest, ProgramChangesEmitNoEvents)
{
    QSignalSpy spy(list, &ListSS::listEvent);
    fill(10);
    list->select(3);
    list->replaceItem(QStringLiteral("x"), 3);
    list->delItem(3);
    list->makeVisible(8);
    list->clear();
    EXPECT_EQ(spy.count(), 0);
}

struct KeyCase
{
    const char *name;
    int items;
    int selectedBefore;
    Qt::Key key;
    int selectedAfter;
    int events;
};

class ListSSKeys : public ListSSTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ListSSKeys, KeyMovesSelectionAndEmitsOnlyOnChange)
{
    const KeyCase &c = GetParam();
    fill(c.items);
    if (c.selectedBefore >= 0)
        list->select(c.selectedBefore);
    QSignalSpy spy(list, &ListSS::listEvent);
    // The owner reads the selection while handling the event: the list's lock is free by then.
    QList<int> seenByOwner;
    QObject::connect(list, &ListSS::listEvent, list,
                     [&](QWidget *, int, int) { seenByOwner.append(list->getSelectedIndex()); });
    QTest::keyClick(list, c.key);
    EXPECT_EQ(list->getSelectedIndex(), c.selectedAfter);
    ASSERT_EQ(spy.count(), c.events);
    if (c.events == 1) {
        EXPECT_EQ(spy.at(0).at(0).value<QWidget *>(), list);
        EXPECT_EQ(spy.at(0).at(1).toInt(), ListSS::LIST_SELECT);
        EXPECT_EQ(spy.at(0).at(2).toInt(), c.selectedAfter);
        EXPECT_EQ(seenByOwner, QList<int>{c.selectedAfter});
    }
    EXPECT_TRUE(container.keys.isEmpty()) << "a list key must be consumed";
    if (c.selectedAfter >= 0) {
        const int first = list->getFirstLineShown();
        EXPECT_LE(first, c.selectedAfter);
        EXPECT_LT(c.selectedAfter, first + list->currentView().fullRows()) << "selection scrolled into view";
    }
}

// Six full rows: a page moves the selection by five.
INSTANTIATE_TEST_SUITE_P(
    Table, ListSSKeys,
    ::testing::Values(
        KeyCase{"downWithoutSelectionSelectsFirst", 20, -1, Qt::Key_Down, 0, 1},
        KeyCase{"upWithoutSelectionChangesNothing", 20, -1, Qt::Key_Up, -1, 0},
        KeyCase{"down", 20, 3, Qt::Key_Down, 4, 1}, KeyCase{"up", 20, 3, Qt::Key_Up, 2, 1},
        KeyCase{"upAtFirst", 20, 0, Qt::Key_Up, 0, 0}, KeyCase{"downAtLast", 20, 19, Qt::Key_Down, 19, 0},
        KeyCase{"downEmpty", 0, -1, Qt::Key_Down, -1, 0}, KeyCase{"pageDown", 20, 2, Qt::Key_PageDown, 7, 1},
        KeyCase{"pageDownStopsAtLast", 20, 17, Qt::Key_PageDown, 19, 1},
        KeyCase{"pageDownAtLast", 20, 19, Qt::Key_PageDown, 19, 0},
        KeyCase{"pageUp", 20, 12, Qt::Key_PageUp, 7, 1},
        KeyCase{"pageUpStopsAtFirst", 20, 3, Qt::Key_PageUp, 0, 1},
        KeyCase{"pageDownWithoutSelection", 20, -1, Qt::Key_PageDown, 4, 1},
        KeyCase{"home", 20, 12, Qt::Key_Home, 0, 1}, KeyCase{"homeAtFirst", 20, 0, Qt::Key_Home, 0, 0},
        KeyCase{"end", 20, 2, Qt::Key_End, 19, 1}, KeyCase{"endEmpty", 0, -1, Qt::Key_End, -1, 0}),
    [](const ::testing::TestParamInfo<KeyCase> &i) { return std::string(i.param.name); });

TEST_F(ListSSTest, OtherKeysTravelOnToTheContainer)
{
    fill(3);
    QSignalSpy spy(list, &ListSS::listEvent);
    QTest::keyClick(list, Qt::Key_A);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(container.keys, (QList<int>{Qt::Key_A, Qt::Key_Return}));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ListSSTest, ClickSelectsTheRowsItemEvenWhenAlreadySelected)
{
    fill(20);
    QSignalSpy spy(list, &ListSS::listEvent);
    QTest::mouseClick(list, Qt::LeftButton, {}, rowCenter(2));
    EXPECT_EQ(list->getSelectedIndex(), 2);
    QTest::mouseClick(list, Qt::LeftButton, {}, rowCenter(2));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(1).toInt(), ListSS::LIST_SELECT);
    EXPECT_EQ(spy.at(1).at(2).toInt(), 2);

    list->verticalBar()->setValue(10);
    QTest::mouseClick(list, Qt::LeftButton, {}, rowCenter(0));
    EXPECT_EQ(list->getSelectedIndex(), 10);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(2).at(2).toInt(), 10);

    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(0, ih)); // on the border
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(ListSSTest, ClickOnABlankRowChangesNothing)
{
    fill(2);
    list->select(1);
    QSignalSpy spy(list, &ListSS::listEvent);
    QTest::mouseClick(list, Qt::LeftButton, {}, rowCenter(4));
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ListSSTest, ClickGivesTheListTheFocusForKeys)
{
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container, 20000));
    fill(10);
    QTest::mouseClick(list, Qt::LeftButton, {}, rowCenter(1));
    EXPECT_TRUE(list->hasFocus());
}

TEST_F(ListSSTest, VerticalBarMovesTheWindow)
{
    fill(50);
    list->verticalBar()->setValue(30);
    EXPECT_EQ(list->getFirstLineShown(), 30);
    list->verticalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(list->getFirstLineShown(), 35);
    list->verticalBar()->setValue(1000);
    EXPECT_EQ(list->getFirstLineShown(), list->verticalBar()->maximum());
    EXPECT_EQ(list->verticalBar()->maximum(), 50 + 1 - 7);

    // The wheel scrolls through the vertical bar.
    list->verticalBar()->setValue(10);
    QWheelEvent wheel(QPointF(20, 20), list->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &wheel);
    EXPECT_GT(list->getFirstLineShown(), 10);
}

TEST(ListSSFont, SetFontBeforeReshapeSetsTheRowFont)
{
    ListSS list;
    QFont big("Courier");
    big.setPixelSize(24);
    list.setFont(big);
    EXPECT_EQ(list.getItemHeight(), QFontMetrics(big).height());
    list.reshape(0, 0, 200, 200);
    EXPECT_GT(list.getItemHeight(), QFontMetrics(ListSS::defaultFont()).height());
}

TEST(ListSSFont, SetFontAfterReshapeWarnsAndKeepsTheDefault)
{
    ListSS list;
    QFont small("Courier");
    small.setPixelSize(9);
    list.setFont(small);
    list.reshape(0, 0, 200, 200);
    QFont big("Courier");
    big.setPixelSize(24);
    testing::internal::CaptureStdout();
    list.setFont(big);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string head = "WARNING:\n"
                             "   class ListSS requires that method setFont be\n"
                             "   called before method reshape. The specified Font will\n"
                             "   be ignored and the default Font will be used instead:\n"
                             "      ";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_NE(out.find(small.toString().toStdString()), std::string::npos) << "the font in force until then";
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5);
    EXPECT_EQ(list.getItemHeight(), QFontMetrics(ListSS::defaultFont()).height());
    EXPECT_EQ(list.currentView().rows.nbLinesShown, (198 + list.getItemHeight() - 1) / list.getItemHeight());
}

TEST_F(ListSSTest, SecondReshapeLaysOutAgainWithoutAddingRows)
{
    fill(7);
    const int childrenBefore = int(list->findChildren<QWidget *>().size());
    EXPECT_TRUE(list->verticalBar()->isVisibleTo(list));
    list->reshape(0, 0, 300, 2 + 20 * ih); // now everything fits
    EXPECT_EQ(int(list->findChildren<QWidget *>().size()), childrenBefore);
    EXPECT_EQ(list->currentView().rows.nbLinesShown, 20);
    EXPECT_FALSE(list->verticalBar()->isVisibleTo(list));
    EXPECT_EQ(list->geometry(), QRect(0, 0, 300, 2 + 20 * ih));
}

TEST_F(ListSSTest, PaintsSelectedRowNavyInsideABlackBorder)
{
    fill(3);
    list->select(1);
    list->setBackground(QColor(255, 255, 200));
    QImage img(list->size(), QImage::Format_RGB32);
    list->render(&img);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(list->width() - 1, list->height() - 1), QColor(Qt::black));
    const int xRight = list->width() - 5; // right of any text
    EXPECT_EQ(img.pixelColor(xRight, rowCenter(1).y()), QColor(0, 0, 128));
    EXPECT_EQ(img.pixelColor(xRight, rowCenter(0).y()), QColor(255, 255, 200));
    EXPECT_EQ(img.pixelColor(xRight, rowCenter(5).y()), QColor(255, 255, 200));

    // Text pixels in the rows that hold items, none in a blank row.
    auto inkIn = [&](int r, const QColor &bg) {
        int ink = 0;
        for (int y = 1 + r * ih; y < 1 + (r + 1) * ih; ++y)
            for (int x = 1; x < 80; ++x)
                ink += img.pixelColor(x, y) != bg;
        return ink;
    };
    EXPECT_GT(inkIn(0, QColor(255, 255, 200)), 0);
    EXPECT_GT(inkIn(1, QColor(0, 0, 128)), 0);
    EXPECT_EQ(inkIn(4, QColor(255, 255, 200)), 0);
}

TEST_F(ListSSTest, PaintsItemsFromTheFirstColumnShown)
{
    const int cols = list->currentView().nbColsShown;
    const QString tail = QStringLiteral("0123456789").repeated(cols / 10 + 2);
    list->addItem(QStringLiteral("abc") + tail);
    list->horizontalBar()->setValue(3);
    ASSERT_EQ(list->getFirstColShown(), 3);

    ListSS plain(0, false, false, &container);
    plain.reshape(10, 10, 300, 2 + 6 * ih + ih / 2);
    plain.addItem(tail + QStringLiteral("abc"));
    ASSERT_EQ(plain.getFirstColShown(), 0);

    QImage a(list->size(), QImage::Format_RGB32), b(plain.size(), QImage::Format_RGB32);
    list->render(&a);
    plain.render(&b);
    const QRect row0(1, 1, list->width() / 2, ih);
    EXPECT_EQ(a.copy(row0), b.copy(row0));
    list->horizontalBar()->setValue(0);
    list->render(&a);
    EXPECT_NE(a.copy(row0), b.copy(row0));
}
