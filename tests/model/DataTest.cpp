#include "Data.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using B = AuctionStateBuilder;

class DataTest : public ModelTest
{
protected:
    // Lots A1 (with bids), 2, 125A, 7 (group of 3), X; bidders k7 (paddle 301), guest g1, pending p1.
    void load(bool numeric = false)
    {
        data = std::make_unique<Data>(true, true, true, numeric);
        B b;
        B::LotDesc a1 = B::LotDesc::make(QStringLiteral("A1"));
        a1.bids = {{QStringLiteral("bob"), QStringLiteral("100")},
                   {QStringLiteral("Ann"), QStringLiteral("120")},
                   {QStringLiteral("bad"), QStringLiteral("-1")},
                   {QStringLiteral("late"), QStringLiteral("130")}};
        b.lots << a1 << B::LotDesc::make(QStringLiteral("2"));
        B::LotDesc l125 = B::LotDesc::make(QStringLiteral("125A"));
        l125.highBid = QStringLiteral("1500");
        l125.highBidder = QStringLiteral("k7");
        b.lots << l125;
        B::LotDesc l7 = B::LotDesc::make(QStringLiteral("7"));
        l7.grLotNo = QStringLiteral("7");
        l7.grNbLots = QStringLiteral("3");
        l7.status = QStringLiteral("SOLD");
        l7.highBid = QStringLiteral("250");
        b.lots << l7 << B::LotDesc::make(QStringLiteral("X"));
        B::BidderDesc k7 = B::BidderDesc::make(QStringLiteral("k7"), QStringLiteral("A"));
        k7.paddleNumber = QStringLiteral("301");
        b.bidders << k7 << B::BidderDesc::make(QStringLiteral("g1"), QStringLiteral("G"))
                  << B::BidderDesc::make(QStringLiteral("p1"), QStringLiteral("P"))
                  << B::BidderDesc::make(QStringLiteral("12"), QStringLiteral("A"));
        b.onBehalf << QStringLiteral("OB1");
        ASSERT_EQ(readState(*data, b), "");
    }

    std::unique_ptr<Data> data;
};

TEST_F(DataTest, BeforeTheFirstStateNothingIsFound)
{
    Data d(true, true, false, false);
    EXPECT_EQ(d.currLotIdx, -9);
    EXPECT_FALSE(d.inRange(0));
    EXPECT_FALSE(d.inRange(-9));
    EXPECT_FALSE(d.getCurrentLot());
    EXPECT_FALSE(d.getLot(QStringLiteral("1")));
    EXPECT_EQ(d.getIndexForLot(QStringLiteral("1")), -1);
    EXPECT_EQ(d.addRegBidder(B::BidderDesc::make(QStringLiteral("bob")).record()), -1);
    EXPECT_EQ(d.getCurrentInfo(), "");
    EXPECT_EQ(d.currency, "USD");
    EXPECT_EQ(d.maxusr, 2147483647);
    EXPECT_TRUE(d.useMaxUsrFromCommandLine);
    EXPECT_TRUE(d.allowGuestLogin);
    EXPECT_EQ(d.liveAudioLinkNo, "0");
}

TEST_F(DataTest, LotLookupsIgnoreCase)
{
    load();
    EXPECT_EQ(data->getLot(QStringLiteral("a1")), data->vtLots[0]);
    EXPECT_EQ(data->getIndexForLot(QStringLiteral("125a")), 2);
    EXPECT_EQ(data->getIndexForLot(QStringLiteral("nope")), -1);
    EXPECT_TRUE(data->inRange(4));
    EXPECT_FALSE(data->inRange(5));
    EXPECT_FALSE(data->inRange(-1));
    data->currLotIdx = 0;
    EXPECT_TRUE(data->isCurrentLot(QStringLiteral("a1")));
    EXPECT_TRUE(data->isCurrentLot(*data->vtLots[0]));
    EXPECT_FALSE(data->isCurrentLot(QStringLiteral("2")));
    data->currLotIdx = -1;
    EXPECT_FALSE(data->getCurrentLot());
    EXPECT_FALSE(data->isCurrentLot(QStringLiteral("a1")));
}

TEST_F(DataTest, BidListLookups)
{
    load();
    struct Case
    {
        int lot;
        QString name;
        double amount;
        int expected;
    };
    const Case cases[] = {
        {0, QStringLiteral("ANN"), 120.0000001, 1}, {0, QStringLiteral("ann"), 121, -2},
        {0, QStringLiteral("zed"), 100, -2},        {7, QStringLiteral("bob"), 100, -1},
        {-1, QStringLiteral("bob"), 100, -1},       {1, QStringLiteral("bob"), 100, -2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data->getIndexInBidList(c.lot, c.name, c.amount), c.expected) << c.lot << " " << c.amount;

    EXPECT_EQ(data->getBidderFromBidList(0, 120), "Ann");
    EXPECT_EQ(data->getBidderFromBidList(0, 130), "") << "the negative bid ends the walk";
    EXPECT_EQ(data->getBidderFromBidList(0, 999), "");
    EXPECT_EQ(data->getBidderFromBidList(9, 100), "");
}

TEST_F(DataTest, SameGroupOrSameLot)
{
    Data d(true, true, false, false);
    Lot a, b;
    a.lotNo = QStringLiteral("1a");
    b.lotNo = QStringLiteral("1A");
    EXPECT_TRUE(d.inSameGroupOrSameLot(a, b));
    b.lotNo = QStringLiteral("2");
    EXPECT_FALSE(d.inSameGroupOrSameLot(a, b));
    a.grLotNo = QStringLiteral("h");
    b.grLotNo = QStringLiteral("H");
    EXPECT_TRUE(d.inSameGroupOrSameLot(a, b));
    a.grLotNo.clear();
    b.grLotNo.clear();
    EXPECT_FALSE(d.inSameGroupOrSameLot(a, b)) << "two empty group numbers are no group";
}

TEST_F(DataTest, AddRegBidderInsertsInNameOrderAndReplacesWithoutDuplicate)
{
    load();
    // List from the state: k7, g1, p1, 12. Adding keeps list and index in agreement.
    auto listNames = [this] {
        QStringList n;
        for (const auto &b : data->vtRegBidders)
            n << b->biddername;
        return n;
    };
    data->vtRegBidders.clear();
    data->htRegBidders.clear();
    EXPECT_EQ(data->addRegBidder(B::BidderDesc::make(QStringLiteral("mike")).record()), 0);
    EXPECT_EQ(data->addRegBidder(B::BidderDesc::make(QStringLiteral("alice")).record()), 0);
    EXPECT_EQ(data->addRegBidder(B::BidderDesc::make(QStringLiteral("zoe")).record()), 2);
    B::BidderDesc again = B::BidderDesc::make(QStringLiteral("MIKE"), QStringLiteral("G"));
    EXPECT_EQ(data->addRegBidder(again.record()), 1);
    EXPECT_EQ(listNames(), (QStringList{"alice", "MIKE", "zoe"}));
    EXPECT_EQ(data->htRegBidders.size(), data->vtRegBidders.size());
    EXPECT_EQ(data->getBidderData(QStringLiteral("mike")), data->vtRegBidders[1]);
    EXPECT_EQ(data->getBidderData(QStringLiteral(" Mike ")), data->vtRegBidders[1]);

    EXPECT_EQ(data->addRegBidder(QStringLiteral("short|record|")), -1);
    EXPECT_EQ(data->vtRegBidders.size(), 3);
}

TEST_F(DataTest, GuestCountFollowsLoginsAndStatusChanges)
{
    load();
    EXPECT_EQ(data->guestCount, 0);
    EXPECT_EQ(data->addBidder(QStringLiteral("  g1 ")), 0);
    EXPECT_EQ(data->vtBidders, QStringList{"g1"}) << "stored trimmed";
    EXPECT_EQ(data->guestCount, 1);
    EXPECT_EQ(data->addBidder(QStringLiteral("G1")), 0) << "already there";
    EXPECT_EQ(data->guestCount, 1);
    data->addBidder(QStringLiteral("k7"));
    data->addBidder(QStringLiteral("p1"));
    EXPECT_EQ(data->vtBidders, (QStringList{"g1", "k7", "p1"}));
    EXPECT_EQ(data->guestCount, 2);
    EXPECT_EQ(data->getIndexForLoggedInBidder(QStringLiteral("K7")), 1);
    EXPECT_EQ(data->getIndexForLoggedInBidder(QStringLiteral("nobody")), -1);
    EXPECT_EQ(data->getIndexForLoggedInBidder2(QStringLiteral("k7")), -1) << "second list absent";

    // G -> A lowers, A -> P raises.
    EXPECT_GE(data->updateRegBidder(B::BidderDesc::make(QStringLiteral("g1"), QStringLiteral("A")).record()),
              0);
    EXPECT_EQ(data->guestCount, 1);
    EXPECT_GE(
        data->updateRegBidder(B::BidderDesc::make(QStringLiteral("k7"), QStringLiteral(" p ")).record()), 0);
    EXPECT_EQ(data->guestCount, 2);
    EXPECT_EQ(data->getBidderData(QStringLiteral("k7"))->status, "p");

    QList<Data::BidderPtr> changed;
    EXPECT_EQ(data->changeBidderStatusBulk(QStringLiteral("k7, A |p1,A|nobody,G|"), changed), "");
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(data->getBidderData(QStringLiteral("k7"))->status, "A");
    EXPECT_EQ(data->guestCount, 0);

    EXPECT_EQ(data->removeBidder(QStringLiteral("K7")), 1);
    EXPECT_EQ(data->removeBidder(QStringLiteral("K7")), -1);
    data->guestCount = 5;
    data->removeAllBidders();
    EXPECT_EQ(data->guestCount, 0);
    EXPECT_TRUE(data->vtBidders.isEmpty());
    EXPECT_EQ(data->nbBiddersAll, 0);
}

TEST_F(DataTest, UpdateOfAnUnknownBidderIsLogged)
{
    load();
    EXPECT_EQ(data->updateRegBidder(B::BidderDesc::make(QStringLiteral("ghost")).record()), -1);
    EXPECT_TRUE(logContains(QStringLiteral("updateRegBidder: bidder not found in Vector vtRegBidders")));
    EXPECT_TRUE(logContains(QStringLiteral("updateRegBidder: bidder not found in HashTable htRegBidders")));
    EXPECT_EQ(data->vtRegBidders.size(), data->htRegBidders.size());
}

TEST_F(DataTest, OnBehalfListIsSortedAndCaseBlind)
{
    load();
    data->addBidderOB(QStringLiteral("zed"));
    data->addBidderOB(QStringLiteral("Amy"));
    data->addBidderOB(QStringLiteral("AMY"));
    EXPECT_EQ(data->vtOBBidders, (QStringList{"Amy", "OB1", "zed"}));
    EXPECT_TRUE(data->isInBehalfList(QStringLiteral("ob1")));
    EXPECT_EQ(data->removeBidderOB(QStringLiteral("ZED")), 2);
    EXPECT_FALSE(data->isInBehalfList(QStringLiteral("zed")));
}

TEST_F(DataTest, InternetAndOnSiteBidders)
{
    load();
    struct Case
    {
        QString name;
        bool internet;
        bool onSite;
    };
    const Case cases[] = {
        {QStringLiteral("k7"), true, false},   {QStringLiteral("K7"), true, false},
        {QStringLiteral(""), false, false},    {QStringLiteral("on site"), false, true},
        {QStringLiteral("55"), false, true},   {QStringLiteral("12"), false, false}, // registered
        {QStringLiteral("5 5"), false, false}, {QStringLiteral("unknown"), false, false},
        {QStringLiteral("OB1"), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(data->isInternetBidder(c.name), c.internet) << c.name.toStdString();
        EXPECT_EQ(data->isOnSiteBuyer(c.name), c.onSite) << c.name.toStdString();
    }
    load(true);
    EXPECT_TRUE(data->isInternetBidder(QStringLiteral("12"))) << "numeric names count when registered";
    EXPECT_TRUE(data->isOnSiteBuyer(QStringLiteral("55")));
    EXPECT_FALSE(data->isOnSiteBuyer(QStringLiteral("5a")));
}

TEST_F(DataTest, BidderInfoNeverShowsPasswordOrFullCardNumber)
{
    BidderData b;
    b.firstName = QStringLiteral("Ann");
    b.city = QStringLiteral("Oslo");
    b.password = QStringLiteral("s3cret!");
    b.cardNumber = QStringLiteral("4111111111111234");
    b.creditRequested = QStringLiteral("25000");
    b.comment = QStringLiteral("VIP");
    const QString info = b.buildBidderInfo();
    EXPECT_EQ(info, QStringLiteral("Ann Last Name?   Phone Number? \n"
                                   "Oslo, State?, Country?, \n\n"
                                   "\n"
                                   "Address? Zip?\n"
                                   "Card Type? ****1234   Exp. Month?  / Exp. Year?   \n"
                                   "Name on Card?\n"
                                   "Credit requested: 25,000\n"
                                   "Email?\n"
                                   "Comment: VIP\n"
                                   "\n"));
    EXPECT_FALSE(info.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(b.buildBidderInfo(true), info);
    b.creditRequested = QStringLiteral("-5");
    EXPECT_TRUE(b.buildBidderInfo().contains(QStringLiteral("Credit requested? \n")));
    b.creditRequested = QStringLiteral("12.5");
    EXPECT_TRUE(b.buildBidderInfo().contains(QStringLiteral("Credit requested? \n")));
}

TEST_F(DataTest, Messages)
{
    load();
    EXPECT_EQ(data->addMess(QStringLiteral("one")), 0);
    EXPECT_EQ(data->addMess(QStringLiteral("two")), 1);
    EXPECT_EQ(data->delMess(QStringLiteral("one")), 0);
    EXPECT_EQ(data->delMess(QStringLiteral("one")), -1);
    EXPECT_EQ(data->replaceMessages(QStringLiteral(" a |b||c|")), "");
    EXPECT_EQ(data->vtMess, (QStringList{"a", "b", "", "c"}));
    EXPECT_EQ(data->replaceMessages(QStringLiteral("x| ^^^perm|y")),
              "You can't add a message that starts with ^^^");
    EXPECT_EQ(data->vtMess, (QStringList{"a", "b", "", "c"}));
}

TEST_F(DataTest, PermanentMessages)
{
    load();
    EXPECT_TRUE(data->installBidderPermanentMessages(QStringLiteral("Head 1|Head 2|m1|m2")));
    EXPECT_EQ(data->bidderPermanentLine1, "Head 1");
    EXPECT_EQ(data->bidderPermanentLine2, "Head 2");
    EXPECT_EQ(data->vtBidderPermanentMessages, (QStringList{"m1", "m2"}));
    EXPECT_FALSE(data->installBidderPermanentMessages(QStringLiteral("Head 1|Head 2|m1|m2"))) << "unchanged";
}

TEST_F(DataTest, AuctioneersAndBridgeAuctioneers)
{
    Data d(true, true, false, false);
    d.updateAuctioneersList(QStringLiteral(" ann,Ann Smith|BA[001],Bridge|ba[002],b2|BA[01],short| "));
    ASSERT_EQ(d.vtAuctioneers.size(), 4);
    EXPECT_EQ(d.vtAuctioneers[0].auctioneername, "ann");
    EXPECT_EQ(d.vtAuctioneers[0].realName, "Ann Smith");
    EXPECT_EQ(d.nbRealAuctioneers(), 2) << "BA[01] is no bridge name";
    d.updateAuctioneersList(QStringLiteral("  "));
    EXPECT_TRUE(d.vtAuctioneers.isEmpty());
    EXPECT_EQ(d.nbRealAuctioneers(), 0);
}

TEST_F(DataTest, SettingsAreStoredAllOrNothing)
{
    Data d(true, true, false, false);
    const QString good =
        QStringLiteral("200|Net|Room|<b>g</b>|in.au|bid.au|yes|a@b.c|c@d.e|smtp.x|587|150|1.5 EUR,2 GBP,|");
    EXPECT_EQ(d.parseSettingsString(good), "");
    EXPECT_EQ(d.basePaddleNumberStr, "200");
    EXPECT_EQ(d.internetBidderAlias, "Net");
    EXPECT_EQ(d.onSiteBidderAlias, "Room");
    EXPECT_EQ(d.grInfoInHtml, "<b>g</b>");
    EXPECT_EQ(d.soundLogin, "in.au");
    EXPECT_EQ(d.soundBid, "bid.au");
    EXPECT_EQ(d.shouldEmail, "yes");
    EXPECT_EQ(d.emailFrom, "a@b.c");
    EXPECT_EQ(d.emailRcpt, "c@d.e");
    EXPECT_EQ(d.smtp, "smtp.x");
    EXPECT_EQ(d.smtpPortStr, "587");
    EXPECT_EQ(d.maxusr, 150);
    EXPECT_EQ(d.vtCurrencyName, (QStringList{"EUR", "GBP"}));

    const QString maxErr =
        QStringLiteral("An arror occured while receiving the auction data:\nInvalid maximum number "
                       "of concurrently logged in bidders: ");
    struct Case
    {
        QString text;
        QString error;
    };
    const Case bad[] = {
        {QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|2147483648||"), maxErr + "2147483648"},
        {QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|-1||"), maxErr + "-1"},
        {QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|x||"), maxErr + "x"},
        {QStringLiteral("1|2|3"), maxErr},
        {QStringLiteral("1|2|3|4|5|6|7|8|9|10|11|5|1.0 USD,2 usd,|"),
         QStringLiteral("Duplicate entry in Settings, currency symbol USD is not unique.")},
    };
    for (const Case &c : bad) {
        EXPECT_EQ(d.parseSettingsString(c.text), c.error) << c.text.toStdString();
        EXPECT_EQ(d.basePaddleNumberStr, "200") << "nothing stored";
        EXPECT_EQ(d.maxusr, 150);
        EXPECT_EQ(d.vtCurrencyName.size(), 2);
    }
}

TEST_F(DataTest, AudioVideoSettings)
{
    Data d(true, true, false, false);
    d.setAutoPlayAudioVideo(QStringLiteral("true"));
    d.setEnableAudioVideoForApprovedBidderOnly(QStringLiteral("TRUE"));
    EXPECT_TRUE(d.autoPlayAudioVideo);
    EXPECT_TRUE(d.enableAudioVideoForApprovedBidderOnly);
    d.setAutoPlayAudioVideo(QStringLiteral("yes"));
    EXPECT_FALSE(d.autoPlayAudioVideo);
    d.setLiveAudioLinkNo(QStringLiteral("12"));
    d.setLiveVideoLinkNo(QStringLiteral("13"));
    EXPECT_EQ(d.liveAudioLinkNo, "12");
    EXPECT_EQ(d.liveVideoLinkNo, "13");
}

TEST_F(DataTest, CurrentLotInformation)
{
    load();
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("125a")), "125|A|1,500|k7-301|||0||");
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("7")), "7||250||7||3|SOLD|");
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("X")), "") << "a one-letter lot number";
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("none")), "");
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("2")), "2||0||||0||");
    data->currLotIdx = 2;
    EXPECT_EQ(data->getCurrentInfo(), "125|A|1,500|k7-301|||0||");
    data->currLotIdx = -2;
    EXPECT_EQ(data->getCurrentInfo(), "");
    data->vtLots[1]->highBid = QStringLiteral("-5");
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("2")), "2||0||||0||");
    Utils::setNbDecimals(2);
    data->vtLots[1]->highBid = QStringLiteral("1234.5");
    EXPECT_EQ(data->getCurrentInfo(QStringLiteral("2")), "2||1,234.50||||0||");
}

TEST_F(DataTest, TheLockIsHeldAcrossASequence)
{
    load();
    std::unique_lock held = data->lock();
    std::atomic<bool> started{false};
    std::atomic<bool> got{false};
    std::thread other([&] {
        started = true;
        data->inRange(0); // blocks until the sequence below has finished
        got = true;
    });
    data->addMess(QStringLiteral("while held")); // re-entrant for the holder
    // The pause starts once the other thread runs, so that it has had its chance to pass the lock.
    while (!started.load())
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(got.load());
    held.unlock();
    other.join();
    EXPECT_TRUE(got.load());
}

} // namespace
