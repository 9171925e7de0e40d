#pragma once

#include "BidderClient.h"
#include "BridgeAuc.h"
#include "Data.h"
#include "RelayHost.h"
#include "RelayServerScript.h"
#include "SampleBidderPage.h"
#include "TestHttpServer.h"

#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// The console as the relay sees it, for tests: a model, a session that records every frame written to the
// server and may answer it at once (as a RelayServerScript would, through processDataFromServer).
class FakeRelayHost : public RelayHost
{
public:
    explicit FakeRelayHost(bool useOffers = true) : data(true, true, useOffers, false) {}

    Data data;
    std::atomic<bool> ready{true};
    std::atomic<bool> writesFail{false};
    // Called with every frame written, on the writer's thread, after it was recorded.
    std::function<void(const QString &)> onWrite;

    Data &relayData() override { return data; }
    bool sessionReady() const override { return ready.load(); }
    bool writeToServer(const QString &message) override
    {
        {
            std::lock_guard lock(mutex);
            sent.append(message);
        }
        changed.notify_all();
        if (onWrite)
            onWrite(message);
        return !writesFail.load();
    }
    QStringList written() const
    {
        std::lock_guard lock(mutex);
        return sent;
    }
    // Waits for a written frame that satisfies pred; "" after the time-out.
    QString waitFor(const std::function<bool(const QString &)> &pred, int ms = 10000) const
    {
        std::unique_lock lock(mutex);
        QString found;
        changed.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const QString &f : sent)
                if (pred(f)) {
                    found = f;
                    return true;
                }
            return false;
        });
        return found;
    }
    int count(const std::function<bool(const QString &)> &pred) const
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const QString &f : sent)
            n += pred(f);
        return n;
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QStringList sent;
};

inline const QChar kEnvelope(0x9E);
inline const QChar kLogin(0x9F);

// The envelope forms of the console's side.
inline QString relayed(const QString &name, const QString &message)
{
    return QString(kEnvelope) + QLatin1Char('0') + name + QLatin1Char('|') + message;
}
inline bool isLoginRequest(const QString &f)
{
    return f.size() > 2 && f.at(0) == kEnvelope && f.at(1) == kLogin;
}
inline QString loginRequestName(const QString &f)
{
    return f.mid(2, f.indexOf(QLatin1Char('|')) - 2);
}

// A relay on 127.0.0.1 with a system-chosen port, ready to work, over a FakeRelayHost whose server side
// answers logins through a RelayServerScript. Time-outs are short where a test waits for them.
struct RelayFixture : ::testing::Test
{
    QTemporaryDir dir;
    TestHttpServer web{dir.filePath("www")};
    FakeRelayHost host;
    RelayServerScript script;
    std::unique_ptr<BridgeAuc> relay;
    BridgeAuc::Config cfg;
    bool answerLogins = true;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(web.start());
        web.putFile("bidder/index.htm", sampleBidderPage().toUtf8());
        cfg.address = "127.0.0.1";
        cfg.port = 0;
        cfg.eventNo = "EV1";
        cfg.remoteKVTIP = "10.1.2.3";
        cfg.remoteKVTPort = 4000;
        cfg.serverBaseURL = web.baseUrl();
        cfg.bidderPageTarget = dir.filePath("bidder/index.htm");
        {
            auto lock = host.data.lock();
            host.data.currLotIdx = -1;
        }
        // The server's side: every envelope goes to the script, its answers come back at once.
        host.onWrite = [this](const QString &frame) {
            if (!answerLogins || frame.isEmpty() || frame.at(0) != kEnvelope)
                return;
            for (const QString &a : script.answer(frame))
                relay->processDataFromServer(a);
        };
    }
    void TearDown() override
    {
        relay.reset();
        web.stop();
    }
    // Starts the relay with cfg (change it first) and makes it ready.
    void startRelay()
    {
        relay = std::make_unique<BridgeAuc>(host, cfg);
        ASSERT_EQ(relay->start(), "");
        relay->instantiateRemAuth();
        ASSERT_TRUE(relay->readyToWork());
    }
    int port() const { return relay->listeningPort(); }
    // A bidder that did the hand-off and logged in; its answer is checked.
    std::unique_ptr<BidderClient> loggedIn(const QString &name)
    {
        auto c = std::make_unique<BidderClient>();
        EXPECT_TRUE(c->handOff(port()));
        const auto answer = c->login(name, "pw" + name, "EV1");
        EXPECT_EQ(answer.value_or("<none>"), "A" + name + "|");
        EXPECT_TRUE(waitFor([&] { return relay->bidderNames().contains(name); }));
        return c;
    }
    static bool waitFor(const std::function<bool()> &pred, int ms = 10000)
    {
        return QTest::qWaitFor(pred, ms);
    }
};
