#include "ListM.h"

#include <QKeyEvent>

ListM::ListM(QWidget *parent) : List2(0, true, parent) {}

ListM::ListM(int rows, bool multipleSelections, QWidget *parent) : List2(rows, multipleSelections, parent) {}

ListM::ListM(int rows, bool multipleSelections, QWidget *parent, bool notifyParentWhenEnterPressed)
    : List2(rows, multipleSelections, parent), notifyParentWhenEnterPressed(notifyParentWhenEnterPressed),
      myParent(parent)
{}

void ListM::keyPressEvent(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) {
        List2::keyPressEvent(e);
        return;
    }
    e->accept();
    const QList<int> sel = getSelectedIndexes();
    if (sel.size() < 2)
        return;
    const int first = sel.front();
    const int last = sel.back();
    programChange([&] {
        for (int i = first; i <= last; ++i)
            item(i)->setSelected(true);
    });
    if (myParent && notifyParentWhenEnterPressed)
        emit listEvent(this, LIST_SELECT, last);
}
