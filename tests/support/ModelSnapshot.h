#pragma once

#include "Data.h"

#include <QString>
#include <QStringList>

// A text picture of everything the lot, group and sale operations may change: lots in order with
// their bids and offers, the lot index, the group-or-set table, the bidders' totals and the
// current-lot fields. Two equal snapshots mean the model was left exactly as it was.
// Header-only so that the fuzz targets can use it too.
class ModelSnapshot
{
public:
    static QString take(const Data &data);
};

namespace ModelSnapshotDetail {
inline QString flag(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

inline QString num(double d)
{
    return QString::number(d, 'g', 17);
}

inline QString lotLine(const Lot &l)
{
    QStringList v{l.lotNo,
                  l.title,
                  l.estimation,
                  l.html,
                  l.smallimage,
                  l.smallimage2,
                  l.largeimage,
                  l.longdesc,
                  l.qty,
                  l.isPriceEach,
                  l.highBid,
                  l.highBidder,
                  l.asking,
                  l.askingInc,
                  l.reserve,
                  l.reserveIni,
                  l.status,
                  flag(l.isSkipped),
                  l.qtyChoice,
                  num(l.qtyChoiceMin),
                  l.winnerOfThisQtyChoice,
                  l.qtyChoiceAuctioneerWhoDeclaredTheWinner,
                  num(l.qtyChoiceSelectedQty),
                  num(l.qtyChoiceSelectedQtyFromWinner),
                  num(l.qtyChoiceSelectedQtyFromWinnerOriginal),
                  l.grLotNo,
                  QString::number(l.grNbLots),
                  l.grIsPriceEach,
                  l.typeOfGroupOrSetFile,
                  l.headLotNoGroupOrSet,
                  QString::number(l.nbLotsGroupOrSet),
                  l.grChoiceLotType,
                  QString::number(l.grMinNbLotsToSelect),
                  l.grWinnerOfThisChoiceLot,
                  l.grAuctioneerWhoDeclaredTheWinner,
                  flag(l.grThisLotSelectedInChoices),
                  flag(l.originalBidderSelectState),
                  flag(l.cbSelectState),
                  l.tfBidValue,
                  QString::number(l.nbBids)};
    QString line = v.join(QLatin1Char('|'));
    for (const OneBid &b : l.vtBids)
        line += QStringLiteral("\n    bid ") + b.bidderName + QLatin1Char(',') + b.amount + QLatin1Char(',') +
                QString::number(b.seqNo);
    for (const Lot::OfferPtr &o : l.vtOffers)
        line += QStringLiteral("\n    offer ") + o->bidderName + QLatin1Char(',') + num(o->amount) +
                QLatin1Char(',') + num(o->qtyOri) + QLatin1Char(',') + o->isPriceEachOri;
    return line;
}
} // namespace ModelSnapshotDetail

inline QString ModelSnapshot::take(const Data &data)
{
    using namespace ModelSnapshotDetail;
    auto guard = data.lock();
    QStringList out;
    out << QStringLiteral("currLotIdx=%1 largestLotWidth=%2 longDesc=%3 catalog=%4")
               .arg(data.currLotIdx)
               .arg(data.largestLotWidth)
               .arg(data.currLotLongDesc, data.catalogName);
    for (const Data::LotPtr &lot : data.vtLots)
        out << lotLine(*lot);
    QStringList keys = data.htLots.keys();
    keys.sort();
    out << QStringLiteral("index ") + keys.join(QLatin1Char(','));
    for (const Data::GroupOrSetPtr &members : data.vtGroupOrSets)
        out << QStringLiteral("groupOrSet ") + members->join(QLatin1Char(','));
    QStringList heads = data.htGroupOrSets.keys();
    heads.sort();
    out << QStringLiteral("groupOrSetIndex ") + heads.join(QLatin1Char(','));
    for (const Data::BidderPtr &b : data.vtRegBidders)
        out << QStringLiteral("bidder ") + b->biddername + QLatin1Char(',') + b->totalPurchases +
                   QLatin1Char(',') + b->creditLimit;
    return out.join(QLatin1Char('\n'));
}
