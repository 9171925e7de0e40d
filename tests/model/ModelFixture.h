#pragma once

#include "AuctionStateBuilder.h"
#include "Data.h"
#include "ModelSnapshot.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// A small auction read from an Auction State made by the test state builder: a test describes its
// lots and bidders in `state`, then calls load(). addLot() adds further lots through the model's
// own lot addition.
class ModelFixture : public ModelTest
{
protected:
    ModelFixture() : data(true, true, true, false) { state.currLotIdx = QStringLiteral("-1"); }

    AuctionStateBuilder::LotDesc &stateLot(const QString &lotNo, const QString &qty = QStringLiteral("1.0"),
                                           const QString &highBid = QStringLiteral("0.0"),
                                           const QString &highBidder = QString(),
                                           const QString &status = QString())
    {
        AuctionStateBuilder::LotDesc d =
            AuctionStateBuilder::LotDesc::make(lotNo, QStringLiteral("Title ") + lotNo);
        d.html = lotNo + QStringLiteral(".htm");
        d.smallimage = lotNo + QStringLiteral(".jpg");
        d.qty = qty;
        d.highBid = highBid;
        d.highBidder = highBidder;
        d.asking = QStringLiteral("10.0");
        d.askingInc = QStringLiteral("5.0");
        d.status = status;
        state.lots.append(d);
        return state.lots.last();
    }

    void stateBidder(const QString &name, const QString &total = QStringLiteral("0.0"),
                     const QString &creditLimit = QStringLiteral("2147483647"))
    {
        AuctionStateBuilder::BidderDesc d = AuctionStateBuilder::BidderDesc::make(name);
        d.totalPurchases = total;
        d.creditLimit = creditLimit;
        state.bidders.append(d);
    }

    void load(const QString &currentLotNo = QString())
    {
        for (qsizetype i = 0; i < state.lots.size(); ++i) {
            if (!currentLotNo.isEmpty() && state.lots[i].lotNo == currentLotNo)
                state.currLotIdx = QString::number(i);
        }
        ASSERT_EQ(readState(data, state), QString());
    }

    // Adds an open lot through the model; returns its index.
    int addLot(const QString &lotNo, const QString &qty = QStringLiteral("1.0"),
               const QString &highBid = QStringLiteral("0.0"), const QString &highBidder = QString(),
               const QString &status = QString())
    {
        return data.addlot(
            QStringLiteral("Cat|%1|Title %1|100-200|%1.htm|%1.jpg|%2|yes|%3|%4|10.0|5.0|%5|0.0|0.0|")
                .arg(lotNo, qty, highBid, highBidder, status));
    }

    Data::LotPtr lot(const QString &lotNo) const { return data.getLot(lotNo); }

    void setCurrent(const QString &lotNo) { data.currLotIdx = data.getIndexForLot(lotNo); }

    QString snapshot() const { return ModelSnapshot::take(data); }

    QStringList lotNumbers() const
    {
        QStringList numbers;
        for (const Data::LotPtr &l : data.vtLots)
            numbers << l->lotNo;
        return numbers;
    }

    // "" when every listed lot is found at its place by number (in any case), else the first miss.
    QString indexMismatches() const
    {
        for (qsizetype i = 0; i < data.vtLots.size(); ++i) {
            const QString no = data.vtLots[i]->lotNo;
            for (const QString &asked : {no, no.toLower()}) {
                const int found = data.getIndexForLot(asked);
                if (found != i)
                    return asked + QStringLiteral(" at ") + QString::number(i) +
                           QStringLiteral(", found at ") + QString::number(found);
            }
        }
        return {};
    }

    AuctionStateBuilder state;
    Data data;
};
