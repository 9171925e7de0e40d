// Reading a large Auction State into the model: 10,000 lots, 50,000 bids, 2,000 offers and
// 5,000 registered bidders, plain from memory and zipped.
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

B largeState()
{
    QRandomGenerator gen(2026);
    B b;
    b.nbDecimals = QStringLiteral("2");
    for (int i = 0; i < 10000; ++i) {
        B::LotDesc l =
            B::LotDesc::make(num(i + 1) + (i % 7 == 0 ? QStringLiteral("A") : QString()), title(gen));
        const int low = 50 + int(gen.bounded(2000));
        l.estimation = num(low) + QLatin1Char('-') + num(low + 50 + int(gen.bounded(500)));
        l.smallimage = num(i + 1) + QStringLiteral(".jpg");
        l.qty = QStringLiteral("1.0");
        l.asking = QStringLiteral("120.0");
        l.askingInc = QStringLiteral("10.0");
        l.highBid = num(60 + int(gen.bounded(900))) + QStringLiteral(".0");
        l.highBidder = QStringLiteral("b") + num(i % 5000);
        for (int k = 0; k < 5; ++k)
            l.bids.append({QStringLiteral("b") + num((i + k * 977) % 5000), num(20 + int(gen.bounded(900)))});
        if (i % 5 == 0)
            l.offers.append({QStringLiteral("b") + num((i * 7) % 5000), QStringLiteral("95.0"),
                             QStringLiteral("1.0"), QStringLiteral("yes"), num(i)});
        b.lots << l;
    }
    for (int i = 0; i < 5000; ++i) {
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
    for (int i = 0; i < 300; ++i)
        b.loggedIn << QStringLiteral("b") + num(i * 3);
    b.messages << QStringLiteral("Welcome to the sale") << QStringLiteral("Lots 1 to 100 on view");
    b.currencies = QStringLiteral("1.1 EUR,0.8 GBP,");
    return b;
}

const QByteArray &plainState()
{
    static const QByteArray bytes = [] {
        ModelLog::setSink([](const QString &) {});
        return largeState().plain();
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

// Reads one state into the model, which is then freed; freeing it is not part of the read.
void readInto(benchmark::State &state, std::unique_ptr<Data> model, FrameInput &in)
{
    const QString err = model->readAuctionState(in, std::make_shared<IncMap>(), {}, {}, 0);
    if (!err.isEmpty())
        state.SkipWithError(err.toStdString().c_str());
    benchmark::DoNotOptimize(model->vtLots.size());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
}

void readPlain(benchmark::State &state)
{
    const QByteArray &bytes = plainState();
    for (auto _ : state) {
        auto model = std::make_unique<Data>(true, true, true, false);
        ByteArrayFrameInput in(bytes);
        readInto(state, std::move(model), in);
    }
    state.counters["state_MB"] = double(bytes.size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * bytes.size());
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
void modelMemory(benchmark::State &state)
{
    const QByteArray &bytes = plainState();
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
BENCHMARK(modelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(readPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(readZipped)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
