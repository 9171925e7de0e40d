#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class Data;
class ImgMgr;
class QObject;

// What the auction viewer needs from the main window: the model, the viewer's options on the Auction
// Control page, the texts and states of the selling ring it copies, the Lots tab's selection and the
// pictures. Every call comes from the GUI thread.
class ViewerHost
{
public:
    virtual ~ViewerHost() = default;

    virtual Data &data() = 0;

    // The viewer's options, read each time they matter.
    virtual bool showNumbers() const = 0;
    virtual bool fullScreenImage() const = 0;
    virtual bool showBidderInfo() const = 0;
    virtual bool slideShow() const = 0;
    virtual qint64 slideShowIntervalMs() const = 0;
    // The settings page's first exchange rate (0: none) and its currency symbol.
    virtual double exchangeRate() const { return 0; }
    virtual QString exchangeSymbol() const { return {}; }
    virtual bool isNumericBidder() const { return false; }

    // The selling ring: its closed-lot text, the colour of its bid-alert strip (red or green while the
    // high bid comes from the Internet), its count of bidders over their bid buttons.
    virtual QString ringClosedLotText() const { return {}; }
    virtual QColor ringBidAlertColour() const { return {}; }
    virtual int ringMouseOvers() const { return 0; }
    // The ring's list of the group on sale and its caption (model lock held by the caller).
    virtual QStringList ringGroupRows() const { return {}; }
    virtual QString ringGroupCaption() const { return {}; }
    // The row chosen in the ring's picture list; -1 while that list is hidden or has no row chosen.
    virtual int ringImageRow() const { return -1; }
    // The row selected in the Lots tab (rows are lot indexes), or -1.
    virtual int lotsTabSelectedRow() const { return -1; }

    // Pictures: the image manager (none: no picture is asked for), the component its events go to, the
    // two local picture folders and whether pictures read from them stay cached when the viewer moves on.
    virtual ImgMgr *imgMgr() { return nullptr; }
    virtual QObject *imageReceiver() { return nullptr; }
    virtual QString localBaseDir1() const { return {}; }
    virtual QString localBaseDir2() const { return {}; }
    virtual bool localImgNoFlush() const { return false; }
};
