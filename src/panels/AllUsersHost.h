#pragma once

#include <QColor>
#include <QString>

class BidderData;
class Data;

// What the All Users / On Behalf tab needs from the main window: the model, the session's write, the display
// operation, the page parameters it reads, the participants tab's row of a bidder and the bulk status dialog.
class AllUsersHost
{
public:
    virtual ~AllUsersHost() = default;

    virtual Data &data() = 0;
    // The session's framed write (it takes the write lock); false when nothing was written.
    virtual bool writeToServer(const QString &message) = 0;
    // The display operation: "L" + text is an information popup.
    virtual void popDialog(const QString &text) = 0;
    virtual bool isViewerShown() const { return false; }

    // Page parameters.
    virtual bool useCreditLimit() const { return false; }
    virtual bool showBidOnBehalf() const { return false; }
    virtual bool isNumericBidder() const { return false; }
    virtual QColor colorMainBG() const { return Qt::white; }
    virtual QColor colorMainFG() const { return Qt::black; }

    // The participants tab's row of a registered bidder: both tabs show a bidder alike.
    virtual QString participantRow(const BidderData &record) const = 0;
    // Opens the bidder status dialog over a copy of every registered bidder.
    virtual void openBidderStatusDialog() = 0;
};
