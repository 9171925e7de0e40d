#pragma once

#include "BidderData.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

class DialogHost;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

// "Confirm Sale": a sale made the winner's total purchases exceed the winner's credit limit, and the
// auctioneer who made it decides at once whether it stands. Shows the bidder, the limit, the purchases
// including this sale and the excess; sends the decision (nothing, the undo of a sale already made, or the
// sale request held for a choice-lot sale with the part of it the auctioneer chose).
//
// The main window is disabled while it is up, and only OK ends it: closing the window brings it back.
// It never waits: start() queues it for the GUI thread, and it deletes itself after sending.
class ConfirmSaleDialogThread : public QDialog
{
    Q_OBJECT
public:
    // sellRequest and undoRequest are "" for a plain sale already made; totalPurchases includes this sale.
    ConfirmSaleDialogThread(DialogHost &host, const QString &lotnostr, const QString &bid,
                            const QString &bidder, double totalPurchases, qint64 creditLimit,
                            const BidderData &bd, const QString &sellRequest, const QString &undoRequest,
                            bool isMultiBuyer, bool isQtyChoice);

    void start();
    // Leaves the auction viewer when it is up (a sale waits on this answer), disables the main window and
    // shows the dialog.
    void run();

    // What choice 1 (accept), 2 (cancel) or 3 (cancel and make the bidder a guest) sends; "" for nothing.
    QString requestFor(int choice) const;
    // The chosen line: 1, 2 or 3.
    int choice() const;
    // "Bidder " + name + the bidder's names + "exceeded the credit limit."
    static QString headline(const QString &bidder, const BidderData &bd);
    // The three figure lines, amounts right-aligned to one width.
    static QStringList figureLines(double totalPurchases, qint64 creditLimit);

    QLabel *lblHeadline;
    QList<QLabel *> lblFigures;
    QPushButton *btBidderInfo;
    QButtonGroup *choices;
    QRadioButton *rbAccept;
    QRadioButton *rbCancel;
    QRadioButton *rbCancelAndGuest;
    QLabel *lblNote1 = nullptr;
    QLabel *lblNote2 = nullptr;
    QPushButton *btOK;

    int chosenButton = 0; // 1 OK, 2 window closed

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void okPressed();
    void bidderInfoPressed();
    void showBox(const QString &text);
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner;
    QString lotnostr;
    QString bid;
    QString bidder;
    double totalPurchases;
    qint64 creditLimit;
    BidderData bd;
    QString toServerSellChoiceLotOrQtyChoice;
    QString toServerUndoSaleChoiceLotOrQtyChoice;
    bool isMultiBuyer;
    bool isQtyChoice;
    bool done = false;
};
