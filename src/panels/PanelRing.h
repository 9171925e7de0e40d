#pragma once

#include "RingActionMonitor.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AutoImgScrollThread;
class CountDownThread;
class Lot;
class OneBid;
class List3;
class ListSS;
class PanelControl;
class PanelImage;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RingHost;
class SellSamePriceDialogThread;
class Tabs;

// The selling ring: the current lot, its bids and offers, the selling buttons, the floor-bid box
// and the control panel. It never changes the model: buttons send requests through the host, and
// the dispatcher shows the server's answers with displayCurrentLot.
class PanelRing : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RING_WIDTH = 510;

    // inApplication: the ring stands at (5, 30), 35 pixels shorter than the window's content.
    PanelRing(QWidget *parent, RingHost &host, bool inApplication, int contentHeight);
    ~PanelRing() override;

    // ---- Refresh (dispatcher, model lock held) ----
    void displayCurrentLot(char16_t code, char16_t subCode);
    void updatePanelControl(char16_t code, char16_t subCode, const Lot &lot);
    void populateOffersList(const Lot &lot);
    void populateAskingList(char16_t code, char16_t subCode, const Lot &lot, double asking, double increment,
                            double highBid);
    void populateIncList(const Lot &lot, double asking, double increment, double highBid);
    void positionInIncList(int, double) {}
    void setStateButtonNext();
    void setStateButtonNext(const Lot &lot, int index);
    void setStateButton123(char16_t code);
    void positionTimeLeft(int mode);
    void setSendMessageButtonState();
    void rect1PanelSetBackground(const QColor &c);
    void setLabelTextAndFont(QLabel *label, const QString &text);
    void replaceBehalfComboBox();
    void createBehalfList();
    void checkIncTableAndTimedAuction();
    // The pictures of the lot on sale: its image list, the pictures of it and of the next lot asked
    // for, every other lot picture dropped (the Lots tab's and the group's excepted).
    void requestLotImages(const Lot &lot);
    // The standard-message button's caption, in the largest of Arial 12, 10 and 9 that leaves it room.
    void btSendStandardMessSetLabel(const QString &text);
    // The control panel shows the picture its image list chooses (the 0xBD message and a row chosen).
    void showChosenImage();

    // ---- Bids, offers and calls (PanelRingBids.cpp) ----
    // A bidder hovering over his bid button, or "~CLEAR" (the 0xBC message).
    void incMouseOverBidButton(const QString &text);
    // A key released in the offers list; true when it was consumed.
    bool keyUp(QObject *target, int key);
    // The rows of the offers and mouse-over lists are display text: who and what each stands for.
    struct OfferRow
    {
        QString bidder;     // the offer's bidder
        bool marked;        // a registered bidder not approved: the row and the offer button show "~"
        QString amountText; // the adjusted amount as the row shows it
    };
    QList<OfferRow> offerRows;
    struct MouseOverRow
    {
        QString bidder;
        double amount;
    };
    QList<MouseOverRow> mouseOverRows;
    // The bidder the control panel's offer button bids for, as its caption shows it ("" when hidden).
    QString offerButtonBidder;

    // ---- Next sellable lot ----
    // nullptr when none; without arguments from the current lot (none when no lot is current).
    std::shared_ptr<Lot> getNextSellableLot();
    std::shared_ptr<Lot> getNextSellableLot(const Lot *lot, int index);

    // ---- The ring's increment table (sorted, indexed by amount text) ----
    bool addIncrementToTable(double amount);
    bool delIncrementFromTable(double amount);
    QList<double> incTable;
    QHash<QString, int> htIncTable;

    // ---- Action entry ----
    // Runs one operation of the ring or its control panel for the widget used (row for lists),
    // counted in the action monitor. True when the event was handled.
    bool action(QObject *target, int row = -1);
    // A press as a click makes it: nothing when the button is disabled.
    bool press(QPushButton *button);
    RingActionMonitor &actionMonitor() { return monitor; }

    // ---- Widgets ----
    QLabel *lblSellingRing;
    QLabel *lblNbBidders;
    QLabel *lblLotNo;
    QLabel *lblQty;
    QLineEdit *tfQty;
    QCheckBox *cbxPriceEach;
    QCheckBox *cbxQtyChoice;
    QLabel *lblChoiceMin;
    QLineEdit *tfQtyChoiceMin;
    QLabel *lblQtyChoiceMin;
    QLabel *lblTitle;
    QLabel *lblLine;
    QPushButton *btTimeLeft;
    QLabel *lblTimeLeftText;
    QLabel *lblTimeLeft;
    CountDownThread *cdThread;
    QPushButton *btNAO;
    QLabel *lblReserveAmount;
    QLineEdit *tfReserveAmount;
    QLabel *lblReserveAmountInitial;
    QLabel *lblBids;
    QPushButton *btSendMessWithNeedResponse;
    QPushButton *btMousesOverBidButtons;
    List3 *liMousesOverBidButtons;
    QCheckBox *cbxOffers;
    QPushButton *btOffers;
    QLabel *lblBidAlert;
    QLabel *lblOfferAlert;
    List3 *liHighBidders;
    QPushButton *btOffer2BidList;
    List3 *liOffers;
    QPushButton *bt123;
    QCheckBox *cbxAllowMultiBuyers;
    QPushButton *btSell;
    QPushButton *btPass;
    QPushButton *btNext;
    QString btNextLotNo;
    QWidget *rect1Panel;
    QLabel *lblOnSite;
    QPushButton *btOnSiteBid;
    QLineEdit *tfOnSiteAmount;
    QLabel *lblBuyerNo;
    QLineEdit *tfBuyerNo;
    QLabel *lblBidOnBehalf;
    QComboBox *cbBiddersBehalf;
    QPushButton *btBehalf;
    QWidget *rect2Panel;
    QLabel *lblSoldOrPass;
    QLineEdit *tfQtyChoiceSpecifyQty;
    QLabel *lblSpecifyOnSiteBuyer;
    QLineEdit *tfSpecifyOnSiteBuyer;
    QPushButton *btSendStandardMess;
    QPushButton *btDummy;
    Tabs *tabs;
    PanelControl *panelControl;
    PanelImage *panelImage;
    // Presses "+" every 3000 ms while Scroll is on; made and started with the ring.
    std::unique_ptr<AutoImgScrollThread> autoImgScrollThread;

    double lastWarningAmount = -1.0;
    QString lastWarningLot;
    int mousesOverBidButtons = 0;

    QString messPanelRingTimedAuctionTimeToSell = QStringLiteral("Selling in");
    QString messPanelRingTimedAuctionTimeToPass = QStringLiteral("Passing in");
    QString messPanelRingTimedAuctionTimeToSkip = QStringLiteral("Skipping in");
    static inline const QString DL = QStringLiteral("|");

    QFont font2, font3, font4, font5, font6;

    // The box that holds the floor-bid and closed-lot panels, and the tab area.
    QRect r1;
    QRect r2;

    // Rebuilds the index of the increment table from its amounts.
    void reindexIncTable();

    // ---- Choice lots and quantity-choice lots (PanelRingChoice.cpp) ----
    // The auction's one sale dialog for the lots or quantities the winner does not take; the next one
    // replaces it. The ring takes its extra sales only while it is shown.
    QPointer<SellSamePriceDialogThread> sellSamePriceDialog;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool action2(QObject *target, int row);
    void installFilters(QWidget *root);

    // Operations of the buttons and fields.
    void doNext(bool skip);
    void doSell();
    void doPass();
    void doUndo();
    void doEdit();
    void doReserve();
    void doQty(bool fromEnter);
    void doStopBids();
    void doConditional();
    void doAskingField();
    void doNewAsk();
    void doIncField();
    void doIncFieldDelete();
    void doIncList(int row);
    void doIncOption(QCheckBox *box);
    void doUseIncMap();

    // Bids, offers and calls (PanelRingBids.cpp).
    void doFloorBid();
    void doAskingListBid(int row);
    void doPriority();
    void doBehalfBid();
    void doOfferBid(bool fromList);
    void doOfferSelected(int row);
    void doBidsListSelected(int row);
    void doMouseOverSelected(int row);
    void doCall();
    void doClearMouseOver();
    void doShowOffers();
    void doOffersBox();
    void deleteSelectedOffer(const Lot &lot);
    void changeOfferBidderStatus(const QString &status);
    // Shows an Internet bidder in the users tabs.
    void showBidder(const QString &name);
    void sendMouseOverClearing();
    // A bid at amount (the text sent) for the floor ('H', or ']' without an increment) or for an on-behalf
    // or offer bidder ('F' or '@').
    void sendBid(const Lot &lot, const QString &amount, const QString &bidder, bool floor);
    // The offer buttons ("<--" and the control panel's) with the asking caption and field that go with them.
    void showOfferButtons(bool listButton, bool panelButton, const QString &bidder);
    // Inserts (or, replacing, puts in place) the row of a bid through the amount list's rule.
    void putBidRow(const OneBid &bid, int index, bool replacing);

    // Choice lots, quantity-choice lots and buyer replacement (PanelRingChoice.cpp).
    // SELL on a choice or quantity-choice lot: the winner declared, or the sale with its extra buyers.
    void doSellChoice(const Lot &lot);
    void doQtyChoiceSpecifyQty();
    void doSpecifyOnSiteBuyer();
    void doAllowMultiBuyers();
    void doQtyChoiceMin(bool fromField);
    // The dialog's extra sales of this lot for the sale request: "" with none, nullopt (the auctioneer told)
    // on an error.
    std::optional<QString> extraSales(const Lot &lot, bool qtyChoice, const QString &winnerSelection);
    // Sends a held sale unless the winner's credit limit stops it (then the confirmation decides), or the
    // check cannot be made (the auctioneer told). quantity: what the winner takes, read only when checked.
    void sendHeldSale(const Lot &lot, const QString &winner, const std::function<double()> &quantity,
                      const QString &request, const QString &undoRequest, bool isMultiBuyer,
                      bool isQtyChoice);
    // The closed-lot box of a choice or quantity-choice lot with its winner.
    void showWinnerBox(const Lot &lot, const QString &winner, QString &text);

    // Messages, time left, not-online sale and lot images (PanelRingMessages.cpp).
    void doStandardMessage();
    void doSendMessage();
    void doTimeLeft();
    void doNAO();
    void doImageRow(int row);
    void doNextImage();
    void doScrollImages();
    void sendImageChoice(const Lot &lot, int k);

    // One increment v with no option on, from the increment field or the list.
    void applyIncrementNoOption(const Lot &lot, double h, double a, double i, double v);
    // The lot's amounts read for an increment operation; false (and a text shown) when one is invalid.
    bool readLotAmounts(const Lot &lot, double &h, double &a, double &i);
    // The amount typed in the increment field; false (the auctioneer told) unless above zero.
    bool incFieldAmount(const QString &text, double &amount);
    void refillIncList();
    QString amountText(double x) const;

    // Sets the control panel's picture name from the lot and its image list.
    void choosePicture(const Lot &lot);
    void flashBidAlert(bool internet, bool forceRed);
    void fillBids(const Lot &lot);
    void showClosedLot(char16_t code, const Lot &lot);
    void setSellCaption(const Lot &lot);
    bool isSellChoice(const Lot &lot) const;
    // Refuses (and tells the auctioneer) to sell or pass the lot in the second after an Internet bid.
    bool tooSoonAfterInternetBid(const Lot &lot, const QString &action);
    std::shared_ptr<Lot> currentLot() const;
    // False (and the auctioneer told) when the request does not fit in one frame.
    bool send(const QString &message);

    RingHost &host;
    RingActionMonitor monitor;
    QColor bgColor;
    QColor fgColor;
    // Asking list key: not rebuilt while it shows ten rows for the same amounts.
    double listedAsking = -1, listedInc = -1, listedHigh = -1;
};
