#include "MsgPanel.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

QFontMetrics arialBold12()
{
    QFont f("Arial");
    f.setPixelSize(12);
    f.setBold(true);
    return QFontMetrics(f);
}

} // namespace

TEST(MsgPanelSplit, WrapsAtBlanksAndBreaksLongWords)
{
    const QFontMetrics fm = arialBold12();
    const int w = fm.horizontalAdvance("aaaa bbbb");
    QStringList out;
    MsgPanel::split("aaaa bbbb cccc", fm, w, false, "", out);
    EXPECT_EQ(out, QStringList({"aaaa bbbb", "cccc"}));

    out.clear();
    const QString word(40, QChar('x'));
    MsgPanel::split(word, fm, fm.horizontalAdvance("xxxxxxxxxx"), false, "", out);
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.join(""), word);
    for (const QString &l : out)
        EXPECT_LE(fm.horizontalAdvance(l), fm.horizontalAdvance("xxxxxxxxxx"));

    out.clear();
    MsgPanel::split("one\n\n   two\nthree four", fm, fm.horizontalAdvance("three"), true, "> ", out);
    EXPECT_EQ(out, QStringList({"one", "> ", "> two", "> three", "> four"}));

    out.clear();
    MsgPanel::split("", fm, w, false, "", out);
    EXPECT_TRUE(out.isEmpty());

    out.clear(); // a character wider than the width still makes progress
    MsgPanel::split("WW", fm, 1, false, "", out);
    EXPECT_EQ(out, QStringList({"W", "W"}));
}

TEST(MsgPanel, FourteenLinesAreDrawnFifteenGoToTheTextArea)
{
    QWidget window;
    window.resize(1024, 585);
    MsgPanel panel(&window, "", true, 5, 30, 510, 550);
    QStringList fourteen;
    for (int i = 0; i < 14; ++i)
        fourteen << QString("line %1").arg(i);
    panel.setMessage(fourteen.join('\n'));
    EXPECT_EQ(panel.lines().size(), 14);
    EXPECT_FALSE(panel.usesTextArea());
    panel.setMessage(fourteen.join('\n') + "\nline 14");
    ASSERT_TRUE(panel.usesTextArea());
    EXPECT_TRUE(panel.textArea()->isReadOnly());
    EXPECT_TRUE(panel.textArea()->toPlainText().endsWith("line 14"));
    panel.setMessage("short");
    EXPECT_FALSE(panel.usesTextArea());
}

TEST(MsgPanel, RemovesBlankLinesAtBothEndsWhenAsked)
{
    QWidget window;
    MsgPanel keep(&window, "\n\nHello\n\n", true, 0, 0, 400, 300);
    EXPECT_EQ(keep.lines().first(), "");
    MsgPanel trim(&window, "\n\nHello\n  \n", true, 0, 0, 400, 300, Qt::white, Qt::black, "", 0, 0, 0, 0,
                  false, true, true);
    EXPECT_EQ(trim.lines(), QStringList({"Hello"}));
}

TEST(MsgPanel, CaptionsReplaceTheText)
{
    QWidget window;
    MsgPanel panel(&window, "Loading", true, 0, 0, 400, 300);
    panel.setMessages("Connecting to server...", "");
    EXPECT_TRUE(panel.lblMess1->isVisibleTo(&panel));
    EXPECT_EQ(panel.lblMess1->text(), "Connecting to server...");
    EXPECT_TRUE(panel.lines().isEmpty());
    EXPECT_EQ(panel.message(), "");
    panel.setMessage("Auction finished");
    EXPECT_FALSE(panel.lblMess1->isVisibleTo(&panel));
    EXPECT_EQ(panel.lblMess1->text(), "");
}

TEST(MsgPanel, ShowStaysHiddenWhileTheViewerIsUp)
{
    QWidget window;
    window.show();
    MsgPanel panel(&window, "x", true, 0, 0, 100, 100);
    panel.hide();
    bool viewer = true;
    panel.setViewerShownQuery([&] { return viewer; });
    panel.showPanel();
    EXPECT_FALSE(panel.isVisible());
    viewer = false;
    panel.showPanel();
    EXPECT_TRUE(panel.isVisible());
}
