#include "MBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A message of exactly n wrapped lines: embedded line ends force each break.
QString linesOf(int n)
{
    QStringList parts;
    for (int i = 1; i <= n; ++i)
        parts << QStringLiteral("line %1").arg(i);
    return parts.join(u'\n');
}

int lineHeight()
{
    return QFontMetrics(MBox::defaultFont()).height();
}

} // namespace

TEST(MBoxSplit, WrapsAtBlanksCutsLongWordsAndKeepsLineEnds)
{
    const QFontMetrics fm(MBox::defaultFont());
    const int w = fm.horizontalAdvance(QStringLiteral("aaaa bbbb"));
    struct Case
    {
        QString text;
        bool skip;
        QStringList expected;
    } cases[] = {
        {"", true, {}},
        {"short", true, {"short"}},
        {"a\nb", true, {"a", "b"}},
        {"a\n\nb", true, {"a", "", "b"}},
        {"aaaa bbbb cccc", true, {"aaaa bbbb", "cccc"}},
        {"aaaa bbbb cccc", false, {"aaaa bbbb", " cccc"}},
        {"aaaa bbbb\n", true, {"aaaa bbbb", ""}},
    };
    for (const Case &c : cases) {
        QStringList out;
        MBox::split(c.text, fm, w, false, QString(), out, c.skip);
        EXPECT_EQ(out, c.expected) << c.text.toStdString();
    }
    // One word wider than the line is cut where it overflows: every piece fits, nothing is lost.
    const QString word(40, u'm');
    QStringList out;
    MBox::split(word, fm, w, false, QString(), out, true);
    ASSERT_GT(out.size(), 1);
    EXPECT_EQ(out.join(QString()), word);
    for (const QString &piece : out)
        EXPECT_LE(fm.horizontalAdvance(piece), w);
    EXPECT_GT(fm.horizontalAdvance(out.first() + u'm'), w) << "the first piece is as long as fits";

    // Even a width smaller than one character makes progress.
    out.clear();
    MBox::split(QStringLiteral("ab c"), fm, 1, false, QString(), out, false);
    EXPECT_EQ(out.join(QString()), QStringLiteral("ab c"));

    out.clear();
    MBox::split(QStringLiteral("aaaa bbbb cccc dddd"), fm, w, true, QStringLiteral("> "), out, true);
    ASSERT_GE(out.size(), 2);
    EXPECT_EQ(out.first(), QStringLiteral("aaaa bbbb"));
    EXPECT_TRUE(out.at(1).startsWith(QStringLiteral("> ")));
}

TEST(MBoxLayout, LabelsTextAreaInputAndButtonRows)
{
    const int h = lineHeight();
    const int hTf = QFontMetrics(MBox::defaultFont()).height();
    struct Case
    {
        int type;
        int lines;
        bool textArea;
        QList<int> buttonXs; // in the order OK/Yes, No, Cancel as present
    } cases[] = {
        {MBox::OK, 1, false, {160}},
        {MBox::OKCANCEL, 3, false, {110, 210}},
        {MBox::YESNO, 14, false, {110, 210}},
        {MBox::YESNOCANCEL, 0, false, {70, 160, 250}},
        {MBox::OK | MBox::INPUT, 2, false, {160}},
        {MBox::OK, 15, true, {160}},
    };
    for (const Case &c : cases) {
        MBox box(nullptr, c.type, 30, 40, 400, "T", "def", linesOf(c.lines), true, MBox::defaultFont());
        SCOPED_TRACE(testing::Message() << "type " << c.type << " lines " << c.lines);
        int y = 60;
        if (c.textArea) {
            ASSERT_NE(box.messTextArea, nullptr);
            EXPECT_EQ(box.messTextArea->geometry(), QRect(20, 60, 360, 15 * h));
            EXPECT_TRUE(box.messTextArea->isReadOnly());
            EXPECT_TRUE(box.messageLabels().isEmpty());
            y = 60 + 16 * h;
        } else {
            EXPECT_EQ(box.messTextArea, nullptr);
            ASSERT_EQ(box.messageLabels().size(), c.lines);
            for (int i = 0; i < c.lines; ++i) {
                EXPECT_EQ(box.messageLabels().at(i)->geometry(), QRect(20, 60 + i * h, 360, h));
                EXPECT_EQ(box.messageLabels().at(i)->text(), QStringLiteral("line %1").arg(i + 1));
            }
            y = 60 + c.lines * h + h;
        }
        if (c.type & MBox::INPUT) {
            ASSERT_NE(box.tf, nullptr);
            EXPECT_EQ(box.tf->geometry(), QRect(20, y, 360, 2 * hTf));
            EXPECT_EQ(box.tf->text(), "def");
            y += 2 * hTf + h;
        } else {
            EXPECT_EQ(box.tf, nullptr);
        }
        QList<QPushButton *> buttons;
        for (QPushButton *b : {box.okButton, box.yesButton, box.noButton, box.cancelButton})
            if (b)
                buttons << b;
        ASSERT_EQ(buttons.size(), c.buttonXs.size());
        for (int i = 0; i < buttons.size(); ++i)
            EXPECT_EQ(buttons.at(i)->geometry(), QRect(c.buttonXs.at(i), y, 80, 20));
        EXPECT_EQ(box.size(), QSize(400, y + 70));
        EXPECT_EQ(box.pos(), QPoint(30, 40));
    }
}

TEST(MBoxLayout, UnwrappedMessageStillShows)
{
    MBox noArea(nullptr, MBox::OK, 0, 0, 400, "T", "", "first\nsecond", false, MBox::defaultFont(), true,
                false);
    ASSERT_EQ(noArea.messageLabels().size(), 2);
    EXPECT_EQ(noArea.messageLabels().at(1)->text(), "second");

    MBox area(nullptr, MBox::OK, 0, 0, 400, "T", "", "first\nsecond", false, MBox::defaultFont(), true, true);
    ASSERT_NE(area.messTextArea, nullptr);
    EXPECT_EQ(area.messTextArea->toPlainText(), "first\nsecond");
}

TEST(MBoxResults, ButtonsCloseBoxAndKeys)
{
    struct Case
    {
        int type;
        const char *action; // a button text, "close", "escape" or "enter"
        int expected;
    } cases[] = {
        {MBox::OK, "OK", MBox::BOK},
        {MBox::OKCANCEL, "Cancel", MBox::BCANCEL},
        {MBox::YESNO, "Yes", MBox::BYES},
        {MBox::YESNO, "No", MBox::BNO},
        {MBox::YESNO, "close", MBox::BCANCEL},
        {MBox::YESNOCANCEL, "Cancel", MBox::BCANCEL},
        {MBox::YESNOCANCEL, "escape", MBox::BCANCEL},
        {MBox::OKCANCEL | MBox::INPUT, "enter", MBox::BOK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        auto *box = new MBox(nullptr, c.type | MBox::NONMODAL, 0, 0, "Q", "x", "Question?");
        int reported = -1;
        box->open([&reported](MBox &b) { reported = b.getButton(); });
        EXPECT_EQ(box->getButton(), MBox::BNONE);
        const QString action = c.action;
        if (action == "close") {
            box->close();
        } else if (action == "escape") {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (action == "enter") {
            QTest::keyClick(box->tf, Qt::Key_Return);
        } else {
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == action)
                    QTest::mouseClick(b, Qt::LeftButton);
        }
        EXPECT_EQ(reported, c.expected);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(MBoxResults, InputKeepsDefaultUntilTypedAndLateClicksAreIgnored)
{
    MBox box(nullptr, MBox::OKCANCEL | MBox::INPUT, 0, 0, "In", "default text", "Type:");
    QTimer::singleShot(0, &box, [&box] { QTest::mouseClick(box.okButton, Qt::LeftButton); });
    EXPECT_EQ(box.exec(), MBox::BOK);
    EXPECT_EQ(box.getInput(), "default text");
    EXPECT_TRUE(box.isDone());
    QTest::mouseClick(box.cancelButton, Qt::LeftButton);
    EXPECT_EQ(box.getButton(), MBox::BOK) << "a box ends once";

    MBox typed(nullptr, MBox::OKCANCEL | MBox::INPUT, 0, 0, "In", "default", "Type:");
    QTimer::singleShot(0, &typed, [&typed] {
        typed.tf->clear();
        QTest::keyClicks(typed.tf, "new value");
        QTest::mouseClick(typed.cancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(typed.exec(), MBox::BCANCEL);
    EXPECT_EQ(typed.getInput(), "new value");

    MBox closed(nullptr, MBox::YESNO | MBox::INPUT, 0, 0, "In", "default", "Type:");
    QTimer::singleShot(0, &closed, [&closed] {
        QTest::keyClicks(closed.tf, "ignored");
        closed.close();
    });
    EXPECT_EQ(closed.exec(), MBox::BCANCEL);
    EXPECT_EQ(closed.getInput(), "default") << "the close box does not read the field";
}

TEST(MBoxTexts, ExpandedLotNumbersShowTheirShortForm)
{
    MBox box(nullptr, MBox::OK | MBox::INPUT, 0, 0, "Lot 0000000012-[[000]]", "0000000013A[[000]]",
             "Lot 0000000012-[[000]] sold, lot 0000000013A[[000]] next");
    EXPECT_EQ(box.windowTitle(), "Lot 12");
    EXPECT_EQ(box.getInput(), "13A");
    ASSERT_EQ(box.messageLabels().size(), 1);
    EXPECT_EQ(box.messageLabels().first()->text(), "Lot 12 sold, lot 13A next");
}
