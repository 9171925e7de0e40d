#pragma once

#include <QString>

// Fixed texts that travel inside records: lot statuses, boolean forms, the version.
class Const
{
public:
    Const() = delete;

    static inline const QString STATUS_PASS = QStringLiteral("PASS");
    static inline const QString STATUS_REM = QStringLiteral("REM");
    static inline const QString STATUS_SOLD = QStringLiteral("SOLD");
    static inline const QString STATUS_SOLD_COND = QStringLiteral("(SOLD)");
    // Shown for a floor bid given without a bidder name.
    static inline const QString BIDDER_ONSITE = QStringLiteral("On Site");
    // Boolean fields of records; compared ignoring case.
    static inline const QString yes = QStringLiteral("yes");
    static inline const QString no = QStringLiteral("no");
    // Boolean flags of the Auction State and of page parameters; compared ignoring case.
    static inline const QString YES = QStringLiteral("YES");
    static inline const QString NO = QStringLiteral("NO");
    static inline const QString bidderVer = QStringLiteral("2.05");
};
