#include "Opcodes.h"
#include "Const.h"
#include "UTFFrame.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Opcodes, CodesKeepTheirWireValues)
{
    struct Case
    {
        char16_t code;
        int value;
    };
    const Case cases[] = {
        {Opcodes::deleteOffer, 0x21},    {Opcodes::echoMe, 0x2D},
        {Opcodes::NoOp, 0x30},           {Opcodes::lotSOLD, 0x38},
        {Opcodes::lotPASS, 0x61},        {Opcodes::changeUseIncMap, 0x61},
        {Opcodes::auctionFinish, 0x62},  {Opcodes::currenciesUpdate, 0x62},
        {Opcodes::resetData, 0x63},      {Opcodes::Stop, 0x6E},
        {Opcodes::nextOP, 0x6F},         {Opcodes::getAuctionState, 0x73},
        {Opcodes::auctionState, 0x74},   {Opcodes::removeLot, 0x7E},
        {Opcodes::placeOffer, 0x81},     {Opcodes::remoteBidderFlag, 0x9E},
        {Opcodes::arrayOfStrings, 0xA8}, {Opcodes::arrayItem, 0xA9},
        {Opcodes::auctionState2, 0xAA},  {Opcodes::TestNIOFW, 0xD7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(int(c.code), c.value);
}

TEST(Opcodes, EveryCodeIsOneUnitAndHighCodesTakeTwoBytes)
{
    const char16_t all[] = {
#define X(name) Opcodes::name,
#include "OpcodesList.inc"
#undef X
    };
    EXPECT_EQ(std::size(all), 164u);
    std::set<char16_t> distinct(std::begin(all), std::end(all));
    EXPECT_EQ(distinct.size(), 162u) << "only 0x61 and 0x62 carry two names";
    for (char16_t c : all) {
        EXPECT_GE(int(c), 0x21);
        EXPECT_LE(int(c), 0xD7);
        const QString message = Opcodes::code(c) + QStringLiteral("data|");
        EXPECT_EQ(message.size(), 6);
        EXPECT_EQ(UTFFrame::encodedLength(Opcodes::code(c)), c > 0x7F ? 2 : 1);
    }
}

TEST(Opcodes, DelimitersMarkersAndFixedTexts)
{
    EXPECT_EQ(Opcodes::Delimiter, "|");
    EXPECT_EQ(Opcodes::Delimiter2, ",");
    EXPECT_EQ(Opcodes::Delimiter3, "!");
    EXPECT_EQ(Opcodes::Delimiter4, "[#]");
    EXPECT_EQ(Opcodes::IOERROR, "*");
    EXPECT_EQ(Opcodes::IMAGEREADY, 44523);
    EXPECT_EQ(Opcodes::noSaleToWinner, "NO_SALE_TO_WINNER");
    EXPECT_EQ(Opcodes::noSaleToWinnerAndMakeGuest, "NO_SALE_TO_WINNER_AND_MAKE_GUEST");
    EXPECT_EQ(Opcodes::replaceThisByRealName, "[AUC REAL NAME HERE]");
    EXPECT_EQ(Const::STATUS_SOLD_COND, "(SOLD)");
    EXPECT_EQ(Const::BIDDER_ONSITE, "On Site");
    EXPECT_EQ(Const::bidderVer, "2.05");
}

} // namespace
