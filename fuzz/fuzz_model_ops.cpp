// Applies random sequences of lot, group and choice-lot operations, with random fields, to a small
// model and checks after every step that the lot list and its index (and the group-or-set table and
// its index, and each lot's offers and their index) still agree, and that an operation that refused
// or only read left the model exactly as it was.
#include "../tests/support/ModelSnapshot.h"
#include "Data.h"
#include "ModelConsistency.h"
#include "Opcodes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size) : p(data), end(data + size) {}
    bool done() const { return p >= end; }
    uint8_t byte() { return p < end ? *p++ : 0; }

    QString lotNo()
    {
        static const char *const numbers[] = {"1",  "2",  "3",         "4",  "5", "6",
                                              "A1", "a1", "A1[[001]]", "B7", "",  "9"};
        return QString::fromLatin1(numbers[byte() % std::size(numbers)]);
    }
    QString bidder()
    {
        static const char *const names[] = {"Ann", "ann", "Bob", "Zed", "", " Cy "};
        return QString::fromLatin1(names[byte() % std::size(names)]);
    }
    QString amount()
    {
        static const char *const amounts[] = {"0.0", "10", "25.0", "100.0", "-1", "x", "", "1e9", "4", "6.5"};
        return QString::fromLatin1(amounts[byte() % std::size(amounts)]);
    }
    QString word()
    {
        static const char *const words[] = {"yes",
                                            "no",
                                            "N",
                                            "S",
                                            "NONE",
                                            "DelBids",
                                            "DelOffers",
                                            "DelBidsAndOffers",
                                            "StatusToPASS",
                                            "StatusToREM",
                                            "StatusToBlank",
                                            "StatusToSOLD",
                                            "DelLots",
                                            "[ALLLOTS]",
                                            "[GROUP]",
                                            "[CHOICE]",
                                            "[DEL_ALL_MG]",
                                            "[NEW_TP_ALL_0]",
                                            "<END>",
                                            "SET",
                                            "NO_SALE_TO_WINNER",
                                            "2",
                                            "3",
                                            "auc"};
        return QString::fromLatin1(words[byte() % std::size(words)]);
    }
    // Raw characters, the delimiters included.
    QString raw()
    {
        static const char chars[] = "|,!$[]A1a0 .-x";
        QString s;
        for (int n = byte() % 6; n > 0; --n)
            s += QLatin1Char(chars[byte() % (sizeof(chars) - 1)]);
        return s;
    }
    QString field()
    {
        switch (byte() % 6) {
        case 0:
            return lotNo();
        case 1:
            return bidder();
        case 2:
            return amount();
        case 3:
            return word();
        case 4:
            return raw();
        default:
            return lotNo() + QLatin1Char(',') + lotNo() + QLatin1Char(',') + lotNo();
        }
    }
    QString record(int minFields)
    {
        QStringList fields;
        for (int n = minFields + byte() % 6; n > 0; --n)
            fields << field();
        return fields.join(QLatin1Char('|')) + QLatin1Char('|');
    }

private:
    const uint8_t *p;
    const uint8_t *end;
};

using ModelConsistency::require;

// True when the operation refused or only read: the model must then be exactly as before.
bool step(Data &data, Input &in)
{
    const auto refusedText = [](const QString &result) { return !result.isEmpty(); };
    const auto refusedHead = [](const QString &result) { return result.startsWith(QLatin1Char('_')); };
    const QChar bar = QLatin1Char('|');
    QString a, b;
    QList<Data::LotPtr> sold, next;
    switch (in.byte() % 28) {
    case 0:
        return data.addlot(QStringLiteral("Cat|") + in.lotNo() + bar + in.record(13)) < 0;
    case 1:
        return data.editlot(QStringLiteral("Cat|") + in.lotNo() + bar + in.record(14)) < 0;
    case 2:
        return data.undoLotBid(in.lotNo() + bar + in.record(4)) < 0;
    case 3:
        return data.undoLotStatus(in.lotNo() + bar) < 0;
    case 4:
        return refusedText(data.lotAction(in.amount() + bar + in.field() + bar + in.field() + bar +
                                              in.word() + QStringLiteral("|auc|") + in.record(1),
                                          QString()));
    case 5:
        return refusedText(data.associateImages(in.record(1)));
    case 6:
        return refusedText(
            data.updateTotalPurchases(in.bidder() + QLatin1Char(',') + in.amount() + bar + in.raw()));
    case 7:
        return refusedHead(data.defineLotGroup(in.field() + bar + in.word() + bar + in.word() + bar +
                                               in.word() + bar + in.amount() + bar));
    case 8:
        return refusedHead(data.undoLotGroup(in.lotNo()));
    case 9:
        return refusedHead(data.memorizeGroup(in.word() + bar + in.word() + bar + in.record(1)));
    case 10:
        return refusedText(data.unMemorizeGroup(in.lotNo()));
    case 11:
        if (in.byte() % 4 == 0)
            data.unMemorizeAllGroups();
        return false;
    case 12:
        return refusedText(data.setNewNbLotsGroupOrSet(in.lotNo(), in.byte() % 5));
    case 13: {
        QHash<QString, int> headToRow;
        QHash<int, QString> rowToHead;
        data.getGroupOrSetList(headToRow, rowToHead, in.byte(),
                               [](const QString &t) { return int(t.size()) * 3; });
        data.getGroupTotalQtyString(in.lotNo());
        data.getGroupResultString(in.lotNo(), in.bidder());
        return true;
    }
    case 14: {
        QStringList lines{QStringLiteral("x"), in.word() + bar + in.lotNo() + QStringLiteral("|2|")};
        for (int n = in.byte() % 10; n > 0; --n)
            lines << in.lotNo() + bar + in.record(3);
        lines << in.bidder() + QLatin1Char(',') + in.amount() + bar << in.amount();
        Lot first;
        return refusedText(data.assignGroupOrSet(lines, QString(), first));
    }
    case 15:
        return refusedHead(data.setChoiceLotWinner(in.lotNo(), in.amount(), in.bidder(), in.word(),
                                                   in.byte() % 2 ? in.bidder() : QString()));
    case 16:
        return refusedText(data.setWinnerChoices(in.lotNo() + bar + in.amount() + bar + in.bidder() + bar +
                                                 in.field() + bar));
    case 17:
        return refusedText(data.setQtyChoiceWinner(in.lotNo(), in.amount(), in.bidder(), in.word(),
                                                   in.byte() % 2 ? in.bidder() : QString()));
    case 18:
        return refusedText(
            data.lotSoldChoiceLot(in.byte() % 2 ? Opcodes::lotSoldChoiceLot : Opcodes::lotSold2ChoiceLot,
                                  in.lotNo() + bar + in.amount() + bar + in.bidder() + QStringLiteral("||") +
                                      in.field() + bar + in.amount() + bar + in.amount() + bar,
                                  QString(), a, b));
    case 19:
        return refusedText(data.lotSoldChoiceLotMultiBuyers(
            Opcodes::lotSoldChoiceLotMultiBuyers,
            in.lotNo() + bar + in.amount() + bar + in.bidder() + QStringLiteral("||") + in.amount() + bar +
                in.bidder() + QStringLiteral(",1,1$|") + in.record(1),
            QString(), QString(), sold, next, a));
    case 20:
        return refusedText(data.lotSoldQtyChoice(
            in.byte() % 2 ? Opcodes::lotSoldQtyChoice : Opcodes::lotSold2QtyChoice,
            in.lotNo() + bar + in.amount() + bar + in.bidder() + QStringLiteral("||") + in.amount() + bar +
                in.bidder() + QStringLiteral(",1,1$|") + in.bidder() + QLatin1Char(',') + in.amount() + bar +
                in.bidder() + QLatin1Char(',') + in.amount() + bar +
                (in.byte() % 4 ? QString() : QStringLiteral("NO_SALE_TO_WINNER")),
            QString(), QString(), sold, next, a));
    case 21:
        return data.setGrMinNbLotsToSelect(in.lotNo(), int(in.byte() % 5) - 1) < 0;
    case 22:
        if (const Data::LotPtr lot = data.getLot(in.lotNo()))
            data.resetChoiceLot(*lot);
        return false;
    case 23:
        data.currLotIdx = int(in.byte() % 10) - 2;
        return false;
    case 24:
        // Prepares the fields that the winner and sale operations look at.
        if (const Data::LotPtr lot = data.getLot(in.lotNo())) {
            lot->highBid = in.amount();
            lot->highBidder = in.bidder();
            lot->qty = in.amount();
            lot->qtyChoice = in.byte() % 2 ? QStringLiteral("yes") : QStringLiteral("no");
        }
        return false;
    case 25:
        if (const Data::LotPtr lot = data.getLot(in.lotNo()))
            lot->addOffer(in.bidder(), 10.0, 1.0, QStringLiteral("yes"), in.byte());
        return false;
    case 26: {
        QString list;
        data.getSelectedLotList(in.lotNo(), list, in.byte() % 2);
        data.getChoiceLotResultString(in.lotNo(), in.bidder());
        data.getQtyFromLotList(in.field());
        return true;
    }
    default:
        if (const Data::LotPtr lot = data.getLot(in.lotNo()))
            data.isChoiceLotNumericAllQtyOne(*lot);
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    Data data(true, true, true, false);
    data.hasLotList = true;
    data.hasRegBidderList = true;
    data.currLotIdx = -1;
    for (const char *name : {"Ann", "Bob"}) {
        auto bidder = std::make_shared<BidderData>();
        bidder->biddername = QString::fromLatin1(name);
        data.vtRegBidders.append(bidder);
        data.htRegBidders.insert(bidder->biddername.toUpper(), bidder);
    }
    for (const char *n : {"1", "2", "3", "4", "5"})
        data.addlot(
            QStringLiteral("Cat|%1|T|E|h|s|1.0|yes|0.0||0.0|0.0||0.0|0.0|").arg(QString::fromLatin1(n)));
    Input in(bytes, size);
    for (int steps = 0; !in.done() && steps < 200; ++steps) {
        const QString before = ModelSnapshot::take(data);
        if (step(data, in))
            require(ModelSnapshot::take(data) == before);
        ModelConsistency::check(data);
    }
    return 0;
}
