#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

class ImgMgr;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class List3;
class ListSS;

// The "Controls" page of the ring's tab bar: the current lot's amounts and their lists, the
// increment options, the picture and a column of extra buttons. Its widgets have no behaviour of
// their own: every user event goes to the ring's action entry. Children are public so that the
// ring (their only user) reads and sets them directly.
class PanelControl : public QWidget
{
    Q_OBJECT
public:
    // entry is the ring's action entry; it gets the widget that was used and the row for lists.
    PanelControl(QWidget *parent, std::function<bool(QObject *, int)> entry, bool useOffers);

    QPushButton *btDecAsking;
    QPushButton *btUndo;
    QPushButton *btOnSitePriority;
    QLineEdit *tfAskingAmount;
    QLineEdit *tfIncAmount;
    QLabel *lblHighBid;
    QLabel *lblHighBidAmount;
    QLabel *lblAsking;
    QPushButton *btOffer2Bid = nullptr; // only when offers are in use
    QLabel *lblAskingAmount;
    QLabel *lblIncrement;
    QLabel *lblIncAmount;
    List3 *liAsking;
    List3 *liIncrement;
    QCheckBox *cbxReplaceInc;
    QCheckBox *cbxRemoveInc;
    QCheckBox *cbxReplaceInc2;
    QCheckBox *cbxUseIncMap;
    ListSS *liImages;
    QPushButton *btNextImage;
    QCheckBox *cbxScrollImages;
    QCheckBox *cbxConditionalSale;
    QPushButton *bt123Plus;
    QPushButton *btSendMessage;
    QPushButton *btOnSitePriorityPlus;
    QPushButton *btUndoPlus;
    QPushButton *btSkipLot;
    QPushButton *btEdit;
    QPushButton *btPassPlus;
    QCheckBox *cbxStopBids;

    QFont font10;
    QFont font12;
    QFont fontItalic10;

    // The picture box.
    static constexpr int PICTURE_X = 6;
    static constexpr int PICTURE_Y = 100;
    static constexpr int PICTURE_W = 113;
    static constexpr int PICTURE_H = 170;

    // What the picture box shows without an image manager: a loaded picture, else the text lines.
    QPixmap picture;
    QStringList pictureText;
    // With an image manager, the picture chosen by the ring: its name ("../lots/" alone for a lot without
    // one; null before any lot), and the lot and group head it is asked for.
    void setPictureSource(ImgMgr *mgr, QObject *receiver);
    QString pictureName;
    QString pictureLotNo;
    QString pictureGroupLotNo;
    QString groupCaption;
    QString groupQtyText;

    // Caption of the offer button, in Arial 10 when it would not fit in Arial 12.
    void btOffer2BidSetLabelAndFont(const QString &text);
    // Writes each row of the increment list to standard output.
    void printIncList() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPushButton *button(const QString &caption, int x, int y, int w, int h);
    QCheckBox *checkBox(const QString &caption, int x, int y, int w, int h);
    QLabel *label(const QString &caption, int x, int y, int w, int h, Qt::Alignment align);
    QLineEdit *field(int x, int y, int w, int h);
    ListSS *list(int x, int y, int w, int h);
    List3 *amountList(int usage, int x, int y, int w, int h);

    // The lines or the picture the image manager has for the chosen name.
    QStringList managedPicture(QImage &image) const;

    std::function<bool(QObject *, int)> entry;
    ImgMgr *imgMgr = nullptr;
    QObject *imageReceiver = nullptr;
};
