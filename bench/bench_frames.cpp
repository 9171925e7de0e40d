// Frame codec speed: a short ASCII message and a near-full frame of ASCII and of mixed text.
#include "ByteArrayFrameInput.h"
#include "UTFFrame.h"

#include <QRandomGenerator>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

QString asciiText(qsizetype n)
{
    QString text;
    const QString pattern = QStringLiteral("B|12A|1500.0|paddle 42|Lamp, brass, c. 1900|");
    while (text.size() < n)
        text += pattern;
    text.truncate(n);
    return text;
}

// Lot descriptions from a mixed vocabulary, words drawn at random (fixed seed) so that the pattern
// of one-, two- and three-byte units does not repeat: about one unit in seven is non-ASCII.
QString mixedText(qsizetype bytes)
{
    const QStringList words =
        QString::fromUtf8("Ch\xC3\xA2teau d'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"
                          "1500 Gem\xC3\xA4lde sch\xC3\xB6n lamp "
                          "brass c.1900 | 12A Stra\xC3\x9F"
                          "e caf\xC3\xA9 na\xC3\xAFve \xC2\xA3"
                          "200 oak table "
                          "chair set of 4 \xC3\xA5r Z\xC3\xBCrich vase \xE2\x80\x94 porcelain silver "
                          "\xC3\xB1"
                          "and\xC3\xBA se\xC3\xB1or ring gold 18ct")
            .split(' ');
    QRandomGenerator rng(7);
    QString text;
    for (;;) {
        const QString word = words[rng.bounded(int(words.size()))] + QChar(' ');
        if (UTFFrame::encodedLength(text) + UTFFrame::encodedLength(word) > bytes)
            break;
        text += word;
    }
    while (UTFFrame::encodedLength(text) < bytes)
        text += QChar('x');
    return text;
}

QByteArray payloadOf(const QString &text)
{
    QByteArray frame;
    UTFFrame::appendFrame(frame, text);
    return frame.mid(2);
}

void decodeBench(benchmark::State &state, const QString &text)
{
    const QByteArray payload = payloadOf(text);
    for (auto _ : state) {
        QString out;
        UTFFrame::decode(payload.constData(), payload.size(), out);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * payload.size());
}

void encodeBench(benchmark::State &state, const QString &text)
{
    QByteArray out;
    out.reserve(70000);
    for (auto _ : state) {
        out.resize(0);
        UTFFrame::appendFrame(out, text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * (out.size() - 2));
}

void BM_DecodeAscii64(benchmark::State &s)
{
    decodeBench(s, asciiText(64));
}
void BM_DecodeAscii60000(benchmark::State &s)
{
    decodeBench(s, asciiText(60000));
}
void BM_DecodeMixed60000(benchmark::State &s)
{
    decodeBench(s, mixedText(60000));
}
void BM_EncodeAscii64(benchmark::State &s)
{
    encodeBench(s, asciiText(64));
}
void BM_EncodeAscii60000(benchmark::State &s)
{
    encodeBench(s, asciiText(60000));
}
void BM_EncodeMixed60000(benchmark::State &s)
{
    encodeBench(s, mixedText(60000));
}

// The reader's whole path for one short message: header, payload, decode.
void BM_ReadFrameAscii64(benchmark::State &state)
{
    QByteArray stream;
    for (int i = 0; i < 1024; ++i)
        UTFFrame::appendFrame(stream, asciiText(64));
    for (auto _ : state) {
        state.PauseTiming();
        ByteArrayFrameInput in(stream);
        state.ResumeTiming();
        QString text;
        QString error;
        for (int i = 0; i < 1024; ++i) {
            in.readFrame(text, error);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}

} // namespace

BENCHMARK(BM_DecodeAscii64);
BENCHMARK(BM_DecodeAscii60000);
BENCHMARK(BM_DecodeMixed60000);
BENCHMARK(BM_EncodeAscii64);
BENCHMARK(BM_EncodeAscii60000);
BENCHMARK(BM_EncodeMixed60000);
BENCHMARK(BM_ReadFrameAscii64);

BENCHMARK_MAIN();
