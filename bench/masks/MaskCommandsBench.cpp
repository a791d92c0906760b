#include "core/masks/MaskMaker.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace pixmora;

namespace {

// 300 x 300 on a white background: a disc of colours whose edge and inside give the smoothing
// all nine rings to grow and the Nokia outline a range of levels.
QImage donorPicture()
{
    constexpr int side = 300;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x - side / 2.0;
            const double dy = y - side / 2.0;
            if (std::hypot(dx, dy) < side * 0.45)
                picture.setPixel(x, y, qRgb(x % 200, y % 200, (x + y) % 200));
        }
    }
    return picture;
}

void MakeMaskDepth9(benchmark::State &state)
{
    const QImage picture = donorPicture();
    MaskMaker maker;
    for (auto _ : state)
        benchmark::DoNotOptimize(maker.makeMask(picture, 9, state.range(0) != 0));
}
BENCHMARK(MakeMaskDepth9)->Arg(0)->Arg(1)->ArgName("transparency")->Unit(benchmark::kMillisecond);

void SmoothEdgesDepth9(benchmark::State &state)
{
    MaskMaker maker;
    const QImage mask = maker.deriveMask(donorPicture(), false);
    for (auto _ : state) {
        QImage copy = mask.copy();
        maker.smoothEdges(copy, 9);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(SmoothEdgesDepth9)->Unit(benchmark::kMillisecond);

void NokiaMask(benchmark::State &state)
{
    const QImage picture = donorPicture();
    MaskMaker maker;
    for (auto _ : state)
        benchmark::DoNotOptimize(maker.makeNokiaMask(picture));
}
BENCHMARK(NokiaMask)->Unit(benchmark::kMillisecond);

} // namespace
