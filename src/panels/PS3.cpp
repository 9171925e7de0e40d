#include "PS3.h"

#include "List2.h"
#include "Opcodes.h"
#include "PanelSettings.h"
#include "SettingsHost.h"
#include "Tokenizer.h"
#include "Utils.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QString DL = QStringLiteral("|");
const QString DL2 = QStringLiteral(",");

QString nameColumn(const QString &name)
{
    return name.size() >= 15 ? name.left(15) : name.leftJustified(15, QLatin1Char(' '));
}

// The fields of a "|"-separated text; a missing one is empty.
QStringList fieldsOf(const QString &text, const QString &delimiter, int count)
{
    Tokenizer tokens(text, delimiter);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(tokens.nextToken().value_or(QString()));
    return out;
}

} // namespace

PS3::PS3(QWidget *parent, SettingsHost &h, int x, int y, int width, int height)
    : SettingsPage(parent, h, x, y, width, height)
{
    const int chatW = 280;
    const int listX = 10 + chatW + 10;
    const int listW = width - listX - 6;
    btAddAucs = button(QStringLiteral("Add Auctioneer(s)"), 10, 10, 120, 20);
    cbxQueueIncomingMessages =
        checkBox(QStringLiteral("Queue Incoming Chat Messages"), 10, 40, 220, 20, false);
    btClear = button(QStringLiteral("Clear"), 10 + chatW - 80, 40, 80, 20);
    ta1 = new QPlainTextEdit(this);
    ta1->setReadOnly(true);
    ta1->setFont(fontArial12);
    ta1->setGeometry(10, 66, chatW, height * 3 / 4 - 66);
    QPalette p = ta1->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    ta1->setPalette(p);
    tf2 = field(10, ta1->geometry().bottom() + 6, chatW, 22);
    tf2->setFont(fontArial12);

    btPeekAuctioneers = button(QStringLiteral("Peek Auctioneers"), listX, 40, listW, 20);
    liAucs = new List2(5, false, this);
    liAucs->setFont(fontCourier12);
    const int rowH = QFontMetrics(fontCourier12).lineSpacing() + 2;
    liAucs->setGeometry(listX, 66, listW, 5 * rowH + 2 * liAucs->frameWidth() + 4);
    QPalette lp = liAucs->palette();
    lp.setColor(QPalette::Base, Qt::white);
    lp.setColor(QPalette::Text, Qt::black);
    liAucs->setPalette(lp);
    // Under the entry field: the list's column is too narrow for the box's text.
    cbxSoundWhenAuctioneerOut = checkBox(QStringLiteral("Sound alert when an auctioneer goes out."), 10,
                                         tf2->geometry().bottom() + 8, chatW, 18, false);
}

bool PS3::action(QObject *target)
{
    if (!target)
        return false;
    if (target == btAddAucs)
        popAddAucsWindow();
    else if (target == tf2)
        sendChat();
    else if (target == cbxQueueIncomingMessages) {
        if (!cbxQueueIncomingMessages->isChecked())
            emptyQueue();
    } else if (target == btClear)
        ta1Clear();
    else if (target == btPeekAuctioneers)
        peekAuctioneers();
    else
        return false;
    return true;
}

void PS3::sendChat()
{
    const QString text = Utils::trim(tf2->text());
    if (text.isEmpty())
        return;
    // The receiver ends the message at the first "|".
    if (!checkNoDelimiter(text, QStringLiteral("a chat message")))
        return;
    if (send(QString(QChar(Opcodes::forwardToAuctioneer)) + QChar(Opcodes::chatMessage) +
             host.auctioneerName() + DL + text))
        tf2->clear();
}

void PS3::peekAuctioneers()
{
    clearAucList();
    send(QChar(Opcodes::peekAuctioneers) + host.auctioneerName());
}

void PS3::messageIn(const QString &text)
{
    if (cbxQueueIncomingMessages->isChecked()) {
        vtQueue.append(text);
        return;
    }
    showChat(text);
}

void PS3::showChat(const QString &text)
{
    const QStringList f = fieldsOf(text, DL, 2);
    ta1->moveCursor(QTextCursor::End);
    ta1->insertPlainText(f.at(0) + QStringLiteral(":\n") + f.at(1) + QStringLiteral("\n\n"));
    ta1->verticalScrollBar()->setValue(ta1->verticalScrollBar()->maximum());
}

void PS3::emptyQueue()
{
    const QStringList held = vtQueue;
    vtQueue.clear();
    for (const QString &text : held)
        showChat(text);
}

void PS3::ta1Clear()
{
    ta1->clear();
}

void PS3::clearAucList()
{
    liAucs->clear();
    aucRows.clear();
}

int PS3::indexInList(const QString &name) const
{
    const QString n = Utils::trim(name);
    if (n.isEmpty())
        return -1;
    for (qsizetype i = 0; i < aucRows.size(); ++i)
        if (aucRows.at(i).name.compare(n, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString PS3::loggedInLine(const QString &name, const QString &displayName)
{
    return nameColumn(name) + QStringLiteral("        ") + displayName;
}

QString PS3::presentLine(const QString &name, const QString &shown)
{
    return nameColumn(name) + QStringLiteral(" present") + QStringLiteral(" ") + shown;
}

QString PS3::absentLine(const QString &name, const QString &displayName)
{
    return nameColumn(name) + QStringLiteral(" ABSENT ") + QStringLiteral(" ") + displayName;
}

void PS3::setRow(int index, const AucRow &row, const QString &line)
{
    if (index >= 0 && index < aucRows.size()) {
        aucRows[index] = row;
        liAucs->replaceItem(line, index);
    } else {
        aucRows.append(row);
        liAucs->addItem(line);
    }
}

void PS3::auctioneerIsThere(const QString &text)
{
    const QString t = Utils::trim(text);
    if (t.isEmpty())
        return;
    const QStringList f = fieldsOf(t, DL, 3);
    const QString name = Utils::trim(f.at(1));
    if (name.isEmpty())
        return; // a row without its login could never be matched again
    setRow(indexInList(name), AucRow{name, f.at(2)}, presentLine(name, f.at(2)));
}

void PS3::auctioneerOut(const QString &name)
{
    const QString n = Utils::trim(name);
    if (!n.isEmpty()) {
        const int i = indexInList(n);
        if (i >= 0) {
            const AucRow row = aucRows.at(i);
            setRow(i, row, absentLine(row.name, row.shown));
        }
    }
    if (cbxSoundWhenAuctioneerOut->isChecked())
        host.playSound(QStringLiteral("auctioneerout"));
}

void PS3::initLoggedInAuctioneersList(const QString &text)
{
    const QString t = Utils::trim(text);
    if (t.isEmpty())
        return;
    Tokenizer entries(t, DL);
    while (const std::optional<QString> entry = entries.nextToken()) {
        const QStringList f = fieldsOf(*entry, DL2, 2);
        const QString name = Utils::trim(f.at(0));
        if (name.isEmpty() || indexInList(name) >= 0)
            continue;
        setRow(-1, AucRow{name, f.at(1)}, loggedInLine(name, f.at(1)));
    }
}

void PS3::popAddAucsWindow()
{
    // The server's page needs the password: it reaches the browser through a local page only.
    const QString q = host.auctioneerName() + DL + host.auctioneerPassword() + DL;
    host.popPasswordDocument(QStringLiteral("auctioneer/addaucs.htm?") + PanelSettings::queryText(q));
}
