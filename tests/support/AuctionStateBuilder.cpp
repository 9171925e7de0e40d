#include "AuctionStateBuilder.h"

#include "UTFFrame.h"

#include <archive.h>
#include <archive_entry.h>

#include <charconv>
#include <stdexcept>

namespace {

la_ssize_t appendToByteArray(struct archive *, void *client, const void *buffer, size_t length)
{
    static_cast<QByteArray *>(client)->append(static_cast<const char *>(buffer),
                                              static_cast<qsizetype>(length));
    return static_cast<la_ssize_t>(length);
}

} // namespace

QString AuctionStateBuilder::decimal(qint64 n)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    return QString::fromLatin1(buf, res.ptr - buf);
}

AuctionStateBuilder AuctionStateBuilder::manyLots(int nbLots)
{
    AuctionStateBuilder b;
    b.currLotIdx = QStringLiteral("-1");
    for (int i = 1; i <= nbLots; ++i) {
        const QString lotNo = decimal(i);
        auto lot = LotDesc::make(lotNo, QStringLiteral("Lot ") + lotNo);
        lot.asking = QStringLiteral("10.0");
        lot.askingInc = QStringLiteral("5.0");
        b.lots.append(lot);
    }
    b.bidders.append(BidderDesc::make(QStringLiteral("alice")));
    return b;
}

AuctionStateBuilder::LotDesc &AuctionStateBuilder::lot(const QString &lotNo)
{
    for (LotDesc &d : lots)
        if (d.lotNo.compare(lotNo, Qt::CaseInsensitive) == 0)
            return d;
    lots.append(LotDesc::make(lotNo));
    return lots.last();
}

void AuctionStateBuilder::addChoiceGroup(const QStringList &lotNos, int minimum, const QString &choiceType)
{
    if (lotNos.isEmpty())
        return;
    const QString head = lot(lotNos.first()).lotNo;
    for (const QString &no : lotNos) {
        LotDesc &d = lot(no);
        d.grLotNo = head;
        d.grNbLots = decimal(lotNos.size());
        d.grChoiceLotType = choiceType;
        d.grMinNbLotsToSelect = decimal(minimum);
    }
}

AuctionStateBuilder::LotDesc &AuctionStateBuilder::addQtyChoiceLot(const QString &lotNo, const QString &qty,
                                                                   const QString &minimum)
{
    LotDesc &d = lot(lotNo);
    d.qty = qty;
    d.isPriceEach = QStringLiteral("yes");
    d.qtyChoice = QStringLiteral("yes");
    d.qtyChoiceMin = minimum;
    return d;
}

QString AuctionStateBuilder::Offer::entry() const
{
    return QStringList{bidderName, amount, qtyOri, isPriceEach, seqNo}.join(QLatin1Char(','));
}

AuctionStateBuilder::LotDesc AuctionStateBuilder::LotDesc::make(const QString &lotNo, const QString &title)
{
    LotDesc d;
    d.lotNo = lotNo;
    d.title = title.isEmpty() ? QStringLiteral("Lot ") + lotNo : title;
    return d;
}

QString AuctionStateBuilder::LotDesc::record() const
{
    if (rawRecord)
        return *rawRecord;
    return QStringList{lotNo,
                       title,
                       estimation,
                       html,
                       smallimage,
                       qty,
                       isPriceEach,
                       highBid,
                       highBidder,
                       asking,
                       askingInc,
                       status,
                       largeimage,
                       qtyChoice,
                       qtyChoiceMin,
                       winnerOfThisQtyChoice,
                       qtyChoiceAuctioneerWhoDeclaredTheWinner,
                       qtyChoiceSelectedQtyFromWinner,
                       grLotNo,
                       grNbLots,
                       grIsPriceEach,
                       typeOfGroupOrSetFile,
                       headLotNoGroupOrSet,
                       nbLotsGroupOrSet,
                       grChoiceLotType,
                       grMinNbLotsToSelect,
                       grWinnerOfThisChoiceLot,
                       grAuctioneerWhoDeclaredTheWinner,
                       grThisLotSelectedInChoices,
                       reserve,
                       reserveIni}
               .join(QLatin1Char('|')) +
           QLatin1Char('|');
}

QString AuctionStateBuilder::LotDesc::offerLine() const
{
    if (rawOfferLine)
        return *rawOfferLine;
    QStringList entries;
    for (const Offer &o : offers)
        entries.append(o.entry());
    return entries.join(QLatin1Char('|'));
}

QStringList AuctionStateBuilder::LotDesc::bidLines() const
{
    if (rawBidLines)
        return *rawBidLines;
    if (bids.isEmpty())
        return {};
    QStringList entries;
    for (const Bid &b : bids)
        entries.append(b.bidderName + QLatin1Char(',') + b.amount);
    return {entries.join(QLatin1Char('|'))};
}

AuctionStateBuilder::BidderDesc AuctionStateBuilder::BidderDesc::make(const QString &name,
                                                                      const QString &status)
{
    BidderDesc d;
    d.biddername = name;
    d.status = status;
    d.password = QStringLiteral("pw-") + name;
    d.email = name + QStringLiteral("@example.com");
    d.firstName = QStringLiteral("First");
    d.lastName = name;
    d.cardNumber = QStringLiteral("4111111111111111");
    d.question = QStringLiteral("Pet?");
    d.answer = QStringLiteral("answer-") + name;
    return d;
}

QString AuctionStateBuilder::BidderDesc::record() const
{
    if (rawRecord)
        return *rawRecord;
    return QStringList{biddername,  password,
                       email,       phoneNumber,
                       firstName,   lastName,
                       companyName, address,
                       city,        stateCode,
                       state,       countryCode,
                       country,     zip,
                       cardType,    nameOnCard,
                       cardNumber,  cardExpMonth,
                       cardExpYear, comment,
                       question,    answer,
                       status,      totalPurchases,
                       creditLimit, creditRequested,
                       paddleNumber}
               .join(QLatin1Char('|')) +
           QLatin1Char('|');
}

QStringList AuctionStateBuilder::items() const
{
    QStringList s;
    s << nbRealAuctioneers << auctioneersList << catalogName << estimationLabel << opaqueItem5 << opaqueItem6
      << auctionTitle << auctionDateTime << remAuthEnabledIgnore << remAuthEnabledRA << remAuthServerHostRA
      << remAuthServerPortRA << remAuthPathRA << remAuthUpdStatusPathRA << remAuthUpdCreditLimitPathRA
      << remAuthFetchFinalDataPathRA << remAuthLocalFinalDataURLRA << remAuthLocalFinalDataDirectoryRA
      << remAuthSiteLoginNameRA << remAuthSitePasswordRA << debugRA << currency << thousandsSeparator
      << nbDecimals;
    s << enableIncMap;
    if (enableIncMap.trimmed().toLower() == QLatin1String("yes")) {
        s << useIncMap;
        s << incRows;
        s << QStringLiteral("END");
    }
    s << nbBidders << stopBids << nao << currLotIdx << currLotLongDesc;
    s << nbLotsText.value_or(decimal(lots.size()));
    for (const LotDesc &l : lots)
        s << l.record();
    s << offersFlag;
    if (writeOfferLines) {
        for (const LotDesc &l : lots)
            s << l.offerLine();
    }
    s << internetBidderAlias << onSiteBidderAlias << currencies << timedAuctionSettings
      << bidderPermanentMessages << timeLeft << liveAudioLinkNo << liveVideoLinkNo << autoPlayAudioVideo
      << enableAudioVideoForApprovedBidderOnly << allowMultiBuyers;
    for (const LotDesc &l : lots) {
        s << l.bidLines();
        s << QString();
    }
    s << nbMessagesText.value_or(decimal(messages.size()));
    s << messages;
    s << nbRegBiddersText.value_or(decimal(bidders.size()));
    for (const BidderDesc &b : bidders)
        s << b.record();
    s << approveFuturePending << approveFuturePendingIfCC;
    s << nbLoggedInText.value_or(decimal(loggedIn.size()));
    s << loggedIn;
    s << nbOnBehalfText.value_or(decimal(onBehalf.size()));
    s << onBehalf;
    s << basePaddleNumberStr << grInfoInHtml << soundLogin << soundBid << shouldEmail << emailFrom
      << emailRcpt << smtp << smtpPortStr << useMaxUsrFromCommandLine << maxusr << allowGuestLogin;
    if (stateLength.isEmpty()) {
        qint64 len = 0;
        for (const QString &item : s)
            len += item.size();
        s << decimal(len);
    } else {
        s << stateLength;
    }
    s << busyTimeSvr;
    return s;
}

QByteArray AuctionStateBuilder::frames(const QStringList &items)
{
    QByteArray out;
    for (const QString &item : items) {
        if (!UTFFrame::appendFrame(out, item))
            throw std::length_error("AuctionStateBuilder: an item does not fit in one frame");
    }
    return out;
}

QByteArray AuctionStateBuilder::plain() const
{
    return frames(items());
}

QByteArray AuctionStateBuilder::zip(const QByteArray &content, const QString &entryName,
                                    bool withDirectoryEntry)
{
    QByteArray out;
    struct archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_bytes_per_block(a, 0);
    if (archive_write_open(a, &out, nullptr, appendToByteArray, nullptr) != ARCHIVE_OK) {
        archive_write_free(a);
        throw std::runtime_error("AuctionStateBuilder: cannot open the zip writer");
    }
    struct archive_entry *e = archive_entry_new();
    if (withDirectoryEntry) {
        archive_entry_set_pathname(e, "state/");
        archive_entry_set_filetype(e, AE_IFDIR);
        archive_entry_set_perm(e, 0755);
        archive_entry_set_size(e, 0);
        archive_write_header(a, e);
        archive_entry_clear(e);
    }
    archive_entry_set_pathname(e, entryName.toUtf8().constData());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, content.size());
    archive_write_header(a, e);
    archive_write_data(a, content.constData(), static_cast<size_t>(content.size()));
    archive_entry_free(e);
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

QByteArray AuctionStateBuilder::plainAnswer(char16_t code) const
{
    return frames({QString(QChar(code))}) + plain();
}

QByteArray AuctionStateBuilder::zippedAnswer(char16_t code) const
{
    const QByteArray p = plain();
    const QByteArray z = zip(p);
    return frames({QString(QChar(code)) + zippedHeader(p.size(), z.size())}) + z;
}

QByteArray AuctionStateBuilder::zipped(bool withDirectoryEntry) const
{
    return zip(plain(), QStringLiteral("auctionstate.bin"), withDirectoryEntry);
}

QString AuctionStateBuilder::zippedHeader() const
{
    const QByteArray p = plain();
    return zippedHeader(p.size(), zip(p).size());
}

QString AuctionStateBuilder::zippedHeader(qint64 unzippedLength, qint64 zippedLength)
{
    return decimal(unzippedLength) + QLatin1Char('|') + decimal(zippedLength);
}
