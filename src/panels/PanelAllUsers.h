#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class AllUsersHost;
class BidderData;
class QAbstractButton;
class ListSS;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The All Users / On Behalf tab: every registered bidder, logged in or not, with the selected bidder's
// record and the controls that change the bidder's status, credit limit and paddle number or ask for the
// bidder's report; and the list of bidders on whose behalf the auctioneer bids. It never changes the model:
// requests go through the host and the dispatcher shows the server's answers through the refresh operations.
//
// Each row keeps the login name it shows beside it, so that no request is built from display text.
class PanelAllUsers : public QWidget
{
    Q_OBJECT
public:
    PanelAllUsers(QWidget *parent, AllUsersHost &host, int x, int y, int width, int height);

    // ---- Refresh (dispatcher or window, GUI thread, model lock taken) ----
    // The optional labels show the progress of a long fill on the start-up screen.
    void fillRegUsersList(QLabel *label1 = nullptr, QLabel *label2 = nullptr);
    void fillBehalfList();
    void displayRegUserCount();
    void addRegBidder(int index);
    void updateRegBidder(int index);
    // A record that replaced one already listed and moved from oldIndex to newIndex in the model's order:
    // the row moves with it and a selection stays on the same bidder.
    void replaceRegBidder(int oldIndex, int newIndex);
    void displaySelectedRegUser();
    void displaySelectedRegUserIfThisBidder(const QString &name);
    void displayTotalPurchasesAndCreditLimitIfThisBidder(const QString &name);
    bool displayUser(const QString &name);
    // The record of the selected row; null when no row is selected or the list is out of step with the model.
    std::shared_ptr<BidderData> getSelectedRegUser() const;
    void displayBlankUser();
    void addBidderOB(int index);
    void removeBidderOB(int index);
    void searchUsers();

    // Shown only while the auction viewer is not up.
    void setVisible(bool visible) override;

    // The names beside the rows, in row order (for the refreshes and the tests).
    const QStringList &regBidderNames() const { return regNames; }
    const QStringList &onBehalfNames() const { return obNames; }

    QLabel *lblNbRegBidders;
    QPushButton *btUpdateBidderStatus;
    ListSS *liRegBidders;
    QLabel *lblFind;
    QComboBox *cbSearchCriteria;
    QLineEdit *tfSearch;
    QLabel *lblUserName;
    QButtonGroup *cbxgUserStatus;
    QRadioButton *cbxUserIgnore;
    QRadioButton *cbxUserGuest;
    QRadioButton *cbxUserApproved;
    QRadioButton *cbxUserPendingHidden;
    QPlainTextEdit *taUserInfo;
    QPushButton *btBidderReport;
    QLabel *lblCreditUnLimited;
    QLineEdit *tfCreditLimitAmount;
    QLabel *lblCreditLimitAmount;
    QLabel *lblTotalPurchasesAmount;
    QLabel *lblPaddleNumber;
    QLineEdit *tfPaddleNumber;
    QLabel *lblCurrentPaddleNumber;
    QLabel *lblOnBehalf;
    ListSS *liOnBehalf;
    QLineEdit *tfOnBehalf;

    QString lastUserFound;
    QString lastSearchType;
    QString lastSearchWords;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void statusChosen(QAbstractButton *radio);
    void creditLimitEntered();
    void paddleEntered();
    void reportPressed();
    void onBehalfEntered();
    void onBehalfDeleted();
    void showTotals(const BidderData &record);
    void setStatusRadio(const QString &status);
    void selectAndShow(ListSS *list, int row);
    // The selected row's login name, or a null text when no row is selected.
    QString selectedName() const;
    // Sends the request build makes from the selected bidder's record; nothing goes when no row is selected,
    // the record is gone (noRecordText in the record's area) or the bidder is only watching (watchingText).
    void requestForSelected(const QString &noRecordText, const QString &watchingText,
                            const std::function<QString(const BidderData &)> &build);
    // Sends a request after the frame check; false (and a popup) when it cannot go.
    bool send(const QString &request);
    void pop(const QString &text);

    AllUsersHost &host;
    QStringList regNames; // login name of each row of liRegBidders
    QStringList obNames;  // name of each row of liOnBehalf
    QFont fontArial10, fontArial12, fontArial12B, fontCourier12;
};
