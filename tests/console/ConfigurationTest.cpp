#include "AucUtils.h"
#include "AuctioneerApplet.h"
#include "Utils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Env
{
    AuctioneerApplet applet;
    AucUtils env{&applet};
};

} // namespace

TEST(Configuration, EveryKeyAndItsRefusal)
{
    struct Case
    {
        QString line;
        QString answer;
    } cases[] = {
        {"AUCTIONLISTURL=http://h.example/2/AuctionList.txt", ""},
        {"AuctionListURL=HTTP://h.example/x.txt", ""},
        {"AUCTIONLISTURL=http://h.example/2/",
         "The AUCTIONLISTURL parameter must start with \"http://\" and end with a file name."},
        {"AUCTIONLISTURL=https://h.example/x.txt",
         "The AUCTIONLISTURL parameter must start with \"http://\" and end with a file name."},
        {"AUCTIONLISTURL=http://[bad/x.txt",
         "The AUCTIONLISTURL parameter specifies an invalid URL: http://[bad/x.txt"},
        {"AUCTIONLISTURL=", "Invalid parameter: AUCTIONLISTURL="},
        {"KVTURL=http://host/dir/", ""},
        {"KVTURL=http://host/dir/page.htm",
         "The KVTURL parameter must start with \"http://\" and end with \"/\"."},
        {"KVTURL=http://[x/", "The KVTURL parameter specifies an invalid URL: http://[x/"},
        {"KVTURL=", "Invalid parameter: KVTURL="},
        {"BROWSER=\"/opt/my browser/run\"", ""},
        {"BROWSER=", "Invalid parameter: BROWSER="},
        {"LOCAL_IMG_NO_FLUSH", ""},
        {"nozipas", ""},
        {"NOZIPAS=1", "Invalid parameter: NOZIPAS=1"},
        {"IMGMGRDF=0", ""},
        {"IMGMGRDF=3", ""},
        {"IMGMGRDF=", "Invalid int value specified in parameter IMGMGRDF: IMGMGRDF="},
        {"IMGMGRDF=-1", "Invalid int value specified in parameter IMGMGRDF: IMGMGRDF=-1"},
        {"IMGMGRDF=x", "Invalid int value specified in parameter IMGMGRDF: IMGMGRDF=x"},
        {"ROBOTBIDDER=0", ""},
        {"ROBOTBIDDER=", "Invalid number specified in parameter ROBOTBIDDER: ROBOTBIDDER="},
        {"AUCSERVER=", ""},
        {"AUCSERVER= 127.0.0.1 : 65535 ", ""},
        {"AUCSERVER=127.0.0.1:70000", "The AUCSERVER parameter is invalid."},
        {"AUCSERVER=a:b:1", "The AUCSERVER parameter is invalid."},
        {"AUCSERVER=:80", "The AUCSERVER parameter is invalid."},
        {"AUCSERVER=host", "The AUCSERVER parameter is invalid."},
        {"HTTPHEADER", ""},
        {"BASERVER=", ""},
        {"BASERVER=127.0.0.1:9100,BA[042],secret", ""},
        {"BASERVER=127.0.0.1:99999,BA[042],secret", "The BASERVER parameter is invalid."},
        {"BASERVER=127.0.0.1,BA[042],secret", "The BASERVER parameter is invalid."},
        {"BASERVER=127.0.0.1:9100,BA[42],secret",
         "The BASERVER parameter is invalid.\nInvalid Bridge Auctioneer login name.\n" +
             Utils::isValidBridgeAuctioneerName("BA[42]")},
        {"BASERVER=127.0.0.1:9100,BA[042]",
         "The BASERVER parameter is invalid.\nBridge Auctioneer password not specified"},
        {"BASERVER=127.0.0.1:9100,BA[042],  ",
         "The BASERVER parameter is invalid.\nBridge Auctioneer password not specified"},
        {"BASERVER=127.0.0.1:9100,BA[042]," + QString(21, 'p'),
         "The BASERVER parameter is invalid.\nInvalid Bridge Auctioneer password.\n" +
             Utils::validPassword(QString(21, 'p'))},
        {"SOMETHING", "Invalid parameter: SOMETHING"},
    };
    for (const Case &c : cases) {
        Env e;
        EXPECT_EQ(e.env.processArg(c.line), c.answer) << c.line.toStdString();
    }
}

TEST(Configuration, KeysSetTheirValues)
{
    Env e;
    for (const char *line :
         {"AUCTIONLISTURL=http://h/2/AuctionList.txt", "KVTURL=http://first/a/", "KVTURL=http://second/b/",
          "KVTURL=refused-but-ignored", "BROWSER=/usr/bin/viewer", "LOCAL_IMG_NO_FLUSH", "NOZIPAS",
          "IMGMGRDF=6", "ROBOTBIDDER=3", "AUCSERVER=10.0.0.1:9000", "HTTPHEADER",
          "BASERVER=10.0.0.2:9100,ba[007],pw1"})
        ASSERT_EQ(e.env.processArg(line), "") << line;
    EXPECT_EQ(e.applet.auctionListURL, "http://h/2/AuctionList.txt");
    EXPECT_EQ(e.applet.serverBaseURL, "http://first/a/") << "the first KVTURL line wins";
    EXPECT_EQ(e.env.browserPath, "/usr/bin/viewer");
    EXPECT_EQ(e.env.fileViewer, "/usr/bin/viewer");
    EXPECT_TRUE(e.env.localImgNoFlush);
    EXPECT_FALSE(e.applet.zipAuctionState);
    EXPECT_EQ(e.applet.imgMgrDebugFlags, 6);
    EXPECT_EQ(e.applet.robotBidder, 3);
    EXPECT_EQ(e.env.aucServerIPStr, "10.0.0.1");
    EXPECT_EQ(e.env.aucServerPort, 9000);
    EXPECT_TRUE(e.env.sendHttpHeader);
    EXPECT_EQ(e.env.bridgeAucServerIPStr, "10.0.0.2");
    EXPECT_EQ(e.env.bridgeAucServerPort, 9100);
    EXPECT_EQ(e.env.baLoginName, "ba[007]");
    EXPECT_EQ(e.env.baPassword, "pw1");

    ASSERT_EQ(e.env.processArg("AUCSERVER="), "");
    ASSERT_EQ(e.env.processArg("BASERVER="), "");
    EXPECT_EQ(e.env.aucServerIPStr, "") << "AUCSERVER= alone switches the rostrum server off";
    EXPECT_EQ(e.env.bridgeAucServerIPStr, "");
}

TEST(Configuration, FileSkipsCommentsAndStopsAtTheFirstRefusal)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("qz.cfg");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; comment\r\n\r\n   ;BROWSER=x\n  NOZIPAS  \nBROWSER=/bin/b\nBAD LINE\nHTTPHEADER\n");
    }
    Env e;
    EXPECT_EQ(e.env.readConfigFile(name), "Invalid parameter: BAD LINE\n\n" + AucUtils::explainParams);
    EXPECT_FALSE(e.applet.zipAuctionState);
    EXPECT_EQ(e.env.browserPath, "/bin/b") << "the commented BROWSER line is skipped";
    EXPECT_FALSE(e.env.sendHttpHeader) << "reading stops at the refused line";

    const QString missing = dir.filePath("none.cfg");
    const QString answer = e.env.readConfigFile(missing);
    EXPECT_TRUE(answer.startsWith("Error reading configuration file " + missing + ": "))
        << answer.toStdString();
    EXPECT_GT(answer.size(), QString("Error reading configuration file " + missing + ": ").size());
}

TEST(Configuration, KvtUrlCollectorReadsEveryMention)
{
    QTemporaryDir dir;
    Env e;
    e.env.configFileName = dir.filePath("qz.cfg");
    {
        QFile f(e.env.configFileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(";KVTURL=http://host/dir/\n"
                "KVTURL=http://host/dir/page.htm\n"
                "  note kvturl=http://h2/a/b\n"
                "KVTURL=\n"
                "KVTURL=/abc\n"
                "KVTURL=abc\n"
                "KVTURL=http://host/dir/\n"
                // Letters that grow when upper-cased must not move the value.
                "; Stra\xc3\x9f\x65 \xef\xac\x85 KVTURL=http://h3/x/\n");
    }
    QStringList list;
    EXPECT_EQ(e.env.readConfigFileKVTURL(list), "");
    EXPECT_EQ(list, (QStringList{"http://host/dir/", "http://host/dir/", "http://h2/a/", "http://host/dir/",
                                 "http://h3/x/"}));

    e.env.configFileName = dir.filePath("none.cfg");
    list.clear();
    EXPECT_EQ(e.env.readConfigFileKVTURL(list),
              "Error in reading file " + e.env.configFileName + " to collect the KVTURL parameters.");
    EXPECT_TRUE(list.isEmpty());
}
