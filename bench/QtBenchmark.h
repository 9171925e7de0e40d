#pragma once

#include "ByteArrayFrameInput.h"
#include "Data.h"
#include "IncMap.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

// What the benchmark programs over the console's widgets share: their main, and a model read from an
// Auction State as the session reads one.
class QtBenchmark
{
public:
    // The whole of main: the registered benchmarks, run inside an offscreen application.
    static int run(int argc, char **argv)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }

    // Reads the state into model with a fresh increment table. A state that does not read leaves nothing to
    // measure: the program stops, saying so under the bench's name.
    static void readState(Data &model, const QByteArray &bytes, const char *bench)
    {
        model.incMap = std::make_shared<IncMap>();
        ByteArrayFrameInput input(bytes);
        const QString error = model.readAuctionState(input, model.incMap, {}, {}, 0);
        if (!error.isEmpty()) {
            std::fputs((QString::fromLatin1(bench) + QStringLiteral(": state not read: ") + error + '\n')
                           .toUtf8()
                           .constData(),
                       stderr);
            std::abort();
        }
    }
};
