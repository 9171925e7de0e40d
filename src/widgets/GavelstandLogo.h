#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

// The program's own logo, painted (there is no picture file): a gavel raised over its stand, and beside
// it the name "Gavelstand". The pictures are cached; use them on the GUI thread.
class GavelstandLogo
{
public:
    GavelstandLogo() = delete;

    // The size of the banner the chooser and the login form show at the top.
    static constexpr QSize bannerSize{260, 56};

    // The mark and the name, centred on a transparent picture of the given size.
    static QPixmap banner(QSize size = bannerSize);
    // The mark alone, square.
    static QPixmap mark(int side);
    // The window icon: the mark at the usual icon sizes.
    static QIcon icon();

    // Paints the mark into the largest square centred in r.
    static void paintMark(QPainter &p, const QRectF &r);
};
