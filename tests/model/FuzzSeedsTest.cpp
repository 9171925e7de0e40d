// Writes the seed corpora of the Auction State fuzz targets when GAVELSTAND_WRITE_FUZZ_SEEDS
// names the fuzz/corpus folder; otherwise it only checks that the seeds are states the reader
// accepts.
#include "ModelTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using B = AuctionStateBuilder;

QList<std::pair<QString, B>> seedStates()
{
    B minimal;
    minimal.lots << B::LotDesc::make(QStringLiteral("1"));

    B sample;
    B::LotDesc l1 = B::LotDesc::make(QStringLiteral("1"), QStringLiteral("Chair"));
    l1.qty = QStringLiteral("4");
    l1.bids = {{QStringLiteral("bob"), QStringLiteral("10")}, {QStringLiteral("ann"), QStringLiteral("15")}};
    l1.offers = {{QStringLiteral("zed"), QStringLiteral("40"), QStringLiteral("1"), QStringLiteral("no"),
                  QStringLiteral("1")}};
    B::LotDesc l2 = B::LotDesc::make(QStringLiteral("1A"), QStringLiteral("Table \u00e9"));
    l2.headLotNoGroupOrSet = QStringLiteral("1");
    l2.typeOfGroupOrSetFile = QStringLiteral("SET");
    l2.grLotNo = QStringLiteral("1A");
    l2.grNbLots = QStringLiteral("2");
    sample.lots << l1 << l2;
    sample.bidders << B::BidderDesc::make(QStringLiteral("bob"))
                   << B::BidderDesc::make(QStringLiteral("ann"), "G");
    sample.loggedIn << QStringLiteral("ann");
    sample.onBehalf << QStringLiteral("ob");
    sample.messages << QStringLiteral("Welcome");
    sample.currencies = QStringLiteral("1.5 CHF,2 GBP,");
    sample.nbDecimals = QStringLiteral("2");

    B noOffers = sample;
    noOffers.offersFlag = QStringLiteral("NO");
    noOffers.writeOfferLines = false;
    noOffers.enableIncMap = QStringLiteral("no");
    return {{QStringLiteral("minimal"), minimal},
            {QStringLiteral("sample"), sample},
            {QStringLiteral("no_offers"), noOffers}};
}

TEST(FuzzSeeds, AreValidStatesAndAreWrittenOnRequest)
{
    const QByteArray target = qgetenv("GAVELSTAND_WRITE_FUZZ_SEEDS");
    for (const auto &[name, b] : seedStates()) {
        const bool offers = b.offersFlag == QLatin1String("YES");
        Data d(true, true, offers, false);
        ASSERT_EQ(readState(d, b), "") << name.toStdString();
        Utils::setNbDecimals(0);
        if (target.isEmpty())
            continue;
        const QDir dir(QString::fromLocal8Bit(target));
        dir.mkpath(QStringLiteral("state"));
        dir.mkpath(QStringLiteral("state_zip"));
        QFile plain(dir.filePath(QStringLiteral("state/") + name));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        plain.write(QByteArray(1, offers ? '\1' : '\0') + b.plain());
        const QByteArray p = b.plain();
        QByteArray prefix(3, '\0');
        prefix[0] = char((p.size() >> 16) & 0xFF);
        prefix[1] = char((p.size() >> 8) & 0xFF);
        prefix[2] = char(p.size() & 0xFF);
        QFile zipped(dir.filePath(QStringLiteral("state_zip/") + name));
        ASSERT_TRUE(zipped.open(QIODevice::WriteOnly));
        zipped.write(prefix + b.zipped());
    }
}

} // namespace
