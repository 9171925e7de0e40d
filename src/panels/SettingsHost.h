#pragma once

#include <QColor>
#include <QString>

class Data;

// What the settings panel and its three pages need from the main window: the model, the session's write,
// the display operation, the session's identity, the page parameters they read, and the window's actions
// (browser pages, the run log, the increment-table editor, the memory report).
class SettingsHost
{
public:
    virtual ~SettingsHost() = default;

    virtual Data &data() = 0;
    // The session's framed write; false when nothing was written.
    virtual bool writeToServer(const QString &message) = 0;
    // The display operation: "L" + text is an information popup, other first characters as the main
    // window defines ("N" the page generation question, "b" the end-of-auction question).
    virtual void popDialog(const QString &text) = 0;
    virtual void log(const QString &line) = 0;
    virtual qint64 nowMs() const = 0;
    virtual QString auctioneerName() const = 0;
    // The session's password: only for the server pages that need it, never logged or shown.
    virtual QString auctioneerPassword() const = 0;
    virtual int serverBasePort() const = 0;

    // Page parameters and the window's state.
    virtual bool isApplication() const { return false; }
    virtual bool isDemo() const { return false; }
    virtual bool remAuthEnabled() const { return false; }
    virtual bool isNumericBidder() const { return false; }
    virtual bool allowVideoNumberSelection() const { return false; }
    // The second screen set-up: thirty video links of each size instead of ten.
    virtual bool wideScreenSetUp() const { return false; }
    virtual bool isViewerShown() const { return false; }
    virtual QColor colorMainBG() const { return Qt::white; }
    virtual QColor colorMainFG() const { return Qt::black; }

    // Window actions.
    virtual void logout() {}
    // Opens the server base URL followed by page in the browser.
    virtual void popDocument(const QString &page) { (void)page; }
    // The same for a page whose address carries the password: it never reaches a command line or the log.
    virtual void popPasswordDocument(const QString &page) { (void)page; }
    virtual void showLogFile() {}
    virtual void repaintRingPictures() {}
    virtual void editIncrementTable() {}
    virtual void showMemoryInfo(const QString &title, const QString &text) { (void)title, (void)text; }
    virtual void playSound(const QString &name) { (void)name; }
    // The auction viewer and the small-image preload (desktop build).
    virtual void toAuctionViewerMode() {}
    virtual void preloadSmallImg() {}
};
