// Feeds arbitrary bytes to the auctioneer page's variable scanner as the page, then reads the page
// parameters from what it defined, as the start-up does. Every definition is one of the table's
// parameters, every parameter read is within its bounds or its default, each is recorded once, the
// demo password is never recorded, and an accepted event number can name a local folder.
#include "PageParameters.h"
#include "ReadIndexHtmThread.h"
#include "SvrUtils.h"
#include "Utils.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

int incrementIndex(const QString &key)
{
    if (!key.startsWith(QStringLiteral("INC")) || key.size() < 4)
        return -1;
    return Utils::getint(key.mid(3));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines =
        SvrUtils::splitLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const QString &line : lines)
        require(line.startsWith(ReadIndexHtmThread::cutComment(line)));
    const QStringList statements = ReadIndexHtmThread::collectStatements(lines);
    QHash<QString, QString> found;
    const int defined = ReadIndexHtmThread::scanStatements(statements, found);
    require(defined >= 0 && defined <= statements.size());
    require((defined == 0) == found.isEmpty());

    QSet<QString> names;
    for (const ReadIndexHtmThread::Row &row : ReadIndexHtmThread::table)
        if (row.type != 'A')
            names.insert(QString::fromLatin1(row.paramName));
    qsizetype incCount = 0;
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        if (names.contains(it.key()))
            continue;
        require(incrementIndex(it.key()) >= 1);
        ++incCount;
    }

    // The start-up's own entries come first; the page's definitions replace them.
    QHash<QString, QString> parameters{
        {QStringLiteral("ZIPAS"), QStringLiteral("YES")},
        {QStringLiteral("LOCATION"), QStringLiteral("http://h/auctioneer/applet.htm")},
        {QStringLiteral("BROWSER"), QStringLiteral("Not used")}};
    for (auto it = found.cbegin(); it != found.cend(); ++it)
        parameters.insert(it.key(), it.value());
    const PageParameters::Lookup lookup = [&parameters](const QString &name) -> std::optional<QString> {
        const auto it = parameters.constFind(name);
        if (it == parameters.cend())
            return std::nullopt;
        return it.value();
    };

    PageParameters p;
    QStringList told;
    const QString error = p.read(lookup, QStringLiteral("http://h/"), told);
    require(error == PageParameters::checkEventNo(p.eventNo));
    if (error.isEmpty()) {
        const QString e = Utils::trim(p.eventNo);
        require(!e.contains(u'/') && !e.contains(u'\\') && !e.contains(u':') &&
                !e.contains(QStringLiteral("..")));
    }
    require(p.groupNbLotsToShow >= 1 && p.echoInterval >= 0 && p.echoTimeout >= 0 && p.iBuffSize >= 1 &&
            p.oBuffSize >= 1 && p.serverBasePort >= -1);
    require(p.screenSetUp == PageParameters::screenSetUpStandard ||
            p.screenSetUp == PageParameters::screenSetUpSecond);
    require(p.increments.size() <= incCount);
    for (qsizetype i = 0; i < p.increments.size(); ++i) {
        require(Utils::getdouble(p.increments.at(i)) >= 0);
        require(p.increments.at(i) == parameters.value(QStringLiteral("INC") + QString::number(i + 1)));
    }

    // One record per parameter read (two more in demo mode); the password shows only as stars.
    require(told.size() == (p.isDemo ? 28 : 26));
    for (const QString &t : told)
        if (t.startsWith(QStringLiteral("DEFAULTDEMOPWD")))
            require(t.endsWith(QStringLiteral("=****")));
    if (p.isDemo)
        require(!p.defaultDemoPwd.isEmpty() && !p.defaultDemoName.isEmpty());
    else
        require(p.defaultDemoPwd.isEmpty() && p.defaultDemoName.isEmpty());
    p.dump(told);
    return 0;
}
