// Every state of a corpus made from seeds, and the fuzz seeds, read into a model: the whole read (answer,
// progress texts, log, model) must stay the one recorded in data/state_reads.txt. Set
// GAVELSTAND_WRITE_STATE_READS=1 to record the reads of the reader as it is.
#include "BidSection.h"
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

// The same reads with the bids of even the smallest state shared out to threads, a few lots each.
TEST(AuctionStateEquivalence, EveryReadIsTheOneRecordedWithBidsGivenOnThreads)
{
    const qsizetype units = BidSection::unitsPerThread;
    const int threads = BidSection::maxThreads;
    BidSection::unitsPerThread = 1;
    BidSection::maxThreads = 4;
    expectEveryReadRecorded();
    BidSection::unitsPerThread = units;
    BidSection::maxThreads = threads;
}

} // namespace
