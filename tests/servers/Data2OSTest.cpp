// The queued output side of a relay session over a socket pair: order, the bound, blocks, the end.
#include "Data2OS.h"
#include "Loggable.h"
#include "RelaySocket.h"
#include "UTFFrame.h"

#include <QStringList>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct QuietLog : Loggable
{
    QString clientName() const override { return QStringLiteral("bidder test"); }
    void logMess(const QString &) const override {}
};

struct QueuedOutput : ::testing::Test
{
    int peer = -1;
    std::shared_ptr<RelaySocket> socket;
    std::shared_ptr<QuietLog> log = std::make_shared<QuietLog>();
    RelaySocket *reader = nullptr;
    std::unique_ptr<RelaySocket> readerOwner;

    void SetUp() override
    {
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        socket = std::make_shared<RelaySocket>(fds[0], 512);
        socket->setWriteTimeout(20000);
        readerOwner = std::make_unique<RelaySocket>(fds[1], 65536);
        readerOwner->setIdleTimeout(10000);
        reader = readerOwner.get();
    }
    std::shared_ptr<Data2OS> output(qsizetype bound)
    {
        auto os = std::make_shared<Data2OS>(socket, log, bound);
        os->startIt();
        return os;
    }
    QString read()
    {
        QString text, error;
        return reader->readOneFrame(text, error) == RelaySocket::ReadResult::Frame ? text
                                                                                   : QStringLiteral("<end>");
    }
};

} // namespace

// Frames queued by one thread and flushed from several, with a reader that lets the socket fill up so
// that the writer thread takes over from the flushes: every frame arrives once, in order.
TEST_F(QueuedOutput, OrderHoldsWhoeverFlushes)
{
    auto os = output(64 * 1024 * 1024);
    const int n = 20000;
    std::atomic<int> queued{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> flushers;
    for (int t = 0; t < 3; ++t)
        flushers.emplace_back([&] {
            while (!done.load())
                if (queued.load() > 0)
                    os->flush();
        });
    std::thread producer([&] {
        const QString pad(200, QLatin1Char('p'));
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(os->writeUTF(QString::number(k) + QLatin1Char('|') + pad));
            queued.store(k + 1);
        }
    });
    producer.join();
    os->flush();
    for (int k = 0; k < n; ++k)
        ASSERT_EQ(read().section('|', 0, 0), QString::number(k));
    done.store(true);
    for (auto &t : flushers)
        t.join();
    EXPECT_FALSE(os->hasFailed());
    // The writer settles its accounts just after the reader has had the last bytes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return os->queuedBytes() == 0; }, 10000)) << os->queuedBytes();
}

TEST_F(QueuedOutput, ClientThatDoesNotReadIsDroppedPastTheBound)
{
    auto os = output(4096);
    const QString line(1000, QLatin1Char('x'));
    int taken = 0;
    while (os->writeUTF(line) && taken < 100000) {
        os->flush();
        ++taken;
    }
    EXPECT_TRUE(os->hasFailed());
    EXPECT_TRUE(os->pendingException().contains("bidder test")) << os->pendingException().toStdString();
    EXPECT_TRUE(os->pendingException().contains("does not read"));
    EXPECT_LE(os->queuedBytes(), 4096);
    EXPECT_TRUE(socket->isShutDown()) << "the session's reader is woken";
    EXPECT_FALSE(os->writeUTF("after"));
}

TEST_F(QueuedOutput, OneBlockAtATimeOutsideTheBound)
{
    auto os = output(1024);
    QByteArray block;
    for (int k = 0; k < 20000; ++k)
        UTFFrame::appendFrame(block,
                              QStringLiteral("item ") + QString::number(k) + QString(100, QLatin1Char('b')));
    ASSERT_GT(block.size(), 1024 * 100);
    ASSERT_TRUE(os->writeBlock(block));
    EXPECT_FALSE(os->writeBlock(block)) << "the first is still on its way: the socket pair holds less";
    EXPECT_FALSE(os->hasFailed());
    for (int k = 0; k < 20000; ++k)
        ASSERT_TRUE(read().startsWith(QStringLiteral("item ") + QString::number(k) + QLatin1Char('b')));
    EXPECT_TRUE(os->writeBlock(block)) << "once it is written, the next one is taken";
}

TEST_F(QueuedOutput, EndAfterPendingWritesEverythingThenEnds)
{
    auto os = output(1024 * 1024);
    for (int k = 0; k < 100; ++k)
        ASSERT_TRUE(os->writeUTF(QString::number(k)));
    ASSERT_TRUE(os->writeUTF(QStringLiteral("nbye")));
    os->endAfterPending();
    for (int k = 0; k < 100; ++k)
        ASSERT_EQ(read(), QString::number(k));
    EXPECT_EQ(read(), "nbye");
    EXPECT_EQ(read(), "<end>");
    os->close();
    os->join();
    EXPECT_FALSE(os->isLive());
}
