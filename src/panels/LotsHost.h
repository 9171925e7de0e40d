#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class Data;
class ImgMgr;
class QObject;

// What the Lots tab needs from the main window: the model, the session's write, the display operation,
// the settings it reads, the image manager, the browser and the other pages it hands a bidder or a
// question to.
class LotsHost
{
public:
    virtual ~LotsHost() = default;

    virtual Data &data() = 0;
    // The session's framed write; false when nothing was written.
    virtual bool writeToServer(const QString &message) = 0;
    // The display operation ("L" + text: an information popup; "/", "&", "!": the confirmations).
    virtual void popDialog(const QString &text) = 0;
    virtual qint64 nowMs() const = 0;

    // Settings.
    virtual bool useOffers() const { return true; }
    virtual bool confirmDeleteOffer() const { return true; }
    virtual bool doNotLoadSmallImages() const { return false; }
    virtual QColor colorMainBG() const { return Qt::white; }
    // The fixed-width font of the lot list.
    virtual QFont listFont() const
    {
        QFont f(QStringLiteral("Courier"));
        f.setPixelSize(12);
        return f;
    }

    // The session's login (the password travels only in the pages and requests that need it).
    virtual QString auctioneerName() const { return {}; }
    virtual QString auctioneerPassword() const { return {}; }
    virtual int serverBasePort() const { return 0; }

    // Pictures: the manager and the component its image-ready events go to (none: nothing is loaded).
    virtual ImgMgr *imgMgr() { return nullptr; }
    virtual QObject *imageReceiver() { return nullptr; }

    // Pages opened in the browser, relative to the server base URL; the second kind carries the password.
    virtual void popDocument(const QString &relativeURL) { (void)relativeURL; }
    virtual void popDocumentWithPassword(const QString &relativeURL) { (void)relativeURL; }

    // The confirmed deletion of an offer (lot | bidder | amount |), without a question.
    virtual void deleteOffer(const QString &data) { (void)data; }
    // A Yes/No question whose Yes performs the action word with its data.
    virtual void askYesNo(const QString &title, const QString &question, const QString &action,
                          const QString &data)
    {
        (void)title, (void)question, (void)action, (void)data;
    }
    // The participants page's description of a bidder, for the questions about him.
    virtual QString bidderInformation(const QString &name) { return name; }
    // Shows the bidder in the users pages (the Participants tab for an Internet bidder, else All Users).
    virtual void showBidderInUsersPages(const QString &name, bool internetBidder)
    {
        (void)name, (void)internetBidder;
    }
    // The bulk lot-action dialog, its list starting at this lot.
    virtual void openLotActionDialog(const QString &startLotNo) { (void)startLotNo; }
};
