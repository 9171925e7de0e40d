// Runs the real program against a real HTTP server and checks what it says, shows and answers.
#include "AucUtils.h"
#include "GavelstandProcess.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <asio.hpp>
#include <gtest/gtest.h>

namespace {

const char *fullPage = R"(<html><head><script>
// page header, not part of the block
var startVar = "[START VAR]";
var increments = new Array(1, 2.5, 5); // the increment steps
var defaultDemoName = "demo7";
var defaultDemoPwd = "S3cretPw";
var showNBPLABEL = "YES";
var showBidOnBehalf = "no";
var confirmUndo = "NO";
var confirmDeleteOffer = "yes";
var remindWelcomeMessages = "NO";
var groupNbLotsToShow = 40;
var allowBidderChange = "YES";
var allowVideoNumberSelection = "YES";
var screenSetUp = "wide";
var serverIP = "127.0.0.1"; // preload host
var serverBasePort = 5522; // base port
var remAuthEnabled = "YES";
var remMBAuthEnabled = "NO";
var useOffers = "NO";
var useCreditLimit = "YES";
var isNumericBidder = "YES";
var useRandomPort = "Y";
var eventNo = "EV42";
var iBufferSize = 65536;
var oBufferSize = 4096;
var isDemoYesNo = "YES";
var echoInterval = 0;
var echoTimeout = 30000;
var endVar = "[END VAR]";
var endAll = "[END ALLVAR]";
var eventNo = "NOT-THIS-ONE";
</script></head></html>
)";

QString page(const QString &eventNo)
{
    return QStringLiteral(
               "<script>\nvar s = \"[START VAR]\";\nvar serverBasePort = 5522;\nvar eventNo = \"") +
           eventNo + QStringLiteral("\";\nvar e = \"[END ALLVAR]\";\n</script>\n");
}

class StartupEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = dir.filePath("run");
        QDir().mkpath(work);
        server = std::make_unique<TestHttpServer>(dir.filePath("www"));
        ASSERT_TRUE(server->start());
        proc = std::make_unique<GavelstandProcess>(work);
    }
    QString base(const QString &auction = "a1") const { return server->baseUrl() + auction + "/"; }
    void writeConfig(const QStringList &lines, const QString &name = "qz.cfg")
    {
        QFile f(work + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join("\n").toUtf8() + "\n");
    }
    QStringList standardConfig() const
    {
        return {"AUCTIONLISTURL=" + server->baseUrl() + "2/AuctionList.txt", "BROWSER=/usr/bin/true"};
    }
    void publishList(const QStringList &lines)
    {
        server->putFile("2/AuctionList.txt", lines.join("\n").toUtf8());
    }
    QString listLine(const QString &eventNo, const QString &auction) const
    {
        return "dir" + eventNo + "[#]" + eventNo + "[#]Sale " + eventNo + "[#]2026-12-27 10:00[#]" +
               base(auction) + "[#]NONDEMO";
    }
    bool run(const QStringList &args = {}, int timeoutMs = 60000)
    {
        for (const QString &old : QDir(work).entryList({"syslog_*.txt"}, QDir::Files))
            QFile::remove(work + "/" + old);
        const bool ended = proc->run(args, timeoutMs);
        out = proc->output();
        const QStringList logs = QDir(work).entryList({"syslog_*.txt"}, QDir::Files);
        log = QString();
        if (logs.size() == 1) {
            QFile f(work + "/" + logs.first());
            if (f.open(QIODevice::ReadOnly))
                log = QString::fromUtf8(f.readAll());
        }
        logCount = int(logs.size());
        return ended;
    }
    // The text of the box titled title that the run showed, up to the next box or the end.
    bool showed(const QString &title, const QString &text) const
    {
        return out.contains("MBox [" + title + "]: " + text);
    }

    QTemporaryDir dir;
    QString work;
    std::unique_ptr<TestHttpServer> server;
    std::unique_ptr<GavelstandProcess> proc;
    QString out;
    QString log; // the run log file of the last run
    int logCount = 0;
};

} // namespace

TEST_F(StartupEndToEnd, CommandLine)
{
    writeConfig({"AUCTIONLISTURL=http://127.0.0.1:1/x.txt"}, "other.cfg");
    struct Case
    {
        QStringList args;
        int status;
        QString title;
    } cases[] = {
        {{"/help"}, 0, ""},
        {{"/HELP"}, 0, ""},
        {{"/help", "other.cfg"}, 0, ""},
        {{"other.cfg", "/Help"}, 0, ""},
        {{"/help", "/help"}, 1, "Error"},
        {{"a.cfg", "b.cfg"}, 1, "Error"},
        {{"/help", "a.cfg", "b.cfg"}, 1, "Error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ASSERT_TRUE(run(c.args));
        EXPECT_EQ(proc->exitCode(), c.status);
        EXPECT_TRUE(showed(c.title, AucUtils::explainParams)) << out.toStdString();
        EXPECT_FALSE(out.contains("Obtaining the list")) << "the program ends at the box";
        EXPECT_EQ(logCount, 1) << "one run log per run";
        EXPECT_TRUE(log.contains("MBox [" + c.title + "]: " + AucUtils::explainParams)) << log.toStdString();
    }
}

TEST_F(StartupEndToEnd, MissingDefaultConfigurationFile)
{
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(showed("Error", "Error reading configuration file qz.cfg: ")) << out.toStdString();
}

TEST_F(StartupEndToEnd, ConfigurationRefusalsEndWithTheHelp)
{
    struct Case
    {
        QString line;
        QString message;
    } cases[] = {
        {"AUCTIONLISTURL=ftp://h/x.txt",
         "The AUCTIONLISTURL parameter must start with \"http://\" and end with a file name."},
        {"KVTURL=http://host/dir/page.htm",
         "The KVTURL parameter must start with \"http://\" and end with \"/\"."},
        {"ROBOTBIDDER=", "Invalid number specified in parameter ROBOTBIDDER: ROBOTBIDDER="},
        {"AUCSERVER=127.0.0.1:70000", "The AUCSERVER parameter is invalid."},
        {"FOO=1", "Invalid parameter: FOO=1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeConfig({"; a comment", "", "BROWSER=/usr/bin/true", c.line, "NOT-EVEN-READ"});
        ASSERT_TRUE(run());
        EXPECT_EQ(proc->exitCode(), 1);
        EXPECT_TRUE(showed("Error", c.message + "\n\n" + AucUtils::explainParams)) << out.toStdString();
    }
}

TEST_F(StartupEndToEnd, MissingListFallsBackToConfiguredUrls)
{
    // No list published; the commented line still counts, and so does the refused-looking page address.
    writeConfig(standardConfig() + QStringList{";KVTURL=" + base("c1"), "KVTURL=" + base("a1")});
    server->putFile("a1/auctioneer/index.htm", page("EV1").toUtf8());
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "1");
    proc->setEnv("GAVELSTAND_TEST_CLOSE", "1");
    ASSERT_TRUE(run());
    EXPECT_TRUE(
        showed("Error", "Sorry there was a problem obtaining the list of available auctions from the remote "
                        "file.\nError reading file " +
                            server->baseUrl() + "2/AuctionList.txt:\nCannot get URLConnection/InputStream: "))
        << out.toStdString();
    EXPECT_TRUE(
        out.contains("Now trying to list the KVT server base URL from the local configuration file."));
    EXPECT_TRUE(
        out.contains("Auction chooser: Korvantis server base URLs\n" + base("c1") + "\n" + base("a1") + "\n"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Page parameters read from " + base("a1") + "auctioneer/index.htm"));
    EXPECT_EQ(proc->exitCode(), 0) << "closing the window ends the program";
}

TEST_F(StartupEndToEnd, MissingListWithoutUrlsEnds)
{
    writeConfig(standardConfig());
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(showed("Error", "Sorry no KVT server base URL could be found in the configuration file."))
        << out.toStdString();
}

TEST_F(StartupEndToEnd, OneBadLineRefusesTheWholeList)
{
    writeConfig(standardConfig() + QStringList{"KVTURL=" + base("a1")});
    publishList({listLine("7", "a1"), "d[#]8[#]T[#]D[#][#]demo"});
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0"); // then no page there: the run ends
    ASSERT_TRUE(run());
    EXPECT_TRUE(out.contains("File " + server->baseUrl() +
                             "2/AuctionList.txt does not exist or contains invalid data."))
        << out.toStdString();
    EXPECT_TRUE(out.contains("Auction chooser: Korvantis server base URLs\n" + base("a1")));
    EXPECT_FALSE(out.contains("Auction chooser: Event Number"));
}

TEST_F(StartupEndToEnd, EmptyListIsRefused)
{
    writeConfig(standardConfig());
    publishList({});
    ASSERT_TRUE(run());
    EXPECT_TRUE(out.contains("The available auction list is empty.")) << out.toStdString();
    EXPECT_EQ(proc->exitCode(), 1);
}

TEST_F(StartupEndToEnd, ChosenAuctionGivesEveryPageParameter)
{
    writeConfig(standardConfig());
    publishList({listLine("7", "a1"), listLine("123456789", "a2")});
    server->putFile("a2/auctioneer/index.htm", fullPage);
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "1");
    proc->setEnv("GAVELSTAND_TEST_CLOSE", "1");
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(
        out.contains("Auction chooser: Event Number: Auction Title, Auction Date-Time, KVT Server base URL\n"
                     "      7: Sale 7  2026-12-27 10:00  " +
                     base("a1") + "\n1234567: Sale 123456789  2026-12-27 10:00  " + base("a2") + "\n"))
        << out.toStdString();
    EXPECT_TRUE(server->requestedPaths().contains("/a2/auctioneer/index.htm"));
    EXPECT_FALSE(server->requestedPaths().contains("/a1/auctioneer/index.htm"));

    const QString stars(75, '*');
    const QStringList expected = {
        "",
        stars,
        "Parameters",
        stars,
        "REMAUTH=YES",
        "USECREDITLIMIT=YES",
        "USEOFFERS=NO",
        "CONFIRM_UNDO=NO",
        "CONFIRM_DELETE_OFFER=yes",
        "SHOWBIDONBEHALF=no",
        "ISNUMERICBIDDER=YES",
        "RANDPORT missing, assuming value=YES",
        "SHOWNBPLABEL=YES",
        "BROWSER=Not used by the stand-alone Gavelstand console.",
        "ISDEMO=YES",
        "ZIPAS=YES",
        "REMINDWELCOME=NO",
        "GROUPNBLOTSTOSHOW=40",
        "ALLOW_BIDDER_CHANGE=YES",
        "ALLOW_VIDEO_NUMBER_SELECTION=YES",
        "SCREEN_SETUP=wide",
        "DEFAULTDEMONAME=demo7",
        "DEFAULTDEMOPWD=****",
        "EVENTNO=EV42",
        "ECHOINTERVAL=0",
        "ECHOTIMEOUT=30000",
        "LOCATION=" + base("a2") + "auctioneer/applet.htm",
        "SERVERHOST missing, assuming value=127.0.0.1",
        "SERVERIP=127.0.0.1",
        "SERVERBASEPORT=5522",
        "IBUFFSIZE=65536",
        "OBUFFSIZE=4096",
        "",
        "Increments Table contains the following 3 entries:",
        "   1: 1",
        "   2: 2.5",
        "   3: 5",
        stars,
    };
    EXPECT_TRUE(out.contains(expected.join('\n') + '\n')) << out.toStdString();
    EXPECT_FALSE(out.contains("S3cretPw")) << "the demo password never reaches the log";
    EXPECT_TRUE(log.contains(expected.join('\n') + '\n')) << log.toStdString();
    EXPECT_FALSE(log.contains("S3cretPw"));
    EXPECT_FALSE(out.contains("NOT-THIS-ONE"));
}

TEST_F(StartupEndToEnd, PageWithoutMarkerEnds)
{
    writeConfig(standardConfig());
    publishList({listLine("7", "a1")});
    server->putFile("a1/auctioneer/index.htm", "<html>var eventNo = \"7\";</html>");
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(
        showed("Error", "Error reading file " + base("a1") +
                            "auctioneer/index.htm\nFile does not exist or does not contain required variable "
                            "definitions."))
        << out.toStdString();
}

TEST_F(StartupEndToEnd, MissingPageEnds)
{
    writeConfig(standardConfig());
    publishList({listLine("7", "a1")});
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(showed("Error", "Error reading file " + base("a1") +
                                    "auctioneer/index.htm:\nCannot get URLConnection/InputStream: "))
        << out.toStdString();
}

TEST_F(StartupEndToEnd, UnsafeEventNumberEnds)
{
    writeConfig(standardConfig());
    publishList({listLine("7", "a1")});
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    for (const char *eventNo : {"../../etc", "a/b", "a\\b", "/abs", "..", "  ", "C:evt"}) {
        SCOPED_TRACE(eventNo);
        server->putFile("a1/auctioneer/index.htm", page(QString::fromUtf8(eventNo)).toUtf8());
        ASSERT_TRUE(run());
        EXPECT_EQ(proc->exitCode(), 1);
        EXPECT_TRUE(out.contains("MBox [Error]: The event number \"")) << out.toStdString();
        EXPECT_TRUE(out.contains("cannot name a local folder"));
    }
}

TEST_F(StartupEndToEnd, MissingBrowserEndsAfterThePage)
{
    writeConfig({"AUCTIONLISTURL=" + server->baseUrl() + "2/AuctionList.txt"});
    publishList({listLine("7", "a1")});
    server->putFile("a1/auctioneer/index.htm", page("EV1").toUtf8());
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(showed("Error", "BROWSER parameter not specified.\n\n" + AucUtils::explainParams))
        << out.toStdString();
}

TEST_F(StartupEndToEnd, SilentServerTimesOutEveryTry)
{
    // The server accepts and never answers: three tries of the (shortened) wait each, for the list and
    // then for the page of the configured server.
    proc->setEnv("GAVELSTAND_TEST_WAIT_MS", "400");
    writeConfig(standardConfig() + QStringList{"KVTURL=" + base("a1")});
    server->setHanging(true);
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    ASSERT_TRUE(run());
    // A try can give up before the server has read its request: wait for all six to be seen.
    const auto seen = [&](const QString &path) { return server->requestedPaths().count(path); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return seen("/2/AuctionList.txt") >= 3 && seen("/a1/auctioneer/index.htm") >= 3; }, 20000));
    server->setHanging(false);
    EXPECT_EQ(proc->exitCode(), 1);
    EXPECT_TRUE(out.contains("please wait... trial 2\n")) << out.toStdString();
    EXPECT_TRUE(out.contains("please wait... trial 3\n"));
    EXPECT_FALSE(out.contains("trial 4"));
    EXPECT_TRUE(showed("Error",
                       "Sorry there was a problem obtaining the list of available auctions from the remote "
                       "file.\nCannot connect to web server: timeout. Please retry later.\n\n"));
    EXPECT_EQ(out.count("Reading parameters from \n" + base("a1") + "auctioneer/index.htm\n"), 3);
    EXPECT_TRUE(showed("Error", "Cannot connect to web server: timeout. Please retry later.\n"
                                "MBox") ||
                out.endsWith("MBox [Error]: Cannot connect to web server: timeout. Please retry later.\n"))
        << out.toStdString();
    EXPECT_EQ(server->requestedPaths().count("/2/AuctionList.txt"), 3);
    EXPECT_EQ(server->requestedPaths().count("/a1/auctioneer/index.htm"), 3);
}

// The status lines of the start-up go to the run log; a configured rostrum server starts, and one that
// cannot listen ends the start-up with status 1 and the reason.
TEST_F(StartupEndToEnd, StatusLinesAndTheRostrumServer)
{
    asio::io_context ctx;
    asio::ip::tcp::acceptor busy(ctx, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int busyPort = busy.local_endpoint().port();
    int freePort;
    {
        asio::ip::tcp::acceptor probe(ctx, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        freePort = probe.local_endpoint().port();
    }
    publishList({listLine("7", "a1")});
    server->putFile("a1/auctioneer/index.htm", fullPage);
    proc->setEnv("GAVELSTAND_TEST_CHOOSE", "0");
    proc->setEnv("GAVELSTAND_TEST_CLOSE", "1");

    writeConfig(standardConfig() << "AUCSERVER=127.0.0.1:" + QString::number(freePort) << "HTTPHEADER");
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 0) << out.toStdString();
    // Other threads (the sound loader) may print between two status lines.
    const QStringList lines = log.split('\n');
    EXPECT_TRUE(lines.contains("Reading parameters from ")) << log.toStdString();
    EXPECT_TRUE(lines.contains(base("a1") + "auctioneer/index.htm"));
    EXPECT_TRUE(lines.contains("Configuring to be Server for Rostrum clients at"));
    EXPECT_TRUE(lines.contains("127.0.0.1:" + QString::number(freePort)));
    EXPECT_FALSE(log.contains("Cannot create ConnectionManagerRR"));

    writeConfig(standardConfig() << "AUCSERVER=127.0.0.1:" + QString::number(busyPort));
    ASSERT_TRUE(run());
    EXPECT_EQ(proc->exitCode(), 1) << out.toStdString();
    EXPECT_TRUE(showed("Error", "Cannot create ConnectionManagerRR at IP:port 127.0.0.1:" +
                                    QString::number(busyPort) + ". Address already in use"))
        << out.toStdString();
}
