#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class BidderData;
class Lot;
class ListSS;
class Picture;
class QLabel;
class ViewerHost;

// The audience display: a panel over the whole screen, white on black, for a projector or a second screen
// in the sale room. It shows the lot being sold (title, high bid, asking and its converted amount, the
// result once closed), optionally the Internet bidders of the lot, the lots of a group and the lot's
// picture; or, instead of following the sale, a slide show of the catalogue's pictures. It sends nothing.
//
// Threads: every operation runs on the GUI thread (the dispatcher's calls already hold the model lock).
// The slide-show thread only keeps time: it posts each step to the GUI thread, never touches a widget or
// the model, and holds its mutex only to read and change its own flags (the mutex is never held while
// the model lock is taken, nor while anything is waited for but its own wake-up).
class PanelAuctionViewer : public QWidget
{
    Q_OBJECT
public:
    PanelAuctionViewer(QWidget *parent, ViewerHost &host, int x, int y, int width, int height);
    ~PanelAuctionViewer() override;

    // The lots or the current lot changed (nothing while the slide show is ticked).
    void initDisplay();
    // Values of the current lot changed (nothing while the slide show is ticked).
    void refreshDisplay();
    // A picture arrived: the picture area is repainted.
    void repaintImage();

    // The Internet-bidders list (model lock taken): row 0 is the highest offer, the rows below the bids,
    // newest first, one per bidder.
    void addItem2List(const QString &amount, const BidderData &record);
    void removeBidderFromList(const QString &name);
    void updateHighestOfferInList(const Lot &lot);
    // A high bid was written to this lot (the dispatcher, model lock held): the list follows it.
    void highBidAdded(const Lot &lot);
    // An offer was placed on this lot (the dispatcher, model lock held).
    void offerPlaced(const Lot &lot);

    // Lays out the lists and the picture area for the options in force.
    void setImageConstants();

    // The slide show.
    void determineSlideShowFirstLotIdxAndInterval();
    void startScrolling();
    void stopScrolling();

    // Texts of the bidder lines.
    static QString getBidderInfoBidLine(const QString &amount, const BidderData &r);
    static QString highBidderLine(const QString &highBidder, const BidderData &r);
    static QString offerLine(double amount, const BidderData &r);

    // Widgets (absolute positions in the panel).
    QLabel *lblIsInternet;
    QLabel *lblTitle;
    QLabel *lblHighBid;
    QLabel *lblHighBidAmount;
    QLabel *lblHighBidder;
    QLabel *lblAsking;
    QLabel *lblAskingAmount;
    QLabel *lblPriceEach;
    QLabel *lblCurrenciesExchanges;
    QLabel *lblLotResult;
    ListSS *liBiddersInfo;
    QLabel *lblLotNoInGroup;
    ListSS *liLots;
    QLabel *lblMouseOver;

    static constexpr int yPos = 25;
    static constexpr int imgIndentX = 15;
    static constexpr int imgIndentY = 15;
    const QColor colorBG = Qt::black;
    const QColor colorFG = Qt::white;
    QFont font3, font24, fontC24B;

    // The picture area, set by setImageConstants.
    int imgX0 = 0, imgY0 = 0, imgCenterX = 0, imgCenterY = 0, maxImgW = 0, maxImgH = 0;
    QRect rImage, rImage2;
    QRect rLineAfterTitle, rLineAfterAsking;

    // Index of the lot shown last (-100 before any).
    int lastShownNo = -100;

    // The slide show as the GUI thread keeps it: the first and the current lot, and the pictures of the
    // current lot's series (empty for a lot without one) with the one shown (-1 when none).
    int slideShowFirstLotIdx = 0;
    int slideShowCurrentLotIdx = 0;
    QStringList saMultiImg;
    int slideShowCurrentMultiImageIdx = -1;

    // The picture the panel draws, as the last display operation chose it ("" for the placeholder; null
    // when no picture is drawn).
    QString shownPictureName() const { return pictureName; }

signals:
    // The slide show put up this lot and picture.
    void slideShown(int lotIndex, const QString &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initDisplay2();
    void refreshDisplay2();
    // Chooses the picture for the lot shown, and the group list or member caption that go with it;
    // when the choice changed (or always with force) placePicture follows. Model lock held.
    void choosePicture(bool force);
    // The chosen picture's local copy, its member caption and its repaint, without the model lock.
    void placePicture();
    // The lot shown: the slide show's with it ticked, else the current lot; null when none.
    std::shared_ptr<Lot> lotShown() const;
    void releasePicturesOfLastShown(const Lot &shownNow);
    void takeSeries(int lotIdx);
    void determineSlideShowNextCurrentLotIdxOrNextMultiImageIdx();
    // A step posted by the slide-show thread: show the current slide, or move to the next one.
    void slideShowStep(quint64 epoch, bool advance);
    void listEvent(QWidget *list, int id);
    void setBidderRow(int index, const QString &text, const QString &name);
    void clearBidders();

    void initSlideShow();
    void run();
    void run2();

    ViewerHost &host;

    // The names of the bidders beside the rows of liBiddersInfo ("" for row 0 without an offer).
    QStringList bidderNames;

    // The picture of the choice (the placeholder for an empty name), from the image manager; none when
    // nothing is drawn or the name is refused. placeholderShown tells which of the two it is.
    std::shared_ptr<Picture> currentPicture(bool *placeholderShown) const;
    // Where the chosen picture is drawn once it is ready (a null rectangle before).
    QRect pictureRect() const;

    // What paintEvent draws, set by choosePicture.
    QString pictureName; // null: nothing is drawn (a group shows its list)
    QString pictureLotNo;
    QString pictureGroupLotNo;
    QString pictureCaption; // "Lot " + the group member's number, over its picture
    bool pictureLive = true;
    bool placementPending = false;

    // The slide-show thread's state, guarded by mutex.
    std::mutex mutex;
    std::condition_variable wake;
    bool isScroll = false;
    bool mustStop = false;
    qint64 interval = 3000;
    quint64 epoch = 0;   // changes with every start and stop: steps posted before are dropped
    quint64 wakeups = 0; // a change ends the thread's wait
    // The run whose steps the GUI thread takes (0: none); GUI thread only.
    quint64 acceptedEpoch = 0;
    std::thread thread;
};
