#include "EditIncMapDialogThread.h"

#include "Data.h"
#include "DialogHost.h"
#include "IncMap.h"
#include "MessageOkNoSplitThread.h"
#include "Opcodes.h"
#include "Utils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString tableNumber(double x)
{
    return Utils::removeZeroFraction(Utils::splitDouble(x, false));
}

} // namespace

EditIncMapDialogThread::EditIncMapDialogThread(DialogHost &h, const QString &title)
    : QDialog(nullptr), font2(QStringLiteral("Arial")), host(&h), owner(h.dialogOwner())
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(title);
    setGeometry(100, 50, 400, 500);
    font2.setPixelSize(12);
    font2.setBold(true);
    // The console is the desktop build, whose editor shows no paste hint.
    lblTitle1 = new QLabel(QString(), this);
    lblTitle1->setGeometry(10, 40, 380, 19);
    lblTitle1->setAlignment(Qt::AlignCenter);
    lblTitle1->setFont(font2);
    taMess = new QPlainTextEdit(this);
    taMess->setGeometry(10, 80, 380, 340);
    taMess->setFont(font2);
    QPalette p = taMess->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    taMess->setPalette(p);
    taMess->setPlainText(initialText(h));
    auto makeButton = [this](const QString &caption, int x, int w) {
        auto *b = new QPushButton(caption, this);
        b->setGeometry(x, 440, w, 20);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { handleEvent(b); });
        return b;
    };
    rulesButton = makeButton(QStringLiteral("Table Rules?"), 10, 100);
    okButton = makeButton(QStringLiteral("OK"), 210, 80);
    cancelButton = makeButton(QStringLiteral("Cancel"), 310, 80);
    // The editor goes with the window it edits for.
    if (owner)
        connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
}

EditIncMapDialogThread::~EditIncMapDialogThread() = default;

QString EditIncMapDialogThread::initialText(DialogHost &h)
{
    Data *d = &h.data();
    auto lock = d->lock();
    const IncMap *map = d->incMap.get();
    if (!map)
        return QString();
    QString text;
    const qsizetype n = std::min({map->fromVal.size(), map->toVal.size(), map->incVal.size()});
    for (qsizetype i = 0; i < n; ++i)
        text += tableNumber(map->fromVal.at(i)) + QStringLiteral(", ") + tableNumber(map->toVal.at(i)) +
                QStringLiteral(", ") + tableNumber(map->incVal.at(i)) + QStringLiteral("\n");
    return text;
}

void EditIncMapDialogThread::start(DialogHost &h, const QString &title)
{
    QPointer<QWidget> owner = h.dialogOwner();
    if (!owner)
        return;
    DialogHost *hp = &h;
    QMetaObject::invokeMethod(
        owner,
        [owner, hp, title] {
            if (owner)
                (new EditIncMapDialogThread(*hp, title))->run();
        },
        Qt::QueuedConnection);
}

void EditIncMapDialogThread::run()
{
    chosenButton = BNONE;
    if (owner) {
        host->setWindowEnabled(false);
        owner->installEventFilter(this);
    }
    show();
    activateWindow();
}

bool EditIncMapDialogThread::eventFilter(QObject *watched, QEvent *event)
{
    // A message box answered while the editor is up enables the window again: the editor keeps it off.
    if (watched == owner && event->type() == QEvent::EnabledChange && chosenButton == BNONE && owner &&
        owner->isEnabled()) {
        QPointer<EditIncMapDialogThread> self(this);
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

bool EditIncMapDialogThread::handleEvent(QObject *target)
{
    if (target == rulesButton) {
        if (owner)
            MessageOkNoSplitThread(*host, QStringLiteral("Increment Table Rules"), IncMap::tableRulesTxt)
                .start();
        return true;
    }
    if (target == okButton) {
        ok();
        return true;
    }
    if (target == cancelButton) {
        finish(BCANCEL, QString());
        return true;
    }
    return false;
}

QString EditIncMapDialogThread::tableText(const QString &typed)
{
    // A blank line would end the table there and drop every range after it: blank lines are left out.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString &line : Utils::trim(typed).split(lineEnd))
        if (!Utils::trim(line).isEmpty())
            lines.append(line);
    return lines.join(QLatin1Char('|'));
}

void EditIncMapDialogThread::ok()
{
    if (chosenButton != BNONE || !owner)
        return;
    strTable = tableText(taMess->toPlainText());
    QString normalised;
    QString error;
    {
        Data *d = &host->data();
        if (!d->incMap) {
            error = QStringLiteral("There is no increment table to edit.");
        } else {
            auto lock = d->lock();
            error = d->incMap->readIncMapTmpStr(strTable, &normalised);
        }
    }
    if (!error.isEmpty()) {
        host->popDialog(QStringLiteral("L") + error);
        return;
    }
    const QString request = QChar(Opcodes::setNewIncMap) + normalised;
    if (!Utils::isConvertibleToUTF(request)) {
        host->popDialog(QStringLiteral("LThe increment table is too long to be sent to the server."));
        return;
    }
    strTable = normalised;
    finish(BOK, request);
}

void EditIncMapDialogThread::finish(int button, const QString &request)
{
    if (chosenButton != BNONE)
        return;
    chosenButton = button;
    hide();
    if (owner) {
        owner->removeEventFilter(this);
        host->setWindowEnabled(true);
        if (button == BOK)
            host->writeToServer(request);
    }
    deleteLater();
}

void EditIncMapDialogThread::closeEvent(QCloseEvent *event)
{
    event->ignore();
    finish(BCANCEL, QString());
}

void EditIncMapDialogThread::reject()
{
    finish(BCANCEL, QString());
}
