// The rostrum server on its own, over a model without a current lot: the header sent once, the display's
// own requests, and the ends: logout with displays that still have lines queued, a display that stops
// reading, a line too long.
#include "ConnectionManagerRR.h"
#include "Data.h"
#include "RostrumDisplay.h"

#include <QTest>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct RostrumServer : ::testing::Test
{
    Data data{true, true, true, false};
    std::unique_ptr<ConnectionManagerRR> cm;

    void start(bool header, ConnectionManagerRR::Settings s = {})
    {
        cm = std::make_unique<ConnectionManagerRR>(data, header, s);
        ASSERT_EQ(cm->open("127.0.0.1", 0).toStdString(), "");
        cm->start();
    }
    void TearDown() override { cm.reset(); }
    // A display the server serves (it is in the list once its thread has started).
    std::unique_ptr<RostrumDisplay> display()
    {
        const int before = cm->nbClients();
        auto d = std::make_unique<RostrumDisplay>();
        EXPECT_TRUE(d->connect(cm->localPort()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return cm->nbClients() == before + 1; }, 10000));
        return d;
    }
    static std::optional<QByteArray> line(RostrumDisplay &d)
    {
        std::optional<QByteArray> got;
        (void)QTest::qWaitFor(
            [&] {
                d.fill(5);
                got = d.takeLine();
                return got.has_value();
            },
            10000);
        return got;
    }
    // Whether the server closed the connection; what it still had in the socket is read first.
    static bool closed(RostrumDisplay &d)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
            if (!d.fill(50))
                return true;
        return false;
    }
};

const QByteArray header = "HTTP/1.0 200 OK\r\nServer: Korvantis Auctioneer\r\nContent-type: text/plain\r\n"
                          "X-CGI-prog: Pellucor\r\n\r\n";

} // namespace

TEST_F(RostrumServer, HeaderOnceBeforeTheFirstLineAndNothingWithoutACurrentLot)
{
    start(true);
    auto d = display();
    d->fill(50);
    EXPECT_EQ(d->received(), "") << "no current lot: nothing on connect";
    EXPECT_EQ(cm->writeLineToAllClients("12||1,500|K9-101|||0||").toStdString(), "");
    cm->writeLineToAllClients(QString("7||250||7||3|SOLD|") + QChar(0xE9));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            d->fill(5);
            return d->received().count("\r\n") >= 7;
        },
        10000));
    EXPECT_EQ(d->received(), header + "12||1,500|K9-101|||0||\r\n7||250||7||3|SOLD|\xC3\xA9\r\n");
}

TEST_F(RostrumServer, DisplayRequests)
{
    start(false);
    auto d = display();
    ASSERT_TRUE(d->sendLine("x"));
    ASSERT_TRUE(d->sendLine(""));
    ASSERT_TRUE(d->sendLine("F"));
    EXPECT_EQ(line(*d).value_or("<none>"), "") << "F: an empty line";
    EXPECT_EQ(d->received(), "\r\n") << "x and the empty line are ignored";
    ASSERT_TRUE(d->sendLine("m"));
    EXPECT_TRUE(closed(*d));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cm->nbClients() == 0; }, 10000));
    // A line longer than the cap ends the display.
    auto e = display();
    ASSERT_TRUE(e->sendLine(QByteArray(9000, 'F')));
    EXPECT_TRUE(closed(*e));
    EXPECT_EQ(e->received(), "");
}

TEST_F(RostrumServer, LogoutEndsEveryDisplayWithoutWaitingForThem)
{
    ConnectionManagerRR::Settings s;
    s.maxQueuedBytes = 256 * 1024 * 1024;
    s.writeTimeoutMs = 3600 * 1000; // a writer that is blocked stays blocked
    start(false, s);
    auto a = display();
    auto b = display();
    auto stuck = display();
    // Far more than the sockets hold: the display that does not read has its writer blocked.
    const QString big(64 * 1024, QLatin1Char('L'));
    for (int i = 0; i < 600; ++i) {
        cm->writeLineToAllClients(big);
        a->fill(0);
        b->fill(0);
    }
    auto shut = std::async(std::launch::async, [&] { cm->shutDownAllClients(); });
    ASSERT_EQ(shut.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "logout waited";
    auto push = std::async(std::launch::async, [&] { return cm->writeLineToAllClients("after"); });
    ASSERT_EQ(push.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "a push waited";
    EXPECT_EQ(cm->nbClients(), 0);
    EXPECT_TRUE(closed(*a));
    EXPECT_TRUE(closed(*b));
    EXPECT_TRUE(closed(*stuck));
}

TEST_F(RostrumServer, DisplayThatStopsReadingIsDroppedOthersKeepTheirLines)
{
    ConnectionManagerRR::Settings s;
    s.maxQueuedBytes = 64 * 1024;
    start(false, s);
    auto reader = display();
    auto stuck = display();
    const QString big(16 * 1024, QLatin1Char('L'));
    int sent = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (int i = 0; i < 8; ++i, ++sent)
                cm->writeLineToAllClients(big);
            reader->fill(0);
            return cm->nbClients() == 1;
        },
        20000));
    cm->writeLineToAllClients("last");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reader->fill(5);
            return reader->received().endsWith("last\r\n");
        },
        10000));
    EXPECT_EQ(reader->received().count("\r\n"), sent + 1) << "every line, none lost";
    EXPECT_TRUE(closed(*stuck)) << "the display that stopped reading is closed";
}
