#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Writes a complete Auction State, plain or zipped, from a small description. Every item is a
// text field, so a test can put any (also malformed) value in any place; the defaults give a
// valid state for a console with the offers feature on.
//
//   AuctionStateBuilder b;
//   b.lots.append(AuctionStateBuilder::LotDesc::make("1", "Chair"));
//   QByteArray plain = b.plain();         // the framed items, as read after the 't' message
//   QByteArray zip = b.zipped();          // a zip archive holding plain()
//   QString header = b.zippedHeader();    // "unzipped|zipped", the data of the 't' message
class AuctionStateBuilder
{
public:
    struct Bid
    {
        QString bidderName;
        QString amount;
    };
    struct Offer
    {
        QString bidderName;
        QString amount;
        QString qtyOri = QStringLiteral("1.0");
        QString isPriceEach = QStringLiteral("yes");
        QString seqNo = QStringLiteral("0");
        QString entry() const;
    };
    struct LotDesc
    {
        QString lotNo;
        QString title;
        QString estimation;
        QString html;
        QString smallimage;
        QString qty = QStringLiteral("1.0");
        QString isPriceEach = QStringLiteral("yes");
        QString highBid = QStringLiteral("0.0");
        QString highBidder;
        QString asking = QStringLiteral("0.0");
        QString askingInc = QStringLiteral("0.0");
        QString status;
        QString largeimage;
        QString qtyChoice = QStringLiteral("no");
        QString qtyChoiceMin = QStringLiteral("1.0");
        QString winnerOfThisQtyChoice;
        QString qtyChoiceAuctioneerWhoDeclaredTheWinner;
        QString qtyChoiceSelectedQtyFromWinner = QStringLiteral("0.0");
        QString grLotNo;
        QString grNbLots = QStringLiteral("0");
        QString grIsPriceEach = QStringLiteral("yes");
        QString typeOfGroupOrSetFile;
        QString headLotNoGroupOrSet;
        QString nbLotsGroupOrSet = QStringLiteral("0");
        QString grChoiceLotType;
        QString grMinNbLotsToSelect = QStringLiteral("1");
        QString grWinnerOfThisChoiceLot;
        QString grAuctioneerWhoDeclaredTheWinner;
        QString grThisLotSelectedInChoices = QStringLiteral("no");
        QString reserve = QStringLiteral("0.0");
        QString reserveIni = QStringLiteral("0.0");

        QList<Bid> bids;
        QList<Offer> offers;
        // When set, written in place of the generated record, offer line or bid lines.
        std::optional<QString> rawRecord;
        std::optional<QString> rawOfferLine;
        std::optional<QStringList> rawBidLines;

        static LotDesc make(const QString &lotNo, const QString &title = {});
        QString record() const;    // the 31 "|"-separated fields
        QString offerLine() const; // "" or entries joined by "|"
        QStringList bidLines() const;
    };
    struct BidderDesc
    {
        QString biddername;
        QString password;
        QString email;
        QString phoneNumber;
        QString firstName;
        QString lastName;
        QString companyName;
        QString address;
        QString city;
        QString stateCode;
        QString state;
        QString countryCode;
        QString country;
        QString zip;
        QString cardType;
        QString nameOnCard;
        QString cardNumber;
        QString cardExpMonth;
        QString cardExpYear;
        QString comment;
        QString question;
        QString answer;
        QString status = QStringLiteral("A");
        QString totalPurchases = QStringLiteral("0.0");
        QString creditLimit = QStringLiteral("0");
        QString creditRequested = QStringLiteral("0");
        QString paddleNumber;
        std::optional<QString> rawRecord;

        static BidderDesc make(const QString &name, const QString &status = QStringLiteral("A"));
        QString record() const; // the 27 "|"-separated fields
    };

    static inline const QString NOT_TIMED =
        QStringLiteral("no|92143|01/01/99 12:00 AM (CT US)|01/01/99|12:00|AM|CT US|10|15|no|");

    // Items 1 to 30.
    QString nbRealAuctioneers = QStringLiteral("1");
    QString auctioneersList = QStringLiteral("auc1,Auctioneer One|");
    QString catalogName = QStringLiteral("Spring Sale");
    QString estimationLabel = QStringLiteral("Estimate");
    QString opaqueItem5 = QStringLiteral("opaque-5");
    QString opaqueItem6 = QStringLiteral("opaque-6");
    QString auctionTitle = QStringLiteral("Spring Sale 2026");
    QString auctionDateTime = QStringLiteral("04/01/26 10:00 AM");
    QString remAuthEnabledIgnore = QStringLiteral("no");
    QString remAuthEnabledRA = QStringLiteral("no");
    QString remAuthServerHostRA;
    QString remAuthServerPortRA = QStringLiteral("0");
    QString remAuthPathRA;
    QString remAuthUpdStatusPathRA;
    QString remAuthUpdCreditLimitPathRA;
    QString remAuthFetchFinalDataPathRA;
    QString remAuthLocalFinalDataURLRA;
    QString remAuthLocalFinalDataDirectoryRA;
    QString remAuthSiteLoginNameRA;
    QString remAuthSitePasswordRA;
    QString debugRA = QStringLiteral("no");
    QString currency = QStringLiteral("USD");
    QString thousandsSeparator = QStringLiteral(",");
    QString nbDecimals = QStringLiteral("0");
    // The increment items: enable flag; when it is "yes", the use flag, the rows and "END".
    QString enableIncMap = QStringLiteral("yes");
    QString useIncMap = QStringLiteral("yes");
    QStringList incRows = {QStringLiteral("0,95,5"), QStringLiteral("100,990,10"),
                           QStringLiteral("1000,99000,500")};
    QString nbBidders = QStringLiteral("0");
    QString stopBids = QStringLiteral("false");
    QString nao = QStringLiteral("no");
    QString currLotIdx = QStringLiteral("0");
    QString currLotLongDesc;

    // Items 31 to 34; a count override writes that text in place of the number of lots.
    std::optional<QString> nbLotsText;
    QList<LotDesc> lots;
    QString offersFlag = QStringLiteral("YES");
    bool writeOfferLines = true;

    // Items 35 to 45.
    QString internetBidderAlias = QStringLiteral("Internet");
    QString onSiteBidderAlias = QStringLiteral("Floor");
    QString currencies;
    QString timedAuctionSettings = NOT_TIMED;
    QString bidderPermanentMessages;
    QString timeLeft = QStringLiteral("0");
    QString liveAudioLinkNo = QStringLiteral("0");
    QString liveVideoLinkNo = QStringLiteral("0");
    QString autoPlayAudioVideo = QStringLiteral("false");
    QString enableAudioVideoForApprovedBidderOnly = QStringLiteral("false");
    QString allowMultiBuyers = QStringLiteral("0");

    // Items 47 to 52.
    std::optional<QString> nbMessagesText;
    QStringList messages;
    std::optional<QString> nbRegBiddersText;
    QList<BidderDesc> bidders;
    QString approveFuturePending = QStringLiteral("false");
    QString approveFuturePendingIfCC = QStringLiteral("false");
    std::optional<QString> nbLoggedInText;
    QStringList loggedIn;
    std::optional<QString> nbOnBehalfText;
    QStringList onBehalf;

    // Items 53 to 66. An empty stateLength is filled with the length of the items before it.
    QString basePaddleNumberStr = QStringLiteral("100");
    QString grInfoInHtml;
    QString soundLogin = QStringLiteral("login.au");
    QString soundBid = QStringLiteral("bid.au");
    QString shouldEmail = QStringLiteral("no");
    QString emailFrom;
    QString emailRcpt;
    QString smtp;
    QString smtpPortStr = QStringLiteral("25");
    QString useMaxUsrFromCommandLine = QStringLiteral("N");
    QString maxusr = QStringLiteral("2147483647");
    QString allowGuestLogin = QStringLiteral("Y");
    QString stateLength;
    QString busyTimeSvr = QStringLiteral("0.25");

    // Every item of the state, in order.
    QStringList items() const;
    // The items as frames: what follows the announcing message of the plain form.
    QByteArray plain() const;
    // A zip archive with one file entry holding plain(); optionally a directory entry before it.
    QByteArray zipped(bool withDirectoryEntry = false) const;
    // The data of the announcing message of the zipped form: unzipped length "|" zipped length.
    QString zippedHeader() const;

    // The whole answer to a state request as it travels on the connection: the announcing message
    // (code 't', auctionState, unless another is given), then the plain items, or, zipped, the
    // message carrying the header followed by the archive's bytes.
    QByteArray plainAnswer(char16_t code = u't') const;
    QByteArray zippedAnswer(char16_t code = u't') const;

    static QByteArray frames(const QStringList &items);
    static QByteArray zip(const QByteArray &content,
                          const QString &entryName = QStringLiteral("auctionstate.bin"),
                          bool withDirectoryEntry = false);
    static QString zippedHeader(qint64 unzippedLength, qint64 zippedLength);
    // Decimal text of n (locale-free).
    static QString decimal(qint64 n);

    // A choice lot: the lots with these numbers (appended when missing, quantity 1) become one group headed
    // by the first, whose winner chooses at least minimum of them ("N" numeric, "S" by selection).
    void addChoiceGroup(const QStringList &lotNos, int minimum = 1,
                        const QString &choiceType = QStringLiteral("N"));
    // A quantity-choice lot of qty units priced each, whose winner takes at least minimum (appended when
    // missing).
    LotDesc &addQtyChoiceLot(const QString &lotNo, const QString &qty = QStringLiteral("10.0"),
                             const QString &minimum = QStringLiteral("1.0"));
    // The lot with this number (case ignored), appended when missing.
    LotDesc &lot(const QString &lotNo);

    // A large sale for the benchmarks: lots "1" to nbLots titled "Lot <n>", each asking 10.0 by 5.0,
    // and one bidder, alice; no current lot.
    static AuctionStateBuilder manyLots(int nbLots);
};
