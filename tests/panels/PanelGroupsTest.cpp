#include "PanelGroups.h"
#include "GroupsFixture.h"
#include "RingFixture.h"

#include "ListM.h"
#include "Opcodes.h"
#include "TimedAuctionSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString code(char16_t c)
{
    return QString(QChar(c));
}

QString E(const QString &n)
{
    return Utils::expandLotNo(n);
}

// The Groups tab on its page over lots 1 to 8, stored in their expanded form: 3 is sold, 5 to 7 are a group
// headed by 5, and the others are free.
class PanelGroupsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeGroupsHost host;
    QWidget window;
    std::unique_ptr<PanelGroups> groups;
    QList<std::shared_ptr<Lot>> lot; // lot[n] is lot n (lot[0] unused)

    void SetUp() override
    {
        window.resize(1024, 585);
        host.model.currLotIdx = -1;
        lot.append(nullptr);
        for (int n = 1; n <= 8; ++n)
            lot.append(host.addLot(E(QString::number(n)), QStringLiteral("Thing ") + QString::number(n)));
        lot[3]->status = "SOLD";
        host.group({lot[5], lot[6], lot[7]});
        groups = std::make_unique<PanelGroups>(&window, host, 525, 50, 494, 530);
        window.show();
        groups->show();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < groups->liLots->count(); ++i)
            out.append(groups->liLots->item(i)->text().simplified().section(' ', 0, 0));
        return out;
    }
    QList<int> selected() const { return groups->liLots->getSelectedIndexes(); }
    // A click of the auctioneer's on a row: it toggles the row, as the list's multiple selection does.
    void clickRow(int row)
    {
        QListWidgetItem *item = groups->liLots->item(row);
        groups->liLots->scrollToItem(item);
        QTest::mouseClick(groups->liLots->viewport(), Qt::LeftButton, {},
                          groups->liLots->visualItemRect(item).center());
    }
    void enter(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
};

} // namespace

TEST_F(PanelGroupsTest, FreeLotsAreListedFromALotAndAGroupMemberListsItsGroup)
{
    groups->displayAvailableLots(E("1"));
    EXPECT_EQ(rows(), (QStringList{"1", "2", "4", "8"})); // the sold lot and the group are not free
    EXPECT_EQ(selected(), QList<int>{0});
    EXPECT_EQ(groups->lblListTitle->text(),
              "Select the lots you want in your new group from the list below.");
    EXPECT_TRUE(groups->cbxGrPriceEachYes->isChecked());
    EXPECT_TRUE(groups->cbxForcePriceEachYes->isChecked());
    EXPECT_EQ(groups->btSend2Ring->text(), "Save and SEND TO RING");
    EXPECT_TRUE(groups->btSave2Server->isEnabled());
    EXPECT_FALSE(groups->btUndoGroup->isEnabled());
    EXPECT_TRUE(groups->btMemorizeGroup->isEnabled());
    EXPECT_TRUE(host.sent.isEmpty());

    // "From Lot" takes the number as typed; a member lists its group with every row selected.
    enter(groups->tfFromLot, " 6 ");
    EXPECT_EQ(rows(), (QStringList{"5", "6", "7"}));
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(groups->lblListTitle->text(), "Group of 3 lots: 3 times the Bid");
    EXPECT_TRUE(groups->tfFromLot->text().isEmpty());
    enter(groups->tfFromLot, "99");
    EXPECT_EQ(host.popups, QStringList{"LInvalid lot number: " + E("99")});
    EXPECT_EQ(rows(), (QStringList{"5", "6", "7"}));

    // A lot with no free lot after it.
    groups->displayAvailableLots(E("8"));
    EXPECT_EQ(rows(), QStringList{"8"});
    EXPECT_EQ(groups->lblListTitle->text(),
              "No lots starting at " + E("8") + " are available to define a group.");
    EXPECT_FALSE(groups->btSave2Server->isEnabled());
    EXPECT_FALSE(groups->btSend2Ring->isEnabled());
    EXPECT_FALSE(groups->cbxGrPriceEachYes->isEnabled());
}

TEST_F(PanelGroupsTest, ShowHowManyRefusesFewerThanTwoAndAppliesAPendingFromLot)
{
    for (int n = 9; n <= 60; ++n)
        host.addLot(E(QString::number(n)));
    enter(groups->tfShowHowMany, "1");
    EXPECT_EQ(host.popups, QStringList{"LInvalid value: 1"});
    EXPECT_EQ(groups->lblShowHowMany->text(), "25 lots");
    groups->tfFromLot->setText("1");
    enter(groups->tfShowHowMany, "40");
    EXPECT_EQ(groups->lblShowHowMany->text(), "40 lots");
    EXPECT_EQ(groups->liLots->count(), 40);
    EXPECT_TRUE(groups->tfShowHowMany->text().isEmpty());
    EXPECT_TRUE(groups->tfFromLot->text().isEmpty());
}

TEST_F(PanelGroupsTest, RowsShowNumberBestOfferQuantityAndTitle)
{
    host.addRegistered("ann", "101");
    host.addRegistered("bob");
    lot[1]->addOffer("ann", 1500, 1, "yes", 1);
    lot[2]->addOffer("bob", 250.5, 1, "yes", 1);
    lot[2]->addOffer("zed", 120, 1, "yes", 2);
    lot[4]->qty = "3.0";
    lot[8]->qty = "12.0";
    lot[8]->qtyChoice = "yes";
    EXPECT_EQ(groups->buildListItem(*lot[1]), "          1 *1,500*101* Thing 1");
    EXPECT_EQ(groups->buildListItem(*lot[2]),
              "          2 *251* Thing 2"); // no decimals: the amount is rounded
    EXPECT_EQ(groups->buildListItem(*lot[4]), "          4 [Qty: 3] Thing 4");
    EXPECT_EQ(groups->buildListItem(*lot[8]), "          8 [Qty Choice: 12] Thing 8");
}

TEST_F(PanelGroupsTest, TheFirstRangeClickedAfterAListingTakesInTheRowsBetween)
{
    groups->displayAvailableLots(E("1"));
    clickRow(3); // rows 0 and 3 selected: everything in between comes along
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2, 3}));
    clickRow(1); // a deselect afterwards is the auctioneer's own
    EXPECT_EQ(selected(), (QList<int>{0, 2, 3}));
    clickRow(1);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelGroupsTest, SavingSendsTheDefinitionWithTheOptions)
{
    const QString lots = E("1") + "," + E("2") + "," + E("4") + ",";
    const struct
    {
        const char *name;
        std::function<void()> options;
        QPushButton *PanelGroups::*button;
        QString sent;
    } cases[] = {
        {"price each item no", [&] { click(groups->cbxForcePriceEachNo); }, &PanelGroups::btSave2Server,
         code(0x88) + "0|" + lots + "|yes|no||1|"},
        {"choice in numeric order, minimum 2",
         [&] {
             click(groups->cbxForcePriceEachNo);
             click(groups->cbxChoices);
             click(groups->cbxInNumericOrder);
             groups->tfGrMinNbLotsToSelect->setText("2");
         },
         &PanelGroups::btSave2Server, code(0x88) + "0|" + lots + "|yes|no|N|2|"},
        {"choice in any order", [&] { click(groups->cbxChoices); }, &PanelGroups::btSave2Server,
         code(0x88) + "0|" + lots + "|yes|yes|S|1|"},
        {"price each lot no forces the item to no", [&] { click(groups->cbxGrPriceEachNo); },
         &PanelGroups::btSave2Server, code(0x88) + "0|" + lots + "|no|no||1|"},
        {"save and send", [] {}, &PanelGroups::btSend2Ring, code(0x88) + "7|" + lots + "|yes|yes||1|"},
        {"memorize", [&] { click(groups->cbxForcePriceEachNo); }, &PanelGroups::btMemorizeGroup,
         code(0xA3) + "0|" + lots + "|yes|no||1|"},
    };
    for (const auto &c : cases) {
        groups->displayAvailableLots(E("1"));
        clickRow(2); // rows 0 to 2
        c.options();
        host.sent.clear();
        click(groups.get()->*c.button);
        EXPECT_EQ(host.sent, QStringList{c.sent}) << c.name;
        EXPECT_TRUE(host.popups.isEmpty()) << c.name << " " << host.popups.join(" / ").toStdString();
        host.popups.clear();
    }
}

TEST_F(PanelGroupsTest, SavingRefusesWhatCannotBeAGroupAndSendsNothing)
{
    auto refusal = [&](const std::function<void()> &prepare, QPushButton *button) {
        groups->displayAvailableLots(E("1"));
        clickRow(2);
        prepare();
        host.popups.clear();
        host.sent.clear();
        click(button);
        EXPECT_TRUE(host.sent.isEmpty());
        return host.popups.value(0);
    };
    // One lot.
    EXPECT_EQ(refusal([&] { clickRow(1), clickRow(2); }, groups->btSave2Server),
              "LYou must select at least 2 lots to define a group.");
    // A lot after the first that is on the ring.
    EXPECT_EQ(
        refusal([&] { host.model.currLotIdx = 1; }, groups->btSave2Server),
        "LLot " + E("2") +
            " is the current lot being auctioned, it cannot be part of a group unless it is the head of the "
            "group.");
    host.model.currLotIdx = -1;
    // Lots of different memorized sets.
    host.memorize("S", {lot[2], lot[8]});
    EXPECT_EQ(
        refusal([] {}, groups->btSave2Server),
        "LWhen defining a Group or Choice lot, all lots must belong to the same memorized Group/Set or none "
        "of the lots must belong to a memorized Group/Set.\n\nlot " +
            E("1") + ":\ndoes not belong to any memorized Group/Set\n\nwhile\n\nlot " + E("2") +
            ":\nbelongs to a memorized Group/Set starting at lot " + E("2"));
    EXPECT_EQ(refusal([] {}, groups->btMemorizeGroup),
              "LLot " + E("2") + " already belong to a memorized Group or Set.");
    host.model.unMemorizeAllGroups();
    // A choice lot is not memorized: the button is off while "Choices" is ticked.
    EXPECT_EQ(refusal([&] { click(groups->cbxChoices); }, groups->btMemorizeGroup), QString());
    EXPECT_FALSE(groups->btMemorizeGroup->isEnabled());
    // A minimum typed outside 1 to the number of lots.
    EXPECT_EQ(refusal(
                  [&] {
                      click(groups->cbxChoices);
                      groups->tfGrMinNbLotsToSelect->setText("4");
                  },
                  groups->btSave2Server),
              "LInvalid value for minimum number of lots to select: 4");
    // A minimum kept from before that the selection no longer allows is set back to 1.
    EXPECT_EQ(refusal(
                  [&] {
                      click(groups->cbxChoices);
                      enter(groups->tfGrMinNbLotsToSelect, "3");
                      clickRow(2); // two lots left
                  },
                  groups->btSave2Server),
              "LMinimum number of lots to select by bidder is NOW SET TO 1");
    EXPECT_EQ(groups->lblGrMinNbLotsToSelect->text(), "1 Lot(s)");
    click(groups->btSave2Server); // now it goes
    EXPECT_EQ(host.sent, QStringList{code(0x88) + "0|" + E("1") + "," + E("2") + ",|yes|yes|S|1|"});
}

TEST_F(PanelGroupsTest, ChoicesAreRefusedInATimedAuction)
{
    host.model.timedAuctionSettings = std::make_shared<TimedAuctionSettings>();
    host.model.timedAuctionSettings->isTimedAuction = true;
    groups->displayAvailableLots(E("1"));
    click(groups->cbxChoices);
    EXPECT_FALSE(groups->cbxChoices->isChecked());
    EXPECT_EQ(host.popups, QStringList{"LIn Timed Auction mode, you cannot define a Choice Lot."});
    EXPECT_FALSE(groups->cbxInNumericOrder->isVisible());
}

TEST_F(PanelGroupsTest, ADefinedGroupSavesOnlyWhatChanged)
{
    groups->displayAndAffectGroup(E("5"), PanelGroups::SELECT_FROM_LOT_RECORD);
    EXPECT_EQ(groups->lblGrPriceEach->text(), "\"Price Each Lot\" for the group is currently set to:");
    EXPECT_EQ(groups->btSend2Ring->text(), "SEND TO RING");
    EXPECT_FALSE(groups->btSave2Server->isEnabled());
    EXPECT_TRUE(groups->btUndoGroup->isEnabled());
    EXPECT_FALSE(groups->btMemorizeGroup->isEnabled());

    // Changed: saving sends the new definition; put back: unchanged again.
    click(groups->cbxGrPriceEachNo);
    EXPECT_EQ(groups->btSend2Ring->text(), "Save and SEND TO RING");
    EXPECT_TRUE(groups->btSave2Server->isEnabled());
    EXPECT_EQ(groups->lblForcePriceEach->text(),
              "\"Price Each Item\" of all individual lots in the group is currently set to \"No\"");
    click(groups->btSave2Server);
    EXPECT_EQ(host.sent.takeLast(), code(0x88) + "0|" + E("5") + "," + E("6") + "," + E("7") + ",|no|no||1|");
    click(groups->cbxGrPriceEachYes);
    EXPECT_EQ(groups->btSend2Ring->text(), "SEND TO RING");

    click(groups->btSend2Ring);
    EXPECT_EQ(host.sent.takeLast(), "7" + E("5"));
    click(groups->btUndoGroup);
    EXPECT_EQ(host.sent.takeLast(), QChar(0x89) + E("5"));

    // The group's lots cannot be deselected; on the ring, it cannot be sent there again.
    clickRow(1);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    host.model.currLotIdx = 4;
    groups->updateDisplay();
    EXPECT_FALSE(groups->btSend2Ring->isEnabled());
    lot[5]->status = "SOLD";
    groups->updateDisplay();
    EXPECT_EQ(groups->lblListTitle->text(), "Group of 3 lots: 3 times the Bid  SOLD");
    EXPECT_FALSE(groups->cbxGrPriceEachNo->isEnabled());
    EXPECT_FALSE(groups->btUndoGroup->isEnabled());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelGroupsTest, ADeselectedLotsOfferBecomesABidOnTheGroupOnlyWhenItReachesTheAskingAndIsConfirmed)
{
    host.addRegistered("ann");
    lot[5]->asking = "300.0";
    lot[5]->highBidder = "bob";
    const struct
    {
        const char *name;
        QString bidder;
        double amount;
        QString increment;
        QString question; // "" = no question
    } cases[] = {
        {"offer above the asking", "ann", 350, "10.0",
         "Confirm|Place a bid of 300 for ann on the group starting at lot " + E("5") +
             " (offer of 350 on lot " + E("6") + ") ?|placeBidLeft|F" + E("5") + "|300.0|ann|"},
        {"offer at the asking, no increment", "ann", 300, "0.0",
         "Confirm|Place a bid of 300 for ann on the group starting at lot " + E("5") +
             " (offer of 300 on lot " + E("6") + ") ?|placeBidLeft|@" + E("5") + "|300.0|ann|600.0|300.0|"},
        {"offer below the asking", "ann", 250, "10.0", ""},
        {"offer of the high bidder", "bob", 500, "10.0", ""},
    };
    for (const auto &c : cases) {
        lot[6]->removeAllOffers();
        lot[6]->addOffer(c.bidder, c.amount, 1, "yes", 1);
        lot[5]->askingInc = c.increment;
        groups->displayAndAffectGroup(E("5"), PanelGroups::SELECT_ALL);
        host.questions.clear();
        clickRow(1);
        EXPECT_EQ(host.questions, c.question.isEmpty() ? QStringList() : QStringList{c.question}) << c.name;
        EXPECT_EQ(selected(), (QList<int>{0, 1, 2})) << c.name;
        EXPECT_TRUE(host.sent.isEmpty()) << c.name; // nothing before the auctioneer says Yes
    }
}

TEST_F(PanelGroupsTest, MemorizedGroupsAndSetsAreListedRecalledAndForgotten)
{
    groups->populateGroupOrSetList();
    ASSERT_EQ(groups->cbGroupOrSet->count(), 1);
    EXPECT_EQ(groups->cbGroupOrSet->itemText(0), "Memorized Groups/Sets: NONE");
    EXPECT_FALSE(groups->btRecallGroupOrSet->isEnabled());
    click(groups->btRecallGroupOrSet);
    EXPECT_TRUE(host.sent.isEmpty());

    host.memorize("G", {lot[1], lot[2]});
    host.memorize("S", {lot[4], lot[8]});
    groups->replaceGroupOrSetList();
    groups->populateGroupOrSetList();
    ASSERT_EQ(groups->cbGroupOrSet->count(), 3);
    EXPECT_EQ(groups->cbGroupOrSet->itemText(0), "Memorized Groups/Sets:");
    EXPECT_EQ(groups->cbGroupOrSet->itemText(1), "2    lots: 1, 2");
    EXPECT_EQ(groups->btRecallGroupOrSet->text(), "Select in list below");

    const struct
    {
        QString head;
        QString recall, unMemorize;
        char16_t code;
    } cases[] = {
        {E("1"), "Recall Group at lot 1", "UnMemorize Group at lot 1", 0xA4},
        {E("4"), "Recall Set at lot 4", "UnMemorize Set at lot 4", 0xA5},
    };
    for (const auto &c : cases) {
        groups->selectLotInGroupOrSetComboBox(c.head);
        EXPECT_EQ(groups->btRecallGroupOrSet->text(), c.recall);
        EXPECT_EQ(groups->btUnMemorizeGroup->text(), c.unMemorize);
        click(groups->btRecallGroupOrSet);
        EXPECT_EQ(host.sent.takeLast(), QChar(c.code) + c.head);
        click(groups->btUnMemorizeGroup);
        EXPECT_EQ(host.unMemorize.takeLast(), c.head);
    }

    // Rebuilt, the list keeps the head chosen.
    groups->replaceGroupOrSetList();
    groups->populateGroupOrSetList();
    EXPECT_EQ(groups->getHeadLotFromIndexInComboBox(groups->cbGroupOrSet->currentIndex()), E("4"));

    // No recall while a winner holds the current sale open.
    host.group({lot[1], lot[2]}, "S");
    lot[1]->grWinnerOfThisChoiceLot = "ann";
    host.model.currLotIdx = 0;
    click(groups->btRecallGroupOrSet);
    EXPECT_EQ(host.popups,
              QStringList{"LYou must first complete or Undo the current sale before executing this Recall."});
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelGroupsTest, TheWinnersChoiceIsMadeInTheListAndShownWithTheRing)
{
    host.addRegistered("ann", "101");
    host.group({lot[5], lot[6], lot[7]}, "N", 2);
    for (int n : {5, 6, 7})
        lot[n]->grWinnerOfThisChoiceLot = "ann";
    lot[5]->highBid = "200.0";
    lot[5]->highBidder = "ann";
    host.model.currLotIdx = 4;

    groups->displayAndAffectGroup(E("5"), PanelGroups::SELECT_FROM_LOT_RECORD);
    EXPECT_EQ(groups->lblListTitle->text(), "Choice of 3 lots: Up to 3 times the Bid");
    EXPECT_TRUE(groups->btSelectAll->isVisible());
    EXPECT_EQ(groups->btRecallBidderSelection->text(), "Recall Bidder Selection");
    EXPECT_EQ(groups->lblTheChoicesResult->text(), "ann (101)  is selecting"); // the bidder chooses himself

    click(groups->btSelectAll);
    EXPECT_EQ(groups->lblTheChoicesResult->text(), "ann (101)  takes 3   [You chose for the winner]");
    EXPECT_EQ(host.ringTexts.last(), "ann (101)  takes 3   [You chose for the winner]|#ff0000");
    click(groups->btDeselectAll); // numeric order: the first lots of the minimum stay
    EXPECT_EQ(selected(), (QList<int>{0, 1}));
    EXPECT_EQ(host.ringTexts.last(), "ann (101)  takes 2   [You chose for the winner]|#ffc800");
    clickRow(0);
    EXPECT_EQ(host.ringTexts.last(), "ann (101)  takes 1   [You chose for the winner]|#ffc800");
    EXPECT_EQ(host.chosen.last(), 1);

    enter(groups->tfHowManyLots, "1");
    EXPECT_EQ(host.popups.takeLast(), "LYou may choose from 2 to 3 Lot(s).");
    enter(groups->tfHowManyLots, "3");
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));

    // From the winner's offers: the lots he offered at least the price on.
    lot[6]->addOffer("ann", 250, 1, "yes", 1);
    lot[7]->addOffer("ann", 150, 1, "yes", 2);
    groups->selectLotsInListFromChoiceLotWinnerOffers(E("5"));
    EXPECT_EQ(selected(), QList<int>{1});
    EXPECT_EQ(groups->lblTheChoicesResult->text(),
              "ann (101)  takes 1   [Selection made from winner's offers]");
    groups->selectLotsInListFromChoiceLotWinnerOffers(E("99"));
    EXPECT_EQ(host.popups.takeLast(),
              "LError selecting lots from offers in Groups panel: cannot find Group's head lot " + E("99"));
    groups->selectLotsInListFromChoiceLotWinnerOffers(E("6"));
    EXPECT_EQ(host.popups.takeLast(),
              "LError selecting lots from offers in Groups panel: head lot " + E("6") +
                  " is not a head lot or is not the head lot of a Choice Lot with winner.");

    // The ring reads the choice; the records keep it.
    QString list;
    EXPECT_EQ(groups->getSelectedLotList(list), 1);
    EXPECT_EQ(list, E("6"));
    EXPECT_FALSE(lot[5]->grThisLotSelectedInChoices);
    EXPECT_TRUE(lot[6]->grThisLotSelectedInChoices);

    // Nothing chosen: the auctioneer is asked to choose.
    groups->displayAndAffectGroup(E("5"), PanelGroups::SELECT_NONE);
    EXPECT_EQ(groups->lblTheChoicesResult->text(), "Select for ann (101) ");
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(PanelGroupsTest, TheMinimumOfADefinedChoiceLotIsSentAtOnce)
{
    host.group({lot[5], lot[6], lot[7]}, "S", 1);
    groups->displayAndAffectGroup(E("5"), PanelGroups::SELECT_FROM_LOT_RECORD);
    EXPECT_TRUE(groups->cbxChoices->isChecked());
    EXPECT_FALSE(groups->cbxInNumericOrder->isChecked());
    enter(groups->tfGrMinNbLotsToSelect, "4");
    EXPECT_EQ(host.popups, QStringList{"LInvalid value: 4"});
    EXPECT_TRUE(host.sent.isEmpty());
    enter(groups->tfGrMinNbLotsToSelect, "2");
    EXPECT_EQ(host.sent, QStringList{QChar(0x90) + E("5") + "|2|"});
    EXPECT_EQ(groups->lblGrMinNbLotsToSelect->text(), "2 Lot(s)");
}

TEST_F(PanelGroupsTest, TheFirstListingFollowsTheCurrentGroupThenTheLotsTab)
{
    host.lotsTabLot = E("2");
    groups->hide();
    groups->initDisplay();
    EXPECT_EQ(rows(), (QStringList{"2", "4", "8"}));
    host.model.currLotIdx = 5; // lot 6, in the group
    groups->initDisplay();
    EXPECT_EQ(rows(), (QStringList{"5", "6", "7"}));
    EXPECT_FALSE(groups->btShowCurrentGroup->isVisible());

    // Shown and listing: the auctioneer's list stays.
    groups->show();
    groups->displayAvailableLots(E("1"));
    EXPECT_TRUE(groups->btShowCurrentGroup->isVisible());
    groups->initDisplay();
    EXPECT_EQ(rows(), (QStringList{"1", "2", "4", "8"}));
    click(groups->btShowCurrentGroup);
    EXPECT_EQ(rows(), (QStringList{"5", "6", "7"}));
}

TEST_F(PanelGroupsTest, ARefreshKeepsTheAuctioneersOptionsAndListsAgainWhatChanged)
{
    groups->displayAvailableLots(E("1"));
    clickRow(2);
    click(groups->cbxForcePriceEachNo);
    lot[2]->title = "Renamed";
    groups->refreshListedRows();
    EXPECT_TRUE(groups->cbxForcePriceEachNo->isChecked());
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    EXPECT_TRUE(groups->liLots->item(1)->text().endsWith("Renamed"));

    // Lots 1 and 2 became a group meanwhile: the list is that group now.
    host.group({lot[1], lot[2]});
    groups->refreshListedRows();
    EXPECT_EQ(rows(), (QStringList{"1", "2"}));
    EXPECT_EQ(groups->lblListTitle->text(), "Group of 2 lots: 2 times the Bid");
}

TEST_F(PanelGroupsTest, TheMessageButtonNeedsABidderOrAnotherAuctioneer)
{
    groups->setSendMessageButtonState();
    EXPECT_FALSE(groups->btSendMessWithNeedResponse->isEnabled());
    host.model.vtBidders.append("ann");
    groups->setSendMessageButtonState();
    EXPECT_TRUE(groups->btSendMessWithNeedResponse->isEnabled());
    click(groups->btSendMessWithNeedResponse);
    EXPECT_EQ(host.messageDialogs, 1);
}
