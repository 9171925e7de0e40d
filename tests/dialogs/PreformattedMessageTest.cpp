#include "FakeDialogHost.h"
#include "MessageMemThread.h"
#include "MessageOkNoSplitThread.h"

#include <QPushButton>
#include <QTest>

namespace {

// The box trims a message at its two ends; inside it, blanks and line ends stay as they are.
const QString table = QStringLiteral("heap      used\n  12 MB     7 MB\n\n    indented  line");

} // namespace

TEST_F(DialogTest, PreformattedTextKeepsItsLinesInAFixedWidthFont)
{
    const struct
    {
        const char *what;
        bool mem;
        int x, width;
        bool disables;
    } cases[] = {
        {"no split", false, 100, 630, false},
        {"memory", true, 350, 600, true},
    };
    for (const auto &c : cases) {
        if (c.mem)
            MessageMemThread(host, "Memory", table).run();
        else
            MessageOkNoSplitThread(host, "Memory", table).run();
        MBox *box = onlyBox();
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(box->windowTitle(), "Memory");
        EXPECT_EQ(box->geometry().topLeft(), QPoint(c.x, 140)) << c.what;
        EXPECT_EQ(box->width(), c.width) << c.what;
        ASSERT_TRUE(box->messTextArea) << c.what;
        EXPECT_EQ(box->messTextArea->toPlainText(), table) << c.what;
        EXPECT_EQ(box->messTextArea->font().family(), "Courier") << c.what;
        EXPECT_EQ(box->messTextArea->font().pixelSize(), 12) << c.what;
        EXPECT_TRUE(box->messTextArea->font().bold()) << c.what;
        EXPECT_EQ(host.window->isEnabled(), !c.disables) << c.what;
        EXPECT_EQ(box->parentWidget(), c.disables ? nullptr : host.window.get()) << c.what;
        QTest::mouseClick(box->okButton, Qt::LeftButton);
        EXPECT_TRUE(host.window->isEnabled()) << c.what;
        EXPECT_TRUE(boxes().isEmpty()) << c.what;
    }
}

TEST_F(DialogTest, PreformattedTextIsShownEvenWhileTheViewerIsUp)
{
    host.viewerShown = true;
    MessageOkNoSplitThread(host, "Log", table).start();
    ASSERT_TRUE(QTest::qWaitFor([] { return !boxes().isEmpty(); }, 10000));
    EXPECT_EQ(onlyBox()->messTextArea->toPlainText(), table);
}
