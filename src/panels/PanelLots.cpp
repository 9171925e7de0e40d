#include "PanelLots.h"
#include "Look.h"

#include "ImgMgr.h"
#include "IncMap.h"
#include "List3.h"
#include "ListSS.h"
#include "LotsHost.h"
#include "Opcodes.h"
#include "Picture.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"
#include "UtilsGfx.h"
#include "VisibleRect.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

const QString LOTS = QStringLiteral("../lots/");
const QString NO_IMAGE = QStringLiteral("../logos/noimage.gif");

bool inGroup(const Lot &lot)
{
    return lot.grNbLots > 0 && !lot.grLotNo.isEmpty();
}

bool hasWinner(const Lot &lot)
{
    return lot.isChoiceLotWithWinner() || lot.isQtyChoiceWithWinner();
}

// Form encoding as the server's pages read it, with blanks as %20.
QString formEncoded(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("*", "~"));
}

// The codes after which the amounts typed for the lot no longer apply.
bool clearsTypedAmounts(char16_t code)
{
    return code == Opcodes::auctionState || code == Opcodes::lotSOLD || code == Opcodes::lotSOLD2 ||
           code == Opcodes::lotPASS || code == Opcodes::removeLot;
}

} // namespace

PanelLots::PanelLots(QWidget *parent, LotsHost &hostRef, int x, int y, int width, int height)
    : QWidget(parent), font3(Look::arial(12, true)), host(hostRef), font12(Look::arial(12)),
      font10(Look::arial(10)), fontSmall(Look::arial(10))
{
    setGeometry(x, y, width, height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host.colorMainBG());
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(font12);
    r2 = QRect(10, 305, width - 20, height - 315);

    auto label = [this](const QString &text, int lx, int ly, int w, int h,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(lx, ly, w, h);
        l->setAlignment(align);
        l->setFont(font12);
        return l;
    };
    auto button = [this](const QString &text, int bx, int by, int w, int h) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(bx, by, w, h);
        b->setFont(font12);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(0xd3, 0xd3, 0xd3));
        b->setPalette(p);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto field = [this](int fx, int fy, int w, int h) {
        auto *f = new QLineEdit(this);
        f->setGeometry(fx, fy, w, h);
        f->setFont(font12);
        connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
        return f;
    };
    auto checkBox = [this](const QString &text, int cx, int cy, int w, int h) {
        auto *c = new QCheckBox(text, this);
        c->setGeometry(cx, cy, w, h);
        c->setFont(font12);
        c->setFocusPolicy(Qt::NoFocus);
        // clicked, not toggled: a state set by the program is not the auctioneer's action.
        connect(c, &QCheckBox::clicked, this, [this, c] { action(c); });
        return c;
    };
    auto onSelect = [this](ListSS *l) {
        connect(l, &ListSS::listEvent, this, [this](QWidget *source, int id, int row) {
            if (id == ListSS::LIST_SELECT)
                action(source, row);
        });
    };

    // Count, currency and the jump to a lot.
    lblTotalLots = label(QString(), 10, 4, 110, 20);
    lblSellingCurrency = label(QString(), 125, 4, 200, 20);
    Look::setForeground(lblSellingCurrency, Qt::red);
    lblShowLot = label(QStringLiteral("Show Lot"), 330, 4, 60, 20, Qt::AlignRight | Qt::AlignVCenter);
    tfShowLot = field(394, 4, width - 404, 20);

    // The catalogue: five rows in the window's fixed-width font.
    liLots = new ListSS(5, false, false, this);
    liLots->setFont(host.listFont());
    liLots->setForeground(Qt::black);
    liLots->reshape(10, 27, width - 20, 5 * liLots->getItemHeight() + 2);
    onSelect(liLots);
    const int buttonsY = liLots->y() + liLots->height() + 4;

    btSend2Ring = button(QStringLiteral("SEND TO RING"), 10, buttonsY, 112, 22);
    btLotDetails = button(QStringLiteral("Show details"), 126, buttonsY, 92, 22);
    btNext = button(QStringLiteral("Next"), 222, buttonsY, 48, 22);
    btAddLot = button(QStringLiteral("Add"), 274, buttonsY, 46, 22);
    btEditLot = button(QStringLiteral("Edit"), 324, buttonsY, 46, 22);
    btLotAction = button(QStringLiteral("..."), 374, buttonsY, 30, 22);
    btLotAction->setFont(font10);
    btUndo = button(QStringLiteral("Undo"), 408, buttonsY, width - 418, 22);

    // The selected lot.
    const int lotY = buttonsY + 25;
    lblLotNo = label(QString(), 10, lotY, 120, 18);
    lblLotNo->setFont(font3);
    lblSoldOrPass = label(QString(), 132, lotY, 90, 18);
    lblSoldOrPass->setFont(font3);
    lblGroupIndicator = label(QString(), 224, lotY, width - 234, 18);
    lblTitle = label(QString(), 10, lotY + 18, width - 20, 18);
    lblLine = label(QString(), 5, lotY + 37, width - 10, 2);
    lblLine->setAutoFillBackground(true);
    {
        QPalette p = lblLine->palette();
        p.setColor(QPalette::Window, Qt::black);
        lblLine->setPalette(p);
    }

    // Quantity, quantity choice and reserve.
    const int qtyY = lotY + 42;
    qtyRect = std::make_unique<VisibleRect>(this, Qt::gray, 1, 8, qtyY - 2, 150, qtyY + 21);
    lblQty = label(QStringLiteral("Qty"), 12, qtyY, 28, 20);
    tfQty = field(42, qtyY, 45, 20);
    cbxPriceEach = checkBox(QStringLiteral("Each"), 92, qtyY, 56, 20);
    qtyChoiceRect = std::make_unique<VisibleRect>(this, Qt::gray, 1, 153, qtyY - 2, 320, qtyY + 21);
    cbxQtyChoice = checkBox(QStringLiteral("Choice"), 157, qtyY, 64, 20);
    lblChoiceMin = label(QStringLiteral("Min."), 222, qtyY, 30, 20);
    tfQtyChoiceMin = field(252, qtyY, 36, 20);
    lblQtyChoiceMin = label(QString(), 290, qtyY, 28, 20);
    lblReserveAmount = label(QString(), 322, qtyY, 100, 20, Qt::AlignRight | Qt::AlignVCenter);
    tfReserveAmount = field(424, qtyY, width - 434 - 0, 20);
    lblReserveAmountInitial =
        label(QString(), 322, qtyY + 21, width - 332, 14, Qt::AlignRight | Qt::AlignVCenter);
    lblReserveAmountInitial->setFont(font10);

    // Bids and offers.
    const int listsY = qtyY + 34;
    lblBids = label(QStringLiteral("Bids"), 10, listsY, 60, 13);
    lblBids->setFont(font10);
    lblOffers = label(QStringLiteral("Offers"), 250, listsY, 60, 13);
    lblOffers->setFont(font10);
    liHighBidders = new List3(3, false, List3::USAGE_BIDS, false, this);
    liHighBidders->reshape(10, listsY + 13, 232, 3 * liHighBidders->getItemHeight() + 2);
    onSelect(liHighBidders);
    liOffers = new List3(3, false, List3::USAGE_OFFERS, false, this);
    liOffers->reshape(250, listsY + 13, width - 260, liHighBidders->height());
    onSelect(liOffers);
    liOffers->installEventFilter(this);
    if (!host.useOffers()) {
        lblOffers->hide();
        liOffers->hide();
    }

    // Asking and increment.
    const int askY = std::min(liHighBidders->y() + liHighBidders->height() + 4, r2.y() - 22);
    lblAsking = label(QStringLiteral("Asking"), 10, askY, 45, 20);
    lblAskingAmount = label(QString(), 56, askY, 86, 20, Qt::AlignRight | Qt::AlignVCenter);
    tfAskingAmount = field(146, askY, 90, 20);
    lblInc = label(QStringLiteral("Inc."), 250, askY, 30, 20);
    lblIncAmount = label(QString(), 280, askY, 86, 20, Qt::AlignRight | Qt::AlignVCenter);
    tfIncAmount = field(370, askY, width - 380, 20);

    // The images of a multi-image lot, beside the picture.
    liImages = new ListSS(5, false, false, this);
    liImages->setBackground(Qt::white);
    liImages->reshape(IMAGE_X + IMAGE_W + 22, IMAGE_Y + 4, 44, 5 * liImages->getItemHeight() + 2);
    onSelect(liImages);
    btNextImage = button(QStringLiteral("+"), liImages->x(), liImages->y() + liImages->height() + 4, 44, 20);
    liImagesRect =
        std::make_unique<VisibleRect>(this, Qt::gray, 1, liImages->x() - 4, liImages->y() - 4,
                                      liImages->x() + liImages->width() + 4, btNextImage->y() + 24);
    displayBlankLot();
}

PanelLots::~PanelLots() = default;

// ---------------------------------------------------------------------------------------------
// Rows

QString PanelLots::buildListItem(const Lot &lot)
{
    Data &d = host.data();
    QString prefix = QStringLiteral("   ");
    QString status = lot.status;
    if (inGroup(lot)) {
        if (Utils::sameText(lot.grLotNo, lot.lotNo)) {
            prefix = QStringLiteral("G* ");
        } else {
            prefix = QStringLiteral("G  ");
            if (const Data::LotPtr head = d.getLot(lot.grLotNo))
                status = head->status;
        }
    }
    const QString number = Utils::shrinkLotNo(lot.lotNo);
    return prefix + status.leftJustified(6, u' ', true) + u' ' +
           (number.size() > 10 ? number.left(10) : number.rightJustified(10, u' ')) + u' ' + lot.title;
}

void PanelLots::refreshTotalLots()
{
    lblTotalLots->setText(Utils::splitNum(qint64(host.data().vtLots.size())) + QStringLiteral(" lots"));
}

void PanelLots::fillLotList(QLabel *statusLabel, QLabel *progressLabel)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (statusLabel)
        statusLabel->setText(QStringLiteral("Installing lots..."));
    if (progressLabel)
        progressLabel->setText(QString(""));
    liLots->clear();
    refreshTotalLots();
    const qsizetype n = d.vtLots.size();
    const QString ofN = QStringLiteral("% of ") + Utils::decimal(n);
    int shownPercent = -1;
    {
        const ListSS::RefreshHold hold(*liLots);
        for (qsizetype i = 0; i < n; ++i) {
            liLots->addItem(buildListItem(*d.vtLots.at(i)));
            if (progressLabel) {
                const int p = int(double(i) / double(n) * 100);
                if (p != shownPercent) {
                    shownPercent = p;
                    progressLabel->setText(Utils::decimal(p) + ofN);
                }
            }
        }
    }
    if (progressLabel)
        progressLabel->setText(QStringLiteral("100%"));
}

void PanelLots::addLot(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(index))
        return;
    const bool wasEmpty = liLots->countItems() == 0;
    // The list moves its selection down when the row goes in before it.
    liLots->addItem(buildListItem(*d.vtLots.at(index)), index);
    refreshTotalLots();
    if (wasEmpty) {
        selectRow(0);
        for (QLineEdit *f : {tfShowLot, tfReserveAmount, tfAskingAmount, tfIncAmount})
            f->setEnabled(true);
        displaySelectedLot(Opcodes::auctionState, u' ');
    }
    const int sel = liLots->getSelectedIndex();
    btNext->setEnabled(sel >= 0 && sel + 1 < liLots->countItems());
}

void PanelLots::editLot(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(index))
        return;
    updateLotListItem(index);
    if (liLots->getSelectedIndex() == index)
        displaySelectedLot(Opcodes::auctionState, u' ');
}

void PanelLots::updateLotListItem(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(index) || index >= liLots->countItems())
        return;
    const int selected = liLots->getSelectedIndex();
    const Lot &lot = *d.vtLots.at(index);
    QList<int> rows = d.getGroupIndexes(lot.grLotNo.isEmpty() ? lot.lotNo : lot.grLotNo);
    if (rows.isEmpty())
        rows.append(index);
    for (int k : std::as_const(rows))
        if (d.inRange(k))
            liLots->replaceItem(buildListItem(*d.vtLots.at(k)), k);
    if (selected >= 0) {
        liLots->select(selected);
        liLots->makeVisible(selected);
    }
}

void PanelLots::highBidsChanged(const QList<int> &touchedIndexes)
{
    Data &d = host.data();
    auto lock = d.lock();
    QList<int> done;
    for (int k : touchedIndexes) {
        if (!d.inRange(k) || k >= liLots->countItems() || done.contains(k))
            continue;
        done.append(k);
        liLots->replaceItem(buildListItem(*d.vtLots.at(k)), k);
    }
    const Data::LotPtr selected = getSelectedLot();
    if (!selected)
        return;
    bool touched = false;
    for (int k : std::as_const(done)) {
        const QString &no = d.vtLots.at(k)->lotNo;
        touched = touched || Utils::sameText(no, selected->lotNo) ||
                  (!selected->grLotNo.isEmpty() && Utils::sameText(no, selected->grLotNo));
    }
    if (touched)
        displaySelectedLot(Opcodes::highBidUpdate, u' ');
}

bool PanelLots::displayLot(const QString &lotNo)
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr lot = d.getLot(lotNo);
    if (!lot)
        return false;
    const int index = d.indexOfLot(lot);
    if (index < 0 || index >= liLots->countItems())
        return false;
    selectRow(index);
    displaySelectedLot(Opcodes::auctionState, u' ');
    return true;
}

Data::LotPtr PanelLots::getSelectedLot()
{
    Data &d = host.data();
    auto lock = d.lock();
    const int sel = liLots->getSelectedIndex();
    return d.inRange(sel) ? d.vtLots.at(sel) : nullptr;
}

void PanelLots::selectRow(int index)
{
    liLots->select(index);
    liLots->makeVisible(index);
}

void PanelLots::setSellingCurrency(const QString &currency)
{
    lblSellingCurrency->setText(QStringLiteral("Selling currency: ") + currency);
}

// ---------------------------------------------------------------------------------------------
// The selected lot

Data::LotPtr PanelLots::targetOf(const Data::LotPtr &lot)
{
    if (!lot || !inGroup(*lot))
        return lot;
    const Data::LotPtr head = host.data().getLot(lot->grLotNo);
    return head ? head : lot;
}

void PanelLots::setSend2RingState()
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::LotPtr target = targetOf(getSelectedLot());
    bool on = false;
    if (d.currLotIdx != -2 && !d.vtLots.isEmpty() && target && target->status.isEmpty()) {
        const Data::LotPtr current = d.getCurrentLot();
        on = !current || !Utils::sameText(current->lotNo, target->lotNo);
    }
    btSend2Ring->setEnabled(on);
}

void PanelLots::displaySelectedLotIfThisLotOrInThisGroup(const Lot &lot, char16_t code, char16_t subCode)
{
    const Data::LotPtr selected = getSelectedLot();
    if (!selected)
        return;
    if ((inGroup(*selected) && Utils::sameText(selected->grLotNo, lot.lotNo)) ||
        Utils::sameText(selected->lotNo, lot.lotNo))
        displaySelectedLot(code, subCode);
}

void PanelLots::displayBlankLot()
{
    for (QLineEdit *f : {tfShowLot, tfReserveAmount, tfAskingAmount, tfIncAmount, tfQty, tfQtyChoiceMin}) {
        f->clear();
        f->setEnabled(false);
    }
    for (QPushButton *b : {btSend2Ring, btLotDetails, btNext, btEditLot, btLotAction, btUndo, btNextImage})
        b->setEnabled(false);
    for (QLabel *l : {lblLotNo, lblTitle, lblSoldOrPass, lblGroupIndicator, lblReserveAmount,
                      lblReserveAmountInitial, lblAskingAmount, lblIncAmount, lblQtyChoiceMin})
        l->clear();
    liHighBidders->clear();
    liOffers->clear();
    bidRows.clear();
    offerRows.clear();
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblQty, tfQty, cbxPriceEach, cbxQtyChoice, lblChoiceMin,
                                          tfQtyChoiceMin, lblQtyChoiceMin, liImages, btNextImage})
        w->hide();
    qtyRect->hide();
    qtyChoiceRect->hide();
    liImagesRect->hide();
    cbxPriceEach->setEnabled(false);
    cbxQtyChoice->setEnabled(false);
    shown = Shown();
    update(r2);
}

QString PanelLots::bidRow(const OneBid &bid)
{
    return Utils::splitDouble(Utils::getdouble(bid.amount)) +
           (host.data().isInBehalfList(bid.bidderName) ? QStringLiteral(" *") : QStringLiteral("  ")) +
           bid.bidderName;
}

void PanelLots::fillBids(const Lot &lot)
{
    const ListSS::RefreshHold hold(*liHighBidders);
    liHighBidders->clear();
    bidRows.clear();
    for (const OneBid &bid : lot.vtBids) {
        liHighBidders->addAmountBidder(bidRow(bid));
        bidRows.append(bid);
    }
    if (liHighBidders->countItems() > 0) {
        liHighBidders->select(0);
        liHighBidders->deselect(0);
    }
}

void PanelLots::displaySelectedLot(char16_t code, char16_t subCode)
{
    (void)subCode;
    Data &d = host.data();
    auto lock = d.lock();
    const int sel = liLots->getSelectedIndex();
    if (liLots->countItems() == 0 || !d.inRange(sel)) {
        displayBlankLot();
        return;
    }
    const Data::LotPtr lotPtr = d.vtLots.at(sel);
    const Lot &lot = *lotPtr;
    const Data::LotPtr current = d.getCurrentLot();

    // 1. The ring shows the amounts of the lot it sells.
    const bool isCurrent = current && Utils::sameText(current->lotNo, lot.lotNo);
    for (QWidget *w : std::initializer_list<QWidget *>{lblReserveAmount, lblReserveAmountInitial, lblBids,
                                                       liHighBidders, lblAsking, lblAskingAmount})
        w->setVisible(!isCurrent);
    if (isCurrent) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{tfReserveAmount, tfAskingAmount, lblInc, lblIncAmount,
                                              tfIncAmount, lblQty, tfQty, cbxPriceEach})
            w->hide();
        qtyRect->hide();
    }

    // 2. Group and its head.
    const bool member = inGroup(lot);
    const Data::LotPtr head = member ? d.getLot(lot.grLotNo) : nullptr;
    const QString groupStatus = head ? head->status : QString();

    // 3. Number and title.
    lblLotNo->setText(QStringLiteral("Lot ") + Utils::trim(Utils::shrinkLotNo(lot.lotNo)));
    const double qty = Utils::getdouble(lot.qty);
    QString title;
    if (lot.isQtyChoiceOneLot() || Utils::different(qty, 1.0))
        title = QStringLiteral("[Qty: ") + Utils::splitDoubleNZ(qty) + QStringLiteral("] ");
    title += lot.title;
    if (!lot.estimation.isEmpty())
        title += QStringLiteral("  ") + lot.estimation;
    lblTitle->setText(title);

    // 4. Quantity and price each.
    const QString relevantStatus = member ? groupStatus : lot.status;
    const bool winner = hasWinner(lot);
    const bool qtyEditable = relevantStatus.isEmpty() && !winner;
    tfQty->setEnabled(qtyEditable);
    cbxPriceEach->setEnabled(qtyEditable && !member);
    if (!isCurrent) {
        for (QWidget *w : std::initializer_list<QWidget *>{lblQty, tfQty, cbxPriceEach})
            w->show();
        qtyRect->show();
    }
    if (code == Opcodes::auctionState || code == Opcodes::startSellingOneLot || !relevantStatus.isEmpty() ||
        winner)
        tfQty->clear();
    cbxPriceEach->setChecked(Utils::sameText(lot.isPriceEach, QStringLiteral("yes")));
    cbxQtyChoice->setChecked(lot.isQtyChoiceOneLot());
    lblQtyChoiceMin->setText(Utils::splitDoubleNZ(lot.qtyChoiceMin));

    // 5. Quantity choice. "Choice" can be ticked for a lot that can become one, and unticked for one.
    const bool canChoice = lot.canBeQtyChoiceOneLot();
    cbxQtyChoice->setVisible(canChoice);
    canChoice ? qtyChoiceRect->show() : qtyChoiceRect->hide();
    const bool isChoice = lot.isQtyChoiceOneLot();
    for (QWidget *w : std::initializer_list<QWidget *>{lblChoiceMin, tfQtyChoiceMin, lblQtyChoiceMin})
        w->setVisible(canChoice && isChoice);
    if (!(canChoice && isChoice))
        tfQtyChoiceMin->clear();
    const bool choiceEditable = isChoice && lot.status.isEmpty() && !lot.isQtyChoiceWithWinner();
    cbxQtyChoice->setEnabled(choiceEditable ||
                             (canChoice && !isChoice && qtyEditable && lot.status.isEmpty()));
    tfQtyChoiceMin->setEnabled(choiceEditable);

    // 6. Sold or passed.
    QString soldOrPass;
    if (!winner) {
        const bool each =
            !member && Utils::different(qty, 1.0) && Utils::sameText(lot.isPriceEach, QStringLiteral("yes"));
        auto is = [&](const char *s) {
            return Utils::sameText(lot.status, QLatin1String(s)) ||
                   Utils::sameText(groupStatus, QLatin1String(s));
        };
        if (is("SOLD"))
            soldOrPass = QStringLiteral("Sold") + (each ? QStringLiteral(" Each") : QString());
        else if (is("(SOLD)"))
            soldOrPass = QStringLiteral("(Sold)") + (each ? QStringLiteral(" Each") : QString());
        else if (is("PASS"))
            soldOrPass = QStringLiteral("Pass");
        else if (is("REM"))
            soldOrPass = QStringLiteral("Removed");
    }
    lblSoldOrPass->setText(soldOrPass);

    // 7. Group.
    QString group;
    if (member) {
        const bool sold = Utils::sameText(groupStatus, QStringLiteral("SOLD")) ||
                          Utils::sameText(groupStatus, QStringLiteral("(SOLD)"));
        group = (!sold && !lot.grChoiceLotType.isEmpty())
                    ? QStringLiteral("Choice of ") + Utils::decimal(lot.grNbLots) +
                          QStringLiteral(" lots: Up to ")
                    : QStringLiteral("Group of ") + Utils::decimal(lot.grNbLots) + QStringLiteral(" lots: ");
        group += d.getGroupTotalQtyString(lot.grLotNo);
    }
    lblGroupIndicator->setText(group);

    // 8. Bids.
    if (!isCurrent) {
        const int count = int(lot.vtBids.size());
        const int rows = liHighBidders->countItems();
        if (code == Opcodes::auctionState || code == Opcodes::undoLotBid ||
            (code == Opcodes::bidderChange && count != rows)) {
            fillBids(lot);
        } else if (code == Opcodes::highBidUpdate) {
            if (count > rows) {
                const ListSS::RefreshHold hold(*liHighBidders);
                for (int k = count - rows - 1; k >= 0; --k) {
                    liHighBidders->addAmountBidder(bidRow(lot.vtBids.at(k)), 0);
                    bidRows.insert(0, lot.vtBids.at(k));
                }
            }
        } else if (code == Opcodes::bidderChange) {
            for (int k = 0; k < count && k < bidRows.size(); ++k) {
                const OneBid &bid = lot.vtBids.at(k);
                if (!Utils::sameText(bidRows.at(k).bidderName, bid.bidderName) ||
                    bidRows.at(k).amount != bid.amount) {
                    liHighBidders->replaceAmountBidder(Utils::splitDoubleZ2B(Utils::getdouble(bid.amount)) +
                                                           QStringLiteral("  ") + bid.bidderName,
                                                       k);
                    bidRows[k] = bid;
                }
            }
        }
    }

    // 9. Offers.
    if (host.useOffers() &&
        (code == Opcodes::auctionState || code == Opcodes::placeOffer || code == Opcodes::deleteOffer))
        populateOffersList(lot);

    // 10. Reserve.
    if (!isCurrent) {
        if (clearsTypedAmounts(code)) {
            tfAskingAmount->clear();
            tfIncAmount->clear();
            tfReserveAmount->clear();
        }
        const double reserve = Utils::getdouble(lot.reserve);
        if (Utils::zero(reserve)) {
            lblReserveAmount->setText(QStringLiteral("Reserve none"));
            lblReserveAmount->setFont(fontSmall);
            Look::setForeground(lblReserveAmount, Qt::black);
        } else {
            const QString amount = Utils::splitDoubleNZ(reserve);
            lblReserveAmount->setText(QStringLiteral("Reserve ") + amount);
            lblReserveAmount->setFont(amount.size() > Utils::MAX_INT_LEN ? fontSmall : font12);
            Look::setForeground(lblReserveAmount,
                                Utils::less(reserve, Utils::getdouble(lot.highBid)) ? Qt::red : Qt::black);
        }
        const bool reserveEditable = lot.status.isEmpty() && !winner && (!member || groupStatus.isEmpty());
        tfReserveAmount->setVisible(reserveEditable);
        tfReserveAmount->setEnabled(reserveEditable);
        const double reserveIni = Utils::getdouble(lot.reserveIni);
        lblReserveAmountInitial->setText(Utils::zero(reserveIni)
                                             ? QStringLiteral("(none)")
                                             : QStringLiteral("(") + Utils::splitDoubleNZ(reserveIni) +
                                                   QStringLiteral(")"));

        // 11. Asking and increment.
        const bool amountsEditable = lot.status.isEmpty() && !winner && !member;
        const double asking = Utils::getdouble(lot.asking);
        lblAskingAmount->setText(Utils::zero(asking) ? QStringLiteral("?") : Utils::splitDoubleZ2B(asking));
        tfAskingAmount->setVisible(amountsEditable);
        tfAskingAmount->setEnabled(amountsEditable);
        const double inc = Utils::getdouble(lot.askingInc);
        lblIncAmount->setText(Utils::zero(inc) ? QStringLiteral("?") : Utils::splitDoubleZ2B(inc));
        const bool tableInUse = d.incMap && d.incMap->enableIncMap && d.incMap->useIncMap;
        lblInc->setVisible(!tableInUse);
        lblIncAmount->setVisible(!tableInUse);
        tfIncAmount->setVisible(!tableInUse && amountsEditable);
        tfIncAmount->setEnabled(amountsEditable);
    }

    // 12. Buttons.
    btNext->setEnabled(sel + 1 < liLots->countItems());
    tfShowLot->setEnabled(true);
    setSend2RingState();
    const Data::LotPtr target = targetOf(lotPtr);
    btUndo->setEnabled(!target->status.isEmpty() ||
                       (Utils::notZero(Utils::getdouble(target->highBid)) && !target->highBidder.isEmpty()));
    btEditLot->setEnabled(true);
    btLotAction->setEnabled(true);
    btLotDetails->setEnabled(!lot.html.isEmpty());

    // 13 to 15. Pictures.
    if (code == Opcodes::auctionState)
        showImageList(lot);
    shown.valid = true;
    shown.lotNo = lot.lotNo;
    shown.groupLotNo = member ? lot.grLotNo : QString();
    shown.smallimage = Utils::trim(lot.smallimage);
    requestImage(lot);
    releaseLastImage(sel);
}

void PanelLots::showImageList(const Lot &lot)
{
    const QString image = Utils::trim(lot.smallimage);
    const bool multi = Utils::isMultiImagesFirstImage(image);
    liImages->clear();
    if (multi) {
        const int n = Utils::getMultiImagesNbImages(image);
        for (int k = 1; k <= n; ++k)
            liImages->addItem(Utils::decimal(k));
        liImages->select(0);
        liImages->makeVisible(0);
    }
    liImages->setVisible(multi);
    btNextImage->setVisible(multi);
    btNextImage->setEnabled(multi);
    multi ? liImagesRect->show() : liImagesRect->hide();
}

void PanelLots::requestImage(const Lot &lot)
{
    ImgMgr *mgr = host.imgMgr();
    if (mgr && !host.doNotLoadSmallImages())
        mgr->getImage(host.imageReceiver(), LOTS + Utils::trim(lot.smallimage), false, lot.lotNo,
                      inGroup(lot) ? lot.grLotNo : QString());
    update(r2);
}

void PanelLots::releaseLastImage(int selected)
{
    Data &d = host.data();
    ImgMgr *mgr = host.imgMgr();
    const int last = lastSelectedNo;
    lastSelectedNo = selected;
    if (!mgr || !d.inRange(last) || last == selected || last == d.currLotIdx ||
        (d.inRange(d.currLotIdx) && last == d.currLotIdx + 1))
        return;
    const Lot &lot = *d.vtLots.at(last);
    const Data::LotPtr current = d.getCurrentLot();
    if (current && inGroup(lot) && Utils::sameText(lot.grLotNo, current->lotNo))
        return;
    const QString image = Utils::trim(lot.smallimage);
    if (!image.toLower().endsWith(QLatin1String("default.jpg")))
        mgr->removeImage(LOTS + image);
}

void PanelLots::populateOffersList(const Lot &lot)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int selectedRow = liOffers->getSelectedIndex();
    const QString remembered =
        selectedRow >= 0 && selectedRow < offerRows.size() ? offerRows.at(selectedRow).bidder : QString();
    const ListSS::RefreshHold hold(*liOffers);
    liOffers->clear();
    offerRows.clear();
    int again = -1;
    for (const Lot::OfferPtr &offer : lot.vtOffers) {
        if (!offer)
            continue;
        const QString amount = Utils::splitDouble(offer->amount, true, Utils::nbDec());
        const Data::BidderPtr bidder = d.getBidderData(offer->bidderName);
        const bool unapproved = bidder && bidder->status != QLatin1String("A");
        liOffers->addAmountBidder(amount + (unapproved ? QStringLiteral(" ~") : QStringLiteral("  ")) +
                                  offer->bidderName);
        offerRows.append(OfferRow{offer->bidderName, Utils::unsplitDouble(amount), amount});
        if (again < 0 && !remembered.isEmpty() && Utils::sameText(offer->bidderName, remembered))
            again = int(offerRows.size()) - 1;
    }
    if (again >= 0) {
        liOffers->select(again);
        liOffers->makeVisible(again);
    } else if (liOffers->countItems() > 0) {
        liOffers->select(0);
        liOffers->deselect(0);
    }
}

void PanelLots::repaintImage()
{
    update(r2);
}

// ---------------------------------------------------------------------------------------------
// Painting

QString PanelLots::pictureName() const
{
    if (!liImages->isHidden()) {
        const int row = liImages->getSelectedIndex();
        if (row >= 1)
            return LOTS + Utils::setMultiImagesImageNo(shown.smallimage, row + 1);
    }
    return LOTS + shown.smallimage;
}

void PanelLots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(r2, host.colorMainBG());
    if (host.doNotLoadSmallImages() || !shown.valid)
        return;
    drawPicture(p);
}

void PanelLots::drawPicture(QPainter &p)
{
    const QRect box(IMAGE_X, IMAGE_Y, IMAGE_W, IMAGE_H);
    QStringList text;
    QImage image;
    ImgMgr *mgr = host.imgMgr();
    const QString name = pictureName();
    if (name == LOTS) {
        const ImgMgr::ImagePtr placeholder = mgr ? mgr->getImage(host.imageReceiver(), NO_IMAGE) : nullptr;
        if (placeholder && mgr->isImageReady(placeholder))
            image = placeholder->image();
        else
            text = {QStringLiteral("No image")};
    } else if (!mgr) {
        text = {QStringLiteral("Loading image...")};
    } else {
        QString state;
        const ImgMgr::ImagePtr picture =
            mgr->getImage(host.imageReceiver(), name, false, shown.lotNo, shown.groupLotNo, &state);
        if (!picture)
            text = {QStringLiteral("Error loading image")};
        else if (mgr->isImageError(picture))
            text = {QStringLiteral("Error loading image."),
                    QStringLiteral("Image format may not be supported.")};
        else if (!mgr->isImageReady(picture))
            text = {QStringLiteral("Loading image...")};
        else
            image = picture->image();
    }
    if (!image.isNull()) {
        QRect target(0, 0, image.width(), image.height());
        if (image.width() < IMAGE_W + 1 && image.height() < IMAGE_H + 1)
            target.moveTo(IMAGE_X, IMAGE_Y);
        else
            UtilsGfx::fitRectangle(target, box, false, false);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, image);
        p.fillRect(QRect(target.x() - 2, target.y() - 2, target.width() + 4, 2), Qt::black);
        p.fillRect(QRect(target.x() - 2, target.bottom() + 1, target.width() + 4, 2), Qt::black);
        p.fillRect(QRect(target.x() - 2, target.y(), 2, target.height()), Qt::black);
        p.fillRect(QRect(target.right() + 1, target.y(), 2, target.height()), Qt::black);
        return;
    }
    p.setFont(font3);
    p.setPen(Qt::black);
    const int lineHeight = QFontMetrics(font3).height();
    int y = box.center().y() - lineHeight * int(text.size()) / 2;
    for (const QString &line : std::as_const(text)) {
        p.drawText(QRect(box.x(), y, box.width(), lineHeight), Qt::AlignCenter, line);
        y += lineHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// Actions

bool PanelLots::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == liOffers && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (keyUp(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool PanelLots::action(QObject *target, int row)
{
    Data &d = host.data();
    auto lock = d.lock();
    return action2(target, row);
}

bool PanelLots::action2(QObject *target, int row)
{
    if (target == liLots)
        displaySelectedLot(Opcodes::auctionState, u' ');
    else if (target == tfShowLot)
        doShowLot();
    else if (target == btNext)
        doNext();
    else if (target == liImages)
        update(r2);
    else if (target == btNextImage)
        doNextImage();
    else if (target == liHighBidders)
        doBidSelected(row);
    else if (target == liOffers)
        ; // a selected offer is acted on by its keys
    else if (target == btSend2Ring)
        doSend2Ring();
    else if (target == tfAskingAmount)
        doAsking();
    else if (target == tfIncAmount)
        doIncrement();
    else if (target == tfReserveAmount)
        doReserve();
    else if (target == tfQty)
        doQty(true);
    else if (target == cbxPriceEach)
        doQty(false);
    else if (target == cbxQtyChoice)
        doQtyChoice(false);
    else if (target == tfQtyChoiceMin)
        doQtyChoice(true);
    else if (target == btUndo)
        doUndo();
    else if (target == btLotDetails)
        doLotDetails();
    else if (target == btAddLot)
        doAddLot();
    else if (target == btEditLot)
        doEditLot();
    else if (target == btLotAction)
        doLotAction();
    else
        return false;
    return true;
}

void PanelLots::pop(const QString &text)
{
    host.popDialog(text);
}

bool PanelLots::send(const QString &message)
{
    if (!Utils::isConvertibleToUTF(message)) {
        pop(QStringLiteral("LThe request is too long to be sent to the server."));
        return false;
    }
    return host.writeToServer(message);
}

void PanelLots::doShowLot()
{
    Data &d = host.data();
    const QString expanded = Utils::expandLotNo(Utils::trim(tfShowLot->text()).toUpper());
    tfShowLot->clear();
    const int index = d.getIndexForLot(expanded);
    if (!d.inRange(index) || index >= liLots->countItems()) {
        pop(QStringLiteral("LInvalid lot number: ") + expanded);
        return;
    }
    selectRow(index);
    displaySelectedLot(Opcodes::auctionState, u' ');
}

void PanelLots::doNext()
{
    const int sel = liLots->getSelectedIndex();
    if (sel < 0 || sel + 1 >= liLots->countItems())
        return;
    selectRow(sel + 1);
    displaySelectedLot(Opcodes::auctionState, u' ');
}

void PanelLots::doNextImage()
{
    const int n = liImages->countItems();
    if (n == 0)
        return;
    const int next = (liImages->getSelectedIndex() + 1) % n;
    liImages->select(next);
    liImages->makeVisible(next);
    update(r2);
}

void PanelLots::doBidSelected(int row)
{
    if (row < 0 || row >= bidRows.size())
        return;
    const QString name = bidRows.at(row).bidderName;
    host.showBidderInUsersPages(name, host.data().isInternetBidder(name));
}

void PanelLots::doSend2Ring()
{
    Data &d = host.data();
    const Data::LotPtr target = targetOf(getSelectedLot());
    if (!target) {
        pop(QStringLiteral("LInvalid lot number"));
        return;
    }
    const Data::LotPtr current = d.getCurrentLot();
    if (current && current->status.isEmpty() &&
        (current->isQtyChoiceWithWinner() || current->isChoiceLotWithWinner())) {
        pop(QStringLiteral(
            "LYou must first complete or Undo the current sale before starting this new sale."));
        return;
    }
    send(QChar(Opcodes::startSellingOneLot) + target->lotNo);
}

void PanelLots::doAsking()
{
    const Data::LotPtr lot = getSelectedLot();
    const QString text = Utils::trim(tfAskingAmount->text());
    if (!lot) {
        pop(QStringLiteral("LError: a lot must be selected in the list above in order to change its Asking "
                           "amount."));
        return;
    }
    const double asking = Utils::unsplitDouble(text);
    if (asking <= 0) {
        pop(QStringLiteral("LInvalid Asking amount: ") + text +
            QStringLiteral(".\nIt must be a valid non zero number."));
        return;
    }
    const double high = Utils::getdouble(lot->highBid);
    if (high < 0) {
        pop(QStringLiteral("LInternal error: current high bid is invalid: ") + lot->highBid);
        return;
    }
    if (Utils::lessOrEqual(asking, high)) {
        pop(QStringLiteral("LAsking amount must be greater than current high bid for this lot."));
        return;
    }
    tfAskingAmount->clear();
    send(QChar(Opcodes::askingUpdate) + lot->lotNo + DL + Utils::numberText(asking));
}

void PanelLots::doIncrement()
{
    const Data::LotPtr lot = getSelectedLot();
    const QString text = Utils::trim(tfIncAmount->text());
    if (!lot) {
        pop(QStringLiteral(
            "LError: a lot must be selected in the list above in order to change its Increment "
            "amount."));
        return;
    }
    const double inc = Utils::unsplitDouble(text);
    if (inc <= 0) {
        pop(QStringLiteral("LInvalid Increment amount: ") + text +
            QStringLiteral(".\nIt must be a valid non zero number."));
        return;
    }
    tfIncAmount->clear();
    send(QChar(Opcodes::incUpdate) + lot->lotNo + DL + Utils::numberText(inc));
}

void PanelLots::doReserve()
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot)
        return;
    const QString text = Utils::trim(tfReserveAmount->text());
    const double reserve = Utils::unsplitDouble(text);
    if (reserve < 0) {
        pop(QStringLiteral("LInvalid Reserve amount: ") + text);
        return;
    }
    tfReserveAmount->clear();
    send(QChar(Opcodes::reserveUpdate) + lot->lotNo + DL + Utils::numberText(reserve));
}

void PanelLots::doQty(bool fromField)
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot)
        return;
    const QString text = Utils::trim(tfQty->text());
    const QString each = cbxPriceEach->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    QString qtyText = lot->qty; // "Each" with an empty field: the quantity stays as it is
    if (fromField || !text.isEmpty()) {
        const double qty = Utils::unsplitAmountDouble(text);
        const bool invalid = Utils::nbDec() > 0 ? qty <= 0 : qty < 1;
        if (invalid) {
            pop(QStringLiteral("LInvalid Quantity: ") + text);
            tfQty->setFocus();
            return;
        }
        if (fromField && cbxPriceEach->isChecked() && cbxQtyChoice->isVisible() &&
            cbxQtyChoice->isChecked() && lot->qtyChoiceMin > qty) {
            pop(QStringLiteral("LWarning: the quantity you specified (") + Utils::splitDoubleNZ(qty) +
                QStringLiteral(") is less than the Quantity Choice Min qty (") +
                Utils::splitDoubleNZ(lot->qtyChoiceMin) +
                QStringLiteral(").\n\nChange not made.\n\nPlease lower the Minimum for the Qty Choice."));
            tfQtyChoiceMin->setFocus();
            tfQty->clear();
            return;
        }
        qtyText = Utils::numberText(qty);
    }
    tfQty->clear();
    send(QChar(Opcodes::updateQtyAndEach) + lot->lotNo + DL + qtyText + DL + each + DL);
}

void PanelLots::doQtyChoice(bool fromField)
{
    Data &d = host.data();
    const Data::LotPtr lot = getSelectedLot();
    if (!lot)
        return;
    if (cbxQtyChoice->isChecked() && d.timedAuctionSettings && d.timedAuctionSettings->isTimedAuction) {
        cbxQtyChoice->setChecked(false);
        pop(QStringLiteral("LIn Timed Auction mode, you cannot define a Qty Choice Lot."));
        return;
    }
    double minimum = lot->qtyChoiceMin;
    const QString text = Utils::trim(tfQtyChoiceMin->text());
    if (fromField || !text.isEmpty()) {
        const double value = Utils::unsplitAmountDouble(text);
        const bool invalid =
            (Utils::nbDec() > 0 ? value <= 0 : value < 1) || value >= Utils::getdouble(lot->qty);
        if (invalid) {
            pop(QStringLiteral("LInvalid Quantity: ") + text);
            tfQtyChoiceMin->setFocus();
            return;
        }
        tfQtyChoiceMin->clear();
        minimum = value;
    }
    const bool on = cbxQtyChoice->isChecked();
    if (!on)
        minimum = 1.0;
    send(QChar(Opcodes::setQtyChoiceAndMinQty) + lot->lotNo + DL +
         (on ? QStringLiteral("yes") : QStringLiteral("no")) + DL + Utils::numberText(minimum) + DL);
}

void PanelLots::doUndo()
{
    const Data::LotPtr selected = getSelectedLot();
    if (!selected) {
        pop(QStringLiteral("LInvalid lot number, can't undo."));
        return;
    }
    const Data::LotPtr lot = targetOf(selected);
    const bool head = lot->isGroupHead();
    const QString of = head ? QStringLiteral(" the group starting at lot ") : QStringLiteral(" lot ");
    if (!lot->status.isEmpty()) {
        pop(QStringLiteral("/") + lot->lotNo + DL + QStringLiteral("Are you sure you want to undo the '") +
            lot->status + QStringLiteral("' status of") + of + lot->lotNo + QStringLiteral("?") + DL);
        return;
    }
    const double high = Utils::getdouble(lot->highBid);
    if (Utils::notZero(high) && !lot->highBidder.isEmpty()) {
        pop(QStringLiteral("&") + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL +
            QStringLiteral("Are you sure you want to undo the highest bid (") + Utils::splitDoubleNZ(high) +
            QStringLiteral(" from ") + lot->highBidder + QStringLiteral(") for") +
            (head ? QStringLiteral(" the group starting at lot ") : QStringLiteral(" lot ")) + lot->lotNo +
            QStringLiteral("?") + DL);
    }
}

void PanelLots::doLotDetails()
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot) {
        pop(QStringLiteral("LInvalid lot number."));
        return;
    }
    host.popDocument(QStringLiteral("lots/") + lot->html + QStringLiteral("?RESIZE") +
                     Utils::decimal(host.nowMs()));
}

void PanelLots::doAddLot()
{
    const QString q = host.auctioneerName() + DL + host.auctioneerPassword() + DL +
                      Utils::decimal(host.serverBasePort()) + DL;
    host.popDocumentWithPassword(QStringLiteral("auctioneer/addlots.htm?") + formEncoded(q));
}

void PanelLots::doLotAction()
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot) {
        pop(QStringLiteral("LInvalid lot number."));
        return;
    }
    host.openLotActionDialog(lot->lotNo);
}

void PanelLots::doEditLot()
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot) {
        pop(QStringLiteral("LInvalid lot number."));
        return;
    }
    send(QChar(Opcodes::lotData) + lot->lotNo);
}

// ---------------------------------------------------------------------------------------------
// Keys on the offers list

bool PanelLots::keyUp(int key)
{
    Data &d = host.data();
    auto lock = d.lock();
    switch (key) {
    case Qt::Key_Delete:
        deleteSelectedOffer();
        return true;
    case Qt::Key_I:
        showOfferBidder();
        return true;
    case Qt::Key_A:
        changeOfferBidderStatus(QStringLiteral("A"));
        return true;
    case Qt::Key_G:
        changeOfferBidderStatus(QStringLiteral("G"));
        return true;
    default:
        return false;
    }
}

void PanelLots::deleteSelectedOffer()
{
    const Data::LotPtr lot = getSelectedLot();
    if (!lot) {
        pop(QStringLiteral("LInternal error: no lot selected."));
        return;
    }
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size()) {
        pop(QStringLiteral("L\nYou must select an offer in the list before deleting it."));
        return;
    }
    const OfferRow &offer = offerRows.at(row);
    if (offer.amount <= 0) {
        pop(QStringLiteral("LInternal error: the selected offer amount is invalid: ") + offer.amountText);
        return;
    }
    const QString data = lot->lotNo + DL + offer.bidder + DL + Utils::numberText(offer.amount) + DL;
    if (!host.confirmDeleteOffer()) {
        host.deleteOffer(data);
        return;
    }
    pop(QStringLiteral("!") + data + QStringLiteral("Are you sure you want to delete offer ") +
        Utils::removeZeroFraction(Utils::splitDouble(offer.amount)) + QStringLiteral(" from ") +
        offer.bidder + QStringLiteral(" on lot ") + lot->lotNo + QStringLiteral(" ?") + DL);
}

void PanelLots::showOfferBidder()
{
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size())
        return;
    const QString name = offerRows.at(row).bidder;
    host.showBidderInUsersPages(name, host.data().isInternetBidder(name));
}

void PanelLots::changeOfferBidderStatus(const QString &status)
{
    const int row = liOffers->getSelectedIndex();
    if (row < 0 || row >= offerRows.size())
        return;
    const QString name = offerRows.at(row).bidder;
    const Data::BidderPtr bidder = host.data().getBidderData(name);
    if (!bidder || bidder->status == status)
        return;
    const QString question = status == QLatin1String("A")
                                 ? QStringLiteral("Approve the following bidder ?\n\n")
                                 : QStringLiteral("Make the following bidder a Guest ?\n\n");
    host.askYesNo(QStringLiteral("Confirm status change for bidder ") + name,
                  question + host.bidderInformation(name), QStringLiteral("changeBidderStatus"),
                  QChar(Opcodes::changeBidderStatus) + name + DL + bidder->password + DL + status + DL +
                      QStringLiteral("no") + DL);
}
