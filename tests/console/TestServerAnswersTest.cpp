#include "AuctionStateBuilder.h"
#include "AuctioneerApplet.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "List3.h"
#include "LoginReadyApplet.h"
#include "PanelControl.h"
#include "PanelLogin.h"
#include "PanelRing.h"
#include "RingScript.h"
#include "TestAuctionServer.h"
#include "TestConsole.h"
#include "Utils.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString P = QStringLiteral("|");

// A small sale as the server holds it: lot 1 open without bids; lot 2 open with bids of bob (120)
// and alice (150, the high bid) and an offer of carol; lot 3 sold to bob for 200; lot 4 passed.
// alice, bob and the guest gina are logged in; the auction's increment table is off.
AuctionStateBuilder smallSale()
{
    AuctionStateBuilder b;
    b.enableIncMap = "no";
    b.currLotIdx = "-1";
    auto l1 = AuctionStateBuilder::LotDesc::make("1", "Chair");
    l1.asking = "100.0";
    l1.askingInc = "10.0";
    auto l2 = AuctionStateBuilder::LotDesc::make("2", "Table");
    l2.html = "lot2.htm";
    l2.highBid = "150";
    l2.highBidder = "alice";
    l2.asking = "160.0";
    l2.askingInc = "10.0";
    l2.bids = {{"alice", "150"}, {"bob", "120"}};
    l2.offers = {{"carol", "140.0"}};
    auto l3 = AuctionStateBuilder::LotDesc::make("3", "Lamp");
    l3.highBid = "200";
    l3.highBidder = "bob";
    l3.status = "SOLD";
    l3.bids = {{"bob", "200"}};
    auto l4 = AuctionStateBuilder::LotDesc::make("4", "Clock");
    l4.status = "PASS";
    b.lots = {l1, l2, l3, l4};
    for (const char *name : {"alice", "bob", "carol"}) {
        auto bidder = AuctionStateBuilder::BidderDesc::make(name);
        bidder.creditLimit = "2147483647";
        b.bidders.append(bidder);
    }
    b.bidders[1].totalPurchases = "200.0";
    b.bidders.append(AuctionStateBuilder::BidderDesc::make("gina", "G"));
    b.loggedIn = {"alice", "bob", "gina"};
    b.nbBidders = "3";
    return b;
}

std::shared_ptr<RingScript> smallSaleScript()
{
    auto script = std::make_shared<RingScript>("auc1");
    script->loadState(smallSale());
    script->setAuctioneerPassword("pw");
    return script;
}

QString code(char16_t c)
{
    return QString(QChar(c));
}

} // namespace

TEST(TestServerAnswers, EachRequestGetsTheServersAnswer)
{
    struct Case
    {
        const char *what;
        QStringList before; // requests answered first
        QString request;
        QStringList answers;
    } cases[] = {
        {"start selling", {}, "71", {"71"}},
        {"start selling an unknown lot", {}, "79", {}},
        {"sold with the buyer's new total", {"72"}, "82|150|alice|", {"82|150|alice|150.0|2147483647|auc1|"}},
        {"conditional sale", {"72"}, "q2|150|alice|", {"q2|150|alice|150.0|2147483647|auc1|"}},
        {"pass", {"72"}, "a2|150|alice|", {"a2|150|alice|0.0|0|auc1|"}},
        {"sale at a high bid the server no longer holds", {"72"}, "82|140|alice|", {}},
        {"sale of a lot that is not being sold", {"71"}, "82|150|alice|", {}},
        {"floor bid with its asking and increment",
         {"72"},
         "]2|160.0|On Site|320.0|160.0|",
         {"w2|160.0|On Site|320.0|160.0|alice|-1|-1|"}},
        {"floor bid; the server adds the increment",
         {"72"},
         "H2|160.0|B12|",
         {"w2|160.0|B12|170.0|10.0|alice|-1|-1|"}},
        {"floor bid that came too late", {"72"}, "H2|150.0|B12|", {}},
        {"floor bid while bids are stopped", {"71", code(0xCC) + "true"}, "H1|100.0|B12|", {}},
        {"floor bid on a closed lot", {"73"}, "H3|300.0|B12|", {}},
        {"asking", {}, "C2|175.0", {"C2|175.0"}},
        {"increment", {}, "D2|25.0", {"D2|25.0"}},
        {"asking and increment", {}, ".2|175.0|25.0", {".2|175.0|25.0"}},
        {"reserve", {}, "E2|300.0", {"E2|300.0"}},
        {"quantity and price each, with the lot's page",
         {},
         code(0x84) + "2|3.0|no|",
         {code(0x84) + "2|3.0|no|lot2.htm"}},
        {"lot data", {}, ":2", {":2|Table||lot2.htm||1.0|yes|150|alice|160.0|10.0||0.0|||Spring Sale|0.0|"}},
        {"undo a sale gives the purchases back", {}, "/3|auc1|pw|", {"/3|bob|0.0|2147483647|3|"}},
        {"undo a pass", {}, "/4|AUC1|pw|", {"/4|-1|-1|-1|4|"}},
        {"undo with a wrong password", {}, "/3|auc1|nope|", {}},
        {"undo the status of an open lot", {}, "/1|auc1|pw|", {}},
        {"undo the high bid", {}, "&2|150|alice|auc1|pw|", {"&2|120|bob|150|10.0|bob,120|"}},
        {"undo the last bid", {"&2|150|alice|auc1|pw|"}, "&2|120|bob|auc1|pw|", {"&2|0.0||120|10.0|"}},
        {"undo a bid that is not the high bid", {}, "&2|120|bob|auc1|pw|", {}},
        {"undo a bid of another auctioneer's login", {}, "&2|150|alice|auc2|pw|", {}},
        {"delete an offer", {}, "!2|carol|140.0|auc1|pw|", {"!2|carol|140.0|"}},
        {"delete an offer that does not exist", {}, "!2|carol|99.0|auc1|pw|", {}},
        {"stop bids", {}, code(0xCC) + "true", {code(0xCC) + "true"}},
        {"not-online mode", {}, code(0xD1) + "yes", {code(0xD1) + "yes"}},
        {"increment table switch", {}, "oayes", {"oayes"}},
        {"increment table switch with a bad value", {}, "oamaybe", {}},
        {"log out the guests", {}, code(0xAF) + "Goodbye", {"v2||gina"}},
        {"log out the guests when none is left", {code(0xAF) + "Goodbye"}, code(0xAF) + "Again", {}},
        {"disable guest logins", {}, code(0xB0) + "No more guests", {code(0xB0)}},
        {"end the auction", {}, "b", {"b"}},
        {"end an ended auction", {"b"}, "b", {}},
        {"start selling after the end", {"b"}, "71", {}},
        {"generate the pages: everyone is logged out",
         {},
         "Nauc1|pw|",
         {"v0||alice,bob,gina", "nThe catalogs and the html files of all lots have been generated.\nAll "
                                "bidders were logged out, and "
                                "so were you."}},
        {"generate the pages with a wrong password", {}, "Nauc1|x|", {}},
        {"message to all bidders", {}, "MLMessage from Auctioneer:\nHello", {}},
        {"ready", {}, ";auc1|", {}},
        {"on-behalf bid; the server adds the increment",
         {"72"},
         "F2|160.0|Phone|",
         {"w2|160.0|Phone|170.0|10.0|alice|-1|-1|"}},
        {"on-behalf bid with its asking and increment",
         {"72"},
         "@2|160.0|Phone|320.0|160.0|",
         {"w2|160.0|Phone|320.0|160.0|alice|-1|-1|"}},
        {"on-behalf bid that came too late", {"72"}, "F2|150.0|Phone|", {}},
        {"floor priority at the Internet bid",
         {"72"},
         "p2|150|alice|auc1|pw|",
         {"w2|150|On Site|160.0|10.0|alice|-1|-1|"}},
        {"floor priority at a bid the server no longer holds", {"72"}, "p2|120|bob|auc1|pw|", {}},
        {"floor priority with a wrong password", {"72"}, "p2|150|alice|auc1|x|", {}},
        {"floor priority over the floor", {"72", "p2|150|alice|auc1|pw|"}, "p2|150|On Site|auc1|pw|", {}},
        {"buyer change of a floor bid", {"72", "H2|160.0|7|"}, "x2|160.0|7|42|", {"x2|160.0|7|42|"}},
        {"buyer change of a bid that is not there", {}, "x2|160.0|7|42|", {}},
        {"time left for every console", {}, code(0xA1) + "9000000", {code(0xA1) + "9000000"}},
        {"time left that is not a number", {}, code(0xA1) + "soon", {}},
        {"forwarded to the auctioneers, this one too", {}, "W" + code(0xBD) + "2|1|", {code(0xBD) + "2|1|"}},
        {"a call goes to everyone but the caller", {"72"}, code(0x8A) + code(0x85) + " ", {}},
    };
    for (const Case &c : cases) {
        auto script = smallSaleScript();
        for (const QString &r : c.before)
            script->answer(r);
        EXPECT_EQ(script->answer(c.request), c.answers) << c.what;
    }
}

TEST(TestServerAnswers, OffersAreKeptAndGoToTheConsole)
{
    auto script = smallSaleScript();
    EXPECT_EQ(script->offerByAnother(0), "") << "no lot is being sold";
    EXPECT_EQ(script->offer("3", "bob", "250.0"), "") << "the lot is sold";
    EXPECT_EQ(script->offer("9", "bob", "250.0"), "") << "no such lot";
    EXPECT_EQ(script->offer("2", "bob", "200.0"), code(0x81) + "2|bob|200.0|1.0|yes|1|");
    // A bidder's second offer replaces the first; the state holds the offers as they stand.
    EXPECT_EQ(script->offer("2", "bob", "210.0"), code(0x81) + "2|bob|210.0|1.0|yes|2|");
    RingScript::LotState lot;
    ASSERT_TRUE(script->lotState("2", lot));
    ASSERT_EQ(lot.offers.size(), 2);
    EXPECT_EQ(lot.offers.at(1).bidder, "bob");
    EXPECT_EQ(lot.offers.at(1).amount, "210.0");
    script->answer("72");
    for (quint32 choice = 0; choice < 12; ++choice) {
        const QStringList f = script->offerByAnother(choice).mid(1).split(P);
        ASSERT_GE(f.size(), 6) << choice;
        EXPECT_NE(f.at(1), "alice") << "the high bidder makes no offer";
        EXPECT_GE(Utils::getdouble(f.at(2)), 160.0) << "at the asking or above";
    }
}

TEST(TestServerAnswers, InternetBiddersNeverOutbidThemselves)
{
    auto script = smallSaleScript();
    script->answer("72"); // alice holds the high bid
    EXPECT_EQ(script->internetBid("alice"), "");
    EXPECT_EQ(script->internetBid("ALICE"), "");
    for (quint32 choice = 0; choice < 12; ++choice) {
        const QString before = script->highBidder("2");
        const QStringList w = script->internetBidByAnother(choice).mid(1).split(P);
        ASSERT_GE(w.size(), 6) << choice;
        EXPECT_NE(w.at(2).toUpper(), before.toUpper()) << choice; // the new high bidder
        EXPECT_EQ(w.at(5), before) << choice;                     // the one outbid
    }
    // The only bidder left holds the high bid: nobody bids.
    script->answer(code(0xAF) + "bye");
    script->answer("Nauc1|pw|");
    EXPECT_EQ(script->internetBidByAnother(0), "");
}

TEST(TestServerAnswers, InternetBidsFollowTheSale)
{
    auto script = smallSaleScript();
    EXPECT_EQ(script->internetBid("bob"), "") << "no lot is being sold";
    script->answer("71");
    EXPECT_EQ(script->internetBid("bob"), "w1|100.0|bob|110.0|10.0||200.0|2147483647|");
    script->answer(code(0xCC) + "true");
    EXPECT_EQ(script->internetBid("alice"), "") << "bids are stopped";
    script->answer(code(0xCC) + "false");
    script->answer(code(0xD1) + "yes");
    EXPECT_EQ(script->internetBid("alice"), "") << "not-online mode";
    script->answer(code(0xD1) + "no");
    EXPECT_EQ(script->internetBid("alice"), "w1|110.0|alice|120.0|10.0|bob|0.0|2147483647|");
    script->answer("81|110.0|alice|");
    EXPECT_EQ(script->internetBid("bob"), "") << "the lot is sold";
}

TEST(TestServerAnswers, TheIncrementTableSetsTheNextAsking)
{
    AuctionStateBuilder b = smallSale();
    b.enableIncMap = "yes"; // 0-95 by 5, 100-990 by 10, 1000-99000 by 500
    b.useIncMap = "no";
    b.lots[0].asking = "990.0";
    RingScript script("auc1");
    script.loadState(b);
    script.answer("71");
    EXPECT_EQ(script.internetBid("bob"), "w1|990.0|bob|1000.0|10.0||200.0|2147483647|")
        << "the lot's increment";
    EXPECT_EQ(script.answer("oayes"), QStringList{"oayes"});
    EXPECT_EQ(script.internetBid("alice"), "w1|1000.0|alice|1500.0|500.0|bob|0.0|2147483647|") << "the table";
}

TEST(TestServerAnswers, TheAuctionStateFollowsTheSale)
{
    auto script = smallSaleScript();
    script->answer("72");
    script->answer("82|150|alice|");
    script->answer("/4|auc1|pw|");
    script->answer("&2|150|alice|auc1|pw|"); // refused: lot 2 is sold
    script->answer(code(0xAF) + "bye");
    const std::optional<QByteArray> state = script->auctionState();
    ASSERT_TRUE(state);
    Data d(true, true, true, false);
    ByteArrayFrameInput in(*state);
    ASSERT_EQ(d.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0), "");
    EXPECT_EQ(d.currLotIdx, 1);
    EXPECT_EQ(d.getLot("2")->status, "SOLD");
    EXPECT_EQ(d.getLot("2")->vtBids.size(), 2);
    EXPECT_EQ(d.getLot("4")->status, "");
    EXPECT_EQ(d.getBidderData("alice")->totalPurchases, "150.0");
    EXPECT_EQ(d.vtBidders, QStringList({"alice", "bob"}));
    EXPECT_EQ(d.nbBiddersAll, 2);

    script->answer("b");
    Data after(true, true, true, false);
    ByteArrayFrameInput in2(*script->auctionState());
    ASSERT_EQ(after.readAuctionState(in2, std::make_shared<IncMap>(), {}, {}, 0), "");
    EXPECT_EQ(after.currLotIdx, -2);
    EXPECT_TRUE(after.vtBidders.isEmpty());
}

TEST(TestServerAnswers, AWrongPasswordGetsTheInvalidLoginReply)
{
    TestAuctionServer server;
    ASSERT_TRUE(server.start());
    server.setAuctionState(TestConsole::state(-1, {"lot 1"}));
    server.setAccount("auc1", "secret1");
    TestConsole console;
    for (const auto &[name, password] : {std::pair{"auc1", "secret2"}, std::pair{"auc2", "secret1"}}) {
        console.popups.clear();
        console.startLogin(server, name, password);
        ASSERT_TRUE(TestConsole::waitFor([&] {
            return !console.popups.isEmpty() && console.login->connectorIdle();
        })) << name;
        EXPECT_EQ(console.popups, QStringList{"LInvalid login name and/or password."}) << name;
        EXPECT_FALSE(console.login->connected.load());
        EXPECT_TRUE(server.waitForSessionClosed());
    }
    EXPECT_TRUE(console.dispatched.isEmpty());
    // The name in another case and the right password log in.
    console.popups.clear();
    console.startLogin(server, "AUC1", "secret1");
    ASSERT_TRUE(console.waitForDispatch('t')) << console.popups.join(" / ").toStdString();
    EXPECT_TRUE(console.popups.isEmpty());
}

namespace {

// The real main window logged in to the test auction server answering from the small sale.
struct TestServerSession : ::testing::Test, LoginReadyApplet
{
    TestAuctionServer server;
    std::shared_ptr<RingScript> script = std::make_shared<RingScript>("auc1");
    int decimalsBefore = Utils::nbDec();

    void SetUp() override
    {
        Utils::setNbDecimals(0);
        AuctionStateBuilder b = smallSale();
        // Lot 2's bids are on-site bids here, so that it can be sold at once.
        b.lots[1].highBidder = "B7";
        b.lots[1].bids = {{"B7", "150"}, {"B3", "120"}};
        script->loadState(b);
        script->setAuctioneerPassword("secret1");
        ASSERT_TRUE(server.start());
        server.setAccount("auc1", "secret1");
        server.setRingScript(script);
        open(server.basePort());
        app->confirmUndo = false;
        app->panelLogin->login();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app->panel0->isVisible(); }, 10000));
    }
    void TearDown() override
    {
        app->panelLogin->shutdownSession();
        QCoreApplication::processEvents();
        app.reset();
        env.reset();
        server.stop();
        Utils::setNbDecimals(decimalsBefore);
    }
    template <typename F>
    bool lotIs(const QString &lotNo, F pred)
    {
        return QTest::qWaitFor(
            [&] {
                auto lock = app->data->lock();
                const auto lot = app->data->getLot(lotNo);
                return lot && pred(*lot);
            },
            5000);
    }
};

} // namespace

TEST_F(TestServerSession, TheConsoleFollowsTheAnswersToSaleAndUndo)
{
    PanelRing *ring = app->panelRing;
    ASSERT_TRUE(server.sendFrames(script->answer("72")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ring->isVisible() && ring->lblLotNo->text() == "Lot 2"; }, 5000));
    // The participants: three bidders of the auction, three logged in.
    EXPECT_TRUE(ring->lblNbBidders->text().startsWith("3 (3)")) << ring->lblNbBidders->text().toStdString();

    QTest::mouseClick(ring->btSell, Qt::LeftButton);
    ASSERT_TRUE(lotIs("2", [](const Lot &l) { return l.status == "SOLD"; }));

    QTest::mouseClick(ring->panelControl->btUndo, Qt::LeftButton);
    ASSERT_TRUE(lotIs("2", [](const Lot &l) { return l.status.isEmpty(); }));
    EXPECT_EQ(script->status("2"), "");

    QTest::mouseClick(ring->panelControl->btUndo, Qt::LeftButton);
    ASSERT_TRUE(lotIs("2", [](const Lot &l) { return l.highBid == "120" && l.highBidder == "B3"; }));
    EXPECT_EQ(script->highBidder("2"), "B3");
    {
        auto lock = app->data->lock();
        const auto lot = app->data->getLot("2");
        EXPECT_EQ(lot->asking, "150");
        EXPECT_EQ(lot->vtBids.size(), 1);
    }

    // An Internet bid by someone other than the high bidder, then the auction ends.
    ASSERT_TRUE(server.sendFrames({script->internetBidByAnother(0)}));
    ASSERT_TRUE(lotIs("2", [](const Lot &l) { return l.highBid == "150.0" && l.highBidder == "alice"; }));
    app->endAuction();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto lock = app->data->lock();
            return app->data->currLotIdx == -2 && app->data->vtBidders.isEmpty();
        },
        5000));
}
