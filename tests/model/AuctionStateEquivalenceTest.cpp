// Every state of a corpus made from seeds, and the fuzz seeds, read into a model: the whole read (answer,
// progress texts, log, model) must stay the one recorded in data/state_reads.txt. Set
// GAVELSTAND_WRITE_STATE_READS=1 to record the reads of the reader as it is.
#include "AuctionStateBuilder.h"
#include "BidSection.h"
#include "LotSection.h"
#include "StateCorpus.h"
#include "StateReadRecord.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

constexpr quint32 STATES = 2500;

QString recordedReadsPath()
{
    return QStringLiteral(GAVELSTAND_SOURCE_DIR "/tests/model/data/state_reads.txt");
}

struct NamedState
{
    QString name;
    StateCorpus::State state;
};

QList<NamedState> corpus()
{
    QList<NamedState> all;
    for (quint32 seed = 1; seed <= STATES; ++seed)
        all.append({QStringLiteral("seed-") + QString::number(seed), StateCorpus::make(seed)});
    // The fuzz target's seeds: the first byte chooses the offers setting.
    const QDir dir(QStringLiteral(GAVELSTAND_SOURCE_DIR "/fuzz/corpus/state"));
    for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty())
            continue;
        all.append({QStringLiteral("fuzz-") + file, {bytes.mid(1), (bytes[0] & 1) != 0}});
    }
    return all;
}

QHash<QString, QString> recordedReads()
{
    QHash<QString, QString> out;
    QFile f(recordedReadsPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(' '));
        if (parts.size() == 2)
            out.insert(parts[0], parts[1]);
    }
    return out;
}

void expectEveryReadRecorded()
{
    const QList<NamedState> states = corpus();
    const QHash<QString, QString> recorded = recordedReads();
    ASSERT_EQ(recorded.size(), states.size())
        << "no list of recorded reads at " << recordedReadsPath().toStdString();
    int differing = 0;
    for (const NamedState &s : states) {
        const StateReadRecord r = StateReadRecord::read(s.state.bytes, s.state.useOffers);
        if (r.digest() != recorded.value(s.name)) {
            ADD_FAILURE() << s.name.toStdString() << " reads differently; its read:\n"
                          << r.text().left(4000).toStdString();
            if (++differing == 3)
                break;
        }
    }
}

TEST(AuctionStateEquivalence, EveryReadIsTheOneRecorded)
{
    if (qEnvironmentVariableIsSet("GAVELSTAND_WRITE_STATE_READS")) {
        const QList<NamedState> states = corpus();
        QFile f(recordedReadsPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream out(&f);
        for (const NamedState &s : states)
            out << s.name << ' ' << StateReadRecord::read(s.state.bytes, s.state.useOffers).digest() << '\n';
        return;
    }
    expectEveryReadRecorded();
}

// The same reads with the lots, offers, bids and bidders of even the smallest state shared out to
// threads, a few records each (GAVELSTAND_LOT_CHUNK chooses how many lot and bidder records a chunk
// holds; 2 unless set).
TEST(AuctionStateEquivalence, EveryReadIsTheOneRecordedOnThreads)
{
    const qsizetype units = BidSection::unitsPerPart;
    const int bidThreads = BidSection::maxThreads;
    const qsizetype chunk = LotSection::recordsPerChunk;
    const int lotThreads = LotSection::maxThreads;
    BidSection::unitsPerPart = 1;
    BidSection::maxThreads = 4;
    const int chosen = qEnvironmentVariableIntValue("GAVELSTAND_LOT_CHUNK");
    LotSection::recordsPerChunk = chosen > 0 ? chosen : 2;
    LotSection::maxThreads = 4;
    expectEveryReadRecorded();
    BidSection::unitsPerPart = units;
    BidSection::maxThreads = bidThreads;
    LotSection::recordsPerChunk = chunk;
    LotSection::maxThreads = lotThreads;
}

// A sale of 3,000 lots and 2,000 bidders, whose fields are first filled, and emptied again, far into it: read
// in chunks of the default size on four threads, and in one run on one, every variant reads the same, faults
// too.
TEST(AuctionStateEquivalence, ALargeSaleReadsTheSameOnThreadsAsOnOne)
{
    using B = AuctionStateBuilder;
    const auto sale = [](int variant) {
        B b = B::manyLots(3000);
        for (int i = 0; i < 3000; ++i) {
            B::LotDesc &l = b.lots[i];
            if (i == 5)
                l.html = QStringLiteral("<b>once</b>");
            if (i >= 700 && i < 900)
                l.highBidder = QStringLiteral("b") + QString::number(i % 13);
            if (i >= 600)
                l.estimation = QStringLiteral("100-200");
            if (i % 3 == 0)
                l.qty = QString();
            if (i % 5 == 0)
                l.offers.append({QStringLiteral("b") + QString::number(i % 11), QStringLiteral("95.0"),
                                 QStringLiteral("1.0"), QStringLiteral("yes"), QString::number(i)});
            if (i % 4 == 0)
                l.bids << B::Bid{QStringLiteral("b") + QString::number(i % 17), QStringLiteral("12.0")}
                       << B::Bid{QStringLiteral("b2"), QStringLiteral("14.0")};
        }
        // Registered bidders likewise.
        b.bidders.clear();
        for (int i = 0; i < 2000; ++i) {
            B::BidderDesc d = B::BidderDesc::make(QStringLiteral("bidder") + QString::number(i));
            if (i == 3)
                d.comment = QStringLiteral("once");
            if (i >= 600)
                d.city = QStringLiteral("Springfield");
            if (i >= 700 && i < 900)
                d.companyName = QStringLiteral("Acme ") + QString::number(i % 7);
            if (i % 3 != 0)
                d.phoneNumber = QString::number(5550000 + i);
            if (i == 1000)
                d.address = QStringLiteral("  ");
            b.bidders << d;
        }
        if (variant == 6)
            b.bidders[1500].biddername = b.bidders[1200].biddername.toUpper();
        if (variant == 7)
            b.bidders[1600].rawRecord = QStringLiteral("x|y");
        // (The first bidder of a chunk, with no name.)
        if (variant == 8)
            b.bidders[256].biddername = QString();
        if (variant == 1)
            b.lots[2500].lotNo = b.lots[2400].lotNo;
        if (variant == 2)
            b.lots[2600].rawRecord = QStringLiteral("1|2|3");
        if (variant == 3)
            b.lots[1500].qtyChoiceMin = QStringLiteral("-1.0");
        // (The first lot of a chunk: entered under an empty number, not a null one.)
        if (variant == 5)
            b.lots[256].lotNo = QString();
        QByteArray bytes = b.plain();
        if (variant == 4)
            bytes.truncate(bytes.size() / 3);
        // (Among the bidders.)
        if (variant == 9)
            bytes.truncate(bytes.size() * 9 / 10);
        return bytes;
    };
    const qsizetype chunk = LotSection::recordsPerChunk;
    const int lotThreads = LotSection::maxThreads;
    const int bidThreads = BidSection::maxThreads;
    const qsizetype units = BidSection::unitsPerPart;
    for (int variant = 0; variant <= 9; ++variant) {
        const QByteArray bytes = sale(variant);
        // One chunk on one thread: each lot made after the one before.
        LotSection::recordsPerChunk = qsizetype(1) << 30;
        LotSection::maxThreads = 1;
        BidSection::maxThreads = 1;
        const QString alone = StateReadRecord::read(bytes, true).text();
        LotSection::recordsPerChunk = chunk;
        LotSection::maxThreads = 4;
        BidSection::maxThreads = 4;
        BidSection::unitsPerPart = 64;
        const QString shared = StateReadRecord::read(bytes, true).text();
        EXPECT_EQ(shared, alone) << "variant " << variant;
        EXPECT_GT(alone.size(), 100000) << "variant " << variant;
    }
    LotSection::recordsPerChunk = chunk;
    LotSection::maxThreads = lotThreads;
    BidSection::maxThreads = bidThreads;
    BidSection::unitsPerPart = units;
}

} // namespace
