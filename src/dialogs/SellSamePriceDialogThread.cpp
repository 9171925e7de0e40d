#include "SellSamePriceDialogThread.h"

#include "BidderData.h"
#include "Data.h"
#include "DialogHost.h"
#include "List2.h"
#include "Look.h"
#include "Lot.h"
#include "MBox.h"
#include "MessageYesNoThread.h"
#include "PanelUsers.h"
#include "Utils.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

void setColours(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette p = w->palette();
    if (background.isValid()) {
        p.setColor(QPalette::Window, background);
        w->setAutoFillBackground(true);
    } else {
        p.setColor(QPalette::Window, w->parentWidget() ? w->parentWidget()->palette().color(QPalette::Window)
                                                       : QColor(Qt::lightGray));
        w->setAutoFillBackground(false);
    }
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

const QColor orange(255, 200, 0);
const QColor lightGrey(211, 211, 211);

// The fraction digits a quantity needs to show as it is: those of its shortest decimal form, at least the
// auction's own.
int digitsFor(double x)
{
    const QString text = Utils::numberText(x);
    int digits = 0;
    if (!text.contains(QLatin1Char('E'))) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            QString fraction = text.mid(dot + 1);
            while (fraction.endsWith(QLatin1Char('0')))
                fraction.chop(1);
            digits = int(fraction.size());
        }
    }
    return std::clamp(std::max(digits, Utils::nbDec()), 0, 9);
}

const QString availabilityError = QStringLiteral(
    "_Error: the quantity you selected exceeds the availability.\n\nPlease make the corrections.");

} // namespace

SellSamePriceDialogThread::SellSamePriceDialogThread(DialogHost &h, const QString &head, const QString &title)
    : QDialog(nullptr), host(&h), owner(h.dialogOwner()), headLotNo(head), font8(Look::arial(8)),
      font12(Look::arial(12)), font12B(Look::arial(12, true)), font14B(Look::arial(14, true)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    // No owner: disabling the main window for a box must leave this window usable; it goes with the window
    // all the same.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowTitle(title);
    setFont(font12);

    auto label = [this](const QString &text, int x, int y, int w, int hgt, const QFont &f) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(f);
        l->setGeometry(x, y, w, hgt);
        return l;
    };
    auto field = [this](int x, int y, int w) {
        auto *f = new QLineEdit(this);
        f->setFont(fontCourier12);
        f->setGeometry(x, y, w, 20);
        connect(f, &QLineEdit::returnPressed, this, [this, f] { action(f); });
        f->installEventFilter(this);
        return f;
    };
    auto list = [this](int x, int y, int w, int hgt) {
        auto *l = new List2(5, true, this);
        l->setFont(fontCourier12);
        l->setGeometry(x, y, w, hgt);
        connect(l, &List2::listEvent, this, [this](QWidget *source, int, int) { action(source); });
        l->installEventFilter(this);
        return l;
    };

    // The right-hand column: the winner, then the Internet bidders.
    const int rx = indentLeft + 5;
    const int rw = boxWidth - indentLeft - indentRight - 10;
    frames = {QRect(indentLeft, 12, boxWidth - indentLeft - indentRight, 42),
              QRect(indentLeft, 66, boxWidth - indentLeft - indentRight, 290),
              QRect(boxX, 12, indentLeft - boxX - 5, 344)};
    lblWinner = label(QStringLiteral(" Winner "), indentLeft + 8, 2, 70, 18, font14B);
    lblWinnerStatus1 = label(QStringLiteral("Waiting for winner to choose..."), indentLeft, 24,
                             boxWidth - indentLeft - indentRight, 22, font12B);
    lblWinnerStatus1->setAlignment(Qt::AlignCenter);
    setColours(lblWinnerStatus1, QColor(), Qt::red);
    lblInternet = label(QStringLiteral(" Internet "), indentLeft + 8, 56, 80, 18, font14B);
    liInternetQty = list(rx, 76, rw, 100);
    liInternetQty->allowMouseSelect(false);
    lblTotShownAndSelected1 = label(QString(), rx, 180, rw, 17, font12B);
    lblTotShownAndSelected2 = label(QString(), rx, 198, rw, 17, font12B);
    tfChangeInternetQty = field(rx, 180, 80);
    lblChangeInternetQty1 = label(QString(), rx + 84, 180, rw - 84, 20, font12B);
    lblChangeInternetQty2 = label(QStringLiteral("Enter the new qty above, press Enter or Esc to Cancel."),
                                  rx, 200, rw, 17, font8);
    for (QWidget *w :
         std::initializer_list<QWidget *>{tfChangeInternetQty, lblChangeInternetQty1, lblChangeInternetQty2})
        w->hide();
    const QStringList internetHelp = {QStringLiteral("You may wait for more interested"),
                                      QStringLiteral("bidders or you may click "),
                                      QStringLiteral("to start making your selection."),
                                      QStringLiteral("(On click, incoming interested"),
                                      QStringLiteral("Bidders will be ignored)"),
                                      QString(),
                                      QStringLiteral("For Bidder Info, click the item"),
                                      QStringLiteral("in the list then press the letter i.")};
    for (int k = 0; k < internetHelp.size(); ++k) {
        QLabel *l = label(internetHelp.at(k), rx, 222 + 16 * k, k == 1 ? 165 : rw, 16, font12);
        l->hide();
        lblInternetHelp.append(l);
    }
    btClickToSelect = new QPushButton(QStringLiteral("Select"), this);
    btClickToSelect->setFont(font12);
    btClickToSelect->setGeometry(rx + 167, 222 + 16 - 2, buttonWidth, buttonHeight);
    btClickToSelect->setAutoDefault(false);
    btClickToSelect->hide();
    connect(btClickToSelect, &QPushButton::clicked, this, [this] { action(btClickToSelect); });

    // The left-hand column: the bidders in the room.
    const int lx = boxX + indent;
    lblOnSite = label(QStringLiteral(" On Site "), boxX + 8, 2, 80, 18, font14B);
    lblOnSiteQty = label(QStringLiteral("Qty"), lx, 24, 60, 16, font12);
    lblPaddleOnSite = label(QStringLiteral("Paddle#"), lx + 70, 24, 100, 16, font12);
    tfOnSiteQty = field(lx, 42, 64);
    tfPaddleOnSite = field(lx + 70, 42, 110);
    liOnSiteQty = list(lx, 66, indentLeft - lx - 10, 110);
    const QStringList onSiteHelp = {QStringLiteral("Please enter Quantities/Paddle#"),
                                    QStringLiteral("for OnSite bidders."),
                                    QStringLiteral("You may specify a blank Paddle#"),
                                    QString(),
                                    QStringLiteral("To delete an item, click the item"),
                                    QStringLiteral("in the list then press the Del key.")};
    for (int k = 0; k < onSiteHelp.size(); ++k) {
        QLabel *l = label(onSiteHelp.at(k), lx, 180 + 16 * k, indentLeft - lx - 10, 16, font12);
        l->hide();
        lblOnSiteHelp.append(l);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{tfOnSiteQty, tfPaddleOnSite, liOnSiteQty})
        w->setEnabled(false);

    const int height = 362;
    setFixedSize(boxWidth, height);
    if (const std::optional<QPoint> anchor = h.saleDialogAnchor())
        move(anchor->x() + boxX, anchor->y());
    else
        move(boxX, 763 - height);

    Data &d = h.data();
    auto lock = d.lock();
    loadLots();
    initInternetQtyListFromExistingOffers();
    updateTotShownAndSelected();
}

// ---------------------------------------------------------------------------------------------
// The lots on sale

void SellSamePriceDialogThread::loadLots()
{
    Data &d = host->data();
    auto lock = d.lock();
    const Data::LotPtr head = d.getLot(headLotNo);
    lotNos.clear();
    if (!head)
        return;
    qtyChoiceLot = head->isQtyChoiceOneLot();
    if (qtyChoiceLot) {
        lotNos.append(head->lotNo);
        qtyMax = Utils::getdouble(head->qty);
    } else {
        for (const Data::LotPtr &lot : d.getGroupLots(head->lotNo))
            lotNos.append(lot->lotNo);
        qtyMax = head->grNbLots;
    }
}

std::shared_ptr<Lot> SellSamePriceDialogThread::headLot() const
{
    return host->data().getLot(headLotNo);
}

QString SellSamePriceDialogThread::winner() const
{
    const Data::LotPtr head = headLot();
    if (!head)
        return QString();
    return qtyChoiceLot ? head->winnerOfThisQtyChoice : head->grWinnerOfThisChoiceLot;
}

QString SellSamePriceDialogThread::headHighBid() const
{
    const Data::LotPtr head = headLot();
    return head ? head->highBid : QString();
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void SellSamePriceDialogThread::run()
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    dialogShown = true;
    done = false;
    show();
    if (liInternetQty->count() > 0) {
        liInternetQty->scrollToTop();
        lblInternetHelp.at(6)->show();
        lblInternetHelp.at(7)->show();
    }
    h->focusRingQtyChoiceField();
}

void SellSamePriceDialogThread::closeDialog()
{
    dialogShown = false;
    done = true;
    hide();
}

void SellSamePriceDialogThread::restartDialog()
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    {
        // A fresh Auction State has replaced the lots: the dialog works on the ones it holds now.
        auto lock = h->data().lock();
        loadLots();
        updateTotShownAndSelected();
    }
    done = false;
    run();
}

void SellSamePriceDialogThread::closeEvent(QCloseEvent *event)
{
    // Not closed at once: the sales collected here are lost unless SELL is pressed.
    event->ignore();
    askToClose();
}

void SellSamePriceDialogThread::reject()
{
    askToClose();
}

void SellSamePriceDialogThread::askToClose()
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    MessageYesNoThread(*h, QStringLiteral("Confirm"),
                       QStringLiteral("Are you sure you want to Cancel ?\n\nIf you want to commit the sales "
                                      "selected here\nyou must click one of the \"SELL\" or \"(SELL)\" "
                                      "buttons.\n\nCancel ?\n"),
                       QStringLiteral("CloseSellSamePriceDialog"), QString())
        .start();
}

// ---------------------------------------------------------------------------------------------
// Rows

QString SellSamePriceDialogThread::formatted(double quantity)
{
    return Utils::removeZeroFraction(Utils::splitDouble(quantity, true, digitsFor(quantity)));
}

QString SellSamePriceDialogThread::rowQuantity(double quantity) const
{
    const QString text = qtyChoiceLot
                             ? Utils::replaceZeroFractionByBlanks(
                                   Utils::splitDouble(quantity, true, digitsFor(quantity)), false)
                             : Utils::splitNum(Utils::saturatingCast<qint64>(std::round(quantity)), false);
    return Utils::padLeft(text, 7);
}

QString SellSamePriceDialogThread::buildListItem(double quantity, const QString &marker,
                                                 const QString &paddleOrName, bool internetRow) const
{
    Data &d = host->data();
    auto lock = d.lock();
    const QString start = rowQuantity(quantity) + Utils::padRight(marker, 1) + QStringLiteral("  ");
    if (!internetRow)
        return start + Utils::padLeft(paddleOrName, 8) + QStringLiteral("   ") + QStringLiteral("On Site");
    const Data::BidderPtr record = d.getBidderData(paddleOrName);
    if (!record)
        return QStringLiteral("Error: cannot find data for bidder ") + paddleOrName;
    QString row = start + Utils::padLeft(Utils::trim(record->paddleNumber), 8) + QStringLiteral("   ") +
                  Utils::padRight(paddleOrName, 7);
    QString error;
    const bool exceeded = isCreditLimitExceeded(quantity, *record, error);
    if (!error.isEmpty())
        row += QStringLiteral("  Error while determining if Credit Limit is exceeded: ") + error;
    else if (exceeded)
        row += QStringLiteral("  CR!");
    return row;
}

void SellSamePriceDialogThread::initInternetQtyListFromExistingOffers()
{
    Data &d = host->data();
    auto lock = d.lock();
    const Data::LotPtr head = headLot();
    if (!head)
        return;
    const double highBid = Utils::getdouble(head->highBid);
    const QString won = winner();
    for (const QString &lotNo : std::as_const(lotNos)) {
        const Data::LotPtr lot = d.getLot(lotNo);
        if (!lot)
            continue;
        for (const Lot::OfferPtr &offer : lot->vtOffers) {
            if (Utils::sameText(offer->bidderName, won) || Utils::less(offer->amount, highBid))
                continue;
            if (offer->bidderName.isEmpty() || offer->bidderName.contains(DL2))
                continue; // a name that cannot be a buyer of the sale request
            if (nqpArray.nameExist(offer->bidderName))
                nqpArray.addQtyToExistingName(offer->bidderName, 1);
            else
                nqpArray.appendNewNameQtyPair(offer->bidderName, 1);
        }
    }
    if (nqpArray.getCount() >= 2)
        nqpArray.sortDescendingOnQty();
    for (int k = 0; k < nqpArray.getCount(); ++k) {
        const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPairAtPosition(k);
        pair->qtyOri = pair->qty;
        liInternetQty->addItem(buildListItem(pair->qty, QStringLiteral(" "), pair->name, true));
    }
}

void SellSamePriceDialogThread::addInternetBidderSelectedQty(const QString &interest)
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    Data &d = h->data();
    auto lock = d.lock();
    if (preventMoreInternetQty)
        return;
    const QStringList f = interest.split(DL);
    if (f.size() < 3 || !Utils::sameText(Utils::trim(f.at(0)), headLotNo))
        return;
    const QString name = Utils::trim(f.at(1));
    // The name becomes a buyer of the sale request: one that would break its records is no buyer.
    if (name.isEmpty() || name.contains(DL2))
        return;
    double qty;
    if (qtyChoiceLot) {
        qty = Utils::getdouble(Utils::trim(f.at(2)));
        if (!Utils::greaterThanZero(qty))
            return;
    } else {
        const int n = Utils::getint(Utils::trim(f.at(2)));
        if (n <= 0)
            return;
        qty = n;
    }
    addInternetBidderSelectedQty(qty, name, true);
    updateTotShownAndSelected();
}

void SellSamePriceDialogThread::addInternetBidderSelectedQty(double quantity, const QString &name, bool isNew)
{
    Data &d = host->data();
    auto lock = d.lock();
    const int pos = nqpArray.getNamePosition(name);
    if (pos < 0) {
        const int at = nqpArray.insertNewNameQtyPairSorted(name, quantity);
        if (at < 0)
            return;
        liInternetQty->addItem(buildListItem(quantity, QStringLiteral(" "), name, true), at);
        if (isNew)
            nqpArray.getNameQtyPairAtPosition(at)->qtyOri = quantity;
        return;
    }
    const NameQtyPairArray::Entry old = nqpArray.getNameQtyPairAtPosition(pos);
    const double qtyOri = old->qtyOri;
    const bool selected = old->selected;
    QString marker = QStringLiteral(" ");
    if (!isNew && Utils::different(quantity, qtyOri))
        marker = QStringLiteral("~");
    nqpArray.removeNameQtyPairAtPosition(pos);
    liInternetQty->delItem(pos);
    const int at = nqpArray.insertNewNameQtyPairSorted(name, quantity);
    if (at < 0)
        return;
    const NameQtyPairArray::Entry entry = nqpArray.getNameQtyPairAtPosition(at);
    if (isNew) {
        entry->qtyOri = quantity;
        entry->selected = false;
    } else {
        entry->qtyOri = qtyOri;
        entry->selected = selected;
    }
    liInternetQty->addItem(buildListItem(quantity, marker, name, true), at);
}

// ---------------------------------------------------------------------------------------------
// Totals

double SellSamePriceDialogThread::getTotalInternetQtyInList() const
{
    auto lock = host->data().lock();
    double total = 0;
    for (int k = 0; k < nqpArray.getCount(); ++k)
        total += nqpArray.getNameQtyPairAtPosition(k)->qty;
    return total;
}

double SellSamePriceDialogThread::getTotalOnSiteQtyInList() const
{
    auto lock = host->data().lock();
    double total = 0;
    for (const OnSiteRow &row : onSiteRows)
        total += row.qty;
    return total;
}

double SellSamePriceDialogThread::getTotalSelectedInternetQtyInList() const
{
    auto lock = host->data().lock();
    double total = 0;
    for (int row : liInternetQty->getSelectedIndexes())
        if (const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPairAtPosition(row))
            total += pair->qty;
    return total;
}

double SellSamePriceDialogThread::getTotalSelectedOnSiteQtyInList() const
{
    auto lock = host->data().lock();
    double total = 0;
    for (int row : liOnSiteQty->getSelectedIndexes())
        if (row < onSiteRows.size())
            total += onSiteRows.at(row).qty;
    return total;
}

int SellSamePriceDialogThread::getBidderListPos(const QString &name) const
{
    auto lock = host->data().lock();
    for (int k = 0; k < nqpArray.getCount(); ++k)
        if (Utils::sameText(nqpArray.getNameQtyPairAtPosition(k)->name, name))
            return k;
    return -1;
}

double SellSamePriceDialogThread::getBidderQty(const QString &name) const
{
    auto lock = host->data().lock();
    const int pos = getBidderListPos(name);
    return pos < 0 ? -1.0 : nqpArray.getNameQtyPairAtPosition(pos)->qty;
}

void SellSamePriceDialogThread::updateTotShownAndSelected()
{
    Data &d = host->data();
    auto lock = d.lock();
    const bool w = d.isInternetBidder(Utils::trim(winner()));
    const double s = getTotalSelectedOnSiteQtyInList();
    const double i = preventMoreInternetQty ? getTotalSelectedInternetQtyInList() : 0;
    const double n = nbSelectedByWinner;
    const double q = qtyMax;
    const QString canTake = QStringLiteral("Internet can take up to ");
    QColor line1 = orange;
    QString text1;
    if (w) {
        if (Utils::greaterThanZero(s)) {
            text1 = canTake + formatted(q - s);
        } else {
            text1 = QStringLiteral("Internet can take them all");
            line1 = Qt::red;
        }
    } else if (Utils::greaterOrEqual(s + n, q)) {
        text1 = canTake + QStringLiteral("0");
    } else if (Utils::zero(s + n)) {
        text1 = canTake + formatted(q - 1);
    } else {
        text1 = canTake + formatted(q - s - n);
    }
    lblTotShownAndSelected1->setText(text1);
    setColours(lblTotShownAndSelected1, line1, Qt::black);

    QString text2;
    QColor line2 = orange;
    if (Utils::lessThanZero(q - (s + n + i))) {
        text2 = QStringLiteral("Selected= ") + formatted(s + n + i) + QStringLiteral("  Left= ") +
                formatted(q - s - n - i) + QStringLiteral("  ** ERROR **");
        line2 = lightGrey;
    } else if (!w) {
        text2 = QStringLiteral("Internet takes ") + formatted(i);
    } else {
        const double x = i + n;
        text2 = QStringLiteral("Internet takes ") + formatted(x);
        if (Utils::greaterThanZero(x) && Utils::equal(n, x))
            text2 += QStringLiteral(" (all to Winner)");
        else if (Utils::greaterThanZero(x) && Utils::greaterThanZero(n))
            text2 += QStringLiteral(" (including Winner)");
        if (Utils::greaterThanZero(x) && Utils::greaterOrEqual(x, q) && Utils::zero(s))
            line2 = Qt::red;
    }
    lblTotShownAndSelected2->setText(text2);
    setColours(lblTotShownAndSelected2, line2, Qt::black);
}

// ---------------------------------------------------------------------------------------------
// The winner

void SellSamePriceDialogThread::winnerHasChosen(int count)
{
    if (!qtyChoiceLot)
        winnerHasChosen(double(count));
}

void SellSamePriceDialogThread::winnerHasChosen(double quantity)
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    Data &d = h->data();
    auto lock = d.lock();
    nbSelectedByWinner = quantity;
    for (int k = 0; k < liInternetQty->count(); ++k)
        liInternetQty->deselect(k);
    updateTotShownAndSelected();
    setWinnerStatus(Utils::greaterThanZero(quantity));
}

void SellSamePriceDialogThread::setWinnerStatus(bool chosen)
{
    Data &d = host->data();
    const int fullWidth = boxWidth - indentLeft - indentRight;
    if (!chosen) {
        lblWinnerStatus1->setText(QStringLiteral("Waiting for winner to choose..."));
        setColours(lblWinnerStatus1, QColor(), Qt::red);
        return;
    }
    lblWinnerStatus1->setText(QStringLiteral("Winner has chosen!"));
    setColours(lblWinnerStatus1, Qt::green, Qt::black);
    const QString won = Utils::trim(winner());
    const Data::BidderPtr record = d.isInternetBidder(won) ? d.getBidderData(won) : nullptr;
    QString error;
    if (record && isCreditLimitExceeded(nbSelectedByWinner, *record, error)) {
        lblWinnerStatus1->setGeometry(indentLeft, 24, fullWidth - 40, 22);
        if (!btWinnerExceedsCL) {
            btWinnerExceedsCL = new QPushButton(QStringLiteral("CR !"), this);
            btWinnerExceedsCL->setFont(font12B);
            btWinnerExceedsCL->setAutoDefault(false);
            btWinnerExceedsCL->setGeometry(indentLeft + fullWidth - 40, 24, 38, 22);
            connect(btWinnerExceedsCL, &QPushButton::clicked, this, [this] { action(btWinnerExceedsCL); });
        }
        btWinnerExceedsCL->show();
    } else {
        delete btWinnerExceedsCL;
        btWinnerExceedsCL = nullptr;
        lblWinnerStatus1->setGeometry(indentLeft, 24, fullWidth, 22);
    }
    if (!preventMoreInternetQty) {
        for (QWidget *w : std::initializer_list<QWidget *>{tfOnSiteQty, tfPaddleOnSite, liOnSiteQty})
            w->setEnabled(true);
        setHelpVisible(true);
    }
}

void SellSamePriceDialogThread::setHelpVisible(bool on)
{
    for (QLabel *l : std::as_const(lblOnSiteHelp))
        l->setVisible(on);
    for (QLabel *l : std::as_const(lblInternetHelp))
        l->setVisible(on);
    btClickToSelect->setVisible(on);
}

// ---------------------------------------------------------------------------------------------
// Credit

bool SellSamePriceDialogThread::isCreditLimitExceeded(double quantity, const BidderData &record,
                                                      QString &error) const
{
    if (!host->useCreditLimit())
        return false;
    const qint64 limit = Utils::getlong(Utils::trim(record.creditLimit));
    if (limit >= 2147483647)
        return false;
    const QString highBidText = headHighBid();
    const double highBid = Utils::getdouble(highBidText);
    if (Utils::lessOrEqualZero(highBid)) {
        error += QStringLiteral("Invalid high bid amount: ") + highBidText;
        return false;
    }
    double total = Utils::getdouble(record.totalPurchases);
    if (Utils::zero(total))
        total = 0;
    if (total < 0) {
        error += QStringLiteral("The current total purchases of bidder ") + record.biddername +
                 QStringLiteral(" is invalid: ") + record.totalPurchases;
        return false;
    }
    return Utils::greater(total + highBid * quantity, double(limit));
}

QString SellSamePriceDialogThread::bidderInfoText(double quantity, const QString &name, bool fromInternetList,
                                                  bool &isError) const
{
    Data &d = host->data();
    auto lock = d.lock();
    isError = true;
    const Data::BidderPtr record = d.getBidderData(name);
    if (!record)
        return QStringLiteral("LCannot obtain data for bidder ") + name;
    const QString first = Utils::trim(record->firstName), last = Utils::trim(record->lastName);
    QString person = QStringLiteral(" ");
    if (!first.isEmpty() && !last.isEmpty())
        person = QStringLiteral(" (") + first + QLatin1Char(' ') + last + QStringLiteral(") ");
    else if (!first.isEmpty() || !last.isEmpty())
        person = QStringLiteral(" (") + (first.isEmpty() ? last : first) + QStringLiteral(") ");
    const QString highBidText = headHighBid();
    const double highBid = Utils::getdouble(highBidText);
    if (!Utils::greaterThanZero(highBid))
        return QStringLiteral("LInvalid high bid amount: ") + highBidText;
    const double current = Utils::getdouble(record->totalPurchases);
    if (Utils::lessThanZero(current))
        return QStringLiteral("LThe current total purchases of bidder ") + record->biddername +
               QStringLiteral(" is invalid: ") + record->totalPurchases;
    const double newTotal = std::max(current, 0.0) + highBid * quantity;
    auto amount = [](double x) { return Utils::replaceZeroFractionByBlanks(Utils::splitDouble(x), false); };
    const QString head = QStringLiteral("After this purchase, bidder ") + record->biddername + person;
    QString text;
    if (!host->useCreditLimit()) {
        text = head + QStringLiteral("\nwill have a Total Purchases of: ") + amount(newTotal) +
               QStringLiteral("\n");
    } else {
        const QString limitText = record->creditLimit;
        const qint64 limit = Utils::getlong(Utils::trim(limitText));
        if (limit < 0)
            return QStringLiteral("LThe current credit limit of bidder ") + record->biddername +
                   QStringLiteral(" is invalid: ") +
                   (limitText.isNull() ? QStringLiteral("null") : limitText);
        if (limit >= 2147483647) {
            text = QStringLiteral("Credit Limit: UNLIMITED\n") + head + QStringLiteral("\n") +
                   QStringLiteral("will have a Total Purchases of: ") + amount(newTotal) +
                   QStringLiteral("\n");
        } else {
            const double l = double(limit);
            const int c = Utils::compare(newTotal, l);
            const QString state = c > 0   ? QStringLiteral("\nwill exceed the credit limit.")
                                  : c < 0 ? QStringLiteral("\nwill still have credit left.")
                                          : QStringLiteral("\nwill have no credit left.");
            const QString figures[] = {amount(l), amount(newTotal),
                                       amount(c > 0 ? newTotal - l : l - newTotal)};
            int width = 0;
            for (const QString &f : figures)
                width = std::max(width, int(f.size()));
            text = head + state + QStringLiteral("\n") + QStringLiteral("    Credit limit    : ") +
                   Utils::padLeft(figures[0], width) + QStringLiteral("\n") +
                   QStringLiteral("    Total purchases : ") + Utils::padLeft(figures[1], width) +
                   QStringLiteral("\n") +
                   (c > 0 ? QStringLiteral("    Exceed amount   : ")
                          : QStringLiteral("    Credit left     : ")) +
                   Utils::padLeft(figures[2], width) + QStringLiteral("\n\n\n");
        }
    }
    if (fromInternetList) {
        const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPair(name);
        if (pair && Utils::greaterThanZero(pair->qtyOri) && Utils::different(pair->qtyOri, quantity))
            text +=
                QStringLiteral("NOTE: the symbol '~' to the right of a quantity\nin the list means that you "
                               "changed the original\nquantity selected by the Internet bidder.\nThe "
                               "original quantity was ") +
                formatted(pair->qtyOri) + QStringLiteral(", you\n") + QStringLiteral("changed it to ") +
                formatted(quantity) + QStringLiteral(".\n\n");
    }
    isError = false;
    return text + PanelUsers::buildTextArea(*record) +
           QStringLiteral("\n-----------------------------------------------------");
}

void SellSamePriceDialogThread::popBidderInfo(double quantity, const QString &name, bool fromInternetList)
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    bool isError = false;
    const QString text = bidderInfoText(quantity, name, fromInternetList, isError); // under the lock
    if (isError) {
        h->popDialog(text);
        return;
    }
    // Opened once the lock is released; it waits for nobody.
    auto *box = new MBox(nullptr, MBox::OK, x() + width() + 5, y(), 450, QStringLiteral("Bidder ") + name,
                         QString(), text, false, Look::pixelFont(QStringLiteral("Courier"), 12), false, true);
    h->setWindowEnabled(false);
    QPointer<QWidget> window = owner;
    DialogHost *hp = h;
    box->open([window, hp](MBox &) {
        if (window)
            hp->setWindowEnabled(true);
    });
}

// ---------------------------------------------------------------------------------------------
// The auctioneer's entries

void SellSamePriceDialogThread::action(QObject *source)
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    auto lock = h->data().lock();
    if (source == tfOnSiteQty)
        onSiteQtyEntered();
    else if (source == tfPaddleOnSite)
        onSitePaddleEntered();
    else if (source == tfChangeInternetQty)
        changeInternetQtyEntered();
    else if (source == btClickToSelect)
        selectPressed();
    else if (source == liOnSiteQty || source == liInternetQty)
        updateTotShownAndSelected();
    else if (btWinnerExceedsCL && source == btWinnerExceedsCL) {
        const QString won = Utils::trim(winner());
        const double chosen = nbSelectedByWinner;
        lock.unlock();
        popBidderInfo(chosen, won, false);
    }
}

double SellSamePriceDialogThread::readOnSiteQty()
{
    const QString text = Utils::trim(tfOnSiteQty->text());
    const double qty = Utils::unsplitAmountDouble(text);
    // The lots of a choice lot are counted whole.
    const bool whole = qtyChoiceLot || Utils::equal(qty, std::round(qty));
    if (!Utils::greaterThanZero(qty) || !Utils::less(qty, qtyMax) || !whole) {
        host->popDialog(QStringLiteral("LInvalid quantity."));
        tfOnSiteQty->setFocus();
        return -1;
    }
    return qty;
}

void SellSamePriceDialogThread::onSiteQtyEntered()
{
    if (readOnSiteQty() > 0)
        tfPaddleOnSite->setFocus();
}

void SellSamePriceDialogThread::onSitePaddleEntered()
{
    Data &d = host->data();
    const double qty = readOnSiteQty();
    if (qty <= 0)
        return;
    QString paddle = Utils::trim(tfPaddleOnSite->text());
    if (Utils::sameText(paddle, QStringLiteral("On Site")))
        paddle.clear();
    auto refuse = [this](const QString &text) {
        host->popDialog(text);
        tfPaddleOnSite->setFocus();
    };
    if (!paddle.isEmpty()) {
        const Data::LotPtr head = headLot();
        // The paddle is a field of the sale request.
        if (paddle.contains(DL) || paddle.contains(DL2))
            return refuse(QStringLiteral("LPaddle # ") + paddle + QStringLiteral(" is invalid."));
        if (head && Utils::sameText(paddle, head->highBidder))
            return refuse(QStringLiteral("LPaddle # ") + paddle +
                          QStringLiteral(" must be different from the buyer number of the Winner of this "
                                         "choice lot."));
        if (!d.isOnSiteBuyer(paddle) && !d.isInBehalfList(paddle))
            return refuse(QStringLiteral("LPaddle # ") + paddle + QStringLiteral(" is invalid."));
        for (const OnSiteRow &row : std::as_const(onSiteRows))
            if (row.paddle == paddle)
                return refuse(
                    QStringLiteral("LPaddle # ") + paddle +
                    QStringLiteral(" is already in list. To change the quantity, delete the existing "
                                   "item and add a new one."));
    }
    onSiteRows.append({qty, paddle});
    liOnSiteQty->addItem(buildListItem(qty, QStringLiteral(" "), paddle, false));
    liOnSiteQty->select(liOnSiteQty->count() - 1);
    tfOnSiteQty->clear();
    tfPaddleOnSite->clear();
    tfOnSiteQty->setFocus();
    updateTotShownAndSelected();
}

void SellSamePriceDialogThread::selectPressed()
{
    preventMoreInternetQty = true;
    QLabel *l1 = lblInternetHelp.at(0), *l2 = lblInternetHelp.at(1);
    l1->setText(QStringLiteral("Please select the quantity/bidder"));
    l2->setText(QStringLiteral("from the list aside."));
    l2->resize(indentLeft - 2 * indent, l2->height());
    setColours(l1, Qt::green, Qt::black);
    setColours(l2, Qt::green, Qt::black);
    lblInternetHelp.at(2)->hide();
    btClickToSelect->hide();
    lblInternetHelp.at(3)->setText(QStringLiteral("To change a quantity, click the item"));
    lblInternetHelp.at(4)->setText(QStringLiteral("in the list then press the letter q."));
    lblInternetHelp.at(5)->hide();
    updateTotShownAndSelected();
    liInternetQty->allowMouseSelect(true);
}

bool SellSamePriceDialogThread::keyUp(QObject *target, int key)
{
    DialogHost *h = liveHost();
    if (!h)
        return false;
    auto lock = h->data().lock();
    if (target == liOnSiteQty && key == Qt::Key_Delete) {
        const int row = liOnSiteQty->getLastClickedItemNo();
        if (row >= 0 && row < onSiteRows.size() && row < liOnSiteQty->count()) {
            onSiteRows.removeAt(row);
            liOnSiteQty->delItem(row);
            updateTotShownAndSelected();
        }
        return true;
    }
    if (target != liInternetQty)
        return false;
    const int row = liInternetQty->getLastClickedItemNo();
    const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPairAtPosition(row);
    if (key == Qt::Key_I) {
        if (!pair)
            return true;
        if (!Utils::greaterThanZero(pair->qty)) {
            h->popDialog(QStringLiteral("LList contains an invalid quantity for bidder ") + pair->name);
            return true;
        }
        const double qty = pair->qty;
        const QString name = pair->name;
        lock.unlock();
        popBidderInfo(qty, name, true);
        return true;
    }
    if (key == Qt::Key_Q) {
        if (!preventMoreInternetQty || !tfChangeInternetQty->isHidden() || !pair)
            return true;
        if (!Utils::greaterThanZero(pair->qty)) {
            h->popDialog(QStringLiteral("LList contains an invalid quantity for bidder ") + pair->name);
            return true;
        }
        liInternetQty->setEnabled(false);
        const QList<int> selected = liInternetQty->getSelectedIndexes();
        for (int k = 0; k < nqpArray.getCount(); ++k)
            nqpArray.getNameQtyPairAtPosition(k)->selected = selected.contains(k);
        changingName = pair->name;
        tfChangeInternetQty->setText(formatted(pair->qty));
        tfChangeInternetQty->selectAll();
        lblChangeInternetQty1->setText(QStringLiteral("  ") + pair->name);
        lblTotShownAndSelected1->hide();
        lblTotShownAndSelected2->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{tfChangeInternetQty, lblChangeInternetQty1,
                                                           lblChangeInternetQty2})
            w->show();
        tfChangeInternetQty->setFocus();
        return true;
    }
    return false;
}

void SellSamePriceDialogThread::cancelChangeInternetQty()
{
    liInternetQty->setEnabled(true);
    for (QWidget *w :
         std::initializer_list<QWidget *>{tfChangeInternetQty, lblChangeInternetQty1, lblChangeInternetQty2})
        w->hide();
    lblTotShownAndSelected1->show();
    lblTotShownAndSelected2->show();
    changingName.clear();
}

void SellSamePriceDialogThread::changeInternetQtyEntered()
{
    const QString text = Utils::trim(tfChangeInternetQty->text());
    const double qty = Utils::unsplitAmountDouble(text);
    const bool whole = qtyChoiceLot || Utils::equal(qty, std::round(qty));
    if (!Utils::greaterThanZero(qty) || !whole) {
        host->popDialog(QStringLiteral("LInvalid quantity."));
        tfChangeInternetQty->setFocus();
        return;
    }
    const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPair(changingName);
    if (!pair) {
        cancelChangeInternetQty();
        return;
    }
    if (Utils::greaterThanZero(pair->qtyOri) && Utils::greater(qty, pair->qtyOri)) {
        host->popDialog(QStringLiteral("LYou cannot specify a quantity greater than the original quantity "
                                       "specified by the Internet bidder which is ") +
                        formatted(pair->qtyOri) + QStringLiteral("."));
        tfChangeInternetQty->setFocus();
        return;
    }
    addInternetBidderSelectedQty(qty, changingName, false);
    cancelChangeInternetQty();
    for (int k = 0; k < nqpArray.getCount() && k < liInternetQty->count(); ++k) {
        if (nqpArray.getNameQtyPairAtPosition(k)->selected)
            liInternetQty->select(k);
        else
            liInternetQty->deselect(k);
    }
    updateTotShownAndSelected();
}

bool SellSamePriceDialogThread::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == tfChangeInternetQty &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape cancels the change; the dialog itself never sees it.
        if (DialogHost *h = liveHost()) {
            auto lock = h->data().lock();
            cancelChangeInternetQty();
        }
        return true;
    }
    if (event->type() == QEvent::KeyRelease && (watched == liOnSiteQty || watched == liInternetQty) &&
        keyUp(watched, static_cast<QKeyEvent *>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

void SellSamePriceDialogThread::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::darkGray);
    for (const QRect &r : std::as_const(frames))
        p.drawRect(r);
}

// ---------------------------------------------------------------------------------------------
// The extra sales

QString SellSamePriceDialogThread::getExtraSalesList(const QString &winnerSelection)
{
    Data &d = host->data();
    auto lock = d.lock();
    QStringList winnerLots;
    for (const QString &no : winnerSelection.split(DL2))
        if (const QString t = Utils::trim(no).toUpper(); !t.isEmpty())
            winnerLots.append(t);
    const double s = getTotalSelectedOnSiteQtyInList();
    const double i = getTotalSelectedInternetQtyInList();
    if (Utils::lessThanZero(qtyMax - (s + nbSelectedByWinner + i)))
        return availabilityError;
    const Data::LotPtr head = headLot();
    const QString won = head ? head->grWinnerOfThisChoiceLot : QString();

    qsizetype cursor = 0;
    QStringList handed;
    QString out;
    // The next lot that neither the winner nor an earlier buyer takes; "" with error set when none is left.
    auto nextLot = [&](QString &error) -> QString {
        while (cursor < lotNos.size()) {
            QString no = lotNos.at(cursor++);
            const QString key = Utils::trim(no).toUpper();
            if (winnerLots.contains(key))
                continue;
            if (handed.contains(key)) {
                error = QStringLiteral("_Error: duplicate lot number in list: ") + no;
                return QString();
            }
            handed.append(key);
            return no;
        }
        error = availabilityError; // the lots ran out before the quantities
        return QString();
    };
    auto sell = [&](const QString &buyer, double qty, QString &error) {
        const qint64 n = Utils::saturatingCast<qint64>(std::round(qty));
        if (n <= 0)
            return;
        out += buyer + DL2;
        for (qint64 k = 1; k <= n; ++k) {
            const QString no = nextLot(error);
            if (no.isEmpty())
                return;
            out += no + (k == n ? DL : DL2);
        }
    };
    QString error;
    for (int row : liOnSiteQty->getSelectedIndexes()) {
        if (row >= onSiteRows.size())
            continue;
        const OnSiteRow &r = onSiteRows.at(row);
        if (!r.paddle.isEmpty() && Utils::sameText(r.paddle, won))
            return QStringLiteral("_Paddle # ") + r.paddle +
                   QStringLiteral(
                       " in the OnSite list must be different from the buyer number of the Winner of "
                       "this choice lot.");
        sell(r.paddle.isEmpty() ? QStringLiteral("On Site") : r.paddle, r.qty, error);
        if (!error.isEmpty())
            return error;
    }
    for (int row : liInternetQty->getSelectedIndexes()) {
        const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPairAtPosition(row);
        if (!pair)
            continue;
        sell(pair->name, pair->qty, error);
        if (!error.isEmpty())
            return error;
    }
    return out;
}

QString SellSamePriceDialogThread::getQtyChoiceExtraSalesList()
{
    Data &d = host->data();
    auto lock = d.lock();
    const double s = getTotalSelectedOnSiteQtyInList();
    const double i = getTotalSelectedInternetQtyInList();
    if (Utils::lessThanZero(qtyMax - (s + nbSelectedByWinner + i)))
        return availabilityError;
    // The winner of a quantity-choice lot is the one its own field names.
    const QString won = winner();
    QString out;
    for (int row : liOnSiteQty->getSelectedIndexes()) {
        if (row >= onSiteRows.size())
            continue;
        const OnSiteRow &r = onSiteRows.at(row);
        if (!r.paddle.isEmpty() && Utils::sameText(r.paddle, won))
            return QStringLiteral("_Paddle # ") + r.paddle +
                   QStringLiteral(
                       " in the OnSite list must be different from the buyer number of the Winner of "
                       "this Qty Choice lot.");
        out +=
            (r.paddle.isEmpty() ? QStringLiteral("On Site") : r.paddle) + DL2 + Utils::numberText(r.qty) + DL;
    }
    for (int row : liInternetQty->getSelectedIndexes())
        if (const NameQtyPairArray::Entry pair = nqpArray.getNameQtyPairAtPosition(row))
            out += pair->name + DL2 + Utils::numberText(pair->qty) + DL;
    return out;
}
