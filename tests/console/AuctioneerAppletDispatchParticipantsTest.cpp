#include "../panels/UsersFixture.h"
#include "DispatchFixture.h"

#include "ListSS.h"
#include "Opcodes.h"
#include "PanelUsers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The dispatcher with the ring and the Participants tab on one model; registered bidders ann, bob (guest)
// and carl; the auction not started.
class DispatchParticipantsTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    FakeDispatchHost host{true};
    FakeUsersHost usersHost{host.model};
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::unique_ptr<PanelUsers> users;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;

    void SetUp() override
    {
        usersHost.addRegistered("ann", "A");
        usersHost.addRegistered("bob", "G");
        usersHost.addRegistered("carl", "A");
        host.model.currLotIdx = -1;
        window.resize(1024, 585);
        ring = std::make_unique<PanelRing>(&window, static_cast<RingHost &>(host), true, 585);
        users = std::make_unique<PanelUsers>(&window, usersHost, 525, 50, 494, 530);
        host.panel = ring.get();
        host.usersPanel = users.get();
        dispatch = std::make_unique<AuctioneerAppletDispatch>(host);
    }
    void in(char16_t code, const QString &text) { dispatch->processInput(code, text); }
    QStringList rows(const ListSS *list) const
    {
        QStringList out;
        for (int i = 0; i < list->countItems(); ++i)
            out.append(list->getItem(i).section(QLatin1Char(' '), 0, 0));
        return out;
    }
    QStringList dialogs() const
    {
        QStringList out;
        for (const QString &c : host.calls)
            if (c.startsWith("dialog "))
                out.append(c);
        return out;
    }
};

} // namespace

TEST_F(DispatchParticipantsTest, LoginsAndLogoutsReachModelAndTabOnceEach)
{
    const struct
    {
        char16_t code;
        QString text;
        QStringList model; // logged-in names after the message
        QStringList rows;
        int nbBiddersAll;
        QString popup;
        bool sound = false; // the bidder-login sound is asked for (the window plays it when its box is on)
    } steps[] = {
        {'u', "1||carl|", {"carl"}, {"carl"}, 1, "", true},
        {'u', "2|x| ann ", {"ann", "carl"}, {"ann", "carl"}, 2, "", true},
        {'u', "2||ANN", {"ann", "carl"}, {"ann", "carl"}, 2, "", true}, // already in: no second row
        {'u', "3||bob", {"ann", "bob", "carl"}, {"ann", "bob", "carl"}, 3, "", true},
        {'v', "3||zed", {"ann", "bob", "carl"}, {"ann", "bob", "carl"}, 3, ""}, // unknown: -1, nothing
        {'v', "2||", {"ann", "bob", "carl"}, {"ann", "bob", "carl"}, 2, ""},    // no names: count only
        {'u',
         "-1||dave",
         {"ann", "bob", "carl"},
         {"ann", "bob", "carl"},
         2,
         "LAn error occured while receiving the auction data:\nNumber of bidders is invalid: -1"},
        {'v', "0||carl, ann,,bob", {"bob"}, {"bob"}, 0, ""}, // names stop at the first empty one
    };
    for (const auto &s : steps) {
        host.popups.clear();
        host.calls.clear();
        in(s.code, s.text);
        EXPECT_EQ(host.has("bidder login sound"), s.sound) << s.text.toStdString();
        EXPECT_EQ(host.model.vtBidders, s.model) << s.text.toStdString();
        EXPECT_EQ(rows(users->liBidders), s.rows) << s.text.toStdString();
        EXPECT_EQ(host.model.nbBiddersAll, s.nbBiddersAll) << s.text.toStdString();
        EXPECT_EQ(host.popups, s.popup.isEmpty() ? QStringList{} : QStringList{s.popup})
            << s.text.toStdString();
    }
    EXPECT_EQ(users->lblNbBidders->text(), "1 / 1");
    EXPECT_TRUE(users->btLogoutAllGuestBidders->isEnabled());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(DispatchParticipantsTest, GuestLoginSwitchSetsTheBoxAndTellsTheAuctioneer)
{
    in(0xB0, "");
    EXPECT_TRUE(users->cbxDisableGuestLogin->isChecked());
    EXPECT_FALSE(host.model.allowGuestLogin);
    EXPECT_EQ(host.popups, QStringList{"LAs requested, All future Guest logins are disabled."});
    in(0xB1, "ignored");
    EXPECT_FALSE(users->cbxDisableGuestLogin->isChecked());
    EXPECT_TRUE(host.model.allowGuestLogin);
    EXPECT_EQ(host.popups.last(), "LAs requested, All future Guest logins are enabled.");
    EXPECT_TRUE(host.sent.isEmpty()); // the box changed by the program sends nothing
}

TEST_F(DispatchParticipantsTest, PresenceCheckIsAnsweredAtOnce)
{
    in(0xB4, "check-17|");
    EXPECT_EQ(host.sent, QStringList{QChar(0xB5) + QStringLiteral("check-17|auc1|")});
}

TEST_F(DispatchParticipantsTest, BidderResponsesOpenTheReplyDialogForThisConsoleOnly)
{
    const struct
    {
        QString text;
        bool opens;
    } cases[] = {
        {"ann|AUC1| Still bidding? |Yes|", true},
        {"ann|auc2|Still bidding?|Yes|", false},
        {"ann|auc1|Still bidding?", false}, // no response
        {"ann", false},
    };
    for (const auto &c : cases) {
        host.calls.clear();
        in(0xCB, c.text);
        EXPECT_EQ(dialogs().size(), c.opens ? 1 : 0) << c.text.toStdString();
    }
    host.calls.clear();
    in(0xCB, "ann|auc1| Still bidding? |Yes|");
    EXPECT_EQ(dialogs(), QStringList{"dialog 0 [Response from bidder ann] [ann] [] [Yes] [Still bidding?]"});
}

TEST_F(DispatchParticipantsTest, MessagesBetweenAuctioneers)
{
    const struct
    {
        QString text; // need | recipient | earlier | sender | note | message
        QString popup;
        QString dialog;
    } cases[] = {
        {"noNeedResponse|||auc2||Lot 7 next",
         QChar(0x92) + QStringLiteral("Message from auctioneer auc2:\nLot 7 next"), ""},
        {"noNeedResponse|AUC1||auc2|Floor|Ready",
         QChar(0x92) + QStringLiteral("Message from auctioneer auc2 (Floor):\nReady"), ""},
        {" noNeedResponse |auc1| Break? |auc2||Yes ",
         QChar(0x92) + QStringLiteral("You said this to auctioneer auc2:\nBreak?\n\nauc2 responded:\nYes"),
         ""},
        {"noNeedResponse|auc3||auc2||Not for us", "", ""},
        {"noNeedResponse|||auc1||My own", "", ""},
        {"noNeedResponse|||auc2||see popcwh", "", ""},
        {"needResponse|||auc2||Choice POPCHOICEWINNERHELP", "", ""},
        {"needResponse|auc1|Earlier|auc2|Floor|Break now?", "",
         "dialog 1 [Message] [auc2] [Floor] [Break now?] [Earlier]"},
    };
    for (const auto &c : cases) {
        host.popups.clear();
        host.calls.clear();
        in(0x92, c.text);
        EXPECT_EQ(host.popups, c.popup.isEmpty() ? QStringList{} : QStringList{c.popup})
            << c.text.toStdString();
        EXPECT_EQ(dialogs(), c.dialog.isEmpty() ? QStringList{} : QStringList{c.dialog})
            << c.text.toStdString();
    }
}

TEST_F(DispatchParticipantsTest, ServerTextsAreLoggedOrShown)
{
    in('K', "Bidder ann logged in from the web");
    EXPECT_EQ(host.logLines, QStringList{"Bidder ann logged in from the web"});
    EXPECT_TRUE(host.popups.isEmpty());
    in('L', "The sale resumes at 2 pm");
    in('L', "Pick the lots popCWH");
    in('L', "Sorry your last bid (100) for lot 5 was late.");
    EXPECT_EQ(host.popups, QStringList{"LThe sale resumes at 2 pm"});
}

TEST_F(DispatchParticipantsTest, CannedMessagesFollowTheServersList)
{
    in('X', ".Welcome");
    in('X', "Lot 5 withdrawn");
    EXPECT_EQ(host.model.vtMess, (QStringList{".Welcome", "Lot 5 withdrawn"}));
    EXPECT_EQ(users->liMessages->countItems(), 2);
    EXPECT_EQ(users->liMessages->getSelectedIndex(), 1);
    EXPECT_EQ(usersHost.standard, QStringList{"Welcome"});

    in('Y', "never there"); // -1: the tab is left alone
    EXPECT_EQ(users->liMessages->countItems(), 2);
    in('Y', ".Welcome");
    EXPECT_EQ(host.model.vtMess, QStringList{"Lot 5 withdrawn"});
    EXPECT_EQ(users->liMessages->getItem(0), "Lot 5 withdrawn");

    in(0xA0, "one| two |three|");
    EXPECT_EQ(host.model.vtMess, (QStringList{"one", "two", "three"}));
    EXPECT_EQ(users->liMessages->countItems(), 3);
    EXPECT_EQ(users->liMessages->getItem(1), "two");
    in(0xA0, "four|^^^no|"); // refused by the model: the list stays as it was
    EXPECT_EQ(users->liMessages->countItems(), 3);

    in(0x93, "Line one|Line two|more|");
    EXPECT_EQ(host.model.bidderPermanentLine1, "Line one");
    EXPECT_EQ(host.model.bidderPermanentLine2, "Line two");
    EXPECT_EQ(host.model.vtBidderPermanentMessages, QStringList{"more"});
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(DispatchParticipantsTest, AWelcomeMessageJustAddedOffersToReachThoseLoggedIn)
{
    // Nobody logged in: nothing is asked, and the memory of the message is dropped.
    host.model.lastPlusMessageAdded = "+Hello";
    in('X', "+Hello");
    EXPECT_TRUE(host.popups.isEmpty());
    EXPECT_TRUE(host.model.lastPlusMessageAdded.isEmpty());

    in('u', "1||ann");
    host.model.lastPlusMessageAdded = "+Hello";
    in('X', "+Other"); // another auctioneer's message
    EXPECT_TRUE(host.popups.isEmpty());
    in('X', " +Hello ");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_EQ(host.popups[0],
              "M\nThe message you just added is:\nHello\n\nIt will be sent (as popup) to bidders when they "
              "login.\n\nNote that currently logged in bidders did not receive this message.\nDo you want to "
              "send them this message immediately?\n|Hello|");
    EXPECT_TRUE(host.model.lastPlusMessageAdded.isEmpty());
}

TEST_F(DispatchParticipantsTest, StartOfSellingAndBidsRefreshTheSendButtons)
{
    auto lot = host.addLot("12");
    in('u', "1||ann");
    EXPECT_FALSE(users->btLeaders->isEnabled());
    in(Opcodes::startSellingOneLot, "12");
    EXPECT_FALSE(users->btLeaders->isEnabled());
    in(Opcodes::highBidUpdate, "12|100.0|ann|110.0|10.0||");
    EXPECT_TRUE(users->btLeaders->isEnabled());
    EXPECT_EQ(lot->highBidder, "ann");
}
