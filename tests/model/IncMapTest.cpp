#include "IncMap.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

namespace {

// Feeds the items of a state stream one after another; nullopt once they run out.
IncMap::ItemReader itemsOf(const QStringList &items, int *consumed = nullptr)
{
    auto pos = std::make_shared<int>(0);
    return [items, pos, consumed]() -> std::optional<QString> {
        if (*pos >= items.size())
            return std::nullopt;
        const QString item = items[(*pos)++];
        if (consumed)
            *consumed = *pos;
        return item;
    };
}

IncMap loaded(const QString &text)
{
    IncMap map;
    EXPECT_EQ(map.readIncMapTmpStr(text, nullptr), QString()) << text.toStdString();
    map.copyTmpToPermanent();
    return map;
}

} // namespace

struct TextCase
{
    const char *text;
    const char *error;
};

class IncMapTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(IncMapTextTest, ParsesOrRefusesWithItsText)
{
    IncMap map;
    EXPECT_EQ(map.readIncMapTmpStr(QString::fromUtf8(GetParam().text), nullptr),
              QString::fromUtf8(GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncMapTextTest,
    testing::Values(
        TextCase{"0,95,5|100,990,10|", ""}, TextCase{" 0 , 95 , 5 | 100,990,10", ""},
        TextCase{"0,95,5|100,990,10||garbage", ""}, TextCase{"0,2147483647,1|", ""},
        TextCase{"0,95,5|105,995,10|",
                 "Invalid entry in increment table: in table entry number 1, the 2nd element plus the 3rd is "
                 "not equal to the 1st element of the next table entry."},
        TextCase{"0,101,5|", "Invalid entry in increment table: in table entry number 1, the 2nd element is "
                             "not equal to the 1st element plus a multiple of the 3rd element."},
        TextCase{"0,95,5|100,50,10|", "Invalid entry in increment table: in table entry number 2, the 2nd "
                                      "element must be greater or equal to the first element."},
        TextCase{"0,95,5|0,200,5|", "Invalid number in increment table at line 2: 0,200,5"},
        TextCase{"10,abc,5", "Invalid number in increment table at line 1: 10,abc,5"},
        TextCase{"10,20", "Invalid number in increment table at line 1: 10,20"},
        TextCase{"0,10,0|", "Invalid number in increment table at line 1: 0,10,0"},
        TextCase{"-5,10,5|", "Invalid number in increment table at line 1: -5,10,5"},
        TextCase{"0,2147483648,1|", "Invalid number in increment table at line 1: 0,2147483648,1"},
        TextCase{"0,10,2147483648|", "Invalid number in increment table at line 1: 0,10,2147483648"},
        TextCase{"", "Invalid data (null) in increment table (number of element in table is 0)."},
        TextCase{"|0,95,5|", "Invalid data (null) in increment table (number of element in table is 0)."},
        TextCase{"  |", "Invalid data (null) in increment table (number of element in table is 0)."}));

TEST(IncMapText, NormalisedTextIsEveryTrimmedLineWithItsSeparator)
{
    IncMap map;
    QString out = QStringLiteral("pre:");
    EXPECT_EQ(map.readIncMapTmpStr(QStringLiteral(" 0,95,5 |100,990,10"), &out), QString());
    EXPECT_EQ(out, QStringLiteral("pre:0,95,5|100,990,10|"));
}

TEST(IncMapText, FailedParseLeavesPermanentAndEditCopyAlone)
{
    IncMap map = loaded(QStringLiteral("0,95,5|100,990,10|"));
    const QVector<double> from = map.fromVal, tmp = map.fromValTmp;
    EXPECT_NE(map.readIncMapTmpStr(QStringLiteral("0,101,5|"), nullptr), QString());
    EXPECT_NE(map.readIncMapTmpStr(QStringLiteral("0,50,5|10,x,1|"), nullptr), QString());
    EXPECT_EQ(map.fromVal, from);
    EXPECT_EQ(map.fromValTmp, tmp);
    EXPECT_TRUE(map.validAsking(990));
}

TEST(IncMapAsking, StepsOverTheExampleTable)
{
    const IncMap map = loaded(QStringLiteral("0,95,5|100,990,10|"));
    EXPECT_EQ(map.getNextValidAsking(3), 5.0);
    EXPECT_EQ(map.getPreviousValidAsking(103), 100.0);
    EXPECT_FALSE(map.validAsking(103));
    EXPECT_TRUE(map.validAsking(0));
    EXPECT_TRUE(map.validAsking(95));
    EXPECT_TRUE(map.validAsking(100));
    EXPECT_TRUE(map.validAsking(990));
    EXPECT_FALSE(map.validAsking(1000));
    EXPECT_FALSE(map.validAsking(-5));
    EXPECT_EQ(map.previousAsking(110), 100.0);
    EXPECT_EQ(map.previousAsking(100), 95.0);
    EXPECT_EQ(map.previousAsking(0), -1.0);
    EXPECT_EQ(map.previousAsking(103), -1.0);
    EXPECT_EQ(map.getAskingList(980, 4), (QVector<double>{980, 990, 1000}));
    EXPECT_EQ(map.getAskingList(90, 3), (QVector<double>{90, 95, 100}));
    EXPECT_TRUE(map.getAskingList(103, 4).isEmpty());
    EXPECT_EQ(map.nextAsking(990), 1000.0);
    EXPECT_EQ(map.nextAsking(1000), -1.0);
    EXPECT_EQ(map.getIncFromAsking(100), 10.0);
    EXPECT_EQ(map.getIncFromAsking(101), -1.0);
    EXPECT_EQ(map.getIndexFromAsking(95), 0);
    EXPECT_EQ(map.getIndexFromAsking(100), 1);
}

struct StepCase
{
    double x;
    double next;
    double previous;
};

class IncMapStepTest : public testing::TestWithParam<StepCase>
{
};

TEST_P(IncMapStepTest, NextAndPreviousValidAsking)
{
    const IncMap map = loaded(QStringLiteral("10,95,5|100,990,10|1000,5000,500|"));
    EXPECT_NEAR(map.getNextValidAsking(GetParam().x), GetParam().next, 1e-6) << GetParam().x;
    EXPECT_NEAR(map.getPreviousValidAsking(GetParam().x), GetParam().previous, 1e-6) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Cases, IncMapStepTest,
                         testing::Values(StepCase{0, 10, -1}, StepCase{10, 15, -1}, StepCase{12, 15, 10},
                                         StepCase{15, 20, 10}, StepCase{95, 100, 90}, StepCase{97, 100, 95},
                                         StepCase{100, 110, 95}, StepCase{985, 990, 980},
                                         StepCase{990, 1000, 980}, StepCase{995, 1000, 990},
                                         StepCase{1000, 1500, 990}, StepCase{4999, 5000, 4500},
                                         StepCase{5000, 5500, 4500}, StepCase{5001, -1, 5000},
                                         StepCase{99999, -1, 5000}, StepCase{14.9999999, 20, 10}));

TEST(IncMapAsking, FineIncrementOverTheWholeRangeAnswersAtOnce)
{
    const IncMap map = loaded(QStringLiteral("0,2147483647,1|"));
    EXPECT_EQ(map.getNextValidAsking(2147483000.5), 2147483001.0);
    EXPECT_EQ(map.getPreviousValidAsking(2147483000.5), 2147483000.0);
}

TEST(IncMapAsking, EmptyTableAnswersNothing)
{
    const IncMap map;
    EXPECT_FALSE(map.validAsking(0));
    EXPECT_EQ(map.getNextValidAsking(0), -1.0);
    EXPECT_EQ(map.getPreviousValidAsking(10), -1.0);
    EXPECT_EQ(map.previousAsking(10), -1.0);
    EXPECT_TRUE(map.getAskingList(0, 5).isEmpty());
}

TEST(IncMapState, ReadsFlagsAndLinesUpToEnd)
{
    IncMap map;
    int consumed = 0;
    EXPECT_EQ(map.readIncMap(itemsOf({"yes", " NO ", "0,95,5", "100,990,10", "END", "next item"}, &consumed)),
              QString());
    EXPECT_EQ(consumed, 5);
    EXPECT_TRUE(map.enableIncMap);
    EXPECT_FALSE(map.useIncMap);
    EXPECT_EQ(map.toVal, (QVector<double>{95, 990}));
}

TEST(IncMapState, NoAloneStopsAfterOneItemAndKeepsTheTable)
{
    IncMap map;
    ASSERT_EQ(map.readIncMap(itemsOf({"yes", "yes", "0,95,5", "END"})), QString());
    int consumed = 0;
    EXPECT_EQ(map.readIncMap(itemsOf({" No ", "0,10,1", "END"}, &consumed)), QString());
    EXPECT_EQ(consumed, 1);
    EXPECT_FALSE(map.enableIncMap);
    EXPECT_EQ(map.toVal, (QVector<double>{95}));
}

struct StateCase
{
    QStringList items;
    const char *error;
};

class IncMapStateTest : public testing::TestWithParam<StateCase>
{
};

// A refused table changes nothing: the table and both flags in use stay.
TEST_P(IncMapStateTest, RefusesAndKeepsThePreviousTable)
{
    IncMap map;
    ASSERT_EQ(map.readIncMap(itemsOf({"yes", "yes", "0,95,5", "100,990,10", "END"})), QString());
    EXPECT_EQ(map.readIncMap(itemsOf(GetParam().items)), QString::fromUtf8(GetParam().error));
    EXPECT_EQ(map.fromVal, (QVector<double>{0, 100}));
    EXPECT_EQ(map.toVal, (QVector<double>{95, 990}));
    EXPECT_EQ(map.incVal, (QVector<double>{5, 10}));
    EXPECT_TRUE(map.enableIncMap);
    EXPECT_TRUE(map.useIncMap);
    EXPECT_EQ(map.validateIncMap(), QString());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncMapStateTest,
    testing::Values(
        StateCase{{}, "Invalid IncMap data (enableIncMap must be yes or no )."},
        StateCase{{"maybe"}, "Invalid IncMap data (enableIncMap must be yes or no )."},
        StateCase{{"yes"}, "Invalid IncMap data (useIncMap must be yes or no)."},
        StateCase{{"yes", "1"}, "Invalid IncMap data (useIncMap must be yes or no)."},
        StateCase{{"yes", "no", "0,10,5"}, "Invalid data (null) in IncMap data received from server."},
        StateCase{{"yes", "no", "0,10,5", "0,20,5", "END"},
                  "Invalid number in IncMap data received from server."},
        StateCase{{"yes", "no", "0,10,x", "END"}, "Invalid number in IncMap data received from server."},
        StateCase{{"yes", "no", "0,2147483648,1", "END"},
                  "Invalid number in IncMap data received from server."},
        StateCase{
            {"yes", "no", "END"},
            "Invalid data (null) in IncMap data received from server (number of element in table is 0)."},
        StateCase{
            {"yes", "no", "0,95,5", "105,995,10", "END"},
            "Invalid entry in IncMap data received from server: in table entry number 1, the 2nd element "
            "plus the 3rd is not equal to the 1st element of the next table entry."},
        StateCase{
            {"yes", "no", "0,101,5", "ENDING"},
            "Invalid entry in IncMap data received from server: in table entry number 1, the 2nd element "
            "is not equal to the 1st element plus a multiple of the 3rd element."}));

TEST(IncMapState, EndMustLeadTheItem)
{
    IncMap map;
    EXPECT_EQ(map.readIncMap(itemsOf({"yes", "no", "0,95,5", " END"})),
              QStringLiteral("Invalid number in IncMap data received from server."));
}

TEST(IncMapRules, RulesTextStartsAndEndsAsShownToTheAuctioneer)
{
    EXPECT_TRUE(IncMap::tableRulesTxt.startsWith(QStringLiteral("***************\n* TABLE RULES *\n")));
    EXPECT_TRUE(IncMap::tableRulesTxt.contains(QStringLiteral("midle value equals\nInteger.MAX_VALUE")));
    EXPECT_TRUE(IncMap::tableRulesTxt.endsWith(QStringLiteral("2,146,500,000\n\n\n")));
}
