#pragma once

#include <QKeyEvent>
#include <QList>
#include <QWidget>

// A container that records the keys that travel on to it from the lists inside it.
// Header only: the testsupport library does not link Qt Widgets, the widget tests do.
class KeyRecordingContainer : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys.append(e->key()); }
};
