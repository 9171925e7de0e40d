#pragma once

#include "Data.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class DialogHost;
class ListM;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Actions on Lots": a window of lots from a start lot, any number of them selected (or every lot of the
// auction), and one action over them: delete lots, delete bids, offers or both, or a new status. After the
// auctioneer confirms, one request goes to the server, whose answer the dispatcher applies. It changes
// nothing itself.
//
// The main window is disabled while it is up; it is opened without waiting (start) and deletes itself once
// the request has gone, or on Cancel or the close box.
class LotActionDialogThread : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCANCEL = 2;
    static inline const QString DL = QStringLiteral("|");
    static inline const QString DL2 = QStringLiteral(",");

    // Queues the dialog for the window's thread and returns at once, from any thread.
    static void start(DialogHost &host, const QString &startLotNo, const QString &title);

    LotActionDialogThread(DialogHost &host, const QString &startLotNo, const QString &title);

    // Disables the main window and shows the dialog.
    void run();
    // OK: checks and builds the request, then asks; with the auctioneer's Yes, sends it and ends.
    void okPressed(bool auctioneerConfirmed);

    QString getActionName() const;
    QString getConfirmActionText() const;
    QList<Data::LotPtr> getArrayOfSelectedLots() const;
    bool getNewStartLot();
    bool getNewShowHowMany();
    void fillLotList();
    // The Lots tab's row: group mark, status (6 wide), short lot number (10 wide), title.
    QString buildListItem(const Lot &lot) const;
    void updateTotShownAndSelected();
    void updateLblInfo1();
    // The request as the widgets stand: "" with the refusal shown when there is none.
    QString buildRequest();

    // The number of lots listed, kept for the next dialog.
    static int showHowMany;

    QLabel *lblFromLot;
    QLineEdit *tfFromLot;
    QLabel *lblShow;
    QLineEdit *tfShowHowMany;
    QLabel *lblLots;
    ListM *liLots;
    QPushButton *btSelectAll;
    QPushButton *btDeselectAll;
    QLabel *lblTotShownAndSelected;
    QCheckBox *cbxApplyToAllLots;
    QLabel *lblInfo1;
    QButtonGroup *cbxgActions;
    QRadioButton *cbxDelete;
    QRadioButton *cbxDeleteBids;
    QRadioButton *cbxDeleteOffers;
    QRadioButton *cbxDeleteBidsAndOffers;
    QLabel *lblSetLotStatus;
    QRadioButton *cbxStatus1;
    QRadioButton *cbxStatus2;
    QRadioButton *cbxStatus3;
    QRadioButton *cbxStatus4;
    QPushButton *btNotes;
    QPushButton *okButton;
    QPushButton *cancelButton;

    int chosenButton = BNONE;
    // The listed lots in row order, and their rows by upper-cased lot number.
    QStringList vtLotsInList;
    QHash<QString, int> htLotsInList;
    QString strLGC;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void action(QObject *source);
    void showNotes();
    void end();
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    Data::LotPtr startLot;
    QFont font12, font8, fontCourier12;
    bool ended = false;
};
