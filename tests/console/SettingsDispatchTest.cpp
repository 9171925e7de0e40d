#include "DispatchFixture.h"

#include "../panels/SettingsFixture.h"
#include "IncMap.h"
#include "List2.h"
#include "List3.h"
#include "Opcodes.h"
#include "PS1.h"
#include "PS2.h"
#include "PS3.h"
#include "PanelControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The dispatcher's window with the settings panel built: the panel's own requests and the dispatcher's
// answers land in one record.
class SettingsDispatchHost : public FakeDispatchHost
{
public:
    SettingsDispatchHost() : FakeDispatchHost(true) {}

    FakeSettingsHost settingsHost{model};
    PanelSettings *settings = nullptr;

    PanelSettings *settingsPanel() override { return settings; }
    bool writeToServer(const QString &message) override
    {
        sent.append(message);
        return true;
    }
    void setGroupsSendMessageButtonState() override { calls.append("groups message button"); }
    void lotsTabChanged(char16_t code, const Lot *, int index) override
    {
        calls.append(QStringLiteral("lots tab %1 %2").arg(QChar(code)).arg(index));
    }
};

class SettingsDispatchTest : public testing::Test
{
protected:
    NbDecScope decimals{0};
    SettingsDispatchHost host;
    QWidget window;
    std::unique_ptr<PanelRing> ring;
    std::unique_ptr<PanelSettings> panel;
    std::unique_ptr<AuctioneerAppletDispatch> dispatch;

    void SetUp() override
    {
        host.model.incMap = std::make_shared<IncMap>();
        ASSERT_EQ(host.model.incMap->readIncMapTmpStr("0,95,5|100,990,10|1000,99000,500|", nullptr), "");
        host.model.incMap->copyTmpToPermanent();
        host.model.incMap->enableIncMap = true;
        host.model.incMap->useIncMap = true;
        auto lot = host.addLot("12", "Oak chair");
        lot->asking = "300.0";
        lot->askingInc = "10.0";
        host.model.currLotIdx = -1;
        window.resize(1024, 585);
        ring = std::make_unique<PanelRing>(&window, static_cast<RingHost &>(host), true, 585);
        host.panel = ring.get();
        panel = std::make_unique<PanelSettings>(&window, host.settingsHost, 525, 50, 494, 530);
        host.settings = panel.get();
        dispatch = std::make_unique<AuctioneerAppletDispatch>(host);
    }
    void in(char16_t code, const QString &text) { dispatch->processInput(code, text); }
    void clear()
    {
        host.calls.clear();
        host.popups.clear();
        host.sent.clear();
    }
    QStringList askings() const
    {
        QStringList out;
        for (int i = 0; i < 3; ++i)
            out.append(ring->panelControl->liAsking->getItem(i).simplified());
        return out;
    }
};

const QString settings13 =
    "200|Web|Room|no|yes|no|no|a@b.com|c@d.com|smtp.example.com|587|40|1.1 CHF,0.9 EUR,|";

} // namespace

TEST_F(SettingsDispatchTest, SettingsFromTheServerFillThePage)
{
    in(Opcodes::changeSettings, "AUC1|" + settings13);
    EXPECT_EQ(host.model.basePaddleNumberStr, "200");
    EXPECT_EQ(host.model.vtCurrencyName, (QStringList{"CHF", "EUR"}));
    EXPECT_EQ(panel->ps2->tfBasePaddleNumber->text(), "200");
    EXPECT_EQ(panel->ps2->tfOnSiteBidderAlias->text(), "Room");
    EXPECT_EQ(panel->ps2->cbCurrencies->count(), 2);
    EXPECT_EQ(host.popups, QStringList{"LSettings updated"}) << "this console saved them";

    clear();
    in(Opcodes::changeSettings, "auc2|" + QString(settings13).replace("Room", "Hall"));
    EXPECT_EQ(panel->ps2->tfOnSiteBidderAlias->text(), "Hall");
    EXPECT_TRUE(host.popups.isEmpty()) << "another auctioneer saved them";

    clear();
    panel->ps2->tfOnSiteBidderAlias->setText("typed");
    in(Opcodes::changeSettings, "auc1|200|Web|Room|no|yes|no|no|||||-5||");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.first().startsWith("LAn arror occured while receiving the auction data:"));
    EXPECT_EQ(host.model.onSiteBidderAlias, "Hall") << "a refused record changes nothing";
    EXPECT_EQ(panel->ps2->tfOnSiteBidderAlias->text(), "typed");
}

TEST_F(SettingsDispatchTest, LinksAndAudioVideoOptions)
{
    in(Opcodes::setLiveAudioLinkNo, "4");
    in(Opcodes::setLiveVideoLinkNo, "12");
    in(Opcodes::setAutoPlayAudioVideo, "true");
    in(Opcodes::setEnableAudioVideoForApprovedBidderOnly, "true");
    EXPECT_EQ(host.model.liveAudioLinkNo, "4");
    EXPECT_EQ(panel->ps1->lblCurrentAudioLinkNo->text(), "Current: Audio # 4");
    EXPECT_EQ(panel->ps1->lblCurrentVideoLinkNo->text(), "Current: Video #  2: 320x240");
    EXPECT_TRUE(panel->ps1->cbxAutoPlayAudioVideo->isChecked());
    EXPECT_TRUE(panel->ps1->cbxEnableAudioVideoForApprovedBidderOnly->isChecked());
    in(Opcodes::setAutoPlayAudioVideo, "no");
    EXPECT_FALSE(panel->ps1->cbxAutoPlayAudioVideo->isChecked());
    EXPECT_TRUE(host.sent.isEmpty());
}

TEST_F(SettingsDispatchTest, AuctioneersChatAndPeek)
{
    in(Opcodes::loggedInAuctioneerList, "auc1,One|auc2,Two|");
    EXPECT_EQ(panel->ps3->liAucs->count(), 2);
    in(Opcodes::chatMessage, "auc2|Lot 12 is withdrawn");
    EXPECT_EQ(panel->ps3->ta1->toPlainText(), "auc2:\nLot 12 is withdrawn\n\n");

    in(Opcodes::peekAuctioneers, "auc2");
    EXPECT_EQ(host.sent, QStringList{QChar(Opcodes::auctioneerIsThere) + QStringLiteral("auc2|auc1")});
    in(Opcodes::auctioneerIsThere, "auc2|auc1|One");
    EXPECT_EQ(panel->ps3->liAucs->item(0)->text(), "auc1            present One");

    clear();
    in(Opcodes::updateAuctioneersList, "4auc2|auc1,One|");
    EXPECT_EQ(panel->ps3->liAucs->item(1)->text(), "auc2            ABSENT  Two");
    ASSERT_EQ(host.model.vtAuctioneers.size(), 1);
    EXPECT_EQ(host.model.vtAuctioneers.first().auctioneername, "auc1");
    EXPECT_TRUE(host.has("groups message button"));

    clear();
    in(Opcodes::updateAuctioneersList, "|auc1,One|auc3,Three|");
    EXPECT_EQ(host.model.vtAuctioneers.size(), 2);
    EXPECT_EQ(panel->ps3->liAucs->item(1)->text(), "auc2            ABSENT  Two") << "no one went out";
}

TEST_F(SettingsDispatchTest, SecondLevelCodes)
{
    in(Opcodes::nextOP, "");
    in(Opcodes::nextOP, "zwhatever");
    EXPECT_TRUE(host.popups.isEmpty());

    in(Opcodes::nextOP, "a");
    EXPECT_EQ(
        host.popups,
        QStringList{"LOpcodes.changeUseIncMap received from server, invalid new value, must be yes or no."});
    EXPECT_TRUE(host.model.incMap->useIncMap);
    clear();
    in(Opcodes::nextOP, "aNO");
    EXPECT_FALSE(host.model.incMap->useIncMap);
    EXPECT_TRUE(host.has("lots tab o -1"));

    clear();
    in(Opcodes::nextOP, "bauc1|1.2 CHF,0.9 EUR,1.0 USD,");
    EXPECT_EQ(host.model.vtCurrencyName, (QStringList{"CHF", "EUR", "USD"}));
    EXPECT_EQ(panel->ps2->cbCurrencies->count(), 3);
    EXPECT_EQ(host.popups, QStringList{"LCurrencies/Exchange Rates updated."});

    clear();
    in(Opcodes::nextOP, "bauc2|1.2 CHF,bad,");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.first().startsWith("LOpcodes.currenciesUpdate received from server. "));
    EXPECT_EQ(host.model.vtCurrencyName.size(), 3);
}

TEST_F(SettingsDispatchTest, NewIncrementTableIsUsedByTheRingAtOnce)
{
    host.model.currLotIdx = 0;
    ring->displayCurrentLot(Opcodes::startSellingOneLot, ' ');
    EXPECT_EQ(askings(), (QStringList{"300", "310", "320"}));

    in(Opcodes::setNewIncMap, "0, 95, 5|100, 950, 50|1000, 99000, 500|");
    EXPECT_EQ(host.model.incMap->toVal, (QVector<double>{95, 950, 99000}));
    EXPECT_EQ(askings(), (QStringList{"300", "350", "400"}));

    in(Opcodes::setNewIncMap, "0, 95, 5|100, 990, 7|");
    ASSERT_EQ(host.popups.size(), 1);
    EXPECT_TRUE(host.popups.first().startsWith("LInvalid entry in increment table: "));
    EXPECT_EQ(host.model.incMap->toVal, (QVector<double>{95, 950, 99000})) << "the table in use stays";
}

TEST_F(SettingsDispatchTest, EndOfTheAuctionTurnsEndOffAndResetOn)
{
    host.settingsHost.demo = true;
    panel = std::make_unique<PanelSettings>(&window, host.settingsHost, 525, 50, 494, 530);
    host.settings = panel.get();
    panel->ps1->setButtonsState();
    EXPECT_TRUE(panel->ps1->btEndAuction->isEnabled());
    in(Opcodes::auctionFinish, "");
    EXPECT_FALSE(panel->ps1->btEndAuction->isEnabled());
    EXPECT_TRUE(panel->ps1->btReset->isEnabled());
    EXPECT_TRUE(host.has("groups message button"));
    EXPECT_TRUE(host.has("timed box off"));
}
