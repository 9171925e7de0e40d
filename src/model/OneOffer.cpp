#include "OneOffer.h"

#include "Utils.h"

OneOffer::OneOffer(QString lotNo, QString bidderName, double amount, double qtyOri, QString isPriceEachOri,
                   int seqNo, QString offerDateTime)
    : lotNo(std::move(lotNo)), amount(amount), qtyOri(qtyOri), bidderName(std::move(bidderName)),
      isPriceEachOri(std::move(isPriceEachOri)), seqNo(seqNo), offerDateTime(std::move(offerDateTime))
{}

int OneOffer::compareTo(const OneOffer &other) const
{
    const int c = Utils::compare(adjustedAmount, other.adjustedAmount);
    if (c != 0)
        return -c; // higher adjusted amount first
    if (seqNo == other.seqNo)
        return 0;
    return seqNo < other.seqNo ? -1 : 1;
}

// Lists mix no other kinds; anything else sorts together.
int OneOffer::compareTo(const Comparator2 &other) const
{
    const auto *o = dynamic_cast<const OneOffer *>(&other);
    return o ? compareTo(*o) : 0;
}
