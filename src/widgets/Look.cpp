#include "Look.h"

#include <QPalette>
#include <QWidget>

namespace Look {

QFont pixelFont(const QString &family, int px, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont arial(int px, bool bold, bool italic)
{
    return pixelFont(QStringLiteral("Arial"), px, bold, italic);
}

void setForeground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace Look
