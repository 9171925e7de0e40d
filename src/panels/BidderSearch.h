#pragma once

#include <QString>
#include <QStringList>

class BidderData;

// The "Find" of both bidder tabs: the criteria the auctioneer picks from and the text of a record each one
// searches in.
class BidderSearch
{
public:
    // The criteria in the order the tabs list them; the first searches every field.
    static QStringList criteria();
    // The fields of record that criterion looks at, as one text (not yet upper-cased).
    static QString searchedText(const BidderData &record, const QString &criterion);
};
