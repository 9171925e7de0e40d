#pragma once

#include <QPointer>
#include <QString>

class AuctioneerApplet;

// Shows one information box and ends; the caller never waits. A modal box disables the main window until
// it is answered; a modeless one (messages from the server and other auctioneers) sits beside the ring.
class MessageOkThread
{
public:
    MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess);
    MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess, bool isWide);
    MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess, bool splitMess,
                    bool isWide);
    MessageOkThread(AuctioneerApplet *app, const QString &title, const QString &mess, bool splitMess,
                    bool isWide, bool isModal, bool placeRight);

    // Queues the box for the GUI thread and returns at once, from any thread.
    void start() const;
    void run() const;

    QPointer<AuctioneerApplet> app;
    QString title;
    QString mess;
    bool splitMess = true;
    bool isWide = false;
    bool isModal = true;
    bool placeRight = false;
};
