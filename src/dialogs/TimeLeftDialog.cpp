#include "TimeLeftDialog.h"
#include "Look.h"

#include "CountDownThread.h"
#include "Data.h"
#include "DialogHost.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

TimeLeftDialog::TimeLeftDialog(DialogHost &h, const QString &title)
    : QDialog(nullptr), font1(Look::arial(10)), font2(Look::arial(12)), font3(Look::arial(12, true)),
      host(&h), owner(h.dialogOwner())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    const QPoint at = owner ? owner->pos() + QPoint(150, 100) : QPoint(250, 150);
    setGeometry(at.x(), at.y(), 300, 210);
    auto label = [this](const QString &text, int y, int height, const QFont &font) {
        auto *l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(10, y, 280, height);
        l->setFont(font);
        return l;
    };
    lblTitle = label(QString(), 40, 19, font2);
    tfTimeLeft = new QLineEdit(this);
    tfTimeLeft->setGeometry(75, 60, 100, 20);
    tfTimeLeft->setFont(font3);
    connect(tfTimeLeft, &QLineEdit::returnPressed, this, [this] { handleEvent(tfTimeLeft); });
    auto button = [this](const QString &caption, int x, int y, int w) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(x, y, w, 20);
        b->setFont(font2);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { handleEvent(b); });
        return b;
    };
    zeroButton = button(QStringLiteral("0"), 180, 60, 20);
    helpButton = button(QStringLiteral("?"), 205, 60, 20);
    lblHelp1 = label(QStringLiteral("Enter new value above and press Enter."), 80, 17, font1);
    lblHelp2 = label(QStringLiteral("Click the 0 button to undefine the time left."), 97, 17, font1);
    doneButton = button(QStringLiteral("No Change"), 110, 137, 80);
    // The dialog goes with the window it speaks for.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
}

TimeLeftDialog::~TimeLeftDialog() = default;

void TimeLeftDialog::start(DialogHost &h, const QString &title)
{
    QPointer<QWidget> owner = h.dialogOwner();
    if (!owner)
        return;
    DialogHost *hp = &h;
    QMetaObject::invokeMethod(
        owner,
        [owner, hp, title] {
            if (owner)
                (new TimeLeftDialog(*hp, title))->run();
        },
        Qt::QueuedConnection);
}

void TimeLeftDialog::run()
{
    bool started;
    {
        Data &d = host->data();
        auto lock = d.lock();
        started = d.inRange(d.currLotIdx);
    }
    lblTitle->setText(started ? QStringLiteral("Approximate time left to auction resume")
                              : QStringLiteral("Approximate time left to scheduled auction start"));
    chosenButton = BNONE;
    if (owner) {
        host->setWindowEnabled(false);
        owner->installEventFilter(this);
    }
    show();
    activateWindow();
    tfTimeLeft->setFocus();
}

bool TimeLeftDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A message box answered while the dialog is up enables the window again: the dialog keeps it off.
    if (watched == owner && event->type() == QEvent::EnabledChange && chosenButton == BNONE && owner &&
        owner->isEnabled()) {
        QPointer<TimeLeftDialog> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->chosenButton == BNONE && self->owner)
                    self->host->setWindowEnabled(false);
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

bool TimeLeftDialog::handleEvent(QObject *target)
{
    if (target == tfTimeLeft) {
        const qint64 ms = CountDownThread::timeLeftStr2Long(Utils::trim(tfTimeLeft->text()));
        if (ms < 0) {
            if (owner)
                host->popDialog(QStringLiteral("L") + CountDownThread::getFormatHelpText());
            return true;
        }
        timeLeft = ms;
        finish(BOK);
        return true;
    }
    if (target == zeroButton) {
        timeLeft = 0;
        finish(BOK);
        return true;
    }
    if (target == helpButton) {
        if (owner)
            host->popDialog(QStringLiteral("L") + CountDownThread::getFormatHelpText());
        return true;
    }
    if (target == doneButton) {
        finish(BDONE);
        return true;
    }
    return false;
}

void TimeLeftDialog::finish(int button)
{
    if (chosenButton != BNONE)
        return;
    chosenButton = button;
    hide();
    if (owner) {
        owner->removeEventFilter(this);
        host->setWindowEnabled(true);
        if (button == BOK)
            host->writeToServer(QChar(Opcodes::setTimeLeft) + QString::fromLatin1(std::to_string(timeLeft)));
    }
    deleteLater();
}

void TimeLeftDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    finish(BDONE);
}

void TimeLeftDialog::reject()
{
    finish(BDONE);
}
