// Writes the project's sample icon file: two icons (44 x 44 and 24 x 24), 24-bit pictures of a
// shaded disc on white with 8-bit grey masks that soften its edge, and the English caption "Pixmora".
// Usage: tessaro_make_sample OUTPUT.aif
#include "common/FileIo.h"
#include "testkit/FileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using tessaro::Bytes;

// Coverage of the pixel (x, y) by a disc of radius r centred in a size x size square, 0..1,
// sampled 4 x 4 per pixel so that the edge is smooth.
double coverage(int x, int y, int size, double r)
{
    const double centre = size / 2.0;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = x + (sx + 0.5) / 4 - centre;
            const double dy = y + (sy + 0.5) / 4 - centre;
            if (dx * dx + dy * dy <= r * r)
                ++inside;
        }
    }
    return inside / 16.0;
}

std::uint8_t channel(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// 24-bit rows (blue, green, red) padded to whole groups of four pixels with 0xFF.
Bytes picture(int size)
{
    const auto stride = static_cast<std::size_t>(12 * ((size + 3) / 4));
    Bytes data(stride * static_cast<std::size_t>(size), 0xFF);
    const double r = size * 0.45;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Light falls from the upper left: a teal disc with a soft highlight.
            const double lx = (x - size * 0.35) / r;
            const double ly = (y - size * 0.30) / r;
            const double light = std::max(0.0, 1.0 - std::sqrt(lx * lx + ly * ly));
            const double shade = 0.55 + 0.45 * light;
            const double rim = coverage(x, y, size, r) - coverage(x, y, size, r * 0.82);
            // Outside the disc the background is plain white, as icon pictures usually have it,
            // so that a mask can be made from the picture.
            const double inside = coverage(x, y, size, r);
            const auto blend = [inside](double value) { return channel(inside * value + (1 - inside) * 255); };
            std::uint8_t *pixel = &data[static_cast<std::size_t>(y) * stride + 3 * static_cast<std::size_t>(x)];
            pixel[0] = blend(170 * shade + 60 * light - 90 * rim);
            pixel[1] = blend(140 * shade + 90 * light + 10 * rim);
            pixel[2] = blend(20 * shade + 200 * light + 160 * rim);
        }
    }
    return tessaro::testkit::makeRecordWithData(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size), 24,
                                                1, 0, data);
}

// 8-bit grey: black is shown, white is transparent; the edge gets the greys in between.
Bytes mask(int size)
{
    const auto stride = static_cast<std::size_t>(4 * ((size + 3) / 4));
    Bytes data(stride * static_cast<std::size_t>(size), 0xFF);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            data[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
                channel(255 * (1 - coverage(x, y, size, size * 0.45)));
    }
    return tessaro::testkit::makeRecordWithData(static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size), 8,
                                                0, 0, data);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.aif\n", argv[0]);
        return 2;
    }
    tessaro::testkit::IconFilePlan plan;
    plan.appUid = 0x10005A11;
    plan.captions = {{tessaro::testkit::wideText("Pixmora"), 1}};
    plan.icons = {{picture(44), mask(44), {}}, {picture(24), mask(24), {}}};
    plan.aifVersion = 3;
    const Bytes file = tessaro::testkit::buildIconFile(plan);
    if (const auto problem = tessaro::writeWholeFile(argv[1], file)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], problem->text(tessaro::Language::English).c_str());
        return 1;
    }
    return 0;
}
