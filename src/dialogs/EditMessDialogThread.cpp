#include "EditMessDialogThread.h"

#include "Data.h"
#include "DialogHost.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString DL = QStringLiteral("|");
}

void EditMessDialogThread::start(DialogHost &host, const QString &title, char16_t opcode)
{
    QPointer<QWidget> owner = host.dialogOwner();
    if (!owner)
        return;
    DialogHost *h = &host;
    QMetaObject::invokeMethod(
        owner,
        [h, owner, title, opcode] {
            if (!owner)
                return;
            (new EditMessDialogThread(*h, title, opcode))->run();
        },
        Qt::QueuedConnection);
}

EditMessDialogThread::EditMessDialogThread(DialogHost &h, const QString &title, char16_t code)
    : QDialog(nullptr), opcode(code), host(&h), owner(h.dialogOwner())
{
    // No owner: the main window is disabled while the editor is up, and the editor must stay usable.
    setWindowTitle(title);
    setModal(false);
    font2 = QFont(QStringLiteral("Arial"));
    font2.setPixelSize(12);
    font2.setBold(true);
    setFont(font2);
    const bool permanent = isPermanentMode();
    const int W = permanent ? 685 : 400;
    setGeometry(100, 200, W, 350);
    setFixedSize(W, 350);

    lblTitle1 = new QLabel(
        permanent ? QStringLiteral("These messages will be displayed at the bottom of the Bidder Applet")
                  : QStringLiteral("Add/Update/Delete messages"),
        this);
    lblTitle1->setTextFormat(Qt::PlainText);
    lblTitle1->setAlignment(Qt::AlignCenter);
    lblTitle1->setGeometry(10, 40, W - 20, 19);
    lblTitle1->setFont(font2);
    QPalette lp = lblTitle1->palette();
    lp.setColor(QPalette::WindowText, Qt::black);
    lblTitle1->setPalette(lp);

    taMess = new QPlainTextEdit(this);
    taMess->setFont(font2);
    taMess->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
    QString area;
    {
        const Data &d = h.data();
        auto lock = d.lock();
        for (const QString &m : permanent ? d.vtBidderPermanentMessages : d.vtMess)
            area += m + QLatin1Char('\n');
        if (permanent) {
            tfMessLn1 = new QLineEdit(d.bidderPermanentLine1, this);
            tfMessLn2 = new QLineEdit(d.bidderPermanentLine2, this);
        }
    }
    taMess->setPlainText(area);
    if (permanent) {
        tfMessLn1->setGeometry(10, 225, 300, 20);
        tfMessLn2->setGeometry(10, 245, 300, 20);
        tfMessLn1->setFont(font2);
        tfMessLn2->setFont(font2);
        taMess->setGeometry(315, 80, 360, 190);
    } else {
        taMess->setGeometry(10, 80, 380, 190);
    }

    auto makeButton = [this](const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setGeometry(x, 290, 80, 20);
        b->setFont(font2);
        // Enter in a field must not press a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    okButton = makeButton(QStringLiteral("OK"), W / 2 - 100);
    cancelButton = makeButton(QStringLiteral("Cancel"), W / 2 + 20);
    connect(okButton, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { end(BCANCEL); });
}

EditMessDialogThread::~EditMessDialogThread()
{
    if (windowDisabled)
        if (DialogHost *h = liveHost())
            h->setWindowEnabled(true);
}

bool EditMessDialogThread::isPermanentMode() const
{
    return opcode == Opcodes::setBidderPermanentMessages;
}

void EditMessDialogThread::run()
{
    DialogHost *h = liveHost();
    if (!h) {
        deleteLater();
        return;
    }
    chosenButton = BNONE;
    h->setWindowEnabled(false);
    windowDisabled = true;
    show();
}

QString EditMessDialogThread::buildNewMessList()
{
    static const QString bar = QStringLiteral("The messages must not contain the vertical bar character.");
    newMessList.clear();
    QString t = taMess->toPlainText();
    if (!isPermanentMode()) {
        if (t.contains(DL))
            return bar;
        t.replace(QLatin1Char('\n'), DL).replace(QLatin1Char('\r'), DL);
        QString list;
        for (const QString &piece : t.split(DL)) {
            const QString m = Utils::trim(piece);
            if (m.isEmpty())
                continue;
            if (m.startsWith(Utils::dbPermanentBidderMessagesPrefix))
                return QStringLiteral("You can't add a message that starts with ^^^");
            list += m + DL;
        }
        newMessList = list;
        return QString();
    }
    const QString l1 = Utils::trim(tfMessLn1->text());
    const QString l2 = Utils::trim(tfMessLn2->text());
    if (l1.contains(DL) || l2.contains(DL) || t.contains(DL))
        return bar;
    t.replace(QLatin1Char('\n'), DL).replace(QLatin1Char('\r'), DL);
    newMessList = l1 + DL + l2 + DL + t;
    return QString();
}

void EditMessDialogThread::pressOk()
{
    DialogHost *h = liveHost();
    if (!h)
        return;
    const QString refusal = buildNewMessList();
    if (!refusal.isEmpty()) {
        h->popDialog(QStringLiteral("L") + refusal);
        return;
    }
    const QString request = QChar(opcode) + newMessList;
    if (!Utils::isConvertibleToUTF(request)) {
        h->popDialog(
            QStringLiteral("LThe messages are too long to be sent to the server in one message; nothing "
                           "was sent."));
        return;
    }
    h->writeToServer(request);
    end(BOK);
}

void EditMessDialogThread::end(int button)
{
    if (chosenButton != BNONE)
        return;
    chosenButton = button;
    hide();
    if (windowDisabled) {
        windowDisabled = false;
        if (DialogHost *h = liveHost())
            h->setWindowEnabled(true);
    }
    deleteLater();
}

void EditMessDialogThread::closeEvent(QCloseEvent *event)
{
    event->ignore();
    end(BCANCEL);
}

void EditMessDialogThread::reject()
{
    end(BCANCEL);
}
