#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

class DialogHost;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The increment-table editor: the table as text, one range per line ("from, to, increment"), checked
// locally on OK and sent to the server; the model's table changes only when the server's answer comes
// back. The main window stays disabled while the editor is up; the editor answers through its buttons
// and never waits on the GUI thread.
class EditIncMapDialogThread : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCANCEL = 2;

    // Fills the text from the model's table (under its lock).
    EditIncMapDialogThread(DialogHost &host, const QString &title);
    ~EditIncMapDialogThread() override;

    // Makes an editor on the GUI thread and shows it; from any thread, returns at once.
    static void start(DialogHost &host, const QString &title);
    // Disables the main window and shows the editor.
    void run();
    // The three buttons; false for any other target.
    bool handleEvent(QObject *target);

    // The typed text as the request carries it: one range per line, blank lines left out, "|" after each.
    static QString tableText(const QString &typed);
    // The table text the editor starts with.
    static QString initialText(DialogHost &host);

    int chosenButton = BNONE;
    QString strTable;
    QLabel *lblTitle1;
    QPlainTextEdit *taMess;
    QPushButton *rulesButton;
    QPushButton *okButton;
    QPushButton *cancelButton;
    QFont font2;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ok();
    void finish(int button, const QString &request);

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
};
