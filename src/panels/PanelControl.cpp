#include "PanelControl.h"
#include "Look.h"

#include "ImgMgr.h"
#include "List3.h"
#include "Picture.h"
#include "UtilsGfx.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <cstdio>

PanelControl::PanelControl(QWidget *parent, std::function<bool(QObject *, int)> entryFn, bool useOffers)
    : QWidget(parent), font10(Look::arial(10)), font12(Look::arial(12)),
      fontItalic10(Look::arial(10, false, true)), entry(std::move(entryFn))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(font12);

    btUndo = button(QStringLiteral("Undo"), 71, 10, 43, 20);
    btDecAsking = button(QStringLiteral("new ask?"), 125, 10, 135, 20);
    btOnSitePriority = button(QStringLiteral("OnSite Priority"), 10, 35, 104, 20);
    tfAskingAmount = field(125, 35, 135, 20);
    tfIncAmount = field(265, 35, 130, 20);
    lblHighBid = label(QStringLiteral("High Bid"), 5, 60, 120, 14, Qt::AlignCenter);
    lblHighBidAmount = label(QString(), 5, 79, 120, 18, Qt::AlignCenter);
    lblAsking = label(QStringLiteral("Asking"), 125, 60, 135, 14, Qt::AlignCenter);
    if (useOffers) {
        btOffer2Bid = button(QString(), 125, 59, 135, 18);
        btOffer2Bid->hide(); // shown by the ring while an offer may be bid
    }
    lblAskingAmount = label(QString(), 125, 79, 135, 18, Qt::AlignCenter);
    lblIncrement = label(QStringLiteral("Increment"), 265, 60, 130, 14, Qt::AlignCenter);
    lblIncAmount = label(QString(), 265, 79, 130, 18, Qt::AlignCenter);
    liAsking = amountList(List3::USAGE_ASKINGS, 125, 100, 135, 130);
    liIncrement = amountList(List3::USAGE_INCREMENTS, 265, 100, 130, 150);
    cbxReplaceInc = checkBox(QStringLiteral("Replace,"), 265, 3, 70, 16);
    cbxRemoveInc = checkBox(QStringLiteral("Remove Inc."), 335, 3, 90, 16);
    cbxReplaceInc2 = checkBox(QStringLiteral("Asking = HighBid + new Inc."), 265, 19, 175, 16);
    cbxUseIncMap = checkBox(QStringLiteral("Table"), 170, 233, 55, 19);
    liImages = list(125, 255, 37, 20);
    btNextImage = button(QStringLiteral("+"), 164, 256, 22, 18);
    cbxScrollImages = checkBox(QStringLiteral("Scroll"), 189, 255, 60, 19);
    cbxConditionalSale = checkBox(QStringLiteral("Conditional "), 399, 75, 85, 16);
    bt123Plus = button(QStringLiteral("Once"), 399, 100, 36, 20);
    btSendMessage = button(QStringLiteral("Send Std. Mess"), 399, 128, 84, 20);
    btOnSitePriorityPlus = button(QStringLiteral("O.S. Priority"), 399, 156, 84, 25);
    btUndoPlus = button(QStringLiteral("Undo"), 399, 188, 40, 30);
    btSkipLot = button(QStringLiteral("Skip"), 443, 188, 40, 30);
    btEdit = button(QStringLiteral("Edit"), 399, 223, 40, 20);
    btPassPlus = button(QStringLiteral("Pass"), 443, 223, 40, 20);
    cbxStopBids = checkBox(QStringLiteral("Stop Bids "), 399, 257, 85, 15);
    cbxStopBids->setFont(font10);
    cbxStopBids->setAutoFillBackground(true);

    liImages->hide();
    btNextImage->hide();
    cbxScrollImages->hide();
    cbxUseIncMap->hide();
}

QPushButton *PanelControl::button(const QString &caption, int x, int y, int w, int h)
{
    auto *b = new QPushButton(caption, this);
    b->setGeometry(x, y, w, h);
    b->setFont(font12);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, QColor(0xd3, 0xd3, 0xd3));
    // Black text while enabled only, so that a disabled button still looks disabled.
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    b->setPalette(pal);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, b] { entry(b, -1); });
    return b;
}

QCheckBox *PanelControl::checkBox(const QString &caption, int x, int y, int w, int h)
{
    auto *c = new QCheckBox(caption, this);
    c->setGeometry(x, y, w, h);
    c->setFont(font12);
    c->setFocusPolicy(Qt::NoFocus);
    // clicked, not toggled: a state set by the program is not an auctioneer's action.
    connect(c, &QCheckBox::clicked, this, [this, c] { entry(c, -1); });
    return c;
}

QLabel *PanelControl::label(const QString &caption, int x, int y, int w, int h, Qt::Alignment align)
{
    auto *l = new QLabel(caption, this);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    l->setFont(font12);
    return l;
}

QLineEdit *PanelControl::field(int x, int y, int w, int h)
{
    auto *f = new QLineEdit(this);
    f->setGeometry(x, y, w, h);
    f->setFont(font12);
    // Right-clicks belong to the ring (SELL / Next); no menu of the field's own.
    f->setContextMenuPolicy(Qt::NoContextMenu);
    connect(f, &QLineEdit::returnPressed, this, [this, f] { entry(f, -1); });
    return f;
}

ListSS *PanelControl::list(int x, int y, int w, int h)
{
    auto *l = new ListSS(0, false, false, this);
    l->reshape(x, y, w, h);
    connect(l, &ListSS::listEvent, this, [this](QWidget *source, int id, int row) {
        if (id == ListSS::LIST_SELECT)
            entry(source, row);
    });
    return l;
}

List3 *PanelControl::amountList(int usage, int x, int y, int w, int h)
{
    auto *l = new List3(0, false, usage, false, this);
    l->reshape(x, y, w, h);
    connect(l, &ListSS::listEvent, this, [this](QWidget *source, int id, int row) {
        if (id == ListSS::LIST_SELECT)
            entry(source, row);
    });
    return l;
}

void PanelControl::btOffer2BidSetLabelAndFont(const QString &text)
{
    if (!btOffer2Bid)
        return;
    const bool tooWide = QFontMetrics(font12).horizontalAdvance(text) > btOffer2Bid->width() - 8;
    btOffer2Bid->setFont(tooWide ? font10 : font12);
    btOffer2Bid->setText(text);
}

void PanelControl::printIncList() const
{
    for (int k = 0; k < liIncrement->countItems(); ++k)
        std::fputs((liIncrement->getItem(k).toUtf8() + '\n').constData(), stdout);
    std::fflush(stdout);
}

void PanelControl::setPictureSource(ImgMgr *mgr, QObject *receiver)
{
    imgMgr = mgr;
    imageReceiver = receiver;
}

QStringList PanelControl::managedPicture(QImage &image) const
{
    if (pictureName.isEmpty() || pictureName == QLatin1String("../lots/")) {
        const auto placeholder = imgMgr->getImage(imageReceiver, QStringLiteral("../logos/noimage.gif"));
        if (placeholder && imgMgr->isImageReady(placeholder)) {
            image = placeholder->image();
            return {};
        }
        return {QStringLiteral("No image")};
    }
    QString state;
    const auto shown =
        imgMgr->getImage(imageReceiver, pictureName, false, pictureLotNo, pictureGroupLotNo, &state);
    if (!shown)
        return {QStringLiteral("Error loading image")};
    if (imgMgr->isImageError(shown))
        return {QStringLiteral("Error loading image"), QStringLiteral("Image format may"),
                QStringLiteral("not be supported")};
    if (!imgMgr->isImageReady(shown))
        return {QStringLiteral("Loading image...")};
    image = shown->image();
    return {};
}

void PanelControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect box(PICTURE_X, PICTURE_Y, PICTURE_W, PICTURE_H);
    p.setFont(fontItalic10);
    p.setPen(Qt::black);
    if (!groupCaption.isEmpty()) {
        p.drawText(QRect(PICTURE_X, PICTURE_Y - 40, PICTURE_W, 20), Qt::AlignCenter, groupCaption);
        p.drawText(QRect(PICTURE_X, PICTURE_Y - 22, PICTURE_W, 20), Qt::AlignCenter | Qt::TextWordWrap,
                   groupQtyText);
    }
    QStringList lines = pictureText;
    QImage image;
    if (imgMgr && !pictureName.isNull())
        lines = managedPicture(image);
    else if (!picture.isNull())
        image = picture.toImage();
    if (!image.isNull()) {
        QRect target(0, 0, image.width(), image.height());
        UtilsGfx::fitRectangle(target, box, true, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
        return;
    }
    int y = box.y() + box.height() / 2 - 7 * int(lines.size());
    for (const QString &line : std::as_const(lines)) {
        p.drawText(QRect(box.x(), y, box.width(), 14), Qt::AlignCenter, line);
        y += 14;
    }
}
