#pragma once

#include <QColor>

class QLabel;
class QWidget;

// A coloured rectangular frame drawn as four thin strips inside (x1, y1)-(x2, y2) of a container.
class VisibleRect
{
public:
    VisibleRect(QWidget *container, const QColor &colour, int thickness, int x1, int y1, int x2, int y2);
    void hide();
    void show();

    QLabel *lblTop;
    QLabel *lblBottom;
    QLabel *lblLeft;
    QLabel *lblRight;
};
