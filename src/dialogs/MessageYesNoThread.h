#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class DialogHost;

// Asks one Yes/No question without making anyone wait; on Yes it performs the action named by its action
// word (compared without regard to case) with its data.
class MessageYesNoThread
{
public:
    MessageYesNoThread(DialogHost &host, const QString &title, const QString &question,
                       const QString &actionIfYes, const QString &actionData);

    void start() const;
    void run() const;
    // What the answer does; public so that the actions can be tested without a box.
    void answered(int button) const;

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QString title;
    QString question;
    QString actionIfYes;
    QString actionData;

private:
    DialogHost *liveHost() const { return owner ? host : nullptr; }
};
