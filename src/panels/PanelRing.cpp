#include "PanelRing.h"
#include "Look.h"

#include "AutoImgScrollThread.h"
#include "CountDownThread.h"
#include "Data.h"
#include "ImgMgr.h"
#include "IncMap.h"
#include "List3.h"
#include "Lot.h"
#include "Opcodes.h"
#include "PanelControl.h"
#include "PanelImage.h"
#include "RingHost.h"
#include "RingRules.h"
#include "SellSamePriceDialogThread.h"
#include "Tabs.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>

namespace {
void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The box and its captions only: the text fields and the list inside keep their own colours.
void setBoxBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor background(const QWidget *w)
{
    return w->palette().color(QPalette::Window);
}

const QString ON_SITE = QStringLiteral("On Site");

// The updates after which the lot is in another state, so the amounts typed for the old one are dropped.
bool changesLotState(char16_t code)
{
    static const QList<char16_t> clearing = {Opcodes::auctionState,
                                             Opcodes::startSellingOneLot,
                                             Opcodes::lotSOLD,
                                             Opcodes::lotSOLD2,
                                             Opcodes::lotSoldChoiceLot,
                                             Opcodes::lotSold2ChoiceLot,
                                             Opcodes::lotSoldChoiceLotMultiBuyers,
                                             Opcodes::lotSold2ChoiceLotMultiBuyers,
                                             Opcodes::lotPASS,
                                             Opcodes::undoLotStatus,
                                             Opcodes::undoLotBid,
                                             Opcodes::removeLot};
    return clearing.contains(code);
}
} // namespace

PanelRing::PanelRing(QWidget *parent, RingHost &hostRef, bool inApplication, int contentHeight)
    : QWidget(parent), font2(Look::arial(12, true)), font3(Look::arial(12, false, true)),
      font4(Look::arial(12)), font5(Look::arial(10)), font6(Look::arial(9)), host(hostRef),
      bgColor(hostRef.colorMainBG()), fgColor(hostRef.colorMainFG())
{
    const int height = inApplication ? contentHeight - 35 : contentHeight;
    if (inApplication)
        setGeometry(5, 30, RING_WIDTH, height);
    else
        setGeometry(0, 0, RING_WIDTH, height);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgColor);
    pal.setColor(QPalette::WindowText, fgColor);
    setPalette(pal);
    setFont(font4);

    auto label = [this](const QString &text, int x, int y, int w, int h,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(x, y, w, h);
        l->setAlignment(align);
        l->setFont(font4);
        return l;
    };
    auto button = [this](const QString &text, int x, int y, int w, int h, QWidget *owner = nullptr) {
        auto *b = new QPushButton(text, owner ? owner : this);
        b->setGeometry(x, y, w, h);
        b->setFont(font4);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto field = [this](int x, int y, int w, int h, QWidget *owner = nullptr) {
        auto *f = new QLineEdit(owner ? owner : this);
        f->setGeometry(x, y, w, h);
        f->setFont(font4);
        // Right-clicks belong to the ring (SELL / Next); no menu of the field's own.
        f->setContextMenuPolicy(Qt::NoContextMenu);
        connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
        return f;
    };
    auto checkBox = [this](const QString &text, int x, int y, int w, int h) {
        auto *c = new QCheckBox(text, this);
        c->setGeometry(x, y, w, h);
        c->setFont(font4);
        c->setFocusPolicy(Qt::NoFocus);
        connect(c, &QCheckBox::clicked, this, [this, c] { action(c); });
        return c;
    };
    auto list = [this](int usage, int x, int y, int w, int h) {
        auto *l = new List3(0, false, usage, false, this);
        l->reshape(x, y, w, h);
        connect(l, &ListSS::listEvent, this, [this](QWidget *source, int id, int row) {
            if (id == ListSS::LIST_SELECT)
                action(source, row);
        });
        return l;
    };

    // Lot number, quantity, choice and participants (y 7).
    lblLotNo = label(QString(), 10, 7, 150, 20);
    lblLotNo->setFont(font2);
    lblSellingRing = label(QStringLiteral("Selling Ring"), 180, 7, 150, 20, Qt::AlignCenter);
    lblSellingRing->setFont(font2);
    lblQty = label(QStringLiteral("Qty"), 160, 7, 28, 20, Qt::AlignRight | Qt::AlignVCenter);
    tfQty = field(190, 7, 45, 20);
    cbxPriceEach = checkBox(QStringLiteral("Each"), 238, 7, 52, 20);
    cbxQtyChoice = checkBox(QStringLiteral("Choice"), 290, 7, 62, 20);
    lblChoiceMin = label(QStringLiteral("Min."), 352, 7, 30, 20);
    tfQtyChoiceMin = field(382, 7, 35, 20);
    lblQtyChoiceMin = label(QString(), 418, 7, 30, 20);
    cbxQtyChoice->hide();
    lblChoiceMin->hide();
    tfQtyChoiceMin->hide();
    lblQtyChoiceMin->hide();
    lblNbBidders = label(QString(), 380, 7, 122, 20, Qt::AlignRight | Qt::AlignVCenter);
    cbxPriceEach->hide();

    // Title and separator.
    lblTitle = label(QString(), 10, 29, RING_WIDTH - 20, 20);
    lblLine = label(QString(), 5, 50, RING_WIDTH - 10, 2);
    setBackground(lblLine, fgColor);

    // Time left, NAO and reserve (y 53).
    btTimeLeft = button(QStringLiteral("Time Left"), 10, 53, 70, 15);
    btTimeLeft->setFont(font5);
    lblTimeLeftText = label(QString(), 82, 53, 70, 15);
    lblTimeLeft = label(QString(), 155, 53, 80, 15);
    lblTimeLeft->setFont(font2);
    Look::setForeground(lblTimeLeft, Qt::red);
    setBackground(lblTimeLeft, Qt::white);
    setBackground(lblTimeLeftText, Qt::white);
    lblTimeLeftText->hide();
    lblTimeLeft->hide();
    cdThread = new CountDownThread(false, this, lblTimeLeftText, lblTimeLeft, true, this);
    btNAO = button(QStringLiteral("NAO"), 240, 53, 45, 15);
    btNAO->setFont(font5);
    lblReserveAmount = label(QString(), 288, 53, 112, 15, Qt::AlignRight | Qt::AlignVCenter);
    tfReserveAmount = field(402, 53, 50, 15);
    lblReserveAmountInitial = label(QString(), 455, 53, 50, 15);

    // Captions of the lists (y 69).
    lblBids = label(QStringLiteral("Bids"), 10, 69, 60, 15);
    lblBids->setFont(font5);
    btSendMessWithNeedResponse = button(QStringLiteral("Send message"), 75, 69, 95, 15);
    btSendMessWithNeedResponse->setFont(font5);
    btMousesOverBidButtons = button(QString(), 175, 69, 40, 15);
    btMousesOverBidButtons->setFont(font5);
    cbxOffers = checkBox(QString(), 330, 69, 20, 15);
    cbxOffers->setChecked(true);
    btOffers = button(QStringLiteral("Offers"), 352, 69, 60, 15);
    btOffers->setFont(font5);

    // Bids and offers (y 84).
    lblBidAlert = label(QString(), 5, 84, 4, 66);
    setBackground(lblBidAlert, bgColor);
    liHighBidders = list(List3::USAGE_BIDS, 10, 84, 230, 66);
    btOffer2BidList = button(QStringLiteral("<--"), 245, 107, 30, 20);
    btOffer2BidList->hide(); // until the offers list has an offer
    liOffers = list(List3::USAGE_OFFERS, 280, 84, 220, 66);
    liMousesOverBidButtons = list(List3::USAGE_BIDS, 280, 84, 220, 66);
    liMousesOverBidButtons->setBackground(Qt::yellow);
    liMousesOverBidButtons->hide();
    lblOfferAlert = label(QString(), 501, 84, 4, 66);
    setBackground(lblOfferAlert, bgColor);

    // Call, sell, pass and next (y 153).
    const int bw = (RING_WIDTH - 20 - 3 * 5) / 4;
    bt123 = button(QStringLiteral("Once"), 10, 153, bw, 26);
    btSell = button(QStringLiteral("SELL"), 10 + (bw + 5), 153, bw, 26);
    cbxAllowMultiBuyers =
        checkBox(QStringLiteral("Multi-Buyers"), 10 + (bw + 5) + bw / 2, 153, bw - bw / 2, 26);
    cbxAllowMultiBuyers->setChecked(true);
    cbxAllowMultiBuyers->setFont(font6);
    cbxAllowMultiBuyers->hide();
    btPass = button(QStringLiteral("PASS"), 10 + 2 * (bw + 5), 153, bw, 26);
    btNext = button(QStringLiteral("Next"), 10 + 3 * (bw + 5), 153, bw, 26);
    btSell->setFont(font2);
    btPass->setFont(font2);

    // Floor-bid box and closed-lot box.
    r1 = QRect(9, 187, RING_WIDTH - 19, 43);
    rect1Panel = new QWidget(this);
    rect1Panel->setGeometry(r1.adjusted(1, 1, -1, -1));
    setBoxBackground(rect1Panel, bgColor);
    auto inner = [&](QLabel *l) {
        l->setParent(rect1Panel);
        return l;
    };
    lblOnSite = inner(label(QStringLiteral("OnSite"), 5, 11, 45, 20));
    tfOnSiteAmount = field(52, 11, 80, 20, rect1Panel);
    lblBuyerNo = inner(label(QStringLiteral("Buyer"), 136, 11, 40, 20));
    tfBuyerNo = field(178, 11, 50, 20, rect1Panel);
    btOnSiteBid = button(QStringLiteral("Bid"), 232, 11, 40, 20, rect1Panel);
    lblBidOnBehalf = inner(label(QStringLiteral("Bid on behalf of"), 276, 11, 100, 20));
    cbBiddersBehalf = new QComboBox(rect1Panel);
    cbBiddersBehalf->setGeometry(378, 11, 62, 20);
    cbBiddersBehalf->setFocusPolicy(Qt::NoFocus);
    btBehalf = button(QStringLiteral("Bid"), 444, 11, 40, 20, rect1Panel);
    rect2Panel = new QWidget(this);
    rect2Panel->setGeometry(r1.adjusted(1, 1, -1, -1));
    setBackground(rect2Panel, bgColor);
    lblSoldOrPass = label(QString(), 0, 0, r1.width() - 2, 20, Qt::AlignCenter);
    lblSoldOrPass->setParent(rect2Panel);
    lblSoldOrPass->setFont(font2);
    tfQtyChoiceSpecifyQty = field(330, 21, 60, 18, rect2Panel);
    lblSpecifyOnSiteBuyer = label(QString(), 5, 21, 320, 18, Qt::AlignRight | Qt::AlignVCenter);
    lblSpecifyOnSiteBuyer->setParent(rect2Panel);
    tfSpecifyOnSiteBuyer = field(394, 21, 90, 18, rect2Panel);
    tfQtyChoiceSpecifyQty->hide();
    lblSpecifyOnSiteBuyer->hide();
    tfSpecifyOnSiteBuyer->hide();
    rect2Panel->hide();

    btSendStandardMess = button(QStringLiteral("Welcome"), 10, 233, RING_WIDTH - 20, 20);
    btDummy = button(QStringLiteral("Dummy"), 0, 0, 10, 10);
    btDummy->hide();

    // The tab bar with the control and image pages.
    // The control panel needs 272 pixels: the tab bar follows the Welcome button closely.
    tabs = new Tabs(this, 2, 5, 255, RING_WIDTH - 10, 20);
    r2 = QRect(5, 275, RING_WIDTH - 10, height - 275 - 3);
    panelControl = new PanelControl(
        this, [this](QObject *target, int row) { return action(target, row); }, hostRef.data().useOffers);
    panelControl->setGeometry(r2);
    panelImage = new PanelImage(this, hostRef, r2);
    tabs->addTab(QStringLiteral("Controls"), panelControl);
    tabs->addTab(QStringLiteral("Image"), panelImage);
    tabs->showPanel(panelControl);

    installFilters(this);

    autoImgScrollThread = std::make_unique<AutoImgScrollThread>(
        this, [this] { press(panelControl->btNextImage); }, 3000);
    autoImgScrollThread->start();
}

PanelRing::~PanelRing()
{
    delete sellSamePriceDialog.data();
    autoImgScrollThread.reset();
    cdThread->stopThread();
}

void PanelRing::installFilters(QWidget *root)
{
    root->installEventFilter(this);
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            installFilters(w);
    }
}

// ---------------------------------------------------------------------------------------------
// Painting

void PanelRing::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect clip = event->rect();
    if (r2.contains(clip))
        return;
    if (!r1.contains(clip)) {
        p.fillRect(rect(), bgColor);
        QPen frame(Qt::black);
        frame.setWidth(3);
        p.setPen(frame);
        p.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    p.setPen(fgColor);
    p.drawRect(r1);
}

// ---------------------------------------------------------------------------------------------
// Action entry

bool PanelRing::action(QObject *target, int row)
{
    RingActionMonitor::Scope busy(monitor);
    return action2(target, row);
}

bool PanelRing::press(QPushButton *button)
{
    if (!button || !button->isEnabled())
        return false;
    return action(button);
}

bool PanelRing::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
        t == QEvent::MouseButtonDblClick) {
        auto *me = static_cast<QMouseEvent *>(event);
        const Qt::MouseButton b = me->button();
        if (b != Qt::RightButton && b != Qt::MiddleButton)
            return QWidget::eventFilter(watched, event);
        if (t != QEvent::MouseButtonRelease)
            return true;
        if (b == Qt::MiddleButton && bt123->isEnabled()) {
            action(bt123);
        } else if (b == Qt::RightButton && btSell->isEnabled() && btSell->isVisible()) {
            action(btSell);
        } else if (b == Qt::RightButton && btNext->isEnabled() && btNext->isVisible()) {
            action(btNext);
        } else {
            // Otherwise the release presses the button under the mouse; over anything else (a field,
            // a list, a label) there is no press to make.
            auto *button = qobject_cast<QPushButton *>(watched);
            if (button && button->isEnabled() && button->isVisible())
                action(button);
        }
        return true;
    }
    if (t == QEvent::KeyRelease && watched == liOffers &&
        keyUp(watched, static_cast<QKeyEvent *>(event)->key()))
        return true;
    if ((t == QEvent::KeyPress || t == QEvent::KeyRelease) && watched == panelControl->tfIncAmount) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Delete && (ke->modifiers() & Qt::ControlModifier)) {
            // The press would let the field delete a word first; the release removes the amount.
            if (t == QEvent::KeyRelease) {
                RingActionMonitor::Scope busy(monitor);
                doIncFieldDelete();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool PanelRing::action2(QObject *target, int row)
{
    PanelControl *pc = panelControl;
    if (target == btNext)
        doNext(false);
    else if (target == pc->btSkipLot)
        doNext(true);
    else if (target == btSell)
        doSell();
    else if (target == btPass || target == pc->btPassPlus)
        doPass();
    else if (target == pc->btUndo || target == pc->btUndoPlus)
        doUndo();
    else if (target == pc->btEdit)
        doEdit();
    else if (target == tfReserveAmount)
        doReserve();
    else if (target == tfQty)
        doQty(true);
    else if (target == cbxPriceEach)
        doQty(false);
    else if (target == pc->cbxStopBids)
        doStopBids();
    else if (target == pc->cbxConditionalSale)
        doConditional();
    else if (target == btOnSiteBid || target == tfOnSiteAmount || target == tfBuyerNo ||
             ((target == pc->tfAskingAmount || target == pc->tfIncAmount) &&
              Utils::trim(static_cast<QLineEdit *>(target)->text()).isEmpty()))
        doFloorBid(); // Enter in the control panel's empty asking or increment field bids too
    else if (target == pc->tfAskingAmount)
        doAskingField();
    else if (target == pc->btDecAsking)
        doNewAsk();
    else if (target == pc->tfIncAmount)
        doIncField();
    else if (target == pc->liIncrement)
        doIncList(row);
    else if (target == pc->cbxReplaceInc || target == pc->cbxRemoveInc || target == pc->cbxReplaceInc2)
        doIncOption(static_cast<QCheckBox *>(target));
    else if (target == pc->cbxUseIncMap)
        doUseIncMap();
    // Bids, offers and calls.
    else if (target == pc->liAsking)
        doAskingListBid(row);
    else if (target == pc->btOnSitePriority || target == pc->btOnSitePriorityPlus)
        doPriority();
    else if (target == btBehalf)
        doBehalfBid();
    else if (target == btOffer2BidList)
        doOfferBid(true);
    else if (pc->btOffer2Bid && target == pc->btOffer2Bid)
        doOfferBid(false);
    else if (target == liOffers)
        doOfferSelected(row);
    else if (target == liHighBidders)
        doBidsListSelected(row);
    else if (target == liMousesOverBidButtons)
        doMouseOverSelected(row);
    else if (target == bt123 || target == pc->bt123Plus)
        doCall();
    else if (target == btMousesOverBidButtons)
        doClearMouseOver();
    else if (target == btOffers)
        doShowOffers();
    else if (target == cbxOffers)
        doOffersBox();
    // Messages, time left, not-online sale and lot images.
    else if (target == btSendStandardMess || target == pc->btSendMessage)
        doStandardMessage();
    else if (target == btSendMessWithNeedResponse)
        doSendMessage();
    else if (target == btTimeLeft)
        doTimeLeft();
    else if (target == btNAO)
        doNAO();
    else if (target == pc->liImages)
        doImageRow(row);
    else if (target == pc->btNextImage)
        doNextImage();
    else if (target == pc->cbxScrollImages)
        doScrollImages();
    // Choice lots, quantity-choice lots and buyer replacement.
    else if (target == tfQtyChoiceSpecifyQty)
        doQtyChoiceSpecifyQty();
    else if (target == tfSpecifyOnSiteBuyer)
        doSpecifyOnSiteBuyer();
    else if (target == cbxAllowMultiBuyers)
        doAllowMultiBuyers();
    else if (target == tfQtyChoiceMin)
        doQtyChoiceMin(true);
    else if (target == cbxQtyChoice)
        doQtyChoiceMin(false);
    else
        return false;
    return true;
}

bool PanelRing::send(const QString &message)
{
    if (!Utils::isConvertibleToUTF(message)) {
        host.popDialog(QStringLiteral("LThe request is too long to be sent to the server."));
        return false;
    }
    return host.writeToServer(message);
}

std::shared_ptr<Lot> PanelRing::currentLot() const
{
    Data &d = host.data();
    auto lock = d.lock();
    return d.inRange(d.currLotIdx) ? d.vtLots.at(d.currLotIdx) : nullptr;
}

QString PanelRing::amountText(double x) const
{
    return Utils::splitDouble(x);
}

// ---------------------------------------------------------------------------------------------
// Next, Skip, SELL, PASS, Undo, Edit

std::shared_ptr<Lot> PanelRing::getNextSellableLot()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(d.currLotIdx))
        return nullptr;
    return getNextSellableLot(d.vtLots.at(d.currLotIdx).get(), d.currLotIdx);
}

std::shared_ptr<Lot> PanelRing::getNextSellableLot(const Lot *lot, int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int k = RingRules::nextSellableLotIndex(d, lot, index);
    return k >= 0 ? d.vtLots.at(k) : nullptr;
}

void PanelRing::doNext(bool skip)
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto current = currentLot();
    if (!skip && current && current->status.isEmpty())
        return;
    const auto next = getNextSellableLot();
    if (!next) {
        host.popDialog(QStringLiteral("LThere is no next lot that is sellable."));
        return;
    }
    if (!d.inRange(d.getIndexForLot(next->lotNo))) {
        host.popDialog(QStringLiteral("LInvalid lot number: ") + next->lotNo);
        return;
    }
    btNextLotNo = next->lotNo;
    send(QString(Opcodes::startSellingOneLot) + next->lotNo);
}

bool PanelRing::isSellChoice(const Lot &lot) const
{
    return lot.isChoiceLot() || lot.isQtyChoiceOneLot();
}

bool PanelRing::tooSoonAfterInternetBid(const Lot &lot, const QString &action)
{
    Data &d = host.data();
    const QString bidder = Utils::trim(lot.highBidder);
    if (!RingRules::withinOneSecondOfInternetBid(
            host.robotBidder(), !bidder.isEmpty() && d.isInternetBidder(bidder), d.lastBidTime, host.nowMs()))
        return false;
    host.popDialog(QStringLiteral("L\nYou can't ") + action +
                   QStringLiteral(" a lot during the 1 second following the arrival of an Internet bid."));
    return true;
}

void PanelRing::doSell()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    const QChar code =
        panelControl->cbxConditionalSale->isChecked() ? QChar(Opcodes::lotSOLD2) : QChar(Opcodes::lotSOLD);
    if (tooSoonAfterInternetBid(*lot, QStringLiteral("sell")))
        return;
    if (host.isDemo()) {
        const double high = Utils::getdouble(lot->highBid);
        const double reserve = Utils::getdouble(lot->reserve);
        if (Utils::less(high, reserve)) {
            host.popWideMessageOK(
                QStringLiteral("The High Bid (") + Utils::splitDoubleNZ(high) +
                QStringLiteral(") being less than the reserve amount (") + Utils::splitDoubleNZ(reserve) +
                QStringLiteral("), you cannot make the sale unless you:\nlower the reserve "
                               "amount\nor\nuse the \"(SELL)\" conditional sale button below."));
            return;
        }
    }
    if (isSellChoice(*lot)) {
        doSellChoice(*lot);
        return;
    }
    send(code + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL);
}

void PanelRing::doPass()
{
    if (!btPass->isEnabled())
        return;
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    if (tooSoonAfterInternetBid(*lot, QStringLiteral("pass")))
        return;
    send(QChar(Opcodes::lotPASS) + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL);
}

void PanelRing::doUndo()
{
    const auto lot = currentLot();
    if (!lot)
        return;
    if (!lot->status.isEmpty()) {
        host.popDialog(QStringLiteral("/") + lot->lotNo + DL +
                       QStringLiteral("Are you sure you want to undo the '") + lot->status +
                       QStringLiteral("' status of lot ") + lot->lotNo + QStringLiteral("?") + DL);
        return;
    }
    const double high = Utils::getdouble(lot->highBid);
    if (Utils::notZero(high) && !lot->highBidder.isEmpty()) {
        host.popDialog(QStringLiteral("&") + lot->lotNo + DL + lot->highBid + DL + lot->highBidder + DL +
                       QStringLiteral("Are you sure you want to undo the highest bid (") + amountText(high) +
                       QStringLiteral(" from ") + lot->highBidder + QStringLiteral(") for lot ") +
                       lot->lotNo + QStringLiteral("?") + DL);
    }
}

void PanelRing::doEdit()
{
    if (const auto lot = currentLot())
        send(QChar(Opcodes::lotData) + lot->lotNo);
}

void PanelRing::doReserve()
{
    const QString text = Utils::trim(tfReserveAmount->text());
    const double reserve = Utils::unsplitDouble(text);
    if (reserve < 0) {
        host.popDialog(QStringLiteral("LInvalid Reserve amount: ") + text);
        return;
    }
    const auto lot = currentLot();
    if (!lot)
        return;
    tfReserveAmount->clear();
    send(QChar(Opcodes::reserveUpdate) + lot->lotNo + DL + Utils::numberText(reserve));
}

void PanelRing::doQty(bool fromEnter)
{
    const auto lot = currentLot();
    if (!lot)
        return;
    const QString text = Utils::trim(tfQty->text());
    const QString each = cbxPriceEach->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    if (!fromEnter && text.isEmpty()) {
        send(QChar(Opcodes::updateQtyAndEach) + lot->lotNo + DL + lot->qty + DL + each + DL);
        return;
    }
    const double qty = Utils::unsplitAmountDouble(text);
    const bool invalid = Utils::nbDec() > 0 ? Utils::lessOrEqualZero(qty) : Utils::less(qty, 1.0);
    if (invalid) {
        host.popDialog(QStringLiteral("LInvalid Quantity: ") + text);
        tfQty->setFocus();
        return;
    }
    if (fromEnter && cbxPriceEach->isChecked() && cbxQtyChoice->isVisible() && cbxQtyChoice->isChecked() &&
        Utils::greater(lot->qtyChoiceMin, qty)) {
        host.popDialog(
            QStringLiteral("LWarning: the quantity you specified (") + Utils::splitDoubleNZ(qty) +
            QStringLiteral(") is less than the Quantity Choice Min qty (") +
            Utils::splitDoubleNZ(lot->qtyChoiceMin) +
            QStringLiteral(").\n\nChange not made.\n\nPlease lower the Minimum for the Qty Choice."));
        tfQtyChoiceMin->setFocus();
        tfQty->clear();
        return;
    }
    tfQty->clear();
    send(QChar(Opcodes::updateQtyAndEach) + lot->lotNo + DL + Utils::numberText(qty) + DL + each + DL);
}

void PanelRing::doStopBids()
{
    send(QChar(Opcodes::stopBids) +
         (panelControl->cbxStopBids->isChecked() ? QStringLiteral("true") : QStringLiteral("false")));
}

void PanelRing::doConditional()
{
    const auto lot = currentLot();
    if (lot && lot->status.isEmpty())
        setSellCaption(*lot);
}

void PanelRing::setSellCaption(const Lot &lot)
{
    const bool conditional = panelControl->cbxConditionalSale->isChecked();
    if (!lot.isChoiceLotNoWinnerYet() && !lot.isQtyChoiceNoWinnerYet())
        btSell->setText(conditional ? QStringLiteral("(SELL)") : QStringLiteral("SELL"));
    else
        btSell->setText(conditional ? QStringLiteral("(Choose)") : QStringLiteral("Choose"));
}

// ---------------------------------------------------------------------------------------------
// Asking and increments

void PanelRing::doAskingField()
{
    PanelControl *pc = panelControl;
    const QString text = Utils::trim(pc->tfAskingAmount->text());
    const double asking = Utils::unsplitDouble(text);
    if (Utils::lessOrEqualZero(asking)) {
        host.popDialog(QStringLiteral("LInvalid Asking amount: ") + text +
                       QStringLiteral(".\nIt must be a valid non zero number."));
        return;
    }
    const auto lot = currentLot();
    if (!lot)
        return;
    const double high = Utils::getdouble(lot->highBid);
    if (high < 0) {
        host.popDialog(QStringLiteral("LInternal error: current high bid is invalid: ") + lot->highBid);
        return;
    }
    if (!Utils::greater(asking, high)) {
        host.popDialog(QStringLiteral("LAsking amount must be greater than current high bid."));
        return;
    }
    pc->tfAskingAmount->clear();
    send(QChar(Opcodes::askingUpdate) + lot->lotNo + DL + Utils::numberText(asking));
}

void PanelRing::doNewAsk()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    const double asking = Utils::getdouble(lot->asking);
    if (asking < 0) {
        host.popDialog(QStringLiteral("LInternal error: invalid Asking amount: ") + lot->asking);
        return;
    }
    double lowered;
    if (d.incMap && d.incMap->enableIncMap && d.incMap->useIncMap) {
        lowered = d.incMap->getPreviousValidAsking(asking);
        if (Utils::lessOrEqualZero(lowered)) {
            host.popDialog(QStringLiteral("LInternal error: invalid asking amount: ") +
                           Utils::numberText(lowered));
            return;
        }
    } else {
        const double inc = Utils::getdouble(lot->askingInc);
        if (inc < 0) {
            host.popDialog(QStringLiteral("LInternal error: invalid Increment amount: ") + lot->askingInc);
            return;
        }
        lowered = asking - inc;
    }
    const double high = Utils::getdouble(lot->highBid);
    if (high < 0) {
        host.popDialog(QStringLiteral("LInternal error: current high bid is invalid: ") + lot->highBid);
        return;
    }
    if (!Utils::greater(lowered, high)) {
        host.popDialog(
            QStringLiteral("LCant't decrement Asking amount, it would make it less than the current high "
                           "bid."));
        return;
    }
    panelControl->tfAskingAmount->clear();
    send(QChar(Opcodes::askingUpdate) + lot->lotNo + DL + Utils::numberText(lowered));
}

bool PanelRing::readLotAmounts(const Lot &lot, double &h, double &a, double &i)
{
    h = Utils::getdouble(lot.highBid);
    a = Utils::getdouble(lot.asking);
    i = Utils::getdouble(lot.askingInc);
    if (h < 0) {
        host.popDialog(QStringLiteral("LInternal error: invalid High Bid amount: ") + lot.highBid);
        return false;
    }
    if (a < 0) {
        host.popDialog(QStringLiteral("LInternal error: invalid Asking amount: ") + lot.asking);
        return false;
    }
    if (i < 0) {
        host.popDialog(QStringLiteral("LInternal error: invalid Increment amount: ") + lot.askingInc);
        return false;
    }
    return true;
}

void PanelRing::applyIncrementNoOption(const Lot &lot, double h, double a, double i, double v)
{
    const RingRules::IncDecision d = RingRules::incrementDecision(h, a, i, v);
    switch (d.kind) {
    case RingRules::IncKind::SetAsking:
        send(QChar(Opcodes::askingUpdate) + lot.lotNo + DL + Utils::numberText(d.asking));
        break;
    case RingRules::IncKind::OpeningFloorBid:
        send(QChar(Opcodes::placeBidOnSite2) + lot.lotNo + DL + lot.asking + DL + ON_SITE + DL +
             Utils::numberText(d.asking) + DL + Utils::numberText(d.increment) + DL);
        break;
    case RingRules::IncKind::LowerAsking:
        send(QChar(Opcodes::askingAndIncUpdate) + lot.lotNo + DL + Utils::numberText(d.asking) + DL +
             Utils::numberText(d.increment));
        break;
    case RingRules::IncKind::CannotDecrement:
        host.popDialog(QStringLiteral("LNothing to do, the Asking amount cannot be decremented by ") +
                       Utils::splitDoubleNZ(v));
        break;
    case RingRules::IncKind::Nothing:
        break;
    }
}

bool PanelRing::incFieldAmount(const QString &text, double &amount)
{
    amount = Utils::unsplitDouble(text);
    if (!Utils::lessOrEqualZero(amount))
        return true;
    host.popDialog(QStringLiteral("LInvalid Increment amount: ") + text +
                   QStringLiteral(".\nIt must be a valid non zero number."));
    return false;
}

void PanelRing::doIncField()
{
    PanelControl *pc = panelControl;
    const QString text = Utils::trim(pc->tfIncAmount->text());
    if (text.isEmpty())
        return;
    double v = 0;
    if (!incFieldAmount(text, v))
        return;
    pc->tfIncAmount->clear();
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot) {
        host.popDialog(QStringLiteral("LInternal error: current lot index is out of range."));
        return;
    }
    double h, a, i;
    if (!readLotAmounts(*lot, h, a, i))
        return;
    const bool added = addIncrementToTable(v);
    if (added && !pc->cbxReplaceInc2->isChecked() && !pc->cbxReplaceInc->isChecked())
        refillIncList();
    if (pc->cbxReplaceInc2->isChecked()) {
        send(QChar(Opcodes::askingAndIncUpdate) + lot->lotNo + DL + Utils::numberText(h + v) + DL +
             Utils::numberText(v));
        refillIncList();
    } else if (pc->cbxReplaceInc->isChecked()) {
        send(QChar(Opcodes::incUpdate) + lot->lotNo + DL + Utils::numberText(v));
        pc->cbxReplaceInc->setChecked(false);
        refillIncList();
    } else {
        applyIncrementNoOption(*lot, h, a, i, v);
    }
}

void PanelRing::doIncFieldDelete()
{
    PanelControl *pc = panelControl;
    const QString text = Utils::trim(pc->tfIncAmount->text());
    double v = 0;
    if (!incFieldAmount(text, v))
        return;
    if (!delIncrementFromTable(v)) {
        host.popDialog(QStringLiteral("LCannot delete specified value from table of increments: ") + text +
                       QStringLiteral(" is not part of table."));
        return;
    }
    refillIncList();
    pc->tfIncAmount->clear();
}

void PanelRing::doIncList(int row)
{
    PanelControl *pc = panelControl;
    if (row < 0 || row >= pc->liIncrement->countItems())
        return;
    QString item = Utils::trim(pc->liIncrement->getItem(row));
    if (item.isEmpty())
        return;
    if (item.endsWith(QLatin1Char('-')))
        item = Utils::trim(item.left(item.size() - 1));
    const double v = Utils::unsplitDouble(item);
    if (v < 0) {
        host.popDialog(
            QStringLiteral("LInternal error: the clicked Increment amount is not a valid number."));
        return;
    }
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot) {
        host.popDialog(QStringLiteral("LInternal error: current lot index is out of range."));
        return;
    }
    double h, a, i;
    if (!readLotAmounts(*lot, h, a, i))
        return;
    if (pc->cbxRemoveInc->isChecked()) {
        if (!delIncrementFromTable(v)) {
            host.popDialog(QStringLiteral("LCannot delete specified value from table of increments: ") +
                           item + QStringLiteral(" is not part of table."));
            return;
        }
        refillIncList();
    } else if (pc->cbxReplaceInc->isChecked()) {
        send(QChar(Opcodes::incUpdate) + lot->lotNo + DL + Utils::numberText(v));
        pc->cbxReplaceInc->setChecked(false);
    } else if (pc->cbxReplaceInc2->isChecked()) {
        if (v == i && Utils::greaterThanZero(a) && Utils::greaterThanZero(i))
            send(QChar(Opcodes::placeBidOnSite2) + lot->lotNo + DL + lot->asking + DL + ON_SITE + DL +
                 Utils::numberText(a + v) + DL + Utils::numberText(v) + DL);
        else
            send(QChar(Opcodes::askingAndIncUpdate) + lot->lotNo + DL + Utils::numberText(h + v) + DL +
                 Utils::numberText(v));
    } else {
        applyIncrementNoOption(*lot, h, a, i, v);
    }
}

void PanelRing::doIncOption(QCheckBox *box)
{
    PanelControl *pc = panelControl;
    if (box->isChecked()) {
        for (QCheckBox *other : {pc->cbxReplaceInc, pc->cbxRemoveInc, pc->cbxReplaceInc2})
            if (other != box)
                other->setChecked(false);
    } else if (box == pc->cbxRemoveInc) {
        pc->cbxReplaceInc2->setChecked(true);
    }
    refillIncList();
}

void PanelRing::doUseIncMap()
{
    send(QString(QChar(Opcodes::nextOP)) + QChar(Opcodes::changeUseIncMap) +
         (panelControl->cbxUseIncMap->isChecked() ? QStringLiteral("yes") : QStringLiteral("no")));
}

void PanelRing::refillIncList()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    populateIncList(*lot, Utils::getdouble(lot->asking), Utils::getdouble(lot->askingInc),
                    Utils::getdouble(lot->highBid));
}

bool PanelRing::addIncrementToTable(double amount)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString key = amountText(amount);
    if (htIncTable.contains(key))
        return false;
    const auto at = std::lower_bound(incTable.begin(), incTable.end(), amount);
    incTable.insert(at, amount);
    reindexIncTable();
    return true;
}

void PanelRing::reindexIncTable()
{
    htIncTable.clear();
    for (int k = 0; k < incTable.size(); ++k)
        htIncTable.insert(amountText(incTable.at(k)), k);
}

bool PanelRing::delIncrementFromTable(double amount)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString key = amountText(amount);
    const auto it = htIncTable.constFind(key);
    if (it == htIncTable.constEnd())
        return false;
    incTable.removeAt(it.value());
    reindexIncTable();
    return true;
}

void PanelRing::populateAskingList(char16_t code, char16_t subCode, const Lot &, double asking,
                                   double increment, double highBid)
{
    List3 *li = panelControl->liAsking;
    const bool tableSwitch = code == Opcodes::nextOP && subCode == Opcodes::changeUseIncMap;
    if (!tableSwitch && li->countItems() == 10 && asking == listedAsking && increment == listedInc &&
        highBid == listedHigh)
        return;
    listedAsking = asking;
    listedInc = increment;
    listedHigh = highBid;
    Data &d = host.data();
    const IncMap *map = d.incMap && d.incMap->enableIncMap && d.incMap->useIncMap ? d.incMap.get() : nullptr;
    li->clear();
    const QList<double> rows = RingRules::askingList(asking, increment, map);
    if (rows.isEmpty())
        li->addAsking(QStringLiteral("    ?    "));
    for (double x : rows)
        li->addAsking(amountText(x));
    li->select(0);
}

void PanelRing::populateIncList(const Lot &, double, double increment, double)
{
    List3 *li = panelControl->liIncrement;
    li->clear();
    int selected = -1;
    const QString current = amountText(increment);
    for (int k = 0; k < incTable.size(); ++k) {
        const QString text = amountText(incTable.at(k));
        li->addIncrement(text);
        if (text == current)
            selected = k;
    }
    if (selected >= 0) {
        li->select(selected);
        li->makeVisible(selected);
    }
}

// ---------------------------------------------------------------------------------------------
// Display

void PanelRing::setSendMessageButtonState()
{
    Data &d = host.data();
    auto lock = d.lock();
    btSendMessWithNeedResponse->setEnabled(!d.vtBidders.isEmpty() || d.nbRealAuctioneers() >= 2);
}

void PanelRing::rect1PanelSetBackground(const QColor &c)
{
    setBoxBackground(rect1Panel, c);
    for (QLabel *l : {lblOnSite, lblBuyerNo, lblBidOnBehalf})
        setBoxBackground(l, c);
}

void PanelRing::setLabelTextAndFont(QLabel *label, const QString &text)
{
    label->setFont(text.size() > Utils::MAX_INT_LEN ? font5 : font4);
    label->setText(text);
}

void PanelRing::replaceBehalfComboBox()
{
    createBehalfList();
}

void PanelRing::createBehalfList()
{
    Data &d = host.data();
    auto lock = d.lock();
    const QSignalBlocker quiet(cbBiddersBehalf);
    cbBiddersBehalf->clear();
    cbBiddersBehalf->addItems(d.vtOBBidders);
}

void PanelRing::checkIncTableAndTimedAuction()
{
    Data &d = host.data();
    auto lock = d.lock();
    const bool timed = d.timedAuctionSettings && d.timedAuctionSettings->isTimedAuction;
    panelControl->cbxUseIncMap->setEnabled(!timed);
}

void PanelRing::setStateButtonNext()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(d.currLotIdx)) {
        btNext->setEnabled(false);
        btNext->setText(QStringLiteral("Next"));
        return;
    }
    setStateButtonNext(*d.vtLots.at(d.currLotIdx), d.currLotIdx);
}

void PanelRing::setStateButtonNext(const Lot &lot, int index)
{
    if (lot.status.isEmpty()) {
        btNext->setEnabled(false);
        btNext->setText(QStringLiteral("Next"));
        return;
    }
    const auto next = getNextSellableLot(&lot, index);
    if (!next) {
        btNext->setEnabled(false);
        btNext->setText(QStringLiteral("Next"));
        return;
    }
    btNext->setText(QStringLiteral("Next (") + Utils::shrinkLotNo(next->lotNo) + QStringLiteral(")"));
    btNext->setEnabled(true);
}

void PanelRing::setStateButton123(char16_t code)
{
    QPushButton *plus = panelControl->bt123Plus;
    if (code == Opcodes::onceMess) {
        bt123->setText(QStringLiteral("Twice"));
        plus->setText(QStringLiteral("Twice"));
    } else if (code == Opcodes::twiceMess) {
        bt123->setText(QStringLiteral("Last"));
        plus->setText(QStringLiteral("Last"));
    } else if (code == Opcodes::noRegretMess) {
        bt123->setEnabled(false);
        plus->setEnabled(false);
        bt123->setText(QStringLiteral("Once"));
        plus->setText(QStringLiteral("Once"));
    }
}

void PanelRing::positionTimeLeft(int mode)
{
    if (mode == 1) {
        lblTimeLeft->setGeometry(82, 53, 80, 15);
        lblTimeLeftText->setText(QString());
        lblTimeLeftText->hide();
        return;
    }
    // In the gap between the bids list and "<--", centred on the bids list.
    const int x = 10 + 230 + 2;
    const int w = btOffer2BidList->x() + btOffer2BidList->width() - x;
    const int mid = 84 + 66 / 2;
    lblTimeLeftText->setGeometry(x, mid - 16, w, 15);
    lblTimeLeft->setGeometry(x, mid + 1, w, 15);
    lblTimeLeftText->show();
    lblTimeLeft->raise();
    lblTimeLeftText->raise();
}

void PanelRing::flashBidAlert(bool internet, bool forceRed)
{
    QLabel *high = panelControl->lblHighBidAmount;
    if (!internet) {
        setBackground(lblBidAlert, bgColor);
        setBackground(high, Qt::white);
        high->setAutoFillBackground(false);
    } else {
        const QColor c =
            (!forceRed && background(lblBidAlert) == QColor(Qt::red)) ? QColor(Qt::green) : QColor(Qt::red);
        setBackground(lblBidAlert, c);
        setBackground(high, c);
    }
    rect1PanelSetBackground(background(lblBidAlert));
}

void PanelRing::putBidRow(const OneBid &bid, int index, bool replacing)
{
    // The amount, two blanks, the bidder; " *" after the name marks a bid on behalf. The amount list
    // aligns the amount of "amount  bidder"; the mark is added after, so it is not taken for the bidder.
    const QString row =
        Utils::splitDouble(Utils::getdouble(bid.amount)) + QStringLiteral("  ") + bid.bidderName;
    if (replacing)
        liHighBidders->replaceAmountBidder(row, index);
    else
        liHighBidders->addAmountBidder(row, index);
    if (host.data().isInBehalfList(bid.bidderName)) {
        const int at =
            index >= 0 && index < liHighBidders->countItems() ? index : liHighBidders->countItems() - 1;
        liHighBidders->replaceItem(liHighBidders->getItem(at) + QStringLiteral(" *"), at);
    }
}

void PanelRing::fillBids(const Lot &lot)
{
    const ListSS::RefreshHold hold(*liHighBidders);
    liHighBidders->clear();
    for (const OneBid &bid : lot.vtBids)
        putBidRow(bid, -1, false);
    if (liHighBidders->countItems() > 0) {
        liHighBidders->select(0);
        liHighBidders->deselect(0);
    }
}

void PanelRing::displayCurrentLot(char16_t code, char16_t subCode)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (!d.inRange(d.currLotIdx))
        return;
    const int idx = d.currLotIdx;
    const auto lotPtr = d.vtLots.at(idx);
    const Lot &lot = *lotPtr;
    lblSellingRing->hide();

    // 2. Participants.
    QString participants = QString::number(d.nbBiddersAll) + QStringLiteral(" (") +
                           QString::number(d.vtBidders.size()) + QStringLiteral(")");
    if (host.showNbPLabel())
        participants += QStringLiteral(" participant(s)");
    lblNbBidders->setText(participants);
    setSendMessageButtonState();
    if (code == Opcodes::bidderIn || code == Opcodes::bidderOut)
        return;

    // 3. Control panel and offers.
    updatePanelControl(code, subCode, lot);
    if (d.useOffers)
        populateOffersList(lot);
    if (liMousesOverBidButtons->isVisible()) {
        liMousesOverBidButtons->hide();
        if (cbxOffers->isChecked())
            liOffers->show();
    }

    // 4. Group tab.
    const bool groupHead = lot.grNbLots >= 1 && Utils::sameText(lot.grLotNo, lot.lotNo);
    if (!groupHead) {
        panelImage->clearList();
        tabs->setTabText(panelImage, QStringLiteral("Image"));
    } else {
        panelImage->populateList(lot.lotNo);
        tabs->setTabText(panelImage, QStringLiteral("Group"));
        if (host.isViewerShown())
            host.refreshViewer();
    }

    // 5. High-bid alerts.
    const QString bidder = Utils::trim(lot.highBidder);
    const double high = Utils::getdouble(lot.highBid);
    if (code == Opcodes::highBidUpdate) {
        const bool onSite = d.isOnSiteBuyer(bidder);
        flashBidAlert(!onSite, false);
        if (host.playSoundOnNewBid())
            host.playSound(onSite ? QStringLiteral("bid") : QStringLiteral("internetbid"));
    } else if (code == Opcodes::undoLotBid || code == Opcodes::startSellingOneLot ||
               code == Opcodes::auctionState) {
        flashBidAlert(Utils::greaterThanZero(high) && !d.isOnSiteBuyer(bidder),
                      code == Opcodes::auctionState);
        if (code != Opcodes::undoLotBid)
            setBackground(lblOfferAlert, bgColor);
    } else if (code == Opcodes::placeOffer) {
        setBackground(lblOfferAlert,
                      background(lblOfferAlert) == QColor(Qt::red) ? QColor(Qt::green) : QColor(Qt::red));
    }

    // 6. Bids list.
    bool bidsChanged = true;
    if (code == Opcodes::auctionState || code == Opcodes::startSellingOneLot || code == Opcodes::undoLotBid) {
        fillBids(lot);
    } else if (code == Opcodes::highBidUpdate) {
        // A batch of bids refreshes the list once, not once a row.
        const ListSS::RefreshHold hold(*liHighBidders);
        const int shown = liHighBidders->countItems();
        for (int j = int(lot.vtBids.size()) - shown - 1; j >= 0; --j)
            putBidRow(lot.vtBids.at(j), 0, false);
    } else if (code == Opcodes::bidderChange) {
        if (liHighBidders->countItems() == lot.vtBids.size()) {
            const ListSS::RefreshHold hold(*liHighBidders);
            for (int k = 0; k < lot.vtBids.size(); ++k)
                putBidRow(lot.vtBids.at(k), k, true);
        } else {
            fillBids(lot);
        }
    } else {
        bidsChanged = false;
    }
    if (bidsChanged && host.robotBidder() > 0)
        lblBids->setText(QStringLiteral("Bids ") + QString::number(lot.vtBids.size()));

    // 7. Fields emptied when the lot changes state.
    if (changesLotState(code)) {
        tfReserveAmount->clear();
        tfOnSiteAmount->clear();
        tfBuyerNo->clear();
    }

    // 8. Lot line and title.
    lblLotNo->setText(QStringLiteral("Lot ") + Utils::shrinkLotNo(lot.lotNo));
    const double qty = Utils::getdouble(lot.qty);
    QString title;
    if (lot.isQtyChoiceOneLot() || Utils::different(qty, 1.0))
        title = QStringLiteral("[Qty: ") + Utils::removeZeroFraction(lot.qty) + QStringLiteral("] ");
    title += lot.title;
    if (!lot.estimation.isEmpty())
        title += QStringLiteral("  ") + lot.estimation;
    lblTitle->setText(title);

    // 9. Quantity.
    const Data::LotPtr head = lot.grLotNo.isEmpty() ? nullptr : d.getLot(lot.grLotNo);
    const bool editable = lot.status.isEmpty() && (!head || head->status.isEmpty()) &&
                          !lot.isChoiceLotWithWinner() && !lot.isQtyChoiceWithWinner();
    tfQty->setEnabled(editable);
    cbxPriceEach->setEnabled(editable);
    if (code == Opcodes::auctionState || code == Opcodes::startSellingOneLot || !editable)
        tfQty->clear();
    cbxPriceEach->setChecked(Utils::sameText(lot.isPriceEach, QStringLiteral("yes")));
    cbxPriceEach->setVisible(Utils::different(qty, 1.0) || lot.isQtyChoiceOneLot());
    const bool canChoice = lot.canBeQtyChoiceOneLot();
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbxQtyChoice, lblChoiceMin, tfQtyChoiceMin, lblQtyChoiceMin})
        w->setVisible(canChoice);
    if (canChoice) {
        cbxQtyChoice->setChecked(lot.isQtyChoiceOneLot());
        lblQtyChoiceMin->setText(Utils::splitDoubleNZ(lot.qtyChoiceMin));
    } else {
        tfQtyChoiceMin->clear();
    }
    const bool choiceEditable = lot.status.isEmpty() && lot.isQtyChoiceNoWinnerYet();
    cbxQtyChoice->setEnabled(choiceEditable || (canChoice && editable && !lot.isQtyChoiceOneLot()));
    tfQtyChoiceMin->setEnabled(choiceEditable);

    // 10. Reserve.
    const double reserve = Utils::getdouble(lot.reserve);
    if (Utils::zero(reserve)) {
        lblReserveAmount->setText(QStringLiteral("Reserve none"));
        lblReserveAmount->setFont(font4);
        Look::setForeground(lblReserveAmount, fgColor);
    } else {
        setLabelTextAndFont(lblReserveAmount, QStringLiteral("Reserve ") + amountText(reserve));
        Look::setForeground(lblReserveAmount, Utils::less(high, reserve) ? QColor(Qt::red) : fgColor);
    }
    const double reserveIni = Utils::getdouble(lot.reserveIni);
    lblReserveAmountInitial->setText(Utils::zero(reserveIni) ? QStringLiteral("(none)")
                                                             : QStringLiteral("(") + amountText(reserveIni) +
                                                                   QStringLiteral(")"));
    const bool closed = RingRules::isClosed(lot);
    tfReserveAmount->setVisible(!closed);

    // 11. Closed or open lot.
    if (closed) {
        showClosedLot(code, lot);
    } else {
        rect2Panel->hide();
        rect1Panel->show();
        if (code != Opcodes::highBidUpdate && code != Opcodes::auctionState &&
            code != Opcodes::startSellingOneLot && code != Opcodes::undoLotBid)
            rect1PanelSetBackground(bgColor);
        btBehalf->setEnabled(Utils::notZero(Utils::getdouble(lot.asking)) && !d.vtOBBidders.isEmpty());
    }

    // 12. SELL caption and Multi-Buyers.
    const QRect sellRect(10 + (btNext->width() + 5), 153, btNext->width(), 26);
    const bool multiBuyers =
        (lot.isChoiceLotNoWinnerYet() && d.isChoiceLotNumericAllQtyOne(lot)) || lot.isQtyChoiceNoWinnerYet();
    if (multiBuyers) {
        btSell->setGeometry(sellRect.x(), sellRect.y(), sellRect.width() / 2, sellRect.height());
        cbxAllowMultiBuyers->show();
    } else {
        cbxAllowMultiBuyers->hide();
        btSell->setGeometry(sellRect);
    }
    setSellCaption(lot);

    // 13. Enabling. A choice lot with its winner stays sellable (SELL opens its sale); only a
    // status closes SELL and PASS.
    if (!lot.status.isEmpty()) {
        btSell->setEnabled(false);
        btPass->setEnabled(false);
        panelControl->btPassPlus->setEnabled(false);
    } else if (Utils::greaterThanZero(high) || lot.isChoiceLotWithWinner() || lot.isQtyChoiceWithWinner()) {
        btPass->setEnabled(true);
        panelControl->btPassPlus->setEnabled(true);
        btSell->setEnabled(host.isDemo() || !Utils::less(high, reserve) || lot.isChoiceLotWithWinner() ||
                           lot.isQtyChoiceWithWinner());
    } else {
        btSell->setEnabled(false);
        btPass->setEnabled(true);
        panelControl->btPassPlus->setEnabled(true);
    }
    setStateButtonNext(lot, idx);
    if (code == Opcodes::auctionState || code == Opcodes::startSellingOneLot ||
        code == Opcodes::highBidUpdate || code == Opcodes::undoLotStatus || code == Opcodes::undoLotBid) {
        bt123->setText(QStringLiteral("Once"));
        panelControl->bt123Plus->setText(QStringLiteral("Once"));
    }
    bt123->setEnabled(!closed);
    panelControl->bt123Plus->setEnabled(!closed);

    // 14 and 15. Pictures.
    if (code == Opcodes::auctionState || code == Opcodes::startSellingOneLot || code == Opcodes::editLot)
        requestLotImages(lot);
    panelControl->update();
}

void PanelRing::requestLotImages(const Lot &lot)
{
    Data &d = host.data();
    PanelControl *pc = panelControl;
    // Without an image manager the picture box says so instead of waiting for a picture.
    pc->picture = QPixmap();
    pc->pictureText = Utils::trim(lot.smallimage).isEmpty() ? QStringList{QStringLiteral("No image")}
                                                            : QStringList{QStringLiteral("Loading image...")};
    const bool groupHead = lot.grNbLots >= 1 && Utils::sameText(lot.grLotNo, lot.lotNo);
    pc->groupCaption.clear();
    pc->groupQtyText.clear();
    if (groupHead) {
        const bool choice = !lot.grChoiceLotType.isEmpty() && lot.status.isEmpty();
        pc->groupCaption = (choice ? QStringLiteral("Choice of") : QStringLiteral("Group of")) +
                           QStringLiteral(" ") + QString::number(lot.grNbLots) + QStringLiteral(" lots");
        pc->groupQtyText = d.getGroupTotalQtyString(lot.lotNo);
    }
    pc->liImages->clear();
    if (!lot.isGroup() && !Utils::isMultiImagesFirstImage(Utils::trim(lot.smallimage))) {
        autoImgScrollThread->stopScrolling();
        pc->liImages->hide();
        pc->btNextImage->hide();
        pc->cbxScrollImages->hide();
    } else {
        if (groupHead)
            pc->liImages->addItem(QStringLiteral("G"));
        const int n = std::min(
            groupHead ? lot.grNbLots : Utils::getMultiImagesNbImages(Utils::trim(lot.smallimage)), 15);
        for (int k = 1; k <= n; ++k)
            pc->liImages->addItem(QString::number(k));
        if (pc->liImages->countItems() > 0) {
            pc->liImages->select(0);
            pc->liImages->makeVisible(0);
        }
        pc->liImages->show();
        pc->btNextImage->show();
        pc->cbxScrollImages->show();
        if (pc->cbxScrollImages->isChecked())
            autoImgScrollThread->startScrolling();
    }

    ImgMgr *mgr = host.imgMgr();
    pc->setPictureSource(mgr, host.imageReceiver());
    choosePicture(lot);
    if (mgr && !host.doNotLoadSmallImages()) {
        const QString group = lot.isGroup() ? lot.grLotNo : QString();
        const QString lots = QStringLiteral("../lots/");
        mgr->getImage(host.imageReceiver(), lots + Utils::trim(lot.smallimage), false, lot.lotNo, group);
        const int idx = d.indexOfLot(d.getLot(lot.lotNo));
        const Data::LotPtr next = d.inRange(idx + 1) && idx >= 0 ? d.vtLots.at(idx + 1) : nullptr;
        if (next)
            mgr->getImage(host.imageReceiver(), lots + Utils::trim(next->smallimage), false, next->lotNo,
                          next->isGroup() ? next->grLotNo : QString());
        mgr->removeLotImagesExcept(lot.lotNo, next ? next->lotNo : QString(), host.lotsTabSelectedLotNo(),
                                   group);
    }
    pc->update();
    panelImage->update();
}

void PanelRing::choosePicture(const Lot &lot)
{
    Data &d = host.data();
    PanelControl *pc = panelControl;
    QString image = Utils::trim(lot.smallimage);
    QString forLot = lot.lotNo;
    QString group = lot.isGroup() ? lot.grLotNo : QString();
    const int row = pc->liImages->isHidden() ? -1 : pc->liImages->getSelectedIndex();
    if (lot.isGroupHead() && row >= 1) {
        // "G" is the head itself; the numbers name the group's lots in order.
        const QList<Data::LotPtr> members = d.getGroupLots(lot.lotNo);
        if (row - 1 < members.size()) {
            image = Utils::trim(members.at(row - 1)->smallimage);
            forLot = members.at(row - 1)->lotNo;
        }
    } else if (!lot.isGroup() && row >= 0 && Utils::isMultiImagesFirstImage(image)) {
        image = Utils::setMultiImagesImageNo(image, row + 1);
    }
    pc->pictureName = QStringLiteral("../lots/") + image;
    pc->pictureLotNo = forLot;
    pc->pictureGroupLotNo = group;
}

void PanelRing::showChosenImage()
{
    Data &d = host.data();
    auto lock = d.lock();
    const auto lot = currentLot();
    if (!lot)
        return;
    choosePicture(*lot);
    PanelControl *pc = panelControl;
    if (ImgMgr *mgr = host.imgMgr();
        mgr && !host.doNotLoadSmallImages() && pc->pictureName != QLatin1String("../lots/"))
        mgr->getImage(host.imageReceiver(), pc->pictureName, false, pc->pictureLotNo, pc->pictureGroupLotNo);
    pc->update();
}

void PanelRing::showClosedLot(char16_t code, const Lot &lot)
{
    Data &d = host.data();
    rect1Panel->hide();
    tfQtyChoiceSpecifyQty->hide();
    tfQtyChoiceSpecifyQty->clear();
    lblSpecifyOnSiteBuyer->hide();
    tfSpecifyOnSiteBuyer->hide();
    tfSpecifyOnSiteBuyer->clear();
    lblSoldOrPass->setGeometry(0, 0, r1.width() - 2, 20);
    lblSoldOrPass->setAlignment(Qt::AlignCenter);
    rect2Panel->show();

    const QString currency = host.currency();
    const QString bidder = Utils::trim(lot.highBidder);
    QString buyer = bidder;
    if (const Data::BidderPtr b = d.getBidderData(bidder); b && !b->paddleNumber.isEmpty())
        buyer += QStringLiteral(" (") + b->paddleNumber + QStringLiteral(")");
    const double high = Utils::getdouble(lot.highBid);
    QString text;
    if (code == Opcodes::lotSkipped) {
        text = QStringLiteral("SKIPPED");
    } else if (lot.status == QStringLiteral("SOLD") || lot.status == QStringLiteral("(SOLD)")) {
        const double qty = Utils::getdouble(lot.qty);
        const bool groupTotal =
            lot.isGroupHead() && Utils::sameText(lot.grIsPriceEach, QStringLiteral("yes"));
        const bool each =
            Utils::different(qty, 1.0) && Utils::sameText(lot.isPriceEach, QStringLiteral("yes"));
        if (each || groupTotal) {
            const double q = groupTotal ? d.getGroupTotalQty(lot.lotNo) : qty;
            if (q < 0)
                text = QStringLiteral("Error computing total quantity: ") +
                       (groupTotal ? d.getGroupTotalQtyString(lot.lotNo) : lot.qty);
            else
                text = lot.status + QStringLiteral(" for ") + Utils::splitDoubleNZ(q) +
                       QStringLiteral(" X ") + amountText(high) + QStringLiteral(" = ") +
                       amountText(q * high) + QStringLiteral(" ") + currency + QStringLiteral(" to ") + buyer;
        } else {
            text = lot.status + QStringLiteral(" for ") + amountText(high) + QStringLiteral(" ") + currency +
                   QStringLiteral(" to ") + buyer;
        }
        if (d.isOnSiteBuyer(bidder) || d.isInBehalfList(bidder)) {
            lblSpecifyOnSiteBuyer->setText(QStringLiteral("Replace buyer with"));
            lblSpecifyOnSiteBuyer->show();
            tfSpecifyOnSiteBuyer->show();
        }
    } else if (lot.status == QStringLiteral("PASS")) {
        text = QStringLiteral("PASS");
    } else if (lot.status == QStringLiteral("REM")) {
        text = QStringLiteral("REMOVED");
    } else if (lot.isQtyChoiceWithWinner()) {
        showWinnerBox(lot, lot.winnerOfThisQtyChoice, text);
    } else if (lot.isChoiceLotWithWinner()) {
        showWinnerBox(lot, lot.grWinnerOfThisChoiceLot, text);
    }
    lblSoldOrPass->setText(text);
}

void PanelRing::updatePanelControl(char16_t code, char16_t subCode, const Lot &lot)
{
    Data &d = host.data();
    PanelControl *pc = panelControl;
    const double high = Utils::getdouble(lot.highBid);
    const double asking = Utils::getdouble(lot.asking);
    const double inc = Utils::getdouble(lot.askingInc);
    const bool closed = RingRules::isClosed(lot);

    // 1. High bid.
    if (Utils::notZero(high)) {
        setLabelTextAndFont(pc->lblHighBidAmount, Utils::splitDoubleNZ(high));
    } else {
        pc->lblHighBidAmount->setFont(font5);
        pc->lblHighBidAmount->setText(lot.status.isEmpty() ? QStringLiteral("No bids yet")
                                                           : QStringLiteral("No bids"));
    }

    // 2. Stop bids.
    pc->cbxStopBids->setChecked(d.isStopBids);
    setBackground(pc->cbxStopBids, d.isStopBids ? QColor(Qt::red) : QColor(Qt::white));

    // 3. Fields emptied when the lot changes state.
    if (changesLotState(code)) {
        pc->tfAskingAmount->clear();
        pc->tfIncAmount->clear();
        pc->cbxReplaceInc->setChecked(false);
    }

    // 4. Increment.
    if (Utils::zero(inc)) {
        pc->lblIncAmount->setFont(font4);
        pc->lblIncAmount->setText(QStringLiteral("?"));
    } else {
        setLabelTextAndFont(pc->lblIncAmount, amountText(inc));
    }

    // 5. Undo.
    pc->btUndo->setEnabled(!lot.status.isEmpty() || (Utils::notZero(high) && !lot.highBidder.isEmpty()));
    pc->btUndoPlus->setEnabled(pc->btUndo->isEnabled());

    // 6. Priority.
    const QString bidder = Utils::trim(lot.highBidder);
    const bool priority = Utils::notZero(high) && d.isInternetBidder(bidder) &&
                          lot.status != QStringLiteral("PASS") && lot.status != QStringLiteral("REM");
    pc->btOnSitePriority->setEnabled(priority);
    pc->btOnSitePriorityPlus->setEnabled(priority);

    const bool tableEnabled = d.incMap && d.incMap->enableIncMap;
    const bool tableInUse = tableEnabled && d.incMap->useIncMap;
    const QList<QWidget *> editing = {
        pc->btDecAsking,    pc->tfAskingAmount, pc->liAsking,     pc->cbxReplaceInc, pc->cbxRemoveInc,
        pc->cbxReplaceInc2, pc->tfIncAmount,    pc->lblIncrement, pc->lblIncAmount,  pc->liIncrement};
    if (!closed) {
        // 7. Open lot.
        // The offer button takes the caption's place only while it offers a bid (populateOffersList).
        pc->lblAsking->setVisible(!pc->btOffer2Bid || pc->btOffer2Bid->isHidden());
        pc->lblAskingAmount->hide();
        for (QWidget *w : editing)
            w->show();
        pc->cbxUseIncMap->setVisible(tableEnabled);
        if (tableEnabled)
            pc->cbxUseIncMap->setChecked(d.incMap->useIncMap);
        const auto lowered =
            RingRules::loweredAsking(asking, inc, high, tableInUse ? d.incMap.get() : nullptr);
        pc->lblAskingAmount->setText(amountText(asking));
        if (lowered) {
            const QString caption = amountText(*lowered);
            pc->btDecAsking->setFont(caption.size() > Utils::MAX_INT_LEN ? font5 : font4);
            pc->btDecAsking->setText(caption);
            pc->btDecAsking->setEnabled(true);
        } else {
            pc->btDecAsking->setText(QStringLiteral(" "));
            pc->btDecAsking->setEnabled(false);
        }
        populateAskingList(code, subCode, lot, asking, inc, high);
        populateIncList(lot, asking, inc, high);
    } else {
        // 8. Closed lot, or a choice lot with its winner.
        for (QWidget *w : editing)
            w->hide();
        pc->cbxUseIncMap->hide();
        pc->lblIncrement->setVisible(!tableInUse);
        pc->lblIncAmount->setVisible(!tableInUse);
        if (pc->btOffer2Bid)
            pc->btOffer2Bid->hide();
        pc->lblAskingAmount->setText(Utils::zero(asking) ? QStringLiteral("?") : amountText(asking));
        pc->lblAskingAmount->show();
        pc->lblAsking->show();
    }
}

void PanelRing::btSendStandardMessSetLabel(const QString &text)
{
    btSendStandardMess->setText(text);
    if (text.isEmpty())
        return;
    const int room = btSendStandardMess->width() - 20;
    for (const QFont &f : {font4, font5})
        if (QFontMetrics(f).horizontalAdvance(text) <= room) {
            btSendStandardMess->setFont(f);
            return;
        }
    btSendStandardMess->setFont(font6);
}
