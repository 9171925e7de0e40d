#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

class Data;
class QWidget;

// What the console's dialogs need from the main window: the window itself, its fonts and the ring's width
// for placing boxes, and the actions that an answered box performs. A host lives as long as its window;
// dialogs keep a guard on dialogOwner() and call the host only while that window exists, so a box answered
// after the window has gone does nothing.
class DialogHost
{
public:
    virtual ~DialogHost() = default;

    // The main window: owner of modeless boxes; dialogs are queued to its thread and end with it.
    virtual QWidget *dialogOwner() = 0;
    // True while the full-screen auction viewer is up: messages and questions are not shown then.
    virtual bool isViewerShown() const = 0;
    // Turns all input of the main window off while a modal box is up, and on again once it is answered.
    virtual void setWindowEnabled(bool enabled) = 0;

    virtual QFont fontArial12() const = 0;
    virtual QFont fontArial12B() const = 0;
    // The selling ring's width; none while there is no ring.
    virtual std::optional<int> ringWidth() const = 0;

    // Confirmed actions: each sends its request to the server (the data as the question carried it).
    virtual void forwardToAllBidders(const QString &data) = 0;
    virtual void undoLotStatus(const QString &data) = 0;
    virtual void undoLotBid(const QString &data) = 0;
    virtual void deleteOffer(const QString &data) = 0;
    virtual void genAllHtml() = 0;
    virtual void logoutAllGuestBidders(const QString &data) = 0;
    virtual void disableGuestLogin(const QString &data) = 0;
    virtual void endAuction() = 0;
    // The session's framed write of a request that the dialog already holds complete; false when nothing
    // was written.
    virtual bool writeToServer(const QString &request) = 0;

    // Answering No to disabling guest login clears the participants tab's check box again.
    virtual void uncheckDisableGuestLogin() = 0;
    // The browser shows the page where newer versions of the console are downloaded.
    virtual void openDownloadPage() = 0;
    // Closes the ring's choice-lot sale dialog when it is shown.
    virtual void closeSellSamePriceDialog() = 0;

    // The model, whose lists the dialogs read (under its lock) when they are built.
    virtual Data &data() = 0;
    // This console's login, carried by the requests that the server checks.
    virtual QString auctioneerName() const = 0;
    virtual QString auctioneerPassword() const = 0;
    // The display operation ("L" + text: an information popup).
    virtual void popDialog(const QString &text) = 0;

    // ---- The bidder status dialog and the credit-limit sale confirmation ----
    // The status dialog's "List only if Credit Card" choice, kept by the window for later dialogs.
    virtual bool showIfCC() const = 0;
    virtual void setShowIfCC(bool on) = 0;
    // Leaves the auction viewer for a question that must be answered now.
    virtual void leaveViewer() = 0;

    // ---- The message dialog and the message-list editors ----
    // Window thread only: runs show now, or, while the auction viewer is shown, once the viewer is left.
    virtual void whenViewerLeft(std::function<void()> show) = 0;

    // ---- The choice-lot and quantity-choice sale dialog ----
    // Whether the sales are checked against the bidders' credit limits.
    virtual bool useCreditLimit() const { return false; }
    // Where the sale dialog goes: x the main window's left edge, y the bottom of the ring's closed-lot box,
    // on the screen; none when the console does not run as an application window.
    virtual std::optional<QPoint> saleDialogAnchor() const { return std::nullopt; }
    // The ring's quantity field for the winner takes the focus when it is shown.
    virtual void focusRingQtyChoiceField() {}
};
