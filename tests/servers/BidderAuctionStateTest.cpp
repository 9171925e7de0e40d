// The bidder Auction State the relay builds from the console's model, item by item.
#include "RelayFixture.h"

#include "AuctionStateBuilder.h"
#include "ByteArrayFrameInput.h"
#include "IncMap.h"
#include "Utils.h"

namespace {

QStringList framesOf(const QByteArray &bytes)
{
    ByteArrayFrameInput in(bytes);
    QStringList out;
    QString text, error;
    while (in.readFrame(text, error))
        out.append(text);
    return out;
}

// A sale of two lots: lot 1 with offers of alice, bob and carol, lot 2 grouped under lot 1; alice registered.
AuctionStateBuilder sale()
{
    AuctionStateBuilder b;
    b.catalogName = "Spring Sale";
    b.opaqueItem5 = "opaque one";
    b.opaqueItem6 = "opaque two";
    b.remAuthEnabledIgnore = "yes";
    b.currency = "EUR";
    b.thousandsSeparator = ".";
    b.nbDecimals = "2";
    b.enableIncMap = "yes";
    b.useIncMap = "no";
    b.nbBidders = "7";
    b.currLotIdx = "0";
    b.currencies = "0.0071000 JPY,";
    b.liveAudioLinkNo = "42";
    auto l1 = AuctionStateBuilder::LotDesc::make("1", "Oak chair");
    l1.html = "<b>oak</b>";
    l1.smallimage = "1.jpg";
    l1.highBid = "150.0";
    l1.highBidder = "bob";
    l1.asking = "175.0";
    l1.askingInc = "25.0";
    l1.offers = {{"alice", "250.0", "1.0", "yes", "3"},
                 {"bob", "300.0", "1.0", "yes", "4"},
                 {"carol", "15000000.0", "1.0", "yes", "5"}};
    auto l2 = AuctionStateBuilder::LotDesc::make("2", "Table");
    l2.grLotNo = "1";
    l2.grNbLots = "2";
    l2.grChoiceLotType = "C";
    l2.grMinNbLotsToSelect = "1";
    l2.grThisLotSelectedInChoices = "yes";
    l2.offers = {{"bob", "90.0", "1.0", "yes", "6"}};
    b.lots = {l1, l2};
    auto alice = AuctionStateBuilder::BidderDesc::make("alice", "G");
    alice.totalPurchases = "250.5";
    alice.creditLimit = "5000";
    b.bidders = {alice};
    return b;
}

struct BidderAuctionState : ::testing::Test
{
    BridgeAuc::Config cfg;
    int decimalsBefore = Utils::nbDec();
    QChar separatorBefore = Utils::thousandsSeparatorChar();

    void TearDown() override
    {
        Utils::setNbDecimals(decimalsBefore);
        Utils::setThousandsSeparator(separatorBefore);
    }
    static void load(Data &data, const AuctionStateBuilder &b)
    {
        ByteArrayFrameInput in(b.plain());
        auto lock = data.lock();
        ASSERT_EQ(data.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0), "");
    }
};

qint64 lengthOf(const QStringList &items)
{
    qint64 n = 0;
    for (const QString &i : items)
        n += i.size();
    return n;
}

} // namespace

TEST_F(BidderAuctionState, EveryItemInOrderForARegisteredBidder)
{
    FakeRelayHost host;
    load(host.data, sale());
    {
        auto lock = host.data.lock();
        host.data.bidderPermanentLine1 = "Welcome";
        host.data.vtBidderPermanentMessages = {"Pay by Friday"};
    }
    BridgeAuc relay(host, cfg);
    qint64 length = 0;
    // The record is found whatever the case of the name the bidder logged in with.
    const QStringList items = framesOf(relay.buildBidderAuctionState("ALICE", &length));
    const QStringList expected = {
        "t",
        "1",
        "Spring Sale",
        "opaque one",
        "opaque two",
        "yes",
        "EUR",
        ".",
        "2",
        "G",
        "250.5",
        "5000", // the bidder's record
        "yes",
        "no", // increment table enabled, not in use
        "7",
        "0",
        "2", // bidders, current lot, number of lots
        "1|Oak chair|<b>oak</b>|1.jpg|1.0|yes|150.0|bob|175.0|25.0|||0|yes||1|||no|",
        "2|Table|||1.0|yes|0.0||0.0|0.0||1|2|yes|C|1|||yes|",
        "YES",
        "alice,250.0,3|", // only this bidder's offers
        "",
        "0.0071000 JPY,",
        "Welcome||Pay by Friday|",
        "0",
        "42"};
    ASSERT_EQ(items.size(), expected.size() + 2) << items.join("\n").toStdString();
    EXPECT_EQ(items.mid(0, expected.size()), expected);
    EXPECT_EQ(items.at(expected.size()), QString::number(lengthOf(expected)))
        << "the characters of items 1 to 24";
    const QString seconds = items.last();
    EXPECT_TRUE(seconds.contains('.')) << seconds.toStdString();
    EXPECT_GE(Utils::getdouble(seconds), 0.0);
    EXPECT_EQ(length, lengthOf(items));
}

TEST_F(BidderAuctionState, UnregisteredBidderAndAmountsInExponentForm)
{
    FakeRelayHost host;
    load(host.data, sale());
    BridgeAuc relay(host, cfg);
    const QStringList items = framesOf(relay.buildBidderAuctionState("Carol"));
    ASSERT_GT(items.size(), 20);
    EXPECT_EQ(items.mid(9, 3), (QStringList{"A", "0.0", "0"}));
    EXPECT_EQ(items.at(20), "carol,1.5E7,5|");
    EXPECT_EQ(items.at(21), "");
}

TEST_F(BidderAuctionState, WithoutIncrementTableOrOffersTheirItemsAreAbsent)
{
    FakeRelayHost host(false);
    AuctionStateBuilder b = sale();
    b.enableIncMap = "no";
    b.offersFlag = "NO";
    b.writeOfferLines = false;
    load(host.data, b);
    BridgeAuc relay(host, cfg);
    const QStringList items = framesOf(relay.buildBidderAuctionState("alice"));
    ASSERT_EQ(items.size(), 25) << items.join("\n").toStdString();
    EXPECT_EQ(items.at(12), "no");
    EXPECT_EQ(items.at(13), "7") << "the number of bidders follows at once";
    EXPECT_EQ(items.at(18), "NO");
    EXPECT_EQ(items.at(19), "0.0071000 JPY,") << "the currencies follow at once";
    EXPECT_EQ(items.at(23), QString::number(lengthOf(items.mid(0, 23))));
}

using RelayedState = RelayFixture;

TEST_F(RelayedState, WrittenToTheBidderAndRefusedWhileTheConsoleWaitsForAState)
{
    const int decimalsBefore = Utils::nbDec();
    const QChar separatorBefore = Utils::thousandsSeparatorChar();
    {
        ByteArrayFrameInput in(sale().plain());
        auto lock = host.data.lock();
        ASSERT_EQ(host.data.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0), "");
    }
    startRelay();
    auto c = loggedIn("alice");
    ASSERT_TRUE(c->send("s"));
    const QStringList expected = framesOf(relay->buildBidderAuctionState("alice"));
    QStringList got;
    for (qsizetype i = 0; i < expected.size(); ++i)
        got.append(c->read().value_or("<none>"));
    // The last item is the time the answer took to build, which may differ.
    EXPECT_EQ(got.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1));
    {
        auto lock = host.data.lock();
        host.data.currLotIdx = Data::WAITING_FOR_STATE;
    }
    ASSERT_TRUE(c->send("s"));
    ASSERT_TRUE(c->send("-after"));
    EXPECT_EQ(c->read().value_or("<none>"), "-after");
    // The request is answered by the relay, never passed to the server.
    EXPECT_EQ(host.count([](const QString &f) { return f.endsWith("|s"); }), 0);
    Utils::setNbDecimals(decimalsBefore);
    Utils::setThousandsSeparator(separatorBefore);
}
