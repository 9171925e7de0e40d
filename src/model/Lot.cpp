#include "Lot.h"

#include "Utils.h"

#include <algorithm>
#include <cmath>

Lot::Lot(const Lot &src, bool withBidsAndOffers)
    : lotNo(src.lotNo), title(src.title), estimation(src.estimation), html(src.html),
      smallimage(src.smallimage), smallimage2(src.smallimage2), largeimage(src.largeimage),
      longdesc(src.longdesc), ld(src.ld), qty(src.qty), isPriceEach(src.isPriceEach), highBid(src.highBid),
      highBidder(src.highBidder), asking(src.asking), askingInc(src.askingInc), reserve(src.reserve),
      reserveIni(src.reserveIni), status(src.status), isSkipped(src.isSkipped), importType(src.importType),
      qtyChoice(src.qtyChoice), qtyChoiceMin(src.qtyChoiceMin),
      winnerOfThisQtyChoice(src.winnerOfThisQtyChoice),
      qtyChoiceAuctioneerWhoDeclaredTheWinner(src.qtyChoiceAuctioneerWhoDeclaredTheWinner),
      qtyChoiceSelectedQty(src.qtyChoiceSelectedQty),
      qtyChoiceSelectedQtyFromWinner(src.qtyChoiceSelectedQtyFromWinner),
      qtyChoiceSelectedQtyFromWinnerOriginal(src.qtyChoiceSelectedQtyFromWinnerOriginal),
      grLotNo(src.grLotNo), grNbLots(src.grNbLots), grIsPriceEach(src.grIsPriceEach),
      typeOfGroupOrSetFile(src.typeOfGroupOrSetFile), headLotNoGroupOrSet(src.headLotNoGroupOrSet),
      nbLotsGroupOrSet(src.nbLotsGroupOrSet), grChoiceLotType(src.grChoiceLotType),
      grMinNbLotsToSelect(src.grMinNbLotsToSelect), grWinnerOfThisChoiceLot(src.grWinnerOfThisChoiceLot),
      grAuctioneerWhoDeclaredTheWinner(src.grAuctioneerWhoDeclaredTheWinner),
      grThisLotSelectedInChoices(src.grThisLotSelectedInChoices),
      originalBidderSelectState(src.originalBidderSelectState), cbSelectState(src.cbSelectState),
      tfBidValue(src.tfBidValue), lastBidTime(src.lastBidTime), nbBids(src.nbBids)
{
    if (!withBidsAndOffers)
        return;
    vtBids = src.vtBids;
    vtOffers.reserve(src.vtOffers.size());
    for (const OfferPtr &o : src.vtOffers)
        vtOffers.append(std::make_shared<OneOffer>(*o));
    if (vtOffers.size() >= INDEXED_FROM)
        indexOffers();
}

void Lot::indexOffers()
{
    htOffersByName.clear();
    htOffersByName.reserve(vtOffers.size());
    for (const OfferPtr &o : std::as_const(vtOffers))
        htOffersByName.insert(Utils::toUpper(o->bidderName), o);
}

void Lot::addOffer(const OfferPtr &offer)
{
    qsizetype at = vtOffers.size();
    for (qsizetype i = 0; i < vtOffers.size(); ++i) {
        // Before the first offer lower by at least the tolerance: equal offers keep arrival order.
        if (Utils::greater(offer->amount, vtOffers[i]->amount)) {
            at = i;
            break;
        }
    }
    vtOffers.insert(at, offer);
    if (!htOffersByName.isEmpty())
        htOffersByName.insert(Utils::toUpper(offer->bidderName), offer);
    else if (vtOffers.size() >= INDEXED_FROM)
        indexOffers();
}

void Lot::addOffer(const QString &bidderName, double amount, double qtyOri, const QString &isPriceEachOri,
                   int seqNo)
{
    addOffer(bidderName, amount, qtyOri, isPriceEachOri, seqNo, QString());
}

void Lot::addOffer(const QString &bidderName, double amount, double qtyOri, const QString &isPriceEachOri,
                   int seqNo, const QString &offerDateTime)
{
    OfferPtr existing = getOffer(bidderName);
    if (existing) {
        removeOffer(existing);
        existing->amount = amount;
        existing->qtyOri = qtyOri;
        existing->isPriceEachOri = isPriceEachOri;
        existing->seqNo = seqNo;
        existing->offerDateTime = offerDateTime;
        addOffer(existing);
        return;
    }
    addOffer(
        std::make_shared<OneOffer>(lotNo, bidderName, amount, qtyOri, isPriceEachOri, seqNo, offerDateTime));
}

bool Lot::qtyAllowsChoice() const
{
    if (isGroup() || !Utils::sameUpper(isPriceEach, QStringLiteral("yes")))
        return false;
    return Utils::nbDec() > 0 || std::abs(Utils::getdouble(qty) - 1.0) >= Utils::delta;
}

bool Lot::canBeQtyChoiceOneLot() const
{
    return qtyAllowsChoice();
}

int Lot::compareTo(const Lot &other) const
{
    const int c = lotNo.toUpper().compare(other.lotNo.toUpper());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void Lot::computeAdjustedAmount(OneOffer &offer) const
{
    const double delta = Utils::delta;
    const double L = Utils::getdouble(qty);
    const double A = Utils::getdouble(asking);
    const double q = std::abs(offer.qtyOri) < delta ? 1.0 : offer.qtyOri;
    const double m = offer.amount;
    const bool fits = std::abs(L - q) < delta || q < L;
    const QString lotEach = isPriceEach.toLower();
    const QString offerEach = offer.isPriceEachOri.toLower();
    const QString yes = QStringLiteral("yes");
    const QString no = QStringLiteral("no");

    if (lotEach == yes && offerEach == yes) {
        offer.adjustedAmount = m;
    } else if (lotEach == no && offerEach == no) {
        offer.adjustedAmount = fits ? m : m / q * L;
    } else if (lotEach == yes && offerEach == no) {
        double adjusted = fits ? m / q : m / q * L;
        // An offer for one unit far above the asking is taken as a total for the whole lot.
        if (std::abs(q - 1.0) < delta && std::abs(L - 1.0) >= delta && 2.5 * A < adjusted)
            adjusted = m / L;
        offer.adjustedAmount = adjusted;
    } else if (lotEach == no && offerEach == yes) {
        offer.adjustedAmount = fits ? m * q : m * L;
    }
}

Lot::OfferPtr Lot::getMaxAdjustedOffer()
{
    OfferPtr best;
    for (const OfferPtr &o : vtOffers) {
        computeAdjustedAmount(*o);
        if (!best || o->compareTo(*best) < 0)
            best = o;
    }
    return best;
}

Lot::OfferPtr Lot::getOffer(const QString &bidderName) const
{
    if (!htOffersByName.isEmpty())
        return htOffersByName.value(Utils::toUpper(bidderName));
    for (const OfferPtr &o : vtOffers)
        if (Utils::sameUpper(o->bidderName, bidderName))
            return o;
    return {};
}

QList<Lot::OfferPtr> Lot::getSortedAdjustedOffers()
{
    if (vtOffers.isEmpty())
        return vtOffers;
    for (const OfferPtr &o : vtOffers)
        computeAdjustedAmount(*o);
    QList<OfferPtr> sorted = vtOffers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OfferPtr &a, const OfferPtr &b) { return a->compareTo(*b) < 0; });
    return sorted;
}

bool Lot::hasOffer() const
{
    return !vtOffers.isEmpty();
}

bool Lot::isChoiceLot() const
{
    return isGroup() && !grChoiceLotType.isEmpty();
}

bool Lot::isChoiceLotNoWinnerYet() const
{
    return isChoiceLot() && grWinnerOfThisChoiceLot.isEmpty();
}

bool Lot::isChoiceLotWithWinner() const
{
    return isChoiceLot() && !grWinnerOfThisChoiceLot.isEmpty();
}

bool Lot::isGroup() const
{
    return !lotNo.isEmpty() && !grLotNo.isEmpty() && grNbLots > 0;
}

bool Lot::isGroupHead() const
{
    return isGroup() && Utils::sameUpper(grLotNo, lotNo);
}

bool Lot::isGroupSellableOrIsChoiceNoWinner() const
{
    if (!isGroup())
        return false;
    return isChoiceLot() ? grWinnerOfThisChoiceLot.isEmpty() : status.isEmpty();
}

bool Lot::isQtyChoiceOneLot() const
{
    return Utils::sameUpper(qtyChoice, QStringLiteral("yes")) && qtyAllowsChoice();
}

bool Lot::isQtyChoiceNoWinnerYet() const
{
    return isQtyChoiceOneLot() && winnerOfThisQtyChoice.isEmpty();
}

bool Lot::isQtyChoiceWithWinner() const
{
    return isQtyChoiceOneLot() && !winnerOfThisQtyChoice.isEmpty();
}

void Lot::removeAllBids()
{
    vtBids.clear();
}

void Lot::removeAllOffers()
{
    vtOffers.clear();
    htOffersByName.clear();
}

void Lot::removeOffer(const OfferPtr &offer)
{
    vtOffers.removeOne(offer);
    if (htOffersByName.isEmpty())
        return;
    const QString key = Utils::toUpper(offer->bidderName);
    if (htOffersByName.value(key) == offer)
        htOffersByName.remove(key);
}

// Lists mix no other kinds; anything else sorts together.
int Lot::compareTo(const Comparator2 &other) const
{
    const auto *o = dynamic_cast<const Lot *>(&other);
    return o ? compareTo(*o) : 0;
}
