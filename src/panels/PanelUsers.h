#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class BidderData;
class ListSS;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class UsersHost;

// The Participants tab: the bidders logged in now, with the selected bidder's record and the requests that
// change a bidder's status, credit limit and paddle number or ask for the bidder's report; and the canned
// messages with the controls that send a text to all bidders, the current lot's bidders or one bidder. It
// never changes the model for a click: it sends requests, and the dispatcher's refreshes below show what the
// server answered. A "Freeze" copy of the list keeps the rows still while the auctioneer works on a bidder.
//
// Rows of the bidder lists are the model's logged-in names, once each, in the model's order; the name of a
// row is always read from the model's list, never from the row's text.
class PanelUsers : public QWidget
{
    Q_OBJECT
public:
    PanelUsers(QWidget *parent, UsersHost &host, int x, int y, int width, int height);
    ~PanelUsers() override;

    // ---- Refreshes (dispatcher and main window, model lock held) ----
    void addBidder(int index);
    void removeBidder(int index);
    void removeAllBidders();
    void fillUsersList();
    void displayUserCount();
    void displaySelectedUser();
    void displayBlankUser();
    void displaySelectedUserIfThisBidder(const QString &name);
    void displayTotalPurchasesAndCreditLimitIfThisBidder(const QString &name);
    bool displayUser(const QString &name);
    bool displayUser2(const QString &name);
    void updateBidderIfLoggedIn(int index);
    void addMess(int index);
    void delMess(int index);
    void fillMessList();
    void setMessageState();
    void setComponentsForFreezedState(bool frozen);
    void setMessUseFreezeList();
    // The Participants part of a full redisplay after an Auction State.
    void redisplay();
    // The guest-login box as the server or the auctioneer's answer left it; sends nothing.
    void setDisableGuestLoginChecked(bool on);

    std::shared_ptr<BidderData> getSelectedUser() const;
    // The selected row's login name in the list in use (frozen or live), or none.
    std::optional<QString> selectedLogin() const;
    static QString buildTextArea(const BidderData &record);
    static QString buildListItem(const BidderData &record);
    QString buildListItem(const QString &name) const;
    void searchUsers();
    void bidderReport(const BidderData &record);

    // The auctioneer's use of a widget (row for lists); true when the widget is one of this tab's.
    bool action(QObject *target, int row = -1);

    // Hidden while the auction viewer fills the window.
    void setVisible(bool visible) override;

    // ---- Widgets ----
    QLabel *lblNbBidders;
    QPushButton *btUpdateBidderStatus;
    QCheckBox *cbxFreezeList;
    ListSS *liBidders;
    ListSS *liBidders2;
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
    QPushButton *btEditMessList;
    ListSS *liMessages;
    QLineEdit *tfMessage;
    QPushButton *btAddMessage;
    QLabel *lblSend;
    QButtonGroup *cbxgSendMessageType;
    QRadioButton *cbxStandardMess;
    QRadioButton *cbxPopUpMess;
    QRadioButton *cbxNeedResponseMess;
    QRadioButton *cbxPermanent;
    QLabel *lblTo;
    QPushButton *btAllUsers;
    QPushButton *btLeaders;
    QPushButton *btSelectedUser;
    QPushButton *btLogoutAllGuestBidders;
    QCheckBox *cbxDisableGuestLogin;

    QString messUseFreezeList;
    QString lastUserFound;
    QString lastSearchType;
    QString lastSearchWords;

    static inline const QString DL = QStringLiteral("|");
    static constexpr int UNLIMITED = 2147483647;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A text for the auctioneer or a request, worked out under the model lock and acted on after it.
    struct Outcome
    {
        QString popup;   // "" or the popup's text (without "L")
        QString request; // "" or the request to send
    };
    void finish(const Outcome &o);
    // Sends a request the auctioneer asked for; refused (and said) when it is too long for one frame.
    bool send(const QString &request);

    ListSS *currentList() const;
    const QStringList &currentNames() const;
    void fillList(ListSS *list, const QStringList &names);
    void setStatusRadio(const QString &status, bool unknownAsGuest);
    // The total purchases and, where credit limits are used, the credit limit of the record shown.
    void showTotals(const BidderData &record);
    void setFreezeBox(bool ticked);
    void freezeClicked();
    void showFreezeReminder();

    // Checks the selected bidder of the frozen list for a change; the record, or none with o filled in.
    std::shared_ptr<BidderData> frozenTarget(const QString &watchingText, const QString &noRecordText,
                                             Outcome &o, bool *watching = nullptr);
    void doStatusRadio(QRadioButton *radio);
    void doCreditLimit();
    void doPaddleNumber();
    void doReport();
    void doMessageRow(int row);
    void doAddMessage();
    void doDeleteMessage();
    void doSend(QPushButton *button);
    void doLogoutGuests();
    void doDisableGuestLogin();

    UsersHost &host;
    QFont fontArial10, fontArial12, fontArial12B, fontCourier12;
};
