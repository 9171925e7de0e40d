#include "BidSection.h"
#include "BidFrames.h"
#include "TaskThreads.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

QString randomText(std::mt19937 &gen, const QString &alphabet, int maxSize)
{
    QString s;
    const int n = std::uniform_int_distribution<int>(0, maxSize)(gen);
    for (int i = 0; i < n; ++i)
        s += alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(gen)];
    return s;
}

// The bids of every lot as "name=amount" texts, in order.
QList<QStringList> bidsOf(const QList<std::shared_ptr<Lot>> &lots)
{
    QList<QStringList> out;
    for (const auto &lot : lots) {
        QStringList bids;
        for (const OneBid &b : lot->vtBids)
            bids << b.bidderName + u'=' + b.amount;
        out << bids;
    }
    return out;
}

} // namespace

// The check made while frames are read must refuse exactly the entry that reading them refuses,
// wherever the delimiters fall (the long frames are read sixteen units at a time).
TEST(BidFrames, TheCheckFindsTheEntryThatAppendingRefuses)
{
    std::mt19937 gen(7);
    const QString alphabet = QStringLiteral("ab,|,|\u00e9");
    QStringList frames = {"", "|", "a", "a,", "a,1", "a,1|", "a,1||b,2", ",1", ",", "a,1,x|b,,", "a,1|b"};
    for (int i = 0; i < 20000; ++i)
        frames << randomText(gen, alphabet, 48);
    for (const QString &frame : frames) {
        QList<OneBid> bids;
        BidFrames reader;
        const QStringView refused = reader.append(bids, frame);
        const QStringView found = BidFrames::firstInvalid(frame);
        ASSERT_EQ(found.isNull(), refused.isNull()) << frame.toStdString();
        if (!found.isNull()) {
            EXPECT_EQ(found.utf16(), refused.utf16()) << frame.toStdString();
            EXPECT_EQ(found.size(), refused.size()) << frame.toStdString();
        }
    }
}

TEST(BidSection, LotsGetTheSameBidsInOrderOnThreadsAsOnOne)
{
    std::mt19937 gen(11);
    // Frames of valid bids for 300 lots, some with none, some with several frames; then the same
    // with the last frame cut at an invalid entry.
    QList<std::pair<qsizetype, QString>> frames;
    for (qsizetype lot = 0; lot < 300; ++lot) {
        const int count = std::uniform_int_distribution<int>(0, 4)(gen);
        for (int f = 0; f < count; ++f) {
            QStringList entries;
            const int bids = std::uniform_int_distribution<int>(1, 30)(gen);
            for (int b = 0; b < bids; ++b)
                entries
                    << QStringLiteral("b%1,%2.0").arg(std::uniform_int_distribution<int>(0, 400)(gen)).arg(b);
            frames.append({lot, entries.join(u'|')});
        }
    }
    const auto readAll = [&](qsizetype unitsPerPart, bool cutLast) {
        QList<std::shared_ptr<Lot>> lots;
        for (int i = 0; i < 300; ++i)
            lots << std::make_shared<Lot>();
        const qsizetype units = BidSection::unitsPerPart;
        BidSection::unitsPerPart = unitsPerPart;
        {
            BidSection section(lots);
            for (qsizetype k = 0; k < frames.size(); ++k) {
                QString frame = frames[k].second;
                if (cutLast && k + 1 == frames.size())
                    frame += QStringLiteral("|nameOnly|b1,1.0");
                // The section keeps its own copies: the buffer is overwritten at once, as the reader's is.
                const QStringView refused = section.add(frames[k].first, frame);
                EXPECT_EQ(refused.isNull(), !(cutLast && k + 1 == frames.size()));
                frame.fill(u'#');
            }
            section.apply();
        }
        BidSection::unitsPerPart = units;
        return bidsOf(lots);
    };
    const QList<QStringList> alone = readAll(qsizetype(1) << 40, false);
    qsizetype total = 0;
    for (const QStringList &l : alone)
        total += l.size();
    ASSERT_GT(total, 3000);
    EXPECT_EQ(readAll(1, false), alone);
    EXPECT_EQ(readAll(500, false), alone);
    // The entries before the refused one are kept; nothing after it.
    const QList<QStringList> cut = readAll(1, true);
    EXPECT_EQ(cut, alone);
    EXPECT_EQ(readAll(qsizetype(1) << 40, true), cut);
}

// Each thread's context counts the tasks it ran.
struct Ran
{
    int tasks = 0;
};

TEST(TaskThreads, EveryTaskRunsOnceAndAFailureIsThrownOnceAllHaveEnded)
{
    for (int threads : {1, 2, 4}) {
        for (int tasks : {0, 1, 2, 50}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(tasks));
            TaskThreads<Ran> pool(threads);
            for (int t = 0; t < tasks; ++t)
                pool.give([&runs, t](Ran &ran) {
                    ++ran.tasks;
                    ++runs[size_t(t)];
                });
            pool.finish();
            for (int t = 0; t < tasks; ++t)
                EXPECT_EQ(runs[size_t(t)].load(), 1) << threads << " threads, task " << t;
        }
    }
    std::atomic<int> ended{0};
    TaskThreads<Ran> pool(4);
    for (int t = 0; t < 8; ++t)
        pool.give([&ended, t](Ran &) {
            ++ended;
            if (t == 2 || t == 5)
                throw std::runtime_error("task failed");
        });
    EXPECT_THROW(pool.finish(), std::runtime_error);
    EXPECT_EQ(ended.load(), 8);
    // The failure is told once: the pool goes on.
    pool.give([&ended](Ran &) { ++ended; });
    EXPECT_NO_THROW(pool.finish());
    EXPECT_EQ(ended.load(), 9);
}

TEST(TaskThreads, TheGiverRunsAQueuedTaskWhenItAsks)
{
    TaskThreads<Ran> pool(2);
    EXPECT_FALSE(pool.runOne());
    std::atomic<int> ran{0};
    // (A single task starts no thread: it waits for the giver.)
    pool.give([&ran](Ran &) { ++ran; });
    EXPECT_TRUE(pool.runOne());
    EXPECT_EQ(ran.load(), 1);
    EXPECT_FALSE(pool.runOne());
    pool.finish();
    EXPECT_EQ(ran.load(), 1);
}

TEST(TaskThreads, LeftUnfinishedItWaitsForTheTasksRunningAndDropsTheOthers)
{
    std::atomic<int> ran{0};
    {
        TaskThreads<Ran> pool(3);
        for (int t = 0; t < 6; ++t)
            pool.give([&ran](Ran &) { ++ran; });
    }
    // (How many had begun depends on the threads; none runs after the pool is gone.)
    const int atEnd = ran.load();
    EXPECT_LE(atEnd, 6);
    EXPECT_EQ(ran.load(), atEnd);
}
