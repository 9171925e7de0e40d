#include "PageParameters.h"

#include "AuctioneerApplet.h"
#include "Utils.h"

#include <QUrl>

void PageParameters::tell(QStringList &told, const QString &name, const QString &value)
{
    told.append(name + QStringLiteral("=") + value);
}

void PageParameters::tellMissing(QStringList &told, const QString &name, const QString &value)
{
    told.append(name + QStringLiteral(" missing, assuming value=") + value);
}

bool PageParameters::boolean(const Lookup &lookup, QStringList &told, const QString &name, bool defaultValue,
                             const QString &yesText, const QString &noText)
{
    const std::optional<QString> v = lookup(name);
    if (v && v->compare(yesText, Qt::CaseInsensitive) == 0) {
        tell(told, name, *v);
        return true;
    }
    if (v && v->compare(noText, Qt::CaseInsensitive) == 0) {
        tell(told, name, *v);
        return false;
    }
    tellMissing(told, name, defaultValue ? yesText : noText);
    return defaultValue;
}

QString PageParameters::text(const Lookup &lookup, QStringList &told, const QString &name,
                             const QString &defaultValue, const QString &missingText)
{
    const std::optional<QString> v = lookup(name);
    if (v && !v->isEmpty()) {
        tell(told, name, *v);
        return *v;
    }
    tellMissing(told, name, missingText);
    return defaultValue;
}

int PageParameters::number(const Lookup &lookup, QStringList &told, const QString &name, int defaultValue,
                           int minimum, const QString &missingText)
{
    const std::optional<QString> v = lookup(name);
    const int n = v ? Utils::getint(*v) : -1;
    if (v && n >= minimum) {
        tell(told, name, *v);
        return n;
    }
    tellMissing(told, name, missingText);
    return defaultValue;
}

QString PageParameters::checkEventNo(const QString &eventNo)
{
    const QString e = Utils::trim(eventNo);
    bool safe = false;
    for (const QChar ch : e) {
        if (ch.unicode() < 0x20 || ch == u'/' || ch == u'\\' || ch == u':')
            return QStringLiteral("The event number \"") + e +
                   QStringLiteral(
                       "\" of the auctioneer page cannot name a local folder: it holds a separator, "
                       "a colon or a control character.");
        if (ch != u'.')
            safe = true;
    }
    if (!safe)
        return QStringLiteral("The event number \"") + e +
               QStringLiteral("\" of the auctioneer page cannot name a local folder: it is empty.");
    if (e.contains(QStringLiteral("..")))
        return QStringLiteral("The event number \"") + e +
               QStringLiteral("\" of the auctioneer page cannot name a local folder: it holds \"..\".");
    return QString();
}

QString PageParameters::read(AuctioneerApplet &c)
{
    return read([&c](const QString &name) { return c.getParameter(name); }, c.serverBaseURL, c.vtParams);
}

QString PageParameters::read(const Lookup &lookup, const QString &serverBaseURL, QStringList &told)
{
    const QString yes = QStringLiteral("YES");
    const QString no = QStringLiteral("NO");
    const QString blank = QStringLiteral("blank");
    const QString null = QStringLiteral("null");

    remAuth = boolean(lookup, told, QStringLiteral("REMAUTH"), false, yes, no);
    useCreditLimit = boolean(lookup, told, QStringLiteral("USECREDITLIMIT"), false, yes, no);
    useOffers = boolean(lookup, told, QStringLiteral("USEOFFERS"), true, yes, no);
    confirmUndo = boolean(lookup, told, QStringLiteral("CONFIRM_UNDO"), true, yes, no);
    confirmDeleteOffer = boolean(lookup, told, QStringLiteral("CONFIRM_DELETE_OFFER"), true, yes, no);
    showBidOnBehalf = boolean(lookup, told, QStringLiteral("SHOWBIDONBEHALF"), true, yes, no);
    isNumericBidder = boolean(lookup, told, QStringLiteral("ISNUMERICBIDDER"), false, yes, no);
    randPort = boolean(lookup, told, QStringLiteral("RANDPORT"), true, yes, no);
    showNbpLabel = boolean(lookup, told, QStringLiteral("SHOWNBPLABEL"), false, yes, no);
    browser = text(lookup, told, QStringLiteral("BROWSER"), QString(""), blank);
    isDemo = boolean(lookup, told, QStringLiteral("ISDEMO"), false, yes, no);
    zipAs = boolean(lookup, told, QStringLiteral("ZIPAS"), false, yes, no);
    remindWelcome = boolean(lookup, told, QStringLiteral("REMINDWELCOME"), true, yes, no);
    groupNbLotsToShow =
        number(lookup, told, QStringLiteral("GROUPNBLOTSTOSHOW"), 25, 1, QStringLiteral("25"));
    allowBidderChange = boolean(lookup, told, QStringLiteral("ALLOW_BIDDER_CHANGE"), false, yes, no);
    allowVideoNumberSelection =
        boolean(lookup, told, QStringLiteral("ALLOW_VIDEO_NUMBER_SELECTION"), false, yes, no);
    const QString screen =
        text(lookup, told, QStringLiteral("SCREEN_SETUP"), screenSetUpStandard, screenSetUpStandard);
    screenSetUp =
        screen.compare(screenSetUpSecond, Qt::CaseInsensitive) == 0 ? screenSetUpSecond : screenSetUpStandard;
    if (isDemo) {
        defaultDemoName = text(lookup, told, QStringLiteral("DEFAULTDEMONAME"), demoDefault, demoDefault);
        // The password is read like any parameter but never written out.
        const std::optional<QString> pwd = lookup(QStringLiteral("DEFAULTDEMOPWD"));
        if (pwd && !pwd->isEmpty()) {
            defaultDemoPwd = *pwd;
            tell(told, QStringLiteral("DEFAULTDEMOPWD"), QStringLiteral("****"));
        } else {
            defaultDemoPwd = demoDefault;
            tellMissing(told, QStringLiteral("DEFAULTDEMOPWD"), QStringLiteral("****"));
        }
    } else {
        defaultDemoName = QString("");
        defaultDemoPwd = QString("");
    }
    increments.clear();
    for (int i = 1;; ++i) {
        const std::optional<QString> v = lookup(QStringLiteral("INC") + QString::number(i));
        if (!v || Utils::getdouble(*v) < 0)
            break;
        increments.append(*v);
    }
    eventNo = text(lookup, told, QStringLiteral("EVENTNO"), QString(""), blank);
    echoInterval = number(lookup, told, QStringLiteral("ECHOINTERVAL"), 15000, 0, QStringLiteral("15000"));
    echoTimeout = number(lookup, told, QStringLiteral("ECHOTIMEOUT"), 40000, 0, QStringLiteral("40000"));
    location = text(lookup, told, QStringLiteral("LOCATION"), QString(""), blank);
    const QString urlHost = QUrl(serverBaseURL).host();
    serverHost =
        text(lookup, told, QStringLiteral("SERVERHOST"), urlHost, urlHost.isEmpty() ? null : urlHost);
    serverIP = text(lookup, told, QStringLiteral("SERVERIP"), QString(""), null);
    serverBasePort = number(lookup, told, QStringLiteral("SERVERBASEPORT"), -1, 0, null);
    iBuffSize = number(lookup, told, QStringLiteral("IBUFFSIZE"), 32768, 1, QStringLiteral("32768"));
    oBuffSize = number(lookup, told, QStringLiteral("OBUFFSIZE"), 8192, 1, QStringLiteral("8192"));
    return checkEventNo(eventNo);
}

QString PageParameters::dump(const QStringList &vtParams) const
{
    const QString stars(75, u'*');
    QStringList out;
    out << QString() << stars << QStringLiteral("Parameters") << stars;
    out << vtParams;
    out << QString()
        << QStringLiteral("Increments Table contains the following ") + QString::number(increments.size()) +
               QStringLiteral(" entries:");
    for (qsizetype i = 0; i < increments.size(); ++i) {
        QString head = QString::number(i + 1) + QStringLiteral(": ");
        if (head.size() < 6)
            head = QString(6 - head.size(), u' ') + head;
        out << head + increments.at(i);
    }
    out << stars;
    return out.join(u'\n');
}
