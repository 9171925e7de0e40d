#include "TimeLeftDialog.h"

#include "CountDownThread.h"
#include "FakeDialogHost.h"
#include "Lot.h"
#include "Opcodes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

struct TimeLeftTest : DialogTest
{
    QPointer<TimeLeftDialog> open()
    {
        auto *dialog = new TimeLeftDialog(host, "Time Left");
        dialog->run();
        return dialog;
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList sent() const
    {
        QStringList out;
        for (const QString &c : host.calls)
            if (c.startsWith("writeToServer("))
                out.append(c.mid(14, c.size() - 15));
        return out;
    }
    static QString request(const char *ms) { return QChar(Opcodes::setTimeLeft) + QString::fromLatin1(ms); }
    void enter(TimeLeftDialog *d, const QString &text)
    {
        d->tfTimeLeft->setText(text);
        QTest::keyClick(d->tfTimeLeft, Qt::Key_Return);
    }
};

} // namespace

TEST_F(TimeLeftTest, LayoutAndTitleBeforeTheStart)
{
    host.model.currLotIdx = -1;
    QPointer<TimeLeftDialog> d = open();
    EXPECT_EQ(d->windowTitle(), "Time Left");
    EXPECT_EQ(d->size(), QSize(300, 210));
    EXPECT_EQ(d->geometry().topLeft(), host.window->pos() + QPoint(150, 100));
    EXPECT_EQ(d->lblTitle->text(), "Approximate time left to scheduled auction start");
    EXPECT_EQ(d->tfTimeLeft->geometry(), QRect(75, 60, 100, 20));
    EXPECT_EQ(d->zeroButton->geometry(), QRect(180, 60, 20, 20));
    EXPECT_EQ(d->doneButton->text(), "No Change");
    EXPECT_FALSE(host.window->isEnabled());
    d->close();
    settle();
}

TEST_F(TimeLeftTest, DurationsAreSentInMilliseconds)
{
    const struct
    {
        const char *typed;
        const char *ms;
    } cases[] = {{"2:30", "9000000"}, {" 45 ", "2700000"}, {"0", "0"}, {"100:05", "360300000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        host.calls.clear();
        QPointer<TimeLeftDialog> d = open();
        enter(d, c.typed);
        EXPECT_EQ(sent(), QStringList{request(c.ms)});
        EXPECT_TRUE(host.window->isEnabled());
        settle();
        EXPECT_TRUE(d.isNull());
    }
    host.calls.clear();
    QPointer<TimeLeftDialog> d = open();
    QTest::mouseClick(d->zeroButton, Qt::LeftButton);
    EXPECT_EQ(sent(), QStringList{request("0")});
    settle();
}

TEST_F(TimeLeftTest, AnInvalidDurationShowsTheFormatHelpAndKeepsTheDialog)
{
    QPointer<TimeLeftDialog> d = open();
    for (const char *bad : {"abc", "1:60", "75", "1:2:3", ":30", ""})
        enter(d, bad);
    QTest::mouseClick(d->helpButton, Qt::LeftButton);
    const QString help = "L" + CountDownThread::getFormatHelpText();
    EXPECT_EQ(host.popups, QStringList(7, help));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(host.window->isEnabled());
    d->close();
    settle();
}

TEST_F(TimeLeftTest, NoChangeAndClosingSendNothingAndEnableTheWindow)
{
    auto lot = std::make_shared<Lot>();
    lot->lotNo = "12";
    host.model.vtLots.append(lot);
    host.model.htLots.insert("12", lot);
    host.model.hasLotList = true;
    host.model.currLotIdx = 0;
    QPointer<TimeLeftDialog> d = open();
    EXPECT_EQ(d->lblTitle->text(), "Approximate time left to auction resume");
    QTest::mouseClick(d->doneButton, Qt::LeftButton);
    EXPECT_TRUE(host.window->isEnabled());
    settle();
    EXPECT_TRUE(d.isNull());
    d = open();
    d->close();
    EXPECT_TRUE(host.window->isEnabled());
    settle();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(TimeLeftTest, StartOpensTheDialogOnTheWindowsThread)
{
    TimeLeftDialog::start(host, "Time Left");
    QPointer<TimeLeftDialog> d;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<TimeLeftDialog *>(w); t && t->isVisible())
                    d = t;
            return !d.isNull();
        },
        10000));
    enter(d, "1:00");
    EXPECT_EQ(sent(), QStringList{request("3600000")});
    settle();
}
