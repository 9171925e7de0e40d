#include "MessageOkThread.h"
#include "FakeDialogHost.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <thread>

TEST_F(DialogTest, InformationBoxesArePlacedSizedAndSetAsTheirFlagsSay)
{
    // The window is 1000 wide: a ring of 600 ends at (1024 - 1000) / 2 + 600 = 612.
    const struct
    {
        const char *what;
        bool splitMess, isWide, isModal, placeRight;
        std::optional<int> ring;
        int x, width;
        int fontPx; // 12: the boxes' own bold Arial; 11 and 13: the host's fontArial12 and fontArial12B
        bool wrapped;
    } cases[] = {
        {"plain", true, false, true, false, 600, 350, 400, 12, true},
        {"plain without wrapping still wraps", false, false, true, false, 600, 350, 400, 12, true},
        {"wide", true, true, true, false, 600, 160, 630, 12, true},
        {"wide unwrapped", false, true, true, false, 600, 160, 630, 11, false},
        {"beside the ring", true, false, false, true, 600, 602, 402, 13, true},
        {"beside the ring unwrapped", false, false, false, true, 600, 602, 402, 13, false},
        {"beside no ring", true, false, false, true, std::nullopt, 502, 502, 13, true},
        {"beside wins over wide", true, true, false, true, 600, 602, 402, 13, true},
    };
    for (const auto &c : cases) {
        host.ring = c.ring;
        MessageOkThread(host, "Title", "Some news", c.splitMess, c.isWide, c.isModal, c.placeRight).run();
        MBox *box = onlyBox();
        ASSERT_TRUE(box) << c.what;
        EXPECT_EQ(box->geometry().topLeft(), QPoint(c.x, 140)) << c.what;
        EXPECT_EQ(box->width(), c.width) << c.what;
        EXPECT_EQ(messageFont(*box).pixelSize(), c.fontPx) << c.what;
        EXPECT_TRUE(messageFont(*box).bold() || c.fontPx == 11) << c.what;
        EXPECT_EQ(box->windowTitle(), "Title");
        if (c.wrapped)
            EXPECT_EQ(box->wrappedLines(), QStringList{"Some news"}) << c.what;
        else
            EXPECT_EQ(box->messTextArea ? box->messTextArea->toPlainText() : QString(), "Some news")
                << c.what;
        EXPECT_EQ(box->isModalBox(), c.isModal) << c.what;
        ASSERT_TRUE(box->okButton);
        QTest::mouseClick(box->okButton, Qt::LeftButton);
        EXPECT_TRUE(boxes().isEmpty()) << c.what;
    }
}

TEST_F(DialogTest, ShortConstructorsTakeTheDefaults)
{
    MessageOkThread(host, "", "one").run();
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(350, 140));
    EXPECT_TRUE(box->isModalBox());
    box->close();

    MessageOkThread(host, "", "two", true).run();
    box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->geometry().topLeft(), QPoint(160, 140));
    EXPECT_EQ(box->wrappedLines(), QStringList{"two"});
    box->close();

    MessageOkThread(host, "", "three", false, true).run();
    box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(messageFont(*box).pixelSize(), 11);
    EXPECT_TRUE(box->isModalBox());
}

TEST_F(DialogTest, AModalBoxDisablesTheWindowAndAModelessOneLeavesItUsable)
{
    host.ring = 600;
    MessageOkThread(host, "Message From Server", "Lot 5 is next", true, false, false, true).run();
    MBox *beside = onlyBox();
    ASSERT_TRUE(beside);
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_EQ(beside->parentWidget(), host.window.get());

    MessageOkThread(host, "", "first", true, false, true, false).run();
    MessageOkThread(host, "", "second", true, false, true, false).run();
    EXPECT_FALSE(host.window->isEnabled());
    QList<MBox *> modal;
    for (MBox *b : boxes())
        if (b->isModalBox())
            modal.append(b);
    ASSERT_EQ(modal.size(), 2);
    for (MBox *b : modal)
        EXPECT_EQ(b->parentWidget(), nullptr) << "a modal box stays usable while the window is disabled";
    // Whichever modal box is answered first gives the window back.
    QTest::mouseClick(modal.at(1)->okButton, Qt::LeftButton);
    EXPECT_TRUE(host.window->isEnabled());
    EXPECT_EQ(boxes().size(), 2);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DialogTest, NoInformationIsShownWhileTheViewerIsUp)
{
    host.viewerShown = true;
    MessageOkThread(host, "", "modal", true, false, true, false).run();
    MessageOkThread(host, "Message From Auctioneer", "beside", true, false, false, true).run();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(host.window->isEnabled());
}

TEST_F(DialogTest, InformationStartedOnAnotherThreadIsShownOnTheGuiThread)
{
    std::thread dispatcher([this] { MessageOkThread(host, "", "from the session").start(); });
    dispatcher.join();
    ASSERT_TRUE(QTest::qWaitFor([] { return !boxes().isEmpty(); }, 10000));
    MBox *box = onlyBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->wrappedLines(), QStringList{"from the session"});
    EXPECT_FALSE(host.window->isEnabled());

    // Answered once the window has gone, the box touches nothing.
    host.window.reset();
    QTest::mouseClick(box->okButton, Qt::LeftButton);
    EXPECT_TRUE(boxes().isEmpty());
}
