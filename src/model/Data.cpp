#include "Data.h"

#include <QDateTime>

Data::Data(bool isAuctioneer, bool isApplicationAuctioneer, bool useOffers, bool isNumericBidder)
    : isAuctioneer(isAuctioneer), isApplicationAuctioneer(isApplicationAuctioneer), useOffers(useOffers),
      isNumericBidder(isNumericBidder), lastBidTime(QDateTime::currentMSecsSinceEpoch())
{}

Data::~Data() = default;
