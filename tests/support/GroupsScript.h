#pragma once

#include "AuctionStateBuilder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class RingScript;

// The server's side of the Groups tab and of the bulk lot actions for the test auction server: keeps the live
// groups (and choice lots) and the memorized groups and sets, and answers the console's requests as the
// auction server would: group definitions (starting the sale of the group when asked), undo, the choice
// minimum, memorize, recall (the lots of the group or set come back as one assignment, an array block) and
// forget, and the bulk lot actions, applied to the lots the ring's script keeps. The Auction State it helps
// write carries the groups and sets. Thread-safe.
class GroupsScript
{
public:
    explicit GroupsScript(std::shared_ptr<RingScript> ring, QString auctioneerName = QStringLiteral("auc1"));
    // The ring's script, when it is made after this one (before the server answers anything).
    void setRing(std::shared_ptr<RingScript> ringScript);

    // The groups and memorized groups or sets that the lots of a state record.
    void loadState(const AuctionStateBuilder &state);
    // Writes the groups and sets as they stand into a state about to be sent.
    void applyTo(AuctionStateBuilder &state) const;

    // The messages the server sends back for one request (none when it is not one of these).
    QStringList answer(const QString &request);
    static bool handles(char16_t code);

    // What the server holds, for tests: the lots of the live group headed by a lot, and of a memorized one.
    QStringList groupLots(const QString &headLotNo) const;
    QStringList memorizedLots(const QString &headLotNo) const;

    // ---- for the choice sales (ChoiceScript) ----
    // The live group headed by this lot: its lots, choice type and minimum; false when there is none.
    bool liveGroup(const QString &headLotNo, QStringList &lots, QString &choiceType, int &minimum) const;
    // A sale splits the group headed by this lot: it ends, and each list of two or more lots becomes a group
    // of its own with the old group's prices.
    struct Split
    {
        QStringList lots;
        QString choiceType;
        int minimum = 1;
    };
    void splitGroup(const QString &headLotNo, const QList<Split> &parts);

private:
    struct Group
    {
        QStringList lots;
        QString priceEachLot = QStringLiteral("yes");
        QString priceEachItem = QStringLiteral("yes");
        QString choiceType;
        int minimum = 1;
    };
    struct Memorized
    {
        QString type;
        Group definition; // the group a recall defines
    };

    QStringList defineGroup(const QString &body);
    QStringList undoGroup(const QString &head);
    QStringList setMinimum(const QString &body);
    QStringList memorize(const QString &body);
    QStringList recall(const QString &head, bool isSet);
    QStringList unMemorize(const QString &head);
    QStringList lotAction(const QString &body);
    // The definition's fields (lots, price each lot, price each item, choice type, minimum) checked against
    // the lots; "" or the refusal.
    QString readDefinition(const QStringList &f, Group &group) const;
    // The head of the live group a lot belongs to ("" when none).
    QString liveGroupOf(const QString &lotNo) const;
    QString memorizedHeadOf(const QString &lotNo) const;
    // The array block that assigns these lots (as they stand now) to a group or set of this type.
    QStringList assignment(const QString &type, const QStringList &lots) const;
    static QStringList refusal(const QString &text);

    std::shared_ptr<RingScript> ring;
    QString auctioneer;
    mutable std::mutex mutex;
    QHash<QString, Group> groups; // upper-cased head lot number
    QStringList memorizedOrder;   // heads, in the order memorized
    QHash<QString, Memorized> memorized;
    int assignments = 0;
};
