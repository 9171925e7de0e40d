#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// What the panels and dialogs share of their looks. Their layouts are in pixels, as the screens they were
// drawn for, so fonts are sized in pixels too.
namespace Look {

QFont pixelFont(const QString &family, int px, bool bold = false, bool italic = false);
QFont arial(int px, bool bold = false, bool italic = false);
// The colour of a label's text (the palette's window text only: fields keep their own).
void setForeground(QWidget *w, const QColor &c);

} // namespace Look
