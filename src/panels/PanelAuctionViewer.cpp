#include "PanelAuctionViewer.h"
#include "Look.h"

#include "BidderData.h"
#include "Data.h"
#include "ImgMgr.h"
#include "ListSS.h"
#include "Lot.h"
#include "OneOffer.h"
#include "Picture.h"
#include "SvrUtils.h"
#include "Utils.h"
#include "UtilsGfx.h"
#include "ViewerHost.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <chrono>
#include <exception>

namespace {

const QString LOTS = QStringLiteral("../lots/");
const QString NO_IMAGE = QStringLiteral("../logos/noimage.gif");
const QColor yellow = Qt::yellow;

void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

QLabel *makeLabel(QWidget *parent, const QString &text, Qt::Alignment align, const QRect &r, const QFont &f,
                  const QColor &fg, const QColor &bg)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText); // texts from the server are never rich text
    l->setText(text);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(r);
    l->setFont(f);
    setBackground(l, bg);
    setTextColour(l, fg);
    return l;
}

// The part of a bidder line after the amount: names, place, paddle.
QString bidderTail(const BidderData &r)
{
    return QStringLiteral(" ") + r.firstName + QStringLiteral("  ") + r.lastName + QStringLiteral("  ") +
           r.city + QStringLiteral(", ") + r.state + QStringLiteral(", ") + r.country +
           QStringLiteral("  (") + Utils::trim(r.paddleNumber) + QStringLiteral(")  ");
}

bool isZero(double x)
{
    return !Utils::greaterThanZero(x);
}

} // namespace

PanelAuctionViewer::PanelAuctionViewer(QWidget *parent, ViewerHost &h, int x, int y, int width, int height)
    : QWidget(parent), host(h)
{
    setGeometry(x, y, width, height);
    setBackground(this, colorBG);
    const int W = width;
    const int H = height;
    font3 = Look::pixelFont(QStringLiteral("Arial"), 12, false, true);
    font24 = Look::pixelFont(QStringLiteral("Arial"), 24, false, false);
    fontC24B = Look::pixelFont(QStringLiteral("Courier"), 24, true, false);
    rLineAfterTitle = QRect(10, 65, W - 20, 26);
    rLineAfterAsking = QRect(10, 131, W - 20, 26);

    lblIsInternet = makeLabel(this, QString(), Qt::AlignHCenter, QRect(1, 24, W, 2), font3, colorBG, colorBG);
    lblTitle =
        makeLabel(this, QString(), Qt::AlignHCenter, QRect(10, 32, W - 20, 26), font24, colorFG, colorBG);
    lblTitle->hide();
    lblHighBid = makeLabel(this, QStringLiteral("High Bid"), Qt::AlignRight, QRect(10, 65, 95, 26), font24,
                           colorFG, colorBG);
    lblHighBidAmount =
        makeLabel(this, QString(), Qt::AlignRight, QRect(110, 65, 150, 26), font24, colorFG, colorBG);
    lblHighBidder =
        makeLabel(this, QString(), Qt::AlignLeft, QRect(270, 65, W - 280, 26), font24, Qt::black, colorBG);
    lblAsking = makeLabel(this, QStringLiteral("Asking"), Qt::AlignRight, QRect(10, 98, 95, 26), font24,
                          colorFG, colorBG);
    lblAskingAmount =
        makeLabel(this, QString(), Qt::AlignRight, QRect(110, 98, 150, 26), font24, colorFG, colorBG);
    lblPriceEach = makeLabel(this, QStringLiteral("each"), Qt::AlignRight, QRect(270, 98, 55, 26), font24,
                             yellow, colorBG);
    lblCurrenciesExchanges =
        makeLabel(this, QString(), Qt::AlignRight, QRect(335, 98, W - 345, 26), font24, colorFG, colorBG);
    lblLotResult =
        makeLabel(this, QString(), Qt::AlignHCenter, QRect(10, 98, W - 20, 26), font24, yellow, colorBG);

    liBiddersInfo = new ListSS(6, false, false, this);
    liBiddersInfo->setFont(fontC24B);
    liBiddersInfo->setBackground(Qt::white);
    liBiddersInfo->setForeground(Qt::black);
    liBiddersInfo->reshape(10, 167, W - 20, 6 * liBiddersInfo->getItemHeight());
    liBiddersInfo->hide();
    lblLotNoInGroup = makeLabel(this, QString(), Qt::AlignHCenter, QRect(W / 2 - 200, 0, 400, 26), font24,
                                colorFG, colorBG);
    lblLotNoInGroup->hide();
    liLots = new ListSS(10, false, false, this);
    liLots->setFont(fontC24B);
    liLots->setBackground(colorBG);
    liLots->setForeground(colorFG);
    liLots->reshape(10, 187, W - 20, 10 * liLots->getItemHeight());
    liLots->hide();
    lblMouseOver =
        makeLabel(this, QString(), Qt::AlignHCenter, QRect(1, H - 8, W, 2), font3, colorBG, colorBG);

    // Both lists are for display only: a row chosen with the mouse is let go at once.
    for (ListSS *list : {liBiddersInfo, liLots})
        connect(list, &ListSS::listEvent, this, [this](QWidget *l, int id, int) { listEvent(l, id); });

    if (host.showBidderInfo()) {
        lblCurrenciesExchanges->hide();
        liBiddersInfo->show();
    }
    initSlideShow();
}

PanelAuctionViewer::~PanelAuctionViewer()
{
    {
        std::lock_guard lock(mutex);
        mustStop = true;
        ++wakeups;
    }
    wake.notify_all();
    // The thread never waits for this one: it ends at once.
    if (thread.joinable())
        thread.join();
}

// ---- display ----------------------------------------------------------------------------------

std::shared_ptr<Lot> PanelAuctionViewer::lotShown() const
{
    const Data &d = host.data();
    const int idx = host.slideShow() ? slideShowCurrentLotIdx : d.currLotIdx;
    return d.inRange(idx) ? d.vtLots.at(idx) : nullptr;
}

void PanelAuctionViewer::initDisplay()
{
    if (host.slideShow())
        return;
    initDisplay2();
}

void PanelAuctionViewer::refreshDisplay()
{
    if (host.slideShow())
        return;
    Data &d = host.data();
    auto lock = d.lock();
    refreshDisplay2();
}

void PanelAuctionViewer::initDisplay2()
{
    Data &d = host.data();
    auto lock = d.lock();
    const bool slide = host.slideShow();
    const bool numbers = host.showNumbers();
    QWidget *const values[] = {lblHighBid,      lblHighBidAmount, lblHighBidder,          lblAsking,
                               lblAskingAmount, lblPriceEach,     lblCurrenciesExchanges, lblLotResult};
    if (!slide && !d.inRange(d.currLotIdx)) {
        for (QWidget *w : values)
            w->hide();
        choosePicture(true);
        return;
    }
    for (QWidget *w : values)
        w->setVisible(numbers);
    lblIsInternet->setVisible(!numbers);
    lblMouseOver->setVisible(!numbers);

    const Data::LotPtr lot = lotShown();
    if (!lot) {
        choosePicture(true);
        return;
    }
    QWidget *const askingRow[] = {lblAsking, lblAskingAmount, lblPriceEach, lblCurrenciesExchanges};
    if (lot->status.isEmpty()) {
        if (numbers) {
            for (QWidget *w : askingRow)
                w->show();
            lblLotResult->hide();
        }
    } else {
        for (QWidget *w : askingRow)
            w->hide();
        if (numbers)
            lblLotResult->show();
        liBiddersInfo->hide();
        lblLotResult->setText(host.ringClosedLotText());
    }

    if (slide || lot->grLotNo.isEmpty()) {
        liLots->hide();
        lblTitle->setVisible(!host.fullScreenImage());
    } else {
        liLots->clear();
        for (const QString &row : host.ringGroupRows())
            liLots->addItem(row);
        liLots->show();
        lblTitle->setText(host.ringGroupCaption());
        lblTitle->show();
    }

    if (host.showBidderInfo()) {
        lblCurrenciesExchanges->hide();
        clearBidders();
        if (d.inRange(d.currLotIdx)) {
            const Lot &current = *d.vtLots.at(d.currLotIdx);
            updateHighestOfferInList(current);
            const int k0 = numbers ? 1 : 0;
            // From the oldest bid up: the newest rows end on top.
            for (qsizetype i = current.vtBids.size() - 1; i >= k0; --i) {
                const OneBid &bid = current.vtBids.at(i);
                if (!d.isInternetBidder(bid.bidderName) ||
                    Utils::sameText(bid.bidderName, current.highBidder))
                    continue;
                if (const Data::BidderPtr r = d.getBidderData(bid.bidderName))
                    addItem2List(bid.amount, *r);
            }
        }
        liBiddersInfo->show();
    } else {
        liBiddersInfo->hide();
    }

    refreshDisplay2();
    choosePicture(true);
    update();
    releasePicturesOfLastShown(*lot);
    lastShownNo = slide ? slideShowCurrentLotIdx : d.currLotIdx;
}

void PanelAuctionViewer::releasePicturesOfLastShown(const Lot &shownNow)
{
    Data &d = host.data();
    if (!d.inRange(lastShownNo))
        return;
    const Lot &previous = *d.vtLots.at(lastShownNo);
    if (!previous.grLotNo.isEmpty() && d.inRange(d.currLotIdx) &&
        Utils::sameText(previous.grLotNo, d.vtLots.at(d.currLotIdx)->lotNo))
        return; // its group is on sale now
    if (lastShownNo == d.currLotIdx || lastShownNo == d.currLotIdx + 1)
        return;
    const QString name = Utils::trim(previous.smallimage);
    if (name.isEmpty() || Utils::sameText(name, Utils::trim(shownNow.smallimage)))
        return;
    ImgMgr *mgr = host.imgMgr();
    if (!mgr)
        return;
    const QStringList names =
        Utils::isMultiImagesFirstImage(name) ? Utils::getMultiImagesImageList(name) : QStringList{name};
    const bool flushLocal = !host.localImgNoFlush();
    for (const QString &n : names) {
        mgr->removeImage(LOTS + n);
        if (flushLocal) {
            mgr->removeImage(host.localBaseDir1() + n);
            mgr->removeImage(host.localBaseDir2() + n);
        }
    }
}

void PanelAuctionViewer::refreshDisplay2()
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr lot = lotShown();
    if (!lot)
        return;
    const bool live = !host.slideShow();
    const bool numbers = host.showNumbers();
    const bool open = lot->status.isEmpty();

    // 1. Title.
    if (live && lot->grNbLots > 0 && Utils::sameText(lot->grLotNo, lot->lotNo)) {
        lblTitle->setText(host.ringGroupCaption());
        setTextColour(lblTitle, yellow);
    } else if (!host.fullScreenImage()) {
        QColor colour = colorFG;
        const double qty = Utils::getdouble(lot->qty);
        const QString q = Utils::splitDoubleNZ(qty);
        QString extra;
        if (open && lot->isQtyChoiceOneLot()) {
            extra = QStringLiteral("[Qty Choice: ") + q + QStringLiteral("] ");
            if (live)
                colour = yellow;
        } else if (Utils::compare(qty, 1.0) != 0) {
            extra = QStringLiteral("[Qty: ") + q + QStringLiteral("] ");
        }
        setTextColour(lblTitle, colour);
        lblTitle->setText(QStringLiteral("Lot ") + Utils::shrinkLotNo(lot->lotNo) + QStringLiteral(" ") +
                          extra + lot->title);
    }

    // 2. High bid.
    const double high = Utils::getdouble(lot->highBid);
    lblHighBidAmount->setText(isZero(high)
                                  ? (open ? QStringLiteral("No bids yet") : QStringLiteral("No bids"))
                                  : Utils::splitDoubleNZ(high));

    const QString closedText = host.ringClosedLotText();
    if (open && !lot->isChoiceLotWithWinner()) {
        // 3. Asking, the bidders over their buttons, "each", the converted amount.
        const double asking = Utils::getdouble(lot->asking);
        lblAskingAmount->setText(isZero(asking) ? QString() : Utils::splitDoubleNZ(asking));
        const int overs = host.ringMouseOvers();
        if (overs == 0) {
            setTextColour(lblAskingAmount, colorFG);
            if (!numbers)
                setBackground(lblMouseOver, colorBG);
        } else if (overs == 1) {
            setTextColour(lblAskingAmount, yellow);
            if (!numbers)
                setBackground(lblMouseOver, colorFG);
        }
        const double qty = Utils::getdouble(lot->qty);
        const bool each = !lot->isGroup() && Utils::sameText(lot->isPriceEach, QStringLiteral("yes")) &&
                          Utils::compare(qty, 1.0) != 0 && Utils::greaterThanZero(qty);
        lblPriceEach->setText(each ? QStringLiteral("each") : QString());
        const double rate = host.exchangeRate();
        lblCurrenciesExchanges->setText(Utils::greaterThanZero(asking) && Utils::greaterThanZero(rate)
                                            ? Utils::eqApproxSymbol + QStringLiteral(" ") +
                                                  Utils::formatAmountDouble(rate * asking, false) +
                                                  QStringLiteral(" ") + host.exchangeSymbol()
                                            : QString());
    } else if (numbers) {
        // 4. The result in place of the asking row.
        for (QWidget *w : {lblAsking, lblAskingAmount, lblPriceEach, lblCurrenciesExchanges})
            w->hide();
        lblLotResult->show();
        lblLotResult->setText(lot->isChoiceLotWithWinner() && closedText.contains(QLatin1String("Auctioneer"))
                                  ? QStringLiteral("The winner is choosing")
                                  : closedText);
        liBiddersInfo->hide();
    }

    // 5. The Internet signal.
    const QColor alert = host.ringBidAlertColour();
    if (alert == QColor(Qt::red) || alert == QColor(Qt::green)) {
        setBackground(lblIsInternet, alert);
        setBackground(lblHighBidder, alert);
        const QString bidder = lot->highBidder;
        const QString alias = d.internetBidderAlias;
        if (host.isNumericBidder() || alias.isEmpty() ||
            bidder.startsWith(QLatin1String("phone"), Qt::CaseInsensitive)) {
            lblHighBidder->setText(bidder);
        } else {
            lblHighBidder->setText(alias);
            const qsizetype sold = closedText.indexOf(QLatin1String("SOLD"));
            const qsizetype to = closedText.indexOf(QLatin1String(" to "));
            if ((sold == 0 || sold == 1) && to >= 0)
                lblLotResult->setText(closedText.left(to + 4) + alias);
        }
        if (numbers && host.showBidderInfo() && d.isInternetBidder(bidder)) {
            const Data::BidderPtr r = d.getBidderData(bidder);
            lblHighBidder->setText(r ? highBidderLine(bidder, *r) : QString());
        }
    } else {
        setBackground(lblIsInternet, colorBG);
        setBackground(lblHighBidder, colorBG);
        lblHighBidder->clear();
    }
    // A picture chosen anew (the ring's picture list moved) is drawn at once.
    choosePicture(false);
}

void PanelAuctionViewer::repaintImage()
{
    Data &d = host.data();
    auto lock = d.lock();
    choosePicture(true);
}

void PanelAuctionViewer::choosePicture(bool force)
{
    Data &d = host.data();
    auto lock = d.lock();
    const bool slide = host.slideShow();
    const bool fullScreen = host.fullScreenImage();
    QString name; // null: no picture
    QString lotNo, groupLotNo, memberCaption;
    if (const Data::LotPtr lot = lotShown()) {
        const int row = host.ringImageRow();
        lotNo = lot->lotNo;
        groupLotNo = lot->grLotNo;
        if (!slide && lot->isGroup() && row <= 0) {
            // A group with no picture chosen in the ring shows its list instead.
            liLots->show();
            lblTitle->show();
        } else {
            liLots->hide();
            lblTitle->setVisible(!fullScreen);
            if (!slide && lot->isGroup()) {
                const QList<Data::LotPtr> members = d.getGroupLots(lot->grLotNo);
                if (row - 1 < members.size()) {
                    const Lot &member = *members.at(row - 1);
                    name = Utils::trim(member.smallimage);
                    memberCaption = QStringLiteral("Lot ") + Utils::shrinkLotNo(member.lotNo);
                }
            } else if (slide && slideShowCurrentMultiImageIdx >= 0 &&
                       slideShowCurrentMultiImageIdx < saMultiImg.size()) {
                name = saMultiImg.at(slideShowCurrentMultiImageIdx);
            } else if (!slide && row >= 1) {
                name = Utils::setMultiImagesImageNo(Utils::trim(lot->smallimage), row + 1);
            } else {
                name = Utils::trim(lot->smallimage);
            }
            if (name.isNull())
                name = QString(""); // drawn as the placeholder
        }
    }
    const bool changed =
        name != pictureName || name.isNull() != pictureName.isNull() || memberCaption != pictureCaption;
    pictureName = name;
    pictureLotNo = lotNo;
    pictureGroupLotNo = groupLotNo;
    pictureCaption = memberCaption;
    pictureLive = !slide;
    if (changed)
        lblLotNoInGroup->hide();
    if (!(force || changed) || placementPending)
        return;
    // The files and the picture's place are seen to once the model lock is released.
    placementPending = true;
    QMetaObject::invokeMethod(
        this, [this] { placePicture(); }, Qt::QueuedConnection);
}

void PanelAuctionViewer::placePicture()
{
    placementPending = false;
    // The large-picture folder takes its copy from the small one; the name comes from the server and
    // must name a file of the folder itself.
    const QString dir1 = host.localBaseDir1();
    const QString dir2 = host.localBaseDir2();
    const QString &name = pictureName;
    if (!name.isEmpty() && ImgMgr::isSafeFileName(name) && !dir2.isEmpty() && !dir1.isEmpty() &&
        SvrUtils::fileExists(dir2 + name) != 1 && SvrUtils::fileExists(dir1 + name) == 1)
        SvrUtils::copyFile(dir1 + name, dir2 + name);
    // The member's number stands over its picture once the picture's place is known.
    lblLotNoInGroup->setText(pictureCaption);
    const QRect drawn = pictureCaption.isEmpty() ? QRect() : pictureRect();
    if (pictureCaption.isEmpty() || host.fullScreenImage() || drawn.isNull()) {
        lblLotNoInGroup->hide();
    } else {
        lblLotNoInGroup->setGeometry(width() / 2 - 200, drawn.y() - 33, 400, 26);
        lblLotNoInGroup->show();
    }
    update(rImage2);
}

std::shared_ptr<Picture> PanelAuctionViewer::currentPicture(bool *placeholderShown) const
{
    ImgMgr *mgr = host.imgMgr();
    QObject *receiver = host.imageReceiver();
    if (placeholderShown)
        *placeholderShown = pictureName.isEmpty();
    if (!mgr || !receiver || pictureName.isNull())
        return nullptr;
    if (pictureName.isEmpty())
        return mgr->getImage(receiver, NO_IMAGE);
    if (!ImgMgr::isSafeFileName(pictureName))
        return nullptr; // a name that would leave the picture folder is never asked for
    return mgr->getImage(receiver, host.localBaseDir2() + pictureName, true, pictureLotNo, pictureGroupLotNo);
}

QRect PanelAuctionViewer::pictureRect() const
{
    ImgMgr *mgr = host.imgMgr();
    const std::shared_ptr<Picture> p = currentPicture(nullptr);
    if (!mgr || !p || !mgr->isImageReady(p))
        return QRect();
    const QSize s = p->size();
    if (s.width() <= maxImgW && s.height() <= maxImgH)
        return QRect(imgCenterX - s.width() / 2, imgCenterY - s.height() / 2, s.width(), s.height());
    QRect r(0, 0, s.width(), s.height());
    UtilsGfx::fitRectangle(r, rImage, true, true);
    return r;
}

void PanelAuctionViewer::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.fillRect(event->rect() == rImage2 ? rImage2 : rect(), colorBG);
    if (pictureName.isNull())
        return;
    ImgMgr *mgr = host.imgMgr();
    const QFontMetrics fm(font3);
    auto centredText = [&](const QString &text) {
        p.setFont(font3);
        p.setPen(colorFG);
        p.drawText(imgCenterX - fm.horizontalAdvance(text) / 2, imgCenterY, text);
    };
    bool placeholderShown = false;
    const std::shared_ptr<Picture> picture = currentPicture(&placeholderShown);
    if (placeholderShown) {
        if (!picture || !mgr || !mgr->isImageReady(picture)) {
            centredText(QStringLiteral("No image"));
            return;
        }
        const QSize s = picture->size();
        const QRect r(imgCenterX - s.width() / 2, imgCenterY - s.height() / 2, s.width(), s.height());
        p.drawImage(r, picture->image());
        p.setPen(QPen(colorFG, 1));
        p.drawRect(r.adjusted(-2, -2, 2, 2));
        return;
    }
    if (!picture || !mgr) {
        centredText(QStringLiteral("Error loading image"));
        return;
    }
    if (mgr->isImageError(picture))
        return;
    if (!mgr->isImageReady(picture)) {
        if (pictureLive)
            centredText(QStringLiteral("Loading image..."));
        return;
    }
    const QRect r = pictureRect();
    if (r.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(r, picture->image());
    p.setPen(QPen(colorFG, 1));
    p.drawRect(r.adjusted(-2, -2, 2, 2));
}

// ---- the Internet bidders -------------------------------------------------------------------------

QString PanelAuctionViewer::getBidderInfoBidLine(const QString &amount, const BidderData &r)
{
    constexpr int width = Utils::MAX_INT_LEN + 3;
    const double value = amount.isNull() ? -1.0 : Utils::getdouble(amount);
    QString a = Utils::splitDoubleZ2B(value);
    a = a.size() > width ? a.left(width) : a.rightJustified(width, u' ');
    return a + bidderTail(r) + r.biddername;
}

QString PanelAuctionViewer::highBidderLine(const QString &highBidder, const BidderData &r)
{
    return QStringLiteral(" ") + highBidder + QStringLiteral("  ") + r.firstName + QStringLiteral(" ") +
           r.lastName + QStringLiteral("  ") + r.city + QStringLiteral(", ") + r.state +
           QStringLiteral(", ") + r.country + QStringLiteral("  (") + Utils::trim(r.paddleNumber) +
           QStringLiteral(")  ");
}

QString PanelAuctionViewer::offerLine(double amount, const BidderData &r)
{
    return QString(14, u' ') + Utils::splitDoubleZ2B(amount) + bidderTail(r) + r.biddername;
}

void PanelAuctionViewer::clearBidders()
{
    liBiddersInfo->clear();
    bidderNames.clear();
}

void PanelAuctionViewer::setBidderRow(int index, const QString &text, const QString &name)
{
    if (index < bidderNames.size()) {
        liBiddersInfo->replaceItem(text, index);
        bidderNames[index] = name;
    } else {
        liBiddersInfo->addItem(text);
        bidderNames.append(name);
    }
}

void PanelAuctionViewer::addItem2List(const QString &amount, const BidderData &record)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (bidderNames.isEmpty())
        setBidderRow(0, QString(""), QString(""));
    liBiddersInfo->addItem(getBidderInfoBidLine(amount, record), 1);
    bidderNames.insert(1, record.biddername);
    if (bidderNames.size() > 9) {
        liBiddersInfo->delItem(9);
        bidderNames.removeAt(9);
    }
    // One earlier row of the same bidder goes: the bidder keeps the newer row.
    for (qsizetype i = 2; i < bidderNames.size(); ++i) {
        if (Utils::sameText(bidderNames.at(i), record.biddername)) {
            liBiddersInfo->delItem(int(i));
            bidderNames.removeAt(i);
            break;
        }
    }
}

void PanelAuctionViewer::removeBidderFromList(const QString &name)
{
    Data &d = host.data();
    auto lock = d.lock();
    for (qsizetype i = 1; i < bidderNames.size(); ++i) {
        if (Utils::sameText(bidderNames.at(i), name)) {
            liBiddersInfo->delItem(int(i));
            bidderNames.removeAt(i);
            return;
        }
    }
}

void PanelAuctionViewer::updateHighestOfferInList(const Lot &lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (d.getIndexForLot(lot.lotNo) != d.currLotIdx)
        return;
    if (lot.vtOffers.isEmpty()) {
        setBidderRow(0, QString(""), QString(""));
        return;
    }
    const OneOffer &offer = *lot.vtOffers.first();
    const Data::BidderPtr r = d.getBidderData(offer.bidderName);
    setBidderRow(0, r ? offerLine(offer.amount, *r) : QString(14, u' '), offer.bidderName);
}

void PanelAuctionViewer::highBidAdded(const Lot &lot)
{
    if (!host.showBidderInfo())
        return;
    Data &d = host.data();
    auto lock = d.lock();
    // The list holds the bidders of the lot on sale: a bid on another lot leaves it as it is.
    if (!d.inRange(d.currLotIdx) || d.vtLots.at(d.currLotIdx).get() != &lot)
        return;
    const bool numbers = host.showNumbers();
    const qsizetype n = lot.vtBids.size();
    if (!((numbers && n >= 2) || (!numbers && n >= 1)))
        return;
    removeBidderFromList(lot.highBidder);
    const OneBid &bid = lot.vtBids.at(numbers && n >= 2 ? 1 : 0);
    if (!d.isInternetBidder(bid.bidderName) || lot.highBidder.isEmpty() ||
        Utils::sameText(lot.highBidder, bid.bidderName))
        return;
    if (const Data::BidderPtr r = d.getBidderData(bid.bidderName))
        addItem2List(bid.amount, *r);
}

void PanelAuctionViewer::offerPlaced(const Lot &lot)
{
    if (host.showBidderInfo())
        updateHighestOfferInList(lot);
}

void PanelAuctionViewer::listEvent(QWidget *list, int id)
{
    if (id != ListSS::LIST_SELECT && id != ListSS::LIST_DESELECT)
        return;
    auto *l = static_cast<ListSS *>(list);
    Data &d = host.data();
    auto lock = d.lock();
    const int selected = l->getSelectedIndex();
    if (selected >= 0)
        l->deselect(selected);
}

// ---- layout -----------------------------------------------------------------------------------

void PanelAuctionViewer::setImageConstants()
{
    Data &d = host.data();
    auto lock = d.lock();
    const int W = width();
    const int H = height();
    const int ih = liLots->getItemHeight();
    const int ib = liBiddersInfo->getItemHeight();
    const bool numbers = host.showNumbers();
    const bool bidderInfo = host.showBidderInfo();
    QRect r;
    int lotsTop = rLineAfterAsking.y() + rLineAfterAsking.height() + 30;
    if (host.fullScreenImage()) {
        r = QRect(1, 24, W, 2);
    } else if (!numbers && !bidderInfo) {
        r = rLineAfterTitle;
    } else if (numbers && !bidderInfo) {
        r = rLineAfterAsking;
    } else {
        liBiddersInfo->reshape(10, numbers ? 167 : 101, W - 20, 6 * ib);
        liBiddersInfo->hide();
        const int bottom = liBiddersInfo->y() + liBiddersInfo->height();
        r = QRect(10, bottom + 10, W - 20, 26);
        lotsTop = bottom + 30;
    }
    const int rows = ih > 0 ? std::max(0, (H - lotsTop - 10) / ih) : 0;
    liLots->reshape(10, lotsTop, W - 20, rows * ih);
    liLots->hide();
    imgX0 = imgIndentX;
    imgY0 = r.y() + r.height() + imgIndentY;
    maxImgW = W - 2 * imgIndentX;
    maxImgH = H - imgY0 - imgIndentY;
    imgCenterX = W / 2;
    imgCenterY = imgY0 + (H - imgY0 - imgIndentY) / 2;
    rImage = QRect(imgX0, imgY0, maxImgW, maxImgH);
    rImage2 = rImage.adjusted(-4, -4, 4, 4);
}

// ---- the slide show ---------------------------------------------------------------------------

void PanelAuctionViewer::takeSeries(int lotIdx)
{
    const Data &d = host.data();
    saMultiImg.clear();
    slideShowCurrentMultiImageIdx = -1;
    if (!d.inRange(lotIdx))
        return;
    const auto parts = Utils::getMultiImages4Parts(Utils::trim(d.vtLots.at(lotIdx)->smallimage));
    if (!parts || parts->i != 1)
        return;
    for (int k = 1; k <= parts->n; ++k)
        saMultiImg.append(parts->base + QLatin1Char('-') + QString::number(k) + QLatin1Char('-') +
                          QString::number(parts->n) + QLatin1Char('.') + parts->extension);
    slideShowCurrentMultiImageIdx = 0;
}

void PanelAuctionViewer::determineSlideShowFirstLotIdxAndInterval()
{
    {
        Data &d = host.data();
        auto lock = d.lock();
        const int row = host.lotsTabSelectedRow();
        slideShowFirstLotIdx = d.inRange(row) ? row : 0;
        slideShowCurrentLotIdx = slideShowFirstLotIdx;
        takeSeries(slideShowCurrentLotIdx);
    }
    const qint64 ms = host.slideShowIntervalMs();
    std::lock_guard lock(mutex);
    interval = ms;
}

void PanelAuctionViewer::determineSlideShowNextCurrentLotIdxOrNextMultiImageIdx()
{
    if (!saMultiImg.isEmpty() && slideShowCurrentMultiImageIdx < saMultiImg.size() - 1) {
        ++slideShowCurrentMultiImageIdx;
        return;
    }
    Data &d = host.data();
    auto lock = d.lock();
    ++slideShowCurrentLotIdx;
    if (!d.inRange(slideShowCurrentLotIdx))
        slideShowCurrentLotIdx = slideShowFirstLotIdx;
    takeSeries(slideShowCurrentLotIdx);
}

void PanelAuctionViewer::startScrolling()
{
    {
        std::lock_guard lock(mutex);
        isScroll = true;
        acceptedEpoch = ++epoch;
        ++wakeups;
    }
    wake.notify_all();
}

void PanelAuctionViewer::stopScrolling()
{
    {
        std::lock_guard lock(mutex);
        isScroll = false;
        ++epoch;
        acceptedEpoch = 0;
        ++wakeups;
    }
    wake.notify_all();
}

void PanelAuctionViewer::slideShowStep(quint64 run, bool advance)
{
    if (run != acceptedEpoch)
        return; // posted before the show was stopped or started again
    if (advance) {
        determineSlideShowNextCurrentLotIdxOrNextMultiImageIdx();
        return;
    }
    initDisplay2();
    emit slideShown(slideShowCurrentLotIdx, pictureName);
}

void PanelAuctionViewer::initSlideShow()
{
    thread = std::thread([this] { run(); });
}

void PanelAuctionViewer::run()
{
    try {
        run2();
    } catch (const std::exception &e) {
        Utils::printLine(QStringLiteral("PanelAuctionViewer terminated: ") + QString::fromUtf8(e.what()));
    }
}

void PanelAuctionViewer::run2()
{
    std::unique_lock lock(mutex);
    while (!mustStop) {
        const quint64 seen = wakeups;
        if (!isScroll) {
            wake.wait(lock, [&] { return mustStop || wakeups != seen; });
            continue;
        }
        const quint64 run = epoch;
        const auto ms = std::chrono::milliseconds(std::max<qint64>(interval, 0));
        // The display is the GUI thread's: the step is posted, and nothing waits for it.
        lock.unlock();
        QMetaObject::invokeMethod(
            this, [this, run] { slideShowStep(run, false); }, Qt::QueuedConnection);
        lock.lock();
        wake.wait_for(lock, ms, [&] { return mustStop || wakeups != seen; });
        if (mustStop)
            break;
        lock.unlock();
        QMetaObject::invokeMethod(
            this, [this, run] { slideShowStep(run, true); }, Qt::QueuedConnection);
        lock.lock();
    }
}
