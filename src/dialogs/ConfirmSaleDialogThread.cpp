#include "ConfirmSaleDialogThread.h"
#include "Look.h"

#include "DialogHost.h"
#include "MBox.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString DL = QStringLiteral("|");
constexpr int dialogWidth = 520;

} // namespace

ConfirmSaleDialogThread::ConfirmSaleDialogThread(DialogHost &h, const QString &lotNo, const QString &amount,
                                                 const QString &winner, double purchases, qint64 limit,
                                                 const BidderData &record, const QString &sellRequest,
                                                 const QString &undoRequest, bool multiBuyer, bool qtyChoice)
    : QDialog(nullptr), host(&h), owner(h.dialogOwner()), lotnostr(lotNo), bid(amount), bidder(winner),
      totalPurchases(purchases), creditLimit(limit), bd(record),
      toServerSellChoiceLotOrQtyChoice(sellRequest), toServerUndoSaleChoiceLotOrQtyChoice(undoRequest),
      isMultiBuyer(multiBuyer), isQtyChoice(qtyChoice)
{
    // The dialog shows names and the description only: the bidder's password has no business here.
    bd.password.clear();
    // No owner: disabling the main window must leave this window usable; it goes with the window all the
    // same.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowTitle(QStringLiteral("Confirm Sale"));
    const QFont arial = Look::pixelFont(QStringLiteral("Arial"), 12, true);
    const QFont courier = Look::pixelFont(QStringLiteral("Courier"), 12, true);
    setFont(arial);
    const int w = dialogWidth - 40;
    auto label = [this](const QString &text, const QFont &font, int y) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        l->setGeometry(20, y, dialogWidth - 40, 18);
        return l;
    };

    int y = 20;
    lblHeadline = label(headline(bidder, bd), arial, y);
    y += 28;
    for (const QString &line : figureLines(totalPurchases, creditLimit)) {
        lblFigures.append(label(line, courier, y));
        y += 18;
    }
    y += 10;
    btBidderInfo = new QPushButton(QStringLiteral("Bidder Info"), this);
    btBidderInfo->setFont(arial);
    btBidderInfo->setGeometry(20, y, 110, 20);
    connect(btBidderInfo, &QPushButton::clicked, this, [this] { bidderInfoPressed(); });
    y += 30;
    choices = new QButtonGroup(this);
    auto radio = [&](const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setFont(arial);
        r->setGeometry(20, y, w, 20);
        choices->addButton(r);
        y += 22;
        return r;
    };
    rbAccept = radio(QStringLiteral("Accept the sale"));
    rbCancel = radio(QStringLiteral("Cancel the sale"));
    rbCancelAndGuest = radio(QStringLiteral("Cancel the sale and make the bidder a GUEST"));
    rbAccept->setChecked(true);
    if (isMultiBuyer) {
        y += 8;
        lblNote1 = label(QStringLiteral("NOTE: cancelling the sale only applies to the Winner"), arial, y);
        y += 18;
        lblNote2 = label(isQtyChoice ? QStringLiteral("not to the other buyer(s) of this Qty Choice Lot.")
                                     : QStringLiteral("not to the other buyer(s) of this Choice Lot."),
                         arial, y);
        y += 18;
    }
    y += 14;
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setFont(arial);
    btOK->setGeometry((dialogWidth - 80) / 2, y, 80, 20);
    btOK->setDefault(true);
    connect(btOK, &QPushButton::clicked, this, [this] { okPressed(); });
    y += 40;
    setGeometry(250, 150, dialogWidth, y);
    setFixedSize(dialogWidth, y);
}

QString ConfirmSaleDialogThread::headline(const QString &bidder, const BidderData &bd)
{
    const QString first = Utils::trim(bd.firstName), last = Utils::trim(bd.lastName);
    QString names = QStringLiteral(" ");
    if (!first.isEmpty() && !last.isEmpty())
        names = QStringLiteral(" (") + first + QLatin1Char(' ') + last + QStringLiteral(") ");
    else if (!first.isEmpty() || !last.isEmpty())
        names = QStringLiteral(" (") + (first.isEmpty() ? last : first) + QStringLiteral(") ");
    return QStringLiteral("Bidder ") + bidder + names + QStringLiteral("exceeded the credit limit.");
}

QStringList ConfirmSaleDialogThread::figureLines(double totalPurchases, qint64 creditLimit)
{
    const double limit = double(creditLimit);
    const QString amounts[] = {Utils::splitDoubleZ2B(limit), Utils::splitDoubleZ2B(totalPurchases),
                               Utils::splitDoubleZ2B(totalPurchases - limit)};
    int width = 0;
    for (const QString &a : amounts)
        width = std::max(width, int(a.size()));
    return {QStringLiteral("    Credit limit    : ") + Utils::padLeft(amounts[0], width),
            QStringLiteral("    Total purchases : ") + Utils::padLeft(amounts[1], width),
            QStringLiteral("    Exceed amount   : ") + Utils::padLeft(amounts[2], width)};
}

void ConfirmSaleDialogThread::start()
{
    QMetaObject::invokeMethod(
        this, [this] { run(); }, Qt::QueuedConnection);
}

void ConfirmSaleDialogThread::run()
{
    DialogHost *h = liveHost();
    if (!h) {
        deleteLater();
        return;
    }
    // Behind the viewer the sale would stand (or not be made) without the auctioneer knowing: the viewer
    // gives way to the question.
    if (h->isViewerShown())
        h->leaveViewer();
    h->setWindowEnabled(false);
    show();
}

int ConfirmSaleDialogThread::choice() const
{
    return rbCancel->isChecked() ? 2 : rbCancelAndGuest->isChecked() ? 3 : 1;
}

QString ConfirmSaleDialogThread::requestFor(int c) const
{
    const QString &sell = toServerSellChoiceLotOrQtyChoice;
    const QString &undo = toServerUndoSaleChoiceLotOrQtyChoice;
    const bool plain = sell.isEmpty() || undo.isEmpty();
    if (plain && !isMultiBuyer) {
        if (c == 1)
            return QString();
        DialogHost *h = liveHost();
        if (!h)
            return QString();
        return QChar(Opcodes::undoSale) + lotnostr + DL + bid + DL + bidder + DL + h->auctioneerName() + DL +
               h->auctioneerPassword() + DL + (c == 2 ? QStringLiteral("N") : QStringLiteral("Y")) + DL;
    }
    if (plain)
        return QString(); // a multi-buyer sale always carries its requests
    if (isMultiBuyer)
        return sell + (c == 1   ? QString()
                       : c == 2 ? Opcodes::noSaleToWinner
                                : Opcodes::noSaleToWinnerAndMakeGuest);
    if (c == 1)
        return sell;
    return undo + (c == 2 ? QStringLiteral("N") : QStringLiteral("Y"));
}

void ConfirmSaleDialogThread::okPressed()
{
    DialogHost *h = liveHost();
    if (done || !h)
        return;
    const QString request = requestFor(choice());
    if (!request.isEmpty() && !Utils::isConvertibleToUTF(request)) {
        showBox(QStringLiteral("The sale request is too long to be sent to the server in one message."));
        return;
    }
    done = true;
    chosenButton = 1;
    hide();
    if (!request.isEmpty())
        h->writeToServer(request);
    h->setWindowEnabled(true);
    deleteLater();
}

void ConfirmSaleDialogThread::bidderInfoPressed()
{
    showBox(bd.buildBidderInfo());
}

void ConfirmSaleDialogThread::showBox(const QString &text)
{
    // The main window stays disabled: the box only holds this dialog back while it is up.
    auto *box = new MBox(nullptr, MBox::OK, 350, 140, 400, QString(""), QString(), text, true,
                         MBox::defaultFont(), true, true);
    setEnabled(false);
    QPointer<ConfirmSaleDialogThread> self(this);
    box->open([self](MBox &) {
        if (self)
            self->setEnabled(true);
    });
}

void ConfirmSaleDialogThread::closeEvent(QCloseEvent *event)
{
    // Only OK ends the dialog: closing it is no answer.
    if (!done) {
        chosenButton = 2;
        event->ignore();
        return;
    }
    event->accept();
}

void ConfirmSaleDialogThread::reject()
{
    // Escape is no answer either.
}
