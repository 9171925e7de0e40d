#pragma once

#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "ModelLog.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <unordered_map>

// Everything one Auction State read leaves behind, as text: the answer, the stream flag, the
// progress texts in the order shown, the log lines and the whole model it changed, with null texts
// told apart from empty ones and every index given as the list position it points to. Two reads with
// equal records are the same read.
struct StateReadRecord
{
    QString result;
    bool streamError = false;
    QStringList shown;
    QStringList log;
    QString model;

    QString text() const
    {
        return result + QStringLiteral("\n#stream ") +
               (streamError ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("\n#shown\n") +
               shown.join(QLatin1Char('\n')) + QStringLiteral("\n#log\n") + log.join(QLatin1Char('\n')) +
               QStringLiteral("\n#model\n") + model;
    }
    // A short digest of text(), for lists of expected reads.
    QString digest() const
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(text().toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
    }

    // Reads bytes as a plain state into a new model; the process-wide amount settings are reset
    // before and after.
    static StateReadRecord read(const QByteArray &bytes, bool useOffers)
    {
        StateReadRecord r;
        Utils::setNbDecimals(0);
        Utils::setThousandsSeparator(QLatin1Char(','));
        ModelLog::setSink([&r](const QString &line) {
            // The time the read took changes from run to run.
            if (!line.startsWith(QLatin1String("readAuctionState took: ")) &&
                !line.startsWith(QLatin1String("for an average of ")))
                r.log << line;
        });
        {
            Data d(true, true, useOffers, false);
            ByteArrayFrameInput in(bytes);
            r.result = d.readAuctionState(
                in, std::make_shared<IncMap>(),
                [&r](const QString &t) { r.shown << QStringLiteral("S ") + t; },
                [&r](const QString &t) { r.shown << QStringLiteral("P ") + t; }, 0, &r.streamError);
            r.model = modelText(d);
        }
        ModelLog::setSink({});
        Utils::setNbDecimals(0);
        Utils::setThousandsSeparator(QLatin1Char(','));
        return r;
    }

    static QString t(const QString &s)
    {
        return s.isNull() ? QStringLiteral("~") : QStringLiteral("'") + s + QStringLiteral("'");
    }
    static QString n(double d) { return QString::number(d, 'g', 17); }
    static QString n(qint64 i) { return QString::number(i); }
    static QString b(bool f) { return f ? QStringLiteral("1") : QStringLiteral("0"); }
    static QString list(const QStringList &l)
    {
        QStringList out;
        for (const QString &s : l)
            out << t(s);
        return QStringLiteral("[") + out.join(QLatin1Char(',')) + QStringLiteral("]");
    }
    template <typename Index, typename Ptr>
    static QString index(const Index &hash, const QList<Ptr> &list)
    {
        std::unordered_map<const void *, qsizetype> positions;
        for (qsizetype i = 0; i < list.size(); ++i)
            positions.emplace(list[i].get(), i);
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a < b; });
        QString out;
        for (const QString &k : keys)
            out += t(k) + QStringLiteral("->") +
                   n(qint64(positions.count(hash.value(k).get()) ? positions[hash.value(k).get()] : -1)) +
                   QLatin1Char(',');
        return out;
    }

    // The lot's offers by upper-cased bidder name, as its lookup finds them.
    static QString offerIndex(const Lot &l)
    {
        QHash<QString, Lot::OfferPtr> found;
        for (const Lot::OfferPtr &o : l.vtOffers) {
            const QString key = Utils::toUpper(o->bidderName);
            found.insert(key, l.getOffer(key));
        }
        return index(found, l.vtOffers);
    }

    // Appends the texts to out, each followed by "|".
    static void add(QString &out, const QString &s)
    {
        if (s.isNull()) {
            out += QStringLiteral("~|");
        } else {
            out += QLatin1Char('\'');
            out += s;
            out += QStringLiteral("'|");
        }
    }
    static void add(QString &out, double d)
    {
        out += n(d);
        out += QLatin1Char('|');
    }
    static void add(QString &out, qint64 i)
    {
        out += n(i);
        out += QLatin1Char('|');
    }
    static void add(QString &out, int i) { add(out, qint64(i)); }

    static QString lotText(const Lot &l)
    {
        QString out = QStringLiteral("lot ");
        for (const QString *s : {&l.lotNo,
                                 &l.title,
                                 &l.estimation,
                                 &l.html,
                                 &l.smallimage,
                                 &l.smallimage2,
                                 &l.largeimage,
                                 &l.longdesc,
                                 &l.ld[0],
                                 &l.ld[1],
                                 &l.ld[2],
                                 &l.ld[3],
                                 &l.qty,
                                 &l.isPriceEach,
                                 &l.highBid,
                                 &l.highBidder,
                                 &l.asking,
                                 &l.askingInc,
                                 &l.reserve,
                                 &l.reserveIni,
                                 &l.status,
                                 &l.qtyChoice,
                                 &l.winnerOfThisQtyChoice,
                                 &l.qtyChoiceAuctioneerWhoDeclaredTheWinner,
                                 &l.grLotNo,
                                 &l.grIsPriceEach,
                                 &l.typeOfGroupOrSetFile,
                                 &l.headLotNoGroupOrSet,
                                 &l.grChoiceLotType,
                                 &l.grWinnerOfThisChoiceLot,
                                 &l.grAuctioneerWhoDeclaredTheWinner,
                                 &l.tfBidValue})
            add(out, *s);
        for (double d : {l.qtyChoiceMin, l.qtyChoiceSelectedQty, l.qtyChoiceSelectedQtyFromWinner,
                         l.qtyChoiceSelectedQtyFromWinnerOriginal})
            add(out, d);
        for (int i : {int(l.isSkipped), l.importType, l.grNbLots, l.nbLotsGroupOrSet, l.grMinNbLotsToSelect,
                      int(l.grThisLotSelectedInChoices), int(l.originalBidderSelectState),
                      int(l.cbSelectState), l.nbBids, int(l.listPosHint)})
            add(out, i);
        add(out, l.lastBidTime);
        for (const OneBid &bid : l.vtBids) {
            out += QStringLiteral("\n  bid ");
            add(out, bid.lotNo);
            add(out, bid.amount);
            add(out, bid.bidderName);
            add(out, bid.seqNo);
            add(out, bid.bidDateTime);
        }
        for (const Lot::OfferPtr &o : l.vtOffers) {
            out += QStringLiteral("\n  offer ");
            add(out, o->lotNo);
            add(out, o->bidderName);
            add(out, o->isPriceEachOri);
            add(out, o->offerDateTime);
            for (double d : {o->amount, o->qtyOri, o->adjustedAmount})
                add(out, d);
            add(out, o->qty);
            add(out, o->seqNo);
        }
        if (!l.vtOffers.isEmpty())
            out += QStringLiteral("\n  offerIndex ") + offerIndex(l);
        return out;
    }

    static QString bidderText(const BidderData &x)
    {
        QString out = QStringLiteral("bidder ");
        for (const QString *s : {&x.biddername,
                                 &x.password,
                                 &x.email,
                                 &x.phoneNumber,
                                 &x.firstName,
                                 &x.lastName,
                                 &x.companyName,
                                 &x.address,
                                 &x.city,
                                 &x.stateCode,
                                 &x.state,
                                 &x.countryCode,
                                 &x.country,
                                 &x.zip,
                                 &x.cardType,
                                 &x.nameOnCard,
                                 &x.cardNumber,
                                 &x.cardExpMonth,
                                 &x.cardExpYear,
                                 &x.comment,
                                 &x.question,
                                 &x.answer,
                                 &x.status,
                                 &x.totalPurchases,
                                 &x.creditLimit,
                                 &x.newCreditLimitTMP,
                                 &x.creditRequested,
                                 &x.paddleNumber,
                                 &x.IP})
            add(out, *s);
        add(out, x.newTotalPurchases);
        add(out, x.newTotalPurchasesTMP);
        add(out, x.uniqueID);
        return out;
    }

    static QString modelText(const Data &d)
    {
        auto guard = d.lock();
        QStringList o;
        o << QStringLiteral("settings nbDec=") + n(qint64(Utils::nbDec())) + QStringLiteral(" sep=") +
                 QString(Utils::thousandsSeparatorChar());
        o << QStringLiteral("header ") + QStringList{n(qint64(d.nbRealAuctioneersFromState)),
                                                     t(d.catalogName),
                                                     t(d.estimationLabel),
                                                     t(d.opaqueItem5),
                                                     t(d.opaqueItem6),
                                                     t(d.auctionTitle),
                                                     t(d.auctionDateTime)}
                                             .join(QLatin1Char('|'));
        for (const AuctioneerInfo &a : d.vtAuctioneers)
            o << QStringLiteral("auctioneer ") + t(a.auctioneername) + QLatin1Char(',') + t(a.realName);
        o << QStringLiteral("remAuth ") + QStringList{b(d.remAuthEnabledIgnore),
                                                      b(d.remAuthEnabledRA),
                                                      t(d.remAuthServerHostRA),
                                                      n(qint64(d.remAuthServerPortRA)),
                                                      t(d.remAuthPathRA),
                                                      t(d.remAuthUpdStatusPathRA),
                                                      t(d.remAuthUpdCreditLimitPathRA),
                                                      t(d.remAuthFetchFinalDataPathRA),
                                                      t(d.remAuthLocalFinalDataURLRA),
                                                      t(d.remAuthLocalFinalDataDirectoryRA),
                                                      t(d.remAuthSiteLoginNameRA),
                                                      t(d.remAuthSitePasswordRA),
                                                      b(d.debugRA)}
                                              .join(QLatin1Char('|'));
        o << QStringLiteral("money ") + t(d.currency) + QLatin1Char('|') + n(d.exchangeRate) +
                 QLatin1Char('|') + t(d.exchangeSymbol);
        if (d.incMap) {
            QStringList rows;
            for (qsizetype i = 0; i < d.incMap->fromVal.size(); ++i)
                rows << n(d.incMap->fromVal[i]) + QLatin1Char(',') + n(d.incMap->toVal.value(i)) +
                            QLatin1Char(',') + n(d.incMap->incVal.value(i));
            o << QStringLiteral("incMap ") + b(d.incMap->enableIncMap) + b(d.incMap->useIncMap) +
                     QLatin1Char(' ') + rows.join(QLatin1Char(';'));
        }
        o << QStringLiteral("sale ") + QStringList{n(qint64(d.nbBiddersAll)),
                                                   b(d.isStopBids),
                                                   b(d.isNAO),
                                                   n(qint64(d.currLotIdx)),
                                                   t(d.currLotLongDesc),
                                                   b(d.hasLotList),
                                                   n(qint64(d.largestLotWidth)),
                                                   b(d.atLeastOneLotHasNonZeroAsking)}
                                           .join(QLatin1Char('|'));
        for (const Data::LotPtr &lot : d.vtLots)
            o << (lot ? lotText(*lot) : QStringLiteral("lot null"));
        o << QStringLiteral("lotIndex ") + index(d.htLots, d.vtLots);
        for (const Data::GroupOrSetPtr &g : d.vtGroupOrSets)
            o << QStringLiteral("groupOrSet ") + (g ? list(*g) : QStringLiteral("null"));
        o << QStringLiteral("groupOrSetIndex ") + index(d.htGroupOrSets, d.vtGroupOrSets);
        o << QStringLiteral("aliases ") + t(d.internetBidderAlias) + QLatin1Char('|') +
                 t(d.onSiteBidderAlias);
        QStringList rates;
        for (double r : d.vtCurrencyVal)
            rates << n(r);
        o << QStringLiteral("currencies ") + rates.join(QLatin1Char(',')) + QLatin1Char(' ') +
                 list(d.vtCurrencyName);
        if (d.timedAuctionSettings) {
            const TimedAuctionSettings &s = *d.timedAuctionSettings;
            o << QStringLiteral("timed ") + QStringList{n(s.timedAuctionTimeLeftMillis),
                                                        n(s.timedAuctionStartMillis),
                                                        t(s.auctionStartDateText),
                                                        t(s.timedAuctionDate),
                                                        t(s.timedAuctionTime),
                                                        t(s.timedAuctionAMPM),
                                                        t(s.timedAuctionZone),
                                                        n(qint64(s.timedAuctionSellingDelay)),
                                                        n(qint64(s.timedAuctionPassOrSkipDelay)),
                                                        b(s.isTimedAuction),
                                                        b(s.isSkipInsteadOfPassing)}
                                                .join(QLatin1Char('|'));
        }
        o << QStringLiteral("permanent ") + t(d.bidderPermanentLine1) + QLatin1Char('|') +
                 t(d.bidderPermanentLine2) + QLatin1Char('|') + list(d.vtBidderPermanentMessages);
        o << QStringLiteral("live ") + QStringList{n(d.timeLeft),
                                                   t(d.liveAudioLinkNo),
                                                   t(d.liveVideoLinkNo),
                                                   b(d.autoPlayAudioVideo),
                                                   b(d.enableAudioVideoForApprovedBidderOnly),
                                                   b(d.allowMultiBuyers)}
                                           .join(QLatin1Char('|'));
        o << QStringLiteral("messages ") + list(d.vtMess) + QLatin1Char('|') + t(d.lastPlusMessageAdded);
        o << QStringLiteral("regBidders ") + b(d.hasRegBidderList);
        for (const Data::BidderPtr &x : d.vtRegBidders)
            o << (x ? bidderText(*x) : QStringLiteral("bidder null"));
        o << QStringLiteral("bidderIndex ") + index(d.htRegBidders, d.vtRegBidders);
        o << QStringLiteral("approve ") + b(d.isApproveFuturePending) + b(d.isApproveFuturePendingIfCC);
        o << QStringLiteral("loggedIn ") + list(d.vtBidders) + QStringLiteral(" guests=") +
                 n(qint64(d.guestCount));
        o << QStringLiteral("onBehalf ") + list(d.vtOBBidders);
        o << QStringLiteral("console ") + QStringList{t(d.basePaddleNumberStr), t(d.grInfoInHtml),
                                                      t(d.soundLogin),          t(d.soundBid),
                                                      t(d.shouldEmail),         t(d.emailFrom),
                                                      t(d.emailRcpt),           t(d.smtp),
                                                      t(d.smtpPortStr),         b(d.useMaxUsrFromCommandLine),
                                                      n(qint64(d.maxusr)),      b(d.allowGuestLogin)}
                                              .join(QLatin1Char('|'));
        o << QStringLiteral("trailer ") + n(qint64(d.auctionStateLen)) + QLatin1Char('|') + n(d.busyTimeSvr);
        return o.join(QLatin1Char('\n'));
    }
};
