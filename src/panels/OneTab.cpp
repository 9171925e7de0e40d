#include "OneTab.h"

#include "Tabs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

OneTab::OneTab(Tabs *bar, QWidget *container, const QString &tabText, QWidget *comp)
    : QWidget(bar), bar(bar), text(tabText), page(comp), font(QStringLiteral("Arial")), colour(Qt::lightGray)
{
    font.setPixelSize(12);
    font.setBold(true);
    QPalette p = palette();
    const QColor bg = container ? container->palette().color(QPalette::Window) : QColor(Qt::white);
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, bg);
    setPalette(p);
}

void OneTab::setColor(const QColor &c)
{
    colour = c;
    update();
}

void OneTab::setTabText(const QString &t)
{
    text = t;
    update();
}

void OneTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The extra 20 pixels push the lower corners out of sight: only the upper corners look round.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width(), height() + 20), 7, 7);
    p.fillPath(path, colour);
    p.setPen(Qt::white);
    p.setFont(font);
    p.drawText(5, 15, text);
}

void OneTab::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        bar->mouseUp(this);
}
