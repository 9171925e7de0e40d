#pragma once

#include "MessageBatch.h"

#include <QChar>
#include <QString>

class Data;
class FrameInput;

// What the server session asks of the main window controller. The window operations are called on the GUI
// thread only (the session posts them there); readAuctionState runs on the input thread under the model
// lock, straight from the connection, and processInput on the GUI thread under the model lock.
class SessionController
{
public:
    virtual ~SessionController() = default;

    virtual Data &sessionData() = 0;

    // Window operations (GUI thread).
    virtual void popDialog(const QString &text) = 0;
    // The server requires a newer version: a Yes/No question that opens the download page.
    virtual void askIfDownloadNow(const QString &question) = 0;
    virtual void showLoginGUI() = 0;
    virtual void logout() = 0;
    virtual bool panelAuctionViewerShown() const = 0; // any thread
    virtual void toNormalMode() = 0;
    virtual void showIntroMessages(const QString &first, const QString &second) = 0;
    virtual void hideIntro() = 0;
    // After a broken connection: the status panel and the selling ring are hidden.
    virtual void hideSellingLayout() = 0;
    virtual void remindAuctioneerAboutWelcomeMessages() = 0;
    // The server reset its data: the displays show that a new state is being loaded (the popup included).
    virtual void showResetData(const QString &text) = 0;
    // Waits (at most ms) for a user action of the selling ring to finish; input thread, no lock held.
    virtual void waitForRingAction(int ms) { (void)ms; }
    // Input thread: a relay bidder's traffic (0x9E) goes to the relay when one is configured.
    virtual void processDataFromServer(const QString &message) { (void)message; }
    // Any thread, no lock held, before the session's write lock is taken: a disconnect ends the relay's
    // bidders (without waiting for them).
    virtual void disconnectRelayBidders() {}
    // Input thread, no lock held, after each Auction State: the relay's remote authentication is created
    // once and loaded from the state.
    virtual void createRemoteAuthentication() {}
    // Input thread, model lock held, after each dispatched message: the current-lot line for rostrum
    // displays when the rostrum server runs.
    virtual void pushCurrentInfo() {}

    // Input thread, model lock held: reads the Auction State body that follows 't' (header: its data).
    // "" or the error text, which the reader has shown (without waiting).
    virtual QString readAuctionState(FrameInput &input, const QString &header) = 0;
    // GUI thread, model lock held: one message, or a batch taken from the queue (none when read directly).
    virtual void processInput(QChar code, const QString &data, const MessageBatch *batch) = 0;
};
