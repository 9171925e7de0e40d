#include "BidderStatusDialogThread.h"
#include "Look.h"

#include "BidderData.h"
#include "Data.h"
#include "DialogHost.h"
#include "ListM.h"
#include "MBox.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString DL = QStringLiteral("|");
const QString DL2 = QStringLiteral(",");
const QString mustSelectOne = QStringLiteral("You must select at least one bidder in the list above.");

} // namespace

BidderStatusDialogThread::BidderStatusDialogThread(DialogHost &h, std::optional<QStringList> loggedInNames,
                                                   std::optional<QList<BidderPtr>> registeredBidders,
                                                   bool allBidders, const QString &title)
    : QDialog(nullptr), host(&h), owner(h.dialogOwner()), vtBiddersClone(std::move(loggedInNames)),
      vtRegBiddersClone(std::move(registeredBidders)), isAllBidders(allBidders),
      fontArial12B(Look::pixelFont(QStringLiteral("Arial"), 12, true)),
      fontArial14B(Look::pixelFont(QStringLiteral("Arial"), 14, true)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12, false))
{
    // No owner: disabling the main window must leave this window usable; it goes with the window all the
    // same.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowTitle(title);
    setFont(fontArial12B);
    setGeometry(boxX, boxY, boxWidth, boxHeight);
    setFixedSize(boxWidth, boxHeight);

    auto label = [this](const QString &text, int x, int y, int w, int h) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(fontArial12B);
        l->setGeometry(x, y, w, h);
        return l;
    };
    auto button = [this](const QString &text, int x, int y, int w, int h) {
        auto *b = new QPushButton(text, this);
        b->setFont(fontArial12B);
        b->setGeometry(x, y, w, h);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto radio = [this](QButtonGroup *group, const QString &text, int x, int y, int w, int h) {
        auto *r = new QRadioButton(text, this);
        r->setFont(fontArial12B);
        r->setGeometry(x, y, w, h);
        group->addButton(r);
        connect(r, &QRadioButton::clicked, this, [this, r] { action(r); });
        return r;
    };
    auto checkBox = [this](const QString &text, int x, int y, int w, int h) {
        auto *c = new QCheckBox(text, this);
        c->setFont(fontArial12B);
        c->setGeometry(x, y, w, h);
        connect(c, &QCheckBox::clicked, this, [this, c] { action(c); });
        return c;
    };

    int y = firstFreeY;
    lblBiddersToShow = label(QStringLiteral("List bidders having status:"), indent, y, 160, 19);
    cbxgBiddersToShow = new QButtonGroup(this);
    int x = nextX(lblBiddersToShow);
    auto filterRadio = [&](const QString &text) {
        QRadioButton *r = radio(cbxgBiddersToShow, text, x, y, widthCbxShowBidders, 20);
        x += widthCbxShowBidders;
        return r;
    };
    if (isAllBidders)
        cbxShowIgnored = filterRadio(QStringLiteral("Ignored"));
    cbxShowPending = filterRadio(QStringLiteral("Pending"));
    cbxShowGuest = filterRadio(QStringLiteral("Guest"));
    cbxShowApproved = filterRadio(QStringLiteral("Approved"));
    cbxShowAll = filterRadio(QStringLiteral("All"));
    cbxShowPending->setChecked(true);
    cbxShowIfCC = checkBox(QStringLiteral("List only if Credit Card"), x + 80, y, 200, 20);
    cbxShowIfCC->setChecked(host->showIfCC());

    lblTotShownAndSelected = label(QString(), 510, 80, 450, 20);
    lblTotShownAndSelected->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    liBidders = new ListM(5, true, this, true);
    liBidders->setFont(fontCourier12);
    liBidders->setGeometry(indent, 100, 940, liBiddersHeight);
    connect(liBidders, &ListM::listEvent, this, [this](QWidget *, int, int) { updateTotShownAndSelected(); });
    btBiddersInfo =
        button(QStringLiteral("Get Info of above selected bidders"), indent, 255, 250, buttonHeight);
    btSelectAll = button(QStringLiteral("Select All"), 750, 255, 100, buttonHeight);
    btDeselectAll = button(QStringLiteral("Deselect All"), 860, 255, 100, buttonHeight);

    lblChangeStatusTo =
        label(QStringLiteral("Change status of above selected bidders to:"), indent, 315, 280, 19);
    cbxgChangeStatusTo = new QButtonGroup(this);
    cbxChangeStatusToIgnore =
        radio(cbxgChangeStatusTo, QStringLiteral("Ignored"), 302, 315, widthCbxChangeStatusTo, 20);
    cbxChangeStatusToPending =
        radio(cbxgChangeStatusTo, QStringLiteral("Pending"), 382, 315, widthCbxChangeStatusTo, 20);
    cbxChangeStatusToGuest =
        radio(cbxgChangeStatusTo, QStringLiteral("Guest"), 462, 315, widthCbxChangeStatusTo, 20);
    cbxChangeStatusToApproved =
        radio(cbxgChangeStatusTo, QStringLiteral("Approved"), 542, 315, widthCbxChangeStatusTo, 20);
    btOK = button(QStringLiteral("OK"), 450, 345, buttonWidth, buttonHeight);
    addRectangle(QStringLiteral("Set new status of above selected bidders"), fontArial14B, 3, 15, 295, 963,
                 385);

    bool approve, approveIfCC;
    {
        Data &d = host->data();
        auto lock = d.lock();
        approve = d.isApproveFuturePending;
        approveIfCC = d.isApproveFuturePendingIfCC;
    }
    cbxgFutureLoginsApproval = new QButtonGroup(this);
    cbxApproveFuturePending =
        radio(cbxgFutureLoginsApproval,
              QStringLiteral("Approve all future logged in bidders having \"Pending\" status"), indent, 425,
              380, 19);
    cbxApproveFuturePendingIfCC =
        checkBox(QStringLiteral("provided they specified a Credit Card"), 402, 425, 250, 19);
    cbxDoNotApproveFuturePending = radio(
        cbxgFutureLoginsApproval,
        QStringLiteral("Do not automatically approve future logged in bidders having \"Pending\" status"),
        indent, 445, 500, 19);
    cbxApproveFuturePending->setChecked(approve);
    cbxDoNotApproveFuturePending->setChecked(!approve);
    cbxApproveFuturePendingIfCC->setChecked(approveIfCC);
    cbxApproveFuturePendingIfCC->setVisible(approve);
    btOK2 = button(QStringLiteral("OK"), 450, 475, buttonWidth, buttonHeight);
    addRectangle(QStringLiteral("Approval of future logged in bidders"), fontArial14B, 3, 15, 405, 963, 515);

    btNotes = button(QStringLiteral("NOTES"), indent, 535, buttonWidth, buttonHeight);
    btCancel = button(QStringLiteral("Cancel"), 450, 535, buttonWidth, buttonHeight);

    refill();
}

void BidderStatusDialogThread::start()
{
    QMetaObject::invokeMethod(
        this, [this] { run(); }, Qt::QueuedConnection);
}

void BidderStatusDialogThread::run()
{
    DialogHost *h = liveHost();
    if (!h) {
        deleteLater();
        return;
    }
    chosenButton = 0;
    h->setWindowEnabled(false);
    show();
}

// ---- lists -----------------------------------------------------------------------------------------

QString BidderStatusDialogThread::buildListItem(const BidderData &b, bool withStatus)
{
    QString row = Utils::padLeft(b.paddleNumber, 6) + QLatin1Char(' ') + Utils::padRight(b.biddername, 12) +
                  QLatin1Char(' ');
    if (withStatus)
        row += b.status == QLatin1String("A") ? QStringLiteral("   ")
                                              : QLatin1Char(' ') + b.status + QLatin1Char(' ');
    const QString credit = Utils::trim(b.creditLimit);
    const qint64 limit = credit.isEmpty() ? 0 : Utils::getlong(credit);
    row += Utils::padLeft(limit == 2147483647 ? QStringLiteral("Unlimited") : Utils::splitNum(limit), 13);
    const QString card = Utils::trim(b.cardType);
    row += QLatin1Char(' ') + b.phoneNumber + QLatin1Char(' ') + b.lastName + QLatin1Char(' ') + b.firstName +
           QStringLiteral("    ") + QStringLiteral("CC: ") +
           (card.isEmpty() ? QStringLiteral("none") : card) + QStringLiteral("    ") + b.companyName +
           QLatin1Char(' ') + b.state + QLatin1Char(' ') + b.countryCode;
    return row;
}

void BidderStatusDialogThread::fillLoggedInBidderList(const QString &filter)
{
    liBidders->clear();
    names.clear();
    if (!vtBiddersClone)
        return;
    const bool all = filter.compare(QStringLiteral("ANYSTATUS"), Qt::CaseInsensitive) == 0;
    const bool onlyCC = host->showIfCC();
    Data &d = host->data();
    auto lock = d.lock();
    for (const QString &name : std::as_const(*vtBiddersClone)) {
        if (name.startsWith(QLatin1Char('{')))
            continue;
        if (const Data::BidderPtr b = d.getBidderData(name))
            addRowIfListed(*b, filter, all, onlyCC);
    }
}

void BidderStatusDialogThread::fillRegBidderList(const QString &filter)
{
    liBidders->clear();
    names.clear();
    if (!vtRegBiddersClone)
        return;
    const bool all = filter.compare(QStringLiteral("ANYSTATUS"), Qt::CaseInsensitive) == 0;
    const bool onlyCC = host->showIfCC();
    liBidders->hide();
    {
        Data &d = host->data();
        auto lock = d.lock();
        for (const BidderPtr &b : std::as_const(*vtRegBiddersClone)) {
            if (b && !b->biddername.startsWith(QLatin1Char('{')))
                addRowIfListed(*b, filter, all, onlyCC);
        }
    }
    liBidders->show();
}

void BidderStatusDialogThread::addRowIfListed(const BidderData &b, const QString &filter, bool all,
                                              bool onlyCC)
{
    if ((!all && filter.compare(b.status, Qt::CaseInsensitive) != 0) ||
        (onlyCC && Utils::trim(b.cardType).isEmpty()))
        return;
    liBidders->addItem(buildListItem(b, all));
    names.append(b.biddername);
}

QString BidderStatusDialogThread::getStringOfSelectedBidders() const
{
    return selectedBidders(false);
}

QString BidderStatusDialogThread::getStringOfSelectedBiddersAndPasswords() const
{
    return selectedBidders(true);
}

QString BidderStatusDialogThread::selectedBidders(bool withPasswords) const
{
    Data &d = host->data();
    auto lock = d.lock();
    QString s;
    for (int i : liBidders->getSelectedIndexes()) {
        if (i < 0 || i >= names.size())
            continue;
        if (const Data::BidderPtr b = d.getBidderData(names.at(i)))
            s += withPasswords ? b->biddername + DL2 + b->password + DL : b->biddername + DL;
    }
    return s;
}

void BidderStatusDialogThread::updateTotShownAndSelected()
{
    const int n = liBidders->count();
    const int k = int(liBidders->getSelectedIndexes().size());
    lblTotShownAndSelected->setText(Utils::decimal(n) + QStringLiteral(" bidder(s) in list, ") +
                                    Utils::decimal(k) + QStringLiteral(" selected"));
    btBiddersInfo->setEnabled(k > 0);
    btSelectAll->setEnabled(n > 0 && k < n);
    btDeselectAll->setEnabled(k > 0);
}

// ---- actions ---------------------------------------------------------------------------------------

QString BidderStatusDialogThread::chosenFilter() const
{
    if (cbxShowIgnored && cbxShowIgnored->isChecked())
        return QStringLiteral("I");
    if (cbxShowGuest->isChecked())
        return QStringLiteral("G");
    if (cbxShowApproved->isChecked())
        return QStringLiteral("A");
    if (cbxShowAll->isChecked())
        return QStringLiteral("ANYSTATUS");
    return QStringLiteral("P");
}

void BidderStatusDialogThread::refill()
{
    if (isAllBidders)
        fillRegBidderList(chosenFilter());
    else
        fillLoggedInBidderList(chosenFilter());
    updateTotShownAndSelected();
}

void BidderStatusDialogThread::action(QObject *source)
{
    DialogHost *h = liveHost();
    if (!h || ended)
        return;
    if (source == cbxShowIfCC || source == cbxShowPending || source == cbxShowGuest ||
        source == cbxShowApproved || source == cbxShowAll || (cbxShowIgnored && source == cbxShowIgnored)) {
        h->setShowIfCC(cbxShowIfCC->isChecked());
        refill();
        return;
    }
    if (source == btSelectAll || source == btDeselectAll) {
        const bool on = source == btSelectAll;
        for (int i = 0; i < liBidders->count(); ++i)
            on ? liBidders->select(i) : liBidders->deselect(i);
    } else if (source == btBiddersInfo) {
        const QString selected = getStringOfSelectedBidders();
        if (selected.isEmpty())
            popWaitMessageOK(mustSelectOne);
        else
            send(QChar(Opcodes::biddersInfoReport) + h->auctioneerName() + DL + h->auctioneerPassword() + DL +
                 selected);
    } else if (source == btOK) {
        QAbstractButton *chosen = cbxgChangeStatusTo->checkedButton();
        const QString selected = getStringOfSelectedBiddersAndPasswords();
        if (!chosen) {
            popWaitMessageOK(QStringLiteral("You must select: Ignored, Pending, Guest or Approved."));
        } else if (selected.isEmpty()) {
            popWaitMessageOK(mustSelectOne);
        } else {
            const QString status = chosen == cbxChangeStatusToIgnore    ? QStringLiteral("I")
                                   : chosen == cbxChangeStatusToPending ? QStringLiteral("P")
                                   : chosen == cbxChangeStatusToGuest   ? QStringLiteral("G")
                                                                        : QStringLiteral("A");
            if (send(QChar(Opcodes::changeBidderStatusBulk) + status + DL + selected)) {
                end();
                return;
            }
        }
    } else if (source == cbxApproveFuturePending || source == cbxDoNotApproveFuturePending) {
        cbxApproveFuturePendingIfCC->setVisible(cbxApproveFuturePending->isChecked());
    } else if (source == btOK2) {
        auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
        if (send(QChar(Opcodes::setApproveLoginsIfPending) + flag(cbxApproveFuturePending->isChecked()) + DL +
                 flag(cbxApproveFuturePendingIfCC->isChecked()) + DL)) {
            end();
            return;
        }
    } else if (source == btNotes) {
        auto *box = new MBox(
            nullptr, MBox::OK, 350, 300, QStringLiteral("NOTES"), QString(),
            QStringLiteral("Note that changes to bidders info made by other auctioneers will be "
                           "shown here only when you'll re-open the 'Bidder Status Updates' window."),
            650, false);
        box->open([](MBox &) {});
    } else if (source == btCancel) {
        end();
        return;
    }
    updateTotShownAndSelected();
}

bool BidderStatusDialogThread::send(const QString &request)
{
    DialogHost *h = liveHost();
    if (!h)
        return false;
    if (!Utils::isConvertibleToUTF(request)) {
        popWaitMessageOK(
            QStringLiteral("Too many bidders are selected to be sent to the server in one request: "
                           "select fewer bidders and try again."));
        return false;
    }
    h->writeToServer(request);
    return true;
}

void BidderStatusDialogThread::popWaitMessageOK(const QString &text)
{
    auto *box = new MBox(nullptr, MBox::OK, 230, 140, 400, QStringLiteral("Information"), QString(), text,
                         true, fontArial12B, true, true);
    setEnabled(false);
    QPointer<BidderStatusDialogThread> self(this);
    box->open([self](MBox &) {
        if (self)
            self->setEnabled(true);
    });
}

void BidderStatusDialogThread::end()
{
    if (ended)
        return;
    ended = true;
    chosenButton = 1;
    hide();
    if (DialogHost *h = liveHost())
        h->setWindowEnabled(true);
    deleteLater();
}

void BidderStatusDialogThread::closeEvent(QCloseEvent *event)
{
    event->accept();
    end();
}

void BidderStatusDialogThread::reject()
{
    end();
}

// ---- frames ----------------------------------------------------------------------------------------

void BidderStatusDialogThread::addRectangle(const QString &title, const QFont &font, int thickness, int left,
                                            int top, int right, int bottom)
{
    frames.append(Frame{title, font, thickness, left, top, right, bottom});
}

void BidderStatusDialogThread::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    for (const Frame &f : std::as_const(frames)) {
        const int w = f.right - f.left, h = f.bottom - f.top, t = f.thickness;
        p.fillRect(f.left, f.top, w, t, Qt::black);
        p.fillRect(f.left, f.bottom - t, w, t, Qt::black);
        p.fillRect(f.left, f.top, t, h, Qt::black);
        p.fillRect(f.right - t, f.top, t, h, Qt::black);
        // The title sits on the top bar, on the dialog's own background.
        p.setFont(f.font);
        const QFontMetrics fm(f.font);
        const int tx = f.left + 20, tw = fm.horizontalAdvance(f.title) + 8;
        p.fillRect(tx, f.top - fm.ascent() / 2, tw, fm.height(), palette().color(QPalette::Window));
        p.setPen(Qt::black);
        p.drawText(tx + 4, f.top - fm.ascent() / 2 + fm.ascent(), f.title);
    }
}
