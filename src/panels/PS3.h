#pragma once

#include "SettingsPage.h"

#include <QStringList>

class List2;
class QPlainTextEdit;

// The chat and peek-auctioneers page: auctioneers working on one auction from different consoles chat
// with each other, see who is logged in and whether each is still present, ask the server who is there,
// and open the server's page for adding auctioneers. Incoming chat lines can be held while the auctioneer
// is busy. Every operation runs on the GUI thread (the dispatcher's included).
class PS3 : public SettingsPage
{
    Q_OBJECT
public:
    PS3(QWidget *parent, SettingsHost &host, int x, int y, int width, int height);

    bool action(QObject *target) override;
    // An auctioneer reported present: "unused|login|shown text".
    void auctioneerIsThere(const QString &text);
    void auctioneerOut(const QString &name);
    void clearAucList();
    void emptyQueue();
    // The row of this login name (compared whole, ignoring case), or -1.
    int indexInList(const QString &name) const;
    // The logged-in auctioneers: "login,display name|login,display name|...".
    void initLoggedInAuctioneersList(const QString &text);
    // An incoming chat text: sender "|" message.
    void messageIn(const QString &text);
    void popAddAucsWindow();
    void ta1Clear();

    // The list's row texts: the login name in 15 columns, an 8-column status, then the shown text.
    static QString loggedInLine(const QString &name, const QString &displayName);
    static QString presentLine(const QString &name, const QString &shown);
    static QString absentLine(const QString &name, const QString &displayName);

    QPushButton *btAddAucs;
    QCheckBox *cbxQueueIncomingMessages;
    QPushButton *btClear;
    QPlainTextEdit *ta1;
    QLineEdit *tf2;
    QPushButton *btPeekAuctioneers;
    List2 *liAucs;
    QCheckBox *cbxSoundWhenAuctioneerOut;
    QStringList vtQueue;

    // Beside each row of liAucs: its login name and the text shown after the status.
    struct AucRow
    {
        QString name;
        QString shown;
    };
    QList<AucRow> aucRows;

private:
    void sendChat();
    void peekAuctioneers();
    void showChat(const QString &text);
    void setRow(int index, const AucRow &row, const QString &line);
};
