// The local bidder page and the relay's set-up checks.
#include "RelayFixture.h"

#include <QFile>

namespace {

using BidderPage = RelayFixture;

QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

TEST_F(BidderPage, ServerVariablesPointAtTheRelay)
{
    cfg.address = "127.0.0.1";
    cfg.port = 0;
    startRelay();
    const QString expected =
        QStringLiteral("<html><head><script>\n"
                       "var before = 1;\n"
                       "// [START SERVER VAR]\n"
                       "   var serverIP = \"127.0.0.1\"; // [SERVERIP here] (do not remove this comment)\n"
                       "   var serverBasePort = 0; // [SERVERBASEPORT here] (do not remove this comment)\n"
                       "   var serverBaseURL = \"") +
        web.baseUrl() +
        QStringLiteral("\"; // [SERVERBASEURL here] (do not remove this comment)\n"
                       "var kept = 2;\n"
                       "\n"
                       "   var remoteKVTIP = \"10.1.2.3\";\n"
                       "   var remoteKVTPort = 4000;\n"
                       "\n"
                       "// [END ALLVAR]\n"
                       "</script></head></html>\n");
    EXPECT_EQ(readFile(cfg.bidderPageTarget), expected);
    EXPECT_FALSE(QFile::exists(dir.filePath("bidder/indTmp.tmp")));
}

TEST_F(BidderPage, SetUpErrors)
{
    const QString target = cfg.bidderPageTarget;
    auto startError = [&] {
        BridgeAuc r(host, cfg);
        return r.start();
    };
    {
        SCOPED_TRACE("a missing tag: the page is still replaced");
        web.putFile("bidder/index.htm", sampleBidderPage().remove("// [END ALLVAR]\n").toUtf8());
        EXPECT_EQ(startError(), "Tag '[END ALLVAR]' not found in " + target);
        EXPECT_TRUE(readFile(target).contains("var serverIP = \"127.0.0.1\""));
        web.putFile("bidder/index.htm", QByteArray("<html>[START SERVER VAR]\n</html>\n"));
        EXPECT_EQ(startError(), "Tag '[SERVERIP here]' not found in " + target);
    }
    {
        SCOPED_TRACE("no page");
        QFile::remove(dir.filePath("www/bidder/index.htm"));
        const QString error = startError();
        EXPECT_TRUE(error.startsWith("Error reading " + web.baseUrl() +
                                     "bidder/index.htm or writing temporary file " +
                                     dir.filePath("bidder/indTmp.tmp") + " : "))
            << error.toStdString();
        web.putFile("bidder/index.htm", sampleBidderPage().toUtf8());
    }
    {
        SCOPED_TRACE("the server's address");
        cfg.remoteKVTPort = -1;
        EXPECT_EQ(startError(), "Cannot determine IP:port of remote Korvantis server.");
        cfg.remoteKVTPort = 4000;
        cfg.remoteKVTIP = "";
        EXPECT_EQ(startError(), "Cannot determine IP:port of remote Korvantis server.");
        cfg.remoteKVTIP = "10.1.2.3";
    }
    {
        SCOPED_TRACE("the relay's address and port");
        cfg.address = "no.such.host.invalid";
        EXPECT_TRUE(
            startError().startsWith("Cannot determine IP address from specified IP (no.such.host.invalid) "));
        cfg.address = "127.0.0.1";
        startRelay();
        cfg.port = relay->listeningPort();
        EXPECT_TRUE(startError().startsWith(
            "Cannot create ConnectionManager at IP:port 127.0.0.1:" + QString::number(cfg.port) + ". "));
    }
}
