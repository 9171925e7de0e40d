#pragma once

#include <QPointer>
#include <QString>

class LotActionDialogThread;

// Asks whether the bulk lot action is to be applied. Yes tells the dialog that the auctioneer confirmed
// (queued, as an event would); No or closing the box leaves the dialog as it was. Nobody waits for it.
class ConfirmLotActionThread
{
public:
    ConfirmLotActionThread(LotActionDialogThread *dialog, const QString &title, const QString &question);

    // Opens the box (the dialog is held back while it is up) and returns at once.
    void start() const;
    // What the answer does; public so that it can be tested without a box.
    void answered(int button) const;

    QPointer<LotActionDialogThread> ladt;
    QString title;
    QString question;
};
