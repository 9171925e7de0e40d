#include "List2.h"

#include <QItemSelectionModel>

#include <algorithm>

List2::List2(QWidget *parent) : List2(0, false, parent) {}

List2::List2(int rows, bool multipleSelections, QWidget *parent)
    : QListWidget(parent), rows(rows), multipleSelections(multipleSelections)
{
    setSelectionMode(multipleSelections ? QAbstractItemView::MultiSelection
                                        : QAbstractItemView::SingleSelection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &List2::selectionChangedByToolkit);
}

void List2::addItem(const QString &text)
{
    programChange([&] { QListWidget::addItem(text); });
}

void List2::addItem(const QString &text, int index)
{
    programChange([&] {
        if (index < 0 || index >= count())
            QListWidget::addItem(text);
        else
            insertItem(index, text);
    });
}

void List2::clear()
{
    programChange([&] { QListWidget::clear(); });
}

void List2::delItem(int index)
{
    programChange([&] { delete takeItem(index); });
}

void List2::delItems(int start, int end)
{
    programChange([&] {
        const int last = std::min(end, count() - 1);
        for (int i = last; i >= std::max(start, 0); --i)
            delete takeItem(i);
    });
}

void List2::select(int index)
{
    programChange([&] {
        if (QListWidgetItem *it = item(index)) {
            if (!multipleSelections)
                clearSelection();
            it->setSelected(true);
        }
    });
}

void List2::deselect(int index)
{
    programChange([&] {
        if (QListWidgetItem *it = item(index))
            it->setSelected(false);
    });
}

void List2::replaceItem(const QString &text, int index)
{
    programChange([&] {
        if (index < 0 || index >= count())
            return;
        delete takeItem(index);
        insertItem(index, text);
    });
    lastClickedItemNo = -1;
}

QList<int> List2::getSelectedIndexes() const
{
    QList<int> out;
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    for (const QModelIndex &i : sel)
        out.append(i.row());
    std::sort(out.begin(), out.end());
    return out;
}

void List2::selectionChangedByToolkit(const QItemSelection &selected, const QItemSelection &deselected)
{
    for (const QModelIndex &i : selected.indexes())
        handleListEvent(LIST_SELECT, i.row());
    // A single-selection list reports only the row that became selected.
    if (multipleSelections) {
        for (const QModelIndex &i : deselected.indexes())
            handleListEvent(LIST_DESELECT, i.row());
    }
}

void List2::handleListEvent(int id, int itemNo)
{
    if (!okProcessEvent)
        return;
    lastClickedItemNo = itemNo;
    if (id == LIST_SELECT && !allowMouseSelection) {
        programChange([&] {
            if (QListWidgetItem *it = item(itemNo))
                it->setSelected(false);
        });
        return;
    }
    emit listEvent(this, id, itemNo);
}
