#pragma once

#include "TestConsole.h"

#include <gtest/gtest.h>

// The session tests' console and server: a stand-in main window running the real login screen and session
// threads against the in-process test auction server.

const QStringList kItems{"lot 1", "lot 2", "lot 3"};

struct Session : ::testing::Test
{
    TestAuctionServer server;
    std::unique_ptr<TestConsole> console;

    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        server.setAuctionState(TestConsole::state(-1, kItems));
        console = std::make_unique<TestConsole>();
    }
    void TearDown() override
    {
        console.reset();
        server.stop();
    }
    // Logs in and waits until the first Auction State has been dispatched.
    void loginToState()
    {
        console->startLogin(server);
        ASSERT_TRUE(console->waitForDispatch('t')) << console->popups.join(" / ").toStdString();
        ASSERT_TRUE(received(";"));
    }
    // Waits for a frame from the console while the GUI thread keeps running.
    bool received(const QString &prefix)
    {
        return TestConsole::waitFor([&] {
            const QStringList got = server.received();
            for (const QString &f : got)
                if (f.startsWith(prefix))
                    return true;
            return false;
        });
    }
    QStringList codes() const
    {
        QStringList out;
        for (const auto &d : console->dispatched)
            out << QString(d.code) + d.data;
        return out;
    }
};
