#pragma once

#include <QPointer>
#include <QString>

class AuctioneerApplet;

// Shows preformatted text (memory figures) in a fixed-width font while the main window is disabled.
class MessageMemThread
{
public:
    MessageMemThread(AuctioneerApplet *app, const QString &title, const QString &mess);
    void start() const;
    void run() const;

    QPointer<AuctioneerApplet> app;
    QString title;
    QString mess;
};
