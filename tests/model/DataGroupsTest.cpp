#include "ModelFixture.h"

#include "Const.h"

#include <gtest/gtest.h>

class DataGroupsTest : public ModelFixture
{
protected:
    void SetUp() override
    {
        stateBidder(QStringLiteral("Ann"));
        for (const char *n : {"1", "2", "3", "4", "5"})
            stateLot(QString::fromLatin1(n));
        load();
    }
};

TEST_F(DataGroupsTest, DefinedGroupIsFoundAndUndone)
{
    EXPECT_EQ(data.defineLotGroup(QStringLiteral("2,4,3|no|no||1|")), QStringLiteral("2"));
    const QList<Data::LotPtr> group = data.getGroupLots(QStringLiteral("2"));
    ASSERT_EQ(group.size(), 3);
    // Group order is lot-list order, whatever the order of the definition.
    EXPECT_EQ(group[0]->lotNo, QStringLiteral("2"));
    EXPECT_EQ(group[1]->lotNo, QStringLiteral("3"));
    EXPECT_EQ(group[2]->lotNo, QStringLiteral("4"));
    EXPECT_EQ(data.getGroupIndexes(QStringLiteral("2")), (QList<int>{1, 2, 3}));
    for (const Data::LotPtr &l : group) {
        EXPECT_EQ(l->grLotNo, QStringLiteral("2"));
        EXPECT_EQ(l->grNbLots, 3);
        EXPECT_EQ(l->grIsPriceEach, QStringLiteral("no"));
        EXPECT_EQ(l->isPriceEach, QStringLiteral("no"));
        EXPECT_TRUE(l->isGroup());
    }
    EXPECT_TRUE(lot(QStringLiteral("2"))->isGroupHead());
    EXPECT_FALSE(lot(QStringLiteral("3"))->isGroupHead());

    EXPECT_EQ(data.undoLotGroup(QStringLiteral("2")), QStringLiteral("2"));
    for (const char *n : {"2", "3", "4"}) {
        const Data::LotPtr l = lot(QString::fromLatin1(n));
        EXPECT_EQ(l->grLotNo, QString());
        EXPECT_EQ(l->grNbLots, 0);
        EXPECT_EQ(l->grIsPriceEach, QStringLiteral("yes"));
    }
    EXPECT_TRUE(data.getGroupLots(QStringLiteral("2")).isEmpty());
}

struct DefineCase
{
    const char *text;
    const char *error;
};

class DataDefineGroupRefusals : public DataGroupsTest, public testing::WithParamInterface<DefineCase>
{
};

TEST_P(DataDefineGroupRefusals, RefusesWithItsTextAndChangesNothing)
{
    lot(QStringLiteral("5"))->status = Const::STATUS_PASS;
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("3,4|yes|yes|N|1|")), QStringLiteral("3"));
    const QString before = snapshot();
    EXPECT_EQ(data.defineLotGroup(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().error));
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataDefineGroupRefusals,
    testing::Values(
        DefineCase{"1|yes|yes||1|", "_Cannot create group with less than 2 lots."},
        DefineCase{"|yes|yes||1|", "_Cannot create group with less than 2 lots."},
        DefineCase{"1,9|yes|yes||1|", "_This lot number does not exist, cannot define group: 9"},
        DefineCase{"1,5|yes|yes||1|", "_This lot cannot be part of a group, it is SOLD, PASSED or REM: 5"},
        DefineCase{"1,2|yes|yes|N|x|", "_Invalid Minimum number of lots to select."},
        DefineCase{"1,2|yes|yes|N|0|", "_Invalid Minimum number of lots to select."},
        DefineCase{"1,2|yes|yes|S|3|", "_Invalid Minimum number of lots to select. Must be between 1 and 2."},
        DefineCase{
            "3,4,1|yes|yes||1|",
            "_Error redefining group starting at lot 3: number of lots in new definition is different from "
            "number of lots in existing group."},
        DefineCase{"3,2|yes|yes||1|", "_Error redefining group starting at lot 3: the new group and the "
                                      "existing group are not made of the same lots."},
        DefineCase{"4,3|yes|yes||1|", "_Error redefining group starting at lot 3: the new group and the "
                                      "existing group are not made of the same lots."}));

TEST_F(DataGroupsTest, RedefiningChecksTheHead)
{
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("1,2|yes|yes|N|1|")), QStringLiteral("1"));
    // The same lots in the same order: the group takes the new settings.
    EXPECT_EQ(data.defineLotGroup(QStringLiteral("1,2|yes|no|S|2|")), QStringLiteral("1"));
    EXPECT_EQ(lot(QStringLiteral("2"))->grChoiceLotType, QStringLiteral("S"));
    EXPECT_EQ(lot(QStringLiteral("2"))->grMinNbLotsToSelect, 2);

    lot(QStringLiteral("1"))->grWinnerOfThisChoiceLot = QStringLiteral("Ann");
    EXPECT_EQ(data.defineLotGroup(QStringLiteral("1,2|yes|yes||1|")),
              QStringLiteral("_Error redefining group starting at lot 1: the group already has a winner."));
}

TEST_F(DataGroupsTest, UndoRefusals)
{
    const QString before = snapshot();
    EXPECT_EQ(data.undoLotGroup(QStringLiteral("9")),
              QStringLiteral("_This lot number does not exist, cannot undo the group: 9"));
    EXPECT_EQ(data.undoLotGroup(QStringLiteral("1")),
              QStringLiteral("_Group has 0 lot, cannot undo the group starting at lot: 1"));
    lot(QStringLiteral("1"))->grNbLots = 2;
    lot(QStringLiteral("1"))->grLotNo = QStringLiteral("1");
    EXPECT_EQ(data.undoLotGroup(QStringLiteral("1")),
              QStringLiteral(
                  "_Cannot undo the group starting at lot 1: The group starting at lot 1 has less than 2 "
                  "lots (1)"));
    lot(QStringLiteral("1"))->grNbLots = 0;
    lot(QStringLiteral("1"))->grLotNo.clear();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DataGroupsTest, GroupLookupReasons)
{
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("1,2,3|yes|yes||1|")), QStringLiteral("1"));
    QString reason;
    EXPECT_TRUE(data.getGroupLots(QStringLiteral("2"), &reason).isEmpty());
    EXPECT_EQ(reason, QStringLiteral("Head lot 2 is different from the value specified by its grLotNo: 1"));
    reason.clear();
    EXPECT_TRUE(data.getGroupLots(QStringLiteral("7"), &reason).isEmpty());
    EXPECT_EQ(reason, QStringLiteral("Lot 7 does not exist"));
    lot(QStringLiteral("1"))->grNbLots = 4;
    reason.clear();
    EXPECT_TRUE(data.getGroupLots(QStringLiteral("1"), &reason).isEmpty());
    EXPECT_EQ(reason,
              QStringLiteral("The computed number of lots in the group (3) is different from the value "
                             "specified by grNbLots: 4"));
}

TEST_F(DataGroupsTest, MemorizeRecallAndForget)
{
    EXPECT_EQ(data.memorizeGroup(QStringLiteral("GROUP|3|2|4|5|")), QStringLiteral("2"));
    for (const char *n : {"2", "4", "5"}) {
        const Data::LotPtr l = lot(QString::fromLatin1(n));
        EXPECT_EQ(l->typeOfGroupOrSetFile, QStringLiteral("GROUP"));
        EXPECT_EQ(l->headLotNoGroupOrSet, QStringLiteral("2"));
        EXPECT_EQ(l->nbLotsGroupOrSet, 3);
    }
    ASSERT_EQ(data.vtGroupOrSets.size(), 1);
    EXPECT_EQ(*data.vtGroupOrSets.first(), (QStringList{"GROUP", "2", "4", "5"}));
    EXPECT_EQ(data.getGroupOrSetIndexes(QStringLiteral("2")), (QList<int>{1, 3, 4}));

    QHash<QString, int> headToRow;
    QHash<int, QString> rowToHead;
    const QStringList rows = data.getGroupOrSetList(headToRow, rowToHead, 1000,
                                                    [](const QString &t) { return int(t.size()) * 7; });
    EXPECT_EQ(rows, QStringList{QStringLiteral("3    lots: 2, 4, 5")});
    EXPECT_EQ(headToRow.value(QStringLiteral("2")), 0);
    EXPECT_EQ(rowToHead.value(0), QStringLiteral("2"));

    const QString before = snapshot();
    EXPECT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|4|")),
              QStringLiteral("_Error in Memorize Group, lot 4 already belongs to a Group or Set."));
    EXPECT_EQ(data.memorizeGroup(QStringLiteral("SET|1|1|")),
              QStringLiteral("_Error in Memorize Group, number of lots is invalid: 1"));
    EXPECT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|9|")),
              QStringLiteral("_Error in Memorize Group, cannot find lot 9"));
    EXPECT_EQ(
        data.memorizeGroup(QStringLiteral("SET|3|1|3|")),
        QStringLiteral("_Error in Memorize Group, number of lots specified (3) is different from number of "
                       "lots read (2)"));
    EXPECT_EQ(data.unMemorizeGroup(QStringLiteral("1")),
              QStringLiteral("Cannot UnMemorize group, Group or Set not defined."));
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(data.unMemorizeGroup(QStringLiteral("2")), QString());
    EXPECT_TRUE(data.vtGroupOrSets.isEmpty());
    EXPECT_TRUE(data.htGroupOrSets.isEmpty());
    EXPECT_EQ(lot(QStringLiteral("4"))->headLotNoGroupOrSet, QString());
    EXPECT_EQ(lot(QStringLiteral("4"))->nbLotsGroupOrSet, 0);
    EXPECT_TRUE(data.getGroupOrSetIndexes(QStringLiteral("2")).isEmpty());
}

TEST_F(DataGroupsTest, LongMemorizedRowEndsWithTheLastLot)
{
    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|5|1|2|3|4|5|")), QStringLiteral("1"));
    QHash<QString, int> headToRow;
    QHash<int, QString> rowToHead;
    const QStringList rows =
        data.getGroupOrSetList(headToRow, rowToHead, 18, [](const QString &t) { return int(t.size()); });
    EXPECT_EQ(rows, QStringList{QStringLiteral("5    lots: 1, 2, ..., 5")});
}

TEST_F(DataGroupsTest, NewCountOfAGroupOrSet)
{
    ASSERT_EQ(data.memorizeGroup(QStringLiteral("SET|2|1|2|")), QStringLiteral("1"));
    EXPECT_EQ(data.setNewNbLotsGroupOrSet(QStringLiteral("1"), 4), QString());
    EXPECT_EQ(lot(QStringLiteral("2"))->nbLotsGroupOrSet, 4);
    EXPECT_NE(data.setNewNbLotsGroupOrSet(QStringLiteral("3"), 4), QString());
}

struct TotalQtyCase
{
    const char *qty[3];
    const char *priceEach[3];
    const char *grIsPriceEach;
    double total;
    const char *text;
};

class DataGroupTotalQty : public DataGroupsTest, public testing::WithParamInterface<TotalQtyCase>
{
};

TEST_P(DataGroupTotalQty, CountsTheBid)
{
    const TotalQtyCase c = GetParam();
    ASSERT_EQ(
        data.defineLotGroup(QStringLiteral("1,2,3|%1|yes||1|").arg(QString::fromLatin1(c.grIsPriceEach))),
        QStringLiteral("1"));
    for (int i = 0; i < 3; ++i) {
        const Data::LotPtr l = data.vtLots[i];
        l->qty = QString::fromLatin1(c.qty[i]);
        l->isPriceEach = QString::fromLatin1(c.priceEach[i]);
    }
    EXPECT_DOUBLE_EQ(data.getGroupTotalQty(QStringLiteral("1")), c.total);
    EXPECT_EQ(data.getGroupTotalQtyString(QStringLiteral("1")), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataGroupTotalQty,
    testing::Values(
        TotalQtyCase{{"1.0", "1.0", "1.0"}, {"yes", "yes", "yes"}, "yes", 3, "3 times the Bid"},
        TotalQtyCase{{"1.0", "4.0", "2.0"}, {"yes", "yes", "yes"}, "yes", 7, "7 times the Bid"},
        TotalQtyCase{{"1.0", "4.0", "2.0"}, {"yes", "no", "no"}, "yes", 3, "3 times the Bid"},
        TotalQtyCase{{"1.0", "4.0", "2.0"},
                     {"yes", "yes", "no"},
                     "YES",
                     -3,
                     "Error: lots in the group don't have the same \"Price Each\" state."},
        TotalQtyCase{{"1.0", "4.0", "2.0"}, {"yes", "no", "no"}, "no", 1, "One time the Bid"},
        TotalQtyCase{
            {"1.0", "4.0", "2.0"},
            {"no", "yes", "no"},
            "no",
            -2,
            "Error: the group has \"Price Each\" set to \"No\" and not all lots have \"Price Each\" set to "
            "\"No\"."}));

TEST_F(DataGroupsTest, TotalQtyOfALotOutsideGroups)
{
    EXPECT_EQ(data.getGroupTotalQty(QStringLiteral("1")), -1);
    EXPECT_EQ(data.getGroupTotalQtyString(QStringLiteral("1")),
              QStringLiteral("Error: lot 1 is not part of a group."));
    EXPECT_EQ(data.getGroupResultString(QStringLiteral("1"), QStringLiteral("Ann")), QString());
}

TEST_F(DataGroupsTest, ResultLineUsesTheHighBidOfItsBidderElseTheAsking)
{
    ASSERT_EQ(data.defineLotGroup(QStringLiteral("1,2|yes|yes||1|")), QStringLiteral("1"));
    lot(QStringLiteral("1"))->highBid = QStringLiteral("25.0");
    lot(QStringLiteral("1"))->highBidder = QStringLiteral("Ann");
    lot(QStringLiteral("1"))->asking = QStringLiteral("30.0");
    EXPECT_EQ(data.getGroupResultString(QStringLiteral("1"), QStringLiteral("ann")),
              QStringLiteral("2 lots: 2 X 25 = 50"));
    EXPECT_EQ(data.getGroupResultString(QStringLiteral("1"), QStringLiteral("Bob")),
              QStringLiteral("2 lots: 2 X 30 = 60"));
    lot(QStringLiteral("1"))->asking = QStringLiteral("0.0");
    EXPECT_EQ(data.getGroupResultString(QStringLiteral("1"), QStringLiteral("Bob")), QString());
}

TEST_F(DataGroupsTest, AssignReplacesTheLotsOfASet)
{
    ASSERT_TRUE(data.getBidderData(QStringLiteral("Ann")));
    const QString lotLine =
        QStringLiteral("%1|T%1|E|h|s|1.0|yes|10.0|Ann|15.0|5.0||0.0|0.0|l|no|1|||0|0|0||0|yes||1|||true");
    const QStringList lines{QStringLiteral("ignored"),
                            QStringLiteral("SET|2|2|"),
                            lotLine.arg(2),
                            QStringLiteral("Ann,10.0|"),
                            QStringLiteral("Ann,9.0,1.0,YES,1|"),
                            lotLine.arg(7),
                            QString(),
                            QString(),
                            QStringLiteral("pad"),
                            QStringLiteral("Ann,33.0|"),
                            QStringLiteral("2")};
    Lot first;
    EXPECT_EQ(data.assignGroupOrSet(lines, QString(), first), QString());
    EXPECT_EQ(first.lotNo, QStringLiteral("2"));
    EXPECT_EQ(lotNumbers(), (QStringList{"1", "2", "3", "4", "5", "7"}));
    EXPECT_EQ(indexMismatches(), QString());
    EXPECT_EQ(lot(QStringLiteral("2"))->title, QStringLiteral("T2"));
    EXPECT_EQ(lot(QStringLiteral("2"))->vtBids.size(), 1);
    ASSERT_TRUE(lot(QStringLiteral("2"))->getOffer(QStringLiteral("Ann")));
    EXPECT_EQ(lot(QStringLiteral("2"))->getOffer(QStringLiteral("Ann"))->isPriceEachOri,
              QStringLiteral("yes"));
    EXPECT_EQ(lot(QStringLiteral("7"))->headLotNoGroupOrSet, QStringLiteral("2"));
    EXPECT_EQ(lot(QStringLiteral("7"))->nbLotsGroupOrSet, 2);
    EXPECT_EQ(data.getGroupOrSetIndexes(QStringLiteral("2")), (QList<int>{1, 5}));
    EXPECT_EQ(data.getBidderData(QStringLiteral("Ann"))->totalPurchases, QStringLiteral("33.0"));
    EXPECT_EQ(data.currLotIdx, 2);
}

TEST_F(DataGroupsTest, AssignRefusalsChangeNothing)
{
    const QString before = snapshot();
    Lot first;
    QStringList lines(9, QStringLiteral("x"));
    EXPECT_EQ(data.assignGroupOrSet(lines, QString(), first),
              QStringLiteral(
                  "Error in assigning Group/Set, number of lines in array from server is less than 10."));
    lines << QStringLiteral("x");
    lines[1] = QStringLiteral("SET|1|0|");
    EXPECT_EQ(data.assignGroupOrSet(lines, QString(), first),
              QStringLiteral("Number of lots specified in Group/Set data is invalid: 0"));
    lines[1] = QStringLiteral("SET|1|2|");
    lines[2] = QStringLiteral("8|T");
    lines[3] = QString();
    lines[4] = QStringLiteral("Ann,1,1,yes,1|ann,2,1,yes,2|");
    EXPECT_EQ(data.assignGroupOrSet(lines, QString(), first),
              QStringLiteral("Lot 8 has more than one offer for the same bidder (ann)."));
    lines[4] = QString();
    lines[8] = QStringLiteral("Nobody,1.0|");
    EXPECT_EQ(data.assignGroupOrSet(lines, QString(), first),
              QStringLiteral("Cannot update totalPurchases for bidder. Bidder Nobody not found."));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(first.lotNo, QString());
}
