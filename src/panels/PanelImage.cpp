#include "PanelImage.h"
#include "Look.h"

#include "Data.h"
#include "ImgMgr.h"
#include "Label2.h"
#include "List2.h"
#include "Lot.h"
#include "Picture.h"
#include "RingHost.h"
#include "Utils.h"
#include "UtilsGfx.h"

#include <QPainter>

PanelImage::PanelImage(QWidget *parent, RingHost &hostRef, const QRect &bounds)
    : QWidget(parent), host(hostRef), font12(Look::arial(12)), fontItalic12(Look::arial(12, false, true))
{
    setGeometry(bounds);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    lblNbLots = new Label2(QString());
    lblNbLots->setFont(font12);
    lblNbLots->setGeometry(30, 11, width() - 60, 19);
    lblNbLots->addToParent(this);
    liLots = new List2(5, false, this);
    QFont fixed(QStringLiteral("Courier"));
    fixed.setPixelSize(12);
    liLots->setFont(fixed);
    liLots->setGeometry(30, 30, width() - 60, height() - 60);
    liLots->hide();
    connect(liLots, &List2::listEvent, this, [this](QWidget *source, int id, int row) {
        if (id == List2::LIST_SELECT)
            action(source, row);
    });
}

QString PanelImage::buildListItem(const Lot &lot)
{
    QString row = Utils::shrinkLotNo(lot.lotNo).rightJustified(10, u' ') + QLatin1Char(' ');
    if (Utils::different(Utils::getdouble(lot.qty), 1.0))
        row += QStringLiteral("[Qty: ") + Utils::removeZeroFraction(lot.qty) + QStringLiteral("] ");
    return row + lot.title;
}

void PanelImage::populateList(const QString &groupLotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    liLots->clear();
    listedLotNos.clear();
    const QList<Data::LotPtr> lots = d.getGroupLots(groupLotNo);
    for (const Data::LotPtr &lot : lots) {
        liLots->addItem(buildListItem(*lot));
        listedLotNos.append(lot->lotNo);
    }
    if (lots.isEmpty()) {
        lblNbLots->setText(QString());
    } else {
        const Data::LotPtr head = d.getLot(groupLotNo);
        const QString qty = d.getGroupTotalQtyString(groupLotNo);
        const QString number = QString::number(lots.size());
        const bool sold =
            head && (head->status == QLatin1String("SOLD") || head->status == QLatin1String("(SOLD)"));
        if (head && !sold && !head->grChoiceLotType.isEmpty())
            lblNbLots->setText(QStringLiteral("Choice of ") + number + QStringLiteral(" lots: Up to ") + qty);
        else
            lblNbLots->setText(QStringLiteral("Group of ") + number + QStringLiteral(" lots: ") + qty);
    }
    lblNbLots->show();
    liLots->show();
    update();
}

void PanelImage::clearList()
{
    liLots->clear();
    listedLotNos.clear();
    liLots->hide();
    lblNbLots->setText(QString());
    lblNbLots->hide();
    update();
}

bool PanelImage::action(QObject *target, int row)
{
    if (target != liLots)
        return false;
    if (row >= 0 && row < listedLotNos.size())
        host.showLotInLotsTab(listedLotNos.at(row));
    return true;
}

QStringList PanelImage::currentPicture(QImage &image) const
{
    Data &d = host.data();
    QString smallImage;
    {
        auto lock = d.lock();
        if (!d.inRange(d.currLotIdx))
            return {};
        smallImage = Utils::trim(d.vtLots.at(d.currLotIdx)->smallimage);
    }
    ImgMgr *mgr = host.imgMgr();
    if (!mgr || host.doNotLoadSmallImages())
        return {};
    QObject *receiver = host.imageReceiver();
    if (smallImage.isEmpty()) {
        const auto placeholder = mgr->getImage(receiver, QStringLiteral("../logos/noimage.gif"));
        if (placeholder && mgr->isImageReady(placeholder)) {
            image = placeholder->image();
            return {};
        }
        return {QStringLiteral("No image")};
    }
    const auto shown = mgr->getImage(receiver, QStringLiteral("../lots/") + smallImage);
    if (!shown)
        return {QStringLiteral("Error loading image")};
    if (mgr->isImageError(shown))
        return {QStringLiteral("Error loading image."), QStringLiteral("Image format may not be supported.")};
    if (!mgr->isImageReady(shown))
        return {QStringLiteral("Loading image...")};
    image = shown->image();
    return {};
}

QStringList PanelImage::pictureLines() const
{
    QImage image;
    return currentPicture(image);
}

void PanelImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (liLots->isVisible())
        return;
    QImage image;
    const QStringList lines = currentPicture(image);
    if (!image.isNull()) {
        QRect target(0, 0, image.width(), image.height());
        UtilsGfx::fitRectangle(target, rect().adjusted(5, 5, -5, -5), true, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
        return;
    }
    p.setFont(fontItalic12);
    p.setPen(Qt::black);
    int y = height() / 2 - 9 * int(lines.size());
    for (const QString &line : lines) {
        p.drawText(QRect(0, y, width(), 18), Qt::AlignCenter, line);
        y += 18;
    }
}
