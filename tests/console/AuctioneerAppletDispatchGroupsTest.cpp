#include "../panels/GroupsFixture.h"
#include "DispatchFixture.h"

#include "ListM.h"
#include "ListSS.h"
#include "LotsHost.h"
#include "Opcodes.h"
#include "PanelGroups.h"
#include "PanelLots.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

// The Lots tab over the dispatcher's model, recording nothing: the arms are judged by what the tabs show.
class QuietLotsHost : public LotsHost
{
public:
    explicit QuietLotsHost(Data &d) : model(d) {}
    Data &model;
    Data &data() override { return model; }
    bool writeToServer(const QString &) override { return true; }
    void popDialog(const QString &) override {}
    qint64 nowMs() const override { return 0; }
};

class GroupsDispatchHost : public FakeDispatchHost
{
public:
    PanelGroups *groupsPanel = nullptr;
    PanelLots *lots = nullptr;
    PanelGroups *groups() override { return groupsPanel; }
    PanelLots *lotsPanel() override { return lots; }
    void setGroupsSendMessageButtonState() override
    {
        if (groupsPanel)
            groupsPanel->setSendMessageButtonState();
    }
    void groupsChanged() override
    {
        calls.append("groups changed");
        if (groupsPanel)
            groupsPanel->refreshListedRows();
    }
};

// The dispatcher with the Lots and Groups tabs on one model: lots A to F, all open; the auction not started.
class DispatchGroupsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    GroupsDispatchHost host;
    FakeGroupsHost groupsHost{host.model};
    QuietLotsHost lotsHost{host.model};
    QWidget window;
    std::unique_ptr<PanelGroups> groups;
    std::unique_ptr<PanelLots> lots;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;

    void SetUp() override
    {
        host.model.currLotIdx = -1;
        for (const char *no : {"A", "B", "C", "D", "E", "F"})
            host.addLot(no, QStringLiteral("Thing ") + no);
        window.resize(1024, 585);
        groups = std::make_unique<PanelGroups>(&window, groupsHost, 525, 50, 494, 530);
        lots = std::make_unique<PanelLots>(&window, lotsHost, 525, 50, 494, 530);
        host.groupsPanel = groups.get();
        host.lots = lots.get();
        lots->fillLotList(nullptr, nullptr);
        lots->liLots->select(1);
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
        dispatch = std::make_unique<AuctioneerAppletDispatch>(host);
    }
    void in(char16_t c, const QString &text, const QStringList *batch = nullptr)
    {
        dispatch->processInput(c, text, batch);
    }
    QStringList groupRows() const
    {
        QStringList out;
        for (int i = 0; i < groups->liLots->count(); ++i)
            out.append(groups->liLots->item(i)->text().simplified().section(' ', 0, 0));
        return out;
    }
    QString lotsRow(int i) const { return lots->liLots->getItem(i).left(3); }
    // An assignment's lines: the type and lots (number, title, group head) of a group or set, then the
    // totals and the current lot's index.
    static QStringList assignment(const QString &type, const QList<std::pair<QString, QString>> &members,
                                  const QString &groupHead, const QString &current = "-1")
    {
        QStringList lines{code(0xA7) + members.first().first,
                          type + "|" + members.first().first + "|" + QString::number(members.size()) + "|"};
        for (const auto &[no, title] : members) {
            QStringList f(30);
            f[0] = no;
            f[1] = title;
            f[5] = "1.0";
            f[6] = "yes";
            f[7] = "0.0";
            f[9] = "100.0";
            f[10] = "10.0";
            f[22] = groupHead;
            f[23] = groupHead.isEmpty() ? "0" : QString::number(members.size());
            f[24] = "yes";
            f[26] = "1";
            f[29] = "false";
            lines << f.join('|') + "|"
                  << ""
                  << "";
        }
        lines << "" << current;
        return lines;
    }
};

} // namespace

TEST_F(DispatchGroupsTest, AGroupDefinitionReachesTheModelAndBothTabs)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList groupRows;
        QString popup;
        int currentAfter;
    } cases[] = {
        {"defined", "0|B,C,D,|yes|no||1|", {"B", "C", "D"}, "", -1},
        {"defined and sold at once", "7|B,C,D,|yes|yes||1|", {"B", "C", "D"}, "", 1},
        {"refused by the model", "0|B,|yes|no||1|", {}, "LCannot create group with less than 2 lots.", -1},
        {"a sold lot",
         "0|A,B,|yes|no||1|",
         {},
         "LThis lot cannot be part of a group, it is SOLD, PASSED or REM: A",
         -1},
    };
    host.model.vtLots.first()->status = QStringLiteral("SOLD");
    for (const auto &c : cases) {
        for (const Data::LotPtr &lot : host.model.vtLots) {
            lot->grLotNo.clear();
            lot->grNbLots = 0;
        }
        host.model.currLotIdx = -1;
        groups->clearList();
        lots->fillLotList(nullptr, nullptr);
        lots->liLots->select(1);
        lots->displaySelectedLot(Opcodes::auctionState, u' ');
        host.popups.clear();
        host.calls.clear();
        in(Opcodes::defineLotGroup, c.text);
        EXPECT_EQ(groupRows(), c.groupRows) << c.name;
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList() : QStringList{c.popup}) << c.name;
        EXPECT_EQ(host.model.currLotIdx, c.currentAfter) << c.name;
        EXPECT_EQ(host.has("ring shown"), c.currentAfter >= 0) << c.name;
        if (c.groupRows.isEmpty()) {
            EXPECT_EQ(lotsRow(1), "   ") << c.name;
            continue;
        }
        EXPECT_EQ(groups->liLots->getSelectedIndexes(), (QList<int>{0, 1, 2})) << c.name;
        EXPECT_EQ((QStringList{lotsRow(1), lotsRow(2), lotsRow(3), lotsRow(4)}),
                  (QStringList{"G* ", "G  ", "G  ", "   "}))
            << c.name;
        // The Lots tab's selection (B) is in the group: its details say so.
        EXPECT_TRUE(lots->lblGroupIndicator->text().startsWith("Group of 3 lots: ")) << c.name;
    }
}

TEST_F(DispatchGroupsTest, UndoingAGroupStopsAtAnUnknownLotAndFreesTheLotsOtherwise)
{
    in(Opcodes::defineLotGroup, "0|B,C,|yes|no||1|");
    const QString title = groups->lblListTitle->text();
    ASSERT_FALSE(title.isEmpty());

    in(Opcodes::undoLotGroup, "Z");
    EXPECT_EQ(host.popups, QStringList{"LError undoing group: invalid lot number=Z"});
    EXPECT_EQ(groups->lblListTitle->text(), title); // nothing else happened
    EXPECT_EQ(host.model.getGroupIndexes("B").size(), 2);

    in(Opcodes::undoLotGroup, "E");
    EXPECT_EQ(host.popups.last(), "LGroup has 0 lot, cannot undo the group starting at lot: E");

    in(Opcodes::undoLotGroup, "b");
    EXPECT_TRUE(host.model.getLot("C")->grLotNo.isEmpty());
    EXPECT_EQ((QStringList{lotsRow(1), lotsRow(2)}), (QStringList{"   ", "   "}));
    EXPECT_TRUE(lots->lblGroupIndicator->text().isEmpty());
    EXPECT_EQ(groupRows(), (QStringList{"B", "C", "D", "E", "F"})); // listed as free lots now
}

TEST_F(DispatchGroupsTest, TheChoiceMinimumNeedsAWholeNumberAboveZeroAndAKnownGroup)
{
    in(Opcodes::defineLotGroup, "0|A,B,C,|yes|no|S|1|"); // the head is the first lot of the list
    const struct
    {
        QString text;
        int model;
        QString label;
    } cases[] = {
        {"A|2|", 2, "2 Lot(s)"}, {"A|0|", 2, "2 Lot(s)"}, {"A|-3|", 2, "2 Lot(s)"},
        {"A|x|", 2, "2 Lot(s)"}, {"Z|3|", 2, "2 Lot(s)"}, {"a|3|", 3, "3 Lot(s)"},
    };
    for (const auto &c : cases) {
        in(Opcodes::setGrMinNbLotsToSelect, c.text);
        EXPECT_EQ(host.model.getLot("B")->grMinNbLotsToSelect, c.model) << c.text.toStdString();
        EXPECT_EQ(groups->lblGrMinNbLotsToSelect->text(), c.label) << c.text.toStdString();
    }
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(DispatchGroupsTest, MemorizedGroupsAreListedAndAnyResultStartingWithAnUnderscoreIsAnError)
{
    in(Opcodes::memorizeGroup, "G|2|C|D|");
    ASSERT_EQ(groups->cbGroupOrSet->count(), 2);
    EXPECT_TRUE(groups->cbGroupOrSet->isVisibleTo(&window));
    EXPECT_EQ(groups->cbGroupOrSet->currentIndex(), 1);
    EXPECT_EQ(groups->btRecallGroupOrSet->text(), "Recall Group at lot C");

    const struct
    {
        QString text;
        QString popup;
    } refused[] = {
        {"G|1|E|", "LError in Memorize Group, number of lots is invalid: 1"},
        {"G|2|C|E|", "LError in Memorize Group, lot C already belongs to a Group or Set."},
        {"G|2|_|E|", "L"}, // the lot "_" heads it: a result of "_" alone is an error all the same
    };
    host.addLot("_", "Odd");
    for (const auto &c : refused) {
        host.popups.clear();
        in(Opcodes::memorizeGroup, c.text);
        EXPECT_EQ(host.popups, QStringList{c.popup}) << c.text.toStdString();
        EXPECT_EQ(groups->cbGroupOrSet->count(), 2) << c.text.toStdString(); // not listed again
    }

    host.popups.clear();
    in(Opcodes::unMemorizeGroup, "Z");
    EXPECT_EQ(host.popups, QStringList{"LCannot UnMemorize group, Group or Set not defined."});
    in(Opcodes::unMemorizeGroup, "C");
    ASSERT_EQ(groups->cbGroupOrSet->count(), 2); // "_" and E were memorized by the model all the same
    EXPECT_EQ(groups->cbGroupOrSet->itemText(1), "2    lots: _, E");
}

TEST_F(DispatchGroupsTest, AnAssignmentReplacesTheLotsAndStopsAfterAnError)
{
    groups->populateGroupOrSetList();
    const QStringList lines = assignment("G", {{"C", "New C"}, {"D", "New D"}}, "C");
    in(Opcodes::assignGroupOrSet, lines.first().mid(1), &lines);
    EXPECT_TRUE(host.popups.isEmpty()) << host.popups.join(" / ").toStdString();
    EXPECT_EQ(host.model.getLot("D")->title, "New D");
    EXPECT_EQ(host.model.getGroupIndexes("C"), (QList<int>{2, 3}));
    EXPECT_EQ(lots->liLots->getItem(3).section(' ', -2), "New D");
    EXPECT_EQ(lotsRow(2), "G* ");
    EXPECT_EQ(lots->liLots->getSelectedIndex(), 1); // the selection stays
    EXPECT_EQ(groups->btRecallGroupOrSet->text(), "Recall Group at lot C");
    EXPECT_FALSE(host.has("ring shown")); // nothing is on sale

    // A set that brings a new lot: the Lots list is filled again, the selection kept; the sale goes on.
    const QStringList more = assignment("S", {{"E", "E"}, {"E1", "New lot"}}, "", "0");
    in(Opcodes::assignGroupOrSet, more.first().mid(1), &more);
    EXPECT_EQ(lots->liLots->countItems(), 7);
    EXPECT_EQ(lots->lblLotNo->text(), "Lot B");
    EXPECT_TRUE(host.has("ring shown"));
    EXPECT_TRUE(host.has("status hidden"));
    EXPECT_EQ(groups->cbGroupOrSet->count(), 3);

    // Too few lines: the error only; the tabs stay as they were.
    const int rowsBefore = groups->cbGroupOrSet->count();
    host.calls.clear();
    const QStringList shortList = lines.mid(0, 9);
    in(Opcodes::assignGroupOrSet, shortList.first().mid(1), &shortList);
    EXPECT_EQ(
        host.popups,
        QStringList{"LError in assigning Group/Set, number of lines in array from server is less than 10."});
    EXPECT_EQ(groups->cbGroupOrSet->count(), rowsBefore);
    EXPECT_TRUE(host.calls.isEmpty());
    // Without its array the message is as short.
    in(Opcodes::assignGroupOrSet, "C");
    EXPECT_EQ(host.popups.size(), 2);
}

TEST_F(DispatchGroupsTest, TheFullRedisplayShowsTheWinnersChoice)
{
    in(Opcodes::defineLotGroup, "0|B,C,D,|yes|no|S|1|");
    ASSERT_EQ(groupRows().size(), 3);
    for (const char *no : {"B", "C", "D"})
        host.model.getLot(no)->grWinnerOfThisChoiceLot = "ann";
    host.model.currLotIdx = 1;
    in(Opcodes::auctionState2, QString());
    EXPECT_TRUE(host.has("tab Groups"));
    EXPECT_EQ(groupRows(), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(groups->lblTheChoicesResult->text(), "Select for ann");
}

TEST_F(DispatchGroupsTest, TheMessageButtonFollowsTheBiddersLoggedIn)
{
    groups->setSendMessageButtonState();
    EXPECT_FALSE(groups->btSendMessWithNeedResponse->isEnabled());
    in(Opcodes::bidderIn, "1||ann");
    EXPECT_TRUE(groups->btSendMessWithNeedResponse->isEnabled());
    in(Opcodes::bidderOut, "0||ann");
    EXPECT_FALSE(groups->btSendMessWithNeedResponse->isEnabled());
}
