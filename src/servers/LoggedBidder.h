#pragma once

#include <QString>
#include <memory>

class DataSGOS;
class ServerConnection;

// One bidder logged in through the relay, kept in the relay's tables by upper-cased name and output side.
class LoggedBidder
{
public:
    QString threadName;
    std::shared_ptr<DataSGOS> os;
    QString bidderName;
    QString bridgeAuctioneer;
    std::weak_ptr<ServerConnection> bidderServerConnection;
    // The client's address and port (21 characters), three blanks and the login time.
    QString connData;
    QString localeStr = QStringLiteral("en_US");
    QString bidderLoginDateTime;
    QString auctionStateSentDateTime;
    QString bidderReadyDateTime;
    bool bidderInBatch = false;

    QString upperName() const { return bidderName.toUpper(); }
};
