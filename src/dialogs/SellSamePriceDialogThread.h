#pragma once

#include "NameQtyPairArray.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class BidderData;
class DialogHost;
class List2;
class Lot;
class QLabel;
class QLineEdit;
class QPushButton;

// The lots (of a choice lot) or the quantities (of a quantity-choice lot) that the winner does not take,
// sold at the winning price to other buyers in the same sale: the auctioneer enters the buyers in the room
// by quantity and paddle, and the Internet bidders declare their interest from their own screens. When SELL
// is pressed in the ring, the ring takes the extra sales from here and appends them to the sale request.
//
// A modeless window of the GUI thread, made by the dispatcher once a winner has been declared; the ring keeps
// it until the next one replaces it, and it can be shown again after a full redisplay. Everything that reads
// or changes its rows takes the model lock, so the dispatcher, the ring and the auctioneer's keys never
// interleave. The buyers, quantities and lots are kept as data beside the rows; nothing is read back from
// the rows' text.
class SellSamePriceDialogThread : public QDialog
{
    Q_OBJECT
public:
    static inline const QString DL = QStringLiteral("|");
    static inline const QString DL2 = QStringLiteral(",");

    // Under the model lock: the head lot of the choice lot, or the quantity-choice lot.
    SellSamePriceDialogThread(DialogHost &host, const QString &headLotNo, const QString &title);

    // Shows the window (the Internet list as the offers filled it) and marks it shown.
    void start() { run(); }
    void run();
    // Hides the window; the ring no longer takes its lists until it is shown again.
    void closeDialog();
    // Shows the same window again, with its rows as they were, on the lots the model holds now.
    void restartDialog();
    bool isDialogShown() const { return dialogShown; }
    bool isDone() const { return done; }
    QString headLotNumber() const { return headLotNo; }
    bool isQtyChoice() const { return qtyChoiceLot; }

    // How much the winner has chosen: a quantity (ring), or a number of lots (Groups tab; nothing for a
    // quantity-choice lot).
    void winnerHasChosen(double quantity);
    void winnerHasChosen(int count);
    // An Internet bidder's interest as the server sends it: lot | bidder | quantity.
    void addInternetBidderSelectedQty(const QString &interest);

    // The extra sales, or an error text starting with "_". A choice lot: buyer "," lot "," ... lot "|" for
    // each buyer; the winner's selection is the winner's lot numbers separated by ",".
    QString getExtraSalesList(const QString &winnerSelection);
    // A quantity-choice lot: buyer "," quantity "|" for each buyer.
    QString getQtyChoiceExtraSalesList();

    double getTotalInternetQtyInList() const;
    double getTotalOnSiteQtyInList() const;
    double getTotalSelectedInternetQtyInList() const;
    double getTotalSelectedOnSiteQtyInList() const;
    // The first Internet row of this bidder (ignoring case), or -1; its quantity, or -1.0.
    int getBidderListPos(const QString &name) const;
    double getBidderQty(const QString &name) const;
    // Whether buying quantity more takes the bidder over the credit limit; a test that cannot be made
    // appends its reason to error and answers false.
    bool isCreditLimitExceeded(double quantity, const BidderData &record, QString &error) const;
    // The bidder information box; the text is built under the model lock and the box opened after it.
    void popBidderInfo(double quantity, const QString &name, bool fromInternetList);
    // The text of that box, or the popup text ("L" + ...) that replaces it.
    QString bidderInfoText(double quantity, const QString &name, bool fromInternetList, bool &isError) const;

    // The row of a list: quantity, marker, paddle (or the bidder's paddle), name, and an Internet row's
    // credit flag.
    QString buildListItem(double quantity, const QString &marker, const QString &paddleOrName,
                          bool internetRow) const;
    // The quantity as a row shows it (at most 7 characters) and as the totals and messages write it.
    QString rowQuantity(double quantity) const;
    static QString formatted(double quantity);

    // ---- Widgets ----
    List2 *liOnSiteQty;
    List2 *liInternetQty;
    QLineEdit *tfOnSiteQty;
    QLineEdit *tfPaddleOnSite;
    QLineEdit *tfChangeInternetQty;
    QLabel *lblChangeInternetQty1;
    QLabel *lblChangeInternetQty2;
    QLabel *lblWinner;
    QLabel *lblWinnerStatus1;
    QPushButton *btWinnerExceedsCL = nullptr; // only while the winner's choice exceeds the credit limit
    QPushButton *btClickToSelect;
    QLabel *lblTotShownAndSelected1;
    QLabel *lblTotShownAndSelected2;
    QLabel *lblOnSite;
    QLabel *lblOnSiteQty;
    QLabel *lblPaddleOnSite;
    QList<QLabel *> lblOnSiteHelp;   // lblOnSite1 ... lblOnSite6
    QList<QLabel *> lblInternetHelp; // lblInternet1 ... lblInternet8
    QLabel *lblInternet;

    // What each row stands for, in row order.
    struct OnSiteRow
    {
        double qty;
        QString paddle; // "" for a blank paddle
    };
    QList<OnSiteRow> onSiteRows;
    NameQtyPairArray nqpArray; // the Internet rows
    double qtyMax = 0;
    double nbSelectedByWinner = 0;
    bool preventMoreInternetQty = false;

    static constexpr int boxX = 5;
    static constexpr int boxWidth = 490;
    static constexpr int indent = 10;
    static constexpr int indentLeft = 215;
    static constexpr int indentRight = 10;
    static constexpr int buttonWidth = 80;
    static constexpr int buttonHeight = 20;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void action(QObject *source);
    void onSiteQtyEntered();
    void onSitePaddleEntered();
    void changeInternetQtyEntered();
    void cancelChangeInternetQty();
    void selectPressed();
    bool keyUp(QObject *target, int key);
    void askToClose();
    // The lots on sale, looked up by number in the model as it is now (a fresh state replaces them).
    void loadLots();
    std::shared_ptr<Lot> headLot() const;
    QString winner() const;
    QString headHighBid() const;
    void initInternetQtyListFromExistingOffers();
    void addInternetBidderSelectedQty(double quantity, const QString &name, bool isNew);
    // The quantity typed in the On Site quantity field, or -1 with the auctioneer told.
    double readOnSiteQty();
    void updateTotShownAndSelected();
    void setWinnerStatus(bool chosen);
    void showSelectionHelp();
    void setHelpVisible(bool on);
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString headLotNo;
    QStringList lotNos; // the lots on sale, in lot-list order
    bool qtyChoiceLot = false;
    bool dialogShown = false;
    bool done = false;
    QString changingName; // the Internet bidder whose quantity is being changed
    QFont font8, font12, font12B, font14B, fontCourier12;
    QList<QRect> frames;
};
