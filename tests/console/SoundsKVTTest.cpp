#include "SoundsKVT.h"
#include "SunAudioFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A Sun audio file of n samples of a ramp.
QByteArray auFile(int n)
{
    return SunAudioFixture::make(n, [](int i) { return qint16(i); });
}

} // namespace

TEST(SoundsKVT, DecodesSunAudio)
{
    QAudioFormat f;
    QByteArray pcm;
    QString error;
    ASSERT_TRUE(SoundsKVT::decode(auFile(400), f, pcm, error)) << error.toStdString();
    EXPECT_EQ(f.sampleRate(), 8000);
    EXPECT_EQ(f.channelCount(), 1);
    EXPECT_EQ(pcm.size(), 800);
    EXPECT_FALSE(SoundsKVT::decode(QByteArray("not a sound at all"), f, pcm, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(SoundsKVT::decode(QByteArray(), f, pcm, error));
}

TEST(SoundsKVT, NamesAreLookedUpWithoutCase)
{
    SoundsKVT sounds("http://127.0.0.1:1/");
    EXPECT_EQ(sounds.loadSoundData("bid", auFile(100)), "");
    EXPECT_EQ(sounds.playSound("Bid"), "");
    EXPECT_EQ(sounds.playLoopSound("BID"), "");
    EXPECT_EQ(sounds.stopSound("bId"), "");
    EXPECT_EQ(sounds.stopSound("gong"), "Cannot stop sound gong, it cannot be found.");
    EXPECT_EQ(sounds.playSound("gong"), "Cannot play sound gong, it cannot be found.");
    EXPECT_EQ(sounds.playLoopSound("gong"), "Cannot play loop sound gong, it cannot be found.");
    // A clip that cannot be decoded is kept and plays nothing.
    EXPECT_NE(sounds.loadSoundData("broken", QByteArray("xx")), "");
    EXPECT_EQ(sounds.playSound("broken"), "");
    EXPECT_FALSE(sounds.isPlayable("broken"));
    QCoreApplication::processEvents(); // run the queued plays: no device here, so nothing is played
}

TEST(SoundsKVT, RefusesAnAddressThatIsNotOne)
{
    SoundsKVT bad("not a url ");
    EXPECT_TRUE(
        bad.loadSound("bid", "bid.au").startsWith("Error loading sound not a url auctioneer/sounds/bid.au "));
    EXPECT_EQ(bad.playSound("bid"), "Cannot play sound bid, it cannot be found.");
    SoundsKVT unreachable("http://127.0.0.1:1/");
    EXPECT_EQ(unreachable.loadSound("bid", "bid.au"), "");
    unreachable.waitForLoads();
    EXPECT_FALSE(unreachable.isPlayable("bid"));
}
