#pragma once

#include "AuctionStateBuilder.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class RingScript;

// The server's side of the Lots tab for the test auction server: answers the requests that the ring's
// script does not (the lot page's data, the quantity-choice setting, undoing a lot's status or its last
// bid, deleting an offer) as the auction server would, on the lot state that the ring's script keeps.
// Thread-safe.
class LotsScript
{
public:
    LotsScript(std::shared_ptr<RingScript> ring, QString auctioneerName = QStringLiteral("auc1"));
    // The ring's script, when it is made after this one (before the server answers anything).
    void setRing(std::shared_ptr<RingScript> ringScript) { ring = std::move(ringScript); }

    // What the lot page's answer tells of a lot (the ring's script keeps its amounts and state).
    void addLot(const AuctionStateBuilder::LotDesc &lot);

    // The messages the server sends back for one request (none when it is not one of these).
    QStringList answer(const QString &request);
    // The requests this script answers (the undo and offer requests are the ring script's).
    static bool handles(char16_t code);

private:
    std::shared_ptr<RingScript> ring;
    QString auctioneer;
    std::mutex mutex;
    QHash<QString, AuctionStateBuilder::LotDesc> lots; // upper-cased lot number
};
