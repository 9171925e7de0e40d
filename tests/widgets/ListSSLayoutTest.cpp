#include "ListSSLayout.h"

#include <gtest/gtest.h>

using Bars = ListSSLayout::Bars;

namespace {

ListSSLayout layoutOf(int width, int height, int itemHeight = 15, double avg = 7.0)
{
    return ListSSLayout::compute({width, height, itemHeight, avg});
}

} // namespace

TEST(ListSSLayout, GeometriesOfAHundredPixelList)
{
    // 98 inner pixels: 6 full rows of 15 and a partial row of 8; 83 with the horizontal bar.
    const ListSSLayout l = layoutOf(200, 100);
    EXPECT_EQ(l.rows2.nbLinesShown, 7);
    EXPECT_EQ(l.rows2.nbBlankItem, 1);
    EXPECT_EQ(l.rows2.lastItemHeight, 8);
    EXPECT_EQ(l.rows1.nbLinesShown, 6);
    EXPECT_EQ(l.rows1.nbBlankItem, 1);
    EXPECT_EQ(l.rows1.lastItemHeight, 8);
    EXPECT_EQ(l.listItemWidth2, 198);
    EXPECT_EQ(l.listItemWidth1, 184);
    EXPECT_EQ(l.nbColsShown2, 28); // 198 / 7
    EXPECT_EQ(l.nbColsShown1, 26); // 184 / 7, truncated
    EXPECT_EQ(l.vsbHeight2, 98);
    EXPECT_EQ(l.vsbHeight1, 83);
}

TEST(ListSSLayout, RowsWithoutRemainderHaveNoPartialRow)
{
    const ListSSLayout l = layoutOf(200, 92); // 90 = 6 x 15
    EXPECT_EQ(l.rows2.nbLinesShown, 6);
    EXPECT_EQ(l.rows2.nbBlankItem, 0);
    EXPECT_EQ(l.rows2.lastItemHeight, 15);
    EXPECT_EQ(l.view(Bars::Vertical).vsbPageStep(), 5);
}

TEST(ListSSLayout, FractionalCharacterWidthTruncatesColumns)
{
    const ListSSLayout l = layoutOf(100, 100, 15, 7.2); // 98 / 7.2 = 13.6
    EXPECT_EQ(l.nbColsShown2, 13);
    EXPECT_EQ(l.nbColsShown1, 11); // 84 / 7.2 = 11.7
}

TEST(ListSSLayout, DegenerateSizesGiveEmptyGeometry)
{
    const ListSSLayout tiny = layoutOf(10, 10); // 8 inner pixels: one partial row, none with the bar
    EXPECT_EQ(tiny.rows2.nbLinesShown, 1);
    EXPECT_EQ(tiny.rows2.nbBlankItem, 1);
    EXPECT_EQ(tiny.rows1.nbLinesShown, 0);
    EXPECT_EQ(tiny.vsbHeight1, 0);
    EXPECT_EQ(tiny.barsFor(0, -1, true), Bars::None);
    EXPECT_EQ(tiny.barsFor(1, 0, true), Bars::Vertical);
    EXPECT_EQ(tiny.barsFor(1, 1, true), Bars::Both); // no column fits beside the vertical bar

    const ListSSLayout none = ListSSLayout::compute({0, 0, 0, 0.0});
    EXPECT_EQ(none.rows2.nbLinesShown, 0);
    EXPECT_EQ(none.nbColsShown2, 0);
    EXPECT_GE(none.itemHeight, 1);
}

struct BarsCase
{
    const char *name;
    int count;
    int largestLen;
    bool isHSB;
    Bars bars;
    int nbLinesShown;
    int pageStep;
    int listItemWidth;
    int nbColsShown;
    QRect vsb;
    QRect hsb;
};

class ListSSLayoutBars : public ::testing::TestWithParam<BarsCase>
{
};

TEST_P(ListSSLayoutBars, StateFollowsItemsAndLongestItem)
{
    const BarsCase &c = GetParam();
    const ListSSLayout l = layoutOf(200, 100);
    const ListSSLayout::View v = l.viewFor(c.count, c.largestLen, c.isHSB);
    EXPECT_EQ(v.bars, c.bars);
    EXPECT_EQ(v.rows.nbLinesShown, c.nbLinesShown);
    EXPECT_EQ(v.vsbPageStep(), c.pageStep);
    EXPECT_EQ(v.listItemWidth, c.listItemWidth);
    EXPECT_EQ(v.nbColsShown, c.nbColsShown);
    EXPECT_EQ(v.vsb, c.vsb);
    EXPECT_EQ(v.hsb, c.hsb);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListSSLayoutBars,
    ::testing::Values(
        BarsCase{"empty", 0, -1, true, Bars::None, 7, 5, 198, 28, QRect(), QRect()},
        BarsCase{"sixItemsFitTheFullRows", 6, 10, true, Bars::None, 7, 5, 198, 28, QRect(), QRect()},
        // The seventh item would only be in the partial row: the vertical bar comes up.
        BarsCase{"sevenItemsNeedTheVerticalBar", 7, 10, true, Bars::Vertical, 7, 5, 184, 26,
                 QRect(185, 1, 15, 98), QRect()},
        BarsCase{"manyItems", 100000, 10, true, Bars::Vertical, 7, 5, 184, 26, QRect(185, 1, 15, 98),
                 QRect()},
        BarsCase{"longItemAlone", 1, 29, true, Bars::Horizontal, 6, 4, 198, 28, QRect(),
                 QRect(1, 84, 198, 15)},
        BarsCase{"longItemWithFiveRows", 5, 29, true, Bars::Horizontal, 6, 4, 198, 28, QRect(),
                 QRect(1, 84, 198, 15)},
        // The horizontal bar takes a row: six items no longer fit.
        BarsCase{"horizontalBarBringsVertical", 6, 29, true, Bars::Both, 6, 4, 184, 26, QRect(185, 1, 15, 83),
                 QRect(1, 84, 184, 15)},
        // Fits the wide rows, but not the rows narrowed by the vertical bar.
        BarsCase{"verticalBarBringsHorizontal", 7, 27, true, Bars::Both, 6, 4, 184, 26, QRect(185, 1, 15, 83),
                 QRect(1, 84, 184, 15)},
        BarsCase{"fitsWideRowsWithoutVertical", 6, 27, true, Bars::None, 7, 5, 198, 28, QRect(), QRect()},
        BarsCase{"exactlyTheColumns", 6, 28, true, Bars::None, 7, 5, 198, 28, QRect(), QRect()},
        BarsCase{"horizontalBarDisabled", 3, 1000, false, Bars::None, 7, 5, 198, 28, QRect(), QRect()},
        BarsCase{"horizontalBarDisabledManyItems", 7, 1000, false, Bars::Vertical, 7, 5, 184, 26,
                 QRect(185, 1, 15, 98), QRect()}),
    [](const ::testing::TestParamInfo<BarsCase> &i) { return std::string(i.param.name); });

TEST(ListSSLayout, VerticalMaximumKeepsTheLastItemInAFullRow)
{
    const ListSSLayout::View v = layoutOf(200, 100).view(Bars::Vertical);
    EXPECT_EQ(v.vsbMaximum(7), 1);
    EXPECT_EQ(v.vsbMaximum(100), 94);
    EXPECT_EQ(v.vsbMaximum(3), 0);
    EXPECT_EQ(v.rowRect(0, 15), QRect(1, 1, 184, 15));
    EXPECT_EQ(v.rowRect(6, 15), QRect(1, 91, 184, 8));
}
