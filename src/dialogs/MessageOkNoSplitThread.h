#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogHost;

// Shows preformatted text, unwrapped, in a fixed-width font; the main window stays usable.
class MessageOkNoSplitThread
{
public:
    MessageOkNoSplitThread(DialogHost &host, const QString &title, const QString &mess);
    void start() const;
    void run() const;

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString title;
    QString mess;
};
