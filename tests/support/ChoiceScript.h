#pragma once

#include "AuctionStateBuilder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class GroupsScript;
class RingScript;

// The server's side of choice lots and quantity-choice lots for the test auction server: it declares and
// replaces winners, takes the floor winner's quantity, the Multi-Buyers switch and the quantity-choice
// setting, and makes the sales (to the winner alone or to several buyers at the same price), splitting
// groups and lots as the auction server does, on the lots the ring's script and the groups the groups'
// script keep. It also plays what reaches the server from the bidders' screens: the winner's choice of
// lots or quantity, and the interest of other Internet bidders. Every frame it is handed and every frame it
// sends are recorded. Thread-safe: the server's session thread and a test or timer thread may call it; the
// frames it sends leave while its state is locked, so they go out in the order the state changed.
class ChoiceScript
{
public:
    // Writes frames to the console; false when they could not be written.
    using Sender = std::function<bool(const QStringList &)>;
    // Sends the Auction State as it stands now to the console; false when it could not be written.
    using StateResender = std::function<bool()>;

    ChoiceScript(std::shared_ptr<RingScript> ring, std::shared_ptr<GroupsScript> groups,
                 QString auctioneerName = QStringLiteral("auc1"));
    // The other scripts, when they are made after this one (before the server answers anything).
    void setScripts(std::shared_ptr<RingScript> ring, std::shared_ptr<GroupsScript> groups);
    // The undo requests carry the auctioneer's password: without one set, any password is accepted.
    void setAuctioneerPassword(const QString &password);
    // Where played frames go and how the state is resent (TestAuctionServer::setChoiceScript sets both).
    void setSender(Sender send);
    void setStateResender(StateResender resend);

    // The winners, choices, quantity-choice settings and the Multi-Buyers switch that a state records.
    void loadState(const AuctionStateBuilder &state);
    // Writes them as they stand into a state about to be sent (after the groups' script wrote the groups).
    void applyTo(AuctionStateBuilder &state) const;

    // The messages the server sends back for one request (none when it refuses it silently or it is not one
    // of these); the request is recorded.
    QStringList answer(const QString &request);
    // The same, sent with send while the state is locked.
    void answerAndSend(const QString &request, const Sender &send);
    static bool handles(char16_t code);
    // What the server's other scripts answered: a pass, an undone bid, or a lot action that passes, removes
    // or clears the bids of lots ends the winners declared on them, as it does on the console.
    void noteAnswers(const QStringList &frames);

    // ---- what the bidders' screens send, played on demand ----
    // Each sends its frames through the sender (when one is set) and returns them; none when the server
    // would not send them (no winner declared, a lot outside the group, a quantity out of range...).
    // The Internet winner of the choice lot headed by headLotNo chooses these lots: 0x8C
    // head|bid|winner|lots|.
    QStringList winnerChooses(const QString &headLotNo, const QStringList &lots);
    // The Internet winner of a quantity-choice lot chooses a quantity: 0xC3 lot|quantity|.
    QStringList winnerChoosesQty(const QString &lotNo, double qty);
    // An Internet bidder would take qty (lots of a choice lot, units of a quantity-choice lot) at the winning
    // price: 0xBE lot|bidder|qty|, for the lot being sold unless lotNo is given. The text goes as given (a
    // name of 12 characters, a quantity of "2.5"); refused only for an empty name or one holding "|", or a
    // lot without a winner.
    QStringList internetInterest(const QString &bidder, const QString &qty, const QString &lotNo = QString());
    // The next step the bidders' screens take for the lot being sold once its winner is declared (other
    // bidders' interest, then the Internet winner's choice, then more interest), for the sample server's
    // timer; choice varies the quantities. None when nothing is left to play.
    QStringList playNext(quint32 choice);

    // ---- what happened ----
    QStringList requests() const; // every request handed to this script, in order
    QStringList sent() const;     // every frame it answered or played, in order
    // How often a request made the server send the Auction State again (an undone winner).
    int statesResent() const;
    // Waits until a request satisfies pred; answers it, or "" when the time ran out.
    QString waitForRequest(const std::function<bool(const QString &)> &pred,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;
    QString
    waitForRequestStartingWith(const QString &prefix,
                               std::chrono::milliseconds timeout = std::chrono::milliseconds(10000)) const;

    // What the server holds now.
    bool allowMultiBuyers() const;
    // Whether the lot heads a choice lot or is a quantity-choice lot whose winner is declared.
    bool hasWinner(const QString &lotNo) const;
    QString choiceWinner(const QString &headLotNo) const;     // "" when none is declared
    QStringList winnerChoice(const QString &headLotNo) const; // the lots the winner chose
    QString qtyChoiceWinner(const QString &lotNo) const;
    double winnerQty(const QString &lotNo) const; // 0 until chosen
    bool isQtyChoice(const QString &lotNo) const;
    double qtyChoiceMin(const QString &lotNo) const;

private:
    // What the server keeps of one lot beside the ring's and the groups' scripts.
    struct LotChoice
    {
        QString grWinner;
        QString grAuctioneer;
        bool selectedInChoices = false;
        QString qtyChoice = QStringLiteral("no");
        double qtyChoiceMin = 1;
        QString qtyWinner;
        QString qtyAuctioneer;
        double winnerQty = 0;
    };
    struct Group
    {
        QStringList lots;
        QString choiceType;
        int minimum = 1;
    };

    QStringList answerLocked(const QString &request);
    QStringList declareChoiceWinner(const QStringList &f);
    QStringList declareQtyWinner(const QStringList &f);
    QStringList setWinnerQty(const QStringList &f);
    QStringList setQtyChoice(const QStringList &f);
    QStringList sellChoiceLot(char16_t code, const QStringList &f);
    QStringList sellMultiBuyers(char16_t code, const QString &body);
    QStringList sellQtyChoice(char16_t code, const QString &body);
    QStringList undoWinner(char16_t code, const QStringList &f);
    QStringList winnerChoosesLocked(const QString &headLotNo, const QStringList &lots);
    QStringList winnerChoosesQtyLocked(const QString &lotNo, double qty, bool refuseAloud);
    QStringList interestLocked(const QString &bidder, const QString &qty, const QString &lotNo);
    QStringList played(const QStringList &frames);

    bool choiceGroup(const QString &headLotNo, Group &group) const;
    bool isQtyChoiceLot(const QString &lotNo) const;
    bool registered(const QString &name) const;
    // The buyers' new totals after they paid amount for so many lots or units: the TotalsBlock entries.
    QString addPurchases(const QList<std::pair<QString, double>> &purchases, double amount);
    LotChoice &lotChoice(const QString &lotNo);
    void clearChoiceWinner(const Group &group);
    void clearWinners(const QString &lotNo);
    // The steps to play once a winner is declared on this lot.
    void queuePlay(const QString &lotNo, const QString &winner);
    static QStringList refusal(const QString &text);

    std::shared_ptr<RingScript> ring;
    std::shared_ptr<GroupsScript> groups;
    QString auctioneer;
    std::optional<QString> auctioneerPassword;
    Sender sender;
    StateResender resender;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool multiBuyers = false;
    QHash<QString, LotChoice> choices; // upper-cased lot number
    QStringList requestLog;
    QStringList sentLog;
    int statesResentCount = 0;
    struct Step
    {
        enum Kind { Interest, Choose } kind;
        QString bidder;
    };
    QString playLot; // the lot the steps are for
    QList<Step> steps;
};
