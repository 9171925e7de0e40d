#include "MsgPanel.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

QFont arialBold(int px)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(true);
    return f;
}

} // namespace

MsgPanel::MsgPanel(QWidget *mainWindow, const QString &text, bool centerText, int x, int y, int w, int h,
                   const QColor &bgcolor, const QColor &fgcolor)
    : QWidget(mainWindow), centerText(centerText), bgcolor(bgcolor), fgcolor(fgcolor)
{
    setGeometry(x, y, w, h);
    build(text);
}

MsgPanel::MsgPanel(QWidget *mainWindow, const QString &text, bool centerText, int x, int y, int w, int h,
                   const QColor &bgcolor, const QColor &fgcolor, const QString &logo, int logoX, int logoY,
                   int logoW, int logoH, bool logoAtBottom, bool remove1stAndLastBlankLines,
                   bool drawRectangle)
    : QWidget(mainWindow), centerText(centerText), bgcolor(bgcolor), fgcolor(fgcolor), logo(logo),
      logoX(logoX), logoY(logoY), logoW(logoW), logoH(logoH), logoAtBottom(logoAtBottom),
      remove1stAndLastBlankLines(remove1stAndLastBlankLines), drawRectangle(drawRectangle)
{
    setGeometry(x, y, w, h);
    build(text);
}

void MsgPanel::build(const QString &text)
{
    fontMess = arialBold(12);
    const QFontMetrics fm(fontMess);
    hMess = fm.height();
    hMessLineSpacing = hMess + hMess / 4;
    for (QLabel **l : {&lblMess1, &lblMess2}) {
        *l = new QLabel(this);
        (*l)->setAlignment(Qt::AlignCenter);
        (*l)->setTextFormat(Qt::PlainText);
        (*l)->setFont(fontMess);
        (*l)->hide();
    }
    lblMess1->setGeometry(0, height() / 2 - 20, width(), 20);
    lblMess2->setGeometry(0, height() / 2, width(), 20);
    setMessage(text);
}

void MsgPanel::split(const QString &text, const QFontMetrics &fm, int width, bool indentFlag,
                     const QString &prefix, QStringList &out)
{
    if (text.isEmpty())
        return;
    const QString t = text + QLatin1Char('\n');
    const qsizetype n = t.size();
    qsizetype pos = 0;
    bool first = true;
    while (pos < n) {
        while (pos < n && t.at(pos) == QLatin1Char(' '))
            ++pos;
        if (pos >= n)
            break;
        const qsizetype start = pos;
        qsizetype end = pos;
        while (end < n && t.at(end) != QLatin1Char('\n')) {
            if (fm.horizontalAdvance(t.mid(start, end - start + 1)) > width)
                break;
            ++end;
        }
        QString line;
        qsizetype next = end;
        if (end < n && t.at(end) == QLatin1Char('\n')) {
            line = t.mid(start, end - start);
            next = end + 1;
        } else if (t.at(end) == QLatin1Char(' ')) {
            line = t.mid(start, end - start);
        } else {
            const qsizetype blank = t.lastIndexOf(QLatin1Char(' '), end - 1);
            if (blank > start) {
                line = t.mid(start, blank - start);
                next = blank + 1;
            } else {
                if (end == start) // one character wider than the whole width: it still takes a line
                    ++end;
                line = t.mid(start, end - start);
                next = end;
            }
        }
        if (next == end || t.at(next - 1) == QLatin1Char(' ')) {
            // A line cut by the width does not make an empty line of the line feed that follows the cut.
            while (next < n && t.at(next) == QLatin1Char(' '))
                ++next;
            if (next < n && t.at(next) == QLatin1Char('\n') && next > start)
                ++next;
        }
        out.append(indentFlag && !first ? prefix + line : line);
        first = false;
        pos = next;
    }
}

void MsgPanel::setMessage(const QString &text)
{
    lblMess1->hide();
    lblMess1->clear();
    lblMess2->hide();
    lblMess2->clear();
    mess.clear();
    if (messTextArea) {
        delete messTextArea;
        messTextArea = nullptr;
    }
    messY = 0;
    messageText = text;
    split(text, QFontMetrics(fontMess), width() - 2 * indent, false, QString(), mess);
    if (remove1stAndLastBlankLines) {
        while (!mess.isEmpty() && mess.first().trimmed().isEmpty())
            mess.removeFirst();
        while (!mess.isEmpty() && mess.last().trimmed().isEmpty())
            mess.removeLast();
    }
    const int count = int(mess.size());
    messHeight = count < MAX_NO_TEXTAREA ? count * hMessLineSpacing : MAX_NO_TEXTAREA * hMess;
    if (logo.isEmpty() || logoAtBottom)
        messY = count == 1 ? height() / 2 - hMessLineSpacing / 2 : (height() - messHeight) / 2;
    else
        messY = logoY + 35 + logoH;
    if (count < MAX_NO_TEXTAREA) {
        doDrawString = true;
    } else {
        doDrawString = false;
        messTextArea = new QPlainTextEdit(this);
        messTextArea->setReadOnly(true);
        messTextArea->setFont(fontMess);
        QPalette p = messTextArea->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        messTextArea->setPalette(p);
        messTextArea->setGeometry(indent, messY, width() - 2 * indent, messHeight);
        messTextArea->setPlainText(mess.join(QLatin1Char('\n')));
        messTextArea->show();
    }
    if (isVisible())
        update();
}

void MsgPanel::setMessages(const QString &text1, const QString &text2)
{
    lblMess1->setText(text1);
    lblMess2->setText(text2);
    lblMess1->show();
    lblMess2->show();
    mess.clear();
    messageText.clear();
    doDrawString = false;
    if (messTextArea) {
        delete messTextArea;
        messTextArea = nullptr;
    }
    if (isVisible())
        update();
}

void MsgPanel::setMessageImageNotReady(const QString &text)
{
    vtMessImgNotReady.clear();
    split(text, QFontMetrics(fontMess), width() - 40 - 2 * indent, false, QString(), vtMessImgNotReady);
}

void MsgPanel::showImage(bool on)
{
    showLogo = on;
    update();
}

void MsgPanel::setLogoImage(const QPixmap &picture)
{
    logoImage = picture;
    update();
}

void MsgPanel::showPanel()
{
    if (viewerShown && viewerShown())
        return;
    show();
}

void MsgPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), bgcolor);
    if (drawRectangle) {
        p.setPen(fgcolor);
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
    p.setFont(fontMess);
    p.setPen(fgcolor);
    const QFontMetrics fm(fontMess);
    auto drawLines = [&](const QStringList &lines, int y0) {
        int y = y0 + fm.ascent();
        for (const QString &line : lines) {
            const int x = centerText ? (width() - fm.horizontalAdvance(line)) / 2 : indent;
            p.drawText(x, y, line);
            y += hMessLineSpacing;
        }
    };
    if (doDrawString)
        drawLines(mess, messY);
    if (showLogo && !logo.isEmpty()) {
        const int ly = logoAtBottom ? height() - logoH - logoY : logoY;
        if (!logoImage.isNull())
            p.drawPixmap(QRect(logoX, ly, logoW, logoH), logoImage);
        else if (!vtMessImgNotReady.isEmpty())
            drawLines(vtMessImgNotReady, ly);
    }
}
