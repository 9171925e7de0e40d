#pragma once

#include <QString>

// What the session needs of the controller's settings, copied in when the controller is initialised.
// Times are milliseconds; tests shorten them.
struct SessionSettings
{
    QString auctioneerVer = QStringLiteral("2.05");
    QString auctioneerSubVer = QStringLiteral("a");
    bool useRandomPort = true;
    int maxTrials = 5;
    int sleepTimeBetweenFailures = 1000;
    int connectTimeout = 10000;
    int writeTimeout = 30000;
    QString location;
    QString eventNo;
    bool bridgeConfigured = false;
    bool zipAuctionState = false;
    bool remindWelcomeMessages = true;
    bool isDemo = false;
    qint64 echoInterval = 15000;
    qint64 echoTimeout = 40000;
    qint64 noReplyInterval = 900000;
    int ringActionWait = 2000;
    // What the session's queue may hold before the session ends with an error.
    qsizetype maxQueuedMessages = 1000000;
    qsizetype maxQueuedChars = qsizetype(128) * 1024 * 1024; // UTF-16 units (256 MiB)
    // Where newer versions of the console are offered.
    QString downloadURL = QStringLiteral("http://www.korvantis.com/download/");
};
