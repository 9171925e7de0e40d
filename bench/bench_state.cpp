// Reading a large Auction State into the model: 10,000 lots, 50,000 bids, 2,000 offers and
// 5,000 registered bidders, plain from memory and zipped; the same sale ten times larger; and two
// states that once took time quadratic in their size (40,000 bids of one lot sent one per frame,
// 20,000 registered bidders whose names all come again). Targets: the 10,000-lot state in 12 ms or
// less, the 100,000-lot one in 120 ms or less, each of the two others under 50 ms, and the model of
// the 10,000-lot state in no more than the 32 MiB it once took.
#include "AuctionStateBuilder.h"
#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"
#include "ModelLog.h"
#include "ReadZipAs.h"
#include "Utils.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using B = AuctionStateBuilder;

QString num(qint64 n)
{
    return B::decimal(n);
}

// Catalogue-like titles, so that the state compresses about as a real one does.
QString title(QRandomGenerator &gen)
{
    static const char *const words[] = {
        "oak",    "walnut",   "chest",   "drawers", "brass",     "handles",  "Victorian", "Georgian",
        "silver", "plated",   "pair",    "vases",   "porcelain", "blue",     "white",     "bowl",
        "carved", "mahogany", "table",   "chairs",  "set",       "of",       "four",      "six",
        "oil",    "painting", "canvas",  "signed",  "framed",    "clock",    "mantel",    "gilt",
        "bronze", "figure",   "lamp",    "glass",   "crystal",   "decanter", "ring",      "gold",
        "ct",     "diamond",  "brooch",  "pearl",   "watch",     "pocket",   "rug",       "Persian",
        "wool",   "box",      "tin",     "toy",     "doll",      "book",     "first",     "edition",
        "map",    "print",    "etching", "mirror",  "cabinet",   "bureau",   "desk"};
    QString t;
    const int n = 2 + int(gen.bounded(4));
    for (int k = 0; k < n; ++k) {
        if (k)
            t += QLatin1Char(' ');
        t += QString::fromLatin1(words[gen.bounded(int(std::size(words)))]);
    }
    return t;
}

// nbLots lots with five bids each, an offer on every fifth lot and half as many bidders as lots.
B largeState(int nbLots)
{
    QRandomGenerator gen(2026);
    B b;
    b.nbDecimals = QStringLiteral("2");
    const int nbBidders = nbLots / 2;
    for (int i = 0; i < nbLots; ++i) {
        B::LotDesc l =
            B::LotDesc::make(num(i + 1) + (i % 7 == 0 ? QStringLiteral("A") : QString()), title(gen));
        const int low = 50 + int(gen.bounded(2000));
        l.estimation = num(low) + QLatin1Char('-') + num(low + 50 + int(gen.bounded(500)));
        l.smallimage = num(i + 1) + QStringLiteral(".jpg");
        l.qty = QStringLiteral("1.0");
        l.asking = QStringLiteral("120.0");
        l.askingInc = QStringLiteral("10.0");
        l.highBid = num(60 + int(gen.bounded(900))) + QStringLiteral(".0");
        l.highBidder = QStringLiteral("b") + num(i % nbBidders);
        for (int k = 0; k < 5; ++k)
            l.bids.append(
                {QStringLiteral("b") + num((i + k * 977) % nbBidders), num(20 + int(gen.bounded(900)))});
        if (i % 5 == 0)
            l.offers.append({QStringLiteral("b") + num((i * 7) % nbBidders), QStringLiteral("95.0"),
                             QStringLiteral("1.0"), QStringLiteral("yes"), num(i)});
        b.lots << l;
    }
    for (int i = 0; i < nbBidders; ++i) {
        B::BidderDesc d = B::BidderDesc::make(QStringLiteral("b") + num(i), i % 10 == 0 ? "G" : "A");
        d.password = QStringLiteral("pw") + num(i);
        d.email = num(i) + QStringLiteral("@x.io");
        d.lastName = QStringLiteral("Smith");
        d.answer = QStringLiteral("blue");
        d.phoneNumber = num(5550000 + int(gen.bounded(4000000)));
        d.city = QStringLiteral("Springfield");
        d.stateCode = QStringLiteral("IL");
        d.country = QStringLiteral("USA");
        d.zip = QStringLiteral("62701");
        d.cardType = QStringLiteral("VISA");
        d.cardExpMonth = QStringLiteral("12");
        d.cardExpYear = QStringLiteral("29");
        d.paddleNumber = num(100 + i);
        d.creditLimit = QStringLiteral("2147483647");
        b.bidders << d;
    }
    for (int i = 0; i < nbLots / 33; ++i)
        b.loggedIn << QStringLiteral("b") + num(i * 3);
    b.messages << QStringLiteral("Welcome to the sale") << QStringLiteral("Lots 1 to 100 on view");
    b.currencies = QStringLiteral("1.1 EUR,0.8 GBP,");
    return b;
}

QByteArray quietly(const B &b)
{
    ModelLog::setSink([](const QString &) {});
    return b.plain();
}

const QByteArray &plainState()
{
    static const QByteArray bytes = quietly(largeState(10000));
    return bytes;
}

const QByteArray &plainState100k()
{
    static const QByteArray bytes = quietly(largeState(100000));
    return bytes;
}

constexpr int ONE_PER_FRAME_BIDS = 40000;
constexpr int REPEATED_BIDDERS = 20000;

// One lot whose bids come one per frame.
const QByteArray &bidsOnePerFrameState()
{
    static const QByteArray bytes = [] {
        B b;
        B::LotDesc l = B::LotDesc::make(QStringLiteral("1"));
        QStringList lines;
        for (int i = 0; i < ONE_PER_FRAME_BIDS; ++i)
            lines << QStringLiteral("b") + num(i % 500) + QLatin1Char(',') + num(10 + i);
        l.rawBidLines = lines;
        b.lots << l;
        return quietly(b);
    }();
    return bytes;
}

// Every registered bidder listed twice, the second time under the upper-cased name.
const QByteArray &repeatedBiddersState()
{
    static const QByteArray bytes = [] {
        B b;
        for (int i = 0; i < REPEATED_BIDDERS; ++i)
            b.bidders << B::BidderDesc::make(QStringLiteral("bidder") + num(i));
        for (int i = 0; i < REPEATED_BIDDERS; ++i)
            b.bidders << B::BidderDesc::make(QStringLiteral("BIDDER") + num(i));
        return quietly(b);
    }();
    return bytes;
}

const QByteArray &zippedState()
{
    static const QByteArray bytes = B::zip(plainState());
    return bytes;
}

long rssKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

using Check = std::function<bool(const Data &)>;

// Reads one state into the model, which is then freed; freeing it is not part of the read.
void readInto(benchmark::State &state, std::unique_ptr<Data> model, FrameInput &in, const Check &check = {})
{
    const QString err = model->readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0);
    if (!err.isEmpty())
        state.SkipWithError(err.toStdString().c_str());
    else if (check && !check(*model))
        state.SkipWithError("the model read is not the one expected");
    benchmark::DoNotOptimize(model->vtLots.size());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
}

void readPlainBytes(benchmark::State &state, const QByteArray &bytes, const Check &check = {})
{
    for (auto _ : state) {
        auto model = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(bytes);
        readInto(state, std::move(model), in, check);
    }
    state.counters["state_MB"] = double(bytes.size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void readPlain(benchmark::State &state)
{
    readPlainBytes(state, plainState());
}

void readPlain100k(benchmark::State &state)
{
    readPlainBytes(state, plainState100k());
}

void readBidsOnePerFrame(benchmark::State &state)
{
    readPlainBytes(state, bidsOnePerFrameState(), [](const Data &d) {
        return d.vtLots.size() == 1 && d.vtLots[0]->vtBids.size() == ONE_PER_FRAME_BIDS;
    });
}

void readRepeatedBidders(benchmark::State &state)
{
    readPlainBytes(state, repeatedBiddersState(), [](const Data &d) {
        return d.vtRegBidders.size() == REPEATED_BIDDERS && d.htRegBidders.size() == REPEATED_BIDDERS;
    });
}

void readZipped(benchmark::State &state)
{
    const QByteArray &zip = zippedState();
    const QString header = B::zippedHeader(plainState().size(), zip.size());
    for (auto _ : state) {
        auto model = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(zip);
        QString error;
        std::unique_ptr<ByteArrayFrameInput> plain =
            ReadZipAs::readZippedAuctionState(in, header, {}, {}, error);
        if (!plain) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        readInto(state, std::move(model), *plain);
    }
    state.counters["zip_MB"] = double(zip.size()) / 1e6;
}

// Resident memory that the built model adds (the state's bytes are not counted).
void modelMemoryOf(benchmark::State &state, const QByteArray &bytes)
{
    double mib = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const long before = rssKiB();
        auto model = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(bytes);
        model->readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0);
        mib = double(rssKiB() - before) / 1024.0;
        // Freeing the model is not part of the read.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.counters["model_MiB"] = mib;
}

void modelMemory(benchmark::State &state)
{
    modelMemoryOf(state, plainState());
}

void modelMemory100k(benchmark::State &state)
{
    modelMemoryOf(state, plainState100k());
}

BENCHMARK(modelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(modelMemory100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(readZipped)->Unit(benchmark::kMillisecond);
BENCHMARK(readPlain100k)->Unit(benchmark::kMillisecond);
BENCHMARK(readBidsOnePerFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(readRepeatedBidders)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
