#pragma once

#include <QDateTime>
#include <QString>

// Start and delays of a timed auction, installed from the server's "|"-separated settings text.
// No lock of its own: installs happen under the model lock.
class TimedAuctionSettings
{
public:
    TimedAuctionSettings();

    // "" when the text was valid and installed; otherwise the reason, and nothing changed.
    // A null QString stands for an absent text.
    QString installSettings(const QString &text);
    QString getSettingsFromString(const QString &text);

    static const QString DL;
    qint64 timedAuctionTimeLeftMillis = 0;
    qint64 timedAuctionStartMillis = 0;
    static const QString timedAucName;
    QString auctionStartDateText;
    QString timedAuctionDate;
    QString timedAuctionTime;
    QString timedAuctionAMPM;
    QString timedAuctionZone;
    int timedAuctionSellingDelay = 0;
    int timedAuctionPassOrSkipDelay = 0;
    QDateTime auctionStartDate;
    bool isTimedAuction = false;
    bool isSkipInsteadOfPassing = false;
};
