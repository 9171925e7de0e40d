#include "CountDownThread.h"
#include "Utils.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

TEST(CountDownThread, ParsesTypedDurations)
{
    struct Case
    {
        const char *text;
        qint64 ms;
    } cases[] = {{"2:5", 7500000},
                 {"45:23", 163380000},
                 {"30", 1800000},
                 {"0", 0},
                 {" 1 : 05 ", 3900000},
                 {"0:0", 0},
                 {":30", -1},
                 {"5:", -1},
                 {"1:2:3", -1},
                 {"5:60", -1},
                 {"60", -1},
                 {"-1", -1},
                 {"abc", -1},
                 {"", -1},
                 {"   ", -1},
                 {"1:-5", -1},
                 {"+5", -1},
                 {"1.5", -1},
                 {"99999999999999999999:1", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(CountDownThread::timeLeftStr2Long(QString::fromUtf8(c.text)), c.ms) << c.text;
}

TEST(CountDownThread, FormatsTheClock)
{
    EXPECT_EQ(CountDownThread::hmsText(90061), "1 day 1:01:01");
    EXPECT_EQ(CountDownThread::hmsText(59), "0:00:59");
    EXPECT_EQ(CountDownThread::hmsText(86430), "1 day 0:00:30");
    EXPECT_EQ(CountDownThread::hmsText(2 * 86400 + 10 * 3600), "2 days 10:00:00");
    EXPECT_TRUE(
        CountDownThread::getFormatHelpText().startsWith("Time left must be of the form HHH:MM, where\n"));
}

TEST(CountDownThread, SetTimeLeftShowsAndHidesTheLabels)
{
    QWidget panel;
    auto *title = new QLabel(&panel);
    auto *hms = new QLabel(&panel);
    panel.show();
    CountDownThread cd(false, &panel, title, hms, true);
    EXPECT_FALSE(title->isVisible());

    // The clock runs while the test does: the bounds allow for the time the calls themselves took.
    const qint64 ms = 3 * 3600 * 1000 + 500;
    const qint64 start = Utils::nowMillis();
    cd.setTimeLeft(ms, "Approximate time left to auction resume");
    const qint64 shown = Utils::nowMillis();
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(hms->isVisible());
    EXPECT_EQ(title->text(), "Approximate time left to auction resume");
    QStringList possible; // "3:00:00" unless the call took longer than half a second
    for (qint64 s = ms / 1000; s >= (ms - (shown - start)) / 1000; --s)
        possible.append(CountDownThread::hmsText(s));
    EXPECT_TRUE(possible.contains(hms->text())) << hms->text().toStdString();
    const qint64 left = cd.getTimeLeft();
    EXPECT_GE(left, ms - (Utils::nowMillis() - start));
    EXPECT_LE(left, ms);

    cd.setTimeLeft(0, "caption");
    EXPECT_EQ(title->text(), "caption");
    EXPECT_FALSE(title->isVisible());
    EXPECT_FALSE(hms->isVisible());
    EXPECT_EQ(cd.getTimeLeft(), 0);
    cd.stopThread();
}

TEST(CountDownThread, TimeLeftIsSafeToReadFromAnotherThread)
{
    CountDownThread cd(false, nullptr, nullptr, nullptr, true);
    cd.setTimeLeft(60000, "");
    qint64 seen = -1;
    std::thread t([&] { seen = cd.getTimeLeft(); });
    t.join();
    EXPECT_GT(seen, 0);
    cd.setTimeLeft(-5, "");
    EXPECT_EQ(cd.getTimeLeft(), 0);
    cd.stopThread();
}

TEST(CountDownThread, CustomShowHideDetachesAndReattaches)
{
    QWidget panel;
    auto *title = new QLabel(&panel);
    auto *hms = new QLabel(&panel);
    CountDownThread cd(true, &panel, title, hms, false);
    EXPECT_EQ(title->parentWidget(), nullptr);
    cd.setTimeLeft(10000, "x");
    EXPECT_EQ(title->parentWidget(), &panel);
    EXPECT_EQ(hms->parentWidget(), &panel);
    cd.setTimeLeft(0, "x");
    EXPECT_EQ(hms->parentWidget(), nullptr);
    cd.showComponent(hms); // hand it back so that the panel owns it again
    cd.showComponent(title);
}
