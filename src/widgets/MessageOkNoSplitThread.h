#pragma once

#include <QPointer>
#include <QString>

class AuctioneerApplet;

// Shows preformatted text, unwrapped, in a fixed-width font; the main window stays usable.
class MessageOkNoSplitThread
{
public:
    MessageOkNoSplitThread(AuctioneerApplet *app, const QString &title, const QString &mess);
    void start() const;
    void run() const;

    QPointer<AuctioneerApplet> app;
    QString title;
    QString mess;
};
