#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

class DialogHost;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The editor of one of the two lists of texts the server keeps for the auction: the standard messages
// (message code 0xA0) or the bidders' permanent messages, two fixed lines and further texts (0x93). It only
// sends the new list; the console's own lists change when the server hands the list back. The main window is
// disabled while it is open; it reports nothing to its opener.
class EditMessDialogThread : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCANCEL = 2;

    // Queues the editor for the window's thread and returns at once; the lists are read when it is built.
    static void start(DialogHost &host, const QString &title, char16_t opcode);

    EditMessDialogThread(DialogHost &host, const QString &title, char16_t opcode);
    ~EditMessDialogThread() override;

    // Disables the main window and shows the editor.
    void run();

    // The list to send for the texts as they stand: "" when they are fit to send, else the refusal to show.
    QString buildNewMessList();

    bool isPermanentMode() const;

    QLabel *lblTitle1;
    QLineEdit *tfMessLn1 = nullptr;
    QLineEdit *tfMessLn2 = nullptr;
    QPlainTextEdit *taMess;
    QPushButton *okButton;
    QPushButton *cancelButton;

    const char16_t opcode;
    QString newMessList;
    int chosenButton = BNONE;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void pressOk();
    void end(int button);
    DialogHost *liveHost() const { return owner ? host : nullptr; }

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
    QFont font2;
    bool windowDisabled = false;
};
