// Reading the Auction State into the model.
#include "Data.h"

#include "FrameInput.h"
#include "IncMap.h"
#include "ModelLog.h"
#include "RecordFields.h"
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
    void step(qint64 i, qint64 n)
    {
        const int p = static_cast<int>(static_cast<double>(i) / static_cast<double>(n) * 100.0);
        if (p != last) {
            last = p;
            show(fn, intText(p) + QLatin1Char('%'));
        }
    }
    void done() { show(fn, QStringLiteral("100%")); }

private:
    const Data::ProgressFn &fn;
    int last = -1;
};

constexpr int LOT_RECORD_FIELDS = 31;
constexpr QChar DL_CHAR = u'|';
constexpr QChar DL2_CHAR = u',';

// The shown form of a plain ASCII lot number is never longer than the number trimmed, so most
// lots need not be expanded and shrunk to know that they do not widen the column.
bool mayWiden(const QString &lotNo, int width)
{
    for (QChar c : lotNo) {
        if (c.unicode() > 0x7E || c == u'[')
            return true;
    }
    return Utils::trim(lotNo).size() > width;
}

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
    QString item;
    QString readError;
    auto next = [&]() {
        if (input.readFrame(item, readError))
            return true;
        streamError = true;
        return false;
    };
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
    catalogName = item;
    NEXT_ITEM();
    estimationLabel = item;
    NEXT_ITEM();
    opaqueItem5 = item;
    NEXT_ITEM();
    opaqueItem6 = item;
    NEXT_ITEM();
    auctionTitle = item;
    NEXT_ITEM();
    auctionDateTime = item;
    NEXT_ITEM();
    remAuthEnabledIgnore = equalsIgnoreCase(item, QLatin1StringView("yes"));
    NEXT_ITEM();
    remAuthEnabledRA = equalsIgnoreCase(item, QLatin1StringView("yes"));
    NEXT_ITEM();
    remAuthServerHostRA = item;
    NEXT_ITEM();
    remAuthServerPortRA = Utils::getint(item);
    NEXT_ITEM();
    remAuthPathRA = item;
    NEXT_ITEM();
    remAuthUpdStatusPathRA = item;
    NEXT_ITEM();
    remAuthUpdCreditLimitPathRA = item;
    NEXT_ITEM();
    remAuthFetchFinalDataPathRA = item;
    NEXT_ITEM();
    remAuthLocalFinalDataURLRA = item;
    NEXT_ITEM();
    remAuthLocalFinalDataDirectoryRA = item;
    NEXT_ITEM();
    remAuthSiteLoginNameRA = item;
    NEXT_ITEM();
    remAuthSitePasswordRA = item;
    NEXT_ITEM();
    debugRA = equalsIgnoreCase(item, QLatin1StringView("yes"));

    // Money and increments.
    NEXT_ITEM();
    if (item.size() < 1 || item.size() > 3)
        return QStringLiteral("Error: currency must be made of 1 to 3 characters. It is = '") + item +
               QLatin1Char('\'');
    currency = item;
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
    currLotLongDesc = item;

    // Lots.
    NEXT_ITEM();
    const int nbLots = Utils::getint(item);
    if (nbLots < 0) {
        ModelLog::line(QStringLiteral("Data.readAuctionState: number of lots invalid=") + item);
        return waitAndFail(ARROR + QStringLiteral("Number of lots is invalid."));
    }
    vtLots = QList<LotPtr>();
    vtLots.reserve(reserveFor(nbLots) + 100);
    htLots = QHash<QString, LotPtr>();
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
        QString previousLot[LOT_RECORD_FIELDS];
        for (int i = 0; i < nbLots; ++i) {
            percent.step(i, nbLots);
            NEXT_ITEM();
            RecordFields fields(item, DL_CHAR);
            QString f[LOT_RECORD_FIELDS];
            for (int k = 0; k < LOT_RECORD_FIELDS; ++k) {
                if (!fields.next(f[k], previousLot[k]))
                    return waitAndFail(ARROR + QStringLiteral("Lot record number ") + intText(i + 1) +
                                       QStringLiteral(" has ") + intText(k) +
                                       QStringLiteral(" fields instead of ") + intText(LOT_RECORD_FIELDS) +
                                       QLatin1Char('.'));
            }
            auto lot = std::make_shared<Lot>();
            lot->lotNo = std::move(f[0]);
            lot->title = std::move(f[1]);
            lot->estimation = std::move(f[2]);
            lot->html = std::move(f[3]);
            lot->smallimage = std::move(f[4]);
            lot->qty = std::move(f[5]);
            lot->isPriceEach = std::move(f[6]);
            lot->highBid = std::move(f[7]);
            lot->highBidder = std::move(f[8]);
            lot->asking = std::move(f[9]);
            lot->askingInc = std::move(f[10]);
            lot->status = std::move(f[11]);
            lot->largeimage = std::move(f[12]);
            lot->qtyChoice = std::move(f[13]);
            lot->qtyChoiceMin = Utils::getdouble(f[14]);
            if (lot->qtyChoiceMin < 0)
                return waitAndFail(QStringLiteral("Invalid Minimum quantity received for QtyChoice lot ") +
                                   lot->lotNo + QStringLiteral(". Qty=") + f[14]);
            lot->winnerOfThisQtyChoice = std::move(f[15]);
            lot->qtyChoiceAuctioneerWhoDeclaredTheWinner = std::move(f[16]);
            lot->qtyChoiceSelectedQtyFromWinner = Utils::getdouble(f[17]);
            if (lot->qtyChoiceSelectedQtyFromWinner < 0)
                return waitAndFail(
                    QStringLiteral("Invalid qtyChoiceSelectedQtyFromWinner received for QtyChoice lot ") +
                    lot->lotNo + QStringLiteral(". Qty=") + f[17]);
            lot->qtyChoiceSelectedQtyFromWinnerOriginal = lot->qtyChoiceSelectedQtyFromWinner;
            lot->grLotNo = std::move(f[18]);
            lot->grNbLots = Utils::getint(f[19]);
            lot->grIsPriceEach = std::move(f[20]);
            lot->typeOfGroupOrSetFile = std::move(f[21]);
            lot->headLotNoGroupOrSet = std::move(f[22]);
            lot->nbLotsGroupOrSet = Utils::getint(f[23]);
            lot->grChoiceLotType = std::move(f[24]);
            lot->grMinNbLotsToSelect = Utils::getint(f[25]);
            lot->grWinnerOfThisChoiceLot = std::move(f[26]);
            lot->grAuctioneerWhoDeclaredTheWinner = std::move(f[27]);
            lot->grThisLotSelectedInChoices = equalsIgnoreCase(f[28], QLatin1StringView("yes"));
            lot->originalBidderSelectState = lot->grThisLotSelectedInChoices;
            lot->reserve = std::move(f[29]);
            lot->reserveIni = std::move(f[30]);

            const QString key = lot->lotNo.toUpper();
            // The lot index keeps one lot per number; a second lot under the same number would
            // leave the list and the index disagreeing.
            if (htLots.contains(key))
                return waitAndFail(ARROR + QStringLiteral("Lot ") + lot->lotNo +
                                   QStringLiteral(" is present more than once."));
            if (!lot->asking.isEmpty() && Utils::notZero(Utils::getdouble(lot->asking)))
                atLeastOneLotHasNonZeroAsking = true;
            vtLots.append(lot);
            htLots.insert(key, lot);
            if (!lot->headLotNoGroupOrSet.isEmpty())
                addToGroupOrSetTable(lot->headLotNoGroupOrSet, lot->typeOfGroupOrSetFile, lot->lotNo);
            if (mayWiden(lot->lotNo, largestLotWidth)) {
                const int width = static_cast<int>(Utils::shrinkLotNo(Utils::expandLotNo(lot->lotNo)).size());
                largestLotWidth = std::max(largestLotWidth, width);
            }
        }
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
        for (int i = 0; i < nbLots; ++i) {
            percent.step(i, nbLots);
            NEXT_ITEM();
            if (item.isEmpty())
                continue;
            Lot &lot = *vtLots[i];
            RecordFields entries(item, DL_CHAR);
            QStringView entry;
            while (entries.next(entry)) {
                RecordFields parts(entry, DL2_CHAR);
                QString p[5];
                for (QString &part : p) {
                    if (!parts.next(part))
                        return waitAndFail(QStringLiteral("Invalid offer received for lot ") + lot.lotNo +
                                           QStringLiteral(". Offer=") + entry.toString());
                }
                const QString &bidderName = p[0];
                if (lot.getOffer(bidderName))
                    return waitAndFail(QStringLiteral("Lot ") + lot.lotNo +
                                       QStringLiteral(" has more than one offer for the same bidder (") +
                                       bidderName + QStringLiteral(")."));
                const double amount = Utils::getdouble(p[1]);
                if (Utils::lessOrEqualZero(amount))
                    return waitAndFail(QStringLiteral("Invalid offer amount received for lot ") + lot.lotNo +
                                       QStringLiteral(". Amount=") + p[1]);
                const double qtyOri = Utils::getdouble(p[2]);
                if (Utils::lessOrEqualZero(qtyOri))
                    return waitAndFail(QStringLiteral("Invalid offer qtyOri received for lot ") + lot.lotNo +
                                       QStringLiteral(". qtyOri=") + p[2]);
                const QString priceEach = p[3].toLower();
                if (priceEach != QLatin1String("yes") && priceEach != QLatin1String("no"))
                    return QStringLiteral("Invalid offer isPriceEachOri received for lot ") + lot.lotNo +
                           QStringLiteral(". isPriceEachOri=") + p[3];
                const int seqNo = Utils::getint(p[4]);
                if (seqNo < 0)
                    return waitAndFail(QStringLiteral("Invalid offer seqNo received for lot ") + lot.lotNo +
                                       QStringLiteral(". seqNo=") + p[4]);
                lot.addOffer(bidderName, amount, qtyOri, priceEach, seqNo, QString());
            }
        }
        percent.done();
    }

    NEXT_ITEM();
    internetBidderAlias = item;
    NEXT_ITEM();
    onSiteBidderAlias = item;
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
    liveAudioLinkNo = item;
    NEXT_ITEM();
    liveVideoLinkNo = item;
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
        for (int i = 0; i < nbLots; ++i) {
            percent.step(i, nbLots);
            Lot &lot = *vtLots[i];
            for (;;) {
                NEXT_ITEM();
                if (item.isEmpty())
                    break;
                // Bids may come one per frame: grow geometrically, not to the exact size every time.
                const qsizetype wanted = lot.vtBids.size() + item.count(DL_CHAR) + 1;
                if (wanted > lot.vtBids.capacity())
                    lot.vtBids.reserve(std::max(wanted, 2 * lot.vtBids.capacity()));
                RecordFields entries(item, DL_CHAR);
                QStringView entry;
                while (entries.next(entry)) {
                    RecordFields parts(entry, DL2_CHAR);
                    QString name;
                    QString amount;
                    if (!parts.next(name) || !parts.next(amount))
                        return waitAndFail(QStringLiteral("Invalid bid received for lot ") + lot.lotNo +
                                           QStringLiteral(". Bid=") + entry.toString());
                    lot.vtBids.append(OneBid(QString(), std::move(amount), std::move(name)));
                }
            }
        }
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
            vtMess.append(item);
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
        htRegBidders = QHash<QString, BidderPtr>();
        htRegBidders.reserve(reserveFor(r) + 100);
        hasRegBidderList = true;
        show(status, QStringLiteral("Reading ") + Utils::splitNum(r) + QStringLiteral(" users"));
        show(progress, QString());
        Percent percent(progress);
        QStringList previousBidder;
        // Where each upper-cased name sits in vtRegBidders; made at the first repeated name only.
        QHash<QString, qsizetype> listIndex;
        bool indexed = false;
        for (int i = 0; i < r; ++i) {
            percent.step(i, r);
            NEXT_ITEM();
            BidderPtr bidder = parseBidderRecord(item, &previousBidder);
            if (!bidder) {
                ModelLog::line(QStringLiteral("Data.readAuctionState: invalid registered bidder record: ") +
                               maskBidderRecord(item));
                return waitAndFail(ARROR + QStringLiteral("Registered bidder record number ") +
                                   intText(i + 1) + QStringLiteral(" has fewer than 27 fields."));
            }
            const QString key = bidder->biddername.toUpper();
            const auto known = htRegBidders.find(key);
            if (known != htRegBidders.end()) {
                // The same name twice: the later record replaces the earlier one in place.
                if (!indexed) {
                    listIndex.reserve(vtRegBidders.size());
                    for (qsizetype k = 0; k < vtRegBidders.size(); ++k)
                        listIndex.insert(vtRegBidders[k]->biddername.toUpper(), k);
                    indexed = true;
                }
                vtRegBidders[listIndex.value(key)] = bidder;
                *known = bidder;
            } else {
                if (indexed)
                    listIndex.insert(key, vtRegBidders.size());
                vtRegBidders.append(bidder);
                htRegBidders.insert(key, bidder);
            }
        }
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
        for (int i = 0; i < l; ++i) {
            NEXT_ITEM();
            addBidder(item);
        }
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
        for (int i = 0; i < o; ++i) {
            NEXT_ITEM();
            addBidderOB(item);
        }
    }

    // Console settings.
    NEXT_ITEM();
    basePaddleNumberStr = item;
    NEXT_ITEM();
    grInfoInHtml = item;
    NEXT_ITEM();
    soundLogin = item;
    NEXT_ITEM();
    soundBid = item;
    NEXT_ITEM();
    shouldEmail = item;
    NEXT_ITEM();
    emailFrom = item;
    NEXT_ITEM();
    emailRcpt = item;
    NEXT_ITEM();
    smtp = item;
    NEXT_ITEM();
    smtpPortStr = item;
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
