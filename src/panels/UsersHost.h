#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class Data;

// What the Participants tab needs from the main window: the model, the session's write, the display
// operation, the settings it reads, and the ring's standard-message button and the dialogs it opens.
class UsersHost
{
public:
    virtual ~UsersHost() = default;

    virtual Data &data() = 0;
    // The session's framed write; false when nothing was written.
    virtual bool writeToServer(const QString &request) = 0;
    // The display operation: "L" + text is an information popup; 0xAF and 0xB0 ask before sending.
    virtual void popDialog(const QString &text) = 0;
    // The console's own login name.
    virtual QString auctioneerName() const = 0;

    // Page parameters and settings.
    virtual bool useCreditLimit() const { return false; }
    virtual bool remAuthEnabled() const { return false; }
    virtual bool showNbPLabel() const { return false; }
    virtual bool isViewerShown() const { return false; }
    virtual QColor colorMainBG() const { return Qt::white; }
    virtual QColor colorMainFG() const { return Qt::black; }

    // The ring's standard-message button takes this caption.
    virtual void setStandardMessage(const QString &text) { (void)text; }
    // The list editor for the standard messages (0xA0) or the bidders' permanent messages (0x93).
    virtual void openMessagesEditor(const QString &title, char16_t opcode) { (void)title, (void)opcode; }
    // The bulk status dialog over the bidders logged in now.
    virtual void openBidderStatusDialog(const QStringList &loggedIn, const QString &title)
    {
        (void)loggedIn, (void)title;
    }
};
