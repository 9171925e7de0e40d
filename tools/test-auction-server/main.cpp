// The test auction server as a program: a sample auction of a few hundred lots on 127.0.0.1, with its web
// side (auction list, auctioneer page, auction information, sounds, lot pictures) and three simulated
// Internet bidders. It writes a configuration file for the console and prints "READY" once both sides listen;
// it runs until it is interrupted.
#include "AllUsersScript.h"
#include "AuctionStateBuilder.h"
#include "ChoiceScript.h"
#include "GroupsScript.h"
#include "LotsScript.h"
#include "Opcodes.h"
#include "PictureFixture.h"
#include "RelayServerScript.h"
#include "RingScript.h"
#include "SettingsScript.h"
#include "SmallImagesScript.h"
#include "SunAudioFixture.h"
#include "TestAuctionServer.h"
#include "TestHttpServer.h"
#include "UsersScript.h"
#include "Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

// A short tone as a Sun audio file, so that the console's sounds load.
QByteArray tone(int samples, int period)
{
    return SunAudioFixture::make(
        samples, [period](int i) { return qint16(period > 0 && (i / period) % 2 ? 6000 : -6000); });
}

// The registered Internet bidders of the sample auction, logged in from the start; they bid on the lot
// being sold.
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
        return QStringLiteral("lot") + Utils::decimal(k) + QStringLiteral("-1-3.jpg");
    return Utils::decimal(k) + QStringLiteral(".jpg");
}

// Writes the pictures into the web side's folder and the archive the console's preload asks for, and a local
// copy of every fifth one into the console's small-picture folder (the rest come from the web).
void writeLotPictures(int nbLots, TestHttpServer &web, const QString &localSmallDir,
                      SmallImagesScript &archive)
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
            archive.addPicture(names.at(i), bytes);
            if (k % 5 == 0) {
                QFile local(localSmallDir + names.at(i));
                if (local.open(QIODevice::WriteOnly))
                    local.write(bytes);
            }
        }
        if (k <= 30) // large pictures for the first lots
            web.putFile(QStringLiteral("lots/") + Utils::decimal(k) + QStringLiteral("L.jpg"),
                        PictureFixture::jpeg(800, 600, colour));
    }
    web.putFile(QStringLiteral("logos/noimage.gif"), PictureFixture::gif(120, 90, QColor(200, 200, 200)));
    web.putFile(QStringLiteral("lots/NAO.jpg"), PictureFixture::jpeg(300, 120, QColor(180, 40, 40)));
}

// The auction's demo account, which the auctioneer page fills into the console's login form.
const QString demoName = QStringLiteral("demo1");
const QString demoPassword = QStringLiteral("demo1pw");

// The audience (the Internet bidders and a few more people, some logged in) and the canned messages; every
// registered bidder unlimited unless a credit limit is given.
AuctionStateBuilder sampleState(int nbLots, const QString &openLot, AllUsersScript &allUsers,
                                UsersScript &users, LotsScript &lotsScript, const QString &creditLimit)
{
    AuctionStateBuilder b;
    users.describeSampleAudience(b, internetBidders);
    for (AuctionStateBuilder::BidderDesc &bidder : b.bidders) {
        if (!creditLimit.isEmpty())
            bidder.creditLimit = creditLimit;
        bidder.cardType = bidder.biddername == QLatin1String("erin") ? QString() : QStringLiteral("VISA");
        allUsers.addBidder(bidder);
    }
    b.nbRealAuctioneers = QStringLiteral("1");
    b.auctioneersList = demoName + QStringLiteral(",Demo Auctioneer|");
    b.auctionTitle = QStringLiteral("Sample Sale<br>Test auction server");
    b.catalogName = QStringLiteral("Sample Sale");
    b.currLotIdx = QStringLiteral("-1");
    b.currencies = QStringLiteral("1.36 CAD,0.92 EUR,0.79 GBP,");
    static const char *things[] = {"Chair", "Table", "Lamp", "Clock", "Vase", "Painting", "Rug", "Mirror"};
    for (int i = 1; i <= nbLots; ++i) {
        // Lot numbers travel in their expanded form, as the auction server writes them.
        auto lot = AuctionStateBuilder::LotDesc::make(Utils::expandLotNo(Utils::decimal(i)),
                                                      QLatin1String(things[i % 8]) + QStringLiteral(" no. ") +
                                                          Utils::decimal(i));
        lot.estimation =
            Utils::decimal(100 + (i % 20) * 50) + QStringLiteral("-") + Utils::decimal(200 + (i % 20) * 80);
        lot.asking = Utils::decimal(50 + (i % 20) * 25) + QStringLiteral(".0");
        lot.askingInc = QStringLiteral("5.0");
        if (lot.lotNo.compare(openLot, Qt::CaseInsensitive) == 0)
            b.currLotIdx = Utils::decimal(i - 1);
        lot.smallimage = smallImageOf(i);
        lot.largeimage = Utils::decimal((i - 1) % distinctPictures + 1) + QStringLiteral("L.jpg");
        lot.html = QStringLiteral("lot") + Utils::decimal(i) + QStringLiteral(".htm");
        b.lots.append(lot);
        lotsScript.addLot(lot);
    }
    // For the Groups tab: lots 40 to 42 are sold as one group, 50 to 53 are a set of the lot file and 60, 61
    // a memorized group.
    if (nbLots >= 61) {
        auto mark = [&b](int first, int last,
                         const std::function<void(AuctionStateBuilder::LotDesc &)> &set) {
            for (int i = first; i <= last; ++i)
                set(b.lots[i - 1]);
        };
        mark(40, 42, [&](AuctionStateBuilder::LotDesc &l) {
            l.grLotNo = b.lots[39].lotNo;
            l.grNbLots = QStringLiteral("3");
        });
        mark(50, 53, [&](AuctionStateBuilder::LotDesc &l) {
            l.typeOfGroupOrSetFile = QStringLiteral("S");
            l.headLotNoGroupOrSet = b.lots[49].lotNo;
            l.nbLotsGroupOrSet = QStringLiteral("4");
        });
        mark(60, 61, [&](AuctionStateBuilder::LotDesc &l) {
            l.typeOfGroupOrSetFile = QStringLiteral("G");
            l.headLotNoGroupOrSet = b.lots[59].lotNo;
            l.nbLotsGroupOrSet = QStringLiteral("2");
        });
    }
    // A choice lot (70 to 73, the winner takes one or more) and a quantity-choice lot of 10 units (80), with
    // Multi-Buyers on, so that what the winner leaves can go to others at the same price.
    if (nbLots >= 80) {
        QStringList choiceLots;
        for (int i = 70; i <= 73; ++i)
            choiceLots.append(b.lots[i - 1].lotNo);
        b.addChoiceGroup(choiceLots);
        b.addQtyChoiceLot(b.lots[79].lotNo);
        lotsScript.addLot(b.lots[79]);
        b.allowMultiBuyers = QStringLiteral("1");
    }
    return b;
}

QString indexPage(int basePort, bool creditLimits)
{
    QStringList vars = {
        QStringLiteral("var isDemoYesNo = \"yes\""),
        QStringLiteral("var defaultDemoName = \"") + demoName + QStringLiteral("\""),
        QStringLiteral("var defaultDemoPwd = \"") + demoPassword + QStringLiteral("\""),
        QStringLiteral("var eventNo = \"SAMPLE1\""),
        QStringLiteral("var serverBasePort = ") + Utils::decimal(basePort),
        QStringLiteral("var serverIP = \"127.0.0.1\""),
        QStringLiteral("var useRandomPort = \"yes\""),
        QStringLiteral("var increments = new Array(5,10,25,50)"),
        QStringLiteral("var remindWelcomeMessages = \"no\""),
    };
    if (creditLimits)
        vars.append(QStringLiteral("var useCreditLimit = \"yes\""));
    QString page = QStringLiteral("<html><head><script>\n[START VAR]\";\n");
    for (const QString &v : vars)
        page += v + QStringLiteral(";\n");
    page += QStringLiteral("[END ALLVAR];\n</script></head><body>Sample auction</body></html>\n");
    return page;
}

const char *const usage =
    "Usage: test-auction-server [--lots N] [--dir FOLDER] [--open-lot LOT] [--credit-limit AMOUNT]\n"
    "\n"
    "Runs a sample live auction on 127.0.0.1 for the auctioneer's console to try: the auction server's\n"
    "session (port hand-off, login, Auction State, answers to the console's requests) and its web side\n"
    "(auction list, auctioneer page, auction information, sounds, lot pictures and the one archive of\n"
    "them the console's preload asks for), with three Internet bidders (alice, bob, carol) who bid now\n"
    "and then on the lot being sold. It writes the console's configuration file\n"
    "FOLDER/gavelstand.cfg, prints READY with its ports once it listens, and runs until interrupted.\n"
    "The demo login is demo1 with the password demo1pw; the console's form is filled in with it.\n"
    "\n"
    "Options:\n"
    "  --lots N        number of lots of the sample auction, 1 to 100000 (default 300)\n"
    "  --dir FOLDER    folder for the configuration file and the web files (default ./test-auction-server)\n"
    "  --open-lot LOT  the lot being sold when the console logs in (default: the sale has not started)\n"
    "  --credit-limit AMOUNT\n"
    "                  credit limits in use, every registered bidder's limit this amount (default: none)\n"
    "  --help          prints this text and exits\n";

// Usage on the standard output when asked for, on the standard error after a wrong option.
int printUsage(bool asked)
{
    QTextStream out(asked ? stdout : stderr);
    out << usage;
    return asked ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int nbLots = 300;
    QString openLot;     // the lot the server is selling when the console logs in
    QString creditLimit; // credit limits in use, every bidder's limit this amount
    QString outDir = QDir::currentPath() + QStringLiteral("/test-auction-server");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &option = args.at(i);
        if (option == QLatin1String("--help") || option == QLatin1String("-h"))
            return printUsage(true);
        if (i + 1 >= args.size())
            return printUsage(false);
        const QString &value = args.at(++i);
        if (option == QLatin1String("--lots")) {
            bool ok = false;
            nbLots = value.toInt(&ok);
            if (!ok || nbLots < 1 || nbLots > 100000)
                return printUsage(false);
        } else if (option == QLatin1String("--dir")) {
            outDir = value;
        } else if (option == QLatin1String("--open-lot")) {
            openLot = Utils::expandLotNo(value);
        } else if (option == QLatin1String("--credit-limit")) {
            if (Utils::getlong(value) < 0)
                return printUsage(false);
            creditLimit = value;
        } else {
            return printUsage(false);
        }
    }
    auto allUsers = std::make_shared<AllUsersScript>(demoName, demoPassword);
    auto users = std::make_shared<UsersScript>(demoName);
    // The Lots tab's script reads the lots' amounts and state from the ring's script, set below.
    auto lotsScript = std::make_shared<LotsScript>(nullptr, demoName);
    const AuctionStateBuilder state =
        sampleState(nbLots, openLot, *allUsers, *users, *lotsScript, creditLimit);
    if (!openLot.isEmpty() && state.currLotIdx == QLatin1String("-1")) {
        QTextStream(stderr) << "test-auction-server: the sample auction has no lot " << openLot << "\n";
        return 1;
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
    auto script = std::make_shared<RingScript>(demoName);
    script->loadState(state);
    script->setAuctioneerPassword(demoPassword);
    allUsers->setRing(script);
    lotsScript->setRing(script);
    server.setAccount(demoName, demoPassword);
    server.setRingScript(script);
    server.setAllUsersScript(allUsers);
    server.setUsersScript(users);
    // Bidders of a console that relays them (BASERVER) log in and are answered as the server would.
    server.setRelayScript(std::make_shared<RelayServerScript>());
    server.setLotsScript(lotsScript);
    // Groups, memorized groups and sets, and the bulk lot actions.
    auto groups = std::make_shared<GroupsScript>(script, demoName);
    groups->loadState(state);
    server.setGroupsScript(groups);
    // Choice and quantity-choice sales: the Internet winner's choice and other bidders' interest are played
    // by the bidders' timer below.
    auto choice = std::make_shared<ChoiceScript>(script, groups, demoName);
    choice->setAuctioneerPassword(demoPassword);
    choice->loadState(state);
    server.setChoiceScript(choice);
    // The settings panel's side: settings echoed, chat, peeks answered by a second auctioneer (the sale
    // clerk on a console of their own), who greets the auctioneer after the login.
    auto settings = std::make_shared<SettingsScript>(demoName, script);
    settings->loadState(state);
    settings->addAuctioneer(QStringLiteral("clerk1"), QStringLiteral("Sale Clerk"));
    server.setSettingsScript(settings);
    server.setAfterStateScript(
        {settings->loggedInAuctioneerList(),
         QChar(Opcodes::chatMessage) + QStringLiteral("clerk1|Good morning, the room is ready.")});
    const QString base = web->baseUrl();
    web->putFile(QStringLiteral("auctioneer/index.htm"),
                 indexPage(basePort, !creditLimit.isEmpty()).toUtf8());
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
                         Utils::decimal(nbLots) + QStringLiteral(" lots, ") +
                         Utils::decimal(state.bidders.size()) + QStringLiteral(" registered bidders, ") +
                         Utils::decimal(state.loggedIn.size()) + QStringLiteral(" of them logged in\n"))
                            .toUtf8());
    web->putFile(
        SettingsScript::bidsReportPage,
        QByteArrayLiteral("<html><body><p>The bids report is not part of the test auction server.</p>"
                          "</body></html>\n"));
    web->putFile(QStringLiteral("auctioneer/addaucs.htm"),
                 QByteArrayLiteral("<html><body><p>Adding auctioneers is not part of the test auction "
                                   "server.</p></body></html>\n"));
    // The lot page the console opens for Edit.
    web->putFile(QStringLiteral("auctioneer/editlots.htm"),
                 QByteArrayLiteral("<html><body><p>Lot editing is not part of the test auction server.</p>"
                                   "</body></html>\n"));
    web->putFile(QStringLiteral("auctioneer/sounds/silence.au"), tone(800, 0));
    web->putFile(QStringLiteral("auctioneer/sounds/bid.au"), tone(1600, 8));
    web->putFile(QStringLiteral("auctioneer/sounds/internetbid.au"), tone(1600, 5));
    web->putFile(QStringLiteral("auctioneer/sounds/bidderin.au"), tone(1600, 12));
    web->putFile(QStringLiteral("auctioneer/sounds/auctioneerout.au"), tone(1600, 16));
    // The console runs in this folder: its small-picture folder is the event's "Small" below it.
    auto smallImages = std::make_shared<SmallImagesScript>();
    writeLotPictures(nbLots, *web, outDir + QStringLiteral("/SAMPLE1/Small/"), *smallImages);
    web->setZippedSmallImages([smallImages](const QString &name) { return smallImages->archive(name); });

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

    // Before READY, which the scripts wait for.
    Utils::printLine(QStringLiteral("Demo login: name ") + demoName + QStringLiteral(", password ") +
                     demoPassword + QStringLiteral(" (filled into the console's form)"));
    Utils::printLine(QStringLiteral("READY base port ") + Utils::decimal(basePort) +
                     QStringLiteral(", web ") + base + QStringLiteral(", lots ") + Utils::decimal(nbLots) +
                     QStringLiteral(", config ") + config);
    Utils::printLine(
        QStringLiteral("Choose a lot in the Lots tab and press SEND TO RING to start selling it."));
    if (nbLots >= 80)
        Utils::printLine(
            QStringLiteral("Lots 70 to 73 are a choice lot and lot 80 a quantity-choice lot of 10 "
                           "units: SELL declares the winner, who then chooses."));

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
            // Once a choice lot's winner is declared the bidding is over: the bidders' screens choose
            // instead.
            const bool winnerDeclared = choice->hasWinner(script->currentLot());
            if (server.sessionOpen() && winnerDeclared)
                choice->playNext(quint32(random()));
            if (server.sessionOpen() && !winnerDeclared)
                script->internetBidAndSend(quint32(random()),
                                           [&](const QStringList &bid) { return server.sendFrames(bid); });
            // Now and then an absentee bidder leaves an offer on the lot being sold.
            if (server.sessionOpen() && !winnerDeclared && random() % 3 == 0)
                script->offerAndSend(quint32(random()),
                                     [&](const QStringList &offer) { return server.sendFrames(offer); });
            // Now and then someone logs in or out, or a text arrives.
            const unsigned choice = unsigned(random());
            if (server.sessionOpen()) {
                for (const QString &frame : users->simulate(choice))
                    server.sendFrame(frame);
                script->setLoggedIn(users->loggedIn());
            }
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
