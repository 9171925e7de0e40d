#pragma once

#include "AuctionStateBuilder.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

// The server's side of the Participants tab for the test auction server: it logs simulated bidders in
// and out, sends texts as the server and other auctioneers do, and answers the tab's requests as the auction
// server would (records updated and handed back, the canned and permanent message lists kept and echoed,
// guest logins switched, bidders answering questions). Thread-safe: the session thread and a simulation
// timer may call it.
class UsersScript
{
public:
    explicit UsersScript(QString auctioneerName = QStringLiteral("auc1"));

    // The registered bidders, as the Auction State lists them, and the canned messages.
    void addBidder(const AuctionStateBuilder::BidderDesc &bidder);
    void setMessages(const QStringList &messages);
    // The bidders the Auction State lists as logged in.
    void setLoggedIn(const QStringList &names);
    // The sample auction's audience: the given Internet bidders and a few more people, some logged in, and
    // the canned messages; written into the state and kept here.
    void describeSampleAudience(AuctionStateBuilder &state, const QStringList &internetBidders);

    // 'u' for a bidder logging in ("" when he is already in), 'v' for bidders logging out (those not in
    // are left out; "" when none is left).
    QString login(const QString &name);
    QString logout(const QStringList &names);
    QStringList loggedIn() const;
    QStringList messages() const;
    AuctionStateBuilder::BidderDesc bidder(const QString &name) const;

    // The messages the server sends back for one request of the console (none when it is not the tab's).
    QStringList answer(const QString &request);
    // The requests this script answers.
    static bool handles(char16_t code);

    // One step of the simulated audience, chosen by the number given: a login, a logout, a text from the
    // server or a question from another auctioneer.
    QStringList simulate(unsigned choice);

    static QString decimal(qint64 n);

private:
    QString bidderOutLocked(const QStringList &names);

    mutable std::mutex mutex;
    QString auctioneer;
    QList<AuctionStateBuilder::BidderDesc> registered;
    QHash<QString, int> byName; // upper-cased name -> index in registered
    QStringList in;             // logged in, in login order
    QStringList canned;
    QString permanent;
    bool guestsAllowed = true;
};
