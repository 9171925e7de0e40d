#include "ConfirmLotActionThread.h"

#include "LotActionDialogThread.h"
#include "MBox.h"

ConfirmLotActionThread::ConfirmLotActionThread(LotActionDialogThread *dialog, const QString &title,
                                               const QString &question)
    : ladt(dialog), title(title), question(question)
{}

void ConfirmLotActionThread::start() const
{
    if (!ladt)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    auto *box =
        new MBox(nullptr, MBox::YESNO, 350, 300, 550, title, QString(), question, true, font, true, true);
    // The dialog's list and choices stay as they are while the question is up.
    ladt->setEnabled(false);
    const ConfirmLotActionThread copy = *this;
    box->open([copy](MBox &b) { copy.answered(b.getButton()); });
}

void ConfirmLotActionThread::answered(int button) const
{
    if (!ladt)
        return;
    ladt->setEnabled(true);
    if (button != MBox::BYES)
        return;
    QPointer<LotActionDialogThread> dialog = ladt;
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            if (dialog)
                dialog->okPressed(true);
        },
        Qt::QueuedConnection);
}
