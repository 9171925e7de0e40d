#pragma once

#include "AuctionStateBuilder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class RingScript;

// The server's side of the registered bidders for the test auction server: their records (password, status,
// credit limit, paddle), the on-behalf list, and the answers to the requests of the All Users tab, the bidder
// status dialog and the credit-limit confirmation as the auction server gives them. Every change is answered
// with the message that tells the consoles of it ('R' with the new record, '9', 'Z', 0xC9, 0xCA...).
// Thread-safe: the server's session thread and the caller may use it.
class AllUsersScript
{
public:
    explicit AllUsersScript(QString auctioneerName = QStringLiteral("auc1"),
                            QString auctioneerPassword = QStringLiteral("secret1"));

    // The ring script that holds the lots and the buyers' totals: credit limits and undone sales reach it.
    void setRing(std::shared_ptr<RingScript> ring);
    // A registered bidder (in the ring script too, with the record's credit limit, when one is set).
    void addBidder(const AuctionStateBuilder::BidderDesc &bidder);
    void addOnBehalf(const QString &name);

    // The registered bidders in name order and the on-behalf names, as the Auction State lists them.
    QList<AuctionStateBuilder::BidderDesc> bidders() const;
    QStringList onBehalf() const;
    // Puts both lists into a state description.
    void fill(AuctionStateBuilder &state) const;

    // 'z' for a bidder who registers now (also entered here).
    QString registerBidder(const AuctionStateBuilder::BidderDesc &bidder);
    // The messages the server sends back for one request of the console (none when it is not one of these).
    QStringList answer(const QString &request);
    // The requests this script answers.
    static bool handles(char16_t code);

    std::optional<AuctionStateBuilder::BidderDesc> bidder(const QString &name) const;

private:
    QString updated(const AuctionStateBuilder::BidderDesc &b) const;
    bool auctioneerOk(const QString &name, const QString &password) const;

    mutable std::mutex mutex;
    QString auctioneer;
    QString auctioneerPassword;
    std::shared_ptr<RingScript> ring;
    QHash<QString, AuctionStateBuilder::BidderDesc> records; // upper-cased login name
    QStringList behalf;
};
