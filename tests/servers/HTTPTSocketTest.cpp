// A virtual connection of the tunnel on its own: the queues of both directions with their bounds, the
// reader that wakes on data, and the sequence handling that makes a repeated request harmless.
#include "HTTPTSocket.h"
#include "HTTPTInputStream.h"
#include "HTTPTOutputStream.h"
#include "HTTPTServerSocket.h"

#include <QSet>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using W = HTTPTOutputStream::WriteResult;

HTTPTSettings small()
{
    HTTPTSettings s;
    s.maxContentLength = 8; // a reply carries at most 7 bytes
    s.maxQueuedOutputBytes = 20;
    s.maxQueuedInputBytes = 10;
    s.noDataTimeoutMs = 3600 * 1000;
    return s;
}

QByteArray reading(HTTPTSocket &s, const QString &seq)
{
    return s.read(seq).value_or("<ended>");
}

} // namespace

TEST(TunnelOutput, ReadsTakeTheOldestBytesAcrossWritesUpToTheLimit)
{
    HTTPTOutputStream os(1000);
    EXPECT_EQ(os.write("abc"), W::Queued);
    EXPECT_EQ(os.write("defgh"), W::Queued);
    EXPECT_EQ(os.write(""), W::Queued);
    EXPECT_EQ(os.getAllBytes(6), "abcdef");
    EXPECT_EQ(os.totSize(), 2);
    EXPECT_EQ(os.getAllBytes(6), "gh");
    EXPECT_EQ(os.getAllBytes(6), "");
    // A closed stream refuses writes and still gives what it holds.
    EXPECT_EQ(os.write("xy"), W::Queued);
    os.close();
    EXPECT_EQ(os.write("z"), W::Closed);
    EXPECT_EQ(os.getAllBytes(6), "xy");
}

TEST(TunnelOutput, BoundRefusesWritesAndBlocksLieOutsideIt)
{
    HTTPTOutputStream os(10);
    EXPECT_EQ(os.write("12345678"), W::Queued);
    EXPECT_EQ(os.write("abc"), W::Full) << "11 bytes would wait";
    EXPECT_EQ(os.writeBlock(QByteArray(100, 'B')), W::Queued) << "a whole Auction State";
    EXPECT_EQ(os.writeBlock("C"), W::BlockPending) << "one block at a time";
    EXPECT_EQ(os.write("ab"), W::Queued) << "the block does not count against the bound";
    EXPECT_EQ(os.getAllBytes(50).size(), 50);
    EXPECT_EQ(os.writeBlock("C"), W::BlockPending) << "part of the block still waits";
    EXPECT_EQ(os.getAllBytes(1000).size(), 60);
    EXPECT_EQ(os.writeBlock("C"), W::Queued);
    os.discard();
    EXPECT_EQ(os.totSize(), 0);
    EXPECT_EQ(os.write("a"), W::Closed);
}

TEST(TunnelInput, TheReaderWakesWhenDataArrivesAndEndsWhenClosed)
{
    HTTPTInputStream is(3600 * 1000, 100); // an hour without data before the reader gives up
    auto reader = std::async(std::launch::async, [&] {
        char buf[5];
        QString error;
        const bool ok = is.readBytes(buf, 5, error);
        return ok ? QString::fromLatin1(buf, 5) : "<" + error + ">";
    });
    EXPECT_EQ(is.enqueueByteArray("ab"), HTTPTInputStream::EnqueueResult::Queued);
    EXPECT_EQ(is.enqueueByteArray("cdef"), HTTPTInputStream::EnqueueResult::Queued);
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(reader.get().toStdString(), "abcde");
    EXPECT_EQ(is.available(), 1);
    EXPECT_EQ(is.enqueueByteArray(QByteArray(100, 'x')), HTTPTInputStream::EnqueueResult::Full);

    auto blocked = std::async(std::launch::async, [&] {
        char buf[2];
        QString error;
        return is.readBytes(buf, 2, error) ? QString("<read>") : error;
    });
    is.close();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(blocked.get().toStdString(), "HTTPTInputStream is closed");
    EXPECT_EQ(is.enqueueByteArray("late"), HTTPTInputStream::EnqueueResult::Queued) << "dropped quietly";
}

TEST(TunnelInput, NoDataTimeOutText)
{
    HTTPTInputStream is(1000, 100);
    char b;
    QString error;
    EXPECT_FALSE(is.readBytes(&b, 1, error));
    EXPECT_EQ(error.toStdString(), "HTTPTInputStream timeout of 1 seconds exceeded.");
}

// A lost reply makes the client send its request again with the same sequence text.
TEST(TunnelSequences, RepeatedReadGetsTheSameBytesAgain)
{
    HTTPTSocket s("h", "127.0.0.1", 1, "127.0.0.1", 2, small());
    ASSERT_EQ(s.getOutputStream().write("0123456789"), W::Queued);
    EXPECT_EQ(reading(s, "1"), QByteArray("\x02"
                                          "0123456"));
    EXPECT_EQ(reading(s, "1"), QByteArray("\x02"
                                          "0123456"))
        << "the reply that was lost, again";
    EXPECT_EQ(reading(s, "2"), QByteArray("\x02"
                                          "789"));
    EXPECT_EQ(reading(s, "3"), QByteArray(1, '\x00'));
    ASSERT_EQ(s.getOutputStream().write("ab"), W::Queued);
    EXPECT_EQ(reading(s, "3"), QByteArray(1, '\x00')) << "a repeat, even though bytes have come";
    EXPECT_EQ(reading(s, "4"), QByteArray("\x02"
                                          "ab"));
    // A client that sends no sequence text is never answered from the last reply.
    ASSERT_EQ(s.getOutputStream().write("c"), W::Queued);
    EXPECT_EQ(reading(s, ""), QByteArray("\x02"
                                         "c"));
    ASSERT_EQ(s.getOutputStream().write("d"), W::Queued);
    EXPECT_EQ(reading(s, ""), QByteArray("\x02"
                                         "d"));
}

TEST(TunnelSequences, RepeatedWriteIsAcknowledgedAndNotAppliedTwice)
{
    HTTPTSocket s("h", "127.0.0.1", 1, "127.0.0.1", 2, small());
    using R = HTTPTSocket::WriteResult;
    EXPECT_EQ(s.write("7", "bid"), R::Applied);
    EXPECT_EQ(s.write("7", "bid"), R::Repeated);
    EXPECT_EQ(s.getInputStream().available(), 3);
    EXPECT_EQ(s.write("8", "0123456789"), R::Full) << "10 more bytes would wait";
    EXPECT_EQ(s.getInputStream().available(), 3);
    char buf[3];
    QString error;
    ASSERT_TRUE(s.readBytes(buf, 3, error));
    EXPECT_EQ(s.write("8", "0123456789"), R::Applied) << "the refused write is applied when sent again";
    EXPECT_EQ(s.getInputStream().available(), 10);
    EXPECT_EQ(s.write("", "x"), R::Full) << "the bound holds";
}

TEST(TunnelSequences, AfterTheSessionTheClientReadsWhatIsLeftThenLearnsItEnded)
{
    HTTPTSocket s("h", "127.0.0.1", 1, "127.0.0.1", 2, small());
    ASSERT_EQ(s.getOutputStream().write("bye"), W::Queued);
    s.shutdown();
    EXPECT_TRUE(s.isShutDown());
    char b;
    QString error;
    EXPECT_FALSE(s.readBytes(&b, 1, error)) << "the session's reader ends";
    EXPECT_EQ(s.write("1", "bid"), HTTPTSocket::WriteResult::Closed) << "not acknowledged: nobody reads it";
    const QByteArray bye = QByteArray("\x02") + "bye";
    EXPECT_EQ(reading(s, "1"), bye) << "the last message can still be read";
    EXPECT_EQ(reading(s, "1"), bye) << "and read again";
    EXPECT_EQ(reading(s, "2"), "<ended>");
    EXPECT_FALSE(s.hasTimedOut());
    ASSERT_EQ(s.getOutputStream().write("more"), W::Closed);
    s.drop();
    EXPECT_TRUE(s.hasTimedOut());
    EXPECT_EQ(s.getOutputStream().totSize(), 0);
}

// Handles are not a count: 128 bits from the system's generator, never repeated.
TEST(TunnelHandles, UnguessableAndDistinct)
{
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString h = HTTPTServerSocket::newHandle();
        ASSERT_FALSE(seen.contains(h));
        seen.insert(h);
        for (const QChar c : h)
            ASSERT_TRUE(c.isDigit()) << h.toStdString();
        ASSERT_LE(h.size(), 39);
    }
    // Every one of the 128 bits is seen both set and clear: a count, a clock or a narrower
    // generator would leave high bits fixed. Chance of a false failure: 2^-1992.
    unsigned __int128 anySet = 0, allSet = ~static_cast<unsigned __int128>(0);
    for (const QString &h : seen) {
        unsigned __int128 v = 0;
        for (const QChar c : h)
            v = v * 10 + unsigned(c.digitValue());
        anySet |= v;
        allSet &= v;
    }
    EXPECT_TRUE(anySet == ~static_cast<unsigned __int128>(0)) << "some bit never set";
    EXPECT_TRUE(allSet == 0) << "some bit always set";
}
