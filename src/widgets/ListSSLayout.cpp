#include "ListSSLayout.h"

#include <algorithm>
#include <cmath>

ListSSLayout::Rows ListSSLayout::rowsFor(int innerHeight, int itemHeight)
{
    Rows r;
    if (innerHeight <= 0 || itemHeight <= 0)
        return r;
    r.nbLinesShown = innerHeight / itemHeight;
    const int rest = innerHeight % itemHeight;
    if (rest > 0) {
        ++r.nbLinesShown;
        r.nbBlankItem = 1;
        r.lastItemHeight = rest;
    } else {
        r.lastItemHeight = itemHeight;
    }
    return r;
}

ListSSLayout ListSSLayout::compute(const Input &in)
{
    ListSSLayout l;
    l.in = in;
    l.itemHeight = std::max(1, in.itemHeight);
    const int inner = in.height - 2;
    l.rows2 = rowsFor(inner, l.itemHeight);
    l.rows1 = rowsFor(inner - barSize, l.itemHeight);
    l.listItemWidth1 = std::max(0, in.width - 16);
    l.listItemWidth2 = std::max(0, in.width - 2);
    auto barHeight = [&](const Rows &r) {
        return r.nbLinesShown > 0 ? (r.nbLinesShown - 1) * l.itemHeight + r.lastItemHeight : 0;
    };
    l.vsbHeight1 = barHeight(l.rows1);
    l.vsbHeight2 = barHeight(l.rows2);
    const double avg = in.avgCharWidth > 0 ? in.avgCharWidth : 1.0;
    l.nbColsShown1 = static_cast<int>(std::floor(l.listItemWidth1 / avg));
    l.nbColsShown2 = static_cast<int>(std::floor(l.listItemWidth2 / avg));
    l.hsbWidth1 = l.listItemWidth1;
    l.hsbWidth2 = l.listItemWidth2;
    return l;
}

ListSSLayout::Bars ListSSLayout::barsFor(int count, int largestLen, bool isHSB) const
{
    // An item is never left only in the partial last row: that row counts as taken.
    const bool tallerThanFull = count + rows2.nbBlankItem > rows2.nbLinesShown;
    if (!tallerThanFull && !(isHSB && largestLen > nbColsShown2))
        return Bars::None;
    if (tallerThanFull && !(isHSB && largestLen > nbColsShown1))
        return Bars::Vertical;
    if (isHSB && count + rows1.nbBlankItem <= rows1.nbLinesShown && largestLen > nbColsShown2)
        return Bars::Horizontal;
    return Bars::Both;
}

ListSSLayout::View ListSSLayout::view(Bars bars) const
{
    View v;
    v.bars = bars;
    const bool vertical = bars == Bars::Vertical || bars == Bars::Both;
    const bool horizontal = bars == Bars::Horizontal || bars == Bars::Both;
    v.rows = horizontal ? rows1 : rows2;
    v.listItemWidth = vertical ? listItemWidth1 : listItemWidth2;
    v.nbColsShown = vertical ? nbColsShown1 : nbColsShown2;
    const int rowsBottom = 1 + (horizontal ? vsbHeight1 : vsbHeight2);
    if (vertical)
        v.vsb = QRect(1 + v.listItemWidth, 1, barSize, horizontal ? vsbHeight1 : vsbHeight2);
    if (horizontal)
        v.hsb = QRect(1, rowsBottom, vertical ? hsbWidth1 : hsbWidth2, barSize);
    return v;
}

int ListSSLayout::View::vsbMaximum(int count) const
{
    return std::max(0, count + rows.nbBlankItem - rows.nbLinesShown);
}

QRect ListSSLayout::View::rowRect(int r, int itemHeight) const
{
    const int h = r == rows.nbLinesShown - 1 ? rows.lastItemHeight : itemHeight;
    return QRect(1, 1 + r * itemHeight, listItemWidth, h);
}
