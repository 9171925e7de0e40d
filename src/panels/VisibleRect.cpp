#include "VisibleRect.h"

#include <QLabel>
#include <QWidget>

namespace {

QLabel *strip(QWidget *container, const QColor &colour, int x, int y, int w, int h)
{
    auto *l = new QLabel(container);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colour);
    l->setPalette(p);
    l->setGeometry(x, y, w, h);
    l->hide();
    return l;
}

} // namespace

VisibleRect::VisibleRect(QWidget *container, const QColor &colour, int thickness, int x1, int y1, int x2,
                         int y2)
    : lblTop(strip(container, colour, x1, y1, x2 - x1, thickness)),
      lblBottom(strip(container, colour, x1, y2 - thickness, x2 - x1, thickness)),
      lblLeft(strip(container, colour, x1, y1, thickness, y2 - y1)),
      lblRight(strip(container, colour, x2 - thickness, y1, thickness, y2 - y1))
{}

void VisibleRect::hide()
{
    for (QLabel *l : {lblTop, lblBottom, lblLeft, lblRight})
        l->hide();
}

void VisibleRect::show()
{
    for (QLabel *l : {lblTop, lblBottom, lblLeft, lblRight})
        l->show();
}
