#include "MessageDialogThread.h"
#include "Look.h"

#include "Data.h"
#include "DialogHost.h"
#include "MBox.h"
#include "Opcodes.h"
#include "PanelUsers.h"
#include "Utils.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString DL = QStringLiteral("|");
constexpr int firstLineY = 25;
constexpr int textY = 60;
constexpr int contentWidth = 500;
constexpr int indent = 20;
constexpr int buttonWidth = 80;
constexpr int buttonHeight = 20;

} // namespace

void MessageDialogThread::start(DialogHost &host, bool isFromAuctioneer, const QString &title,
                                const QString &fromUser, const QString &fromAucRealName,
                                const QString &messFromUser, const QString &previousMessageSentByMe)
{
    QPointer<QWidget> owner = host.dialogOwner();
    if (!owner)
        return;
    DialogHost *h = &host;
    auto open = [h, owner, isFromAuctioneer, title, fromUser, fromAucRealName, messFromUser,
                 previousMessageSentByMe] {
        if (!owner)
            return;
        (new MessageDialogThread(*h, isFromAuctioneer, title, fromUser, fromAucRealName, messFromUser,
                                 previousMessageSentByMe))
            ->run();
    };
    // A message that waits for an answer is kept while the viewer fills the screen, never dropped.
    QMetaObject::invokeMethod(
        owner,
        [h, owner, open] {
            if (owner)
                h->whenViewerLeft(open);
        },
        Qt::QueuedConnection);
}

MessageDialogThread::MessageDialogThread(DialogHost &h, bool fromAuctioneer, const QString &title,
                                         const QString &user, const QString &realName,
                                         const QString &received, const QString &previous)
    : QDialog(h.dialogOwner()), isFromAuctioneer(fromAuctioneer), fromUser(user), fromAucRealName(realName),
      messFromUser(received), previousMessageSentByMe(previous), host(&h), owner(h.dialogOwner()),
      myName(h.auctioneerName()), fontArial12(Look::pixelFont(QStringLiteral("Arial"), 12)),
      fontCourier12(Look::pixelFont(QStringLiteral("Courier"), 12))
{
    setWindowTitle(title);
    setModal(false);
    setFont(fontArial12);
    const int W = contentWidth + 2 * indent;
    const int lineHeight = QFontMetrics(fontArial12).height() + 2;
    auto label = [this, lineHeight](const QString &text, int y) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(fontArial12);
        l->setGeometry(indent, y, contentWidth, lineHeight);
        return l;
    };

    tfMessage = new QLineEdit(this);
    tfMessage->setFont(fontArial12);
    connect(tfMessage, &QLineEdit::returnPressed, this, [this] { pressOk(); });
    cbxNeedResponse = new QCheckBox(QStringLiteral("Need response"), this);
    cbxNeedResponse->setFont(fontArial12);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : {okButton, cancelButton}) {
        b->setFont(fontArial12);
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { pressCancel(); });

    int y = firstLineY;
    if (isReply()) {
        const QFontMetrics fm(fontArial12);
        auto lines = [&](const QString &text) {
            for (const QString &line : split(text, fm, contentWidth)) {
                textLines.append(label(line, y));
                y += lineHeight;
            }
        };
        if (!previousMessageSentByMe.isEmpty()) {
            textLines.append(label(QStringLiteral("You said:"), y));
            y += lineHeight;
            lines(previousMessageSentByMe);
            y += lineHeight / 2;
        }
        const QString header = !isFromAuctioneer
                                   ? QStringLiteral("Bidder ") + fromUser + QStringLiteral(" responded:")
                               : previousMessageSentByMe.isEmpty()
                                   ? QStringLiteral("Message from Auctioneer ") + fromAucRealName
                                   : QStringLiteral("Auctioneer ") + fromUser + QStringLiteral(" responded:");
        lblLine1 = label(header, y);
        textLines.append(lblLine1);
        y += lineHeight;
        lines(messFromUser);
        y = std::max(y + lineHeight / 2, textY);
        lblLine2 = label(QStringLiteral("Reply: "), y);
    } else {
        lblLine1 = label(QStringLiteral("To: "), y);
        lblLine1->setGeometry(indent, y, 40, lineHeight);
        cbTo = new QComboBox(this);
        cbTo->setFont(fontCourier12);
        cbTo->setGeometry(indent + 40, y, contentWidth - 40, buttonHeight);
        connect(cbTo, &QComboBox::currentIndexChanged, this, [this] { recipientChanged(); });
        fillUsersList();
        y = textY;
        lblLine2 = label(QStringLiteral("Message: "), y);
    }
    y += lineHeight;
    tfMessage->setGeometry(indent, y, contentWidth, buttonHeight);
    y += buttonHeight + 8;
    cbxNeedResponse->setGeometry(indent, y, 200, buttonHeight);
    y += buttonHeight + 12;
    okButton->setGeometry(W / 2 - buttonWidth - 10, y, buttonWidth, buttonHeight);
    cancelButton->setGeometry(W / 2 + 10, y, buttonWidth, buttonHeight);
    y += buttonHeight + 20;

    if (!isReply() && recipients.isEmpty()) {
        cbTo->hide();
        lblLine1->setGeometry(indent, firstLineY, contentWidth, lineHeight);
        lblLine1->setText(QStringLiteral("No bidders and no other auctioneers are currently logged in"));
        lblLine2->hide();
        tfMessage->hide();
        cbxNeedResponse->hide();
        okButton->setEnabled(false);
    }
    setGeometry(240, 150, W, y);
    setFixedSize(W, y);
}

void MessageDialogThread::fillUsersList()
{
    const Data &d = host->data();
    auto lock = d.lock();
    const int bidders = int(d.vtBidders.size());
    const int auctioneers = d.nbRealAuctioneers();
    QStringList rows;
    auto add = [&](const QString &row, Recipient::Kind kind, const QString &login = QString()) {
        rows.append(row);
        recipients.append(Recipient{kind, login});
    };
    if (bidders >= 1 && auctioneers >= 2)
        add(txtAllUsers, Recipient::AllUsers);
    if (auctioneers > 2)
        add(txtAllAuctioneers, Recipient::AllAuctioneers);
    if (bidders > 1)
        add(txtAllBidders, Recipient::AllBidders);
    for (const AuctioneerInfo &a : d.vtAuctioneers) {
        const QString login = Utils::trim(a.auctioneername);
        if (login.isEmpty() || Utils::sameText(login, myName))
            continue;
        add(txtAuctioneerItem + login + (a.realName.isEmpty() ? QString() : QStringLiteral(" ") + a.realName),
            Recipient::Auctioneer, login);
    }
    // A bidder without a record has no row: it would name nobody.
    for (const QString &name : d.vtBidders)
        if (const Data::BidderPtr r = d.getBidderData(name))
            add(PanelUsers::buildListItem(*r), Recipient::Bidder, Utils::trim(r->biddername));
    cbTo->addItems(rows);
    cbTo->setCurrentIndex(-1);
}

QStringList MessageDialogThread::split(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList out;
    MBox::split(text, metrics, width, false, QString(), out, true);
    return out;
}

void MessageDialogThread::run()
{
    if (!liveHost()) {
        deleteLater();
        return;
    }
    chosenButton = BNONE;
    show();
    raise();
    tfMessage->setFocus();
}

void MessageDialogThread::recipientChanged()
{
    const int i = cbTo ? cbTo->currentIndex() : -1;
    const bool toEveryBidder =
        i >= 0 && i < recipients.size() &&
        (recipients.at(i).kind == Recipient::AllUsers || recipients.at(i).kind == Recipient::AllBidders);
    cbxNeedResponse->setVisible(!toEveryBidder);
}

QStringList MessageDialogThread::buildRequests(QString *refusal) const
{
    auto refuse = [refusal](const QString &text) {
        if (refusal)
            *refusal = text;
        return QStringList();
    };
    const QString text = Utils::trim(tfMessage->text());
    if (text.isEmpty())
        return refuse(QStringLiteral("No message specified."));
    const int i = cbTo ? cbTo->currentIndex() : -1;
    if (!isReply() && (i < 0 || i >= recipients.size()))
        return refuse(QStringLiteral("You must select a recipient from the list."));
    if (text.contains(DL))
        return refuse(QStringLiteral("Your message must not contain the vertical bar character."));
    const QString need = cbxNeedResponse->isChecked() && cbxNeedResponse->isVisibleTo(this)
                             ? QStringLiteral("needResponse")
                             : QStringLiteral("noNeedResponse");
    const QString toAuctioneer = QChar(Opcodes::messAuctioneerToAuctioneer);
    const QString toBidder = QChar(Opcodes::messAuctioneerToOneBidder);
    const QString me = myName + DL + Opcodes::replaceThisByRealName + DL + text;
    if (isReply()) {
        if (isFromAuctioneer)
            return {toAuctioneer + need + DL + fromUser + DL + messFromUser + DL + me};
        return {toBidder + fromUser + DL + messFromUser + DL + myName + DL + need + DL + text};
    }
    const Recipient &r = recipients.at(i);
    const QString everyBidder = QString(QChar(Opcodes::forwardToAllBidders)) + QChar(Opcodes::messPop) +
                                QStringLiteral("Message from Auctioneer:\n ") + text;
    switch (r.kind) {
    case Recipient::AllUsers:
        return {everyBidder, toAuctioneer + QStringLiteral("noNeedResponse") + DL + DL + DL + me};
    case Recipient::AllBidders:
        return {everyBidder};
    case Recipient::AllAuctioneers:
        return {toAuctioneer + need + DL + DL + DL + me};
    case Recipient::Auctioneer:
        return {toAuctioneer + need + DL + r.login + DL + DL + me};
    case Recipient::Bidder:
        return {toBidder + r.login + DL + DL + myName + DL + need + DL + text};
    }
    return {};
}

bool MessageDialogThread::sendAndEnd(bool validate)
{
    DialogHost *h = liveHost();
    if (!h)
        return false;
    QString refusal;
    const QStringList requests = buildRequests(&refusal);
    if (validate && !refusal.isEmpty()) {
        h->popDialog(QStringLiteral("L") + refusal);
        return false;
    }
    for (const QString &r : requests) {
        if (!Utils::isConvertibleToUTF(r)) {
            h->popDialog(QStringLiteral("LYour message is too long to be sent; nothing was sent."));
            return false;
        }
    }
    for (const QString &r : requests)
        h->writeToServer(r);
    end(BOK);
    return true;
}

void MessageDialogThread::pressOk()
{
    if (chosenButton == BNONE)
        sendAndEnd(true);
}

void MessageDialogThread::pressCancel()
{
    if (chosenButton != BNONE)
        return;
    // The other auctioneer waits for an answer: he is told that none will come.
    if (isReply() && isFromAuctioneer) {
        tfMessage->setText(QStringLiteral("*** Auctioneer ") + myName + QStringLiteral(" cancelled. ***"));
        cbxNeedResponse->setChecked(false);
        if (sendAndEnd(false))
            return;
    }
    end(BCANCEL);
}

void MessageDialogThread::end(int button)
{
    if (chosenButton != BNONE)
        return;
    chosenButton = button;
    hide();
    deleteLater();
}

void MessageDialogThread::closeEvent(QCloseEvent *event)
{
    event->ignore();
    pressCancel();
}

void MessageDialogThread::reject()
{
    pressCancel();
}
