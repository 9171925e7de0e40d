// The real program started with a relay configured whose set-up cannot be completed.
#include "GavelstandProcess.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Named with the start-up runs of the program, which the ThreadSanitizer pass leaves out (it cannot follow a
// test into the process it starts).
TEST(StartupEndToEnd, RelayWithoutTheServerAddressEndsTheProgram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath("run");
    QDir().mkpath(work);
    TestHttpServer web(dir.filePath("www"));
    ASSERT_TRUE(web.start());
    const QString base = web.baseUrl() + "a1/";
    web.putFile("2/AuctionList.txt",
                ("d7[#]7[#]Sale 7[#]2026-12-27 10:00[#]" + base + "[#]NONDEMO").toUtf8());
    // The page names no SERVERIP: the relay cannot tell its bidders where the auction server is.
    web.putFile("a1/auctioneer/index.htm",
                QByteArray("<script>\nvar s = \"[START VAR]\";\nvar serverBasePort = 5522;\n"
                           "var eventNo = \"EV7\";\nvar e = \"[END ALLVAR]\";\n</script>\n"));
    QFile cfg(work + "/qz.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write(("AUCTIONLISTURL=" + web.baseUrl() +
               "2/AuctionList.txt\nBROWSER=/usr/bin/true\n"
               "BASERVER=127.0.0.1:0,BA[001],bapass1\n")
                  .toUtf8());
    cfg.close();
    GavelstandProcess proc(work);
    proc.setEnv("GAVELSTAND_TEST_WAIT_MS", "3000");
    proc.setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    ASSERT_TRUE(proc.run({}));
    EXPECT_EQ(proc.exitCode(), 1) << proc.output().toStdString();
    EXPECT_TRUE(proc.output().contains("MBox [Error]: Cannot determine IP:port of remote Korvantis server."))
        << proc.output().toStdString();
    EXPECT_FALSE(proc.output().contains("bapass1")) << "the bridge auctioneer's password is never shown";
}
