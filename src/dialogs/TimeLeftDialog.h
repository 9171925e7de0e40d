#pragma once

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QString>

class DialogHost;
class QLabel;
class QLineEdit;
class QPushButton;

// Tells the bidders roughly how long it is until the auction starts or resumes: a duration typed as
// hours and minutes (or minutes only), or "0" to clear it, sent to the server in milliseconds. The main
// window stays disabled while the dialog is up; the dialog answers through its buttons and never waits
// on the GUI thread.
class TimeLeftDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BDONE = 2;

    TimeLeftDialog(DialogHost &host, const QString &title);
    ~TimeLeftDialog() override;

    // Makes a dialog on the GUI thread and shows it; from any thread, returns at once.
    static void start(DialogHost &host, const QString &title);
    // Disables the main window, chooses the title line from the state of the auction and shows the dialog.
    void run();
    // The field's Enter and the three buttons; false for any other target.
    bool handleEvent(QObject *target);

    qint64 timeLeft = 0;
    int chosenButton = BNONE;
    QLabel *lblTitle;
    QLineEdit *tfTimeLeft;
    QPushButton *zeroButton;
    QPushButton *helpButton;
    QPushButton *doneButton;
    QLabel *lblHelp1;
    QLabel *lblHelp2;
    QFont font1, font2, font3;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish(int button);

    DialogHost *host;
    QPointer<QWidget> owner; // the host's window: the host is used only while it exists
};
