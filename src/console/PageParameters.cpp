#include "PageParameters.h"

#include "AuctioneerApplet.h"
#include "Utils.h"

#include <QUrl>

QString PageParameters::text(AuctioneerApplet &c, const QString &name, const QString &defaultValue,
                             const QString &missingText)
{
    const std::optional<QString> v = c.getParameter(name);
    if (v && !v->isEmpty()) {
        c.tellParam(name, *v);
        return *v;
    }
    c.tellParamMissing(name, missingText);
    return defaultValue;
}

int PageParameters::number(AuctioneerApplet &c, const QString &name, int defaultValue, int minimum,
                           const QString &missingText)
{
    const std::optional<QString> v = c.getParameter(name);
    const int n = v ? Utils::getint(*v) : -1;
    if (v && n >= minimum) {
        c.tellParam(name, *v);
        return n;
    }
    c.tellParamMissing(name, missingText);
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
    const QString yes = QStringLiteral("YES");
    const QString no = QStringLiteral("NO");
    const QString blank = QStringLiteral("blank");
    const QString null = QStringLiteral("null");

    remAuth = c.getParamBoolean(QStringLiteral("REMAUTH"), false, yes, no);
    useCreditLimit = c.getParamBoolean(QStringLiteral("USECREDITLIMIT"), false, yes, no);
    useOffers = c.getParamBoolean(QStringLiteral("USEOFFERS"), true, yes, no);
    confirmUndo = c.getParamBoolean(QStringLiteral("CONFIRM_UNDO"), true, yes, no);
    confirmDeleteOffer = c.getParamBoolean(QStringLiteral("CONFIRM_DELETE_OFFER"), true, yes, no);
    showBidOnBehalf = c.getParamBoolean(QStringLiteral("SHOWBIDONBEHALF"), true, yes, no);
    isNumericBidder = c.getParamBoolean(QStringLiteral("ISNUMERICBIDDER"), false, yes, no);
    randPort = c.getParamBoolean(QStringLiteral("RANDPORT"), true, yes, no);
    showNbpLabel = c.getParamBoolean(QStringLiteral("SHOWNBPLABEL"), false, yes, no);
    browser = text(c, QStringLiteral("BROWSER"), QString(""), blank);
    isDemo = c.getParamBoolean(QStringLiteral("ISDEMO"), false, yes, no);
    zipAs = c.getParamBoolean(QStringLiteral("ZIPAS"), false, yes, no);
    remindWelcome = c.getParamBoolean(QStringLiteral("REMINDWELCOME"), true, yes, no);
    groupNbLotsToShow = number(c, QStringLiteral("GROUPNBLOTSTOSHOW"), 25, 1, QStringLiteral("25"));
    allowBidderChange = c.getParamBoolean(QStringLiteral("ALLOW_BIDDER_CHANGE"), false, yes, no);
    allowVideoNumberSelection =
        c.getParamBoolean(QStringLiteral("ALLOW_VIDEO_NUMBER_SELECTION"), false, yes, no);
    const QString screen = text(c, QStringLiteral("SCREEN_SETUP"), screenSetUpStandard, screenSetUpStandard);
    screenSetUp =
        screen.compare(screenSetUpSecond, Qt::CaseInsensitive) == 0 ? screenSetUpSecond : screenSetUpStandard;
    if (isDemo) {
        defaultDemoName = text(c, QStringLiteral("DEFAULTDEMONAME"), demoDefault, demoDefault);
        // The password is read like any parameter but never written out.
        const std::optional<QString> pwd = c.getParameter(QStringLiteral("DEFAULTDEMOPWD"));
        if (pwd && !pwd->isEmpty()) {
            defaultDemoPwd = *pwd;
            c.tellParam(QStringLiteral("DEFAULTDEMOPWD"), QStringLiteral("****"));
        } else {
            defaultDemoPwd = demoDefault;
            c.tellParamMissing(QStringLiteral("DEFAULTDEMOPWD"), QStringLiteral("****"));
        }
    } else {
        defaultDemoName = QString("");
        defaultDemoPwd = QString("");
    }
    increments.clear();
    for (int i = 1;; ++i) {
        const std::optional<QString> v = c.getParameter(QStringLiteral("INC") + QString::number(i));
        if (!v || Utils::getdouble(*v) < 0)
            break;
        increments.append(*v);
    }
    eventNo = text(c, QStringLiteral("EVENTNO"), QString(""), blank);
    echoInterval = number(c, QStringLiteral("ECHOINTERVAL"), 15000, 0, QStringLiteral("15000"));
    echoTimeout = number(c, QStringLiteral("ECHOTIMEOUT"), 40000, 0, QStringLiteral("40000"));
    location = text(c, QStringLiteral("LOCATION"), QString(""), blank);
    const QString urlHost = QUrl(c.serverBaseURL).host();
    serverHost = text(c, QStringLiteral("SERVERHOST"), urlHost, urlHost.isEmpty() ? null : urlHost);
    serverIP = text(c, QStringLiteral("SERVERIP"), QString(""), null);
    serverBasePort = number(c, QStringLiteral("SERVERBASEPORT"), -1, 0, null);
    iBuffSize = number(c, QStringLiteral("IBUFFSIZE"), 32768, 1, QStringLiteral("32768"));
    oBuffSize = number(c, QStringLiteral("OBUFFSIZE"), 8192, 1, QStringLiteral("8192"));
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
