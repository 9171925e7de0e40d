#include "ModelFixture.h"

#include "Const.h"
#include "Opcodes.h"

#include <gtest/gtest.h>

// A choice group 1..n headed by lot 1, current, with Ann's high bid of 100 and Ann declared winner.
class DataChoiceLotTest : public ModelFixture
{
protected:
    void makeChoiceLot(int n, int minimum, const QString &type = QStringLiteral("N"))
    {
        stateBidder(QStringLiteral("Ann"), QStringLiteral("10.0"), QStringLiteral("1000"));
        stateBidder(QStringLiteral("Bob"), QStringLiteral("20.0"), QStringLiteral("2000"));
        stateLot(QStringLiteral("0"));
        QStringList numbers;
        for (int i = 1; i <= n; ++i) {
            AuctionStateBuilder::LotDesc &d = stateLot(QString::number(i));
            if (i == 1) {
                d.highBid = QStringLiteral("100.0");
                d.highBidder = QStringLiteral("Ann");
                d.asking = QStringLiteral("110.0");
                d.askingInc = QStringLiteral("10.0");
                d.bids = {{"Ann", "100.0"}};
            }
            numbers << QString::number(i);
        }
        stateLot(QStringLiteral("9"));
        load(QStringLiteral("1"));
        ASSERT_EQ(data.defineLotGroup(
                      QStringLiteral("%1|yes|yes|%2|%3|").arg(numbers.join(','), type).arg(minimum)),
                  QStringLiteral("1"));
        ASSERT_EQ(data.setChoiceLotWinner("1", "100.0", "Ann", "auc", ""), QStringLiteral("1"));
    }
};

TEST_F(DataChoiceLotTest, WinnerIsRecordedOnTheWholeGroup)
{
    makeChoiceLot(3, 1);
    for (const char *n : {"1", "2", "3"}) {
        EXPECT_EQ(lot(QString::fromLatin1(n))->grWinnerOfThisChoiceLot, QStringLiteral("Ann"));
        EXPECT_EQ(lot(QString::fromLatin1(n))->grAuctioneerWhoDeclaredTheWinner, QStringLiteral("auc"));
    }
    EXPECT_EQ(data.setChoiceLotWinner("1", "100.0", "Ann", "auc", ""),
              QStringLiteral(
                  "_Selling of Choice Lot 1 was cancelled because the lot has already a winner assigned: "
                  "Ann"));
    lot(QStringLiteral("2"))->grThisLotSelectedInChoices = true;
    EXPECT_EQ(data.setChoiceLotWinner("1", "100.0", "Ann", "auc2", "Floor 7"), QStringLiteral("1"));
    EXPECT_EQ(lot(QStringLiteral("2"))->grWinnerOfThisChoiceLot, QStringLiteral("Ann"));
    EXPECT_FALSE(lot(QStringLiteral("2"))->grThisLotSelectedInChoices);
}

struct WinnerCase
{
    const char *lotNo;
    const char *price;
    const char *winner;
    const char *auctioneer;
    const char *error;
};

class DataChoiceWinnerRefusals : public DataChoiceLotTest, public testing::WithParamInterface<WinnerCase>
{
};

TEST_P(DataChoiceWinnerRefusals, RefusesAndChangesNothing)
{
    makeChoiceLot(3, 1);
    lot(QStringLiteral("9"))->status = Const::STATUS_PASS;
    const WinnerCase c = GetParam();
    const QString before = snapshot();
    EXPECT_EQ(data.setChoiceLotWinner(c.lotNo, c.price, c.winner, c.auctioneer, "x"),
              QString::fromUtf8(c.error));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataChoiceWinnerRefusals,
    testing::Values(
        WinnerCase{"8", "100.0", "Ann", "auc",
                   "_Selling of Choice Lot 8 was cancelled.\nInvalid lot number."},
        WinnerCase{"9", "100.0", "Ann", "auc",
                   "_Selling of Choice Lot 9 was cancelled because the lot status is currently 'PASS'"},
        WinnerCase{"2", "100.0", "Ann", "auc",
                   "_Selling of Choice Lot 2 was cancelled because the lot is not the head of a group."},
        WinnerCase{"1", "100.0", " ", "auc",
                   "_Selling of Choice Lot 1 was cancelled.\nWinner not specified."},
        WinnerCase{"1", "100.0", "Ann", "",
                   "_Selling of Choice Lot 1 was cancelled.\nAuctioneer not specified."},
        WinnerCase{"1", "0.0", "Ann", "auc",
                   "_Selling of Choice Lot 1 was cancelled.\nInvalid Sold Amount: 0.0"},
        WinnerCase{"1", "abc", "Ann", "auc",
                   "_Selling of Choice Lot 1 was cancelled.\nInvalid Sold Amount: abc"},
        WinnerCase{"1", "90.0", "Ann", "auc",
                   "_Selling of Choice Lot 1 was cancelled because meanwhile another bid came in."},
        WinnerCase{
            "1", "100.0", "Bob", "auc",
            "_Selling of Choice Lot 1 was cancelled because the declared winning bidder is different from "
            "the curent highest bidder."}));

TEST_F(DataChoiceLotTest, ChoicesOfTheWinnerAreMarked)
{
    makeChoiceLot(4, 2);
    EXPECT_EQ(data.setWinnerChoices(QStringLiteral("1|100.0|Ann|2,4|")), QString());
    EXPECT_FALSE(lot(QStringLiteral("1"))->grThisLotSelectedInChoices);
    EXPECT_TRUE(lot(QStringLiteral("2"))->grThisLotSelectedInChoices);
    EXPECT_TRUE(lot(QStringLiteral("4"))->originalBidderSelectState);
    EXPECT_EQ(data.getGroupNbSelectedLots(QStringLiteral("1"), true), 2);
    QString list;
    EXPECT_EQ(data.getSelectedLotList(QStringLiteral("1"), list, true), 2);
    EXPECT_EQ(list, QStringLiteral("2,4"));

    const QString before = snapshot();
    EXPECT_EQ(data.setWinnerChoices(QStringLiteral("1|100.0|Ann|2|")),
              QStringLiteral("Error setting Choices of winner, invalid number of lots selected."));
    EXPECT_EQ(data.setWinnerChoices(QStringLiteral("1|100.0|Ann|2,9|")),
              QStringLiteral(
                  "Error setting Choices of winner, lot 9 does not belong to the group starting at lot 1"));
    EXPECT_EQ(
        data.setWinnerChoices(QStringLiteral("1|100.0|Bob|2,3|")),
        QStringLiteral("Error setting Choices of winner, this lot has a winner different from the bidder who "
                       "made the choices: 1"));
    EXPECT_EQ(data.setWinnerChoices(QStringLiteral("1|99.0|Ann|2,3|")),
              QStringLiteral(
                  "Error setting Choices of winner, this lot has an High Bid different from the High Bid "
                  "of bidder: 1"));
    EXPECT_EQ(data.setWinnerChoices(QStringLiteral("2|100.0|Ann|2,3|")),
              QStringLiteral(
                  "Error setting Choices of winner, this lot is not the current lot being auctioned: 2"));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataChoiceLotTest, TwoOfFiveSoldToTheWinner)
{
    makeChoiceLot(5, 2);
    QString soldHead, remainingHead;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QStringLiteral("1|100.0|Ann||2,4|210.0|900|"),
                                    QString(), soldHead, remainingHead),
              QString());
    EXPECT_EQ(soldHead, QStringLiteral("2"));
    EXPECT_EQ(remainingHead, QStringLiteral("1"));
    const Data::LotPtr sold = lot(QStringLiteral("2"));
    EXPECT_EQ(sold->status, Const::STATUS_SOLD);
    EXPECT_EQ(sold->highBid, QStringLiteral("100.0"));
    EXPECT_EQ(sold->highBidder, QStringLiteral("Ann"));
    EXPECT_EQ(sold->asking, QStringLiteral("110.0"));
    ASSERT_EQ(sold->vtBids.size(), 1);
    EXPECT_EQ(sold->vtBids.first().bidderName, QStringLiteral("Ann"));
    for (const char *n : {"2", "4"}) {
        const Data::LotPtr l = lot(QString::fromLatin1(n));
        EXPECT_EQ(l->grLotNo, QStringLiteral("2"));
        EXPECT_EQ(l->grNbLots, 2);
        EXPECT_EQ(l->grChoiceLotType, QString());
        EXPECT_EQ(l->grWinnerOfThisChoiceLot, QString());
    }
    EXPECT_EQ(lot(QStringLiteral("4"))->status, QString());
    for (const char *n : {"1", "3", "5"}) {
        const Data::LotPtr l = lot(QString::fromLatin1(n));
        EXPECT_EQ(l->grLotNo, QStringLiteral("1"));
        EXPECT_EQ(l->grNbLots, 3);
        EXPECT_EQ(l->grChoiceLotType, QStringLiteral("N"));
        EXPECT_EQ(l->grMinNbLotsToSelect, 2);
        EXPECT_EQ(l->status, QString());
        EXPECT_EQ(l->grWinnerOfThisChoiceLot, QString());
    }
    const Data::LotPtr next = lot(QStringLiteral("1"));
    EXPECT_EQ(next->highBid, QStringLiteral("0.0"));
    EXPECT_TRUE(next->vtBids.isEmpty());
    EXPECT_EQ(next->asking, QStringLiteral("100.0"));
    EXPECT_EQ(next->askingInc, QStringLiteral("10.0"));
    EXPECT_EQ(data.getCurrentLot(), next);
    EXPECT_EQ(data.getGroupLots(QStringLiteral("1")).size(), 3);
    EXPECT_EQ(data.getGroupLots(QStringLiteral("2")).size(), 2);
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("210.0"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->creditLimit, QStringLiteral("900"));
}

TEST_F(DataChoiceLotTest, RemainingGroupLowersItsMinimum)
{
    makeChoiceLot(5, 3);
    QString soldHead, remainingHead;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSold2ChoiceLot, QStringLiteral("1|100.0|Ann||1,2,5|0|0|"),
                                    QString(), soldHead, remainingHead),
              QString());
    EXPECT_EQ(lot(QStringLiteral("1"))->status, Const::STATUS_SOLD_COND);
    EXPECT_EQ(lot(QStringLiteral("5"))->grLotNo, QStringLiteral("1"));
    EXPECT_EQ(remainingHead, QStringLiteral("3"));
    EXPECT_EQ(lot(QStringLiteral("3"))->grNbLots, 2);
    EXPECT_EQ(lot(QStringLiteral("4"))->grMinNbLotsToSelect, 2);
    EXPECT_EQ(data.getCurrentLot()->lotNo, QStringLiteral("3"));
}

TEST_F(DataChoiceLotTest, OneOfTwoChosenLeavesBothOutsideGroups)
{
    makeChoiceLot(2, 1);
    QString soldHead, remainingHead;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QStringLiteral("1|100.0|Ann||2|0|0|"),
                                    QString(), soldHead, remainingHead),
              QString());
    for (const char *n : {"1", "2"}) {
        const Data::LotPtr l = lot(QString::fromLatin1(n));
        EXPECT_EQ(l->grLotNo, QString());
        EXPECT_EQ(l->grNbLots, 0);
        EXPECT_FALSE(l->isGroup());
    }
    EXPECT_EQ(lot(QStringLiteral("2"))->status, Const::STATUS_SOLD);
    EXPECT_EQ(lot(QStringLiteral("1"))->status, QString());
    EXPECT_EQ(data.getCurrentLot()->lotNo, QStringLiteral("1"));
}

struct SaleRefusal
{
    const char *text;
    const char *error;
};

class DataChoiceSaleRefusals : public DataChoiceLotTest, public testing::WithParamInterface<SaleRefusal>
{
};

// A refused sale changes nothing, not even the buyer's totals that the record carries.
TEST_P(DataChoiceSaleRefusals, RefusesAndChangesNothing)
{
    makeChoiceLot(4, 2);
    const QString before = snapshot();
    QString soldHead, remainingHead;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QString::fromUtf8(GetParam().text), QString(),
                                    soldHead, remainingHead),
              QString::fromUtf8(GetParam().error));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(soldHead, QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataChoiceSaleRefusals,
    testing::Values(
        SaleRefusal{"1|100.0|Ann||2|500|5|", "Error selling Choices, invalid number of lots selected."},
        SaleRefusal{"1|100.0|Ann|||500|5|", "Error selling Choices, invalid number of lots selected."},
        SaleRefusal{"1|100.0|Ann||2,7|500|5|", "Error selling Choices, this chosen lot does not exist: 7"},
        SaleRefusal{"1|100.0|Ann||2,9|500|5|",
                    "Error selling Choices, lot 9 does not belong to the group starting at lot 1"},
        SaleRefusal{
            "1|100.0|Bob||2,3|500|5|",
            "Error selling Choices, this lot has a winner different from the bidder who made the choices: 1"},
        SaleRefusal{"1|0|Ann||2,3|500|5|",
                    "Error selling Choices, this lot has an invalid High Bid from bidder: 1"},
        SaleRefusal{
            "1|120.0|Ann||2,3|500|5|",
            "Error selling Choices, this lot has an High Bid different from the High Bid of bidder: 1"},
        SaleRefusal{"2|100.0|Ann||2,3|500|5|",
                    "Error selling Choices, cannot fetch group starting at lot 2."}));

TEST_F(DataChoiceLotTest, SaleOfALotThatIsNotCurrentIsRefused)
{
    makeChoiceLot(3, 1);
    setCurrent(QStringLiteral("9"));
    QString a, b;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QStringLiteral("1|100.0|Ann||2|0|0|"),
                                    QString(), a, b),
              QStringLiteral("Error selling Choices, this lot is not the current lot being auctioned: 1"));
    data.currLotIdx = -1;
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QStringLiteral("1|100.0|Ann||2|0|0|"),
                                    QString(), a, b),
              QStringLiteral("Error selling Choices, there is no current lot being auctioned."));
    lot(QStringLiteral("1"))->status = Const::STATUS_PASS;
    setCurrent(QStringLiteral("1"));
    EXPECT_EQ(data.lotSoldChoiceLot(Opcodes::lotSoldChoiceLot, QStringLiteral("1|100.0|Ann||2|0|0|"),
                                    QString(), a, b),
              QStringLiteral("Selling of lot 1 was cancelled because the lot status is currently 'PASS'"));
}

// ---- Several buyers ----

TEST_F(DataChoiceLotTest, SoldToTheWinnerAndFurtherBuyers)
{
    makeChoiceLot(5, 1);
    QList<Data::LotPtr> sold, next;
    QString unused;
    EXPECT_EQ(data.lotSoldChoiceLotMultiBuyers(
                  Opcodes::lotSoldChoiceLotMultiBuyers,
                  QStringLiteral("1|100.0|Ann||3|Ann,200.0,800$Bob,100.0,1900$|1,3|Bob,4|"), QString(),
                  QString(), sold, next, unused),
              QString());
    ASSERT_EQ(sold.size(), 2);
    EXPECT_EQ(sold[0]->lotNo, QStringLiteral("1"));
    EXPECT_EQ(sold[1]->lotNo, QStringLiteral("4"));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0]->lotNo, QStringLiteral("2"));

    const Data::LotPtr one = lot(QStringLiteral("1")), three = lot(QStringLiteral("3")),
                       four = lot(QStringLiteral("4"));
    EXPECT_EQ(one->status, Const::STATUS_SOLD);
    EXPECT_EQ(one->highBidder, QStringLiteral("Ann"));
    EXPECT_EQ(one->grLotNo, QStringLiteral("1"));
    EXPECT_EQ(one->grNbLots, 2);
    EXPECT_EQ(three->grLotNo, QStringLiteral("1"));
    EXPECT_EQ(three->grChoiceLotType, QString());
    EXPECT_EQ(four->status, Const::STATUS_SOLD);
    EXPECT_EQ(four->highBidder, QStringLiteral("Bob"));
    EXPECT_EQ(four->highBid, QStringLiteral("100.0"));
    EXPECT_EQ(four->asking, QStringLiteral("110.0"));
    EXPECT_FALSE(four->isGroup());
    ASSERT_EQ(four->vtBids.size(), 1);
    EXPECT_EQ(four->vtBids.first().bidderName, QStringLiteral("Bob"));
    const Data::LotPtr two = lot(QStringLiteral("2"));
    EXPECT_EQ(two->grLotNo, QStringLiteral("2"));
    EXPECT_EQ(two->grNbLots, 2);
    EXPECT_EQ(two->grChoiceLotType, QStringLiteral("N"));
    EXPECT_EQ(two->asking, QStringLiteral("100.0"));
    EXPECT_EQ(lot(QStringLiteral("5"))->grLotNo, QStringLiteral("2"));
    EXPECT_EQ(data.currLotIdx, 3);
    EXPECT_EQ(data.getBidderData(QStringLiteral("Bob"))->totalPurchases, QStringLiteral("100.0"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Bob"))->creditLimit, QStringLiteral("1900"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->creditLimit, QStringLiteral("800"));
}

TEST_F(DataChoiceLotTest, NoSaleToTheWinnerLeavesTheWinnersLotsOpen)
{
    makeChoiceLot(3, 1);
    QList<Data::LotPtr> sold, next;
    QString unused;
    EXPECT_EQ(data.lotSoldChoiceLotMultiBuyers(Opcodes::lotSold2ChoiceLotMultiBuyers,
                                               QStringLiteral("1|100.0|Ann||1||1|Bob,2|NO_SALE_TO_WINNER"),
                                               QString(), QString(), sold, next, unused),
              QString());
    ASSERT_EQ(sold.size(), 1);
    EXPECT_EQ(sold[0]->lotNo, QStringLiteral("2"));
    EXPECT_EQ(sold[0]->status, Const::STATUS_SOLD_COND);
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0]->lotNo, QStringLiteral("1"));
    EXPECT_EQ(lot(QStringLiteral("3"))->grLotNo, QStringLiteral("1"));
    EXPECT_EQ(lot(QStringLiteral("1"))->grNbLots, 2);
}

class DataMultiBuyerRefusals : public DataChoiceLotTest, public testing::WithParamInterface<SaleRefusal>
{
};

TEST_P(DataMultiBuyerRefusals, RefusesBeforeAnyLotChanges)
{
    makeChoiceLot(4, 1);
    const QString before = snapshot();
    QList<Data::LotPtr> sold, next;
    QString unused;
    EXPECT_EQ(data.lotSoldChoiceLotMultiBuyers(Opcodes::lotSoldChoiceLotMultiBuyers,
                                               QString::fromUtf8(GetParam().text), QString(), QString(), sold,
                                               next, unused),
              QString::fromUtf8(GetParam().error));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(sold.isEmpty());
    EXPECT_TRUE(next.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataMultiBuyerRefusals,
    testing::Values(
        SaleRefusal{"1|100.0|Ann||3||1,2|Bob,2|",
                    "Error selling Choices, lot 2 is being sold more than once."},
        SaleRefusal{"1|100.0|Ann||3||1,2,1|", "Error selling Choices, lot 1 is being sold more than once."},
        SaleRefusal{"1|100.0|Ann||3||1|Bob,7|", "Error selling Choices, lot 7 cannot be found."},
        SaleRefusal{"1|100.0|Ann||3||1|Bob,9|",
                    "Error selling Choices, lot 9 does not belong to the Choice lot starting at lot 1"},
        SaleRefusal{"1|100.0|Ann||3|Ann,1,1$Zed,5,5$|1|Bob,2|",
                    "Error while trying to update total purchases for bidder Zed. Bidder cannot be found."},
        SaleRefusal{"1|100.0|Ann||-1||1|",
                    "Error: invalid new current lot index received from server, value=-1"},
        SaleRefusal{"1|100.0|Ann||3|||", "Error selling Choices, invalid number of lots selected."},
        SaleRefusal{"1|100.0|Bob||3||1|", "Error selling Choices, this lot has a winner different from the "
                                          "bidder who made the choices: 1"}));

TEST_F(DataChoiceLotTest, MultiBuyerSaleNeedsANumericChoiceOfSingleItems)
{
    makeChoiceLot(3, 1, QStringLiteral("S"));
    QList<Data::LotPtr> sold, next;
    QString unused;
    EXPECT_FALSE(data.isChoiceLotNumericAllQtyOne(*lot(QStringLiteral("1"))));
    EXPECT_EQ(data.lotSoldChoiceLotMultiBuyers(Opcodes::lotSoldChoiceLotMultiBuyers,
                                               QStringLiteral("1|100.0|Ann||3||1|"), QString(), QString(),
                                               sold, next, unused),
              QStringLiteral(
                  "Error selling Choices, must be a Choice Lot of type Numeric with quantities of all lots "
                  "equal 1. Lot: 1"));
}

TEST_F(DataChoiceLotTest, DialogSelectionHelpers)
{
    makeChoiceLot(3, 1);
    lot(QStringLiteral("2"))->qty = QStringLiteral("3.0");
    lot(QStringLiteral("1"))->cbSelectState = true;
    lot(QStringLiteral("2"))->cbSelectState = true;
    EXPECT_DOUBLE_EQ(data.getChoiceLotSelectedQty(QStringLiteral("1")), 4.0);
    EXPECT_EQ(data.getGroupNbSelectedLots(QStringLiteral("1"), false), 2);
    EXPECT_EQ(data.getChoiceLotResultString(QStringLiteral("1"), QStringLiteral("ann")),
              QStringLiteral("2 lots: 4 X 100 = 400"));
    EXPECT_DOUBLE_EQ(data.getQtyFromLotList(QStringLiteral("1,2,7")), 4.0);
    EXPECT_EQ(data.setGrMinNbLotsToSelect(QStringLiteral("1"), 2), 1);
    EXPECT_EQ(lot(QStringLiteral("3"))->grMinNbLotsToSelect, 2);
    EXPECT_EQ(data.setGrMinNbLotsToSelect(QStringLiteral("2"), 2), -1);
    data.resetChoiceLot(*lot(QStringLiteral("1")));
    EXPECT_EQ(lot(QStringLiteral("3"))->grWinnerOfThisChoiceLot, QString());
    EXPECT_FALSE(lot(QStringLiteral("1"))->cbSelectState);
    EXPECT_EQ(data.getChoiceLotResultString(QStringLiteral("1"), QStringLiteral("ann")), QString());
}

// ---- Quantity choice ----

class DataQtyChoiceTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        stateBidder(QStringLiteral("Ann"), QStringLiteral("0.0"), QStringLiteral("1000"));
        stateBidder(QStringLiteral("Bob"), QStringLiteral("0.0"), QStringLiteral("1000"));
        stateLot(QStringLiteral("A0"));
        AuctionStateBuilder::LotDesc &d = stateLot(QStringLiteral("A1"), "10.0", "25.0", "Ann");
        d.qtyChoice = QStringLiteral("yes");
        d.bids = {{"Floor", "25.0"}};
        d.offers = {{"Cy", "20.0", "1.0", "yes", "1"}};
        stateLot(QStringLiteral("B1"));
        load(QStringLiteral("A1"));
        ASSERT_EQ(data.setQtyChoiceWinner("A1", "25.0", "Ann", "auc", ""), QString());
        lot(QStringLiteral("A1"))->qtyChoiceSelectedQtyFromWinner = 4;
    }

    QString sell(const QString &sales, QList<Data::LotPtr> &sold, QList<Data::LotPtr> &next,
                 char16_t code = Opcodes::lotSoldQtyChoice)
    {
        QString unused;
        return data.lotSoldQtyChoice(code, QStringLiteral("A1|25.0|Ann||2|Ann,100.0,900$|") + sales,
                                     QString(), QString(), sold, next, unused);
    }
};

TEST_F(DataQtyChoiceTest, WinnerIsRecordedAndReplaced)
{
    EXPECT_EQ(lot(QStringLiteral("A1"))->winnerOfThisQtyChoice, QStringLiteral("Ann"));
    EXPECT_EQ(
        data.setQtyChoiceWinner("A1", "25.0", "Ann", "auc", ""),
        QStringLiteral("Selling of Qty Choice Lot A1 was cancelled because the lot has already a winner "
                       "assigned: Ann"));
    EXPECT_EQ(data.setQtyChoiceWinner("A1", "25.0", "Ann", "auc2", "Floor 12"), QString());
    EXPECT_EQ(lot(QStringLiteral("A1"))->winnerOfThisQtyChoice, QStringLiteral("Floor 12"));
    EXPECT_EQ(lot(QStringLiteral("A1"))->qtyChoiceSelectedQtyFromWinner, 4.0);
    EXPECT_EQ(lot(QStringLiteral("A1"))->qtyChoiceAuctioneerWhoDeclaredTheWinner, QStringLiteral("auc2"));
    EXPECT_EQ(data.setQtyChoiceWinner("B1", "25.0", "Ann", "auc", ""),
              QStringLiteral(
                  "Selling of Qty Choice Lot B1 was cancelled because the lot is not a Qty Choice Lot."));
}

TEST_F(DataQtyChoiceTest, FourOfTenLeavesAnOpenRemainderOfSix)
{
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,4|"), sold, next), QString());
    EXPECT_EQ(lotNumbers(), (QStringList{"A0", "A1", "A1[[001]]", "B1"}));
    EXPECT_EQ(data.htLots.size(), 4);

    const Data::LotPtr part = lot(QStringLiteral("A1"));
    ASSERT_EQ(sold, QList<Data::LotPtr>{part});
    EXPECT_EQ(part->qty, QStringLiteral("4.0"));
    EXPECT_EQ(part->status, Const::STATUS_SOLD);
    EXPECT_EQ(part->qtyChoice, QStringLiteral("no"));
    EXPECT_EQ(part->highBidder, QStringLiteral("Ann"));
    EXPECT_EQ(part->html, QStringLiteral("A1___.htm"));
    EXPECT_EQ(part->winnerOfThisQtyChoice, QString());
    ASSERT_EQ(part->vtBids.size(), 1);
    EXPECT_EQ(part->vtBids.first().bidderName, QStringLiteral("Ann"));
    EXPECT_EQ(part->vtOffers.size(), 1);

    const Data::LotPtr rest = lot(QStringLiteral("A1[[001]]"));
    ASSERT_EQ(next, QList<Data::LotPtr>{rest});
    EXPECT_EQ(rest->qty, QStringLiteral("6.0"));
    EXPECT_EQ(rest->status, QString());
    EXPECT_EQ(rest->highBid, QStringLiteral("0.0"));
    EXPECT_EQ(rest->asking, QStringLiteral("25.0"));
    EXPECT_EQ(rest->highBidder, QString());
    EXPECT_EQ(rest->qtyChoice, QStringLiteral("yes"));
    EXPECT_EQ(rest->html, QStringLiteral("A1[[001]]___.htm"));
    EXPECT_TRUE(rest->vtBids.isEmpty());
    EXPECT_TRUE(rest->vtOffers.isEmpty());
    EXPECT_EQ(data.currLotIdx, 2);
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("100.0"));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->creditLimit, QStringLiteral("900"));
}

TEST_F(DataQtyChoiceTest, SalesThatAddUpLeaveNoRemainder)
{
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,4|Bob,6|"), sold, next, Opcodes::lotSold2QtyChoice), QString());
    EXPECT_TRUE(next.isEmpty());
    ASSERT_EQ(sold.size(), 2);
    const Data::LotPtr bobs = lot(QStringLiteral("A1[[001]]"));
    EXPECT_EQ(sold[1], bobs);
    EXPECT_EQ(bobs->status, Const::STATUS_SOLD_COND);
    EXPECT_EQ(bobs->qty, QStringLiteral("6.0"));
    EXPECT_EQ(bobs->highBid, QStringLiteral("25.0"));
    ASSERT_EQ(bobs->vtBids.size(), 1);
    EXPECT_EQ(bobs->vtBids.first().bidderName, QStringLiteral("Bob"));
    EXPECT_EQ(bobs->vtBids.first().seqNo, 1);
    EXPECT_EQ(bobs->nbBids, 1);
}

TEST_F(DataQtyChoiceTest, RemainderOfOneIsNoLongerAQuantityChoice)
{
    lot(QStringLiteral("A1"))->qtyChoiceMin = 2;
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,9|"), sold, next), QString());
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(next[0]->qty, QStringLiteral("1.0"));
    EXPECT_EQ(next[0]->qtyChoiceMin, 1.0);
    EXPECT_EQ(next[0]->qtyChoice, QStringLiteral("no"));
}

TEST_F(DataQtyChoiceTest, PartsOfAMemorizedSetJoinIt)
{
    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|2|A1|B1|")), QStringLiteral("A1"));
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,4|Bob,2|"), sold, next), QString());
    EXPECT_EQ(*data.htGroupOrSets.value(QStringLiteral("A1")),
              (QStringList{"SET", "A1", "A1[[001]]", "A1[[002]]", "B1"}));
    for (const char *n : {"A1", "A1[[001]]", "A1[[002]]", "B1"})
        EXPECT_EQ(lot(QString::fromLatin1(n))->nbLotsGroupOrSet, 4) << n;
}

struct QtyRefusal
{
    const char *sales;
    const char *error;
};

class DataQtyChoiceRefusals : public DataQtyChoiceTest, public testing::WithParamInterface<QtyRefusal>
{
};

TEST_P(DataQtyChoiceRefusals, RefusesWithItsTextAndChangesNothing)
{
    addLot(QStringLiteral("A1[[002]]"));
    const QString before = snapshot();
    QList<Data::LotPtr> sold, next;
    EXPECT_EQ(sell(QString::fromUtf8(GetParam().sales), sold, next), QString::fromUtf8(GetParam().error));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(sold.isEmpty());
    EXPECT_TRUE(next.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataQtyChoiceRefusals,
    testing::Values(
        QtyRefusal{"Ann,11|", "Error selling Qty Choice for lot A1. Total qty sold exceeds the lot qty."},
        QtyRefusal{"Ann,4|Bob,7|",
                   "Error selling Qty Choice for lot A1. Total qty sold exceeds the lot qty."},
        QtyRefusal{"Ann,0|", "Error selling Qty Choice for lot A1. Invalid qty."},
        QtyRefusal{"Ann,x|", "Error selling Qty Choice for lot A1. Invalid qty."},
        QtyRefusal{"", "Error selling Qty Choice for lot A1. Number of sales is less than 1."},
        QtyRefusal{"Ann,4|NO_SALE_TO_WINNER",
                   "Error selling Qty Choice for lot A1. Number of sales is less than 1."},
        QtyRefusal{
            "Ann,4|Bob,1|Cy,1|",
            "Error selling Qty Choice for lot A1. Lot already exist for next available Sequence number."}));

TEST_F(DataQtyChoiceTest, UnknownBuyerInTheTotalsChangesNothing)
{
    const QString before = snapshot();
    QList<Data::LotPtr> sold, next;
    QString unused;
    EXPECT_EQ(data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice,
                                    QStringLiteral("A1|25.0|Ann||2|Zed,1,1$|Ann,4|"), QString(), QString(),
                                    sold, next, unused),
              QStringLiteral(
                  "Error while trying to update total purchases for bidder Zed. Bidder cannot be found."));
    EXPECT_EQ(data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice, QStringLiteral("A1|25.0|Bob||2||Ann,4|"),
                                    QString(), QString(), sold, next, unused),
              QStringLiteral(
                  "Error selling Qty Choice, this lot has a winner different from the bidder who made the "
                  "choices: A1"));
    EXPECT_EQ(
        data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice, QStringLiteral("B1|25.0|Ann||2||Ann,4|"), QString(),
                              QString(), sold, next, unused),
        QStringLiteral("Error selling Qty Choice, this lot is not the current lot being auctioned: B1"));
    EXPECT_EQ(data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice, QStringLiteral("Q1|25.0|Ann||2||Ann,4|"),
                                    QString(), QString(), sold, next, unused),
              QStringLiteral("Error selling Qty Choice Lot, lot Q1 does not exist."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataQtyChoiceTest, ASplitPartIsSplitAgainWithTheNextNumber)
{
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,4|"), sold, next), QString());
    Data::LotPtr rest = lot(QStringLiteral("A1[[001]]"));
    rest->highBid = QStringLiteral("30.0");
    rest->highBidder = QStringLiteral("Bob");
    ASSERT_EQ(data.setQtyChoiceWinner("A1[[001]]", "30.0", "Bob", "auc", ""), QString());
    sold.clear();
    next.clear();
    QString unused;
    ASSERT_EQ(data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice,
                                    QStringLiteral("A1[[001]]|30.0|Bob||2||Bob,5|"), QString(), QString(),
                                    sold, next, unused),
              QString());
    EXPECT_EQ(lotNumbers(), (QStringList{"A0", "A1", "A1[[001]]", "A1[[002]]", "B1"}));
    EXPECT_EQ(indexMismatches(), QString());
    EXPECT_EQ(lot(QStringLiteral("A1[[002]]"))->qty, QStringLiteral("1.0"));
}

TEST_F(DataQtyChoiceTest, PartOfASetWithoutItsMemberListIsRefused)
{
    const Data::LotPtr l = lot(QStringLiteral("A1"));
    l->typeOfGroupOrSetFile = QStringLiteral("SET");
    l->headLotNoGroupOrSet = QStringLiteral("A0");
    l->nbLotsGroupOrSet = 2;
    const QString before = snapshot();
    QList<Data::LotPtr> sold, next;
    EXPECT_EQ(sell(QStringLiteral("Ann,4|"), sold, next),
              QStringLiteral(
                  "Error selling Qty Choice for lot A1. Group or Set starting at lot A0 is not defined."));
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataQtyChoiceTest, NoSequenceNumberAfterTheLast)
{
    QList<Data::LotPtr> sold, next;
    ASSERT_EQ(sell(QStringLiteral("Ann,4|"), sold, next), QString());
    // The remainder is renumbered as the last possible part; splitting it again finds no number.
    Data::LotPtr rest = lot(QStringLiteral("A1[[001]]"));
    data.htLots.remove(rest->lotNo.toUpper());
    rest->lotNo = QStringLiteral("A1[[999]]");
    data.htLots.insert(rest->lotNo.toUpper(), rest);
    rest->highBid = QStringLiteral("30.0");
    rest->highBidder = QStringLiteral("Bob");
    ASSERT_EQ(data.setQtyChoiceWinner("A1[[999]]", "30.0", "Bob", "auc", ""), QString());
    const QString before = snapshot();
    QString unused;
    EXPECT_EQ(
        data.lotSoldQtyChoice(Opcodes::lotSoldQtyChoice, QStringLiteral("A1[[999]]|30.0|Bob||2||Bob,5|"),
                              QString(), QString(), sold, next, unused),
        QStringLiteral("Error selling Qty Choice for lot A1[[999]]. No available Sequence number for new lot "
                       "number."));
    EXPECT_EQ(snapshot(), before);
}
