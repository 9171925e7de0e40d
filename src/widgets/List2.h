#pragma once

#include <QItemSelection>
#include <QListWidget>

// A standard multi-line list whose changes made by the program never reach the owner as the
// auctioneer's selections. GUI thread only (it is a toolkit list).
//
// Events: a selection by the auctioneer emits listEvent(this, LIST_SELECT, item); in a list with
// multiple selections a deselection emits listEvent(this, LIST_DESELECT, item). The container
// connects it to its action operation. Nothing is emitted while the program itself changes the list.
class List2 : public QListWidget
{
    Q_OBJECT
public:
    static constexpr int LIST_SELECT = 701;
    static constexpr int LIST_DESELECT = 702;

    explicit List2(QWidget *parent = nullptr);
    List2(int rows, bool multipleSelections, QWidget *parent = nullptr);

    void addItem(const QString &text);
    // An index outside 0..count-1 appends.
    void addItem(const QString &text, int index);
    void clear();
    void delItem(int index);
    // Removes items start..end, both included.
    void delItems(int start, int end);
    void select(int index);
    void deselect(int index);
    void replaceItem(const QString &text, int index);

    void allowMouseSelect(bool flag) { allowMouseSelection = flag; }
    int getLastClickedItemNo() const { return lastClickedItemNo; }
    int getRows() const { return rows; }
    bool isMultipleMode() const { return multipleSelections; }
    // The indexes of the selected items, ascending.
    QList<int> getSelectedIndexes() const;

signals:
    void listEvent(QWidget *list, int id, int itemNo);

protected:
    // Runs a change of the program's own with the auctioneer's events swallowed.
    template <typename F>
    void programChange(F &&change)
    {
        const bool before = okProcessEvent;
        okProcessEvent = false;
        change();
        okProcessEvent = before;
    }

private:
    void selectionChangedByToolkit(const QItemSelection &selected, const QItemSelection &deselected);
    void handleListEvent(int id, int itemNo);

    int rows = 0;
    bool multipleSelections = false;
    int lastClickedItemNo = -1;
    bool okProcessEvent = true;
    bool allowMouseSelection = true;
};
