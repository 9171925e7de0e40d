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
    virtual bool playSoundOnNewBid() const { return false; }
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
};
