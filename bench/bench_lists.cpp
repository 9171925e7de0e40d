// Painting cost of ListSS against the number of items, and the cost of inserting at the top.
#include "ListSS.h"
#include "QtBenchmark.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

QString lotRow(int i)
{
    QString s = QStringLiteral("  ");
    s += QString::fromLatin1(QByteArray::number(i));
    s += QStringLiteral("   Victorian mahogany writing desk      1,250.00  bidder");
    return s;
}

void BM_PaintListSS(benchmark::State &state)
{
    const int items = int(state.range(0));
    ListSS list;
    list.reshape(0, 0, 400, 600);
    for (int i = 0; i < items; ++i)
        list.addItem(lotRow(i));
    list.select(items / 2); // painted in the middle of the list
    // The list's own paint routine on the image format of a backing store (QWidget::render would add
    // its intermediate pixmap, which is not part of a repaint on screen).
    QImage canvas(list.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&canvas);
        list.paintList(p);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_PaintListSS)->Arg(0)->Arg(20)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A repaint after scrolling: by one row (one row drawn anew) or by a page (every row drawn anew).
void BM_ScrollPaintListSS(benchmark::State &state)
{
    const int items = int(state.range(0));
    const int step = int(state.range(1));
    ListSS list;
    list.reshape(0, 0, 400, 600);
    for (int i = 0; i < items; ++i)
        list.addItem(lotRow(i));
    QImage canvas(list.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar *vsb = list.verticalBar();
    int value = 0;
    for (auto _ : state) {
        value = value + step > vsb->maximum() ? 0 : value + step;
        vsb->setValue(value);
        QPainter p(&canvas);
        list.paintList(p);
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_ScrollPaintListSS)
    ->Args({100, 1})
    ->Args({100, 48})
    ->Args({100000, 1})
    ->Args({100000, 48})
    ->Unit(benchmark::kMicrosecond);

// Inserting 10,000 rows at the top one by one, into an empty list and into one of 100,000 rows.
void BM_InsertTop(benchmark::State &state)
{
    const int existing = int(state.range(0));
    constexpr int inserted = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<ListSS>();
        list->reshape(0, 0, 400, 600);
        for (int i = 0; i < existing; ++i)
            list->addItem(lotRow(i));
        state.ResumeTiming();
        for (int i = 0; i < inserted; ++i)
            list->addItem(lotRow(i), 0);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * inserted);
}
BENCHMARK(BM_InsertTop)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return QtBenchmark::run(argc, argv);
}
