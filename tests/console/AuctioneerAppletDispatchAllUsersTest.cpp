#include "../panels/AllUsersFixture.h"
#include "DispatchFixture.h"

#include "ListSS.h"
#include "Opcodes.h"
#include "PanelAllUsers.h"
#include "PanelUsers.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// The dispatcher's host with a real All Users tab and ring over one model; the tab's own requests and popups
// land in the same record as the dispatcher's.
class AllUsersDispatchHost : public FakeDispatchHost, public AllUsersHost
{
public:
    PanelAllUsers *tab = nullptr;
    bool remAuth = false;

    Data &data() override { return model; }
    bool writeToServer(const QString &message) override { return FakeDispatchHost::writeToServer(message); }
    void popDialog(const QString &text) override { popups.append(text); }
    bool isViewerShown() const override { return false; }
    QColor colorMainBG() const override { return Qt::white; }
    QColor colorMainFG() const override { return Qt::black; }
    bool useCreditLimit() const override { return true; }
    bool showBidOnBehalf() const override { return true; }
    QString participantRow(const BidderData &record) const override
    {
        return PanelUsers::buildListItem(record);
    }
    void openBidderStatusDialog() override {}

    PanelAllUsers *allUsers() override { return tab; }
    bool remAuthEnabled() const override { return remAuth; }
    void updatePanelAllUsersDisplay(char16_t code) override
    {
        calls.append(QStringLiteral("all users display %1").arg(int(code), 0, 16));
    }
    void participantsBidderUpdated(int regIndex) override
    {
        calls.append(QStringLiteral("participants %1").arg(regIndex));
    }
    void lotsTabOffersChanged(const QStringList &bidders) override
    {
        calls.append(QStringLiteral("lots offers ") + bidders.join(','));
    }
    void remAuthIgnoreChanged(bool ignore) override { calls.append(QStringLiteral("ignore %1").arg(ignore)); }
};

// Registered bidders bob, dave and erin, all approved; lot 12 open with an offer from dave.
class AllUsersDispatchTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    AllUsersDispatchHost host;
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::unique_ptr<PanelAllUsers> tab;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;

    void SetUp() override
    {
        host.model.hasRegBidderList = true;
        for (const char *name : {"bob", "dave", "erin"})
            host.model.addRegBidder(bidderRecord(QLatin1String(name)));
        auto lot = host.addLot("12", "Oak chair");
        lot->addOffer(QStringLiteral("dave"), 120, 1, QStringLiteral("yes"), 1);
        host.open("12");
        window.resize(1024, 585);
        ring = std::make_unique<PanelRing>(&window, static_cast<RingHost &>(host), true, 585);
        host.panel = ring.get();
        tab = std::make_unique<PanelAllUsers>(&window, static_cast<AllUsersHost &>(host), 525, 50, 494, 530);
        tab->fillRegUsersList();
        host.tab = tab.get();
        dispatch = std::make_unique<AuctioneerAppletDispatch>(static_cast<DispatchHost &>(host));
    }
    void in(char16_t code, const QString &text) { dispatch->processInput(code, text); }
    QStringList modelNames() const
    {
        QStringList out;
        for (const auto &b : std::as_const(host.model.vtRegBidders))
            out.append(b->biddername);
        return out;
    }
    void clear()
    {
        host.calls.clear();
        host.popups.clear();
    }
};

} // namespace

TEST_F(AllUsersDispatchTest, NewRegisteredBidderGetsOneRowAndTheCount)
{
    tab->liRegBidders->select(1); // dave
    in(Opcodes::addRegBidder, bidderRecord("carol"));
    EXPECT_EQ(tab->regBidderNames(), QStringList({"bob", "carol", "dave", "erin"}));
    EXPECT_EQ(tab->getSelectedRegUser()->biddername, "dave");
    EXPECT_EQ(tab->lblNbRegBidders->text(), "4 registered users");
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(AllUsersDispatchTest, ABidderRegisteredAgainKeepsOneRowEqualToTheModel)
{
    tab->liRegBidders->select(1);
    in(Opcodes::addRegBidder, bidderRecord("DAVE", "G", "5000"));
    EXPECT_EQ(host.model.vtRegBidders.size(), 3);
    EXPECT_EQ(tab->regBidderNames(), modelNames());
    EXPECT_EQ(tab->liRegBidders->countItems(), 3);
    EXPECT_EQ(tab->getSelectedRegUser()->status, "G");
    EXPECT_EQ(tab->lblCreditLimitAmount->text(), "5,000");
    EXPECT_TRUE(host.has("participants 1"));
    // An unreadable record changes nothing and says so.
    clear();
    in(Opcodes::addRegBidder, QStringLiteral("broken|record|"));
    EXPECT_EQ(host.popups, QStringList({"LAn error occured while trying to add a new registered user."}));
    EXPECT_EQ(tab->liRegBidders->countItems(), 3);
}

TEST_F(AllUsersDispatchTest, UpdatedRecordReplacesItsRowAndRefreshesTheOffersWhenTheStatusChanges)
{
    tab->liRegBidders->select(1);
    in(Opcodes::updateRegBidder, bidderRecord("dave", "A", "2147483647", "0.0", "44"));
    EXPECT_EQ(tab->lblCurrentPaddleNumber->text(), "44");
    EXPECT_TRUE(host.has("participants 1"));
    EXPECT_EQ(host.countPrefix("lots offers"), 0); // same status: the offers stay as they are
    clear();
    in(Opcodes::updateRegBidder, bidderRecord("dave", "I"));
    EXPECT_EQ(tab->liRegBidders->getItem(1).mid(13, 1), "I");
    EXPECT_TRUE(tab->cbxUserIgnore->isChecked());
    EXPECT_TRUE(host.has("lots offers dave"));
}

TEST_F(AllUsersDispatchTest, UpdateOfAnUnknownBidderIsSilentOnlyUnderRemoteAuthentication)
{
    struct Case
    {
        bool remAuth, ignore, popup;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    for (const Case &c : cases) {
        clear();
        host.remAuth = c.remAuth;
        host.model.remAuthEnabledIgnore = c.ignore;
        in(Opcodes::updateRegBidder, bidderRecord("nobody"));
        EXPECT_EQ(host.popups.size(), c.popup ? 1 : 0) << c.remAuth << c.ignore;
        if (c.popup) {
            EXPECT_EQ(host.popups.at(0),
                      "LAn error occured while trying to update data for registered user.");
        }
        EXPECT_EQ(host.countPrefix("participants"), 0);
    }
}

TEST_F(AllUsersDispatchTest, BulkStatusChangesEveryNamedBidderAndShowsTheServersNote)
{
    tab->liRegBidders->select(2);
    in(Opcodes::changeBidderStatusBulk, QStringLiteral("auc2|Done by auc2|bob,G|erin,I|ghost,A|"));
    EXPECT_EQ(host.model.getBidderData("bob")->status, "G");
    EXPECT_EQ(host.model.getBidderData("erin")->status, "I");
    EXPECT_EQ(tab->liRegBidders->getItem(0).mid(13, 1), "G");
    EXPECT_TRUE(tab->cbxUserIgnore->isChecked()); // erin is the one shown
    EXPECT_EQ(host.popups, QStringList({"LDone by auc2"}));
    EXPECT_TRUE(host.has("participants 0"));
    EXPECT_TRUE(host.has("participants 2"));
    EXPECT_TRUE(host.has("lots offers "));
}

TEST_F(AllUsersDispatchTest, ApprovalOfPendingLoginsNeedsBothFields)
{
    struct Case
    {
        const char *text;
        bool approve, ifCC, error;
    } cases[] = {
        {"true|true|", true, true, false},
        {" TRUE |false|", true, false, false},
        {"no|true|", false, false, false},
        {"true|", true, true, true},
        {"", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        clear();
        host.model.isApproveFuturePending = true;
        host.model.isApproveFuturePendingIfCC = true;
        in(Opcodes::setApproveLoginsIfPending, QLatin1String(c.text));
        EXPECT_EQ(host.model.isApproveFuturePending, c.approve);
        EXPECT_EQ(host.model.isApproveFuturePendingIfCC, c.ifCC);
        EXPECT_EQ(host.popups,
                  c.error ? QStringList({"LError setting ApproveLoginsIfPending, received string is null."})
                          : QStringList());
    }
}

TEST_F(AllUsersDispatchTest, ReportsOpenTheirPageOrSayWhatWentWrong)
{
    struct Case
    {
        char16_t code;
        const char *text;
        const char *popup;
        const char *page;
    } cases[] = {
        {Opcodes::bidderReport, "",
         "LBidder report: error in data received from server, no html file name received.", nullptr},
        {Opcodes::auctioneerReport, "",
         "LAuctioneer report: error in data received from server, no html file name received.", nullptr},
        {Opcodes::biddersInfoReport, " ",
         "LBidders Info Report: error in data received from server, no html file name received.", nullptr},
        {Opcodes::bidderReport, "*No such bidder", "LNo such bidder", nullptr},
        {Opcodes::biddersInfoReport, "info_17.htm", nullptr, "doc lots/info_17.htm?RESIZE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        clear();
        in(c.code, QLatin1String(c.text));
        EXPECT_EQ(host.popups, c.popup ? QStringList({QLatin1String(c.popup)}) : QStringList());
        EXPECT_EQ(host.countPrefix("doc "), c.page ? 1 : 0);
        if (c.page) {
            EXPECT_TRUE(host.has(QLatin1String(c.page)));
        }
    }
}

TEST_F(AllUsersDispatchTest, IgnoreRemoteAuthenticationOnlyWithRemoteAuthentication)
{
    in(Opcodes::setValueRemAuthEnabledIgnore, QStringLiteral("yes"));
    EXPECT_FALSE(host.model.remAuthEnabledIgnore);
    EXPECT_EQ(host.countPrefix("all users display"), 0);
    host.remAuth = true;
    in(Opcodes::setValueRemAuthEnabledIgnore, QStringLiteral("YES"));
    EXPECT_TRUE(host.model.remAuthEnabledIgnore);
    EXPECT_TRUE(host.has("all users display 9a"));
    EXPECT_TRUE(host.has("ignore 1"));
    in(Opcodes::setValueRemAuthEnabledIgnore, QStringLiteral("no"));
    EXPECT_FALSE(host.model.remAuthEnabledIgnore);
}

TEST_F(AllUsersDispatchTest, SuggestionToIgnoreRemoteAuthenticationAtMostEveryTwoMinutes)
{
    host.remAuth = true;
    const QString shown = QChar(0xB8) + QStringLiteral("Authentication site down");
    in(Opcodes::shouldSwitchToRemAuthEnabledIgnore, QStringLiteral("Authentication site down"));
    host.now += 100000;
    in(Opcodes::shouldSwitchToRemAuthEnabledIgnore, QStringLiteral("Authentication site down"));
    EXPECT_EQ(host.popups, QStringList({shown}));
    host.now += 30000; // 130 s after the first
    in(Opcodes::shouldSwitchToRemAuthEnabledIgnore, QStringLiteral("Authentication site down"));
    EXPECT_EQ(host.popups, QStringList({shown, shown}));
    host.remAuth = false;
    host.now += 200000;
    in(Opcodes::shouldSwitchToRemAuthEnabledIgnore, QStringLiteral("Authentication site down"));
    EXPECT_EQ(host.popups.size(), 2);
}

TEST_F(AllUsersDispatchTest, OnBehalfBiddersGetOneRowEachAndUnknownNamesChangeNothing)
{
    in(Opcodes::addOnBehalf, QStringLiteral("kate"));
    in(Opcodes::addOnBehalf, QStringLiteral(" joe "));
    in(Opcodes::addOnBehalf, QStringLiteral("KATE")); // listed already
    in(Opcodes::addOnBehalf, QStringLiteral("  "));
    EXPECT_EQ(tab->onBehalfNames(), QStringList({"joe", "kate"}));
    EXPECT_EQ(host.model.vtOBBidders, QStringList({"joe", "kate"}));
    EXPECT_EQ(ring->cbBiddersBehalf->count(), 2);
    in(Opcodes::delOnBehalf, QStringLiteral("nobody"));
    EXPECT_EQ(tab->liOnBehalf->countItems(), 2);
    in(Opcodes::delOnBehalf, QStringLiteral("Joe"));
    EXPECT_EQ(tab->onBehalfNames(), QStringList({"kate"}));
    EXPECT_EQ(ring->cbBiddersBehalf->count(), 1);
    EXPECT_TRUE(host.popups.isEmpty());
}

TEST_F(AllUsersDispatchTest, FullRedisplayRefillsTheAllUsersTab)
{
    in(Opcodes::auctionState2, QString());
    EXPECT_TRUE(host.has("all users display 74"));
}
