#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AuctioneerApplet;

// The console's page parameters with their defaults, read once per start through the main window's
// lookup; every value read is recorded in the main window's parameter list.
class PageParameters
{
public:
    static inline const QString screenSetUpStandard = QStringLiteral("STANDARD");
    static inline const QString screenSetUpSecond = QStringLiteral("WIDE");
    static inline const QString demoDefault = QStringLiteral("tremfil");

    bool remAuth = false;
    bool useCreditLimit = false;
    bool useOffers = true;
    bool confirmUndo = true;
    bool confirmDeleteOffer = true;
    bool showBidOnBehalf = true;
    bool isNumericBidder = false;
    bool randPort = true;
    bool showNbpLabel = false;
    QString browser;
    bool isDemo = false;
    bool zipAs = false;
    bool remindWelcome = true;
    int groupNbLotsToShow = 25;
    bool allowBidderChange = false;
    bool allowVideoNumberSelection = false;
    QString screenSetUp = screenSetUpStandard;
    QString defaultDemoName;
    QString defaultDemoPwd; // never logged
    QStringList increments;
    QString eventNo;
    int echoInterval = 15000;
    int echoTimeout = 40000;
    QString location;
    QString serverHost;
    QString serverIP; // "" when the page names none
    int serverBasePort = -1;
    int iBuffSize = 32768;
    int oBuffSize = 8192;

    // A parameter's value, or nothing when the page does not define it.
    using Lookup = std::function<std::optional<QString>(const QString &name)>;

    // Reads every parameter; "" or the error that ends the start-up.
    QString read(AuctioneerApplet &controller);
    // The same through any lookup: serverBaseURL gives the default server host, and every value read
    // (or default assumed) is appended to told, as the main window's parameter list records them.
    QString read(const Lookup &lookup, const QString &serverBaseURL, QStringList &told);
    // A YES/NO parameter: yesText or noText in any case, else the default; recorded in told.
    static bool boolean(const Lookup &lookup, QStringList &told, const QString &name, bool defaultValue,
                        const QString &yesText, const QString &noText);
    static void tell(QStringList &told, const QString &name, const QString &value);
    static void tellMissing(QStringList &told, const QString &name, const QString &value);
    // The parameter list and the increments as written to the run log.
    QString dump(const QStringList &vtParams) const;
    // "" when the event number can name the local image folder, else the reason.
    static QString checkEventNo(const QString &eventNo);

private:
    static QString text(const Lookup &lookup, QStringList &told, const QString &name,
                        const QString &defaultValue, const QString &missingText);
    static int number(const Lookup &lookup, QStringList &told, const QString &name, int defaultValue,
                      int minimum, const QString &missingText);
};
