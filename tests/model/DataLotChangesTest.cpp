#include "ModelFixture.h"

#include "Const.h"

#include <gtest/gtest.h>

namespace {
const char *const noLot = "";
} // namespace

class DataLotChangesTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        for (const char *n : {"10", "20", "30"})
            stateLot(QString::fromLatin1(n));
        load();
    }
};

struct InsertCase
{
    const char *current; // the current lot before the addition ("" = none)
    const char *added;
    int index;
    int currLotIdx;
};

class DataAddLotOrder : public DataLotChangesTest, public testing::WithParamInterface<InsertCase>
{
};

// A lot inserted at or before the current lot moves the current-lot index along with it.
TEST_P(DataAddLotOrder, InsertsInLotOrderAndKeepsTheCurrentLot)
{
    const InsertCase c = GetParam();
    if (*c.current)
        setCurrent(QString::fromLatin1(c.current));
    const QString currentBefore = *c.current ? QString::fromLatin1(c.current) : QString();
    EXPECT_EQ(addLot(QString::fromLatin1(c.added)), c.index);
    EXPECT_EQ(data.currLotIdx, c.currLotIdx);
    if (!currentBefore.isEmpty()) {
        ASSERT_TRUE(data.getCurrentLot());
        EXPECT_EQ(data.getCurrentLot()->lotNo, currentBefore);
    }
    ASSERT_EQ(data.vtLots.size(), data.htLots.size());
    for (qsizetype i = 1; i < data.vtLots.size(); ++i)
        EXPECT_LT(data.vtLots[i - 1]->compareTo(*data.vtLots[i]), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataAddLotOrder,
                         testing::Values(InsertCase{"20", "15", 1, 2}, InsertCase{"20", "05", 0, 2},
                                         InsertCase{"20", "25", 2, 1}, InsertCase{"20", "40", 3, 1},
                                         InsertCase{"10", "05", 0, 1}, InsertCase{"30", "3", 2, 3},
                                         InsertCase{noLot, "00", 0, -1}, InsertCase{"20", "2", 1, 2}));

// Lookups by number answer from each lot's remembered place: every insert and removal must leave
// them exact, also for lots looked up before the list changed.
TEST_F(DataLotChangesTest, IndexesByNumberFollowInsertsAndRemovals)
{
    EXPECT_EQ(indexMismatches(), QString());
    const Data::LotPtr thirty = lot(QStringLiteral("30"));
    EXPECT_EQ(addLot(QStringLiteral("15")), 1);
    EXPECT_EQ(data.getIndexForLot(QStringLiteral("30")), 3);
    EXPECT_EQ(addLot(QStringLiteral("05")), 0);
    EXPECT_EQ(addLot(QStringLiteral("40")), 5);
    EXPECT_EQ(indexMismatches(), QString());
    EXPECT_EQ(data.lotAction(QStringLiteral("-1|||DelLots|auc|05|30|"), QString()), QString());
    EXPECT_EQ(lotNumbers(), (QStringList{"10", "15", "20", "40"}));
    EXPECT_EQ(indexMismatches(), QString());
    EXPECT_EQ(data.getIndexForLot(QStringLiteral("30")), -1);
    EXPECT_EQ(data.indexOfLot(thirty), -1); // its old place is still in range
    EXPECT_EQ(data.indexOfLot(nullptr), -1);
    EXPECT_EQ(data.getIndexForLot(QStringLiteral("99")), -1);

    // A lot put straight into the lists is found too.
    auto extra = std::make_shared<Lot>();
    extra->lotNo = QStringLiteral("50");
    data.vtLots.prepend(extra);
    data.htLots.insert(extra->lotNo, extra);
    EXPECT_EQ(data.getIndexForLot(QStringLiteral("50")), 0);
    EXPECT_EQ(indexMismatches(), QString());
    EXPECT_EQ(data.lotAction(QStringLiteral("-1|||DelLots|auc|[ALLLOTS]|"), QString()), QString());
    EXPECT_EQ(data.getIndexForLot(QStringLiteral("10")), -1);
}

TEST_F(DataLotChangesTest, AddingAnExistingNumberInAnotherCaseAddsNothing)
{
    addLot(QStringLiteral("A1"));
    const QString before = snapshot();
    EXPECT_EQ(addLot(QStringLiteral("a1")), data.getIndexForLot(QStringLiteral("A1")));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataLotChangesTest, AddKeepsTheFieldsAndTheWidestNumber)
{
    const int idx =
        data.addlot(QStringLiteral("New cat|1234567|T|E|p.htm|default.JPG|3.0|no|0.0||50.0|5.0||0.0|0.0|"));
    ASSERT_GE(idx, 0);
    const Data::LotPtr l = data.vtLots[idx];
    EXPECT_EQ(l->title, QStringLiteral("T"));
    EXPECT_EQ(l->qty, QStringLiteral("3.0"));
    EXPECT_EQ(l->isPriceEach, QStringLiteral("no"));
    EXPECT_EQ(l->asking, QStringLiteral("50.0"));
    EXPECT_EQ(data.catalogName, QStringLiteral("New cat"));
    EXPECT_EQ(data.largestLotWidth, 7);
}

TEST_F(DataLotChangesTest, AddFlushesTheDefaultImageOnly)
{
    QStringList flushed;
    const auto flush = [&flushed](const QString &path) { flushed << path; };
    data.addlot(QStringLiteral("C|41|T|E|h|Default.jpg|1.0|yes|0.0||0.0|0.0||0.0|0.0|"), flush);
    data.addlot(QStringLiteral("C|42|T|E|h|42.jpg|1.0|yes|0.0||0.0|0.0||0.0|0.0|"), flush);
    EXPECT_EQ(flushed, QStringList{QStringLiteral("../lots/Default.jpg")});
}

TEST_F(DataLotChangesTest, AddRefusesAShortRecord)
{
    const QString before = snapshot();
    EXPECT_EQ(data.addlot(QStringLiteral("C|44|T")), -1);
    EXPECT_EQ(data.addlot(QString()), -1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataLotChangesTest, EditCopiesFourFieldsAndTheLongDescriptionOfTheCurrentLotOnly)
{
    QStringList flushed;
    const auto flush = [&flushed](const QString &path) { flushed << path; };
    setCurrent(QStringLiteral("20"));
    EXPECT_EQ(
        data.editlot(QStringLiteral("C|10|New|E2|n.htm|default.jpg|9.0|no|5.0|x|1.0|1.0|SOLD|0.0|0.0|long"),
                     flush),
        0);
    const Data::LotPtr l = lot(QStringLiteral("10"));
    EXPECT_EQ(l->title, QStringLiteral("New"));
    EXPECT_EQ(l->estimation, QStringLiteral("E2"));
    EXPECT_EQ(l->html, QStringLiteral("n.htm"));
    EXPECT_EQ(l->smallimage, QStringLiteral("default.jpg"));
    EXPECT_EQ(l->qty, QStringLiteral("1.0"));
    EXPECT_EQ(l->status, QString());
    EXPECT_EQ(data.currLotLongDesc, QString());
    EXPECT_EQ(flushed, (QStringList{"../lots/10.jpg", "../lots/default.jpg"}));

    EXPECT_EQ(data.editlot(QStringLiteral("C|20|T|E|h|a-1-3.jpg|1.0|yes|0.0||0.0|0.0||0.0|0.0|desc")), 1);
    EXPECT_EQ(data.currLotLongDesc, QStringLiteral("desc"));
    EXPECT_EQ(data.editlot(QStringLiteral("C|99|T|E|h|s|1.0|yes|0.0||0.0|0.0||0.0|0.0|")), -1);
}

TEST_F(DataLotChangesTest, UndoBidReplacesTheBidsAndClearsTheWinners)
{
    Data::LotPtr l = lot(QStringLiteral("20"));
    l->vtBids = {OneBid(l->lotNo, QStringLiteral("30.0"), QStringLiteral("Ann"))};
    EXPECT_EQ(data.undoLotBid(QStringLiteral("20| 15.0 | Bob |20.0|5.0|Bob,15.0|Cy,10.0")), 1);
    EXPECT_EQ(l->highBid, QStringLiteral("15.0"));
    EXPECT_EQ(l->highBidder, QStringLiteral("Bob"));
    EXPECT_EQ(l->asking, QStringLiteral("20.0"));
    EXPECT_EQ(l->askingInc, QStringLiteral("5.0"));
    ASSERT_EQ(l->vtBids.size(), 2);
    EXPECT_EQ(l->vtBids[0].bidderName, QStringLiteral("Bob"));
    EXPECT_EQ(l->vtBids[1].amount, QStringLiteral("10.0"));

    const QString before = snapshot();
    EXPECT_EQ(data.undoLotBid(QStringLiteral("20|15.0|Bob|20.0")), -1);
    EXPECT_EQ(data.undoLotBid(QStringLiteral("99|15.0|Bob|20.0|5.0|")), -1);
    EXPECT_EQ(data.undoLotBid(QStringLiteral("20|1.0|Bob|2.0|1.0|Bob")), -1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataLotChangesTest, UndoBidOfAChoiceLotClearsTheWinnerOnTheWholeGroup)
{
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("10,20,30|yes|yes|N|1|")), QStringLiteral("10"));
    lot(QStringLiteral("10"))->highBid = QStringLiteral("50.0");
    lot(QStringLiteral("10"))->highBidder = QStringLiteral("Ann");
    ASSERT_EQ(data.setChoiceLotWinner("10", "50.0", "Ann", "auc", ""), QStringLiteral("10"));
    lot(QStringLiteral("30"))->grThisLotSelectedInChoices = true;
    EXPECT_EQ(data.undoLotBid(QStringLiteral("10|0.0||10.0|5.0|")), 0);
    for (const char *n : {"10", "20", "30"}) {
        EXPECT_EQ(lot(QString::fromLatin1(n))->grWinnerOfThisChoiceLot, QString()) << n;
        EXPECT_FALSE(lot(QString::fromLatin1(n))->grThisLotSelectedInChoices) << n;
    }
}

TEST_F(DataLotChangesTest, UndoStatusReopensTheLot)
{
    lot(QStringLiteral("30"))->status = Const::STATUS_SOLD;
    EXPECT_EQ(data.undoLotStatus(QStringLiteral("30|")), 2);
    EXPECT_EQ(lot(QStringLiteral("30"))->status, QString());
    EXPECT_EQ(data.undoLotStatus(QStringLiteral("31|")), -1);
}

TEST_F(DataLotChangesTest, AddLotInVectorRefusesADuplicate)
{
    auto extra = std::make_shared<Lot>();
    extra->lotNo = QStringLiteral("15");
    setCurrent(QStringLiteral("20"));
    EXPECT_TRUE(data.addLotInVector(extra));
    EXPECT_EQ(data.currLotIdx, 2);
    auto dup = std::make_shared<Lot>();
    dup->lotNo = QStringLiteral("15");
    EXPECT_FALSE(data.addLotInVector(dup));
    EXPECT_EQ(data.vtLots.size(), 4);
}

// ---- Lot actions ----

class DataLotActionTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        stateBidder(QStringLiteral("Ann"), QStringLiteral("100.0"));
        stateBidder(QStringLiteral("Bob"), QStringLiteral("50.0"));
        stateLot(QStringLiteral("1"), "1.0", "20.0", "Ann").bids = {{"Ann", "20.0"}};
        stateLot(QStringLiteral("2"), "1.0", "30.0", "Bob", Const::STATUS_SOLD_COND).bids = {{"Bob", "30.0"}};
        stateLot(QStringLiteral("3"), "1.0", "0.0", "", Const::STATUS_PASS);
        for (int i = 0; i < 2; ++i)
            state.lots[i].offers = {{"Cy", "15.0", "1.0", "yes", "1"}};
        load();
    }
};

struct ActionCase
{
    const char *action;
    const char *statuses; // of lots 1, 2, 3 after the action, "," separated
    bool bidsCleared;
    bool offersCleared;
};

class DataLotActionKinds : public DataLotActionTest, public testing::WithParamInterface<ActionCase>
{
};

TEST_P(DataLotActionKinds, AppliesTheActionToEveryListedLot)
{
    const ActionCase c = GetParam();
    EXPECT_EQ(
        data.lotAction(QStringLiteral("2|||%1|auc|1|2|3|").arg(QString::fromLatin1(c.action)), QString()),
        QString());
    EXPECT_EQ(data.currLotIdx, 2);
    QStringList statuses;
    for (const char *n : {"1", "2", "3"})
        statuses << lot(QString::fromLatin1(n))->status;
    EXPECT_EQ(statuses.join(QLatin1Char(',')), QString::fromLatin1(c.statuses));
    const Data::LotPtr one = lot(QStringLiteral("1"));
    EXPECT_EQ(one->vtBids.isEmpty(), c.bidsCleared);
    EXPECT_EQ(one->highBid, c.bidsCleared ? QStringLiteral("0.0") : QStringLiteral("20.0"));
    EXPECT_EQ(one->highBidder.isEmpty(), c.bidsCleared);
    EXPECT_EQ(one->vtOffers.isEmpty(), c.offersCleared);
}

INSTANTIATE_TEST_SUITE_P(Cases, DataLotActionKinds,
                         testing::Values(ActionCase{"NONE", ",(SOLD),PASS", false, false},
                                         ActionCase{"whatever", ",(SOLD),PASS", false, false},
                                         ActionCase{"StatusToPASS", "PASS,PASS,PASS", false, false},
                                         ActionCase{"statustorem", "REM,REM,REM", false, false},
                                         ActionCase{"StatusToBlank", ",,", false, false},
                                         ActionCase{"StatusToSOLD", ",SOLD,PASS", false, false},
                                         ActionCase{"DelBids", ",,", true, false},
                                         ActionCase{"DelOffers", ",(SOLD),PASS", false, true},
                                         ActionCase{"DelBidsAndOffers", ",,", true, true}));

TEST_F(DataLotActionTest, DeletesListedLotsOrAllLots)
{
    EXPECT_EQ(data.lotAction(QStringLiteral("0|||DelLots|auc|1|3|"), QString()), QString());
    EXPECT_EQ(lotNumbers(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(data.htLots.size(), 1);
    EXPECT_EQ(data.lotAction(QStringLiteral("-1|||DelLots|auc|[ALLLOTS]|"), QString()), QString());
    EXPECT_TRUE(data.vtLots.isEmpty());
    EXPECT_TRUE(data.htLots.isEmpty());
    EXPECT_EQ(data.currLotIdx, -1);
}

TEST_F(DataLotActionTest, DelBidsOnAGroupChangesOnlyTheHeadButClearsEveryWinner)
{
    addLot(QStringLiteral("4"), "1.0", "40.0", "Ann");
    addLot(QStringLiteral("5"), "1.0", "40.0", "Ann");
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("4,5|yes|yes|N|1|")), QStringLiteral("4"));
    for (const char *n : {"4", "5"}) {
        lot(QString::fromLatin1(n))->vtBids = {OneBid(QString::fromLatin1(n), "40.0", "Ann")};
        lot(QString::fromLatin1(n))->grWinnerOfThisChoiceLot = QStringLiteral("Ann");
        lot(QString::fromLatin1(n))->status = Const::STATUS_PASS;
    }
    EXPECT_EQ(data.lotAction(QStringLiteral("0|||DelBids|auc|[CHOICE],4,5|"), QString()), QString());
    const Data::LotPtr head = lot(QStringLiteral("4")), member = lot(QStringLiteral("5"));
    EXPECT_EQ(head->highBid, QStringLiteral("0.0"));
    EXPECT_TRUE(head->vtBids.isEmpty());
    EXPECT_EQ(head->status, QString());
    EXPECT_EQ(member->highBid, QStringLiteral("40.0"));
    EXPECT_EQ(member->vtBids.size(), 1);
    EXPECT_EQ(member->status, Const::STATUS_PASS);
    EXPECT_EQ(head->grWinnerOfThisChoiceLot, QString());
    EXPECT_EQ(member->grWinnerOfThisChoiceLot, QString());
}

TEST_F(DataLotActionTest, TotalPurchasesAndMemorizedGroups)
{
    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|2|")), QStringLiteral("1"));
    EXPECT_EQ(data.lotAction(QStringLiteral("0|Ann,12.5!bob,7|1|NONE|auc|3|"), QString()), QString());
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("12.5"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Bob"))->totalPurchases, QStringLiteral("7.0"));
    EXPECT_TRUE(data.vtGroupOrSets.isEmpty());
    EXPECT_EQ(lot(QStringLiteral("1"))->headLotNoGroupOrSet, QString());

    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|2|")), QStringLiteral("1"));
    EXPECT_EQ(data.lotAction(QStringLiteral("0|[new_tp_all_0]|[DEL_ALL_MG]|NONE|auc|[ALLLOTS]|"), QString()),
              QString());
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("0.0"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Bob"))->totalPurchases, QStringLiteral("0.0"));
    EXPECT_TRUE(data.htGroupOrSets.isEmpty());
}

struct ActionRefusal
{
    const char *text;
    const char *error;
};

class DataLotActionRefusals : public DataLotActionTest, public testing::WithParamInterface<ActionRefusal>
{
};

// Whatever step refuses, nothing of the model changes: not the memorized groups, not the totals.
TEST_P(DataLotActionRefusals, RefusesWithItsTextAndChangesNothing)
{
    addLot(QStringLiteral("4"));
    addLot(QStringLiteral("5"));
    addLot(QStringLiteral("6"));
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("4,5|yes|yes||1|")), QStringLiteral("4"));
    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|2|")), QStringLiteral("1"));
    const QString before = snapshot();
    EXPECT_EQ(data.lotAction(QString::fromUtf8(GetParam().text), QString()),
              QString::fromUtf8(GetParam().error));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataLotActionRefusals,
    testing::Values(
        ActionRefusal{"x|||DelLots|auc|1|", "New Current lot index is invalid: x"},
        ActionRefusal{"|||DelLots|auc|1|", "New Current lot index is invalid: "},
        ActionRefusal{"1||| |auc|1|", "Error: Action field is null or Blank."},
        ActionRefusal{"1|||DelLots|  |1|", "Error: Requesting Auctioneer field is null or Blank."},
        ActionRefusal{"1|||DelLots|auc|", "Error: received list of lots is null or blank."},
        ActionRefusal{"1|||DelLots|auc|1|,2|", "Invalid type for list of lot."},
        ActionRefusal{"1|||DelLots|auc|1|9|", "Lot 9 does not exist."},
        ActionRefusal{"1|||DelLots|auc|[GROUP],8,9|",
                      "The list of lot is flagged as a GROUP or CHOICE but the list cintains 0 lots."},
        ActionRefusal{"1|||DelLots|auc|[GROUP],4|",
                      "Received GROUP or CHOICE does not match the one stored on the server."},
        ActionRefusal{"1|||DelLots|auc|[GROUP],4,6|",
                      "Received GROUP or CHOICE does not match the one stored on the server."},
        ActionRefusal{"1|Ann,5!Zed,3|[DEL_ALL_MG]|DelLots|auc|1|",
                      "Cannot update totalPurchases for bidder. Bidder Zed not found."},
        ActionRefusal{"1|Ann,abc|[DEL_ALL_MG]|StatusToPASS|auc|1|",
                      "Cannot update totalPurchases for bidder Ann. Invalid amount received: abc"},
        ActionRefusal{"1|Ann,5|7|StatusToPASS|auc|1|",
                      "Cannot UnMemorize group, Group or Set not defined."}));

TEST_F(DataLotActionTest, AllLotsOfAnEmptyAuctionIsNoLots)
{
    data.lotAction(QStringLiteral("0|||DelLots|auc|[ALLLOTS]|"), QString());
    EXPECT_EQ(data.lotAction(QStringLiteral("0|||NONE|auc|[ALLLOTS]|"), QString()),
              QStringLiteral("Error: no lots specified."));
}

// ---- Total purchases and images ----

TEST_F(DataLotActionTest, TotalPurchasesListIsCheckedBeforeAnyBidderChanges)
{
    const QString before = snapshot();
    EXPECT_EQ(data.updateTotalPurchases(QStringLiteral("Ann,1.0|Nobody,2.0|")),
              QStringLiteral("Cannot update totalPurchases for bidder. Bidder Nobody not found."));
    EXPECT_EQ(data.updateTotalPurchases(QStringLiteral("Ann,1.0|Bob|")),
              QStringLiteral("Cannot update totalPurchases for bidder Bob. Invalid amount received: "));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(data.updateTotalPurchases(QStringLiteral("ann,1500|Bob,0.5|")), QString());
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("1500.0"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Bob"))->totalPurchases, QStringLiteral("0.5"));
}

TEST_F(DataLotActionTest, AssociatesImagesOrChangesNothing)
{
    lot(QStringLiteral("1"))->smallimage2 = QStringLiteral("old2");
    lot(QStringLiteral("2"))->smallimage2 = QStringLiteral("old2");
    EXPECT_EQ(data.associateImages(QStringLiteral("1|p1.htm|s-1-3.jpg|l1.jpg|2|p2.htm|s2.jpg|l2.jpg|<END>|")),
              QString());
    EXPECT_EQ(lot(QStringLiteral("1"))->html, QStringLiteral("p1.htm"));
    EXPECT_EQ(lot(QStringLiteral("1"))->largeimage, QStringLiteral("l1.jpg"));
    EXPECT_EQ(lot(QStringLiteral("1"))->smallimage2, QStringLiteral("old2"));
    EXPECT_EQ(lot(QStringLiteral("2"))->smallimage, QStringLiteral("s2.jpg"));
    EXPECT_EQ(lot(QStringLiteral("2"))->smallimage2, QString());

    const QString before = snapshot();
    const QString prefix = QStringLiteral("Error changing lot images. ");
    EXPECT_EQ(data.associateImages(QStringLiteral("1|a|b|c|9|a|b|c|<END>|")),
              prefix + QStringLiteral("Cannot find lot 9"));
    EXPECT_EQ(data.associateImages(QStringLiteral("1|a|b|c|")),
              prefix + QStringLiteral("Lot number is null."));
    EXPECT_EQ(data.associateImages(QStringLiteral("1|a|b|")),
              prefix + QStringLiteral("Large image name is null."));
    EXPECT_EQ(data.associateImages(QStringLiteral("1|a|")),
              prefix + QStringLiteral("Small image name is null."));
    EXPECT_EQ(data.associateImages(QStringLiteral("1|")), prefix + QStringLiteral("Html file name is null."));
    EXPECT_EQ(snapshot(), before);
}
