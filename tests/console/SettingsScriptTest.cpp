#include "SettingsScript.h"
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

// The test auction server's settings side over a small sale: lot 1, the auctioneers auc1 and clerk1.
struct SettingsScriptTest : ::testing::Test
{
    std::shared_ptr<RingScript> ring = std::make_shared<RingScript>("auc1");
    SettingsScript script{"auc1", ring};

    SettingsScriptTest()
    {
        AuctionStateBuilder b;
        b.lots.append(AuctionStateBuilder::LotDesc::make("1", "Chair"));
        b.currLotIdx = "-1";
        b.auctioneersList = "clerk1,Sale Clerk|auc1,Auctioneer One|";
        ring->loadState(b);
        script.loadState(b);
    }
    // The state the server would send now, read back into a model.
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
};

const QString fields13 = "150|Web|Room|yes|no|no|no|||||30|0.9 EUR,|";

} // namespace

TEST_F(SettingsScriptTest, SettingsAndLinksAreEchoedAndKeptForTheNextState)
{
    EXPECT_EQ(script.answer(code(Opcodes::changeSettings) + fields13),
              QStringList{code(Opcodes::changeSettings) + "auc1|" + fields13});
    EXPECT_EQ(script.answer(code(Opcodes::setLiveAudioLinkNo) + "3"),
              QStringList{code(Opcodes::setLiveAudioLinkNo) + "3"});
    EXPECT_EQ(script.answer(code(Opcodes::setAutoPlayAudioVideo) + "true"),
              QStringList{code(Opcodes::setAutoPlayAudioVideo) + "true"});
    // A record that is not thirteen fields, or a link out of range, is not taken.
    for (const QString bad :
         {"150|Web|", "150|Web|Room|yes|no|no|no|||||30|0.9 EUR,", "1|2|3|4|5|6|7|8|9|10|11|12|13|14|"})
        EXPECT_EQ(script.answer(code(Opcodes::changeSettings) + bad), QStringList()) << bad.toStdString();
    EXPECT_EQ(script.answer(code(Opcodes::setLiveAudioLinkNo) + "31"), QStringList());
    EXPECT_EQ(script.answer(code(Opcodes::setAutoPlayAudioVideo) + "maybe"), QStringList());

    const std::unique_ptr<Data> d = stateNow();
    EXPECT_EQ(d->basePaddleNumberStr, "150");
    EXPECT_EQ(d->onSiteBidderAlias, "Room");
    EXPECT_EQ(d->maxusr, 30);
    EXPECT_EQ(d->vtCurrencyName, QStringList{"EUR"});
    EXPECT_EQ(d->liveAudioLinkNo, "3");
    EXPECT_TRUE(d->autoPlayAudioVideo);
    ASSERT_EQ(d->vtAuctioneers.size(), 2);
    EXPECT_EQ(d->vtAuctioneers.at(0).auctioneername, "auc1") << "this console's auctioneer first";
}

TEST_F(SettingsScriptTest, ChatPeeksAndWhatIsNotTheSettingsPanels)
{
    const QString line = code(Opcodes::chatMessage) + "auc1|Hi";
    EXPECT_EQ(script.answer(code(Opcodes::forwardToAuctioneer) + line), QStringList{line});
    EXPECT_EQ(script.chat(), QStringList{"auc1|Hi"});
    EXPECT_EQ(script.answer(code(Opcodes::peekAuctioneers) + "auc1"),
              (QStringList{code(Opcodes::peekAuctioneers) + "auc1",
                           code(Opcodes::auctioneerIsThere) + "auc1|clerk1|Sale Clerk"}));
    EXPECT_EQ(script.answer(code(Opcodes::auctioneerIsThere) + "auc1|auc1"),
              QStringList{code(Opcodes::auctioneerIsThere) + "auc1|auc1|Auctioneer One"});
    EXPECT_EQ(script.loggedInAuctioneerList(),
              code(Opcodes::loggedInAuctioneerList) + "auc1,Auctioneer One|clerk1,Sale Clerk|");

    EXPECT_FALSE(script.answer(code(Opcodes::forwardToAuctioneer) + code(0x92) + "x"));
    EXPECT_FALSE(script.answer("712"));
    EXPECT_FALSE(script.answer(""));
}

TEST_F(SettingsScriptTest, IncrementTableAndResetGoToTheSale)
{
    EXPECT_EQ(script.answer(code(Opcodes::setNewIncMap) + "0, 45, 5|50, 950, 50|"),
              QStringList{code(Opcodes::setNewIncMap) + "0, 45, 5|50, 950, 50|"});
    const QStringList refused = script.answer(code(Opcodes::setNewIncMap) + "0, 45, 7|").value();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().startsWith("LInvalid entry in increment table: "));
    EXPECT_EQ(stateNow()->incMap->toVal, (QVector<double>{45, 950}));

    EXPECT_EQ(script.answer("c"), QStringList{"LYou must first end the Auction."});
    ASSERT_EQ(ring->answer("71"), QStringList{"71"});
    ASSERT_EQ(ring->answer("b"), QStringList{"b"});
    EXPECT_EQ(stateNow()->currLotIdx, -2);
    const QStringList reset = script.answer("c").value();
    ASSERT_EQ(reset.size(), 1);
    EXPECT_TRUE(reset.first().startsWith("c"));
    EXPECT_EQ(stateNow()->currLotIdx, -1);
    EXPECT_EQ(script.answer(code(Opcodes::auctioneerReport) + "auc1|"),
              QStringList{code(Opcodes::auctioneerReport) + SettingsScript::bidsReportPage});
}
