#include "GroupsScript.h"
#include "AuctionStateBuilder.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "Opcodes.h"
#include "RingScript.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The test auction server's groups side over lots 1 to 6 (3 is sold to ann) with the set 5, 6 memorized in
// the lot file, and a console's model that reads what the server says, to show that the two agree.
struct GroupsScriptTest : ::testing::Test
{
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    GroupsScript script{ring, "auc1"};
    std::unique_ptr<Data> console;

    GroupsScriptTest()
    {
        AuctionStateBuilder b;
        b.bidders.append(AuctionStateBuilder::BidderDesc::make("ann"));
        b.bidders[0].totalPurchases = "150.0";
        for (int n = 1; n <= 6; ++n) {
            auto lot = AuctionStateBuilder::LotDesc::make(QString::number(n), "Thing");
            lot.asking = "100.0";
            lot.askingInc = "10.0";
            if (n == 5 || n == 6) {
                lot.typeOfGroupOrSetFile = "S";
                lot.headLotNoGroupOrSet = "5";
                lot.nbLotsGroupOrSet = "2";
            }
            b.lots.append(lot);
        }
        b.lots[2].status = "SOLD";
        b.lots[2].highBid = "150.0";
        b.lots[2].highBidder = "ann";
        b.lots[1].bids.append(AuctionStateBuilder::Bid{"ann", "120.0"});
        b.lots[1].highBid = "120.0";
        b.lots[1].highBidder = "ann";
        b.currLotIdx = "-1";
        ring->loadState(b);
        script.loadState(b);
        console = stateNow();
    }
    // The state the server would send now, read into a console's model.
    std::unique_ptr<Data> stateNow()
    {
        std::optional<AuctionStateBuilder> b = ring->stateBuilder();
        EXPECT_TRUE(b);
        script.applyTo(*b);
        auto d = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(b->plain());
        EXPECT_EQ(
            d->readAuctionState(in, std::make_shared<IncMap>(), {}, {}, QDateTime::currentMSecsSinceEpoch()),
            "");
        return d;
    }
    // The items of the one array block among the answers.
    static QStringList arrayItems(const QStringList &frames)
    {
        QStringList items;
        EXPECT_FALSE(frames.isEmpty());
        if (frames.isEmpty() || frames.first().at(0).unicode() != 0xA8)
            return items;
        const QString id = frames.first().section('|', 1, 1);
        EXPECT_EQ(frames.first().mid(1).section('|', 0, 0).toInt(), frames.size() - 1);
        for (qsizetype i = 1; i < frames.size(); ++i) {
            EXPECT_TRUE(frames.at(i).startsWith(code(0xA9) + id + "|"));
            items.append(frames.at(i).mid(id.size() + 2));
        }
        return items;
    }
};

} // namespace

TEST_F(GroupsScriptTest, ADefinitionIsEchoedKeptAndCarriedByTheNextState)
{
    const QString body = "0|1,2,4,|yes|no||1|";
    const QStringList answer = script.answer(code(0x88) + body);
    ASSERT_EQ(answer, QStringList{code(0x88) + body});
    // The console's model takes the answer as the dispatcher hands it over: the flag, then the definition.
    EXPECT_EQ(console->defineLotGroup(answer.first().mid(3)), "1");
    EXPECT_EQ(script.groupLots("1"), (QStringList{"1", "2", "4"}));
    const std::unique_ptr<Data> later = stateNow();
    EXPECT_EQ(later->getGroupIndexes("1"), (QList<int>{0, 1, 3}));
    EXPECT_EQ(later->getLot("2")->isPriceEach, "no");

    // Refusals come back as texts for the auctioneer.
    EXPECT_EQ(script.answer(code(0x88) + "0|3,4,|yes|no||1|"),
              QStringList{"LThis lot cannot be part of a group, it is SOLD, PASSED or REM: 3"});
    EXPECT_EQ(script.answer(code(0x88) + "0|5,4,|yes|no||1|"),
              QStringList{"LLot 4 already belongs to the group starting at lot 1."});
    EXPECT_EQ(
        script.answer(code(0x88) + "0|4,5,|yes|no||1|"),
        QStringList{"LError redefining group starting at lot 1: the new group and the existing group are not "
                    "made of the same lots."});
    EXPECT_EQ(script.answer(code(0x88) + "0|5,|yes|no||1|"),
              QStringList{"LCannot create group with less than 2 lots."});

    // "7": the server sells the group's head at once.
    ASSERT_EQ(script.answer(code(0x88) + "7|5,6,|yes|yes|S|2|").size(), 1);
    EXPECT_EQ(ring->currentLot(), "5");
    EXPECT_EQ(script.answer(code(0x90) + "5|1|"), QStringList{code(0x90) + "5|1|"});
    EXPECT_EQ(script.answer(code(0x89) + "1"), QStringList{code(0x89) + "1"});
    EXPECT_TRUE(script.groupLots("1").isEmpty());
}

TEST_F(GroupsScriptTest, MemorizedGroupsComeBackAsOneAssignmentTheConsoleApplies)
{
    const QStringList memorized = script.answer(code(0xA3) + "0|1,2,|yes|no||1|");
    ASSERT_EQ(memorized, QStringList{code(0xA3) + "G|2|1|2|"});
    EXPECT_EQ(console->memorizeGroup(memorized.first().mid(1)), "1");
    EXPECT_EQ(script.answer(code(0xA3) + "0|2,4,|yes|no||1|"),
              QStringList{"LError in Memorize Group, lot 2 already belongs to a Group or Set."});

    // Recall: the lots come back with their bids, as a live group of the memorized kind.
    const QStringList lines = arrayItems(script.answer(code(0xA4) + "1"));
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines.at(1), "G|1|2|");
    Lot head;
    EXPECT_EQ(console->assignGroupOrSet(lines, QString(), head), "");
    EXPECT_EQ(head.lotNo, "1");
    EXPECT_EQ(console->getGroupIndexes("1"), (QList<int>{0, 1}));
    EXPECT_EQ(console->getLot("2")->isPriceEach, "no");
    EXPECT_EQ(console->getLot("2")->vtBids.size(), 1);
    EXPECT_EQ(script.groupLots("1"), (QStringList{"1", "2"}));

    // A set comes back as free lots; a group cannot be recalled as a set.
    Lot setHead;
    EXPECT_EQ(console->assignGroupOrSet(arrayItems(script.answer(code(0xA5) + "5")), QString(), setHead), "");
    EXPECT_EQ(setHead.lotNo, "5");
    EXPECT_EQ(console->getLot("6")->headLotNoGroupOrSet, "5");
    EXPECT_TRUE(console->getLot("6")->grLotNo.isEmpty());
    EXPECT_EQ(script.answer(code(0xA5) + "1"), QStringList{"LCannot recall, the lots at 1 are not a Set."});

    EXPECT_EQ(script.answer(code(0xA6) + "1"), QStringList{code(0xA6) + "1"});
    EXPECT_EQ(console->unMemorizeGroup("1"), "");
    EXPECT_EQ(script.answer(code(0xA6) + "1"),
              QStringList{"LCannot UnMemorize group, Group or Set not defined."});
    EXPECT_TRUE(stateNow()->getLot("1")->headLotNoGroupOrSet.isEmpty());
}

TEST_F(GroupsScriptTest, BulkActionsAreAppliedAndAnsweredForTheConsolesModel)
{
    console->defineLotGroup(script.answer(code(0x88) + "0|1,2,|yes|yes||1|").first().mid(3));
    const QString request = "DelBids|auc1|[GROUP],1,2|3|";
    const QStringList answer = script.answer(code(0xAB) + request);
    ASSERT_EQ(answer.size(), 1);
    // The sale of 3 is cancelled: ann's total goes back to nothing.
    EXPECT_EQ(answer.first(), code(0xAB) + "-1|ann,0.0||" + request);
    EXPECT_EQ(console->lotAction(answer.first().mid(1), QString()), "");
    EXPECT_TRUE(console->getLot("3")->status.isEmpty());
    EXPECT_EQ(console->getLot("2")->highBid, "120.0"); // a member keeps its bids: the head carries the sale
    EXPECT_EQ(ring->status("3"), "");

    // A group the server does not hold in that form is refused; so is another auctioneer's request.
    EXPECT_EQ(script.answer(code(0xAB) + "DelBids|auc1|[GROUP],1,2,4|"),
              QStringList{"LReceived GROUP or CHOICE does not match the one stored on the server."});
    EXPECT_TRUE(script.answer(code(0xAB) + "DelBids|zed|3|").isEmpty());

    // Deleting the set's lots forgets the set.
    const QStringList deleted = script.answer(code(0xAB) + "DelLots|auc1|5|6|");
    ASSERT_EQ(deleted, QStringList{code(0xAB) + "-1||5|DelLots|auc1|5|6|"});
    EXPECT_EQ(console->lotAction(deleted.first().mid(1), QString()), "");
    EXPECT_EQ(console->vtLots.size(), 4);
    EXPECT_TRUE(console->htGroupOrSets.isEmpty());
    EXPECT_EQ(stateNow()->vtLots.size(), 4);
}
