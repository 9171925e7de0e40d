#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class BidderData;
class DialogHost;
class ListM;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Bidder Status Updates": the bidders that have a chosen status (optionally only those who gave a credit
// card), any number of them selected, and three requests over the selection: their information report,
// one new status for all of them, and whether future pending logins are approved. It changes nothing itself:
// the server's answers come back through the dispatcher. Its lists are copies taken when it was opened.
//
// The main window is disabled while it is up; it is opened without waiting (start) and deletes itself once
// an OK, Cancel or the close box has ended it.
class BidderStatusDialogThread : public QDialog
{
    Q_OBJECT
public:
    using BidderPtr = std::shared_ptr<BidderData>;

    // The participants tab passes the logged-in names; the all-users tab the registered records and
    // isAllBidders true.
    BidderStatusDialogThread(DialogHost &host, std::optional<QStringList> loggedInNames,
                             std::optional<QList<BidderPtr>> registeredBidders, bool isAllBidders,
                             const QString &title);

    // Queues the dialog for the GUI thread and returns at once.
    void start();
    // Disables the main window and shows the dialog.
    void run();

    void fillLoggedInBidderList(const QString &filter);
    void fillRegBidderList(const QString &filter);
    // "name|" for every selected row whose bidder is registered; "" when none.
    QString getStringOfSelectedBidders() const;
    // "name,password|" for the same rows.
    QString getStringOfSelectedBiddersAndPasswords() const;
    void updateTotShownAndSelected();
    // The row of a bidder in fixed columns; the status column only while "All" is the filter.
    static QString buildListItem(const BidderData &record, bool withStatus);
    static int nextX(const QWidget *w) { return w->x() + w->width() + 2; }
    static int nextY(const QWidget *w) { return w->y() + w->height(); }

    // The names beside the rows of liBidders, in row order.
    const QStringList &rowNames() const { return names; }

    static constexpr int boxX = 30, boxY = 50, boxWidth = 980, boxHeight = 595;
    static constexpr int indent = 20, StartY = 25, firstFreeY = 60, liBiddersHeight = 150;
    static constexpr int buttonWidth = 80, buttonWidth2 = 120, buttonHeight = 20;
    static constexpr int widthCbxShowBidders = 80, widthCbxChangeStatusTo = 80;

    QLabel *lblBiddersToShow;
    QButtonGroup *cbxgBiddersToShow;
    QRadioButton *cbxShowIgnored = nullptr; // registered mode only
    QRadioButton *cbxShowPending;
    QRadioButton *cbxShowGuest;
    QRadioButton *cbxShowApproved;
    QRadioButton *cbxShowAll;
    QCheckBox *cbxShowIfCC;
    QLabel *lblTotShownAndSelected;
    ListM *liBidders;
    QPushButton *btBiddersInfo;
    QPushButton *btSelectAll;
    QPushButton *btDeselectAll;
    QLabel *lblChangeStatusTo;
    QButtonGroup *cbxgChangeStatusTo;
    QRadioButton *cbxChangeStatusToIgnore;
    QRadioButton *cbxChangeStatusToPending;
    QRadioButton *cbxChangeStatusToGuest;
    QRadioButton *cbxChangeStatusToApproved;
    QPushButton *btOK;
    QButtonGroup *cbxgFutureLoginsApproval;
    QRadioButton *cbxApproveFuturePending;
    QCheckBox *cbxApproveFuturePendingIfCC;
    QRadioButton *cbxDoNotApproveFuturePending;
    QPushButton *btOK2;
    QPushButton *btNotes;
    QPushButton *btCancel;

    int chosenButton = 0; // 1 once ended

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Frame
    {
        QString title;
        QFont font;
        int thickness, left, top, right, bottom;
    };
    void addRectangle(const QString &title, const QFont &font, int thickness, int left, int top, int right,
                      int bottom);
    void action(QObject *source);
    QString chosenFilter() const;
    // Adds the record's row when it has the filter's status (any status with all) and, with onlyCC, a card.
    void addRowIfListed(const BidderData &record, const QString &filter, bool all, bool onlyCC);
    // "name|" (or "name,password|") for every selected row whose bidder is registered.
    QString selectedBidders(bool withPasswords) const;
    void refill();
    // Sends a request after the frame check; false (and a box) when it is too long for one frame.
    bool send(const QString &request);
    void popWaitMessageOK(const QString &text);
    void end();
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    std::optional<QStringList> vtBiddersClone;
    std::optional<QList<BidderPtr>> vtRegBiddersClone;
    bool isAllBidders;
    QStringList names; // login name of each row
    QList<Frame> frames;
    QFont fontArial12B, fontArial14B, fontCourier12;
    bool ended = false;
};
