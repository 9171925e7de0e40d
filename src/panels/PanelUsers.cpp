#include "PanelUsers.h"
#include "Look.h"

#include "BidderData.h"
#include "BidderSearch.h"
#include "Data.h"
#include "ListSS.h"
#include "Lot.h"
#include "Opcodes.h"
#include "UsersHost.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace {

QString cutOrPad(const QString &s, int n)
{
    return s.size() >= n ? s.left(n) : s + QString(n - s.size(), QLatin1Char(' '));
}

void setBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setForeground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}

// A standard message is a canned message that starts with "."; the ring's button shows it without the dot.
std::optional<QString> standardMessage(const QString &message)
{
    const QString t = Utils::trim(message);
    if (t.size() > 1 && t.startsWith(QLatin1Char('.')))
        return t.mid(1);
    return std::nullopt;
}

const QString tooLong =
    QStringLiteral("This request is too long to be sent to the server in one message; nothing was sent.");

} // namespace

PanelUsers::PanelUsers(QWidget *parent, UsersHost &hostRef, int x, int y, int width, int height)
    : QWidget(parent), host(hostRef), fontArial10(Look::pixelFont(QStringLiteral("Arial"), 10)),
      fontArial12(Look::pixelFont(QStringLiteral("Arial"), 12)),
      fontArial12B(Look::pixelFont(QStringLiteral("Arial"), 12, true)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    setGeometry(x, y, width, height);
    const int W = width;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, host.colorMainBG());
    pal.setColor(QPalette::WindowText, host.colorMainFG());
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(fontArial12);
    const bool credit = host.useCreditLimit();

    auto label = [this](const QString &text, int lx, int ly, int lw, int lh, const QFont &f,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(lx, ly, lw, lh);
        l->setAlignment(align);
        l->setFont(f);
        return l;
    };
    auto button = [this](const QString &text, int bx, int by, int bw, int bh, const QFont &f) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(bx, by, bw, bh);
        b->setFont(f);
        b->setFocusPolicy(Qt::NoFocus);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, QColor(0xd3, 0xd3, 0xd3));
        p.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(p);
        connect(b, &QPushButton::clicked, this, [this, b] { action(b); });
        return b;
    };
    auto field = [this](int fx, int fy, int fw, int fh, const QFont &f) {
        auto *t = new QLineEdit(this);
        t->setGeometry(fx, fy, fw, fh);
        t->setFont(f);
        setBackground(t, Qt::white);
        connect(t, &QLineEdit::returnPressed, this, [this, t] { action(t); });
        return t;
    };
    auto radio = [this](const QString &text, int rx, int ry, int rw, int rh, QButtonGroup *group) {
        auto *r = new QRadioButton(text, this);
        r->setGeometry(rx, ry, rw, rh);
        r->setFont(fontArial12);
        r->setFocusPolicy(Qt::NoFocus);
        group->addButton(r);
        return r;
    };
    auto list = [this](int lx, int ly, int lw, int lh) {
        auto *l = new ListSS(5, false, false, this);
        l->setFont(fontCourier12);
        l->reshape(lx, ly, lw, lh);
        l->enableHSB(false);
        connect(l, &ListSS::listEvent, this, [this](QWidget *source, int id, int row) {
            if (id == ListSS::LIST_SELECT)
                action(source, row);
        });
        return l;
    };

    lblNbBidders = label(QString(), 10, 10, 200, 19, fontArial12);
    setForeground(lblNbBidders, Qt::black);
    btUpdateBidderStatus =
        button(QStringLiteral("Bulk Bidder Status Update ..."), 211, 10, 150, 19, fontArial10);
    cbxFreezeList = new QCheckBox(QStringLiteral("Freeze"), this);
    cbxFreezeList->setGeometry(W - 70, 10, 60, 19);
    cbxFreezeList->setFont(fontArial12);
    setBackground(cbxFreezeList, Qt::white);
    connect(cbxFreezeList, &QCheckBox::clicked, this, [this] { action(cbxFreezeList); });

    liBidders = list(10, 31, W - 20, 85);
    liBidders2 = list(10, 31, W - 20, 85);
    liBidders2->setForeground(Qt::blue);
    liBidders2->hide();

    lblFind = label(QStringLiteral("Find"), 10, 118, 26, 19, fontArial12B);
    cbSearchCriteria = new QComboBox(this);
    cbSearchCriteria->setGeometry(38, 118, 120, 20);
    cbSearchCriteria->setFont(fontArial12);
    cbSearchCriteria->addItems(BidderSearch::criteria());
    cbSearchCriteria->setCurrentIndex(0);
    tfSearch = field(160, 118, 229, 20, fontArial12);

    lblUserName = label(QString(), 10, 150, 160, 19, fontArial12B);
    cbxgUserStatus = new QButtonGroup(this);
    cbxgUserStatus->setExclusive(true);
    cbxUserIgnore = radio(QStringLiteral("Ignore"), W - 250, 150, 80, 19, cbxgUserStatus);
    cbxUserGuest = radio(QStringLiteral("Guest"), W - 170, 150, 80, 19, cbxgUserStatus);
    cbxUserApproved = radio(QStringLiteral("Approved"), W - 90, 150, 80, 19, cbxgUserStatus);
    cbxUserPendingHidden = radio(QStringLiteral("Pending"), 0, 0, 0, 0, cbxgUserStatus);
    cbxUserPendingHidden->hide();
    cbxUserApproved->setChecked(true);
    for (QRadioButton *r : {cbxUserIgnore, cbxUserGuest, cbxUserApproved})
        r->setEnabled(false);
    connect(cbxgUserStatus, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) { action(b); });

    taUserInfo = new QPlainTextEdit(this);
    taUserInfo->setGeometry(10, 170, W - 20, 90);
    taUserInfo->setFont(fontCourier12);
    taUserInfo->setReadOnly(true);
    taUserInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    setBackground(taUserInfo, Qt::white);

    btBidderReport = button(QStringLiteral("Report"), 10, 260, 50, 16, fontArial10);
    btBidderReport->setEnabled(false);
    lblCreditUnLimited =
        label(QStringLiteral("Enter credit limit or U for Unlimited"), 74, 260, 190, 19, fontArial12);
    tfCreditLimitAmount = field(267, 260, 75, 19, fontCourier12);
    tfCreditLimitAmount->setEnabled(false);
    lblCreditLimitAmount = label(QString(), 345, 260, 90, 19, fontArial12);
    for (QWidget *w :
         {static_cast<QWidget *>(lblCreditUnLimited), static_cast<QWidget *>(tfCreditLimitAmount),
          static_cast<QWidget *>(lblCreditLimitAmount)})
        w->setVisible(credit);
    const int y1 = credit ? 280 : 260;
    const int y2 = credit ? 299 : 279;
    lblTotalPurchasesAmount = label(QString(), 74, y1, 300, 19, fontArial12);
    setBackground(lblTotalPurchasesAmount, Qt::white);
    lblPaddleNumber = label(QStringLiteral("Change Paddle# to"), 74, y2, 112, 19, fontArial12);
    tfPaddleNumber = field(188, y2, 75, 19, fontCourier12);
    tfPaddleNumber->setEnabled(false);
    lblCurrentPaddleNumber = label(QString(), 265, y2, 40, 19, fontArial12);
    setBackground(lblCurrentPaddleNumber, Qt::yellow);

    btEditMessList = button(QStringLiteral("Edit Messages"), W / 2 - 40, 325, 80, 16, fontArial10);
    liMessages = list(20, 342, W - 40, 61);
    tfMessage = field(20, 405, W - 85, 20, fontCourier12);
    btAddMessage = button(QStringLiteral("Add"), W - 65, 405, 45, 19, fontArial12);
    lblSend = label(QStringLiteral("Send"), 16, 426, 35, 19, fontArial12B, Qt::AlignCenter);
    cbxgSendMessageType = new QButtonGroup(this);
    cbxgSendMessageType->setExclusive(true);
    cbxStandardMess = radio(QStringLiteral("Standard"), 55, 426, 82, 18, cbxgSendMessageType);
    cbxPopUpMess = radio(QStringLiteral("Pop Up"), 138, 426, 65, 18, cbxgSendMessageType);
    cbxNeedResponseMess = radio(QStringLiteral("Need response"), 207, 426, 115, 18, cbxgSendMessageType);
    cbxPermanent = radio(QStringLiteral("Permanent"), 325, 426, 90, 18, cbxgSendMessageType);
    cbxStandardMess->setChecked(true);
    connect(cbxgSendMessageType, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton *b) { action(b); });
    lblTo = label(QStringLiteral("to"), 35, 451, 15, 19, fontArial12B, Qt::AlignCenter);
    btAllUsers = button(QStringLiteral("All Users"), 55, 451, 140, 20, fontArial12);
    btLeaders = button(QStringLiteral("All Bidders for current lot"), 200, 451, W - 220, 20, fontArial12);
    btSelectedUser = button(QStringLiteral("User selected above"), 55, 475, 140, 20, fontArial12);
    btLogoutAllGuestBidders =
        button(QStringLiteral("Logout All Guest Bidders"), 200, 475, W - 220, 20, fontArial12);
    cbxDisableGuestLogin = new QCheckBox(QStringLiteral("Disable Future Guest Login"), this);
    cbxDisableGuestLogin->setGeometry(200, 497, W - 220, 17);
    cbxDisableGuestLogin->setFont(fontArial12);
    cbxDisableGuestLogin->setFocusPolicy(Qt::NoFocus);
    connect(cbxDisableGuestLogin, &QCheckBox::clicked, this, [this] { action(cbxDisableGuestLogin); });

    tfCreditLimitAmount->installEventFilter(this);
    tfPaddleNumber->installEventFilter(this);
    liMessages->installEventFilter(this);

    setMessUseFreezeList();
}

PanelUsers::~PanelUsers() = default;

void PanelUsers::setVisible(bool visible)
{
    QWidget::setVisible(visible && !host.isViewerShown());
}

void PanelUsers::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    QPen frame(Qt::black);
    frame.setWidth(3);
    p.setPen(frame);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

bool PanelUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == tfCreditLimitAmount || watched == tfPaddleNumber)) {
        // Only the auctioneer's own move into a field asks for the freeze; the program's focus changes do
        // not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        bool frozen;
        {
            auto lock = host.data().lock();
            frozen = host.data().isFreezedList;
        }
        if (byUser && !frozen) {
            cbxFreezeList->setFocus(Qt::OtherFocusReason);
            setComponentsForFreezedState(false);
            showFreezeReminder();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && watched == liMessages &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        doDeleteMessage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Lists and the selected bidder

ListSS *PanelUsers::currentList() const
{
    return host.data().isFreezedList ? liBidders2 : liBidders;
}

const QStringList &PanelUsers::currentNames() const
{
    const Data &d = host.data();
    return d.isFreezedList ? d.vtBidders2 : d.vtBidders;
}

QString PanelUsers::buildListItem(const BidderData &r)
{
    const QString status = Utils::trim(r.status);
    const QChar mark = status.isEmpty() || status == QLatin1String("A") ? QLatin1Char(' ') : status.at(0);
    return cutOrPad(r.biddername, 12) + QLatin1Char(' ') + mark + QLatin1Char(' ') +
           cutOrPad(r.stateCode, 2) + QLatin1Char(' ') + cutOrPad(r.countryCode, 2) + QLatin1Char(' ') +
           r.lastName + QLatin1Char(' ') + r.firstName;
}

QString PanelUsers::buildListItem(const QString &name) const
{
    const Data::BidderPtr r = host.data().getBidderData(name);
    return r ? buildListItem(*r) : QString(QLatin1String(""));
}

QString PanelUsers::buildTextArea(const BidderData &record)
{
    return record.buildBidderInfo();
}

void PanelUsers::fillList(ListSS *list, const QStringList &names)
{
    ListSS::RefreshHold hold(*list);
    list->clear();
    for (const QString &name : names)
        list->addItem(buildListItem(name));
}

void PanelUsers::fillUsersList()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (d.isFreezedList)
        fillList(liBidders2, d.vtBidders2);
    else
        fillList(liBidders, d.vtBidders);
}

void PanelUsers::addBidder(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (liBidders->countItems() == 0) {
        // The live list follows the logins even while the frozen copy is shown.
        fillList(liBidders, d.vtBidders);
        if (liBidders->countItems() > 0) {
            liBidders->select(0);
            liBidders->makeVisible(0);
        }
        if (!d.isFreezedList) {
            displaySelectedUser();
            setComponentsForFreezedState(false);
        }
        return;
    }
    // A row for every name of the model, once: a name already listed adds nothing.
    if (index < 0 || index >= d.vtBidders.size() || liBidders->countItems() >= d.vtBidders.size())
        return;
    liBidders->addItem(buildListItem(d.vtBidders.at(index)), index);
}

void PanelUsers::removeBidder(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (index < 0 || index >= liBidders->countItems())
        return;
    const bool wasSelected = liBidders->getSelectedIndex() == index;
    liBidders->delItem(index);
    const int n = liBidders->countItems();
    if (n == 0) {
        if (!d.isFreezedList)
            displayBlankUser();
        return;
    }
    if (wasSelected) {
        const int row = std::min(index, n - 1);
        liBidders->select(row);
        liBidders->makeVisible(row);
        if (!d.isFreezedList)
            displaySelectedUser();
    }
}

void PanelUsers::removeAllBidders()
{
    auto lock = host.data().lock();
    liBidders->clear();
    displayBlankUser();
    displayUserCount();
    setMessageState();
}

void PanelUsers::displayUserCount()
{
    const Data &d = host.data();
    auto lock = d.lock();
    const QString n = Utils::decimal(d.vtBidders.size());
    const QString g = Utils::decimal(d.guestCount);
    lblNbBidders->setText(host.showNbPLabel()
                              ? n + QStringLiteral(" participant(s) / ") + g + QStringLiteral(" guest(s)")
                              : n + QStringLiteral(" / ") + g);
}

void PanelUsers::setStatusRadio(const QString &status, bool unknownAsGuest)
{
    const QString s = Utils::trim(status);
    QRadioButton *r = s == QLatin1String("A")                     ? cbxUserApproved
                      : s == QLatin1String("I")                   ? cbxUserIgnore
                      : s == QLatin1String("G") || unknownAsGuest ? cbxUserGuest
                                                                  : cbxUserPendingHidden;
    r->setChecked(true);
}

void PanelUsers::displaySelectedUser()
{
    Data &d = host.data();
    auto lock = d.lock();
    cbxFreezeList->setEnabled(!d.vtBidders.isEmpty());
    const ListSS *list = currentList();
    const QStringList &names = currentNames();
    if (list->countItems() != names.size()) {
        taUserInfo->setPlainText(QStringLiteral(
            "Error: Number of bidders in list does not match the number of bidders in database."));
        return;
    }
    const int sel = list->getSelectedIndex();
    if (sel < 0) {
        taUserInfo->setPlainText(QStringLiteral("Error: No bidders selected in list."));
        return;
    }
    const Data::BidderPtr r = d.getBidderData(names.at(sel));
    if (!r) {
        taUserInfo->setPlainText(QStringLiteral("Error: No information in database for this user."));
        return;
    }
    lblUserName->setText(r->biddername);
    setStatusRadio(r->status, false);
    const bool blankFirst = !host.remAuthEnabled() || d.remAuthEnabledIgnore;
    taUserInfo->setPlainText((blankFirst ? QStringLiteral(" \n") : QString()) + buildTextArea(*r));
    lblCurrentPaddleNumber->setText(r->paddleNumber);
    showTotals(*r);
}

void PanelUsers::displayBlankUser()
{
    auto lock = host.data().lock();
    if (host.data().isFreezedList)
        return;
    lblUserName->clear();
    taUserInfo->clear();
    lblTotalPurchasesAmount->clear();
    lblCreditLimitAmount->clear();
    lblCurrentPaddleNumber->clear();
    tfPaddleNumber->clear();
    cbxFreezeList->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cbxUserIgnore, cbxUserGuest, cbxUserApproved,
                                                       btBidderReport, tfCreditLimitAmount, tfPaddleNumber})
        w->setEnabled(false);
}

std::optional<QString> PanelUsers::selectedLogin() const
{
    const Data &d = host.data();
    auto lock = d.lock();
    const ListSS *list = currentList();
    const QStringList &names = currentNames();
    const int sel = list->getSelectedIndex();
    if (sel < 0 || sel >= names.size() || list->countItems() != names.size())
        return std::nullopt;
    return names.at(sel);
}

std::shared_ptr<BidderData> PanelUsers::getSelectedUser() const
{
    const Data &d = host.data();
    auto lock = d.lock();
    const std::optional<QString> login = selectedLogin();
    return login ? d.getBidderData(*login) : nullptr;
}

void PanelUsers::displaySelectedUserIfThisBidder(const QString &name)
{
    auto lock = host.data().lock();
    const std::optional<QString> login = selectedLogin();
    if (login && Utils::sameText(Utils::trim(*login), Utils::trim(name)))
        displaySelectedUser();
}

void PanelUsers::displayTotalPurchasesAndCreditLimitIfThisBidder(const QString &name)
{
    auto lock = host.data().lock();
    const std::optional<QString> login = selectedLogin();
    if (!login || !Utils::sameText(Utils::trim(*login), Utils::trim(name)))
        return;
    const Data::BidderPtr r = host.data().getBidderData(*login);
    if (r)
        showTotals(*r);
}

void PanelUsers::showTotals(const BidderData &r)
{
    lblTotalPurchasesAmount->setText(QStringLiteral("Total purchases: ") +
                                     Utils::splitDoubleNZ(Utils::getdouble(r.totalPurchases)));
    if (host.useCreditLimit()) {
        const qint64 limit = Utils::getlong(r.creditLimit);
        lblCreditLimitAmount->setText(limit == UNLIMITED                     ? QStringLiteral("UNLIMITED")
                                      : Utils::trim(r.creditLimit).isEmpty() ? QStringLiteral("0")
                                                                             : Utils::splitNum(limit));
    }
}

bool PanelUsers::displayUser(const QString &name)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int idx = d.getIndexForLoggedInBidder(name);
    if (idx < 0)
        return false;
    if (d.isFreezedList)
        setComponentsForFreezedState(false);
    if (idx < liBidders->countItems()) {
        liBidders->select(idx);
        liBidders->makeVisible(idx);
    }
    displaySelectedUser();
    tfCreditLimitAmount->clear();
    tfPaddleNumber->clear();
    return true;
}

bool PanelUsers::displayUser2(const QString &name)
{
    Data &d = host.data();
    auto lock = d.lock();
    const int idx = d.getIndexForLoggedInBidder2(name);
    if (idx < 0 || idx >= liBidders2->countItems())
        return false;
    liBidders2->select(idx);
    liBidders2->makeVisible(idx);
    displaySelectedUser();
    tfCreditLimitAmount->clear();
    tfPaddleNumber->clear();
    return true;
}

void PanelUsers::updateBidderIfLoggedIn(int index)
{
    Data &d = host.data();
    auto lock = d.lock();
    if (index < 0 || index >= d.vtRegBidders.size())
        return;
    const Data::BidderPtr r = d.vtRegBidders.at(index);
    const QString login = Utils::trim(r->biddername);
    const QString item = buildListItem(*r);
    displayUserCount();
    auto refreshRow = [&](ListSS *list, int row, bool showIfSelected) {
        if (row < 0 || row >= list->countItems())
            return;
        if (list->getItem(row) != item)
            list->replaceItem(item, row);
        if (showIfSelected && list->getSelectedIndex() == row)
            displaySelectedUser();
    };
    refreshRow(liBidders, d.getIndexForLoggedInBidder(login), !d.isFreezedList);
    if (d.isFreezedList)
        refreshRow(liBidders2, d.getIndexForLoggedInBidder2(login), true);
}

// ---------------------------------------------------------------------------------------------
// Canned messages

void PanelUsers::addMess(int index)
{
    const Data &d = host.data();
    auto lock = d.lock();
    if (index < 0 || index >= d.vtMess.size())
        return;
    const QString &m = d.vtMess.at(index);
    liMessages->addItem(m, index);
    const int row = std::min(index, liMessages->countItems() - 1);
    liMessages->select(row);
    liMessages->makeVisible(row);
    if (const std::optional<QString> s = standardMessage(m))
        host.setStandardMessage(*s);
}

void PanelUsers::delMess(int index)
{
    tfMessage->clear();
    if (index < 0 || index >= liMessages->countItems())
        return;
    const bool wasSelected = liMessages->getSelectedIndex() == index;
    liMessages->delItem(index);
    const int n = liMessages->countItems();
    if (wasSelected && n > 0) {
        const int row = std::min(index, n - 1);
        liMessages->select(row);
        liMessages->makeVisible(row);
    }
}

void PanelUsers::fillMessList()
{
    const Data &d = host.data();
    auto lock = d.lock();
    ListSS::RefreshHold hold(*liMessages);
    liMessages->clear();
    for (const QString &m : d.vtMess)
        liMessages->addItem(m);
}

void PanelUsers::setMessageState()
{
    const Data &d = host.data();
    auto lock = d.lock();
    if (cbxPermanent->isChecked()) {
        host.openMessagesEditor(QStringLiteral("Bidder Permanent Messages"),
                                Opcodes::setBidderPermanentMessages);
        cbxStandardMess->setChecked(true);
        setMessageState();
        return;
    }
    for (QWidget *w : std::initializer_list<QWidget *>{lblTo, btAllUsers, btLeaders, btSelectedUser,
                                                       btLogoutAllGuestBidders})
        w->show();
    const bool anyone = !d.vtBidders.isEmpty();
    const bool need = cbxNeedResponseMess->isChecked();
    const Data::LotPtr lot = d.getCurrentLot();
    btAllUsers->setEnabled(!need && anyone);
    btLogoutAllGuestBidders->setEnabled(anyone && d.guestCount > 0);
    btLeaders->setEnabled(!need && lot && !lot->vtBids.isEmpty());
    btSelectedUser->setEnabled(liBidders->getSelectedIndex() >= 0);
}

// ---------------------------------------------------------------------------------------------
// Freezing

void PanelUsers::setMessUseFreezeList()
{
    messUseFreezeList =
        QStringLiteral("You must \"Freeze\" the list to:\n\n- change the Ignore/Guest/Approved status;\n");
    if (host.useCreditLimit())
        messUseFreezeList += QStringLiteral("- change the Credit Limit;\n");
    messUseFreezeList += QStringLiteral("- change the Paddle Number;\n");
    messUseFreezeList += QStringLiteral("- use the \"Report\" button.");
}

void PanelUsers::setFreezeBox(bool ticked)
{
    const QSignalBlocker block(cbxFreezeList);
    cbxFreezeList->setChecked(ticked);
    setBackground(cbxFreezeList, ticked ? Qt::blue : Qt::white);
}

void PanelUsers::setComponentsForFreezedState(bool frozen)
{
    auto lock = host.data().lock();
    lastUserFound.clear();
    lastSearchType.clear();
    lastSearchWords.clear();
    host.data().isFreezedList = frozen;
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbxUserIgnore, cbxUserGuest, cbxUserApproved, btBidderReport})
        w->setEnabled(true);
    tfCreditLimitAmount->clear();
    tfCreditLimitAmount->setEnabled(true);
    tfPaddleNumber->clear();
    tfPaddleNumber->setEnabled(true);
    setFreezeBox(frozen);
    liBidders->show();
    liBidders2->hide();
}

void PanelUsers::showFreezeReminder()
{
    host.popDialog(QStringLiteral("L") + messUseFreezeList);
}

void PanelUsers::freezeClicked()
{
    Data &d = host.data();
    auto lock = d.lock();
    if (cbxFreezeList->isChecked()) {
        if (d.vtBidders.isEmpty()) {
            setFreezeBox(false);
            cbxFreezeList->setEnabled(false);
            return;
        }
        const std::optional<QString> before = selectedLogin();
        setComponentsForFreezedState(true);
        d.vtBidders2 = d.vtBidders;
        d.hasBidders2 = true;
        fillUsersList();
        liBidders->hide();
        liBidders2->show();
        if (!before || !displayUser2(*before)) {
            if (liBidders2->countItems() > 0) {
                liBidders2->select(0);
                liBidders2->makeVisible(0);
            }
            displaySelectedUser();
        }
        return;
    }
    const std::optional<QString> before = selectedLogin();
    setComponentsForFreezedState(false);
    if (!before || !displayUser(*before))
        displayBlankUser();
}

void PanelUsers::redisplay()
{
    Data &d = host.data();
    auto lock = d.lock();
    setMessUseFreezeList();
    setComponentsForFreezedState(false);
    fillUsersList();
    fillMessList();
    displayUserCount();
    if (liBidders->countItems() > 0)
        liBidders->select(0);
    setMessageState();
    displaySelectedUser();
    setDisableGuestLoginChecked(!d.allowGuestLogin);
}

void PanelUsers::setDisableGuestLoginChecked(bool on)
{
    const QSignalBlocker block(cbxDisableGuestLogin);
    cbxDisableGuestLogin->setChecked(on);
}

// ---------------------------------------------------------------------------------------------
// Find

void PanelUsers::searchUsers()
{
    Data &d = host.data();
    QString popup;
    {
        auto lock = d.lock();
        const QString words = Utils::trim(tfSearch->text());
        if (words.isEmpty()) {
            popup = QStringLiteral("\nNothing to search for.");
        } else {
            const QString type = cbSearchCriteria->currentText();
            const QStringList &names = currentNames();
            ListSS *list = currentList();
            int start = 0;
            if (Utils::sameText(words, lastSearchWords) && Utils::sameText(type, lastSearchType) &&
                !lastUserFound.isEmpty()) {
                for (qsizetype i = 0; i < names.size(); ++i) {
                    if (Utils::sameText(Utils::trim(names.at(i)), Utils::trim(lastUserFound))) {
                        start = int(i) + 1;
                        break;
                    }
                }
            } else {
                lastSearchWords = words;
                lastSearchType = type;
            }
            const QString key = words.toUpper();
            const int rows = std::min(int(names.size()), list->countItems());
            int found = -1;
            for (int i = start; i < rows && found < 0; ++i) {
                const Data::BidderPtr r = d.getBidderData(names.at(i));
                if (!r)
                    continue;
                if (BidderSearch::searchedText(*r, type).toUpper().contains(key)) {
                    found = i;
                    lastUserFound = r->biddername;
                }
            }
            if (found >= 0) {
                list->select(found);
                list->makeVisible(found);
                displaySelectedUser();
            } else {
                lastUserFound.clear();
                popup = QStringLiteral("\n'") + words +
                        QStringLiteral("' not found.\nNext search will start from top of list.");
            }
        }
    }
    if (!popup.isEmpty())
        host.popDialog(QStringLiteral("L") + popup);
}

// ---------------------------------------------------------------------------------------------
// Requests

void PanelUsers::bidderReport(const BidderData &record)
{
    send(QChar(Opcodes::bidderReport) + record.biddername + DL);
}

bool PanelUsers::send(const QString &request)
{
    if (!Utils::isConvertibleToUTF(request)) {
        host.popDialog(QStringLiteral("L") + tooLong);
        return false;
    }
    return host.writeToServer(request);
}

void PanelUsers::finish(const Outcome &o)
{
    if (!o.popup.isEmpty())
        host.popDialog(QStringLiteral("L") + o.popup);
    if (!o.request.isEmpty())
        send(o.request);
}

std::shared_ptr<BidderData> PanelUsers::frozenTarget(const QString &watchingText, const QString &noRecordText,
                                                     Outcome &o, bool *watching)
{
    Data &d = host.data();
    if (!d.isFreezedList) {
        setComponentsForFreezedState(false);
        o.popup = messUseFreezeList;
        return nullptr;
    }
    const int sel = liBidders2->getSelectedIndex();
    if (sel < 0 || sel >= d.vtBidders2.size()) {
        o.popup = QStringLiteral("A user must be selected in the list above before doing this.");
        return nullptr;
    }
    const QString login = Utils::trim(d.vtBidders2.at(sel));
    if (login.startsWith(QLatin1Char('{'))) {
        o.popup = watchingText;
        if (watching)
            *watching = true;
        return nullptr;
    }
    Data::BidderPtr r = d.getBidderData(login);
    if (!r)
        taUserInfo->setPlainText(noRecordText);
    return r;
}

void PanelUsers::doStatusRadio(QRadioButton *radio)
{
    Data &d = host.data();
    Outcome o;
    {
        auto lock = d.lock();
        if (!d.isFreezedList) {
            setComponentsForFreezedState(false);
            o.popup = messUseFreezeList;
            const Data::BidderPtr r = getSelectedUser();
            setStatusRadio(r ? r->status : QString(), true);
        } else {
            bool watching = false;
            const Data::BidderPtr r = frozenTarget(
                QStringLiteral("This user is watching only, status cannot be changed."),
                QStringLiteral(
                    "Error: No information in database for this user. Can't change approval status."),
                o, &watching);
            if (watching)
                cbxUserGuest->setChecked(true);
            if (r) {
                const QString status = radio == cbxUserIgnore     ? QStringLiteral("I")
                                       : radio == cbxUserApproved ? QStringLiteral("A")
                                                                  : QStringLiteral("G");
                if (status != Utils::trim(r->status))
                    o.request = QChar(Opcodes::changeBidderStatus) + r->biddername + DL + r->password + DL +
                                status + DL + QStringLiteral("yes") + DL;
            }
        }
    }
    finish(o);
}

void PanelUsers::doCreditLimit()
{
    Data &d = host.data();
    Outcome o;
    {
        auto lock = d.lock();
        const QString text = Utils::trim(tfCreditLimitAmount->text());
        const qint64 limit =
            Utils::sameText(text, QStringLiteral("U")) ? qint64(UNLIMITED) : Utils::unsplitNum(text);
        if (limit < 0) {
            o.popup = QStringLiteral("Invalid Credit Limit specified.");
        } else {
            tfCreditLimitAmount->clear();
            const Data::BidderPtr r = frozenTarget(
                QStringLiteral("This user is watching only, the Credit Limit cannot be changed."),
                QStringLiteral("Error: No information in database for this user. Can't change credit limit."),
                o);
            if (r)
                o.request = QChar(Opcodes::changeCreditLimit) + r->biddername + DL + r->password + DL +
                            Utils::decimal(limit) + DL + QStringLiteral("yes") + DL;
        }
    }
    finish(o);
}

void PanelUsers::doPaddleNumber()
{
    Data &d = host.data();
    Outcome o;
    {
        auto lock = d.lock();
        const QString paddle = Utils::trim(tfPaddleNumber->text());
        // The paddle number is a field of the request: a delimiter in it would shift the fields after it.
        if (paddle.contains(QLatin1Char('|')) || paddle.contains(QLatin1Char(','))) {
            o.popup = QStringLiteral("A Paddle Number can't contain '|' or ','.");
        } else {
            tfPaddleNumber->clear();
            const Data::BidderPtr r = frozenTarget(
                QStringLiteral("This user is watching only, the Paddle Number cannot be changed."),
                QStringLiteral(
                    "Error: No information in database for this user. Can't change Paddle Number."),
                o);
            if (r)
                o.request = QChar(Opcodes::changePaddleNumber) + r->biddername + DL + paddle + DL +
                            QStringLiteral("no") + DL;
        }
    }
    finish(o);
}

void PanelUsers::doReport()
{
    Data &d = host.data();
    Outcome o;
    {
        auto lock = d.lock();
        const int sel = liBidders2->getSelectedIndex();
        if (!d.isFreezedList) {
            setComponentsForFreezedState(false);
            o.popup = messUseFreezeList;
        } else if (sel < 0 || sel >= d.vtBidders2.size()) {
            o.popup = QStringLiteral("No user selected in list.");
        } else if (const Data::BidderPtr r = d.getBidderData(d.vtBidders2.at(sel)); !r) {
            o.popup = QStringLiteral("Error: No data for bidder selected in list.");
        } else if (Utils::trim(r->biddername).startsWith(QLatin1Char('{'))) {
            o.popup = QStringLiteral("This user is watching only, cannot generate report.");
        } else {
            o.request = QChar(Opcodes::bidderReport) + r->biddername + DL;
        }
    }
    finish(o);
}

void PanelUsers::doMessageRow(int row)
{
    std::optional<QString> standard;
    {
        const Data &d = host.data();
        auto lock = d.lock();
        if (row < 0 || row >= d.vtMess.size() || liMessages->countItems() != d.vtMess.size())
            return;
        const QString m = d.vtMess.at(row);
        standard = standardMessage(m);
        tfMessage->setText(standard ? *standard : m);
    }
    if (standard)
        host.setStandardMessage(*standard);
}

void PanelUsers::doAddMessage()
{
    const QString text = tfMessage->text();
    const QString t = Utils::trim(text);
    if (t.isEmpty()) {
        host.popDialog(QStringLiteral("L\nNo message specified."));
        return;
    }
    if (text.contains(QLatin1Char('|'))) {
        host.popDialog(QStringLiteral("L\nMessages can't contain '|'."));
        return;
    }
    const QString request = QChar(Opcodes::addMess) + text;
    if (!Utils::isConvertibleToUTF(request)) {
        host.popDialog(QStringLiteral("L") + tooLong);
        return;
    }
    if (t.size() > 1 && t.startsWith(QLatin1Char('+'))) {
        auto lock = host.data().lock();
        host.data().lastPlusMessageAdded = t;
    }
    send(request);
    if (const std::optional<QString> s = standardMessage(t))
        host.setStandardMessage(*s);
    tfMessage->clear();
}

void PanelUsers::doDeleteMessage()
{
    QString request;
    {
        const Data &d = host.data();
        auto lock = d.lock();
        const int sel = liMessages->getSelectedIndex();
        if (sel >= 0 && sel < d.vtMess.size() && liMessages->countItems() == d.vtMess.size())
            request = QChar(Opcodes::delMess) + d.vtMess.at(sel);
    }
    if (request.isEmpty())
        host.popDialog(QStringLiteral("L\nNo message to be deleted."));
    else
        send(request);
}

void PanelUsers::doSend(QPushButton *button)
{
    Data &d = host.data();
    Outcome o;
    {
        auto lock = d.lock();
        QString text = tfMessage->text();
        const QString t = Utils::trim(text);
        const bool need = cbxNeedResponseMess->isChecked();
        if (t.isEmpty()) {
            o.popup = QStringLiteral("\nNo message specified.");
        } else {
            if (t.size() > 1 && t.startsWith(QLatin1Char('+')))
                text = t.mid(1);
            if (text.contains(QLatin1Char('|'))) {
                o.popup = QStringLiteral("\nMessages can't contain '|'.");
            } else {
                QChar kind = QChar(Opcodes::messPlain);
                QString body = text;
                if (!cbxStandardMess->isChecked()) {
                    const QChar second = text.size() > 2 ? text.at(1).toUpper() : QChar();
                    if (text.size() > 2 && text.at(0) == QLatin1Char('*') &&
                        (second == QLatin1Char('R') || second == QLatin1Char('Y') ||
                         second == QLatin1Char('G')))
                        text = text.mid(2);
                    body = text;
                    if (cbxPopUpMess->isChecked()) {
                        kind = QChar(Opcodes::messPop);
                        body = QStringLiteral("Message from Auctioneer:\n\n") + text;
                    }
                }
                if (button == btAllUsers && !need) {
                    o.request = QString(QChar(Opcodes::forwardToAllBidders)) + kind + body;
                } else if (button == btLeaders && !need) {
                    if (const Data::LotPtr lot = d.getCurrentLot()) {
                        QStringList names;
                        QSet<QString> seen;
                        for (const OneBid &bid : lot->vtBids) {
                            const QString name = bid.bidderName;
                            if (seen.contains(name.toUpper()) || !d.isInternetBidder(name) ||
                                d.getIndexForLoggedInBidder(name) < 0)
                                continue;
                            seen.insert(name.toUpper());
                            names.append(name);
                        }
                        if (names.isEmpty())
                            o.popup = QStringLiteral("\nThere are no logged in Internet bidders in the list "
                                                     "of bidders for the current lot.");
                        else
                            o.request = QString(QChar(Opcodes::forwardToSomeBidders)) + kind + body + DL +
                                        names.join(DL) + DL;
                    }
                } else if (button == btSelectedUser) {
                    const std::optional<QString> login = selectedLogin();
                    if (!login) {
                        o.popup = QStringLiteral("\nNo user selected.");
                    } else if (d.isFreezedList && d.getIndexForLoggedInBidder(*login) < 0) {
                        o.popup = QStringLiteral("\nUser ") + *login + QStringLiteral(" is logged out.");
                    } else if (need) {
                        o.request = QChar(Opcodes::messAuctioneerToOneBidder) + *login + DL + DL +
                                    host.auctioneerName() + DL + QStringLiteral("needResponse") + DL + text;
                    } else {
                        o.request =
                            QString(QChar(Opcodes::forwardToSomeBidders)) + kind + body + DL + *login + DL;
                    }
                }
            }
        }
    }
    if (!o.popup.isEmpty()) {
        host.popDialog(QStringLiteral("L") + o.popup);
        return;
    }
    if (o.request.isEmpty() || !send(o.request))
        return;
    cbxStandardMess->setChecked(true);
    tfMessage->clear();
    setMessageState();
}

void PanelUsers::doLogoutGuests()
{
    const QString text = tfMessage->text();
    if (Utils::trim(text).isEmpty()) {
        host.popDialog(
            QStringLiteral("L\nYou must specify a message for the bidders that will be logged out."));
        return;
    }
    const QString confirm = QChar(Opcodes::logoutAllGuestBidders) + text;
    if (!Utils::isConvertibleToUTF(confirm)) {
        host.popDialog(QStringLiteral("L") + tooLong);
        return;
    }
    host.popDialog(confirm);
}

void PanelUsers::doDisableGuestLogin()
{
    if (!cbxDisableGuestLogin->isChecked()) {
        send(QString(QChar(Opcodes::enableGuestLogin)));
        return;
    }
    const QString text = tfMessage->text();
    const QString confirm = QChar(Opcodes::disableGuestLogin) + text;
    if (Utils::trim(text).isEmpty() || !Utils::isConvertibleToUTF(confirm)) {
        setDisableGuestLoginChecked(false);
        host.popDialog(
            Utils::trim(text).isEmpty()
                ? QStringLiteral("L\nYou must specify a message for the bidders that will be rejected.")
                : QStringLiteral("L") + tooLong);
        return;
    }
    host.popDialog(confirm);
}

// ---------------------------------------------------------------------------------------------
// Action entry

bool PanelUsers::action(QObject *target, int row)
{
    if (target == liBidders || target == liBidders2) {
        displaySelectedUser();
        setMessageState();
    } else if (target == cbxUserIgnore || target == cbxUserGuest || target == cbxUserApproved) {
        doStatusRadio(static_cast<QRadioButton *>(target));
    } else if (target == tfCreditLimitAmount) {
        doCreditLimit();
    } else if (target == tfPaddleNumber) {
        doPaddleNumber();
    } else if (target == btBidderReport) {
        doReport();
    } else if (target == cbxFreezeList) {
        freezeClicked();
    } else if (target == liMessages) {
        doMessageRow(row);
    } else if (target == btEditMessList) {
        host.openMessagesEditor(QStringLiteral("Edit Messages"), Opcodes::replaceMessages);
    } else if (target == btUpdateBidderStatus) {
        QStringList loggedIn;
        {
            auto lock = host.data().lock();
            loggedIn = host.data().vtBidders;
        }
        host.openBidderStatusDialog(loggedIn, QStringLiteral("Bidder Status Updates"));
    } else if (target == btAddMessage) {
        doAddMessage();
    } else if (target == cbxStandardMess || target == cbxPopUpMess || target == cbxNeedResponseMess ||
               target == cbxPermanent) {
        setMessageState();
    } else if (target == btAllUsers || target == btLeaders || target == btSelectedUser) {
        doSend(static_cast<QPushButton *>(target));
    } else if (target == btLogoutAllGuestBidders) {
        doLogoutGuests();
    } else if (target == cbxDisableGuestLogin) {
        doDisableGuestLogin();
    } else if (target == tfSearch) {
        searchUsers();
    } else {
        return false;
    }
    return true;
}
