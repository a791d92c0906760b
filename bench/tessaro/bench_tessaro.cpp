// Extraction and packing on a large icon file: 64 icons of 176 x 208 at 24 bpp with 8-bit
// grey masks, captions in 20 languages, data types and a view.
#include "convert/Convert.h"
#include "multibitmap/BitmapRecord.h"
#include "testkit/FileBuilder.h"

#include <benchmark/benchmark.h>

using namespace tessaro;
using namespace tessaro::testkit;

namespace {

constexpr int kIcons = 64;
constexpr std::uint32_t kWidth = 176;
constexpr std::uint32_t kHeight = 208;

// Bands of eight equal pixels, so that RLE has runs and literals to walk.
Bytes banded(std::size_t length, std::size_t unit, std::uint8_t seed)
{
    Bytes raw(length);
    // With unit 3 and seed 0, bytes 0 to 23 repeat 0, 40, 80 and byte 24 starts the next band with
    // 3, 43, 83. Sums above 255 wrap in the cast.
    for (std::size_t i = 0; i < length; ++i)
        raw[i] = static_cast<std::uint8_t>(seed + (i / unit / 8) * 3 + (i % unit) * 40);
    return raw;
}

IconPlan compressedIcon(std::uint8_t seed)
{
    // The unit passed to banded and byteRle must agree, three bytes for the picture and one for
    // the mask, so that the repeats line up with whole pixels.
    const std::size_t pictureBytes = static_cast<std::size_t>(*rowBytes(24, kWidth) * kHeight);
    const std::size_t maskBytes = static_cast<std::size_t>(*rowBytes(8, kWidth) * kHeight);
    return {makeRecordWithData(kWidth, kHeight, 24, 1, 4, byteRle(banded(pictureBytes, 3, seed), 3)),
            makeRecordWithData(kWidth, kHeight, 8, 0, 1, byteRle(banded(maskBytes, 1, seed), 1)),
            {}};
}

IconFilePlan largePlan(bool compressed)
{
    IconFilePlan plan;
    for (std::uint16_t language = 1; language <= 20; ++language)
        plan.captions.push_back({wideText("Caption " + std::to_string(language)), language});
    for (int i = 0; i < kIcons; ++i) {
        // The icon's number is its seed, so the 64 icons have different contents.
        const auto seed = static_cast<std::uint8_t>(i);
        plan.icons.push_back(
            compressed
                ? compressedIcon(seed)
                : IconPlan{makeRecord(kWidth, kHeight, 24, 1, seed), makeRecord(kWidth, kHeight, 8, 0, seed), {}});
    }
    // Captions, data types and views are the same for both variants; only the icon records differ.
    plan.dataTypes = {{"application/x-demo", 0}, {"text/plain", -10000}};
    plan.views = {{0x10005A12, 0, {{wideText("View"), 1}}, {}}};
    return plan;
}

const Bytes &largeFile(bool compressed)
{
    // The first call builds both files, whichever is asked for, so callers fetch theirs before the
    // timing loop starts.
    static const Bytes plain = buildIconFile(largePlan(false));
    static const Bytes packed = buildIconFile(largePlan(true));
    return compressed ? packed : plain;
}

// Argument 0: uncompressed records; 1: RLE records, whose every run the readers walk.
void extraction(benchmark::State &state)
{
    const Bytes &file = largeFile(state.range(0) != 0);
    // A trial read before timing: after a skip the loop runs no iterations, so a broken file gives
    // an error and not a meaningless figure.
    if (!extractIcons(file).ok())
        state.SkipWithError("the generated icon file does not read");
    for (auto _ : state) {
        auto mbm = extractIcons(file);
        benchmark::DoNotOptimize(mbm);
    }
    // Bytes are those of the file as stored, so the RLE variant's rate counts compressed bytes and
    // is not directly comparable with the uncompressed one.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void packing(benchmark::State &state)
{
    const Bytes &file = largeFile(state.range(0) != 0);
    // Extracted outside the timing; the loop packs the same bitmaps back into the file they came
    // from.
    const Bytes mbm = extractIcons(file).value();
    for (auto _ : state) {
        auto packed = packIcons(file, mbm);
        benchmark::DoNotOptimize(packed);
    }
    // Packing takes two inputs, and the rate counts the bytes of both.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (file.size() + mbm.size())));
}

} // namespace

BENCHMARK(extraction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(packing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
