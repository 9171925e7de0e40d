#pragma once

#include "List2.h"

// A List2 on which Enter selects every item between the first and the last selected one, and tells
// the container: listEvent(this, LIST_SELECT, last selected item), when a parent to notify is set.
class ListM : public List2
{
    Q_OBJECT
public:
    explicit ListM(QWidget *parent = nullptr);
    ListM(int rows, bool multipleSelections, QWidget *parent = nullptr);
    ListM(int rows, bool multipleSelections, QWidget *parent, bool notifyParentWhenEnterPressed);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool notifyParentWhenEnterPressed = false;
    QWidget *myParent = nullptr;
};
