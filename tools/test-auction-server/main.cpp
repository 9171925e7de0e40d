// The test auction server as a program: a sample auction of a few hundred lots on 127.0.0.1, with its web
// side (auction list, auctioneer page, auction information, sounds, lot pictures). It writes a configuration
// file for the console and prints "READY" once both sides listen; it runs until it is interrupted.
#include "AuctionStateBuilder.h"
#include "LotsScript.h"
#include "PictureFixture.h"
#include "RingScript.h"
#include "SunAudioFixture.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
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

// The lot pictures: most lots have their own, one lot in seven a set of three, one in ten a picture larger
// than the Lots tab's box, lot 13 a GIF; lot 17 has none and the picture of lot 19 is missing. Past the
// first 500 lots the pictures repeat.
constexpr int distinctPictures = 500;

QString smallImageOf(int lot)
{
    const int k = (lot - 1) % distinctPictures + 1;
    if (k == 17)
        return QString();
    if (k == 19)
        return QStringLiteral("missing19.jpg");
    if (k == 13)
        return QStringLiteral("13.gif");
    if (k % 7 == 0)
        return QStringLiteral("lot") + decimal(k) + QStringLiteral("-1-3.jpg");
    return decimal(k) + QStringLiteral(".jpg");
}

// Writes the pictures into the web side's folder, and a local copy of every fifth one into the console's
// small-picture folder (the rest come from the web).
void writeLotPictures(int nbLots, TestHttpServer &web, const QString &localSmallDir)
{
    QDir().mkpath(localSmallDir);
    for (int k = 1; k <= std::min(nbLots, distinctPictures); ++k) {
        const QString name = smallImageOf(k);
        if (name.isEmpty() || name.startsWith(QLatin1String("missing")))
            continue;
        const QColor colour = QColor::fromHsv((k * 47) % 360, 140, 200);
        const int w = k % 10 == 0 ? 720 : 150 + (k % 5) * 20;
        const int h = k % 10 == 0 ? 540 : 110 + (k % 3) * 25;
        QStringList names{name};
        if (Utils::isMultiImagesFirstImage(name))
            names = Utils::getMultiImagesImageList(name);
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray bytes = name.endsWith(QLatin1String(".gif"))
                                         ? PictureFixture::gif(w, h, colour)
                                         : PictureFixture::jpeg(w, h, colour.darker(100 + 30 * i));
            web.putFile(QStringLiteral("lots/") + names.at(i), bytes);
            if (k % 5 == 0) {
                QFile local(localSmallDir + names.at(i));
                if (local.open(QIODevice::WriteOnly))
                    local.write(bytes);
            }
        }
        if (k <= 30) // large pictures for the first lots
            web.putFile(QStringLiteral("lots/") + decimal(k) + QStringLiteral("L.jpg"),
                        PictureFixture::jpeg(800, 600, colour));
    }
    web.putFile(QStringLiteral("logos/noimage.gif"), PictureFixture::gif(120, 90, QColor(200, 200, 200)));
    web.putFile(QStringLiteral("lots/NAO.jpg"), PictureFixture::jpeg(300, 120, QColor(180, 40, 40)));
}

QByteArray sampleState(int nbLots, RingScript &script, LotsScript &lotsScript)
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
        // Lot numbers travel in their expanded form, as the auction server writes them.
        auto lot = AuctionStateBuilder::LotDesc::make(Utils::expandLotNo(decimal(i)),
                                                      QLatin1String(things[i % 8]) + QStringLiteral(" no. ") +
                                                          decimal(i));
        lot.estimation = decimal(100 + (i % 20) * 50) + QStringLiteral("-") + decimal(200 + (i % 20) * 80);
        lot.asking = decimal(50 + (i % 20) * 25) + QStringLiteral(".0");
        lot.askingInc = QStringLiteral("5.0");
        lot.smallimage = smallImageOf(i);
        lot.largeimage = decimal((i - 1) % distinctPictures + 1) + QStringLiteral("L.jpg");
        lot.html = QStringLiteral("lot") + decimal(i) + QStringLiteral(".htm");
        b.lots.append(lot);
        script.addLot(lot.lotNo, lot.asking, lot.askingInc);
        lotsScript.addLot(lot);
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
            openLot = Utils::expandLotNo(args[i + 1]);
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
    auto lotsScript = std::make_shared<LotsScript>(script, QStringLiteral("demo1"));
    server.setAuctionState(sampleState(nbLots, *script, *lotsScript));
    server.setRingScript(script);
    server.setLotsScript(lotsScript);
    if (!openLot.isEmpty()) {
        script->answer(QStringLiteral("7") + openLot);
        server.setAfterStateScript({QStringLiteral("7") + openLot});
    }
    const QString base = web->baseUrl();
    web->putFile(QStringLiteral("auctioneer/index.htm"), indexPage(basePort).toUtf8());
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
    // The console runs in this folder: its small-picture folder is the event's "Small" below it.
    writeLotPictures(nbLots, *web, outDir + QStringLiteral("/SAMPLE1/Small/"));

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
    Utils::printLine(
        QStringLiteral("Choose a lot in the Lots tab and press SEND TO RING to start selling it."));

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
