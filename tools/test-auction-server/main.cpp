// The test auction server as a program: a sample auction of a few hundred lots on 127.0.0.1, with its web
// side (auction list, auctioneer page, auction information, sounds). It writes a configuration file for the
// console and prints "READY" once both sides listen; it runs until it is interrupted.
#include "AuctionStateBuilder.h"
#include "RelayServerScript.h"
#include "RingScript.h"
#include "SunAudioFixture.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

QString decimal(qint64 v)
{
    return QString::fromLatin1(std::to_string(v));
}

// A short tone as a Sun audio file, so that the console's sounds load.
QByteArray tone(int samples, int period)
{
    return SunAudioFixture::make(
        samples, [period](int i) { return qint16(period > 0 && (i / period) % 2 ? 6000 : -6000); });
}

// The registered Internet bidders of the sample auction; they bid on the lot being sold.
const QStringList internetBidders = {QStringLiteral("alice"), QStringLiteral("bob"), QStringLiteral("carol")};

QByteArray sampleState(int nbLots, RingScript &script)
{
    AuctionStateBuilder b;
    for (const QString &name : internetBidders) {
        b.bidders.append(AuctionStateBuilder::BidderDesc::make(name));
        script.addBidder(name);
    }
    b.auctionTitle = QStringLiteral("Sample Sale<br>Test auction server");
    b.catalogName = QStringLiteral("Sample Sale");
    b.currLotIdx = QStringLiteral("-1");
    static const char *things[] = {"Chair", "Table", "Lamp", "Clock", "Vase", "Painting", "Rug", "Mirror"};
    for (int i = 1; i <= nbLots; ++i) {
        auto lot = AuctionStateBuilder::LotDesc::make(decimal(i), QLatin1String(things[i % 8]) +
                                                                      QStringLiteral(" no. ") + decimal(i));
        lot.estimation = decimal(100 + (i % 20) * 50) + QStringLiteral("-") + decimal(200 + (i % 20) * 80);
        lot.asking = decimal(50 + (i % 20) * 25) + QStringLiteral(".0");
        lot.askingInc = QStringLiteral("5.0");
        b.lots.append(lot);
        script.addLot(lot.lotNo, lot.asking, lot.askingInc);
    }
    return b.plain();
}

QString indexPage(int basePort)
{
    const QStringList vars = {
        QStringLiteral("var isDemoYesNo = \"yes\""),
        QStringLiteral("var defaultDemoName = \"demo1\""),
        QStringLiteral("var defaultDemoPwd = \"demo1pw\""),
        QStringLiteral("var eventNo = \"SAMPLE1\""),
        QStringLiteral("var serverBasePort = ") + decimal(basePort),
        QStringLiteral("var serverIP = \"127.0.0.1\""),
        QStringLiteral("var useRandomPort = \"yes\""),
        QStringLiteral("var increments = new Array(5,10,25,50)"),
        QStringLiteral("var remindWelcomeMessages = \"no\""),
    };
    QString page = QStringLiteral("<html><head><script>\n[START VAR]\";\n");
    for (const QString &v : vars)
        page += v + QStringLiteral(";\n");
    page += QStringLiteral("[END ALLVAR];\n</script></head><body>Sample auction</body></html>\n");
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int nbLots = 300;
    QString openLot; // the lot the server starts selling right after the Auction State

    QString outDir = QDir::currentPath() + QStringLiteral("/test-auction-server");
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--lots"))
            nbLots = qBound(1, args[i + 1].toInt(), 100000);
        else if (args[i] == QLatin1String("--dir"))
            outDir = args[i + 1];
        else if (args[i] == QLatin1String("--open-lot"))
            openLot = args[i + 1];
    }
    QDir().mkpath(outDir);

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The console dials the base port minus one and asks the web side at the base port plus one.
    std::unique_ptr<TestHttpServer> web;
    TestAuctionServer server;
    int basePort = -1;
    for (int attempt = 0; attempt < 50 && basePort < 0; ++attempt) {
        web = std::make_unique<TestHttpServer>(outDir + QStringLiteral("/www"));
        if (!web->start())
            continue;
        if (web->port() > 2 && server.start(quint16(web->port() - 2)))
            basePort = web->port() - 1;
        else
            web->stop();
    }
    if (basePort < 0) {
        Utils::printLine(QStringLiteral("test-auction-server: no free pair of ports on 127.0.0.1"));
        return 1;
    }
    auto script = std::make_shared<RingScript>(QStringLiteral("demo1"));
    server.setAuctionState(sampleState(nbLots, *script));
    server.setRingScript(script);
    // Bidders of a console that relays them (BASERVER) log in and are answered as the server would.
    server.setRelayScript(std::make_shared<RelayServerScript>());
    if (!openLot.isEmpty()) {
        script->answer(QStringLiteral("7") + openLot);
        server.setAfterStateScript({QStringLiteral("7") + openLot});
    }
    const QString base = web->baseUrl();
    web->putFile(QStringLiteral("auctioneer/index.htm"), indexPage(basePort).toUtf8());
    // The bidder page, which a relaying console rewrites for its bidders.
    web->putFile(
        QStringLiteral("bidder/index.htm"),
        QByteArrayLiteral("<html><head><script>\n// [START SERVER VAR]\n"
                          "   var serverIP = \"127.0.0.1\"; // [SERVERIP here]\n"
                          "   var serverBasePort = 0; // [SERVERBASEPORT here]\n"
                          "   var serverBaseURL = \"\"; // [SERVERBASEURL here]\n"
                          "// [END ALLVAR]\n</script></head><body>Sample auction: bidders</body></html>\n"));
    web->putFile(QStringLiteral("AuctionList.txt"),
                 (QStringLiteral("sample[#]SAMPLE1[#]Sample Sale (test auction server)[#]today[#]") + base +
                  QStringLiteral("[#]DEMO\n"))
                     .toUtf8());
    // What a server says of its auction under the login form: a few lines of plain text.
    web->setAuctionInfo((QStringLiteral("Sample Sale (test auction server)\nToday, live from the rostrum\n") +
                         decimal(nbLots) + QStringLiteral(" lots, ") + decimal(internetBidders.size()) +
                         QStringLiteral(" registered Internet bidders\n"))
                            .toUtf8());
    web->putFile(QStringLiteral("auctioneer/sounds/silence.au"), tone(800, 0));
    web->putFile(QStringLiteral("auctioneer/sounds/bid.au"), tone(1600, 8));
    web->putFile(QStringLiteral("auctioneer/sounds/internetbid.au"), tone(1600, 5));
    web->putFile(QStringLiteral("auctioneer/sounds/bidderin.au"), tone(1600, 12));
    web->putFile(QStringLiteral("auctioneer/sounds/auctioneerout.au"), tone(1600, 16));

    const QString config = outDir + QStringLiteral("/gavelstand.cfg");
    QFile cfg(config);
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Utils::printLine(QStringLiteral("test-auction-server: cannot write ") + config);
        return 1;
    }
    cfg.write((QStringLiteral("; written by the test auction server\nAuctionListURL=") + base +
               QStringLiteral("AuctionList.txt\nBROWSER=\"/usr/bin/xdg-open\"\n"))
                  .toUtf8());
    cfg.close();

    Utils::printLine(QStringLiteral("READY base port ") + decimal(basePort) + QStringLiteral(", web ") +
                     base + QStringLiteral(", lots ") + decimal(nbLots) + QStringLiteral(", config ") +
                     config);
    Utils::printLine(QStringLiteral("The demo login is filled into the console's form."));

    // Now and then an Internet bidder bids on the lot being sold.
    std::mutex bidMutex;
    std::condition_variable bidWake;
    bool stopBidders = false;
    std::thread bidders([&] {
        std::mt19937 random(12345);
        std::unique_lock lock(bidMutex);
        for (;;) {
            const auto pause = std::chrono::milliseconds(2500 + int(random() % 4000));
            if (bidWake.wait_for(lock, pause, [&] { return stopBidders; }))
                return;
            const QString bid =
                script->internetBid(internetBidders.at(int(random() % internetBidders.size())));
            if (!bid.isEmpty() && server.sessionOpen())
                server.sendFrame(bid);
        }
    });

    int sig = 0;
    sigwait(&stopSignals, &sig);
    Utils::printLine(QStringLiteral("test-auction-server: stopping"));
    {
        std::lock_guard lock(bidMutex);
        stopBidders = true;
    }
    bidWake.notify_all();
    bidders.join();
    server.stop();
    web->stop();
    return 0;
}
