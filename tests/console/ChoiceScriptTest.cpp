#include "ChoiceScript.h"
#include "AuctionStateBuilder.h"
#include "BidderClient.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "GroupsScript.h"
#include "IncMap.h"
#include "Opcodes.h"
#include "RingScript.h"
#include "TestAuctionServer.h"

#include <QDateTime>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The test auction server's choice side over lots A to D (a numeric choice lot), Q (10 units, a quantity
// choice) and R, with the Internet bidders ann, bob and longname1234 logged in and Multi-Buyers on; ann holds
// the high bid of the lot being sold. Beside it a console's model reads what the server says, to show that
// the two agree.
struct ChoiceScriptTest : ::testing::Test
{
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    std::shared_ptr<GroupsScript> groups = std::make_shared<GroupsScript>(ring, "auc1");
    std::shared_ptr<ChoiceScript> script = std::make_shared<ChoiceScript>(ring, groups, "auc1");
    std::unique_ptr<Data> console;

    static AuctionStateBuilder sample(const QString &current)
    {
        AuctionStateBuilder b;
        for (const char *name : {"ann", "bob", "longname1234"}) {
            b.bidders.append(AuctionStateBuilder::BidderDesc::make(name));
            b.bidders.last().creditLimit = "5000";
            b.loggedIn.append(name);
        }
        b.addChoiceGroup({"A", "B", "C", "D"});
        b.addQtyChoiceLot("Q", "10.0");
        b.lot("R");
        for (AuctionStateBuilder::LotDesc &lot : b.lots) {
            lot.asking = "100.0";
            lot.askingInc = "10.0";
        }
        for (const auto &[lotNo, bid] : {std::pair{"A", "100.0"}, std::pair{"Q", "20.0"}}) {
            AuctionStateBuilder::LotDesc &lot = b.lot(lotNo);
            lot.highBid = bid;
            lot.highBidder = "ann";
            lot.bids.append(AuctionStateBuilder::Bid{"ann", bid});
        }
        for (qsizetype i = 0; i < b.lots.size(); ++i)
            if (b.lots.at(i).lotNo == current)
                b.currLotIdx = AuctionStateBuilder::decimal(i);
        b.allowMultiBuyers = "1";
        return b;
    }
    void start(const QString &current, const std::function<void(AuctionStateBuilder &)> &edit = {})
    {
        AuctionStateBuilder b = sample(current);
        if (edit)
            edit(b);
        ring->loadState(b);
        groups->loadState(b);
        script->loadState(b);
        console = stateNow();
    }
    // The state the server would send now, read into a console's model.
    std::unique_ptr<Data> stateNow()
    {
        std::optional<AuctionStateBuilder> b = ring->stateBuilder();
        EXPECT_TRUE(b);
        groups->applyTo(*b);
        script->applyTo(*b);
        auto d = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(b->plain());
        EXPECT_EQ(
            d->readAuctionState(in, std::make_shared<IncMap>(), {}, {}, QDateTime::currentMSecsSinceEpoch()),
            "");
        return d;
    }
    // The one answer to a request, which must have this code.
    QString answerOf(const QString &request)
    {
        const QStringList answers = script->answer(request);
        EXPECT_EQ(answers.size(), 1) << answers.join(" / ").toStdString();
        EXPECT_TRUE(!answers.isEmpty() && answers.first().at(0) == request.at(0))
            << answers.join(" / ").toStdString();
        return answers.value(0);
    }
    // The console's model takes a winner declaration as the dispatcher hands it over.
    QString declareOnConsole(const QString &message, bool qtyChoice = false)
    {
        const QStringList f = message.mid(1).split('|');
        return qtyChoice ? console->setQtyChoiceWinner(f.value(0), f.value(1), f.value(2), f.value(3),
                                                       f.value(4).trimmed())
                         : console->setChoiceLotWinner(f.value(0), f.value(1), f.value(2), f.value(3),
                                                       f.value(4).trimmed());
    }
    static QStringList lotNumbers(const QList<Data::LotPtr> &lots)
    {
        QStringList out;
        for (const Data::LotPtr &lot : lots)
            out.append(lot->lotNo);
        return out;
    }
};

} // namespace

TEST_F(ChoiceScriptTest, AChoiceLotIsSoldToTheWinnerAndAnOnSiteBuyerAtTheSamePrice)
{
    start("A");
    const QString declared = answerOf(code(0x8B) + "A|100.0|ann|auc1|");
    EXPECT_EQ(declared, code(0x8B) + "A|100.0|ann|auc1||");
    EXPECT_EQ(declareOnConsole(declared), "A");
    EXPECT_EQ(script->choiceWinner("A"), "ann");

    // The Internet winner takes B on the bidder's screen; another bidder would take two lots.
    const QStringList chosen = script->winnerChooses("A", {"B"});
    ASSERT_EQ(chosen, QStringList{code(0x8C) + "A|100.0|ann|B|"});
    EXPECT_EQ(console->setWinnerChoices(chosen.first().mid(1)), "");
    EXPECT_EQ(script->winnerChoice("A"), QStringList{"B"});
    EXPECT_EQ(script->internetInterest("longname1234", "2"), QStringList{code(0xBE) + "A|longname1234|2|"});

    // SELL with paddle 12 taking two lots: B is the winner's, so 12 gets A and C.
    const QString sale = code(0xBF) + "A|100.0|ann|auc1|B|12,A,C|";
    const QString sold = answerOf(sale);
    EXPECT_EQ(script->requests().last(), sale);
    EXPECT_EQ(sold, code(0xBF) + "A|100.0|ann|auc1|3|ann,100.0,5000|B|12,A,C|");
    QList<Data::LotPtr> soldLots, nextLots;
    QString unused;
    ASSERT_EQ(console->lotSoldChoiceLotMultiBuyers(0xBF, sold.mid(1), "", "", soldLots, nextLots, unused),
              "");
    EXPECT_EQ(lotNumbers(soldLots), (QStringList{"B", "A"}));
    EXPECT_EQ(lotNumbers(nextLots), QStringList{"D"});

    // What the server holds now is what the console made of it: B to ann, A and C a group sold to 12, D
    // back on sale at the same price.
    const std::unique_ptr<Data> later = stateNow();
    for (const Data *d : {console.get(), later.get()}) {
        EXPECT_EQ(d->getLot("B")->status, "SOLD");
        EXPECT_EQ(d->getLot("B")->highBidder, "ann");
        EXPECT_EQ(d->getLot("A")->highBidder, "12");
        EXPECT_EQ(d->getLot("A")->grNbLots, 2);
        EXPECT_EQ(d->getLot("C")->grLotNo, "A");
        EXPECT_EQ(d->getLot("D")->status, "");
        EXPECT_EQ(d->getLot("D")->grNbLots, 0);
        EXPECT_EQ(d->getLot("D")->asking, "100.0");
        EXPECT_EQ(d->getCurrentLot()->lotNo, "D");
        EXPECT_EQ(d->getBidderData("ann")->totalPurchases, "100.0");
    }
    EXPECT_TRUE(script->choiceWinner("A").isEmpty());
}

TEST_F(ChoiceScriptTest, AChoiceLotSoldToTheWinnerAloneKeepsTheRestAsAChoiceLot)
{
    start("A", [](AuctionStateBuilder &b) {
        for (const char *no : {"A", "B", "C", "D"})
            b.lot(no).grMinNbLotsToSelect = "3";
    });
    ASSERT_EQ(declareOnConsole(answerOf(code(0x8B) + "A|100.0|ann|auc1|")), "A");
    const QString sold = answerOf(code(0x8D) + "A|100.0|ann|auc1|D,B,C|");
    EXPECT_EQ(sold, code(0x8D) + "A|100.0|ann|auc1|B,C,D|300.0|5000|");
    QString soldHead, nextHead;
    ASSERT_EQ(console->lotSoldChoiceLot(0x8D, sold.mid(1), "", soldHead, nextHead), "");
    EXPECT_EQ(soldHead, "B");
    EXPECT_EQ(nextHead, "A");
    const std::unique_ptr<Data> later = stateNow();
    EXPECT_EQ(later->getLot("B")->status, "SOLD");
    EXPECT_EQ(later->getLot("B")->grNbLots, 3);
    EXPECT_EQ(later->getLot("A")->grNbLots, 0); // one lot left: no group any more
    EXPECT_EQ(later->getCurrentLot()->lotNo, "A");
    EXPECT_EQ(later->getBidderData("ann")->totalPurchases, "300.0");
}

TEST_F(ChoiceScriptTest, ChoiceRequestsTheServerRefuses)
{
    start("A");
    struct Case
    {
        const char *what;
        QString request;
        QString answer;
    };
    const QString cancelled = "LSelling of Choice Lot ";
    const Case beforeWinner[] = {
        {"not a choice lot", code(0x8B) + "R|0.0|ann|auc1|",
         cancelled + "R was cancelled because the lot is not a Choice Lot."},
        {"another bid came in", code(0x8B) + "A|90.0|ann|auc1|",
         cancelled + "A was cancelled because meanwhile another bid came in."},
        {"not the high bidder", code(0x8B) + "A|100.0|bob|auc1|",
         cancelled +
             "A was cancelled because the declared winning bidder is different from the curent highest "
             "bidder."},
        {"no auctioneer", code(0x8B) + "A|100.0|ann| |",
         cancelled + "A was cancelled.\nAuctioneer not specified."},
        {"no winner to replace", code(0x8B) + "A|100.0|ann|auc1|77|",
         cancelled + "A has no winner to replace."},
        {"sale before the winner", code(0x8D) + "A|100.0|ann|auc1|B|",
         "LError selling Choices, this lot has a winner different from the bidder who made the choices: A"},
    };
    for (const Case &c : beforeWinner)
        EXPECT_EQ(script->answer(c.request), QStringList{c.answer}) << c.what;
    EXPECT_TRUE(script->winnerChooses("A", {"B"}).isEmpty()) << "no winner to choose yet";

    ASSERT_EQ(answerOf(code(0x8B) + "A|100.0|ann|auc1|"), code(0x8B) + "A|100.0|ann|auc1||");
    const Case afterWinner[] = {
        {"a second winner", code(0x8B) + "A|100.0|ann|auc1|",
         cancelled + "A was cancelled because the lot has already a winner assigned: ann"},
        {"a lot outside the group", code(0x8D) + "A|100.0|ann|auc1|B,R|",
         "LError selling Choices, lot R does not belong to the group starting at lot A"},
        {"no lot chosen", code(0x8D) + "A|100.0|ann|auc1||",
         "LError selling Choices, invalid number of lots selected."},
        {"a lot sold twice", code(0xBF) + "A|100.0|ann|auc1|B|12,A,B|",
         "LError selling Choices, lot B is being sold more than once."},
        {"another buyer without a name", code(0xBF) + "A|100.0|ann|auc1|B| ,A|",
         "LError selling Choices, a buyer is not specified."},
        {"the winner's price changed", code(0xBF) + "A|110.0|ann|auc1|B|12,A|",
         "LError selling Choices, this lot has an High Bid different from the High Bid of bidder: A"},
    };
    for (const Case &c : afterWinner)
        EXPECT_EQ(script->answer(c.request), QStringList{c.answer}) << c.what;
    // Refused choices are not played.
    EXPECT_TRUE(script->winnerChooses("A", {"B", "R"}).isEmpty());
    EXPECT_TRUE(script->winnerChooses("A", {}).isEmpty());
    EXPECT_TRUE(script->internetInterest("bob|x", "1").isEmpty());
    EXPECT_TRUE(script->internetInterest("bob", "1", "R").isEmpty()) << "no winner on R";
    // Nothing was sold.
    EXPECT_EQ(ring->status("B"), "");
    EXPECT_EQ(script->choiceWinner("A"), "ann");
}

TEST_F(ChoiceScriptTest, AMultiBuyerSaleNeedsNumericLotsOfOneEach)
{
    start("A", [](AuctionStateBuilder &b) { b.lot("C").qty = "2.0"; });
    ASSERT_EQ(answerOf(code(0x8B) + "A|100.0|ann|auc1|"), code(0x8B) + "A|100.0|ann|auc1||");
    EXPECT_EQ(script->answer(code(0xBF) + "A|100.0|ann|auc1|B|12,A|"),
              QStringList{
                  "LError selling Choices, must be a Choice Lot of type Numeric with quantities of all lots "
                  "equal 1. Lot: A"});
}

TEST_F(ChoiceScriptTest, AQuantityChoiceLotIsSplitBetweenTheWinnerAndAPaddle)
{
    start("Q");
    const QString declared = answerOf(code(0xC2) + "Q|20.0|ann|auc1|");
    EXPECT_EQ(declared, code(0xC2) + "Q|20.0|ann|auc1||");
    EXPECT_EQ(declareOnConsole(declared, true), "");
    EXPECT_EQ(script->winnerChoosesQty("Q", 4), QStringList{code(0xC3) + "Q|4.0|"});
    EXPECT_EQ(script->winnerQty("Q"), 4.0);
    // A name of 12 characters and a quantity with a fraction go as they are.
    EXPECT_EQ(script->internetInterest("longname1234", "2.5"),
              QStringList{code(0xBE) + "Q|longname1234|2.5|"});

    const QString sold = answerOf(code(0xC4) + "Q|20.0|ann|auc1|ann,4.0|12,2.5|");
    EXPECT_EQ(sold, code(0xC4) + "Q|20.0|ann|auc1|6|ann,80.0,5000|ann,4.0|12,2.5|");
    QList<Data::LotPtr> soldLots, nextLots;
    QString unused;
    ASSERT_EQ(console->lotSoldQtyChoice(0xC4, sold.mid(1), "", "", soldLots, nextLots, unused), "");
    EXPECT_EQ(lotNumbers(soldLots), (QStringList{"Q", "Q[[001]]"}));
    EXPECT_EQ(lotNumbers(nextLots), QStringList{"Q[[002]]"});

    const std::unique_ptr<Data> later = stateNow();
    for (const Data *d : {console.get(), later.get()}) {
        EXPECT_EQ(d->getIndexForLot("Q[[002]]"), 6);
        EXPECT_EQ(d->getLot("Q")->qty, "4.0");
        EXPECT_EQ(d->getLot("Q")->status, "SOLD");
        EXPECT_EQ(d->getLot("Q[[001]]")->highBidder, "12");
        EXPECT_EQ(d->getLot("Q[[001]]")->qty, "2.5");
        const Data::LotPtr rest = d->getLot("Q[[002]]");
        EXPECT_EQ(rest->qty, "3.5");
        EXPECT_EQ(rest->status, "");
        EXPECT_EQ(rest->asking, "20.0");
        EXPECT_TRUE(rest->isQtyChoiceNoWinnerYet());
        EXPECT_EQ(d->getCurrentLot()->lotNo, "Q[[002]]");
        EXPECT_EQ(d->getBidderData("ann")->totalPurchases, "80.0");
    }
    EXPECT_EQ(later->getIndexForLot("R"), 7);
}

TEST_F(ChoiceScriptTest, QuantityChoiceRequestsTheServerRefuses)
{
    start("Q");
    EXPECT_TRUE(script->winnerChoosesQty("Q", 4).isEmpty()) << "no winner yet";
    EXPECT_EQ(script->answer(code(0xC3) + "Q|4|"),
              QStringList{"LCannot specify desired qty, this lot is not a Qty Choice Lot with a Winner."});
    ASSERT_EQ(answerOf(code(0xC2) + "Q|20.0|ann|auc1|"), code(0xC2) + "Q|20.0|ann|auc1||");
    const QString outOfRange =
        "LAssigning selected qty to Qty Choice Lot Q was cancelled.\nSpecified qty is less "
        "or equal 0 or is greater than the lot total qty.";
    struct Case
    {
        const char *what;
        QString request;
        QString answer;
    };
    const Case cases[] = {
        {"the floor winner's whole lot", code(0xC3) + "Q|10|", code(0xC3) + "Q|10.0|"},
        {"more than the lot", code(0xC3) + "Q|10.5|", outOfRange},
        {"nothing", code(0xC3) + "Q|0|", outOfRange},
        {"more sold than the lot has", code(0xC4) + "Q|20.0|ann|auc1|ann,8.0|12,2.5|",
         "LError selling Qty Choice for lot Q. Total qty sold exceeds the lot qty."},
        {"a sale of nothing", code(0xC4) + "Q|20.0|ann|auc1|ann,4.0|12,0|",
         "LError selling Qty Choice for lot Q. Invalid qty."},
        {"the winner's sale missing", code(0xC4) + "Q|20.0|ann|auc1|12,2.0|",
         "LError selling Qty Choice for lot Q. The first sale must be the winner's."},
        {"only the refused winner", code(0xC4) + "Q|20.0|ann|auc1|ann,4.0|NO_SALE_TO_WINNER",
         "LError selling Qty Choice for lot Q. Number of sales is less than 1."},
        {"a changed setting once a winner is declared", code(0xC1) + "Q|yes|2|",
         "LCannot set Qty Choice for lot Q, a winner is declared: ann"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(script->answer(c.request), QStringList{c.answer}) << c.what;
    EXPECT_EQ(ring->status("Q"), "");
}

TEST_F(ChoiceScriptTest, TheWholeQuantitySoldLeavesNothingOpen)
{
    start("Q");
    ASSERT_EQ(declareOnConsole(answerOf(code(0xC2) + "Q|20.0|ann|auc1|"), true), "");
    const QString sold = answerOf(code(0xC5) + "Q|20.0|ann|auc1|ann,6.0|bob,4.0|");
    EXPECT_EQ(sold, code(0xC5) + "Q|20.0|ann|auc1|4|ann,120.0,5000$bob,80.0,5000|ann,6.0|bob,4.0|");
    QList<Data::LotPtr> soldLots, nextLots;
    QString unused;
    ASSERT_EQ(console->lotSoldQtyChoice(0xC5, sold.mid(1), "", "", soldLots, nextLots, unused), "");
    EXPECT_TRUE(nextLots.isEmpty());
    const std::unique_ptr<Data> later = stateNow();
    EXPECT_EQ(later->getLot("Q")->status, "(SOLD)");
    EXPECT_EQ(later->getLot("Q[[001]]")->highBidder, "bob");
    EXPECT_FALSE(later->getLot("Q[[002]]"));
    EXPECT_EQ(later->getCurrentLot()->lotNo, "Q");
}

TEST_F(ChoiceScriptTest, AWinnerRefusedByTheCreditConfirmation)
{
    // Multi-buyer: the other buyers' sales stand, the winner's lots stay on sale.
    start("A");
    ASSERT_EQ(declareOnConsole(answerOf(code(0x8B) + "A|100.0|ann|auc1|")), "A");
    const QString sold = answerOf(code(0xBF) + "A|100.0|ann|auc1|B|12,A,C|NO_SALE_TO_WINNER");
    EXPECT_EQ(sold, code(0xBF) + "A|100.0|ann|auc1|1||B|12,A,C|NO_SALE_TO_WINNER");
    QList<Data::LotPtr> soldLots, nextLots;
    QString unused;
    ASSERT_EQ(console->lotSoldChoiceLotMultiBuyers(0xBF, sold.mid(1), "", "", soldLots, nextLots, unused),
              "");
    EXPECT_EQ(lotNumbers(soldLots), QStringList{"A"});
    EXPECT_EQ(lotNumbers(nextLots), QStringList{"B"});
    const std::unique_ptr<Data> later = stateNow();
    EXPECT_EQ(later->getLot("B")->status, "");
    EXPECT_EQ(later->getLot("D")->grLotNo, "B");
    EXPECT_EQ(later->getCurrentLot()->lotNo, "B");
    EXPECT_EQ(later->getBidderData("ann")->totalPurchases, "0.0");

    // One winner alone: the undo request takes the winner away; the console gets the state again.
    script->setAuctioneerPassword("secret1");
    ring->editLot("B", [](RingScript::LotState &l) {
        l.highBid = "100.0";
        l.highBidder = "12";
    });
    ASSERT_EQ(answerOf(code(0x8B) + "B|100.0|12|auc1|"), code(0x8B) + "B|100.0|12|auc1||");
    int resent = 0;
    script->setStateResender([&] { return ++resent > 0; });
    EXPECT_TRUE(script->answer(code(0x8F) + "B|100.0|12|auc1|wrong|N").isEmpty());
    EXPECT_EQ(script->choiceWinner("B"), "12") << "a wrong password changes nothing";
    EXPECT_TRUE(script->answer(code(0x8F) + "B|100.0|12|auc1|secret1|N").isEmpty());
    EXPECT_EQ(script->choiceWinner("B"), "");
    EXPECT_EQ(resent, 1);
    EXPECT_EQ(script->statesResent(), 1);
    EXPECT_TRUE(stateNow()->getLot("B")->isChoiceLotNoWinnerYet());
}

TEST_F(ChoiceScriptTest, AFloorWinnerIsReplacedAndKeepsTheChosenQuantity)
{
    start("Q", [](AuctionStateBuilder &b) {
        b.lot("Q").highBidder = "On Site";
        b.lot("Q").bids = {AuctionStateBuilder::Bid{"On Site", "20.0"}};
    });
    ASSERT_EQ(answerOf(code(0xC2) + "Q|20.0|On Site|auc1|"), code(0xC2) + "Q|20.0|On Site|auc1||");
    ASSERT_EQ(script->answer(code(0xC3) + "Q|3|"), QStringList{code(0xC3) + "Q|3.0|"});
    // The bid changes hands first, so that the new winner is the high bidder the console checks.
    EXPECT_EQ(script->answer(code(0xC2) + "Q|20.0|On Site|auc1|77|"),
              (QStringList{"xQ|20.0|On Site|77|", code(0xC2) + "Q|20.0|77|auc1|77|"}));
    EXPECT_EQ(ring->highBidder("Q"), "77");
    EXPECT_EQ(script->qtyChoiceWinner("Q"), "77");
    EXPECT_EQ(script->winnerQty("Q"), 3.0);
    const std::unique_ptr<Data> later = stateNow();
    EXPECT_EQ(later->getLot("Q")->winnerOfThisQtyChoice, "77");
    EXPECT_EQ(later->getLot("Q")->qtyChoiceSelectedQtyFromWinner, 3.0);
    EXPECT_EQ(answerOf(code(0xC4) + "Q|20.0|77|auc1|77,3.0|"), code(0xC4) + "Q|20.0|77|auc1|5||77,3.0|");
}

TEST_F(ChoiceScriptTest, SettingsAndWinnersTravelInTheAuctionState)
{
    start("A");
    EXPECT_EQ(answerOf(code(0xB7) + "0"), code(0xB7) + "0");
    EXPECT_FALSE(stateNow()->allowMultiBuyers);
    EXPECT_EQ(answerOf(code(0xB7) + "1"), code(0xB7) + "1");
    // The quantity-choice setting comes back with the lot's page, which the console writes too.
    ring->editLot("R", [](RingScript::LotState &l) {
        l.qty = "5.0";
        l.html = "r.htm";
    });
    EXPECT_EQ(answerOf(code(0xC1) + "R|yes|2.5|"), code(0xC1) + "R|yes|2.5|r.htm");
    EXPECT_EQ(script->answer(code(0xC1) + "R|yes|5|"), QStringList{"LInvalid Quantity: 5"});
    EXPECT_EQ(script->answer(code(0xC1) + "R|yes|0|"), QStringList{"LInvalid Quantity: 0"});
    ASSERT_EQ(answerOf(code(0x8B) + "A|100.0|ann|auc1|"), code(0x8B) + "A|100.0|ann|auc1||");
    ASSERT_FALSE(script->winnerChooses("A", {"c", "B"}).isEmpty());

    const std::unique_ptr<Data> later = stateNow();
    EXPECT_TRUE(later->allowMultiBuyers);
    EXPECT_TRUE(later->getLot("R")->isQtyChoiceOneLot());
    EXPECT_EQ(later->getLot("R")->qtyChoiceMin, 2.5);
    EXPECT_EQ(later->getLot("D")->grWinnerOfThisChoiceLot, "ann");
    EXPECT_EQ(later->getLot("A")->grAuctioneerWhoDeclaredTheWinner, "auc1");
    EXPECT_TRUE(later->getLot("C")->grThisLotSelectedInChoices);
    EXPECT_FALSE(later->getLot("D")->grThisLotSelectedInChoices);
    EXPECT_EQ(answerOf(code(0xC1) + "R|no|2.5|"), code(0xC1) + "R|no|1.0|r.htm");
    EXPECT_FALSE(stateNow()->getLot("R")->isQtyChoiceOneLot());
}

TEST_F(ChoiceScriptTest, TheBiddersScreensPlayInterestThenTheWinnersChoice)
{
    start("A");
    EXPECT_TRUE(script->playNext(0).isEmpty()) << "nothing before a winner";
    ASSERT_EQ(answerOf(code(0x8B) + "A|100.0|ann|auc1|"), code(0x8B) + "A|100.0|ann|auc1||");
    const QStringList first = script->playNext(1);
    const QStringList second = script->playNext(2);
    const QStringList third = script->playNext(3);
    EXPECT_EQ(first, QStringList{code(0xBE) + "A|bob|2|"});
    EXPECT_EQ(second, QStringList{code(0x8C) + "A|100.0|ann|C|"});
    EXPECT_EQ(third, QStringList{code(0xBE) + "A|longname1234|1|"});
    EXPECT_TRUE(script->playNext(4).isEmpty());
    // Everything answered and played is on record, in order.
    EXPECT_EQ(script->sent(),
              (QStringList{code(0x8B) + "A|100.0|ann|auc1||", first.first(), second.first(), third.first()}));

    // A floor winner chooses through the auctioneer: only the interest is played.
    start("Q", [](AuctionStateBuilder &b) { b.lot("Q").highBidder = "On Site"; });
    ASSERT_EQ(answerOf(code(0xC2) + "Q|20.0|On Site|auc1|"), code(0xC2) + "Q|20.0|On Site|auc1||");
    EXPECT_EQ(script->playNext(7), QStringList{code(0xBE) + "Q|ann|3.0|"});
    EXPECT_EQ(script->playNext(7), QStringList{code(0xBE) + "Q|bob|3.0|"});
    EXPECT_TRUE(script->playNext(7).isEmpty());
}

TEST(ChoiceScriptOverASocket, RequestsAreAnsweredAndPlayedFramesReachTheConsole)
{
    auto ring = std::make_shared<RingScript>("auc1");
    auto groups = std::make_shared<GroupsScript>(ring, "auc1");
    auto script = std::make_shared<ChoiceScript>(ring, groups, "auc1");
    const AuctionStateBuilder b = ChoiceScriptTest::sample("A");
    ring->loadState(b);
    groups->loadState(b);
    script->loadState(b);
    {
        TestAuctionServer server;
        server.setRingScript(ring);
        server.setGroupsScript(groups);
        server.setChoiceScript(script);
        ASSERT_TRUE(server.start());
        BidderClient client;
        ASSERT_TRUE(client.handOff(server.mainPort()));
        ASSERT_TRUE(client.send("3auc1|secret1|"));
        ASSERT_EQ(client.read(), std::optional<QString>("h"));

        ASSERT_TRUE(client.send(code(0x8B) + "A|100.0|ann|auc1|"));
        EXPECT_EQ(client.read(), std::optional<QString>(code(0x8B) + "A|100.0|ann|auc1||"));
        EXPECT_EQ(script->waitForRequestStartingWith(code(0x8B)), code(0x8B) + "A|100.0|ann|auc1|");
        EXPECT_EQ(script->internetInterest("longname1234", "2"),
                  QStringList{code(0xBE) + "A|longname1234|2|"});
        EXPECT_EQ(client.read(), std::optional<QString>(code(0xBE) + "A|longname1234|2|"));
        ASSERT_FALSE(script->winnerChooses("A", {"B"}).isEmpty());
        EXPECT_EQ(client.read(), std::optional<QString>(code(0x8C) + "A|100.0|ann|B|"));

        // An undone winner brings the Auction State again, without the winner.
        ASSERT_TRUE(client.send(code(0x8F) + "A|100.0|ann|auc1|secret1|N"));
        EXPECT_EQ(client.read(), std::optional<QString>("t"));
        EXPECT_TRUE(server.waitForStateSent(1));
        EXPECT_EQ(script->choiceWinner("A"), "");
        EXPECT_EQ(server.received().last(), code(0x8F) + "A|100.0|ann|auc1|secret1|N");

        // A pass, answered by the ring's script, ends the winner on the server as on the console.
        const auto next = [&](const QString &prefix) {
            for (std::optional<QString> f = client.read(); f; f = client.read())
                if (f->startsWith(prefix))
                    return *f;
            return QString();
        };
        ASSERT_TRUE(client.send(code(0x8B) + "A|100.0|ann|auc1|"));
        EXPECT_EQ(next(code(0x8B)), code(0x8B) + "A|100.0|ann|auc1||");
        ASSERT_TRUE(client.send("aA|100.0|ann|"));
        EXPECT_TRUE(next("aA|").startsWith("aA|100.0|ann|"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !script->hasWinner("A"); }, 10000));
    }
    // The server is gone: what is played now goes nowhere, and nothing breaks.
    ring->editLot("A", [](RingScript::LotState &l) { l.status.clear(); });
    ASSERT_EQ(script->answer(code(0x8B) + "A|100.0|ann|auc1|").size(), 1);
    EXPECT_EQ(script->internetInterest("bob", "1").size(), 1);
}
