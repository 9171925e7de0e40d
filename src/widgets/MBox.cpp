#include "MBox.h"

#include "Utils.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

MBox::MBox(QWidget *owner, int type, int x, int y, int width, const QString &title,
           const QString &defaultInput, const QString &message, bool splitMess, const QFont &font,
           bool skipLeadingBlanks, bool allowTextArea)
    : QDialog(owner), isModal((type & NONMODAL) == 0), type(type), leftupx(x), leftupy(y), fontMess(font),
      hMess(QFontMetrics(font).height()), fontTextField(defaultFont()),
      hTextField(QFontMetrics(fontTextField).height()), boxWidth(width), maxMessWidth(width - 40)
{
    setWindowTitle(shortenLotNumbers(title));
    setModal(isModal);
    userinput = shortenLotNumbers(defaultInput);
    messageText = shortenLotNumbers(message);

    if (splitMess)
        split(messageText, QFontMetrics(fontMess), maxMessWidth - 40, false, QString(), mess,
              skipLeadingBlanks);

    if (allowTextArea && (!splitMess || mess.size() >= MAX_NO_TEXTAREA)) {
        messTextArea = new QPlainTextEdit(this);
        messTextArea->setGeometry(indent, 60, maxMessWidth, MAX_NO_TEXTAREA * hMess);
        messTextArea->setFont(fontMess);
        messTextArea->setReadOnly(true);
        messTextArea->setLineWrapMode(QPlainTextEdit::NoWrap);
        messTextArea->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; color: black; }"));
        QString all;
        if (splitMess) {
            for (const QString &line : mess)
                all += line + u'\n';
        } else {
            all = messageText;
        }
        messTextArea->setPlainText(all);
        NextFreeY = 60 + 16 * hMess;
    } else {
        // Without wrapping and without a text area the message still shows, broken at its own line ends.
        const QStringList lines = splitMess ? mess : messageText.split(u'\n');
        for (const QString &line : lines) {
            if (!splitMess && messageText.isEmpty())
                break;
            auto *label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setText(line);
            label->setFont(fontMess);
            label->setGeometry(indent, NextFreeY, maxMessWidth, hMess);
            labels.append(label);
            NextFreeY += hMess;
        }
        NextFreeY += hMess;
    }

    if (type & INPUT) {
        tf = new QLineEdit(this);
        tf->setFont(fontTextField);
        tf->setText(userinput);
        tf->setGeometry(indent, NextFreeY, maxMessWidth, 2 * hTextField);
        connect(tf, &QLineEdit::returnPressed, this, [this] { press(BOK); });
        NextFreeY += 2 * hTextField + hMess;
    }

    const int c = width / 2;
    auto makeButton = [this](const QString &text, int bx, int result) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setGeometry(bx, NextFreeY, buttonWidth, buttonHeight);
        connect(b, &QPushButton::clicked, this, [this, result] { press(result); });
        return b;
    };
    if (type & OK) {
        okButton = makeButton(QStringLiteral("OK"), c - buttonWidth / 2, BOK);
    } else if (type & OKCANCEL) {
        okButton = makeButton(QStringLiteral("OK"), c - buttonWidth - 10, BOK);
        cancelButton = makeButton(QStringLiteral("Cancel"), c + 10, BCANCEL);
    } else if (type & YESNO) {
        yesButton = makeButton(QStringLiteral("Yes"), c - buttonWidth - 10, BYES);
        noButton = makeButton(QStringLiteral("No"), c + 10, BNO);
    } else if (type & YESNOCANCEL) {
        yesButton = makeButton(QStringLiteral("Yes"), c - buttonWidth - buttonWidth / 2 - 10, BYES);
        noButton = makeButton(QStringLiteral("No"), c - buttonWidth / 2, BNO);
        cancelButton = makeButton(QStringLiteral("Cancel"), c + buttonWidth / 2 + 10, BCANCEL);
    }
    NextFreeY += 3 * buttonHeight + 10;
    setGeometry(leftupx, leftupy, boxWidth, NextFreeY);
    setFixedSize(boxWidth, NextFreeY);
    if (tf)
        tf->setFocus();
}

MBox::MBox(QWidget *owner, int type, int x, int y, int width, const QString &title,
           const QString &defaultInput, const QString &message, bool splitMess, const QFont &font)
    : MBox(owner, type, x, y, width, title, defaultInput, message, splitMess, font, true, true)
{}

MBox::MBox(QWidget *owner, int type, int x, int y, int width, const QString &title,
           const QString &defaultInput, const QString &message, bool splitMess, const QFont &font,
           bool skipLeadingBlanks)
    : MBox(owner, type, x, y, width, title, defaultInput, message, splitMess, font, skipLeadingBlanks, true)
{}

MBox::MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
           const QString &message)
    : MBox(owner, type, x, y, boxWidthDefault, title, defaultInput, message, true, defaultFont(), true, true)
{}

MBox::MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
           const QString &message, int width)
    : MBox(owner, type, x, y, width, title, defaultInput, message, true, defaultFont(), true, true)
{}

MBox::MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
           const QString &message, int width, bool skipLeadingBlanks)
    : MBox(owner, type, x, y, width, title, defaultInput, message, true, defaultFont(), skipLeadingBlanks,
           true)
{}

MBox::MBox(QWidget *owner, int type, int x, int y, const QString &title, const QString &defaultInput,
           const QString &message, const QFont &font)
    : MBox(owner, type, x, y, boxWidthDefault, title, defaultInput, message, true, font, true, true)
{}

QFont MBox::defaultFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

QString MBox::shortenLotNumbers(const QString &text)
{
    return text.isNull() ? text : Utils::shrinkLotNoInString(text);
}

void MBox::announce() const
{
    // Every box is also written to standard output (and so to the run log): what the auctioneer was told.
    Utils::printLine(QStringLiteral("MBox [") + windowTitle() + QStringLiteral("]: ") + messageText);
}

int MBox::exec()
{
    done = false;
    chosenButton = BNONE;
    announce();
    // Test hook for the end-to-end runs of the program: a box that nobody can see is answered at once
    // with its first button, so that start-up errors end the program as they would once closed.
    if (qEnvironmentVariable("GAVELSTAND_TEST_BOXES") == QStringLiteral("auto")) {
        const int first = (okButton ? BOK : yesButton ? BYES : BCANCEL);
        if (tf)
            userinput = tf->text();
        signifyDone(first);
        return chosenButton;
    }
    QDialog::exec();
    return chosenButton;
}

void MBox::open(Callback onDone)
{
    callback = std::move(onDone);
    done = false;
    chosenButton = BNONE;
    announce();
    modeless = true;
    setModal(false);
    QDialog::show();
}

void MBox::show()
{
    if (isModal)
        exec();
    else
        open(callback);
}

void MBox::press(int button)
{
    if (done)
        return;
    if (tf)
        userinput = tf->text();
    signifyDone(button);
}

void MBox::signifyDone(int button)
{
    if (done.exchange(true))
        return;
    chosenButton = button;
    QDialog::done(button); // hides the box and ends a running exec()
    if (modeless) {
        Callback cb = std::move(callback);
        callback = nullptr;
        if (cb)
            cb(*this);
        deleteLater();
    }
}

void MBox::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (!done)
        signifyDone(BCANCEL);
}

void MBox::reject()
{
    if (!done)
        signifyDone(BCANCEL);
}

void MBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (tf)
        tf->setFocus();
}

void MBox::split(const QString &text, const QFontMetrics &fm, int maxWidth, bool prefixContinuation,
                 const QString &prefix, QStringList &out, bool skipLeadingBlanks)
{
    if (text.isEmpty())
        return;
    const QString t = text + u'\n';
    const qsizetype n = t.size();
    int width = maxWidth;
    bool first = true;
    qsizetype start = 0;
    while (start < n) {
        qsizetype i = start + 1;
        while (i < n && t.at(i - 1) != u'\n' && fm.horizontalAdvance(t.mid(start, i - start)) <= width)
            ++i;
        qsizetype end = i - 1;
        if (t.at(end) != u' ' && t.at(end) != u'\n') {
            const qsizetype blank = t.lastIndexOf(u' ', end);
            if (blank > start)
                end = blank;
        }
        // A character wider than the whole line still takes a line of its own.
        if (end == start && t.at(start) != u'\n')
            end = start + 1;
        if (skipLeadingBlanks) {
            while (start < end - 1 && t.at(start) == u' ')
                ++start;
        }
        const QString line = t.mid(start, end - start);
        if (prefixContinuation && !first) {
            out.append(prefix + line);
        } else {
            out.append(line);
        }
        if (prefixContinuation && first)
            width -= fm.horizontalAdvance(prefix);
        first = false;
        start = (end < n && t.at(end) == u'\n') ? end + 1 : end;
    }
}
