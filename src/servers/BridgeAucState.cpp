// The bidder Auction State: a reduced state made for one relay bidder from the console's model.
#include "BridgeAuc.h"

#include "CountDownThread.h"
#include "Data.h"
#include "DataSGOS.h"
#include "IncMap.h"
#include "Lot.h"
#include "RelayHost.h"
#include "UTFFrame.h"
#include "Utils.h"

#include <QElapsedTimer>

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("yes") : QStringLiteral("no");
}

// The frames of one answer and the characters they hold.
struct StateWriter
{
    QByteArray frames;
    qint64 length = 0;
    bool fits = true; // a lot record joins many fields: it may not fit in one frame
    void item(const QString &text)
    {
        length += text.size();
        fits = UTFFrame::appendFrame(frames, text) && fits;
    }
};

QString lotRecord(const Lot &l)
{
    const QString DL = BridgeAuc::DL;
    return l.lotNo + DL + l.title + DL + l.html + DL + l.smallimage + DL + l.qty + DL + l.isPriceEach + DL +
           l.highBid + DL + l.highBidder + DL + l.asking + DL + l.askingInc + DL + l.status + DL + l.grLotNo +
           DL + Utils::decimal(l.grNbLots) + DL + l.grIsPriceEach + DL + l.grChoiceLotType + DL +
           Utils::decimal(l.grMinNbLotsToSelect) + DL + l.grWinnerOfThisChoiceLot + DL +
           l.grAuctioneerWhoDeclaredTheWinner + DL + yesNo(l.grThisLotSelectedInChoices) + DL;
}

QString offerLine(const Lot &l, const QString &bidder)
{
    QString line;
    for (const auto &o : l.vtOffers) {
        if (o->bidderName.compare(bidder, Qt::CaseInsensitive) != 0)
            continue;
        line += o->bidderName + QLatin1Char(',') + Utils::numberText(o->amount) + QLatin1Char(',') +
                Utils::decimal(o->seqNo) + BridgeAuc::DL;
    }
    return line;
}

} // namespace

QByteArray BridgeAuc::buildBidderAuctionState(const QString &name, qint64 *length) const
{
    Data &d = host.relayData();
    auto lock = d.lock();
    QElapsedTimer clock;
    clock.start();
    const Data::BidderPtr record = d.getBidderData(name);
    StateWriter w;
    w.frames.reserve(4096 + d.vtLots.size() * 160);
    w.item(QStringLiteral("t"));
    w.item(Utils::decimal(d.nbRealAuctioneers()));
    w.item(d.catalogName);
    w.item(d.opaqueItem5);
    w.item(d.opaqueItem6);
    w.item(yesNo(d.remAuthEnabledIgnore));
    w.item(d.currency);
    w.item(Utils::thousandsSeparator());
    w.item(Utils::decimal(Utils::nbDec()));
    w.item(record ? record->status : QStringLiteral("A"));
    w.item(record ? record->totalPurchases : QStringLiteral("0.0"));
    w.item(record ? record->creditLimit : QStringLiteral("0"));
    const bool enabled = d.incMap && d.incMap->enableIncMap;
    w.item(yesNo(enabled));
    if (enabled)
        w.item(yesNo(d.incMap->useIncMap));
    w.item(Utils::decimal(d.nbBiddersAll));
    w.item(Utils::decimal(d.currLotIdx));
    w.item(Utils::decimal(d.vtLots.size()));
    for (const auto &lot : d.vtLots)
        w.item(lotRecord(*lot));
    w.item(d.useOffers ? QStringLiteral("YES") : QStringLiteral("NO"));
    if (d.useOffers)
        for (const auto &lot : d.vtLots)
            w.item(offerLine(*lot, name));
    w.item(Utils::getCurrenciesStringFromVectors(d.vtCurrencyVal, d.vtCurrencyName));
    w.item(buildBidderPermanentMessageString());
    w.item(Utils::decimal(cdThread->getTimeLeft()));
    w.item(d.liveAudioLinkNo);
    w.item(Utils::decimal(w.length));
    w.item(Utils::numberText(double(clock.elapsed()) / 1000.0));
    if (length)
        *length = w.length;
    return w.fits ? w.frames : QByteArray();
}

qint64 BridgeAuc::getAuctionState(DataSGOS &os, const QString &name)
{
    Data &d = host.relayData();
    auto modelLock = d.lock();
    if (d.currLotIdx == Data::WAITING_FOR_STATE) {
        modelLock.unlock();
        logMess(QStringLiteral("Bidder ") + name +
                QStringLiteral(
                    ": auction state request refused while the console waits for a fresh auction state"));
        return -1;
    }
    qint64 length = 0;
    const QByteArray frames = buildBidderAuctionState(name, &length);
    if (frames.isEmpty()) {
        modelLock.unlock();
        logMess(QStringLiteral("Bidder ") + name +
                QStringLiteral(": auction state not sent, one of its items does not fit in one frame"));
        return -1;
    }
    // The relay's lock is taken before the model's is released: no delivery to this bidder can fall
    // between the state it was built from and the state's frames.
    std::lock_guard relayLock(relayMutex);
    modelLock.unlock();
    if (!os.writeBlock(frames)) {
        logMess(QStringLiteral("Bidder ") + name +
                QStringLiteral(": auction state request ignored, the previous one is still being sent"));
        return -1;
    }
    return length;
}
