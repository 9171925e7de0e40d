#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

class Tabs;

// One rounded tab of a Tabs bar: paints its fill and caption, and owns the page it shows.
class OneTab : public QWidget
{
    Q_OBJECT
public:
    OneTab(Tabs *bar, QWidget *container, const QString &tabText, QWidget *comp);

    void setColor(const QColor &colour);
    void setTabText(const QString &text);
    QString tabText() const { return text; }
    QColor tabColor() const { return colour; }
    QWidget *comp() const { return page; }
    void setComp(QWidget *newPage) { page = newPage; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Tabs *bar;
    QString text;
    QPointer<QWidget> page;
    QFont font;
    QColor colour;
};
