#pragma once

#include "ListSSLayout.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <atomic>
#include <mutex>
#include <vector>

class QPainter;
class QScrollBar;

// The console's own single-selection text list: it paints its rows itself in a fixed-width font and
// has its own vertical and horizontal bars, so that a list of 100,000 lots costs no more to show than
// one of ten. Scrolling only changes which item each row shows and from which character on.
//
// Threads: the item operations (add, replace, delete, clear, select, the getters) may be called from
// any thread; they hold the list's own lock for the items, the selection and the layout. The widget
// itself (reshape, painting, the bars, mouse and keys) lives on the GUI thread; a change made on
// another thread reaches the screen through a queued refresh.
//
// Events: when the auctioneer selects a row by mouse or key, the list emits listEvent(this,
// LIST_SELECT, item) on the GUI thread after its lock has been released, so that the container can
// handle it like an action under the model lock (connect it to the container's action operation and
// read getSelectedIndex()). A key or press that does not change the selection is consumed and emits
// nothing. Changes made by the program (add, select, ...) never emit it.
class ListSS : public QWidget
{
    Q_OBJECT
public:
    static constexpr int LIST_SELECT = 701;
    static constexpr int LIST_DESELECT = 702;

    explicit ListSS(int rows = 0, bool multipleSelections = false, bool useStdList = false,
                    QWidget *parent = nullptr);
    ~ListSS() override;

    // The row font; must come before reshape. Afterwards it prints a warning and the list goes back
    // to the default "Courier" 12.
    void setFont(const QFont &font);
    void setBackground(const QColor &c);
    void setForeground(const QColor &c);

    // Places the list and lays out its rows and bars. A further call lays them out again.
    void reshape(int x, int y, int width, int height);

    void addItem(const QString &text);
    // An index outside 0..count-1 appends.
    void addItem(const QString &text, int index);
    // A null text or an index outside the items is ignored.
    void replaceItem(const QString &text, int index);
    void delItem(int index);
    virtual void clear();

    int countItems() const;
    // The item, or a null QString when index lies outside the items (items themselves are never null).
    QString getItem(int index) const;
    int getSelectedIndex() const;
    // The selected item, or a null QString when nothing is selected.
    QString getSelectedItem() const;

    void select(int index);
    void deselect(int index);
    void makeVisible(int index);

    int getItemHeight() const;
    int getLargestLen() const;
    int getFirstLineShown() const;
    int getFirstColShown() const;
    // The layout in force (rows, columns, bars) for the current items.
    ListSSLayout::View currentView() const;
    // Once the rows exist: lets the horizontal bar appear or not, and clears the list.
    void enableHSB(bool flag);

    QString getListParams() const;
    void displayParams() const;

    QScrollBar *verticalBar() const { return vsb; }
    QScrollBar *horizontalBar() const { return hsb; }

    static QFont defaultFont();

    // While one is alive, item changes made on the GUI thread leave the bars and the screen as they
    // are; the last one to end brings them up to date once (a run of additions costs one refresh).
    class RefreshHold
    {
    public:
        explicit RefreshHold(ListSS &list);
        ~RefreshHold();
        RefreshHold(const RefreshHold &) = delete;
        RefreshHold &operator=(const RefreshHold &) = delete;

    private:
        ListSS &list;
    };

    // Paints the list (not its bars) with p, as for a repaint; GUI thread only.
    void paintList(QPainter &p);

signals:
    void listEvent(QWidget *list, int id, int itemNo);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

    // Prepends n blanks to every item in one step under the lock (amount columns widen this way).
    void prependToAll(int n);

private:
    // What an item change asks of the screen, worked out under the lock and acted on after it.
    struct Change
    {
        bool repaint = false;
    };

    void layoutLocked(int width, int height);
    // Re-evaluates the bars for the items; returns whether their state changed.
    bool updateSBLocked();
    void countLenLocked(int len, int delta);
    void clearLocked();
    bool selectLocked(int index);
    void insertLocked(const QString &text, int index, Change &c);
    // Brings the bars and the screen up to date: at once on the GUI thread, else through a queued call.
    void refresh(const Change &c);
    void syncBars();
    static void fillInBands(QPainter &p, const QRect &r, const QColor &c);
    void vsbMoved(int value);
    void hsbMoved(int value);

    mutable std::mutex monitor;

    // Guarded by monitor.
    int rows;
    bool multipleSelections;
    bool useStdList;
    QColor bgcolor = Qt::white;
    QColor fgcolor = Qt::black;
    QFont ftList;
    int fontHeight = 0; // worked out where the font is set, so that any thread may ask for it
    int txtBaseLine = 0;
    QList<QString> vtItems;
    int selectedIndex = -1;
    ListSSLayout layout;
    ListSSLayout::View view;
    int firstLineShown = 0;
    int firstColShown = 0;
    int hsbPageStep = 0;
    std::vector<int> nbItemsByLen;
    int largestLen = -1;
    bool reshapeCalled = false;
    bool isHSB = true;
    bool layoutCalled = false;

    // GUI thread only.
    QScrollBar *vsb = nullptr;
    QScrollBar *hsb = nullptr;
    std::atomic<bool> refreshQueued{false};
    int refreshHolds = 0;
    bool heldRefresh = false;
    bool heldRepaint = false;
    // Rows already drawn, by what they show, for the rows on screen; valid while the look is the same.
    struct RowLook
    {
        QFont font;
        QColor bg, fg;
        int width = 0, height = 0, baseLine = 0;
        qreal dpr = 1;
        bool operator==(const RowLook &) const = default;
    };
    RowLook rowLook;
    QHash<QString, QImage> rowCache;
};
