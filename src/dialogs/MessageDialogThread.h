#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class DialogHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog in which the auctioneer writes to the other auctioneers and the bidders (compose: a recipient
// is chosen in the "To: " list), or answers a message that needs a response from another auctioneer or a
// bidder (reply: what was said is shown above the reply field). The main window stays usable; the message
// travels as one request (two for everyone) when OK is pressed, and the dialog then goes.
class MessageDialogThread : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCANCEL = 2;

    static inline const QString txtAllUsers = QStringLiteral("*** All Auctioneers/Bidders ***");
    static inline const QString txtAllAuctioneers = QStringLiteral("*** All Auctioneers ***");
    static inline const QString txtAllBidders = QStringLiteral("*** All Bidders ***");
    static inline const QString txtAuctioneerItem = QStringLiteral("Auctioneer:");

    // One row of the recipient list, with the login it stands for (rows are display text only).
    struct Recipient
    {
        enum Kind { AllUsers, AllAuctioneers, AllBidders, Auctioneer, Bidder };
        Kind kind;
        QString login;
    };

    // Queues the dialog for the window's thread and returns at once, from any thread. While the auction
    // viewer is shown the dialog waits and opens once the viewer is left. An empty fromUser composes.
    static void start(DialogHost &host, bool isFromAuctioneer, const QString &title, const QString &fromUser,
                      const QString &fromAucRealName, const QString &messFromUser,
                      const QString &previousMessageSentByMe);

    MessageDialogThread(DialogHost &host, bool isFromAuctioneer, const QString &title,
                        const QString &fromUser, const QString &fromAucRealName, const QString &messFromUser,
                        const QString &previousMessageSentByMe);

    void run();
    bool isReply() const { return !fromUser.isEmpty(); }

    // Cuts a text into lines that fit the width (whole words where possible).
    static QStringList split(const QString &text, const QFontMetrics &metrics, int width);

    // The requests the message goes as, for the widgets as they stand ("" or the refusal in *refusal).
    QStringList buildRequests(QString *refusal) const;

    const bool isFromAuctioneer;
    const QString fromUser;
    const QString fromAucRealName;
    const QString messFromUser;
    const QString previousMessageSentByMe;
    int chosenButton = BNONE;
    QList<Recipient> recipients; // beside the rows of cbTo

    QLabel *lblLine1 = nullptr;
    QComboBox *cbTo = nullptr;
    QLabel *lblLine2 = nullptr;
    QLineEdit *tfMessage = nullptr;
    QCheckBox *cbxNeedResponse = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QList<QLabel *> textLines; // "You said:", the header and the received text, in reply mode

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void fillUsersList();
    void recipientChanged();
    void pressOk();
    void pressCancel();
    // Sends the requests for the widgets as they stand and ends; false (the auctioneer told) when refused.
    bool sendAndEnd(bool validate);
    void end(int button);
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString myName;
    QFont fontArial12;
    QFont fontCourier12;
};
