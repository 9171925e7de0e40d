#include "PanelAllUsers.h"
#include "Look.h"

#include "AllUsersHost.h"
#include "BidderData.h"
#include "BidderSearch.h"
#include "Data.h"
#include "ListSS.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

bool isWatchingOnly(const QString &name)
{
    return Utils::trim(name).startsWith(QLatin1Char('{'));
}

void setColors(QWidget *w, const QColor &bg, const QColor &fg)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::Base, bg);
    p.setColor(QPalette::Button, bg);
    p.setColor(QPalette::WindowText, fg);
    p.setColor(QPalette::Text, fg);
    p.setColor(QPalette::ButtonText, fg);
    w->setPalette(p);
}

constexpr qint64 UNLIMITED = 2147483647;

const QString DL = QStringLiteral("|");

} // namespace

PanelAllUsers::PanelAllUsers(QWidget *parent, AllUsersHost &hostRef, int x, int y, int width, int height)
    : QWidget(parent), host(hostRef), fontArial10(Look::pixelFont(QStringLiteral("Arial"), 10)),
      fontArial12(Look::pixelFont(QStringLiteral("Arial"), 12)),
      fontArial12B(Look::pixelFont(QStringLiteral("Arial"), 12, true)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    setGeometry(x, y, width, height);
    setColors(this, host.colorMainBG(), host.colorMainFG());
    setAutoFillBackground(true);
    const int W = width;
    const bool credit = host.useCreditLimit();
    const bool behalf = host.showBidOnBehalf();

    auto label = [this](const QString &text, const QFont &font, int lx, int ly, int lw, int lh) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        l->setGeometry(lx, ly, lw, lh);
        return l;
    };
    auto button = [this](const QString &text, int bx, int by, int bw, int bh) {
        auto *b = new QPushButton(text, this);
        b->setFont(fontArial10);
        b->setGeometry(bx, by, bw, bh);
        b->setFocusPolicy(Qt::NoFocus);
        setColors(b, QColor(0xd3, 0xd3, 0xd3), Qt::black);
        return b;
    };
    auto field = [this](int fx, int fy, int fw, int fh) {
        auto *f = new QLineEdit(this);
        f->setFont(fontCourier12);
        f->setGeometry(fx, fy, fw, fh);
        setColors(f, Qt::white, Qt::black);
        return f;
    };
    auto list = [this](int lx, int ly, int lw, int lh) {
        auto *l = new ListSS(5, false, false, this);
        l->setFont(fontCourier12);
        l->reshape(lx, ly, lw, lh);
        l->enableHSB(false);
        return l;
    };

    lblNbRegBidders = label(QString(), fontArial12, 10, 10, W - 175, 19);
    setColors(lblNbRegBidders, host.colorMainBG(), Qt::black);
    btUpdateBidderStatus = button(QStringLiteral("Bulk Bidder Status Update ..."), W - 160, 10, 150, 19);
    connect(btUpdateBidderStatus, &QPushButton::clicked, this, [this] { host.openBidderStatusDialog(); });
    liRegBidders = list(10, 31, W - 20, 85);
    connect(liRegBidders, &ListSS::listEvent, this, [this](QWidget *, int id, int) {
        if (id == ListSS::LIST_SELECT)
            displaySelectedRegUser();
    });

    lblFind = label(QStringLiteral("Find"), fontArial12B, 10, 118, 26, 19);
    cbSearchCriteria = new QComboBox(this);
    cbSearchCriteria->setFont(fontCourier12);
    cbSearchCriteria->setGeometry(38, 118, 120, 20);
    cbSearchCriteria->addItems(BidderSearch::criteria());
    tfSearch = field(160, 118, 229, 20);
    connect(tfSearch, &QLineEdit::returnPressed, this, [this] { searchUsers(); });

    lblUserName = label(QString(), fontArial12B, 10, 150, 160, 19);
    cbxgUserStatus = new QButtonGroup(this);
    auto radio = [&](const QString &text, int rx) {
        auto *r = new QRadioButton(text, this);
        r->setFont(fontArial12);
        r->setGeometry(rx, 150, 80, 19);
        r->setFocusPolicy(Qt::NoFocus);
        cbxgUserStatus->addButton(r);
        return r;
    };
    cbxUserIgnore = radio(QStringLiteral("Ignore"), W - 250);
    cbxUserGuest = radio(QStringLiteral("Guest"), W - 170);
    cbxUserApproved = radio(QStringLiteral("Approved"), W - 90);
    cbxUserPendingHidden = radio(QStringLiteral("Pending"), 0);
    cbxUserPendingHidden->hide();
    cbxUserApproved->setChecked(true);
    // Only the auctioneer's clicks send: the program's own choices go through setChecked.
    connect(cbxgUserStatus, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *b) { statusChosen(b); });

    taUserInfo = new QPlainTextEdit(this);
    taUserInfo->setFont(fontCourier12);
    taUserInfo->setGeometry(10, 170, W - 20, 160);
    taUserInfo->setReadOnly(true);
    setColors(taUserInfo, Qt::white, Qt::black);

    btBidderReport = button(QStringLiteral("Report"), 10, 330, 50, 16);
    connect(btBidderReport, &QPushButton::clicked, this, [this] { reportPressed(); });
    lblCreditUnLimited =
        label(QStringLiteral("Enter credit limit or U for Unlimited"), fontArial12, 74, 330, 190, 19);
    tfCreditLimitAmount = field(267, 330, 75, 19);
    connect(tfCreditLimitAmount, &QLineEdit::returnPressed, this, [this] { creditLimitEntered(); });
    lblCreditLimitAmount = label(QString(), fontArial12, 345, 330, 90, 19);
    for (QWidget *w :
         {static_cast<QWidget *>(lblCreditUnLimited), static_cast<QWidget *>(tfCreditLimitAmount),
          static_cast<QWidget *>(lblCreditLimitAmount)})
        w->setVisible(credit);
    const int Y = credit ? 350 : 330;
    lblTotalPurchasesAmount = label(QString(), fontArial12, 74, Y, 300, 19);
    lblPaddleNumber = label(QStringLiteral("Change Paddle# to"), fontArial12, 74, Y + 19, 112, 19);
    tfPaddleNumber = field(188, Y + 19, 75, 19);
    connect(tfPaddleNumber, &QLineEdit::returnPressed, this, [this] { paddleEntered(); });
    lblCurrentPaddleNumber = label(QString(), fontArial12, 265, Y + 19, 40, 19);
    lblCurrentPaddleNumber->setAutoFillBackground(true);
    setColors(lblCurrentPaddleNumber, Qt::yellow, Qt::black);

    const int obX = (W - 140) / 2;
    lblOnBehalf = label(QStringLiteral("On Behalf bidders"), fontArial12B, obX, 398, 140, 19);
    lblOnBehalf->setAlignment(Qt::AlignCenter);
    liOnBehalf = list(obX, 418, 140, 65);
    liOnBehalf->installEventFilter(this);
    tfOnBehalf = field(obX, 483, 140, 20);
    connect(tfOnBehalf, &QLineEdit::returnPressed, this, [this] { onBehalfEntered(); });
    for (QWidget *w : {static_cast<QWidget *>(lblOnBehalf), static_cast<QWidget *>(liOnBehalf),
                       static_cast<QWidget *>(tfOnBehalf)})
        w->setVisible(behalf);

    displayBlankUser();
}

// ---- refresh ---------------------------------------------------------------------------------------

void PanelAllUsers::fillRegUsersList(QLabel *label1, QLabel *label2)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (label1)
        label1->setText(QStringLiteral("Installing registered bidders..."));
    if (label2)
        label2->setText(QString(""));
    ListSS::RefreshHold hold(*liRegBidders);
    liRegBidders->clear();
    regNames.clear();
    const qsizetype n = d.vtRegBidders.size();
    const QString count = Utils::splitNum(qint64(n));
    int shown = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const BidderData &record = *d.vtRegBidders.at(i);
        liRegBidders->addItem(host.participantRow(record));
        regNames.append(record.biddername);
        const int p = Utils::saturatingCast<int>(double(i) / double(n) * 100.0);
        if (p != shown) {
            shown = p;
            if (label2)
                label2->setText(Utils::decimal(p) + QStringLiteral("% of ") + count);
        }
    }
    if (label2)
        label2->setText(QStringLiteral("100%"));
}

void PanelAllUsers::fillBehalfList()
{
    Data &d = host.data();
    auto lock = d.lock();
    ListSS::RefreshHold hold(*liOnBehalf);
    liOnBehalf->clear();
    obNames.clear();
    for (const QString &name : std::as_const(d.vtOBBidders)) {
        liOnBehalf->addItem(name);
        obNames.append(name);
    }
}

void PanelAllUsers::displayRegUserCount()
{
    Data &d = host.data();
    auto lock = d.lock();
    lblNbRegBidders->setText(Utils::decimal(d.vtRegBidders.size()) + QStringLiteral(" registered users"));
}

void PanelAllUsers::addRegBidder(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (liRegBidders->countItems() == 0) {
        fillRegUsersList();
        if (liRegBidders->countItems() > 0)
            selectAndShow(liRegBidders, 0);
        displaySelectedRegUser();
        return;
    }
    if (index < 0 || index >= d.vtRegBidders.size() || index > regNames.size())
        return;
    const BidderData &record = *d.vtRegBidders.at(index);
    // The list moves a selection at or after the new row one row down by itself.
    liRegBidders->addItem(host.participantRow(record), index);
    regNames.insert(index, record.biddername);
    const int sel = liRegBidders->getSelectedIndex();
    if (sel >= 0)
        liRegBidders->makeVisible(sel);
}

void PanelAllUsers::updateRegBidder(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (index < 0 || index >= d.vtRegBidders.size() || index >= regNames.size())
        return;
    const BidderData &record = *d.vtRegBidders.at(index);
    liRegBidders->replaceItem(host.participantRow(record), index);
    regNames[index] = record.biddername;
    const int sel = liRegBidders->getSelectedIndex();
    if (sel < 0)
        return;
    liRegBidders->makeVisible(sel);
    if (sel == index)
        displaySelectedRegUser();
}

void PanelAllUsers::replaceRegBidder(int oldIndex, int newIndex)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (oldIndex < 0 || oldIndex >= regNames.size() || newIndex < 0 || newIndex >= d.vtRegBidders.size() ||
        newIndex > regNames.size() - 1) {
        // Out of step: the model's rows, once each, matter more than the selection.
        fillRegUsersList();
        return;
    }
    const QString selected = selectedName();
    const bool wasSelected = !selected.isNull() && liRegBidders->getSelectedIndex() == oldIndex;
    liRegBidders->delItem(oldIndex);
    regNames.removeAt(oldIndex);
    const BidderData &record = *d.vtRegBidders.at(newIndex);
    liRegBidders->addItem(host.participantRow(record), newIndex);
    regNames.insert(newIndex, record.biddername);
    if (wasSelected) {
        selectAndShow(liRegBidders, newIndex);
        displaySelectedRegUser();
    } else if (const int sel = liRegBidders->getSelectedIndex(); sel >= 0) {
        liRegBidders->makeVisible(sel);
    }
}

void PanelAllUsers::displaySelectedRegUser()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (liRegBidders->countItems() != d.vtRegBidders.size() || regNames.size() != d.vtRegBidders.size()) {
        taUserInfo->setPlainText(QStringLiteral(
            "Error: Number of registered bidders in list does not match the number of bidders in database."));
        return;
    }
    const QString name = selectedName();
    if (name.isNull()) {
        taUserInfo->setPlainText(QStringLiteral("Error: No bidders selected in list."));
        return;
    }
    const Data::BidderPtr record = d.getBidderData(name);
    if (!record) {
        taUserInfo->setPlainText(QStringLiteral("Error: No information in database for this user."));
        return;
    }
    lblUserName->setText(record->biddername);
    setStatusRadio(record->status);
    taUserInfo->setPlainText(QStringLiteral(" \n") + record->buildBidderInfo());
    for (QWidget *w : {static_cast<QWidget *>(btBidderReport), static_cast<QWidget *>(cbxUserIgnore),
                       static_cast<QWidget *>(cbxUserGuest), static_cast<QWidget *>(cbxUserApproved),
                       static_cast<QWidget *>(tfPaddleNumber)})
        w->setEnabled(true);
    lblCurrentPaddleNumber->setText(record->paddleNumber);
    showTotals(*record);
    if (host.useCreditLimit())
        tfCreditLimitAmount->setEnabled(true);
}

void PanelAllUsers::displaySelectedRegUserIfThisBidder(const QString &name)
{
    const QString selected = selectedName();
    if (!selected.isNull() && Utils::sameText(selected, name))
        displaySelectedRegUser();
}

void PanelAllUsers::displayTotalPurchasesAndCreditLimitIfThisBidder(const QString &name)
{
    Data &d = host.data();
    auto lock = d.lock();
    const QString selected = selectedName();
    if (selected.isNull() || !Utils::sameText(selected, name))
        return;
    if (const Data::BidderPtr record = d.getBidderData(selected))
        showTotals(*record);
}

bool PanelAllUsers::displayUser(const QString &name)
{
    Data &d = host.data();
    auto lock = d.lock();
    const Data::BidderPtr record = d.getBidderData(name);
    if (!record)
        return false;
    const int pos = int(d.vtRegBidders.indexOf(record));
    if (pos < 0 || pos >= liRegBidders->countItems())
        return false;
    selectAndShow(liRegBidders, pos);
    displaySelectedRegUser();
    return true;
}

std::shared_ptr<BidderData> PanelAllUsers::getSelectedRegUser() const
{
    Data &d = host.data();
    auto lock = d.lock();
    if (liRegBidders->countItems() != d.vtRegBidders.size())
        return nullptr;
    const QString name = selectedName();
    return name.isNull() ? nullptr : d.getBidderData(name);
}

void PanelAllUsers::displayBlankUser()
{
    lblUserName->clear();
    taUserInfo->clear();
    lblTotalPurchasesAmount->clear();
    lblCreditLimitAmount->clear();
    lblCurrentPaddleNumber->clear();
    tfPaddleNumber->clear();
    for (QWidget *w : {static_cast<QWidget *>(cbxUserIgnore), static_cast<QWidget *>(cbxUserGuest),
                       static_cast<QWidget *>(cbxUserApproved), static_cast<QWidget *>(btBidderReport),
                       static_cast<QWidget *>(tfCreditLimitAmount), static_cast<QWidget *>(tfPaddleNumber)})
        w->setEnabled(false);
}

void PanelAllUsers::addBidderOB(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (index < 0 || index >= d.vtOBBidders.size() || index > obNames.size())
        return;
    const QString name = d.vtOBBidders.at(index);
    liOnBehalf->addItem(name, index);
    obNames.insert(index, name);
    selectAndShow(liOnBehalf, index);
}

void PanelAllUsers::removeBidderOB(int index)
{
    if (index < 0 || index >= obNames.size())
        return;
    const bool wasSelected = liOnBehalf->getSelectedIndex() == index;
    liOnBehalf->delItem(index);
    obNames.removeAt(index);
    if (wasSelected && !obNames.isEmpty())
        selectAndShow(liOnBehalf, std::min(index, int(obNames.size()) - 1));
}

void PanelAllUsers::searchUsers()
{
    const QString words = Utils::trim(tfSearch->text());
    if (words.isEmpty()) {
        pop(QStringLiteral("\nNothing to search for."));
        return;
    }
    const QString criterion = cbSearchCriteria->currentText();
    Data &d = host.data();
    auto lock = d.lock();
    int start = 0;
    if (Utils::sameText(words, lastSearchWords) && Utils::sameText(criterion, lastSearchType) &&
        !lastUserFound.isEmpty()) {
        const Data::BidderPtr last = d.getBidderData(lastUserFound);
        const qsizetype pos = last ? d.vtRegBidders.indexOf(last) : -1;
        start = pos >= 0 ? int(pos) + 1 : 0;
    } else {
        lastSearchWords = words;
        lastSearchType = criterion;
    }
    const QString up = words.toUpper();
    for (int i = start; i < regNames.size(); ++i) {
        const Data::BidderPtr record = d.getBidderData(regNames.at(i));
        if (!record || !BidderSearch::searchedText(*record, criterion).toUpper().contains(up))
            continue;
        selectAndShow(liRegBidders, i);
        displaySelectedRegUser();
        lastUserFound = record->biddername;
        return;
    }
    lastUserFound.clear();
    pop(QStringLiteral("\n'") + words +
        QStringLiteral("' not found.\nNext search will start from top of list."));
}

void PanelAllUsers::setVisible(bool visible)
{
    if (visible && host.isViewerShown())
        return;
    QWidget::setVisible(visible);
}

// ---- actions ---------------------------------------------------------------------------------------

void PanelAllUsers::statusChosen(QAbstractButton *radio)
{
    const QString name = selectedName();
    if (name.isNull()) {
        pop(QStringLiteral("A user must be selected in the list above before doing this."));
        return;
    }
    if (isWatchingOnly(name)) {
        cbxUserGuest->setChecked(true);
        pop(QStringLiteral("This user is watching only, status cannot be changed."));
        return;
    }
    QString request;
    {
        Data &d = host.data();
        auto lock = d.lock();
        const Data::BidderPtr record = d.getBidderData(name);
        if (!record) {
            taUserInfo->setPlainText(QStringLiteral(
                "Error: No information in database for this user. Can't change approval status."));
            return;
        }
        const QString status = radio == cbxUserIgnore  ? QStringLiteral("I")
                               : radio == cbxUserGuest ? QStringLiteral("G")
                                                       : QStringLiteral("A");
        if (status == record->status)
            return;
        request = QChar(Opcodes::changeBidderStatus) + record->biddername + DL + record->password + DL +
                  status + DL + QStringLiteral("no") + DL;
    }
    send(request);
}

void PanelAllUsers::creditLimitEntered()
{
    const QString typed = Utils::trim(tfCreditLimitAmount->text());
    const qint64 limit =
        Utils::sameText(typed, QStringLiteral("U")) ? UNLIMITED : qint64(Utils::unsplitNum(typed));
    if (limit < 0) {
        pop(QStringLiteral("Invalid Credit Limit specified."));
        return;
    }
    tfCreditLimitAmount->clear();
    requestForSelected(
        QStringLiteral("Error: No information in database for this user. Can't change credit limit."),
        QStringLiteral("This user is watching only, the Credit Limit cannot be changed."),
        [limit](const BidderData &record) {
            return QChar(Opcodes::changeCreditLimit) + record.biddername + DL + record.password + DL +
                   Utils::decimal(limit) + DL + QStringLiteral("no") + DL;
        });
}

void PanelAllUsers::paddleEntered()
{
    const QString paddle = Utils::trim(tfPaddleNumber->text());
    // The paddle travels as a field of the request: a delimiter in it would shift the server's fields.
    if (paddle.contains(QLatin1Char('|')) || paddle.contains(QLatin1Char(','))) {
        pop(QStringLiteral("A Paddle Number can't contain '|' or ','."));
        return;
    }
    tfPaddleNumber->clear();
    requestForSelected(
        QStringLiteral("Error: No information in database for this user. Can't change Paddle Number."),
        QStringLiteral("This user is watching only, the Paddle Number cannot be changed."),
        [&paddle](const BidderData &record) {
            return QChar(Opcodes::changePaddleNumber) + record.biddername + DL + paddle + DL +
                   QStringLiteral("no") + DL;
        });
}

void PanelAllUsers::reportPressed()
{
    const QString name = selectedName();
    if (name.isNull()) {
        pop(QStringLiteral("No user selected in list."));
        return;
    }
    QString request;
    {
        Data &d = host.data();
        auto lock = d.lock();
        const Data::BidderPtr record = d.getBidderData(name);
        if (!record) {
            pop(QStringLiteral("Error: No information in database for this user."));
            return;
        }
        if (isWatchingOnly(record->biddername)) {
            pop(QStringLiteral("This user is watching only, cannot generate report."));
            return;
        }
        request = QChar(Opcodes::bidderReport) + record->biddername + DL;
    }
    send(request);
}

void PanelAllUsers::onBehalfEntered()
{
    const QString name = Utils::trim(tfOnBehalf->text());
    const QString invalid =
        host.isNumericBidder() ? Utils::validNumericInternetBidder(name) : Utils::validInternetBidder(name);
    if (!invalid.isEmpty()) {
        pop(invalid);
        return;
    }
    // The list changes when the server's answer comes back.
    if (send(QChar(Opcodes::addOnBehalf) + name))
        tfOnBehalf->clear();
}

void PanelAllUsers::onBehalfDeleted()
{
    const int sel = liOnBehalf->getSelectedIndex();
    if (sel < 0 || sel >= obNames.size()) {
        pop(QStringLiteral("\nNo On Behalf bidder to be deleted."));
        return;
    }
    send(QChar(Opcodes::delOnBehalf) + Utils::trim(obNames.at(sel)));
}

bool PanelAllUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == liOnBehalf && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        onBehalfDeleted();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PanelAllUsers::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const int w = width(), h = height();
    p.drawRect(0, 0, w, 3);
    p.drawRect(0, h - 3, w, 3);
    p.drawRect(0, 0, 3, h);
    p.drawRect(w - 3, 0, 3, h);
}

// ---- helpers ---------------------------------------------------------------------------------------

void PanelAllUsers::showTotals(const BidderData &record)
{
    const QString total = Utils::trim(record.totalPurchases);
    double purchases = Utils::getdouble(total);
    // An unreadable total reads as -1: it counts as nothing bought.
    if (purchases == -1.0 && !total.startsWith(QLatin1Char('-')))
        purchases = 0;
    lblTotalPurchasesAmount->setText(QStringLiteral("Total purchases: ") + Utils::splitDoubleNZ(purchases));
    if (!host.useCreditLimit())
        return;
    const qint64 limit = Utils::getlong(Utils::trim(record.creditLimit));
    lblCreditLimitAmount->setText(limit == UNLIMITED ? QStringLiteral("UNLIMITED") : Utils::splitNum(limit));
}

void PanelAllUsers::setStatusRadio(const QString &status)
{
    const QString s = Utils::trim(status);
    QRadioButton *r = s == QLatin1String("A")   ? cbxUserApproved
                      : s == QLatin1String("I") ? cbxUserIgnore
                      : s == QLatin1String("G") ? cbxUserGuest
                                                : cbxUserPendingHidden;
    r->setChecked(true);
}

void PanelAllUsers::selectAndShow(ListSS *list, int row)
{
    list->select(row);
    list->makeVisible(row);
}

void PanelAllUsers::requestForSelected(const QString &noRecordText, const QString &watchingText,
                                       const std::function<QString(const BidderData &)> &build)
{
    const QString name = selectedName();
    if (name.isNull()) {
        pop(QStringLiteral("A user must be selected in the list above before doing this."));
        return;
    }
    QString request;
    {
        Data &d = host.data();
        auto lock = d.lock();
        const Data::BidderPtr record = d.getBidderData(name);
        if (!record) {
            taUserInfo->setPlainText(noRecordText);
            return;
        }
        if (isWatchingOnly(record->biddername)) {
            pop(watchingText);
            return;
        }
        request = build(*record);
    }
    send(request);
}

QString PanelAllUsers::selectedName() const
{
    const int sel = liRegBidders->getSelectedIndex();
    if (sel < 0 || sel >= regNames.size())
        return QString();
    return regNames.at(sel);
}

bool PanelAllUsers::send(const QString &request)
{
    if (!Utils::isConvertibleToUTF(request)) {
        pop(QStringLiteral("The request is too long to be sent to the server."));
        return false;
    }
    return host.writeToServer(request);
}

void PanelAllUsers::pop(const QString &text)
{
    host.popDialog(QStringLiteral("L") + text);
}
