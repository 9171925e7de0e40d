#pragma once

#include <QString>

// One logged-in auctioneer.
class AuctioneerInfo
{
public:
    QString auctioneername;
    QString realName;
};
