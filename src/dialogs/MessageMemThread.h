#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogHost;

// Shows preformatted text (memory figures) in a fixed-width font while the main window is disabled.
class MessageMemThread
{
public:
    MessageMemThread(DialogHost &host, const QString &title, const QString &mess);
    void start() const;
    void run() const;

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString title;
    QString mess;

private:
    DialogHost *liveHost() const { return owner ? host : nullptr; }
};
