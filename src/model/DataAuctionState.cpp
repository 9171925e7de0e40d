// Reading the Auction State into the model.
#include "Data.h"

#include "BidSection.h"
#include "BidderSection.h"
#include "FrameInput.h"
#include "IncMap.h"
#include "LotRecords.h"
#include "LotSection.h"
#include "ModelLog.h"
#include "OfferSection.h"
#include "RecordFields.h"
#include "SortedNames.h"
#include "TimedAuctionSettings.h"
#include "Utils.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>

namespace {

const QString ARROR = QStringLiteral("An arror occured while receiving the auction data:\n");

// The flags of the state are ASCII words; compared without making upper-cased copies.
bool equalsIgnoreCase(const QString &a, QLatin1StringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Counts come from the server: memory is reserved for at most this many entries up front, the
// rest grows as entries actually arrive.
qsizetype reserveFor(qint64 count)
{
    return static_cast<qsizetype>(std::min<qint64>(count, 1 << 16));
}

// A decimal integer with an optional leading "-" and nothing else.
bool strictInt(const QString &text, int &value)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.size() != text.size())
        return false;
    const char *first = latin.constData();
    const char *last = first + latin.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

QString intText(qint64 n)
{
    return Utils::splitNum(n, false);
}

void show(const Data::ProgressFn &fn, const QString &text)
{
    if (fn)
        fn(text);
}

// Shows trunc(i / n x 100) + "%" whenever it changes.
class Percent
{
public:
    explicit Percent(const Data::ProgressFn &fn) : fn(fn) {}
    // i counts up from 0 to n - 1.
    void step(qint64 i, qint64 n)
    {
        if (i >= next)
            advance(i, n);
    }
    void done() { show(fn, QStringLiteral("100%")); }

private:
    static int percentAt(qint64 i, qint64 n)
    {
        return static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
    }
    void advance(qint64 i, qint64 n)
    {
        const int p = percentAt(i, n);
        if (p != last) {
            last = p;
            show(fn, intText(p) + QLatin1Char('%'));
        }
        // The first i that shows more: near (p + 1) n / 100, found exactly with the same arithmetic.
        next = std::max(i + 1, ((p + 1) * n + 99) / 100);
        while (next > i + 1 && percentAt(next - 1, n) > p)
            --next;
        while (next < n && percentAt(next, n) <= p)
            ++next;
    }

    const Data::ProgressFn &fn;
    int last = -1;
    qint64 next = 0;
};

constexpr int LOT_RECORD_FIELDS = LotRecords::FIELDS;
constexpr QChar DL_CHAR = u'|';

} // namespace

QString Data::readAuctionState(FrameInput &input, std::shared_ptr<IncMap> incTable, const ProgressFn &status,
                               const ProgressFn &progress, qint64 startMs, bool *streamError)
{
    std::lock_guard guard(mutex);
    bool ioError = false;
    const QString result = readStateBody(input, std::move(incTable), status, progress, startMs, ioError);
    // A state cut short by its input is incomplete: wait for a new one.
    if (ioError)
        currLotIdx = WAITING_FOR_STATE;
    if (streamError)
        *streamError = ioError;
    return result;
}

QString Data::readStateBody(FrameInput &input, std::shared_ptr<IncMap> incTable, const ProgressFn &status,
                            const ProgressFn &progress, qint64 startMs, bool &streamError)
{
    // Frames are decoded into the one buffer of item; what is kept is copied out of it.
    QString item;
    QString readError;
    auto next = [&]() {
        if (input.readFrameInto(item, readError))
            return true;
        streamError = true;
        return false;
    };
    const auto kept = [&item]() { return QString(item.constData(), item.size()); };
    const auto streamFailure = [&]() {
        return QStringLiteral("Error while reading the Auction State: ") + readError;
    };
#define NEXT_ITEM()                                                                                          \
    do {                                                                                                     \
        if (!next())                                                                                         \
            return streamFailure();                                                                          \
    } while (0)
    const auto waitAndFail = [this](const QString &error) {
        currLotIdx = WAITING_FOR_STATE;
        return error;
    };

    // Header and remote authentication.
    NEXT_ITEM();
    nbRealAuctioneersFromState = Utils::getint(item);
    NEXT_ITEM();
    updateAuctioneersList(item);
    NEXT_ITEM();
    catalogName = kept();
    NEXT_ITEM();
    estimationLabel = kept();
    NEXT_ITEM();
    opaqueItem5 = kept();
    NEXT_ITEM();
    opaqueItem6 = kept();
    NEXT_ITEM();
    auctionTitle = kept();
    NEXT_ITEM();
    auctionDateTime = kept();
    NEXT_ITEM();
    remAuthEnabledIgnore = equalsIgnoreCase(item, QLatin1StringView("yes"));
    NEXT_ITEM();
    remAuthEnabledRA = equalsIgnoreCase(item, QLatin1StringView("yes"));
    NEXT_ITEM();
    remAuthServerHostRA = kept();
    NEXT_ITEM();
    remAuthServerPortRA = Utils::getint(item);
    NEXT_ITEM();
    remAuthPathRA = kept();
    NEXT_ITEM();
    remAuthUpdStatusPathRA = kept();
    NEXT_ITEM();
    remAuthUpdCreditLimitPathRA = kept();
    NEXT_ITEM();
    remAuthFetchFinalDataPathRA = kept();
    NEXT_ITEM();
    remAuthLocalFinalDataURLRA = kept();
    NEXT_ITEM();
    remAuthLocalFinalDataDirectoryRA = kept();
    NEXT_ITEM();
    remAuthSiteLoginNameRA = kept();
    NEXT_ITEM();
    remAuthSitePasswordRA = kept();
    NEXT_ITEM();
    debugRA = equalsIgnoreCase(item, QLatin1StringView("yes"));

    // Money and increments.
    NEXT_ITEM();
    if (item.size() < 1 || item.size() > 3)
        return QStringLiteral("Error: currency must be made of 1 to 3 characters. It is = '") + item +
               QLatin1Char('\'');
    currency = kept();
    NEXT_ITEM();
    if (item.size() != 1 || item == DL)
        return QStringLiteral("Error: number separator is invalid, it must be made of exactly 1 character "
                              "(different from the delimeter character)");
    Utils::setThousandsSeparator(item.at(0));
    NEXT_ITEM();
    {
        const QString err = Utils::setNbDecimals(Utils::getint(item));
        if (!err.isEmpty())
            return err;
    }
    if (!incTable)
        incTable = std::make_shared<IncMap>();
    incMap = incTable;
    {
        bool incStreamError = false;
        const QString err = incMap->readIncMap([&]() -> std::optional<QString> {
            if (next())
                return item;
            incStreamError = true;
            return std::nullopt;
        });
        if (incStreamError) {
            streamError = true;
            return QStringLiteral("An arror occured while receiving the auction data (IncMap table): ") +
                   readError;
        }
        if (!err.isEmpty())
            return err;
    }

    // Sale state.
    NEXT_ITEM();
    {
        const int n = Utils::getint(item);
        if (n < 0) {
            ModelLog::line(QStringLiteral("Data.readAuctionState: number of bidders invalid=") + item);
            return ARROR + QStringLiteral("Number of bidders is invalid: ") + item;
        }
        nbBiddersAll = n;
    }
    NEXT_ITEM();
    isStopBids = equalsIgnoreCase(item, QLatin1StringView("true"));
    NEXT_ITEM();
    isNAO = equalsIgnoreCase(item, QLatin1StringView("yes"));
    NEXT_ITEM();
    {
        int idx = 0;
        if (!strictInt(item, idx))
            return waitAndFail(ARROR + QStringLiteral("Current lot is invalid."));
        currLotIdx = idx;
    }
    NEXT_ITEM();
    currLotLongDesc = kept();

    // Lots.
    NEXT_ITEM();
    const int nbLots = Utils::getint(item);
    if (nbLots < 0) {
        ModelLog::line(QStringLiteral("Data.readAuctionState: number of lots invalid=") + item);
        return waitAndFail(ARROR + QStringLiteral("Number of lots is invalid."));
    }
    vtLots = QList<LotPtr>();
    vtLots.reserve(reserveFor(nbLots) + 100);
    htLots = NameIndex<LotPtr>();
    htLots.reserve(reserveFor(nbLots) + 100);
    hasLotList = true;
    vtGroupOrSets = QList<GroupOrSetPtr>();
    htGroupOrSets = QHash<QString, GroupOrSetPtr>();
    largestLotWidth = 0;
    atLeastOneLotHasNonZeroAsking = false;

    show(status, QStringLiteral("Reading ") + Utils::splitNum(nbLots) + QStringLiteral(" lots"));
    show(progress, QString());
    {
        Percent percent(progress);
        LotSection section(nbLots, htLots.hasher());
        // A lot is entered one record late: the slot where its lookup in the index starts is fetched
        // while the next record is taken. Whatever ends the loop enters the pending lot first, so
        // that the model, the texts shown and the answer are those of entering each lot at once (a
        // lot repeated before a fault is the fault met first).
        LotSection::Made pending;
        // False, with nothing changed, for a second lot under the same number: the list and the
        // index would disagree.
        const auto enterPending = [&]() {
            LotPtr &indexed = htLots.findOrAdd(std::move(pending.key), pending.hash);
            if (indexed)
                return false;
            indexed = std::move(pending.again);
            if (pending.askingNotZero)
                atLeastOneLotHasNonZeroAsking = true;
            const Lot &lot = *pending.lot;
            if (pending.inGroupOrSet)
                addToGroupOrSetTable(lot.headLotNoGroupOrSet, lot.typeOfGroupOrSetFile, lot.lotNo);
            // (The shown form of a plain lot number is never longer than the number trimmed.)
            if (pending.plainWidth < 0 || pending.plainWidth > largestLotWidth) {
                const int width = static_cast<int>(Utils::shrinkLotNo(Utils::expandLotNo(lot.lotNo)).size());
                largestLotWidth = std::max(largestLotWidth, width);
            }
            vtLots.append(std::move(pending.lot));
            return true;
        };
        const auto repeated = [&]() {
            // (Met before the record read after it, whose stream fault is not the answer.)
            streamError = false;
            return waitAndFail(ARROR + QStringLiteral("Lot ") + pending.lot->lotNo +
                               QStringLiteral(" is present more than once."));
        };
        // The records in the order they were read, each as if it had been taken as soon as it was
        // read; made is null for the record that could not be read. A failure is the answer.
        int taken = 0;
        const auto takeRecord = [&](LotSection::Made *made) {
            const int i = taken++;
            QString failure;
            if (!made) {
                failure = streamFailure();
            } else if (made->fields < LOT_RECORD_FIELDS) {
                failure = waitAndFail(ARROR + QStringLiteral("Lot record number ") + intText(i + 1) +
                                      QStringLiteral(" has ") + intText(made->fields) +
                                      QStringLiteral(" fields instead of ") + intText(LOT_RECORD_FIELDS) +
                                      QLatin1Char('.'));
            } else if (made->badMinimumQty || made->badSelectedQty) {
                QStringView f[LOT_RECORD_FIELDS];
                RecordFields(made->record, DL_CHAR).split(f, LOT_RECORD_FIELDS);
                failure =
                    made->badMinimumQty
                        ? waitAndFail(QStringLiteral("Invalid Minimum quantity received for QtyChoice lot ") +
                                      made->lot->lotNo + QStringLiteral(". Qty=") + f[14].toString())
                        : waitAndFail(
                              QStringLiteral(
                                  "Invalid qtyChoiceSelectedQtyFromWinner received for QtyChoice lot ") +
                              made->lot->lotNo + QStringLiteral(". Qty=") + f[17].toString());
            }
            if (pending.lot && !enterPending())
                return repeated();
            percent.step(i, nbLots);
            if (!failure.isEmpty())
                return failure;
            htLots.prefetch(made->hash);
            pending = std::move(*made);
            return QString();
        };
        if (QString failure = section.readAll(nbLots, next, item, streamError, takeRecord);
            !failure.isEmpty())
            return failure;
        if (pending.lot && !enterPending())
            return repeated();
        percent.done();
    }

    // Offers.
    NEXT_ITEM();
    if (useOffers && !equalsIgnoreCase(item, QLatin1StringView("YES")))
        return waitAndFail(
            QStringLiteral("The \"Use Offers\" feature is on in this console but off on the server."));
    if (!useOffers && !equalsIgnoreCase(item, QLatin1StringView("NO")))
        return waitAndFail(
            QStringLiteral("The \"Use Offers\" feature is off in this console but on on the server."));
    if (useOffers) {
        show(status, QStringLiteral("Reading offers"));
        show(progress, QString());
        Percent percent(progress);
        // What was read is given to the lots on every way out.
        OfferSection offers(vtLots);
        for (int i = 0; i < nbLots; ++i) {
            percent.step(i, nbLots);
            if (!next()) {
                offers.apply();
                return streamFailure();
            }
            if (item.isEmpty())
                continue;
            const OfferSection::Check check = offers.add(i, item);
            if (check.fault == OfferSection::Check::NONE)
                continue;
            offers.apply();
            const QString &lotNo = vtLots.at(i)->lotNo;
            const QString what = check.what.toString();
            switch (check.fault) {
            case OfferSection::Check::NOT_AN_OFFER:
                return waitAndFail(QStringLiteral("Invalid offer received for lot ") + lotNo +
                                   QStringLiteral(". Offer=") + what);
            case OfferSection::Check::SAME_BIDDER:
                return waitAndFail(QStringLiteral("Lot ") + lotNo +
                                   QStringLiteral(" has more than one offer for the same bidder (") + what +
                                   QStringLiteral(")."));
            case OfferSection::Check::AMOUNT:
                return waitAndFail(QStringLiteral("Invalid offer amount received for lot ") + lotNo +
                                   QStringLiteral(". Amount=") + what);
            case OfferSection::Check::QTY_ORI:
                return waitAndFail(QStringLiteral("Invalid offer qtyOri received for lot ") + lotNo +
                                   QStringLiteral(". qtyOri=") + what);
            case OfferSection::Check::PRICE_EACH:
                return QStringLiteral("Invalid offer isPriceEachOri received for lot ") + lotNo +
                       QStringLiteral(". isPriceEachOri=") + what;
            case OfferSection::Check::SEQ_NO:
            case OfferSection::Check::NONE:
                return waitAndFail(QStringLiteral("Invalid offer seqNo received for lot ") + lotNo +
                                   QStringLiteral(". seqNo=") + what);
            }
        }
        offers.apply();
        percent.done();
    }

    NEXT_ITEM();
    internetBidderAlias = kept();
    NEXT_ITEM();
    onSiteBidderAlias = kept();
    show(status, QStringLiteral("Reading currencies table..."));
    show(progress, QString());
    NEXT_ITEM();
    {
        QList<double> rates;
        QStringList names;
        const QString err = Utils::getCurrenciesFromString(item, rates, names);
        if (!err.isEmpty())
            return waitAndFail(err);
        vtCurrencyVal = rates;
        vtCurrencyName = names;
    }
    show(status, QStringLiteral("Reading currencies table... Done"));
    show(progress, QString());

    // Settings.
    NEXT_ITEM();
    {
        const QString err = timedAuctionSettings->installSettings(item);
        if (!err.isEmpty())
            return QStringLiteral("Error in Timed Auction Settings: ") + err;
    }
    NEXT_ITEM();
    installBidderPermanentMessages(item);
    NEXT_ITEM();
    timeLeft = Utils::getlong(item);
    NEXT_ITEM();
    liveAudioLinkNo = kept();
    NEXT_ITEM();
    liveVideoLinkNo = kept();
    NEXT_ITEM();
    autoPlayAudioVideo = equalsIgnoreCase(item, QLatin1StringView("true"));
    NEXT_ITEM();
    enableAudioVideoForApprovedBidderOnly = equalsIgnoreCase(item, QLatin1StringView("true"));
    NEXT_ITEM();
    allowMultiBuyers = item == QLatin1String("1");

    // Bids.
    show(status, QStringLiteral("Reading bids"));
    show(progress, QString());
    {
        Percent percent(progress);
        // What was read is given to the lots on every way out.
        BidSection bids(vtLots);
        for (int i = 0; i < nbLots; ++i) {
            percent.step(i, nbLots);
            for (;;) {
                if (!next()) {
                    bids.apply();
                    return streamFailure();
                }
                if (item.isEmpty())
                    break;
                const QStringView invalid = bids.add(i, item);
                if (!invalid.isNull()) {
                    bids.apply();
                    return waitAndFail(QStringLiteral("Invalid bid received for lot ") + vtLots.at(i)->lotNo +
                                       QStringLiteral(". Bid=") + invalid.toString());
                }
            }
        }
        bids.apply();
        percent.done();
    }

    // Messages.
    NEXT_ITEM();
    {
        const int m = Utils::getint(item);
        if (m < 0) {
            ModelLog::line(QStringLiteral("Data.readAuctionState: number of messages is invalid: ") + item);
            return waitAndFail(ARROR + QStringLiteral("Number of messages is invalid: ") + item);
        }
        vtMess = QStringList();
        vtMess.reserve(reserveFor(qint64(m) * 5 / 4));
        lastPlusMessageAdded = QString();
        for (int i = 0; i < m; ++i) {
            NEXT_ITEM();
            vtMess.append(kept());
        }
    }

    // Registered bidders.
    NEXT_ITEM();
    {
        const int r = Utils::getint(item);
        if (r < 0) {
            ModelLog::line(QStringLiteral("Data.readAuctionState: number of registered bidders invalid=") +
                           item);
            return waitAndFail(ARROR + QStringLiteral("Number of users in database is invalid: ") + item);
        }
        vtRegBidders = QList<BidderPtr>();
        vtRegBidders.reserve(reserveFor(qint64(r) * 5 / 4));
        htRegBidders = NameIndex<BidderPtr>();
        htRegBidders.reserve(reserveFor(r) + 100);
        hasRegBidderList = true;
        show(status, QStringLiteral("Reading ") + Utils::splitNum(r) + QStringLiteral(" users"));
        show(progress, QString());
        Percent percent(progress);
        BidderSection section(r, htRegBidders.hasher());
        // Where each bidder of the index sits in vtRegBidders; made at the first repeated name only.
        // (Keyed by the bidder itself: no name is upper-cased or compared again.)
        QHash<const BidderData *, qsizetype> listIndex;
        bool indexed = false;
        // As with the lots, a bidder is entered one record late, its slot in the index fetched while
        // the next record is taken; a repeated name is no fault, so every way out just enters it first.
        BidderSection::Made pending;
        const auto enterPending = [&]() {
            BidderPtr bidder = std::move(pending.bidder);
            BidderPtr &known = htRegBidders.findOrAdd(std::move(pending.key), pending.hash);
            if (known) {
                // The same name twice: the later record replaces the earlier one in place.
                if (!indexed) {
                    listIndex.reserve(vtRegBidders.size());
                    for (qsizetype k = 0; k < vtRegBidders.size(); ++k)
                        listIndex.insert(vtRegBidders[k].get(), k);
                    indexed = true;
                }
                const auto at = listIndex.find(known.get());
                const qsizetype place = at.value();
                listIndex.erase(at);
                listIndex.insert(bidder.get(), place);
                vtRegBidders[place] = bidder;
                known = std::move(bidder);
            } else {
                if (indexed)
                    listIndex.insert(bidder.get(), vtRegBidders.size());
                known = bidder;
                vtRegBidders.append(std::move(bidder));
            }
        };
        // The records in the order they were read, each as if it had been taken as soon as it was
        // read; made is null for the record that could not be read. A failure is the answer.
        int taken = 0;
        const auto takeRecord = [&](BidderSection::Made *made) {
            const int i = taken++;
            percent.step(i, r);
            if (pending.bidder)
                enterPending();
            if (!made)
                return streamFailure();
            if (!made->bidder) {
                ModelLog::line(QStringLiteral("Data.readAuctionState: invalid registered bidder record: ") +
                               maskBidderRecord(made->record.toString()));
                return waitAndFail(ARROR + QStringLiteral("Registered bidder record number ") +
                                   intText(i + 1) + QStringLiteral(" has fewer than 27 fields."));
            }
            htRegBidders.prefetch(made->hash);
            pending = std::move(*made);
            return QString();
        };
        if (QString failure = section.readAll(r, next, item, streamError, takeRecord); !failure.isEmpty())
            return failure;
        if (pending.bidder)
            enterPending();
        percent.done();
    }

    NEXT_ITEM();
    isApproveFuturePending = equalsIgnoreCase(Utils::trim(item), QLatin1StringView("true"));
    NEXT_ITEM();
    isApproveFuturePendingIfCC =
        isApproveFuturePending && equalsIgnoreCase(Utils::trim(item), QLatin1StringView("true"));

    // Logged-in and on-behalf bidders.
    NEXT_ITEM();
    {
        const int l = Utils::getint(item);
        if (l < 0) {
            ModelLog::line(QStringLiteral("Data.readAuctionState: number of logged in bidders is invalid=") +
                           item);
            return waitAndFail(ARROR + QStringLiteral("Number of logged in users is invalid: ") + item);
        }
        vtBidders = QStringList();
        vtBidders.reserve(reserveFor(qint64(l) * 5 / 4));
        guestCount = 0;
        SortedNames names(reserveFor(l));
        const auto fill = [&]() {
            names.fill(vtBidders, [this](const QString &key) {
                const BidderPtr bidder = htRegBidders.value(key);
                if (bidder && isGuestStatus(bidder->status))
                    ++guestCount;
            });
        };
        for (int i = 0; i < l; ++i) {
            if (!next()) {
                fill();
                return streamFailure();
            }
            names.add(item);
        }
        fill();
    }
    show(status, QStringLiteral("Reading On Behalf bidders..."));
    NEXT_ITEM();
    {
        const int o = Utils::getint(item);
        if (o < 0) {
            ModelLog::line(QStringLiteral("Data.readAuctionState: number of on behalf bidders is invalid=") +
                           item);
            return waitAndFail(ARROR + QStringLiteral("Number of On Behalf bidders is invalid: ") + item);
        }
        vtOBBidders = QStringList();
        vtOBBidders.reserve(reserveFor(o));
        SortedNames names(reserveFor(o));
        for (int i = 0; i < o; ++i) {
            if (!next()) {
                names.fill(vtOBBidders, [](const QString &) {});
                return streamFailure();
            }
            names.add(item);
        }
        names.fill(vtOBBidders, [](const QString &) {});
    }

    // Console settings.
    NEXT_ITEM();
    basePaddleNumberStr = kept();
    NEXT_ITEM();
    grInfoInHtml = kept();
    NEXT_ITEM();
    soundLogin = kept();
    NEXT_ITEM();
    soundBid = kept();
    NEXT_ITEM();
    shouldEmail = kept();
    NEXT_ITEM();
    emailFrom = kept();
    NEXT_ITEM();
    emailRcpt = kept();
    NEXT_ITEM();
    smtp = kept();
    NEXT_ITEM();
    smtpPortStr = kept();
    NEXT_ITEM();
    useMaxUsrFromCommandLine = equalsIgnoreCase(item, QLatin1StringView("Y"));
    NEXT_ITEM();
    {
        const qint64 max = Utils::getlong(item);
        if (max < 0 || max > 2147483647) {
            ModelLog::line(
                QStringLiteral("Data.readAuctionState: Invalid maximum number of concurrently logged in "
                               "bidders: ") +
                item);
            return waitAndFail(
                ARROR + QStringLiteral("Invalid maximum number of concurrently logged in bidders: ") + item);
        }
        maxusr = static_cast<int>(max);
    }
    NEXT_ITEM();
    allowGuestLogin = !equalsIgnoreCase(item, QLatin1StringView("N"));

    // Trailer.
    NEXT_ITEM();
    {
        const int len = Utils::getint(Utils::trim(item));
        auctionStateLen = len > 0 ? len : -1;
    }
    NEXT_ITEM();
    busyTimeSvr = Utils::getdouble(item);
#undef NEXT_ITEM

    const QString dashes(66, QLatin1Char('-'));
    ModelLog::line(dashes);
    if (auctionStateLen < 0)
        ModelLog::line(QStringLiteral("Auction state length: UNDEFINED"));
    else
        ModelLog::line(QStringLiteral("Auction state length in Unicode characters (2 bytes): ") +
                       Utils::splitNum(auctionStateLen));
    if (busyTimeSvr < 0)
        ModelLog::line(QStringLiteral("Time used by server to send Auction state: UNDEFINED"));
    else
        ModelLog::line(QStringLiteral("Time used by server to send Auction state: ") +
                       Utils::numberText(busyTimeSvr) + QStringLiteral(" seconds."));
    ModelLog::line(dashes);

    show(status, QStringLiteral("Preparing to display..."));
    show(progress, QString());
    const double seconds = static_cast<double>(QDateTime::currentMSecsSinceEpoch() - startMs) / 1000.0;
    ModelLog::line(QStringLiteral("readAuctionState took: ") + Utils::numberText(seconds) +
                   QStringLiteral(" seconds."));
    if (auctionStateLen >= 1 && seconds > 0)
        ModelLog::line(
            QStringLiteral("for an average of ") +
            intText(Utils::saturatingCast<qint64>(static_cast<double>(auctionStateLen) / seconds)) +
            QStringLiteral(" characters/sec."));
    return {};
}
