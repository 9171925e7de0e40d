#pragma once

#include <QRect>

// The geometry of a ListSS, worked out from its size and its font's metrics alone so that it can be
// checked without fonts or windows. Suffix 2 is the full-height geometry, suffix 1 the one that leaves
// 15 pixels at the bottom for the horizontal bar.
class ListSSLayout
{
public:
    static constexpr int barSize = 15; // width of the vertical bar, height of the horizontal one

    struct Input
    {
        int width = 0;
        int height = 0;
        int itemHeight = 1;        // the font's height
        double avgCharWidth = 1.0; // pixel width of 50 "W" divided by 50
    };

    struct Rows
    {
        int nbLinesShown = 0;   // rows in use, a partial last row included
        int lastItemHeight = 0; // height of the last row
        int nbBlankItem = 0;    // 1 when the last row is partial
    };

    enum class Bars { None, Vertical, Horizontal, Both };

    // Everything that is in force for one state of the bars.
    struct View
    {
        Bars bars = Bars::None;
        Rows rows;
        int listItemWidth = 0;
        int nbColsShown = 0;
        QRect vsb; // empty when the bar is hidden
        QRect hsb;

        bool hasVsb() const { return bars == Bars::Vertical || bars == Bars::Both; }
        bool hasHsb() const { return bars == Bars::Horizontal || bars == Bars::Both; }
        // Rows that show an item in full.
        int fullRows() const { return rows.nbLinesShown - rows.nbBlankItem; }
        // Page step of the vertical bar.
        int vsbPageStep() const { return fullRows() - 1; }
        // Highest first row: the last item stands in the last full row.
        int vsbMaximum(int count) const;
        // Rectangle of row r (0-based), in list coordinates.
        QRect rowRect(int r, int itemHeight) const;
    };

    Input in;
    int itemHeight = 1;
    Rows rows1, rows2;
    int listItemWidth1 = 0, listItemWidth2 = 0;
    int nbColsShown1 = 0, nbColsShown2 = 0;
    int vsbHeight1 = 0, vsbHeight2 = 0;
    int hsbWidth1 = 0, hsbWidth2 = 0;

    static ListSSLayout compute(const Input &in);
    static Rows rowsFor(int innerHeight, int itemHeight);

    // Which bars count items with a longest item of largestLen characters need.
    Bars barsFor(int count, int largestLen, bool isHSB) const;
    View view(Bars bars) const;
    View viewFor(int count, int largestLen, bool isHSB) const
    {
        return view(barsFor(count, largestLen, isHSB));
    }
};
