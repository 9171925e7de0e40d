#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogHost;

// Shows one information box and ends; the caller never waits. A modal box disables the main window until
// it is answered; a modeless one (messages from the server and other auctioneers) sits beside the ring.
class MessageOkThread
{
public:
    MessageOkThread(DialogHost &host, const QString &title, const QString &mess);
    MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool isWide);
    MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool splitMess, bool isWide);
    MessageOkThread(DialogHost &host, const QString &title, const QString &mess, bool splitMess, bool isWide,
                    bool isModal, bool placeRight);

    // Queues the box for the GUI thread and returns at once, from any thread.
    void start() const;
    void run() const;

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString title;
    QString mess;
    bool splitMess = true;
    bool isWide = false;
    bool isModal = true;
    bool placeRight = false;

private:
    DialogHost *liveHost() const { return owner ? host : nullptr; }
};
