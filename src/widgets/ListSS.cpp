#include "ListSS.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThread>
#include <QVarLengthArray>
#include <QWheelEvent>

#include <utility>

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {
constexpr int txtLeftIndent = 2;
constexpr int initialMaxItemLen = 30;
constexpr int extraArrayEntries = 50;
const QColor selectedBg(0, 0, 128);
const QColor selectedFg(Qt::white);
} // namespace

QFont ListSS::defaultFont()
{
    QFont f("Courier");
    f.setPixelSize(12);
    return f;
}

ListSS::ListSS(int rows, bool multipleSelections, bool useStdList, QWidget *parent)
    : QWidget(parent), rows(rows), multipleSelections(multipleSelections), useStdList(useStdList),
      ftList(defaultFont()), nbItemsByLen(initialMaxItemLen + 1, 0)
{
    fontHeight = QFontMetrics(ftList).height();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    vsb = new QScrollBar(Qt::Vertical, this);
    hsb = new QScrollBar(Qt::Horizontal, this);
    vsb->hide();
    hsb->hide();
    vsb->setFocusPolicy(Qt::NoFocus);
    hsb->setFocusPolicy(Qt::NoFocus);
    connect(vsb, &QScrollBar::valueChanged, this, &ListSS::vsbMoved);
    connect(hsb, &QScrollBar::valueChanged, this, &ListSS::hsbMoved);
}

ListSS::~ListSS() = default;

void ListSS::setFont(const QFont &font)
{
    {
        std::lock_guard lock(monitor);
        if (!reshapeCalled) {
            ftList = font;
        } else {
            const QByteArray inForce = ftList.toString().toUtf8();
            std::fputs("WARNING:\n"
                       "   class ListSS requires that method setFont be\n"
                       "   called before method reshape. The specified Font will\n"
                       "   be ignored and the default Font will be used instead:\n",
                       stdout);
            std::fputs("      ", stdout);
            std::fputs(inForce.constData(), stdout);
            std::fputs("\n", stdout);
            std::fflush(stdout);
            ftList = defaultFont();
        }
        fontHeight = QFontMetrics(ftList).height();
        if (reshapeCalled)
            layoutLocked(layout.in.width, layout.in.height); // rows follow the font in force
    }
    refresh(Change{true});
}

void ListSS::setBackground(const QColor &c)
{
    {
        std::lock_guard lock(monitor);
        bgcolor = c;
    }
    refresh(Change{true});
}

void ListSS::setForeground(const QColor &c)
{
    {
        std::lock_guard lock(monitor);
        fgcolor = c;
    }
    refresh(Change{true});
}

void ListSS::reshape(int x, int y, int width, int height)
{
    {
        std::lock_guard lock(monitor);
        layoutLocked(width, height);
    }
    setGeometry(x, y, width, height);
    refresh(Change{true});
}

void ListSS::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    bool changed = false;
    {
        std::lock_guard lock(monitor);
        if (reshapeCalled && (layout.in.width != width() || layout.in.height != height())) {
            layoutLocked(width(), height());
            changed = true;
        }
    }
    if (changed)
        refresh(Change{true});
}

void ListSS::layoutLocked(int width, int height)
{
    // Laying out again only recomputes the geometry: the rows are painted, not kept as components.
    const QFontMetrics fm(ftList);
    ListSSLayout::Input in;
    in.width = width;
    in.height = height;
    in.itemHeight = fm.height();
    in.avgCharWidth = fm.horizontalAdvance(QString(50, QLatin1Char('W'))) / 50.0;
    layout = ListSSLayout::compute(in);
    txtBaseLine = layout.itemHeight - fm.descent();
    view = layout.view(ListSSLayout::Bars::None);
    reshapeCalled = true;
    layoutCalled = true;
    updateSBLocked();
    hsbPageStep = view.nbColsShown;
}

bool ListSS::updateSBLocked()
{
    const ListSSLayout::Bars bars =
        layoutCalled ? layout.barsFor(int(vtItems.size()), largestLen, isHSB) : ListSSLayout::Bars::None;
    const bool changed = bars != view.bars;
    if (changed)
        view = layout.view(bars);
    // Without a bar nothing can be scrolled out of sight.
    firstLineShown = std::clamp(firstLineShown, 0, view.hasVsb() ? view.vsbMaximum(int(vtItems.size())) : 0);
    if (!view.hasHsb())
        firstColShown = 0;
    return changed;
}

void ListSS::countLenLocked(int len, int delta)
{
    if (delta > 0) {
        if (len >= int(nbItemsByLen.size()))
            nbItemsByLen.resize(size_t(len) + 1 + extraArrayEntries, 0);
        nbItemsByLen[size_t(len)] += delta;
        largestLen = std::max(largestLen, len);
        return;
    }
    if (len < 0 || len >= int(nbItemsByLen.size()) || nbItemsByLen[size_t(len)] <= 0)
        return;
    nbItemsByLen[size_t(len)] += delta;
    if (len == largestLen && nbItemsByLen[size_t(len)] == 0) {
        int l = len - 1;
        while (l >= 0 && nbItemsByLen[size_t(l)] == 0)
            --l;
        largestLen = l;
    }
}

void ListSS::clearLocked()
{
    vtItems.clear();
    selectedIndex = -1;
    firstLineShown = 0;
    firstColShown = 0;
    nbItemsByLen.assign(initialMaxItemLen + 1, 0);
    largestLen = -1;
    updateSBLocked();
}

void ListSS::insertLocked(const QString &text, int index, Change &c)
{
    const int count = int(vtItems.size());
    if (index < 0 || index >= count)
        index = count;
    vtItems.insert(index, text.isNull() ? QString(QLatin1String("")) : text);
    countLenLocked(int(text.size()), 1);
    if (selectedIndex >= index)
        ++selectedIndex;
    const bool barsChanged = updateSBLocked();
    if (barsChanged || index < firstLineShown + view.rows.nbLinesShown)
        c.repaint = true;
    hsbPageStep = view.nbColsShown;
}

void ListSS::addItem(const QString &text)
{
    addItem(text, -1);
}

void ListSS::addItem(const QString &text, int index)
{
    Change c;
    {
        std::lock_guard lock(monitor);
        insertLocked(text, index, c);
    }
    refresh(c);
}

void ListSS::replaceItem(const QString &text, int index)
{
    if (text.isNull())
        return;
    Change c;
    {
        std::lock_guard lock(monitor);
        if (index < 0 || index >= vtItems.size())
            return;
        QString &item = vtItems[index];
        // Always recounted: a count left stale would be decremented wrongly by a later deletion.
        if (item.size() != text.size()) {
            countLenLocked(int(item.size()), -1);
            countLenLocked(int(text.size()), 1);
        }
        item = text;
        const bool barsChanged = updateSBLocked();
        c.repaint =
            barsChanged || (index >= firstLineShown && index < firstLineShown + view.rows.nbLinesShown);
        hsbPageStep = view.nbColsShown;
    }
    refresh(c);
}

void ListSS::delItem(int index)
{
    Change c;
    {
        std::lock_guard lock(monitor);
        if (index < 0 || index >= vtItems.size())
            return;
        if (selectedIndex == index)
            selectedIndex = -1;
        else if (selectedIndex > index)
            --selectedIndex;
        const int d = index - firstLineShown;
        if (d < 0) {
            --firstLineShown; // the same items stay in view
        } else if (d == 0) {
            if (firstLineShown > 0)
                --firstLineShown;
            c.repaint = true;
        } else if (d < view.rows.nbLinesShown) {
            c.repaint = true;
        }
        const int oldLargest = largestLen;
        countLenLocked(int(vtItems[index].size()), -1);
        vtItems.remove(index);
        if (vtItems.isEmpty()) {
            clearLocked();
            c.repaint = true;
        } else if (int(vtItems.size()) - firstLineShown < view.rows.nbLinesShown && firstLineShown > 0) {
            --firstLineShown;
            c.repaint = true;
        }
        if (updateSBLocked())
            c.repaint = true;
        if (largestLen != oldLargest && view.hasHsb() && firstColShown > largestLen) {
            firstColShown = 0;
            c.repaint = true;
        }
        hsbPageStep = view.nbColsShown - 1;
    }
    refresh(c);
}

void ListSS::clear()
{
    {
        std::lock_guard lock(monitor);
        clearLocked();
    }
    refresh(Change{true});
}

void ListSS::prependToAll(int n)
{
    if (n <= 0)
        return;
    {
        std::lock_guard lock(monitor);
        const QString pad(n, QLatin1Char(' '));
        for (QString &item : vtItems)
            item.prepend(pad);
        // Every length grows by n: shift the counts rather than recount the items.
        if (largestLen >= 0) {
            std::vector<int> shifted(size_t(largestLen) + size_t(n) + 1 + extraArrayEntries, 0);
            for (int l = 0; l <= largestLen; ++l)
                shifted[size_t(l) + size_t(n)] = nbItemsByLen[size_t(l)];
            nbItemsByLen.swap(shifted);
            largestLen += n;
        }
        updateSBLocked();
    }
    refresh(Change{true});
}

int ListSS::countItems() const
{
    std::lock_guard lock(monitor);
    return int(vtItems.size());
}

QString ListSS::getItem(int index) const
{
    std::lock_guard lock(monitor);
    if (index < 0 || index >= vtItems.size())
        return QString();
    return vtItems[index];
}

int ListSS::getSelectedIndex() const
{
    std::lock_guard lock(monitor);
    return selectedIndex;
}

QString ListSS::getSelectedItem() const
{
    std::lock_guard lock(monitor);
    if (selectedIndex < 0 || selectedIndex >= vtItems.size())
        return QString();
    return vtItems[selectedIndex];
}

bool ListSS::selectLocked(int index)
{
    if (index < 0 || index >= vtItems.size())
        return false;
    const int f = std::max(1, view.fullRows());
    if (index < firstLineShown)
        firstLineShown = index;
    else if (index >= firstLineShown + f)
        firstLineShown = index - f + 1;
    selectedIndex = index;
    updateSBLocked();
    return true;
}

void ListSS::select(int index)
{
    bool done;
    {
        std::lock_guard lock(monitor);
        done = selectLocked(index);
    }
    if (done)
        refresh(Change{true});
}

void ListSS::deselect(int index)
{
    {
        std::lock_guard lock(monitor);
        if (selectedIndex != index || index < 0)
            return;
        selectedIndex = -1;
    }
    refresh(Change{true});
}

void ListSS::makeVisible(int index)
{
    {
        std::lock_guard lock(monitor);
        const int count = int(vtItems.size());
        if (!view.hasVsb() || index < 0 || index >= count)
            return;
        const int f = std::max(1, view.fullRows());
        firstLineShown = index - 1 + f < count ? index : count - f;
        updateSBLocked();
    }
    refresh(Change{true});
}

int ListSS::getItemHeight() const
{
    std::lock_guard lock(monitor);
    return fontHeight;
}

int ListSS::getLargestLen() const
{
    std::lock_guard lock(monitor);
    return largestLen;
}

int ListSS::getFirstLineShown() const
{
    std::lock_guard lock(monitor);
    return firstLineShown;
}

int ListSS::getFirstColShown() const
{
    std::lock_guard lock(monitor);
    return firstColShown;
}

ListSSLayout::View ListSS::currentView() const
{
    std::lock_guard lock(monitor);
    return view;
}

void ListSS::enableHSB(bool flag)
{
    {
        std::lock_guard lock(monitor);
        if (!layoutCalled)
            return;
        isHSB = flag;
        clearLocked();
    }
    refresh(Change{true});
}

QString ListSS::getListParams() const
{
    std::lock_guard lock(monitor);
    QString s;
    auto add = [&s](const char *name, int v) {
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        s += QLatin1String(name) + QLatin1String("==") + QLatin1String(buf, r.ptr) + QLatin1Char('\n');
    };
    add("nbLinesShown1", layout.rows1.nbLinesShown);
    add("lastItemHeight1", layout.rows1.lastItemHeight);
    add("nbBlankItem1", layout.rows1.nbBlankItem);
    add("nbLinesShown2", layout.rows2.nbLinesShown);
    add("lastItemHeight2", layout.rows2.lastItemHeight);
    add("nbBlankItem2", layout.rows2.nbBlankItem);
    add("nbLinesShown", view.rows.nbLinesShown);
    add("lastItemHeight", view.rows.lastItemHeight);
    add("nbBlankItem", view.rows.nbBlankItem);
    add("itemHeight", layout.itemHeight);
    add("txtBaseLine", txtBaseLine);
    add("listItemWidth1", layout.listItemWidth1);
    add("listItemWidth2", layout.listItemWidth2);
    add("listItemWidth", view.listItemWidth);
    add("nbColsShown1", layout.nbColsShown1);
    add("nbColsShown2", layout.nbColsShown2);
    add("nbColsShown", view.nbColsShown);
    add("vsbHeight1", layout.vsbHeight1);
    add("vsbHeight2", layout.vsbHeight2);
    add("hsbWidth1", layout.hsbWidth1);
    add("hsbWidth2", layout.hsbWidth2);
    add("firstLineShown", firstLineShown);
    add("firstColShown", firstColShown);
    add("largestLen", largestLen);
    return s;
}

void ListSS::displayParams() const
{
    const QByteArray text = getListParams().toUtf8();
    std::fputs(text.constData(), stdout);
    std::fflush(stdout);
}

ListSS::RefreshHold::RefreshHold(ListSS &list) : list(list)
{
    if (QThread::currentThread() == list.thread())
        ++list.refreshHolds;
}

ListSS::RefreshHold::~RefreshHold()
{
    if (QThread::currentThread() != list.thread() || --list.refreshHolds > 0 || !list.heldRefresh)
        return;
    list.heldRefresh = false;
    list.syncBars();
    if (std::exchange(list.heldRepaint, false))
        list.update();
}

void ListSS::refresh(const Change &c)
{
    if (QThread::currentThread() == thread()) {
        if (refreshHolds > 0) {
            heldRefresh = true;
            heldRepaint = heldRepaint || c.repaint;
            return;
        }
        syncBars();
        if (c.repaint)
            update();
        return;
    }
    // Another thread changed the items: the widget is touched on its own thread only.
    if (!refreshQueued.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshQueued = false;
                syncBars();
                update();
            },
            Qt::QueuedConnection);
    }
}

void ListSS::syncBars()
{
    ListSSLayout::View v;
    int count, first, firstCol, longest, hStep;
    {
        std::lock_guard lock(monitor);
        v = view;
        count = int(vtItems.size());
        first = firstLineShown;
        firstCol = firstColShown;
        longest = largestLen;
        hStep = hsbPageStep;
    }
    const QSignalBlocker bv(vsb);
    const QSignalBlocker bh(hsb);
    if (v.hasVsb()) {
        vsb->setGeometry(v.vsb);
        vsb->setRange(0, v.vsbMaximum(count));
        vsb->setPageStep(std::max(1, v.vsbPageStep()));
        vsb->setSingleStep(1);
        vsb->setValue(first);
        vsb->show();
    } else {
        vsb->hide();
        vsb->setGeometry(0, 0, 0, 0);
    }
    if (v.hasHsb()) {
        hsb->setGeometry(v.hsb);
        hsb->setRange(0, std::max(0, longest - v.nbColsShown));
        hsb->setPageStep(std::max(1, hStep));
        hsb->setSingleStep(1);
        hsb->setValue(firstCol);
        hsb->show();
    } else {
        hsb->hide();
        hsb->setGeometry(0, 0, 0, 0);
    }
}

void ListSS::vsbMoved(int value)
{
    bool hideBar = false;
    {
        std::lock_guard lock(monitor);
        if (view.hasVsb()) {
            firstLineShown = std::clamp(value, 0, view.vsbMaximum(int(vtItems.size())));
        } else {
            hideBar = true;
            if (firstLineShown >= vtItems.size())
                firstLineShown = 0;
        }
    }
    if (hideBar)
        vsb->hide();
    update();
}

void ListSS::hsbMoved(int value)
{
    {
        std::lock_guard lock(monitor);
        firstColShown = value >= 0 && value < largestLen ? value : 0;
    }
    update();
}

void ListSS::fillInBands(QPainter &p, const QRect &r, const QColor &c)
{
    constexpr int band = 64;
    for (int y = r.top(); y <= r.bottom(); y += band)
        p.fillRect(QRect(r.left(), y, r.width(), std::min(band, r.bottom() + 1 - y)), c);
}

void ListSS::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintList(p);
}

void ListSS::paintList(QPainter &p)
{
    // The visible rows are copied under the lock (texts are shared, not duplicated) and painted after.
    struct Row
    {
        QString text;
        bool selected;
    };
    QVarLengthArray<Row, 128> shown;
    ListSSLayout::View v;
    int itemHeight, baseLine, firstCol;
    QColor bg, fg;
    QFont font;
    {
        std::lock_guard lock(monitor);
        v = view;
        itemHeight = layout.itemHeight;
        baseLine = txtBaseLine;
        firstCol = firstColShown;
        bg = bgcolor;
        fg = fgcolor;
        font = ftList;
        const int count = int(vtItems.size());
        for (int r = 0; r < v.rows.nbLinesShown; ++r) {
            const int item = firstLineShown + r;
            if (item < count)
                shown.append(Row{vtItems[item], item == selectedIndex});
            else
                shown.append(Row{QString(), false});
        }
    }

    const int nbRows = int(shown.size());
    int rowsBottom = 1; // below the last row that holds an item
    for (int r = 0; r < nbRows && !shown[r].text.isNull(); ++r)
        rowsBottom = v.rowRect(r, itemHeight).bottom() + 1;
    // The background is filled only where no row is drawn. The raster engine hands a fill of more than
    // about a hundred lines to a thread pool, which costs more than the fill: tall areas go in bands.
    fillInBands(p, QRect(1, rowsBottom, width() - 2, height() - 1 - rowsBottom), bg);
    fillInBands(p, QRect(1 + v.listItemWidth, 1, width() - 2 - v.listItemWidth, rowsBottom - 1), bg);
    fillInBands(p, QRect(0, 0, width(), 1), Qt::black);
    fillInBands(p, QRect(0, height() - 1, width(), 1), Qt::black);
    fillInBands(p, QRect(0, 0, 1, height()), Qt::black);
    fillInBands(p, QRect(width() - 1, 0, 1, height()), Qt::black);
    if (nbRows == 0 || v.listItemWidth <= 0 || itemHeight <= 0)
        return;
    const QRect area(1, 1, v.listItemWidth, (nbRows - 1) * itemHeight + v.rows.lastItemHeight);
    p.setClipRect(area);

    // Drawing glyphs dominates the cost of a repaint, so rows are drawn once into images kept for as
    // long as they stay on screen: a repaint, or a scroll by a few rows, mostly copies images.
    const RowLook look{font, bg, fg, v.listItemWidth, itemHeight, baseLine, p.device()->devicePixelRatioF()};
    if (!(look == rowLook)) {
        rowCache.clear();
        rowLook = look;
    }
    QHash<QString, QImage> used;
    used.reserve(nbRows);
    for (int r = 0; r < nbRows; ++r) {
        const Row &row = shown[r];
        if (row.text.isNull())
            continue; // past the last item: the background is already there
        // One column more than fit, so that a partial last character is drawn too.
        QString key = firstCol < row.text.size() ? row.text.mid(firstCol, v.nbColsShown + 1) : QString();
        key.append(QChar(row.selected ? u'\x01' : u'\x00'));
        QImage img = used.value(key);
        if (img.isNull())
            img = rowCache.value(key);
        if (img.isNull()) {

            img = QImage(QSize(look.width, look.height) * look.dpr, QImage::Format_RGB32);
            img.setDevicePixelRatio(look.dpr);
            img.fill(row.selected ? selectedBg : bg);
            QPainter ip(&img);
            ip.setFont(font);
            ip.setPen(row.selected ? selectedFg : fg);
            ip.drawText(QPoint(txtLeftIndent, baseLine), key.left(key.size() - 1));
        }
        used.insert(key, img);
        p.drawImage(v.rowRect(r, itemHeight).topLeft(), img);
    }
    rowCache.swap(used);
}

void ListSS::mousePressEvent(QMouseEvent *e)
{
    int itemNo = -1;
    {
        std::lock_guard lock(monitor);
        const QPoint pos = e->position().toPoint();
        if (layoutCalled && pos.y() >= 1 && pos.x() >= 1 && pos.x() < 1 + view.listItemWidth) {
            const int r = (pos.y() - 1) / layout.itemHeight;
            const int item = firstLineShown + r;
            if (r < view.rows.nbLinesShown && item < vtItems.size()) {
                selectedIndex = item;
                itemNo = item;
            }
        }
    }
    if (itemNo < 0) {
        QWidget::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    e->accept();
    update();
    emit listEvent(this, LIST_SELECT, itemNo);
}

void ListSS::keyPressEvent(QKeyEvent *e)
{
    int itemNo = -1;
    bool changed = false;
    {
        std::lock_guard lock(monitor);
        const int count = int(vtItems.size());
        const int sel = selectedIndex;
        const int f = std::max(1, view.fullRows());
        int target;
        switch (e->key()) {
        case Qt::Key_Down:
            target = sel + 1;
            break;
        case Qt::Key_Up:
            target = sel - 1;
            break;
        case Qt::Key_PageDown:
            target = std::min(sel + f - 1, count - 1);
            break;
        case Qt::Key_PageUp:
            target = std::max(sel - f + 1, 0);
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        default:
            e->ignore(); // travels on to the container
            return;
        }
        if (selectLocked(target)) {
            changed = target != sel;
            itemNo = target;
        }
    }
    e->accept();
    if (itemNo >= 0)
        refresh(Change{true});
    if (changed)
        emit listEvent(this, LIST_SELECT, itemNo);
}

void ListSS::wheelEvent(QWheelEvent *e)
{
    if (vsb->isVisible())
        QCoreApplication::sendEvent(vsb, e);
    else
        e->ignore();
}
