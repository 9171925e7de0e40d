#pragma once

#include "Comparator2.h"

#include <QString>

// One registered bidder, as the server holds it.
class BidderData : public Comparator2
{
public:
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
    QString status = QStringLiteral("P");
    QString totalPurchases = QStringLiteral("0.0");
    QString creditLimit = QStringLiteral("0");
    // Values being edited by the bidder-status dialog.
    QString newCreditLimitTMP;
    double newTotalPurchases = 0;
    double newTotalPurchasesTMP = 0;
    QString creditRequested = QStringLiteral("0");
    QString paddleNumber;
    QString IP;
    qint64 uniqueID = 0;

    // By upper-cased name.
    int compareTo(const BidderData &other) const;
    int compareTo(const Comparator2 &other) const override;

    // The multi-line description of the bidder-info boxes; never holds the password.
    QString buildBidderInfo() const;
    QString buildBidderInfo(bool flag) const;
};

inline constexpr int BIDDER_RECORD_FIELDS = 27;

// The fields of a bidder record, in record order.
inline QString BidderData::*const BIDDER_FIELDS[BIDDER_RECORD_FIELDS] = {
    &BidderData::biddername,  &BidderData::password,
    &BidderData::email,       &BidderData::phoneNumber,
    &BidderData::firstName,   &BidderData::lastName,
    &BidderData::companyName, &BidderData::address,
    &BidderData::city,        &BidderData::stateCode,
    &BidderData::state,       &BidderData::countryCode,
    &BidderData::country,     &BidderData::zip,
    &BidderData::cardType,    &BidderData::nameOnCard,
    &BidderData::cardNumber,  &BidderData::cardExpMonth,
    &BidderData::cardExpYear, &BidderData::comment,
    &BidderData::question,    &BidderData::answer,
    &BidderData::status,      &BidderData::totalPurchases,
    &BidderData::creditLimit, &BidderData::creditRequested,
    &BidderData::paddleNumber};
