#pragma once

#include <QColor>
#include <QString>

class BidderData;
class Data;
class ImgMgr;
class QObject;

// What the selling ring needs from the main window: the model, the session's write, the display
// operation, the page parameters and settings it reads, and a clock that tests can set.
class RingHost
{
public:
    virtual ~RingHost() = default;

    virtual Data &data() = 0;
    // The session's framed write (it takes the write lock); false when nothing was written.
    virtual bool writeToServer(const QString &message) = 0;
    // The display operation: "L" + text is an information popup, other first characters as the
    // main window defines.
    virtual void popDialog(const QString &text) = 0;
    virtual void popWideMessageOK(const QString &text) = 0;
    virtual qint64 nowMs() const = 0;

    // Page parameters and settings.
    virtual int robotBidder() const { return 0; }
    virtual bool isDemo() const { return false; }
    virtual bool showNbPLabel() const { return false; }
    // On, as the Auction Control page's box starts.
    virtual bool playSoundOnNewBid() const { return true; }
    virtual bool doNotLoadSmallImages() const { return false; }
    virtual bool isViewerShown() const { return false; }
    virtual QString currency() const = 0;
    virtual QColor colorMainBG() const { return QColor(0xcc, 0xcc, 0xcc); }
    virtual QColor colorMainFG() const { return Qt::black; }

    // Pictures: the image manager (none: nothing is loaded), the component its events go to, and the
    // lot selected in the Lots tab ("" when none), whose picture stays cached.
    virtual ImgMgr *imgMgr() { return nullptr; }
    virtual QObject *imageReceiver() { return nullptr; }
    virtual QString lotsTabSelectedLotNo() { return {}; }

    virtual void playSound(const QString &) {}
    // The auction viewer follows the ring when it is shown.
    virtual void refreshViewer() {}

    // The credit-limit confirmation of a sale held back (choice and quantity-choice lots); it sends the
    // sale, its undo or nothing. purchases includes this sale (RingRules::saleCreditCheck).
    virtual void startCreditLimitConfirmation(const QString &lotNo, const QString &highBid,
                                              const QString &winner, double purchases, qint64 limit,
                                              const BidderData &record, const QString &sellRequest,
                                              const QString &undoRequest, bool isMultiBuyer, bool isQtyChoice)
    {
        (void)lotNo, (void)highBid, (void)winner, (void)purchases, (void)limit, (void)record,
            (void)sellRequest, (void)undoRequest, (void)isMultiBuyer, (void)isQtyChoice;
    }

    // ---- Choice lots and quantity-choice lots ----
    // Whether the sales are checked against the bidders' credit limits.
    virtual bool useCreditLimit() const { return false; }
    // The head lot of the group the Groups tab lists ("" when none).
    virtual QString groupsTabHeadLotNo() { return {}; }
    // The Groups tab lists this group (its lot records' selection) and comes to the front.
    virtual void showGroupInGroupsTab(const QString &headLotNo) { (void)headLotNo; }
    virtual void showGroupsTab() {}
    // The winner's lots chosen in the Groups tab, "," between them, appended to buffer: their count.
    virtual int groupsTabSelectedLotList(QString &buffer)
    {
        (void)buffer;
        return 0;
    }

    // ---- Bids, offers, messages and the time left ----
    // This console's login, carried by the floor-priority request.
    virtual QString auctioneerName() const { return {}; }
    virtual QString auctioneerPassword() const { return {}; }
    // CONFIRM_DELETE_OFFER; the deletion itself (lot | bidder | amount |), without a question.
    virtual bool confirmDeleteOffer() const { return true; }
    virtual void deleteOffer(const QString &data) { (void)data; }
    // A Yes/No question whose Yes performs the action word with its data.
    virtual void askYesNo(const QString &title, const QString &question, const QString &action,
                          const QString &data)
    {
        (void)title, (void)question, (void)action, (void)data;
    }
    // The Participants tab's description of a registered bidder, for the questions about him.
    virtual QString bidderInformation(const QString &name) { return name; }
    // The Participants tab shows the bidder and comes to the front; failing that, the All Users tab.
    virtual void showBidderInUsersTabs(const QString &name) { (void)name; }
    // The Lots tab's offers list and its caption follow the ring's offers box.
    virtual void showLotsTabOffers(bool on) { (void)on; }
    // The Lots tab shows this lot and comes to the front; false when it does not know the lot.
    virtual bool showLotInLotsTab(const QString &lotNo)
    {
        (void)lotNo;
        return false;
    }
    // The Participants tab's canned messages (rows starting with "." are the standard messages), its
    // selected row (-1: none), and the choice of a row.
    virtual QStringList messageRows() { return {}; }
    virtual int selectedMessageRow() { return -1; }
    virtual void selectMessageRow(int row) { (void)row; }
    // The message dialog to the auctioneers and bidders, and the time-left dialog.
    virtual void startMessageDialog() {}
    virtual void startTimeLeftDialog() {}
};
