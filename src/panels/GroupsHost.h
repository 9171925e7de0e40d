#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class Data;

// What the Groups tab needs from the main window: the model, the session's write, the display operation,
// the settings it reads, the lot chosen in the Lots tab, the questions it asks and the ring's choice label.
class GroupsHost
{
public:
    virtual ~GroupsHost() = default;

    virtual Data &data() = 0;
    // The session's framed write; false when nothing was written.
    virtual bool writeToServer(const QString &message) = 0;
    // The display operation ("L" + text: an information popup).
    virtual void popDialog(const QString &text) = 0;

    // Settings.
    // How many free lots a listing holds at first.
    virtual int groupNbLotsToShow() const { return 25; }
    virtual QColor colorMainBG() const { return Qt::white; }
    // The fixed-width font of the lot list.
    virtual QFont listFont() const
    {
        QFont f(QStringLiteral("Courier"));
        f.setPixelSize(12);
        return f;
    }

    // The lot selected in the Lots tab ("" when none).
    virtual QString lotsTabSelectedLotNo() { return {}; }
    // A Yes/No question whose Yes performs the action word with its data.
    virtual void askYesNo(const QString &title, const QString &question, const QString &action,
                          const QString &data)
    {
        (void)title, (void)question, (void)action, (void)data;
    }
    // Asks whether the memorized group or set at this head is to be forgotten; Yes sends the request.
    virtual void confirmUnMemorizeGroup(const QString &lotNo) { (void)lotNo; }
    // The message dialog, to compose a message to the auctioneers or bidders.
    virtual void openMessageDialog() {}
    // The ring's label for the winner's choice shows the same text on the same background.
    virtual void setRingChoicesText(const QString &text, const QColor &background)
    {
        (void)text, (void)background;
    }
    // The choice-lot sale dialog, when one is open, learns how many lots the winner takes.
    virtual void winnerHasChosen(int count) { (void)count; }
};
