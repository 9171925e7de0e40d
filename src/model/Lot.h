#pragma once

#include "Comparator2.h"

#include "OneBid.h"
#include "OneOffer.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// One lot of the sale with its bids and offers. Values received from the server are held as
// the texts received so that they are shown and sent back unchanged.
class Lot : public Comparator2
{
public:
    using OfferPtr = std::shared_ptr<OneOffer>;

    static constexpr int IMPORT_TYPE_ADD = 1;
    static constexpr int IMPORT_TYPE_UPDATE_ALL = 2;
    static constexpr int IMPORT_TYPE_UPDATE_PARTIAL = 3;
    static constexpr int IMPORT_TYPE_UPDATE_NONE = 4;

    Lot() = default;
    // A copy of src; its bids and offers are copied too only when withBidsAndOffers is on.
    Lot(const Lot &src, bool withBidsAndOffers);
    // Copies would share offers; use the constructor above.
    Lot(const Lot &) = delete;
    Lot &operator=(const Lot &) = delete;

    QString lotNo;
    QString title;
    QString estimation;
    QString html;
    QString smallimage;
    QString smallimage2;
    QString largeimage;
    QString longdesc;
    std::array<QString, 4> ld;
    QString qty = QStringLiteral("1.0");
    QString isPriceEach = QStringLiteral("yes");
    QString highBid = QStringLiteral("0.0");
    QString highBidder;
    QString asking = QStringLiteral("0.0");
    QString askingInc = QStringLiteral("0.0");
    QString reserve = QStringLiteral("0.0");
    QString reserveIni = QStringLiteral("0.0");
    QString status;
    bool isSkipped = false;
    int importType = IMPORT_TYPE_ADD;

    // Quantity choice.
    QString qtyChoice = QStringLiteral("no");
    double qtyChoiceMin = 1.0;
    QString winnerOfThisQtyChoice;
    QString qtyChoiceAuctioneerWhoDeclaredTheWinner;
    double qtyChoiceSelectedQty = 0;
    double qtyChoiceSelectedQtyFromWinner = 0;
    double qtyChoiceSelectedQtyFromWinnerOriginal = 0;

    // Group, set and choice-lot membership.
    QString grLotNo;
    int grNbLots = 0;
    QString grIsPriceEach = QStringLiteral("yes");
    QString typeOfGroupOrSetFile;
    QString headLotNoGroupOrSet;
    int nbLotsGroupOrSet = 0;
    QString grChoiceLotType;
    int grMinNbLotsToSelect = 1;
    QString grWinnerOfThisChoiceLot;
    QString grAuctioneerWhoDeclaredTheWinner;
    bool grThisLotSelectedInChoices = false;
    bool originalBidderSelectState = false;
    bool cbSelectState = false;

    QString tfBidValue;
    qint64 lastBidTime = 0;
    int nbBids = 0;

    QList<OneBid> vtBids;
    // Kept in OneOffer order of raw amount (see addOffer); one per bidder (upper-cased name).
    // Changed only through addOffer, removeOffer and removeAllOffers, which keep the index.
    QList<OfferPtr> vtOffers;

    void addOffer(const OfferPtr &offer);
    void addOffer(const QString &bidderName, double amount, double qtyOri, const QString &isPriceEachOri,
                  int seqNo);
    void addOffer(const QString &bidderName, double amount, double qtyOri, const QString &isPriceEachOri,
                  int seqNo, const QString &offerDateTime);
    bool canBeQtyChoiceOneLot() const;
    int compareTo(const Lot &other) const;
    int compareTo(const Comparator2 &other) const override;
    void computeAdjustedAmount(OneOffer &offer) const;
    OfferPtr getMaxAdjustedOffer();
    OfferPtr getOffer(const QString &bidderName) const;
    QList<OfferPtr> getSortedAdjustedOffers();
    bool hasOffer() const;
    bool isChoiceLot() const;
    bool isChoiceLotNoWinnerYet() const;
    bool isChoiceLotWithWinner() const;
    bool isGroup() const;
    bool isGroupHead() const;
    bool isGroupSellableOrIsChoiceNoWinner() const;
    bool isQtyChoiceOneLot() const;
    bool isQtyChoiceNoWinnerYet() const;
    bool isQtyChoiceWithWinner() const;
    void removeAllBids();
    void removeAllOffers();
    void removeOffer(const OfferPtr &offer);

    // Where the model last saw this lot in its lot list: a hint for finding the lot's index by
    // number without a scan, checked on every use (Data keeps it, under the model lock).
    mutable qsizetype listPosHint = -1;

private:
    // Most lots have no offer or a few: those are searched in the list; the index by upper-cased
    // name is made only for a lot with more than this many.
    static constexpr qsizetype INDEXED_FROM = 9;
    void indexOffers();

    bool qtyAllowsChoice() const;

    QHash<QString, OfferPtr> htOffersByName;
};
