#include "GavelstandLogo.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace {

const QColor navy(0x1F, 0x3A, 0x5F);
const QColor navyLight(0x3A, 0x66, 0x96);
const QColor amber(0xC8, 0x84, 0x2E);
const QColor amberDark(0x8A, 0x55, 0x1C);
const QColor amberLight(0xE8, 0xB0, 0x66);

QFont arialBold(qreal pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, qRound(pixels)));
    f.setBold(true);
    return f;
}

QFont arial(qreal pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(std::max(1, qRound(pixels)));
    return f;
}

QPixmap transparent(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

const QString nameStart = QStringLiteral("Gavel");
const QString nameEnd = QStringLiteral("stand");
const QString tagline = QStringLiteral("auctioneer's console");

} // namespace

void GavelstandLogo::paintMark(QPainter &p, const QRectF &r)
{
    const qreal s = std::min(r.width(), r.height());
    if (s <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(r.center().x() - s / 2, r.center().y() - s / 2);
    p.scale(s, s); // the mark is drawn on a unit square
    p.setPen(Qt::NoPen);

    // The stand: a block on a wider base.
    p.setBrush(navy);
    p.drawRoundedRect(QRectF(0.08, 0.82, 0.84, 0.12), 0.03, 0.03);
    p.setBrush(navyLight);
    p.drawRoundedRect(QRectF(0.25, 0.71, 0.50, 0.12), 0.03, 0.03);

    // Two short strokes either side of where the gavel comes down.
    QPen stroke(amber, 0.035, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stroke);
    p.drawLine(QPointF(0.14, 0.60), QPointF(0.21, 0.655));
    p.drawLine(QPointF(0.86, 0.60), QPointF(0.79, 0.655));
    p.setPen(Qt::NoPen);

    // The gavel, raised: its handle rises to the right, its head is about to strike the block.
    p.translate(0.40, 0.43);
    p.rotate(-25);
    p.setBrush(amberDark);
    p.drawRoundedRect(QRectF(0.0, -0.035, 0.56, 0.07), 0.035, 0.035);
    p.drawEllipse(QPointF(0.56, 0.0), 0.055, 0.055);
    QLinearGradient wood(QPointF(-0.13, 0), QPointF(0.13, 0));
    wood.setColorAt(0.0, amberDark);
    wood.setColorAt(0.35, amberLight);
    wood.setColorAt(1.0, amber);
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(-0.13, -0.22, 0.26, 0.44), 0.05, 0.05);
    p.setBrush(amberDark);
    p.drawRect(QRectF(-0.13, -0.15, 0.26, 0.035));
    p.drawRect(QRectF(-0.13, 0.115, 0.26, 0.035));
    p.restore();
}

QPixmap GavelstandLogo::mark(int side)
{
    side = std::max(1, side);
    const QString key = QStringLiteral("GavelstandLogo/mark/") + QString::number(side);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = transparent(QSize(side, side));
    QPainter p(&pm);
    paintMark(p, QRectF(0, 0, side, side));
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon GavelstandLogo::icon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(mark(side));
    return icon;
}

QPixmap GavelstandLogo::banner(QSize size)
{
    size = size.expandedTo(QSize(1, 1));
    const QString key = QStringLiteral("GavelstandLogo/banner/") + QString::number(size.width()) + u'x' +
                        QString::number(size.height());
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = transparent(size);

    // Laid out for the picture's height, then made smaller as a whole when it is too narrow for it.
    qreal h = size.height();
    auto widthFor = [](qreal height) {
        const qreal name = QFontMetricsF(arialBold(height * 0.5)).horizontalAdvance(nameStart + nameEnd);
        const qreal tag = QFontMetricsF(arial(height * 0.2)).horizontalAdvance(tagline) + height * 0.02;
        return height + height * 0.14 + std::max(name, tag);
    };
    // Font sizes are whole pixels, so the width does not shrink exactly with the height: step down.
    const qreal room = size.width() - 2;
    while (h > 1 && widthFor(h) > room)
        h = std::max(1.0, std::min(h - 0.5, h * room / widthFor(h)));
    const qreal left = (size.width() - widthFor(h)) / 2;
    const qreal top = (size.height() - h) / 2;

    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintMark(p, QRectF(left, top, h, h));
    const qreal textX = left + h + h * 0.14;
    const QFont nameFont = arialBold(h * 0.5);
    p.setFont(nameFont);
    p.setPen(navy);
    p.drawText(QPointF(textX, top + h * 0.58), nameStart);
    p.setPen(amberDark);
    p.drawText(QPointF(textX + QFontMetricsF(nameFont).horizontalAdvance(nameStart), top + h * 0.58),
               nameEnd);
    p.setFont(arial(h * 0.2));
    p.setPen(navyLight);
    p.drawText(QPointF(textX + h * 0.02, top + h * 0.88), tagline);
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}
