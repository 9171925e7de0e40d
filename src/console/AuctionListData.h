#pragma once

#include "Comparator2.h"

#include <QString>

// One auction of the auction list file: one line, six fields separated by "[#]".
class AuctionListData : public Comparator2
{
public:
    QString serverDir;
    QString eventNo;
    QString cat2AuctionTitle;
    QString cat2AuctionDateTime;
    QString kvtBaseURL;
    QString isDemoStr;

    // Splits one line of the file; missing fields are "".
    static AuctionListData parse(const QString &line);
    // A line may be offered only with a server directory, an event number and a base URL.
    bool isValid() const;
    // The line shown in the auction chooser.
    QString listLine() const;
    // Orders by the upper-cased event numbers.
    int compareTo(const Comparator2 &other) const override;
};
