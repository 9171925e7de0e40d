#include "ListSS.h"

#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace {

QString workerItem(int n)
{
    return QStringLiteral("lot ") + QString::fromLatin1(QByteArray::number(n));
}

} // namespace

// The dispatcher thread changes the items while the auctioneer clicks, types and scrolls: nothing may
// crash, no item may be lost or duplicated, and the selection must stay on the item it was put on.
// Both sides do a fixed amount of work and pace each other, so that the changes land between the GUI
// actions however slow the machine is.
TEST(ListSSThreads, ItemsChangedOnAnotherThreadWhileTheAuctioneerScrolls)
{
    constexpr int guiActions = 400;
    constexpr int changesPerAction = 10;
    constexpr int itemChanges = guiActions * changesPerAction;
    // How far (in GUI actions) either side may run ahead of the other.
    constexpr int slack = 4;

    QWidget container;
    container.resize(400, 400);
    auto *list = new ListSS(0, false, false, &container);
    const int ih = list->getItemHeight();
    list->reshape(0, 0, 300, 2 + 10 * ih + 5);
    container.show();
    for (int i = 0; i < 200; ++i)
        list->addItem(workerItem(i));

    std::vector<QString> mirror; // what the worker believes is in the list, in order
    for (int i = 0; i < 200; ++i)
        mirror.push_back(workerItem(i));
    std::atomic<int> guiDone{0};
    std::atomic<int> changesDone{0};

    std::thread worker([&] {
        std::mt19937 rnd(7);
        int next = 200;
        for (int change = 0; change < itemChanges; ++change) {
            while (guiDone.load() < change / changesPerAction - slack)
                std::this_thread::yield();
            const int count = int(mirror.size());
            const int op = int(rnd() % 10);
            if (op < 5 || count < 50) {
                const int where = count == 0 ? 0 : int(rnd() % (count + 1));
                const int index = op == 0 ? 0 : where; // often at the top, like new bids
                const QString text =
                    next % 17 == 0 ? QString(120, QLatin1Char('x')) + workerItem(next) : workerItem(next);
                ++next;
                list->addItem(text, index);
                mirror.insert(mirror.begin() + std::min(index, count), text);
            } else if (op < 9) {
                const int index = int(rnd() % count);
                list->delItem(index);
                mirror.erase(mirror.begin() + index);
            } else {
                const int index = int(rnd() % count);
                const QString text = mirror[size_t(index)] + QStringLiteral("+");
                list->replaceItem(text, index);
                mirror[size_t(index)] = text;
            }
            changesDone.store(change + 1);
        }
    });
    // A failed assertion returns early: the worker is let run to its end and joined first.
    struct Release
    {
        std::thread &worker;
        std::atomic<int> &guiDone;
        ~Release()
        {
            guiDone.store(std::numeric_limits<int>::max());
            if (worker.joinable())
                worker.join();
        }
    } release{worker, guiDone};

    std::mt19937 rnd(11);
    QImage canvas(list->size(), QImage::Format_RGB32);
    QString lastSelected;
    const Qt::Key keys[] = {Qt::Key_Down,   Qt::Key_Up,   Qt::Key_PageDown,
                            Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
    for (int action = 0; action < guiActions; ++action) {
        while (changesDone.load() < (action - slack) * changesPerAction)
            std::this_thread::yield();
        switch (rnd() % 5) {
        case 0:
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 1 + int(rnd() % 10) * ih + ih / 2));
            break;
        case 1:
            QTest::keyClick(list, keys[rnd() % std::size(keys)]);
            break;
        case 2:
            list->verticalBar()->setValue(int(rnd() % 3000));
            break;
        case 3:
            list->horizontalBar()->setValue(int(rnd() % 100));
            break;
        default:
            list->render(&canvas);
            break;
        }
        lastSelected = list->getSelectedItem();
        const int sel = list->getSelectedIndex();
        ASSERT_GE(sel, -1);
        QCoreApplication::processEvents();
        guiDone.store(action + 1);
    }
    worker.join();
    QCoreApplication::processEvents();

    ASSERT_EQ(list->countItems(), int(mirror.size()));
    for (int i = 0; i < int(mirror.size()); ++i)
        ASSERT_EQ(list->getItem(i), mirror[size_t(i)]) << "item " << i;

    // The selection stayed on its item: unchanged while the item lives, gone when it was deleted,
    // on the same row when it was replaced (a replacement appends "+").
    const QString selectedNow = list->getSelectedItem();
    if (lastSelected.isNull()) {
        EXPECT_TRUE(selectedNow.isNull());
    } else if (std::find(mirror.begin(), mirror.end(), lastSelected) != mirror.end()) {
        EXPECT_EQ(selectedNow, lastSelected);
    } else if (!selectedNow.isNull()) {
        ASSERT_TRUE(selectedNow.startsWith(lastSelected)) << selectedNow.toStdString();
        EXPECT_EQ(selectedNow.mid(lastSelected.size()),
                  QString(selectedNow.size() - lastSelected.size(), u'+'));
    }
    const int sel = list->getSelectedIndex();
    EXPECT_LT(sel, list->countItems());

    // The bars agree with the items once the queued refreshes have run.
    const ListSSLayout::View v = list->currentView();
    ASSERT_TRUE(v.hasVsb());
    EXPECT_EQ(list->verticalBar()->maximum(), v.vsbMaximum(list->countItems()));
    EXPECT_EQ(list->verticalBar()->value(), list->getFirstLineShown());
    list->render(&canvas);
}
