#pragma once

#include "Data.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class List3;
class ListSS;
class Lot;
class LotsHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VisibleRect;

// The "Lots" page of the right-hand tab bar: the catalogue, one row per lot in sale order (a row's index is
// the lot's index in the model), and the details of the selected lot with its edits, its bids and offers and
// its picture. It never changes the model: every edit is a request to the server, and the dispatcher shows
// the answer through the refresh operations below (GUI thread, model lock held). The user's actions take
// the model lock for their whole run.
class PanelLots : public QWidget
{
    Q_OBJECT
public:
    PanelLots(QWidget *parent, LotsHost &host, int x, int y, int width, int height);
    ~PanelLots() override;

    // ---- Refresh (dispatcher) ----
    // statusLabel and progressLabel may be null.
    void fillLotList(QLabel *statusLabel, QLabel *progressLabel);
    void addLot(int index);
    void editLot(int index);
    void updateLotListItem(int index);
    bool displayLot(const QString &lotNo);
    Data::LotPtr getSelectedLot();
    void displaySelectedLot(char16_t code, char16_t subCode);
    void displaySelectedLotIfThisLotOrInThisGroup(const Lot &lot, char16_t code, char16_t subCode);
    void populateOffersList(const Lot &lot);
    void setSend2RingState();
    void displayBlankLot();
    // A batch of high bids: each touched lot's row once, then the details when the selected lot or its
    // group head was touched.
    void highBidsChanged(const QList<int> &touchedIndexes);
    void setSellingCurrency(const QString &currency);
    // The picture area only.
    void repaintImage();

    // The row of a lot: group mark, status (6 wide), short lot number (10 wide, right-aligned), title.
    QString buildListItem(const Lot &lot);

    // ---- Action entry ----
    // One user action on the widget used (the row for lists); true when it was handled.
    bool action(QObject *target, int row = -1);
    // A key released on the offers list.
    bool keyUp(int key);

    // ---- Widgets ----
    QLabel *lblTotalLots;
    QLabel *lblSellingCurrency;
    ListSS *liLots;
    QLabel *lblShowLot;
    QLineEdit *tfShowLot;
    QPushButton *btSend2Ring;
    QPushButton *btLotDetails;
    QPushButton *btNext;
    QPushButton *btAddLot;
    QPushButton *btEditLot;
    QPushButton *btLotAction;
    QPushButton *btUndo;
    QLabel *lblLotNo;
    QLabel *lblTitle;
    QLabel *lblSoldOrPass;
    QLabel *lblGroupIndicator;
    QLabel *lblLine;
    QLabel *lblReserveAmount;
    QLineEdit *tfReserveAmount;
    QLabel *lblReserveAmountInitial;
    QLabel *lblBids;
    List3 *liHighBidders;
    QLabel *lblOffers;
    List3 *liOffers;
    QLabel *lblAsking;
    QLabel *lblAskingAmount;
    QLineEdit *tfAskingAmount;
    QLabel *lblInc;
    QLabel *lblIncAmount;
    QLineEdit *tfIncAmount;
    std::unique_ptr<VisibleRect> qtyRect;
    QLabel *lblQty;
    QLineEdit *tfQty;
    QCheckBox *cbxPriceEach;
    std::unique_ptr<VisibleRect> qtyChoiceRect;
    QCheckBox *cbxQtyChoice;
    QLabel *lblChoiceMin;
    QLineEdit *tfQtyChoiceMin;
    QLabel *lblQtyChoiceMin;
    ListSS *liImages;
    QPushButton *btNextImage;
    std::unique_ptr<VisibleRect> liImagesRect;

    static inline const QString DL = QStringLiteral("|");
    int lastSelectedNo = -100;
    // The picture area, and the box the picture is drawn in.
    QRect r2;
    static constexpr int IMAGE_X = 12;
    static constexpr int IMAGE_Y = 316;
    static constexpr int IMAGE_W = 250;
    static constexpr int IMAGE_H = 200;
    QFont font3;

    // What the picture area shows, set by the display operations (painting reads no model).
    struct Shown
    {
        bool valid = false;
        QString lotNo;
        QString groupLotNo;
        QString smallimage; // trimmed
    };
    Shown shown;
    // The name of the picture the area shows now ("../lots/" alone when the lot has none).
    QString pictureName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct OfferRow
    {
        QString bidder;
        double amount = 0;
        QString amountText;
    };

    bool action2(QObject *target, int row);
    void doShowLot();
    void doNext();
    void doSend2Ring();
    void doUndo();
    void doLotDetails();
    void doAddLot();
    void doEditLot();
    void doLotAction();
    void doAsking();
    void doIncrement();
    void doReserve();
    void doQty(bool fromField);
    void doQtyChoice(bool fromField);
    void doNextImage();
    void doBidSelected(int row);
    void showOfferBidder();
    void deleteSelectedOffer();
    void changeOfferBidderStatus(const QString &status);
    bool send(const QString &message);
    void pop(const QString &text);

    // The lot a request about the selection is for: the selected lot, or its group head.
    Data::LotPtr targetOf(const Data::LotPtr &lot);
    void fillBids(const Lot &lot);
    QString bidRow(const OneBid &bid);
    void selectRow(int index);
    void refreshTotalLots();
    void showImageList(const Lot &lot);
    void requestImage(const Lot &lot);
    void releaseLastImage(int selected);
    void drawPicture(QPainter &p);

    LotsHost &host;
    QFont font12, font10, fontSmall;
    QList<OfferRow> offerRows;
    // The bids shown: bidder and amount of each row, as the lot held them.
    QList<OneBid> bidRows;
};
