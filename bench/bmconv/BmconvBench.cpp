// Packing and unpacking 200 icons of 176 x 208 at each depth, in memory: converting colours,
// compressing, laying out the file store, and back to 24-bit BMP bytes. Throughput counts the
// 24-bit picture bytes.
#include "BmpWriter.h"
#include "MbmFile.h"
#include "Pixels.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace bmconv;

namespace {

constexpr int kIcons = 200;
constexpr int kWidth = 176;
constexpr int kHeight = 208;

// An icon-like picture: a gradient background, flat shapes and a little noise.
Picture icon(unsigned seed)
{
    // The generator is seeded with the icon's number, so repeated runs work on the same pixels and
    // their timings can be compared.
    std::mt19937 random(seed);
    Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgb.resize(std::size_t(kWidth * kHeight));
    p.alpha.resize(p.rgb.size());
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Red grows with x and green with y, each from 0 to 253 (x = 175 gives 175 * 255 / 176
            // = 253). Blue is the seed's low byte, so the 200 backgrounds differ.
            std::uint32_t c =
                (std::uint32_t(x * 255 / kWidth) << 16) | (std::uint32_t(y * 255 / kHeight) << 8) | (seed & 0xFF);
            const int dx = x - kWidth / 2, dy = y - kHeight / 2;
            if (dx * dx + dy * dy < 60 * 60)
                c = 0x3366CC;
            // About one pixel in 16 is disturbed. The mask confines the change to the low four
            // bits of each channel, so a channel moves by at most 15.
            if (random() % 16 == 0)
                c ^= random() & 0x0F0F0F;
            p.rgb[std::size_t(y * kWidth + x)] = c;
            p.alpha[std::size_t(y * kWidth + x)] = dx * dx + dy * dy < 70 * 70 ? 255 : 0;
        }
    }
    return p;
}

const std::vector<Picture> &icons()
{
    static const std::vector<Picture> all = [] {
        std::vector<Picture> v;
        for (int i = 0; i < kIcons; ++i)
            v.push_back(icon(unsigned(i)));
        return v;
    }();
    return all;
}

// The benchmark argument indexes this table and kNames alike, so both must keep the same order and
// length, and the DenseRange bounds below must follow them.
const Depth kDepths[] = {Depth::Grey1,    Depth::Grey2,    Depth::Grey4,        Depth::Grey8,
                         Depth::Colour4,  Depth::Colour8,  Depth::Colour12,     Depth::Colour16,
                         Depth::Colour24, Depth::Colour32, Depth::Colour32Alpha};
const char *const kNames[] = {"1", "2", "4", "8", "c4", "c8", "c12", "c16", "c24", "c32", "c32a"};

Bytes packAll(Depth depth, const ColourIndex256 &index)
{
    std::vector<Bitmap> bitmaps;
    bitmaps.reserve(kIcons);
    for (const Picture &p : icons())
        bitmaps.push_back(encodePicture(p, depth, index).value);
    return writeFileStore(bitmaps, true);
}

void Pack(benchmark::State &state)
{
    const Depth depth = kDepths[state.range(0)];
    const ColourIndex256 index(palette256());
    (void)icons(); // made once, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(packAll(depth, index));
    // Counts 200 * 176 * 208 * 3 = 21,964,800 bytes an iteration whatever the depth, which makes
    // the rates of different depths comparable.
    state.SetBytesProcessed(state.iterations() * kIcons * kWidth * kHeight * 3);
    state.SetLabel(kNames[state.range(0)]);
}

void Unpack(benchmark::State &state)
{
    const ColourIndex256 index(palette256());
    // Packed before the loop, so the timing covers only opening, loading, expanding and writing
    // BMP bytes.
    const Bytes file = packAll(kDepths[state.range(0)], index);
    for (auto _ : state) {
        const auto reader = MbmReader::open(file);
        for (std::uint32_t i = 0; i < reader.value.count(); ++i)
            benchmark::DoNotOptimize(writeBmp24(expandBitmap(reader.value.load(i).value, palette256())));
    }
    state.SetBytesProcessed(state.iterations() * kIcons * kWidth * kHeight * 3);
    state.SetLabel(kNames[state.range(0)]);
}

// DenseRange includes both ends: 0 to 10 are the eleven depths.
BENCHMARK(Pack)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
BENCHMARK(Unpack)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
