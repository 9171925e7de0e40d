#include "ModelTestSupport.h"
#include "TimedAuctionSettings.h"
#include "UTFFrame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using B = AuctionStateBuilder;

// A state in which every item holds a value of its own, so that a field read into the wrong
// place shows.
B fullState()
{
    B b;
    b.nbRealAuctioneers = QStringLiteral("2");
    b.auctioneersList = QStringLiteral("ann,Ann Smith|BA[001],Bridge|");
    b.catalogName = QStringLiteral("Cat-77");
    b.estimationLabel = QStringLiteral("Est.");
    b.opaqueItem5 = QStringLiteral("five");
    b.opaqueItem6 = QStringLiteral("six");
    b.auctionTitle = QStringLiteral("Title \u00e9\u20ac");
    b.auctionDateTime = QStringLiteral("05/06/26 7:00 PM");
    b.remAuthEnabledIgnore = QStringLiteral("YES");
    b.remAuthEnabledRA = QStringLiteral("yes");
    b.remAuthServerHostRA = QStringLiteral("auth.example");
    b.remAuthServerPortRA = QStringLiteral("8443");
    b.remAuthPathRA = QStringLiteral("/check");
    b.remAuthUpdStatusPathRA = QStringLiteral("/status");
    b.remAuthUpdCreditLimitPathRA = QStringLiteral("/credit");
    b.remAuthFetchFinalDataPathRA = QStringLiteral("/final");
    b.remAuthLocalFinalDataURLRA = QStringLiteral("http://local/final");
    b.remAuthLocalFinalDataDirectoryRA = QStringLiteral("finaldir");
    b.remAuthSiteLoginNameRA = QStringLiteral("siteuser");
    b.remAuthSitePasswordRA = QStringLiteral("SITE-SECRET-PW");
    b.debugRA = QStringLiteral("yes");
    b.currency = QStringLiteral("EUR");
    b.thousandsSeparator = QStringLiteral("'");
    b.nbDecimals = QStringLiteral("2");
    b.nbBidders = QStringLiteral("42");
    b.stopBids = QStringLiteral("TRUE");
    b.nao = QStringLiteral("yes");
    b.currLotIdx = QStringLiteral("1");
    b.currLotLongDesc = QStringLiteral("long\ndesc");

    B::LotDesc l1 = B::LotDesc::make(QStringLiteral("1"), QStringLiteral("Chair"));
    l1.estimation = QStringLiteral("100-200");
    l1.html = QStringLiteral("l1.htm");
    l1.smallimage = QStringLiteral("l1-1-3.jpg");
    l1.qty = QStringLiteral("10");
    l1.isPriceEach = QStringLiteral("yes");
    l1.highBid = QStringLiteral("150");
    l1.highBidder = QStringLiteral("k7");
    l1.asking = QStringLiteral("160");
    l1.askingInc = QStringLiteral("10");
    l1.largeimage = QStringLiteral("L1.jpg");
    l1.qtyChoice = QStringLiteral("yes");
    l1.qtyChoiceMin = QStringLiteral("2.5");
    l1.winnerOfThisQtyChoice = QStringLiteral("w");
    l1.qtyChoiceAuctioneerWhoDeclaredTheWinner = QStringLiteral("ann");
    l1.qtyChoiceSelectedQtyFromWinner = QStringLiteral("3");
    l1.grLotNo = QStringLiteral("1");
    l1.grNbLots = QStringLiteral("2");
    l1.grIsPriceEach = QStringLiteral("no");
    l1.typeOfGroupOrSetFile = QStringLiteral("SET");
    l1.headLotNoGroupOrSet = QStringLiteral("1");
    l1.nbLotsGroupOrSet = QStringLiteral("2");
    l1.grChoiceLotType = QStringLiteral("N");
    l1.grMinNbLotsToSelect = QStringLiteral("1");
    l1.grWinnerOfThisChoiceLot = QStringLiteral("gw");
    l1.grAuctioneerWhoDeclaredTheWinner = QStringLiteral("gann");
    l1.grThisLotSelectedInChoices = QStringLiteral("YES");
    l1.reserve = QStringLiteral("120");
    l1.reserveIni = QStringLiteral("110");
    l1.bids = {{QStringLiteral("bob"), QStringLiteral("140")}, {QStringLiteral("k7"), QStringLiteral("150")}};
    l1.offers = {{QStringLiteral("ann"), QStringLiteral("90"), QStringLiteral("1"), QStringLiteral("YES"),
                  QStringLiteral("4")},
                 {QStringLiteral("zed"), QStringLiteral("95.5"), QStringLiteral("2"), QStringLiteral("no"),
                  QStringLiteral("2")}};
    B::LotDesc l2 = B::LotDesc::make(QStringLiteral("1a"), QStringLiteral("Table"));
    l2.headLotNoGroupOrSet = QStringLiteral("1");
    l2.typeOfGroupOrSetFile = QStringLiteral("SET");
    l2.status = QStringLiteral("(SOLD)");
    l2.rawBidLines = QStringList{QStringLiteral("a,1"), QStringLiteral("b,2|c,3")}; // two bid lines
    B::LotDesc l3 = B::LotDesc::make(QStringLiteral("ABCDEFGHIJ"));
    l3.asking = QString(); // an empty asking does not count
    b.lots << l1 << l2 << l3;

    b.internetBidderAlias = QStringLiteral("Web");
    b.onSiteBidderAlias = QStringLiteral("Room");
    b.currencies = QStringLiteral("2 GBP,1.5 chf,");
    b.timedAuctionSettings = QStringLiteral("yes|60000|text|2/3/10|1:05|pm|CT US|3|600|YES|");
    b.bidderPermanentMessages = QStringLiteral("L1|L2|pm1|pm2");
    b.timeLeft = QStringLiteral("123456789012");
    b.liveAudioLinkNo = QStringLiteral("7");
    b.liveVideoLinkNo = QStringLiteral("8");
    b.autoPlayAudioVideo = QStringLiteral("true");
    b.enableAudioVideoForApprovedBidderOnly = QStringLiteral("True");
    b.allowMultiBuyers = QStringLiteral("1");
    b.messages = {QStringLiteral("Welcome"), QString(), QStringLiteral("Last call \u00fc")};
    B::BidderDesc k7 = B::BidderDesc::make(QStringLiteral("k7"), QStringLiteral("A"));
    k7.phoneNumber = QStringLiteral(" 555 ");
    k7.companyName = QStringLiteral("Co");
    k7.address = QStringLiteral("1 Road");
    k7.city = QStringLiteral("Oslo");
    k7.stateCode = QStringLiteral("OS");
    k7.state = QStringLiteral("Oslo S");
    k7.countryCode = QStringLiteral("NO");
    k7.country = QStringLiteral("Norway");
    k7.zip = QStringLiteral("0150");
    k7.cardType = QStringLiteral("VISA");
    k7.nameOnCard = QStringLiteral("K Seven");
    k7.cardExpMonth = QStringLiteral("12");
    k7.cardExpYear = QStringLiteral("29");
    k7.comment = QStringLiteral("vip");
    k7.totalPurchases = QStringLiteral("1500.0");
    k7.creditLimit = QStringLiteral("2147483647");
    k7.creditRequested = QStringLiteral("5000");
    k7.paddleNumber = QStringLiteral("301");
    b.bidders << k7 << B::BidderDesc::make(QStringLiteral("g1"), QStringLiteral("G"))
              << B::BidderDesc::make(QStringLiteral("p1"), QStringLiteral("p"));
    b.approveFuturePending = QStringLiteral(" true ");
    b.approveFuturePendingIfCC = QStringLiteral("TRUE");
    b.loggedIn = {QStringLiteral("p1"), QStringLiteral("k7"), QStringLiteral("g1")};
    b.onBehalf = {QStringLiteral("ob2"), QStringLiteral("OB1")};
    b.basePaddleNumberStr = QStringLiteral("300");
    b.grInfoInHtml = QStringLiteral("<i>groups</i>");
    b.soundLogin = QStringLiteral("hello.au");
    b.soundBid = QStringLiteral("ding.au");
    b.shouldEmail = QStringLiteral("yes");
    b.emailFrom = QStringLiteral("from@x.y");
    b.emailRcpt = QStringLiteral("to@x.y");
    b.smtp = QStringLiteral("mail.x.y");
    b.smtpPortStr = QStringLiteral("2525");
    b.useMaxUsrFromCommandLine = QStringLiteral("Y");
    b.maxusr = QStringLiteral("500");
    b.allowGuestLogin = QStringLiteral("N");
    b.stateLength = QStringLiteral(" 4321 ");
    b.busyTimeSvr = QStringLiteral("1.5");
    return b;
}

void expectFullState(const Data &d)
{
    EXPECT_EQ(d.nbRealAuctioneersFromState, 2);
    ASSERT_EQ(d.vtAuctioneers.size(), 2);
    EXPECT_EQ(d.vtAuctioneers[0].realName, "Ann Smith");
    EXPECT_EQ(d.nbRealAuctioneers(), 1);
    EXPECT_EQ(d.catalogName, "Cat-77");
    EXPECT_EQ(d.estimationLabel, "Est.");
    EXPECT_EQ(d.opaqueItem5, "five");
    EXPECT_EQ(d.opaqueItem6, "six");
    EXPECT_EQ(d.auctionTitle, QStringLiteral("Title \u00e9\u20ac"));
    EXPECT_EQ(d.auctionDateTime, "05/06/26 7:00 PM");
    EXPECT_TRUE(d.remAuthEnabledIgnore);
    EXPECT_TRUE(d.remAuthEnabledRA);
    EXPECT_EQ(d.remAuthServerHostRA, "auth.example");
    EXPECT_EQ(d.remAuthServerPortRA, 8443);
    EXPECT_EQ(d.remAuthPathRA, "/check");
    EXPECT_EQ(d.remAuthUpdStatusPathRA, "/status");
    EXPECT_EQ(d.remAuthUpdCreditLimitPathRA, "/credit");
    EXPECT_EQ(d.remAuthFetchFinalDataPathRA, "/final");
    EXPECT_EQ(d.remAuthLocalFinalDataURLRA, "http://local/final");
    EXPECT_EQ(d.remAuthLocalFinalDataDirectoryRA, "finaldir");
    EXPECT_EQ(d.remAuthSiteLoginNameRA, "siteuser");
    EXPECT_EQ(d.remAuthSitePasswordRA, "SITE-SECRET-PW");
    EXPECT_TRUE(d.debugRA);
    EXPECT_EQ(d.currency, "EUR");
    EXPECT_EQ(Utils::thousandsSeparator(), "'");
    EXPECT_EQ(Utils::nbDec(), 2);
    ASSERT_TRUE(d.incMap);
    EXPECT_TRUE(d.incMap->enableIncMap);
    EXPECT_TRUE(d.incMap->useIncMap);
    EXPECT_TRUE(d.incMap->validAsking(990));
    EXPECT_EQ(d.nbBiddersAll, 42);
    EXPECT_TRUE(d.isStopBids);
    EXPECT_TRUE(d.isNAO);
    EXPECT_EQ(d.currLotIdx, 1);
    EXPECT_EQ(d.currLotLongDesc, "long\ndesc");

    ASSERT_TRUE(d.hasLotList);
    ASSERT_EQ(d.vtLots.size(), 3);
    ASSERT_EQ(d.htLots.size(), 3);
    const Lot &l1 = *d.vtLots[0];
    EXPECT_EQ(d.getLot(QStringLiteral("1A")), d.vtLots[1]);
    EXPECT_EQ(l1.lotNo, "1");
    EXPECT_EQ(l1.title, "Chair");
    EXPECT_EQ(l1.estimation, "100-200");
    EXPECT_EQ(l1.html, "l1.htm");
    EXPECT_EQ(l1.smallimage, "l1-1-3.jpg");
    EXPECT_EQ(l1.qty, "10");
    EXPECT_EQ(l1.isPriceEach, "yes");
    EXPECT_EQ(l1.highBid, "150");
    EXPECT_EQ(l1.highBidder, "k7");
    EXPECT_EQ(l1.asking, "160");
    EXPECT_EQ(l1.askingInc, "10");
    EXPECT_EQ(l1.status, "");
    EXPECT_EQ(l1.largeimage, "L1.jpg");
    EXPECT_EQ(l1.qtyChoice, "yes");
    EXPECT_DOUBLE_EQ(l1.qtyChoiceMin, 2.5);
    EXPECT_EQ(l1.winnerOfThisQtyChoice, "w");
    EXPECT_EQ(l1.qtyChoiceAuctioneerWhoDeclaredTheWinner, "ann");
    EXPECT_DOUBLE_EQ(l1.qtyChoiceSelectedQtyFromWinner, 3);
    EXPECT_DOUBLE_EQ(l1.qtyChoiceSelectedQtyFromWinnerOriginal, 3);
    EXPECT_EQ(l1.grLotNo, "1");
    EXPECT_EQ(l1.grNbLots, 2);
    EXPECT_EQ(l1.grIsPriceEach, "no");
    EXPECT_EQ(l1.typeOfGroupOrSetFile, "SET");
    EXPECT_EQ(l1.headLotNoGroupOrSet, "1");
    EXPECT_EQ(l1.nbLotsGroupOrSet, 2);
    EXPECT_EQ(l1.grChoiceLotType, "N");
    EXPECT_EQ(l1.grMinNbLotsToSelect, 1);
    EXPECT_EQ(l1.grWinnerOfThisChoiceLot, "gw");
    EXPECT_EQ(l1.grAuctioneerWhoDeclaredTheWinner, "gann");
    EXPECT_TRUE(l1.grThisLotSelectedInChoices);
    EXPECT_TRUE(l1.originalBidderSelectState);
    EXPECT_EQ(l1.reserve, "120");
    EXPECT_EQ(l1.reserveIni, "110");
    // Fields outside the record keep their defaults.
    EXPECT_EQ(l1.importType, Lot::IMPORT_TYPE_ADD);
    EXPECT_EQ(l1.smallimage2, "");
    EXPECT_DOUBLE_EQ(l1.qtyChoiceSelectedQty, 0);

    ASSERT_EQ(l1.vtBids.size(), 2);
    EXPECT_EQ(l1.vtBids[0].bidderName, "bob");
    EXPECT_EQ(l1.vtBids[0].amount, "140");
    EXPECT_EQ(l1.vtBids[0].lotNo, "");
    EXPECT_EQ(l1.vtBids[1].bidderName, "k7");
    const Lot &l2 = *d.vtLots[1];
    ASSERT_EQ(l2.vtBids.size(), 3);
    EXPECT_EQ(l2.vtBids[2].bidderName, "c");
    EXPECT_EQ(l2.status, "(SOLD)");
    EXPECT_TRUE(d.vtLots[2]->vtBids.isEmpty());

    // Offers in descending raw amount, flags lower-cased.
    ASSERT_EQ(l1.vtOffers.size(), 2);
    EXPECT_EQ(l1.vtOffers[0]->bidderName, "zed");
    EXPECT_DOUBLE_EQ(l1.vtOffers[0]->amount, 95.5);
    EXPECT_DOUBLE_EQ(l1.vtOffers[0]->qtyOri, 2);
    EXPECT_EQ(l1.vtOffers[0]->isPriceEachOri, "no");
    EXPECT_EQ(l1.vtOffers[0]->seqNo, 2);
    EXPECT_EQ(l1.vtOffers[0]->lotNo, "1");
    EXPECT_EQ(l1.vtOffers[1]->isPriceEachOri, "yes");
    EXPECT_EQ(l1.vtOffers[1]->offerDateTime, "");
    EXPECT_EQ(l1.getOffer(QStringLiteral("ANN")), l1.vtOffers[1]);
    EXPECT_FALSE(l2.hasOffer());

    // Group-or-set table from the head-lot numbers.
    ASSERT_EQ(d.vtGroupOrSets.size(), 1);
    EXPECT_EQ(*d.htGroupOrSets.value(QStringLiteral("1")), (QStringList{"SET", "1", "1a"}));
    EXPECT_EQ(d.largestLotWidth, 10);
    EXPECT_TRUE(d.atLeastOneLotHasNonZeroAsking);

    EXPECT_EQ(d.internetBidderAlias, "Web");
    EXPECT_EQ(d.onSiteBidderAlias, "Room");
    EXPECT_EQ(d.vtCurrencyName, (QStringList{"CHF", "GBP"}));
    ASSERT_EQ(d.vtCurrencyVal.size(), 2);
    EXPECT_DOUBLE_EQ(d.vtCurrencyVal[0], 1.5);
    EXPECT_DOUBLE_EQ(d.vtCurrencyVal[1], 2);
    EXPECT_TRUE(d.timedAuctionSettings->isTimedAuction);
    EXPECT_EQ(d.timedAuctionSettings->timedAuctionSellingDelay, 3);
    EXPECT_EQ(d.timedAuctionSettings->timedAuctionPassOrSkipDelay, 600);
    EXPECT_TRUE(d.timedAuctionSettings->isSkipInsteadOfPassing);
    EXPECT_EQ(d.bidderPermanentLine1, "L1");
    EXPECT_EQ(d.bidderPermanentLine2, "L2");
    EXPECT_EQ(d.vtBidderPermanentMessages, (QStringList{"pm1", "pm2"}));
    EXPECT_EQ(d.timeLeft, 123456789012LL);
    EXPECT_EQ(d.liveAudioLinkNo, "7");
    EXPECT_EQ(d.liveVideoLinkNo, "8");
    EXPECT_TRUE(d.autoPlayAudioVideo);
    EXPECT_TRUE(d.enableAudioVideoForApprovedBidderOnly);
    EXPECT_TRUE(d.allowMultiBuyers);

    EXPECT_EQ(d.vtMess, (QStringList{"Welcome", "", QStringLiteral("Last call \u00fc")}));
    EXPECT_EQ(d.lastPlusMessageAdded, "");

    ASSERT_TRUE(d.hasRegBidderList);
    ASSERT_EQ(d.vtRegBidders.size(), 3);
    EXPECT_EQ(d.htRegBidders.size(), 3);
    const BidderData &k7 = *d.vtRegBidders[0];
    EXPECT_EQ(k7.biddername, "k7");
    EXPECT_EQ(k7.password, "pw-k7");
    EXPECT_EQ(k7.email, "k7@example.com");
    EXPECT_EQ(k7.phoneNumber, "555") << "trimmed";
    EXPECT_EQ(k7.firstName, "First");
    EXPECT_EQ(k7.lastName, "k7");
    EXPECT_EQ(k7.companyName, "Co");
    EXPECT_EQ(k7.address, "1 Road");
    EXPECT_EQ(k7.city, "Oslo");
    EXPECT_EQ(k7.stateCode, "OS");
    EXPECT_EQ(k7.state, "Oslo S");
    EXPECT_EQ(k7.countryCode, "NO");
    EXPECT_EQ(k7.country, "Norway");
    EXPECT_EQ(k7.zip, "0150");
    EXPECT_EQ(k7.cardType, "VISA");
    EXPECT_EQ(k7.nameOnCard, "K Seven");
    EXPECT_EQ(k7.cardNumber, "4111111111111111");
    EXPECT_EQ(k7.cardExpMonth, "12");
    EXPECT_EQ(k7.cardExpYear, "29");
    EXPECT_EQ(k7.comment, "vip");
    EXPECT_EQ(k7.question, "Pet?");
    EXPECT_EQ(k7.answer, "answer-k7");
    EXPECT_EQ(k7.status, "A");
    EXPECT_EQ(k7.totalPurchases, "1500.0");
    EXPECT_EQ(k7.creditLimit, "2147483647");
    EXPECT_EQ(k7.creditRequested, "5000");
    EXPECT_EQ(k7.paddleNumber, "301");
    EXPECT_EQ(d.getBidderData(QStringLiteral("G1")), d.vtRegBidders[1]);

    EXPECT_TRUE(d.isApproveFuturePending);
    EXPECT_TRUE(d.isApproveFuturePendingIfCC);
    EXPECT_EQ(d.vtBidders, (QStringList{"g1", "k7", "p1"}));
    EXPECT_EQ(d.guestCount, 2) << "g1 (G) and p1 (p)";
    EXPECT_EQ(d.vtOBBidders, (QStringList{"OB1", "ob2"}));
    EXPECT_EQ(d.basePaddleNumberStr, "300");
    EXPECT_EQ(d.grInfoInHtml, "<i>groups</i>");
    EXPECT_EQ(d.soundLogin, "hello.au");
    EXPECT_EQ(d.soundBid, "ding.au");
    EXPECT_EQ(d.shouldEmail, "yes");
    EXPECT_EQ(d.emailFrom, "from@x.y");
    EXPECT_EQ(d.emailRcpt, "to@x.y");
    EXPECT_EQ(d.smtp, "mail.x.y");
    EXPECT_EQ(d.smtpPortStr, "2525");
    EXPECT_TRUE(d.useMaxUsrFromCommandLine);
    EXPECT_EQ(d.maxusr, 500);
    EXPECT_FALSE(d.allowGuestLogin);
    EXPECT_EQ(d.auctionStateLen, 4321);
    EXPECT_DOUBLE_EQ(d.busyTimeSvr, 1.5);
}

class AuctionState : public ModelTest
{
};

TEST_F(AuctionState, RoundTripFillsEveryField)
{
    Data d(true, true, true, false);
    ASSERT_EQ(readState(d, fullState()), "");
    expectFullState(d);
}

TEST_F(AuctionState, ASecondStateReplacesTheFirst)
{
    Data d(true, true, true, false);
    ASSERT_EQ(readState(d, fullState()), "");
    B small;
    small.lots << B::LotDesc::make(QStringLiteral("9"));
    ASSERT_EQ(readState(d, small), "");
    EXPECT_EQ(d.vtLots.size(), 1);
    EXPECT_EQ(d.htLots.size(), 1);
    EXPECT_FALSE(d.getLot(QStringLiteral("1")));
    EXPECT_TRUE(d.vtGroupOrSets.isEmpty());
    EXPECT_TRUE(d.vtRegBidders.isEmpty());
    EXPECT_TRUE(d.vtBidders.isEmpty());
    EXPECT_EQ(d.guestCount, 0);
    EXPECT_TRUE(d.vtCurrencyName.isEmpty());
    EXPECT_EQ(d.largestLotWidth, 1);
    EXPECT_FALSE(d.atLeastOneLotHasNonZeroAsking);
}

TEST_F(AuctionState, FlagTextsAtTheirPlaces)
{
    struct Case
    {
        const char *name;
        std::function<void(B &)> edit;
        std::function<bool(const Data &)> flag;
        bool expected;
    };
    const Case cases[] = {
        {"useMaxUsr Y", [](B &b) { b.useMaxUsrFromCommandLine = "Y"; },
         [](const Data &d) { return d.useMaxUsrFromCommandLine; }, true},
        {"useMaxUsr N", [](B &b) { b.useMaxUsrFromCommandLine = "N"; },
         [](const Data &d) { return d.useMaxUsrFromCommandLine; }, false},
        {"useMaxUsr yes", [](B &b) { b.useMaxUsrFromCommandLine = "yes"; },
         [](const Data &d) { return d.useMaxUsrFromCommandLine; }, false},
        {"guest N", [](B &b) { b.allowGuestLogin = "N"; }, [](const Data &d) { return d.allowGuestLogin; },
         false},
        {"guest no", [](B &b) { b.allowGuestLogin = "no"; }, [](const Data &d) { return d.allowGuestLogin; },
         true},
        {"guest empty", [](B &b) { b.allowGuestLogin = ""; }, [](const Data &d) { return d.allowGuestLogin; },
         true},
        {"multi 1", [](B &b) { b.allowMultiBuyers = "1"; }, [](const Data &d) { return d.allowMultiBuyers; },
         true},
        {"multi true", [](B &b) { b.allowMultiBuyers = "true"; },
         [](const Data &d) { return d.allowMultiBuyers; }, false},
        {"stop yes", [](B &b) { b.stopBids = "yes"; }, [](const Data &d) { return d.isStopBids; }, false},
        {"nao true", [](B &b) { b.nao = "true"; }, [](const Data &d) { return d.isNAO; }, false},
        {"cc without pending",
         [](B &b) {
             b.approveFuturePending = "false";
             b.approveFuturePendingIfCC = "true";
         },
         [](const Data &d) { return d.isApproveFuturePendingIfCC; }, false},
    };
    for (const Case &c : cases) {
        Data d(true, true, true, false);
        B b;
        c.edit(b);
        ASSERT_EQ(readState(d, b), "") << c.name;
        EXPECT_EQ(c.flag(d), c.expected) << c.name;
    }
}

TEST_F(AuctionState, EmptyOfferLineAndEmptyBidSectionLeaveTheLotWithout)
{
    Data d(true, true, true, false);
    B b;
    b.lots << B::LotDesc::make(QStringLiteral("1"));
    ASSERT_EQ(readState(d, b), "");
    EXPECT_FALSE(d.vtLots[0]->hasOffer());
    EXPECT_TRUE(d.vtLots[0]->vtBids.isEmpty());
    EXPECT_TRUE(d.vtGroupOrSets.isEmpty()) << "no head-lot number, no table entry";
}

TEST_F(AuctionState, WithoutTheOffersFeatureNoOfferLinesAreRead)
{
    Data d(true, true, false, false);
    B b = fullState();
    b.offersFlag = QStringLiteral("no");
    b.writeOfferLines = false;
    ASSERT_EQ(readState(d, b), "");
    EXPECT_FALSE(d.vtLots[0]->hasOffer());
    EXPECT_EQ(d.vtLots[0]->vtBids.size(), 2);
    EXPECT_EQ(d.maxusr, 500);
}

TEST_F(AuctionState, ProgressTexts)
{
    Data d(true, true, true, false);
    B b;
    for (const char *n : {"1", "2", "3"})
        b.lots << B::LotDesc::make(QString::fromLatin1(n));
    b.bidders << B::BidderDesc::make(QStringLiteral("a")) << B::BidderDesc::make(QStringLiteral("b"));
    QStringList status, progress;
    ByteArrayFrameInput in(b.plain());
    ASSERT_EQ(d.readAuctionState(
                  in, std::make_shared<IncMap>(), [&](const QString &s) { status << s; },
                  [&](const QString &s) { progress << s; }, 0),
              "");
    EXPECT_EQ(status, (QStringList{"Reading 3 lots", "Reading offers", "Reading currencies table...",
                                   "Reading currencies table... Done", "Reading bids", "Reading 2 users",
                                   "Reading On Behalf bidders...", "Preparing to display..."}));
    EXPECT_EQ(progress, (QStringList{"", "0%", "33%", "66%",  "100%", // lots
                                     "", "0%", "33%", "66%",  "100%", // offers
                                     "", "",                          // currencies
                                     "", "0%", "33%", "66%",  "100%", // bids
                                     "", "0%", "50%", "100%", ""}));  // users, then display
}

TEST_F(AuctionState, NoLotsGoesStraightToOneHundredPercent)
{
    Data d(true, true, true, false);
    B b;
    QStringList status, progress;
    ByteArrayFrameInput in(b.plain());
    ASSERT_EQ(
        d.readAuctionState(
            in, nullptr, [&](const QString &s) { status << s; }, [&](const QString &s) { progress << s; }, 0),
        "");
    EXPECT_EQ(status.first(), "Reading 0 lots");
    EXPECT_EQ(progress.mid(0, 2), (QStringList{"", "100%"}));
    EXPECT_TRUE(d.hasLotList);
    EXPECT_TRUE(d.vtLots.isEmpty());
    EXPECT_TRUE(d.incMap) << "a table is made when none is given";
    EXPECT_EQ(in.position(), b.plain().size()) << "nothing left unread";
}

TEST_F(AuctionState, TrailerIsLoggedAndNeverFailsTheRead)
{
    Data d(true, true, true, false);
    B b;
    b.stateLength = QStringLiteral("1234567");
    b.busyTimeSvr = QStringLiteral("0.25");
    ASSERT_EQ(readState(d, b), "");
    EXPECT_TRUE(
        logContains(QStringLiteral("Auction state length in Unicode characters (2 bytes): 1,234,567")));
    EXPECT_TRUE(logContains(QStringLiteral("Time used by server to send Auction state: 0.25 seconds.")));
    EXPECT_TRUE(logContains(QStringLiteral("readAuctionState took: ")));
    EXPECT_TRUE(logContains(QStringLiteral("for an average of ")));
    EXPECT_EQ(log.count(QString(66, QLatin1Char('-'))), 2);

    for (const char *len : {"abc", "0", "-5"}) {
        log.clear();
        b.stateLength = QString::fromLatin1(len);
        b.busyTimeSvr = QStringLiteral("soon");
        ASSERT_EQ(readState(d, b), "") << len;
        EXPECT_EQ(d.auctionStateLen, -1);
        EXPECT_DOUBLE_EQ(d.busyTimeSvr, -1);
        EXPECT_TRUE(logContains(QStringLiteral("Auction state length: UNDEFINED")));
        EXPECT_TRUE(logContains(QStringLiteral("Time used by server to send Auction state: UNDEFINED")));
        EXPECT_FALSE(logContains(QStringLiteral("for an average of ")));
    }
}

TEST_F(AuctionState, SecretsNeverReachTheLog)
{
    Data d(true, true, true, false);
    B b = fullState();
    ASSERT_EQ(readState(d, b), "");
    // A broken bidder record is logged with its secrets masked.
    B bad = fullState();
    bad.bidders[1].rawRecord =
        QStringLiteral("g1|pw-g1|e|p|f|l|c|a|c|s|s|c|c|z|t|n|4111222233334444|m|y|c|q|ans-g1|");
    EXPECT_NE(readState(d, bad), "");
    EXPECT_TRUE(logContains(QStringLiteral("****")));
    // Digits long enough that the read's timing figures cannot hold them by chance.
    for (const QString &secret :
         {QStringLiteral("pw-"), QStringLiteral("1112222333"), QStringLiteral("answer-"),
          QStringLiteral("ans-g1"), QStringLiteral("SITE-SECRET-PW")}) {
        EXPECT_FALSE(logContains(secret)) << secret.toStdString();
    }
}

// One bad item, the exact error, whether currLotIdx is set to -9, and what it is otherwise.
struct FailureCase
{
    const char *name;
    std::function<void(B &)> edit;
    QString error;
    bool waits; // currLotIdx becomes -9
    bool useOffers = true;
    QString logLine = {};
};

const QString ARROR = QStringLiteral("An arror occured while receiving the auction data:\n");

B::LotDesc offerLot(const QString &offerLine)
{
    B::LotDesc l = B::LotDesc::make(QStringLiteral("L1"));
    l.rawOfferLine = offerLine;
    return l;
}

const FailureCase failureCases[] = {
    {"currencyEmpty", [](B &b) { b.currency = ""; },
     "Error: currency must be made of 1 to 3 characters. It is = ''", false},
    {"currencyLong", [](B &b) { b.currency = "EURO"; },
     "Error: currency must be made of 1 to 3 characters. It is = 'EURO'", false},
    {"separatorDelimiter", [](B &b) { b.thousandsSeparator = "|"; },
     "Error: number separator is invalid, it must be made of exactly 1 character (different from the "
     "delimeter "
     "character)",
     false},
    {"separatorTwo", [](B &b) { b.thousandsSeparator = ",,"; },
     "Error: number separator is invalid, it must be made of exactly 1 character (different from the "
     "delimeter "
     "character)",
     false},
    {"decimals", [](B &b) { b.nbDecimals = "5"; },
     "Invalid number of decimals, must be between 0 and 4 inclusively.", false},
    {"incMapFlag", [](B &b) { b.enableIncMap = "maybe"; },
     "Invalid IncMap data (enableIncMap must be yes or no ).", false},
    {"bidders", [](B &b) { b.nbBidders = "-2"; }, ARROR + "Number of bidders is invalid: -2", false, true,
     "Data.readAuctionState: number of bidders invalid=-2"},
    {"currentLotDecimal", [](B &b) { b.currLotIdx = "1.0"; }, ARROR + "Current lot is invalid.", true},
    {"currentLotBlank", [](B &b) { b.currLotIdx = " 1"; }, ARROR + "Current lot is invalid.", true},
    {"currentLotHuge", [](B &b) { b.currLotIdx = "99999999999"; }, ARROR + "Current lot is invalid.", true},
    {"lots", [](B &b) { b.nbLotsText = "-1"; }, ARROR + "Number of lots is invalid.", true, true,
     "Data.readAuctionState: number of lots invalid=-1"},
    {"lotsText", [](B &b) { b.nbLotsText = "many"; }, ARROR + "Number of lots is invalid.", true, true,
     "Data.readAuctionState: number of lots invalid=many"},
    {"minQty",
     [](B &b) {
         b.lots << B::LotDesc::make("L1");
         b.lots[0].qtyChoiceMin = "-2";
     },
     "Invalid Minimum quantity received for QtyChoice lot L1. Qty=-2", true},
    {"winnerQty",
     [](B &b) {
         b.lots << B::LotDesc::make("L1");
         b.lots[0].qtyChoiceSelectedQtyFromWinner = "x";
     },
     "Invalid qtyChoiceSelectedQtyFromWinner received for QtyChoice lot L1. Qty=x", true},
    {"offersOffOnServer", [](B &b) { b.offersFlag = "NO"; },
     "The \"Use Offers\" feature is on in this console but off on the server.", true},
    {"offersOnOnServer", [](B &b) { b.offersFlag = "YES"; },
     "The \"Use Offers\" feature is off in this console but on on the server.", true, false},
    {"offersGarbageWhileOff", [](B &b) { b.offersFlag = "maybe"; },
     "The \"Use Offers\" feature is off in this console but on on the server.", true, false},
    {"duplicateOffer", [](B &b) { b.lots << offerLot("ann,10,1,yes,1|ANN,11,1,yes,2"); },
     "Lot L1 has more than one offer for the same bidder (ANN).", true},
    {"offerAmountZero", [](B &b) { b.lots << offerLot("ann,0,1,yes,1"); },
     "Invalid offer amount received for lot L1. Amount=0", true},
    {"offerAmountText", [](B &b) { b.lots << offerLot("ann,ten,1,yes,1"); },
     "Invalid offer amount received for lot L1. Amount=ten", true},
    {"offerQty", [](B &b) { b.lots << offerLot("ann,10,-1,yes,1"); },
     "Invalid offer qtyOri received for lot L1. qtyOri=-1", true},
    {"offerPriceEach", [](B &b) { b.lots << offerLot("ann,10,1,maybe,1"); },
     "Invalid offer isPriceEachOri received for lot L1. isPriceEachOri=maybe", false},
    {"offerSeq", [](B &b) { b.lots << offerLot("ann,10,1,NO,-3"); },
     "Invalid offer seqNo received for lot L1. seqNo=-3", true},
    {"currencies", [](B &b) { b.currencies = "1.25EUR,"; },
     "Invalid entry in field currencies of Settings. The exchange rate must be followed by exactly one space "
     "and by "
     "the currency symbol.",
     true},
    {"timedSettings", [](B &b) { b.timedAuctionSettings = "no|92143|x|01/01/99|12:00|AM|CT US|2|15|no|"; },
     "Error in Timed Auction Settings: Wait time is invalid. It must be at least 3 seconds and at most 600 "
     "seconds.",
     false},
    {"messages", [](B &b) { b.nbMessagesText = "-1"; }, ARROR + "Number of messages is invalid: -1", true,
     true, "Data.readAuctionState: number of messages is invalid: -1"},
    {"regBidders", [](B &b) { b.nbRegBiddersText = "x"; },
     ARROR + "Number of users in database is invalid: x", true, true,
     "Data.readAuctionState: number of registered bidders invalid=x"},
    {"loggedIn", [](B &b) { b.nbLoggedInText = "-4"; }, ARROR + "Number of logged in users is invalid: -4",
     true, true, "Data.readAuctionState: number of logged in bidders is invalid=-4"},
    {"onBehalf", [](B &b) { b.nbOnBehalfText = "-1"; }, ARROR + "Number of On Behalf bidders is invalid: -1",
     true, true, "Data.readAuctionState: number of on behalf bidders is invalid=-1"},
    {"maxUsrHigh", [](B &b) { b.maxusr = "2147483648"; },
     ARROR + "Invalid maximum number of concurrently logged in bidders: 2147483648", true, true,
     "Data.readAuctionState: Invalid maximum number of concurrently logged in bidders: 2147483648"},
    {"maxUsrNegative", [](B &b) { b.maxusr = "-1"; },
     ARROR + "Invalid maximum number of concurrently logged in bidders: -1", true, true,
     "Data.readAuctionState: Invalid maximum number of concurrently logged in bidders: -1"},
    // Malformed records: a clear error, never a crash.
    {"shortLotRecord",
     [](B &b) {
         b.lots << B::LotDesc::make("L1");
         b.lots[0].rawRecord = "L1|title|";
     },
     ARROR + "Lot record number 1 has 2 fields instead of 31.", true},
    {"duplicateLot", [](B &b) { b.lots << B::LotDesc::make("a1") << B::LotDesc::make("A1"); },
     ARROR + "Lot A1 is present more than once.", true},
    {"shortOfferEntry", [](B &b) { b.lots << offerLot("ann,10,1"); },
     "Invalid offer received for lot L1. Offer=ann,10,1", true},
    {"bidWithoutAmount",
     [](B &b) {
         b.lots << B::LotDesc::make("L1");
         b.lots[0].rawBidLines = QStringList{"bob,5|ann"};
     },
     "Invalid bid received for lot L1. Bid=ann", true},
    {"shortBidderRecord",
     [](B &b) {
         b.bidders << B::BidderDesc::make("k7");
         b.bidders[0].rawRecord = "k7|secret|";
     },
     ARROR + "Registered bidder record number 1 has fewer than 27 fields.", true},
};

class AuctionStateFailure : public ModelTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AuctionStateFailure, GivesItsTextAndTheWaitingRule)
{
    const FailureCase &c = GetParam();
    Data d(true, true, c.useOffers, false);
    d.currLotIdx = 3; // as left by an earlier state
    B b;
    b.currLotIdx = QStringLiteral("1");
    if (!c.useOffers) {
        b.offersFlag = QStringLiteral("NO");
        b.writeOfferLines = false;
    }
    c.edit(b);
    bool streamError = true;
    EXPECT_EQ(readState(d, b, &streamError), c.error);
    EXPECT_FALSE(streamError);
    if (c.waits) {
        EXPECT_EQ(d.currLotIdx, -9);
    } else {
        EXPECT_NE(d.currLotIdx, -9);
        EXPECT_TRUE(d.currLotIdx == 3 || d.currLotIdx == 1) << d.currLotIdx;
    }
    if (!c.logLine.isEmpty()) {
        EXPECT_TRUE(logContains(c.logLine)) << c.logLine.toStdString();
    }
    // Whatever was read stays consistent.
    EXPECT_EQ(d.vtLots.size(), d.htLots.size());
    EXPECT_EQ(d.vtRegBidders.size(), d.htRegBidders.size());
    for (const auto &lot : d.vtLots)
        for (const auto &offer : lot->vtOffers)
            EXPECT_EQ(lot->getOffer(offer->bidderName), offer);
}

INSTANTIATE_TEST_SUITE_P(EveryFailure, AuctionStateFailure, ::testing::ValuesIn(failureCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AuctionState, FailuresBeforeTheCurrentLotKeepItsValueAfterItTakeTheReadOne)
{
    Data d(true, true, true, false);
    d.currLotIdx = 3;
    B b;
    b.currLotIdx = QStringLiteral("1");
    b.nbBidders = QStringLiteral("-1");
    EXPECT_NE(readState(d, b), "");
    EXPECT_EQ(d.currLotIdx, 3);
    b.nbBidders = QStringLiteral("0");
    b.timedAuctionSettings = QStringLiteral("bad");
    EXPECT_NE(readState(d, b), "");
    EXPECT_EQ(d.currLotIdx, 1);
}

TEST_F(AuctionState, DuplicateRegisteredBidderReplacesTheEarlierRecord)
{
    Data d(true, true, true, false);
    B b;
    b.bidders << B::BidderDesc::make(QStringLiteral("ann"), QStringLiteral("G"))
              << B::BidderDesc::make(QStringLiteral("bob")) << B::BidderDesc::make(QStringLiteral("ANN"));
    ASSERT_EQ(readState(d, b), "");
    ASSERT_EQ(d.vtRegBidders.size(), 2);
    EXPECT_EQ(d.htRegBidders.size(), 2);
    EXPECT_EQ(d.vtRegBidders[0]->biddername, "ANN");
    EXPECT_EQ(d.vtRegBidders[0]->status, "A");
}

TEST_F(AuctionState, RepeatedBiddersKeepTheListAndTheIndexInAgreement)
{
    // Repeats before and after new names, in other cases, several times over.
    const char *const records[][2] = {{"ann", "G"}, {"bob", "A"}, {"ANN", "A"}, {"cy", "A"},  {"BOB", "G"},
                                      {"Cy", "P"},  {"dan", "A"}, {"ann", "P"}, {"DAN", "G"}, {"eve", "A"}};
    Data d(true, true, true, false);
    B b;
    for (const auto &r : records)
        b.bidders << B::BidderDesc::make(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
    ASSERT_EQ(readState(d, b), "");
    QStringList names, statuses;
    for (const Data::BidderPtr &bidder : d.vtRegBidders) {
        names << bidder->biddername;
        statuses << bidder->status;
        EXPECT_EQ(d.htRegBidders.value(bidder->biddername.toUpper()), bidder)
            << bidder->biddername.toStdString();
    }
    EXPECT_EQ(names, (QStringList{"ann", "BOB", "Cy", "DAN", "eve"})) << "first place, latest record";
    EXPECT_EQ(statuses, (QStringList{"P", "G", "P", "G", "A"}));
    EXPECT_EQ(d.htRegBidders.size(), d.vtRegBidders.size());
}

TEST_F(AuctionState, BidsOnePerFrameReadAsBidsInOneFrame)
{
    QList<B::Bid> bids;
    QStringList onePerFrame, mixed;
    for (int i = 0; i < 300; ++i) {
        bids.append({QStringLiteral("b") + B::decimal(i % 7), B::decimal(10 + i)});
        onePerFrame << bids.last().bidderName + QLatin1Char(',') + bids.last().amount;
        // Frames of 1, 2, 3, ... bids.
        if (mixed.isEmpty() || mixed.last().count(QLatin1Char('|')) + 1 >= mixed.size())
            mixed << onePerFrame.last();
        else
            mixed.last() += QLatin1Char('|') + onePerFrame.last();
    }
    auto bidsRead = [](const std::optional<QStringList> &lines, const QList<B::Bid> &inOneFrame) {
        Data d(true, true, true, false);
        B b;
        B::LotDesc lot = B::LotDesc::make(QStringLiteral("1"));
        lot.bids = inOneFrame;
        lot.rawBidLines = lines;
        b.lots << lot << B::LotDesc::make(QStringLiteral("2"));
        EXPECT_EQ(readState(d, b), "");
        QStringList out;
        for (const OneBid &bid : d.vtLots.value(0)->vtBids)
            out << bid.bidderName + QLatin1Char(',') + bid.amount;
        EXPECT_TRUE(d.vtLots.value(1)->vtBids.isEmpty());
        return out;
    };
    const QStringList expected = bidsRead(std::nullopt, bids);
    EXPECT_EQ(expected, onePerFrame);
    EXPECT_EQ(bidsRead(onePerFrame, {}), expected);
    EXPECT_EQ(bidsRead(mixed, {}), expected);
}

TEST_F(AuctionState, LoggedInAndOnBehalfListsAreKeptSortedAndUnique)
{
    Data d(true, true, true, false);
    B b;
    b.bidders << B::BidderDesc::make(QStringLiteral("g"), QStringLiteral("G"));
    b.loggedIn = {QStringLiteral("zed"), QStringLiteral("g"), QStringLiteral("G"), QStringLiteral("amy")};
    b.onBehalf = {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")};
    ASSERT_EQ(readState(d, b), "");
    EXPECT_EQ(d.vtBidders, (QStringList{"amy", "g", "zed"}));
    EXPECT_EQ(d.guestCount, 1) << "the guest counted once";
    EXPECT_EQ(d.vtOBBidders, (QStringList{"A", "b"}));
}

TEST_F(AuctionState, LoggedInNamesCutShortKeepThoseReadSortedAndCounted)
{
    B b;
    b.bidders << B::BidderDesc::make(QStringLiteral("g"), QStringLiteral("G"))
              << B::BidderDesc::make(QStringLiteral("p"), QStringLiteral("P"));
    b.loggedIn = {QStringLiteral("zed"), QStringLiteral(" p"), QStringLiteral("G"),
                  QStringLiteral("amy"), QStringLiteral("g"),  QStringLiteral("bob")};
    QStringList items = b.items();
    const qsizetype first = items.indexOf(QStringLiteral("zed"));
    ASSERT_GT(first, 0);
    // The state ends after the first four names.
    items = items.mid(0, first + 4);
    Data d(true, true, true, false);
    ByteArrayFrameInput in(B::frames(items));
    bool streamError = false;
    EXPECT_NE(d.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0, &streamError), "");
    EXPECT_TRUE(streamError);
    EXPECT_EQ(d.vtBidders, (QStringList{"amy", "G", "p", "zed"}));
    EXPECT_EQ(d.guestCount, 2) << "G and p";
}

TEST_F(AuctionState, ProgressShowsEveryPercentOnce)
{
    for (int n : {1, 7, 99, 250, 1001}) {
        B b;
        for (int i = 1; i <= n; ++i)
            b.lots << B::LotDesc::make(B::decimal(i));
        QStringList progress;
        ByteArrayFrameInput in(b.plain());
        Data d(true, true, true, false);
        ASSERT_EQ(d.readAuctionState(
                      in, nullptr, {}, [&](const QString &s) { progress << s; }, 0),
                  "");
        QStringList expected{QString()};
        int last = -1;
        for (int i = 0; i < n; ++i) {
            const int p = static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
            if (p != last)
                expected << QString::number(p) + QLatin1Char('%');
            last = p;
        }
        expected << QStringLiteral("100%");
        EXPECT_EQ(progress.mid(0, expected.size()), expected) << n;
    }
}

TEST_F(AuctionState, TruncatedInputIsAStreamErrorAndWaitsForANewState)
{
    Data d(true, true, true, false);
    const QByteArray full = fullState().plain();
    // Cut at many places, including inside frames and inside multi-byte characters.
    for (qsizetype cut = 0; cut < full.size(); cut += 37) {
        Data fresh(true, true, true, false);
        fresh.currLotIdx = 2;
        ByteArrayFrameInput in(full.left(cut));
        bool streamError = false;
        const QString err = fresh.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0, &streamError);
        EXPECT_FALSE(err.isEmpty()) << cut;
        if (streamError) {
            EXPECT_EQ(fresh.currLotIdx, -9) << cut;
        }
        EXPECT_EQ(fresh.vtLots.size(), fresh.htLots.size());
        EXPECT_EQ(fresh.vtRegBidders.size(), fresh.htRegBidders.size());
    }
}

TEST_F(AuctionState, BadModifiedUtf8IsAnError)
{
    Data d(true, true, true, false);
    QByteArray bytes;
    UTFFrame::appendFrame(bytes, QStringLiteral("1"));
    bytes.append('\0').append('\2').append('\xC3').append('\x28'); // bad continuation byte
    ByteArrayFrameInput in(bytes);
    bool streamError = false;
    EXPECT_NE(d.readAuctionState(in, nullptr, {}, {}, 0, &streamError), "");
    EXPECT_TRUE(streamError);
    EXPECT_EQ(d.currLotIdx, -9);
}

// Each fault of the lot list is met where it stands: a lot repeated just before a fault (a bad record,
// a bad quantity, the stream ending) is the answer, and the lots before the fault are all entered.
TEST_F(AuctionState, ALotListFaultIsMetAtItsRecordWhateverFollowsIt)
{
    struct Case
    {
        const char *name;
        QStringList lots;
        bool cutAfterSecond; // the stream ends right after the second lot's record
        QString error;
        bool streamError;
        qsizetype entered;
    };
    const QString shortRecord = QStringLiteral("SHORT");
    const QString badQty = QStringLiteral("BADQTY");
    const Case cases[] = {
        {"repeatThenStreamEnds",
         {"a1", "A1", "L3"},
         true,
         ARROR + "Lot A1 is present more than once.",
         false,
         1},
        {"repeatThenShortRecord",
         {"a1", "A1", shortRecord},
         false,
         ARROR + "Lot A1 is present more than once.",
         false,
         1},
        {"repeatThenBadQuantity",
         {"a1", "A1", badQty},
         false,
         ARROR + "Lot A1 is present more than once.",
         false,
         1},
        {"shortRecordAfterALot",
         {"a1", shortRecord, "L3"},
         false,
         ARROR + "Lot record number 2 has 2 fields instead of 31.",
         false,
         1},
        {"badQuantityAfterALot",
         {"a1", badQty, "L3"},
         false,
         "Invalid Minimum quantity received for QtyChoice lot BADQTY. Qty=-2",
         false,
         1},
        {"streamEndsAfterTwoLots", {"a1", "b2", "L3"}, true, "", true, 2},
        {"repeatIsTheLastLot",
         {"a1", "b2", "B2"},
         false,
         ARROR + "Lot B2 is present more than once.",
         false,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        B b = fullState();
        b.lots.clear();
        for (const QString &no : c.lots) {
            b.lots << B::LotDesc::make(no);
            if (no == shortRecord)
                b.lots.last().rawRecord = shortRecord + QStringLiteral("|title|");
            if (no == badQty)
                b.lots.last().qtyChoiceMin = QStringLiteral("-2");
        }
        QByteArray bytes = b.plain();
        if (c.cutAfterSecond) {
            // A frame is its length in two bytes, then its bytes.
            const QByteArray record = c.lots[1].toLatin1() + '|';
            const qsizetype at = bytes.indexOf(record);
            ASSERT_GT(at, 2);
            const qsizetype length = (uchar(bytes[at - 2]) << 8) | uchar(bytes[at - 1]);
            bytes.truncate(at + length);
        }
        Data fresh(true, true, true, false);
        ByteArrayFrameInput in(bytes);
        bool streamError = false;
        const QString err = fresh.readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0, &streamError);
        if (c.streamError)
            EXPECT_FALSE(err.isEmpty());
        else
            EXPECT_EQ(err, c.error);
        EXPECT_EQ(streamError, c.streamError);
        EXPECT_EQ(fresh.currLotIdx, -9);
        ASSERT_EQ(fresh.vtLots.size(), c.entered);
        EXPECT_EQ(fresh.htLots.size(), c.entered);
        for (const auto &lot : fresh.vtLots)
            EXPECT_EQ(fresh.htLots.value(lot->lotNo.toUpper()), lot);
    }
}

TEST_F(AuctionState, AHugeCountReservesNothingUpFront)
{
    Data d(true, true, true, false);
    B b;
    b.nbLotsText = QStringLiteral("2147483647");
    EXPECT_NE(readState(d, b), "") << "the items that follow are no lot records";
    EXPECT_EQ(d.vtLots.size(), d.htLots.size());
    EXPECT_EQ(d.currLotIdx, -9);
}

} // namespace
