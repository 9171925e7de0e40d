#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <atomic>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The console's one message box: title, word-wrapped message (or a read-only text area when long), an
// optional input field and one of four button rows, every part at a fixed position. Before the console
// runs it is used modally (exec); once the console runs it is opened modelessly and reports through a
// callback, so that no thread waits on the auctioneer.
class MBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int INPUT = 1;
    static constexpr int OK = 2;
    static constexpr int OKCANCEL = 4;
    static constexpr int YESNO = 8;
    static constexpr int YESNOCANCEL = 16;
    static constexpr int CHOICE = 32; // declared, no effect
    static constexpr int NONMODAL = 64;

    static constexpr int BNONE = 0;
    static constexpr int BOK = 1;
    static constexpr int BCANCEL = 2;
    static constexpr int BYES = 4;
    static constexpr int BNO = 8;

    static constexpr int boxWidthDefault = 400;
    static constexpr int MAX_NO_TEXTAREA = 15;

    using Callback = std::function<void(MBox &box)>;

    MBox(QWidget *owner, int type, int x, int y, int width, const QString &title, const QString &defaultInput,
         const QString &message, bool splitMess, const QFont &font, bool skipLeadingBlanks,
         bool allowTextArea);
    MBox(QWidget *owner, int type, int x, int y, int width, const QString &title, const QString &defaultInput,
         const QString &message, bool splitMess, const QFont &font);
    MBox(QWidget *owner, int type, int x, int y, int width, const QString &title, const QString &defaultInput,
         const QString &message, bool splitMess, const QFont &font, bool skipLeadingBlanks);
    MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
         const QString &message);
    MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
         const QString &message, int width);
    MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
         const QString &message, int width, bool skipLeadingBlanks);
    MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
         const QString &message, const QFont &font);

    static QFont defaultFont(); // Arial bold 12

    // Modal: shows the box and waits until a button or the close box ends it; answers chosenButton.
    // Only for start-up and its errors, before the console runs.
    int exec() override;
    // Modeless: shows the box and returns at once; onDone runs on the GUI thread once a button or the
    // close box has ended it, after which the box deletes itself.
    void open(Callback onDone);
    using QDialog::open;
    // As the box's own flags say: modal boxes wait (exec), NONMODAL boxes return at once.
    void show();

    int getButton() const { return chosenButton.load(); }
    QString getInput() const { return userinput; }
    bool isDone() const { return done.load(); }
    bool isModalBox() const { return isModal; }

    // Appends the wrapped lines of text to out (see the layout rules in the source).
    static void split(const QString &text, const QFontMetrics &fm, int maxWidth, bool prefixContinuation,
                      const QString &prefix, QStringList &out, bool skipLeadingBlanks);

    // Parts, for tests and callers that need them; absent ones are null.
    QLineEdit *tf = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *yesButton = nullptr;
    QPushButton *noButton = nullptr;
    QPlainTextEdit *messTextArea = nullptr;
    const QList<QLabel *> &messageLabels() const { return labels; }
    const QStringList &wrappedLines() const { return mess; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void press(int button);
    void signifyDone(int button);
    void announce() const;
    static QString shortenLotNumbers(const QString &text);

    bool isModal;
    bool modeless = false; // opened with open(): reports through the callback, then deletes itself
    std::atomic<bool> done{false};
    int type;
    int leftupx;
    int leftupy;
    QString userinput;
    std::atomic<int> chosenButton{BNONE};
    QFont fontMess;
    int hMess;
    QFont fontTextField;
    int hTextField;
    int NextFreeY = 60;
    int boxWidth;
    int indent = 20;
    int maxMessWidth;
    int buttonWidth = 80;
    int buttonHeight = 20;
    int buttonHSpacing = 20;
    QStringList mess;
    QString messageText;
    QList<QLabel *> labels;
    Callback callback;
};
