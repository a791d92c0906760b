// BMP sources: one small picture written in every layout a BMP file may have reads back as the
// same colours; damaged or unsupported files are refused.
#include "BmpReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace bmconv;
using bmconv::decodeBmp;

namespace {

constexpr int kWidth = 7; // odd, so that every depth pads its rows
constexpr int kHeight = 3;

// Colours whose channels are all 0 or FF, exact at every depth a file can hold.
const std::uint32_t kColours[4] = {0x000000, 0xFFFFFF, 0xFF0000, 0x0000FF};

// With four levels row 0 reads 0 1 2 3 0 1 2 and row 1 reads 2 3 0 1 2 3 0. The row writers and
// the checks share this pattern, so a change here moves both together.
int indexAt(int x, int y, int levels)
{
    return (x + 2 * y) % levels;
}

// The defaults describe a plain bottom-up 24-bit file, and a test names just what differs.
// Designated initialisers must follow the order of declaration, so moving a field breaks the
// tables below.
struct Variant
{
    std::string name;
    // 12 selects the short header, with 16-bit sizes, no compression or resolution fields and
    // 3-byte palette entries.
    std::uint32_t infoSize = 40;
    int bitCount = 24;
    // Written as it stands: 0 plain, 1 RLE8, 2 RLE4, 3 bit fields. It does not choose the pixel
    // encoding, so a run-length variant must bring its own rows.
    std::uint32_t compression = 0;
    bool topDown = false;
    std::size_t gap = 0;                     // bytes between the headers and the pixels
    std::uint32_t coloursUsed = 0;           // written to the header; 0 means 1 << bitCount
    // With masks set, plainRows writes 16-bit pixels as 5-6-5 whatever the mask values, so other
    // masks need rows as well.
    std::vector<std::uint32_t> masks{};      // written after a 40-byte header or into a longer one
    std::function<Bytes(int levels)> rows{}; // pixel data in file order; empty: written plainly
};

int levelsOf(int bitCount)
{
    return bitCount == 1 ? 2 : 4;
}

// The top byte of c must be zero, since red is taken without a mask. In 16 bits each channel loses
// its low three bits: FF0000 becomes 31 << 10, or 0x7C00.
void putColour(Bytes &out, std::uint32_t c, int bitCount)
{
    const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (bitCount) {
    case 16:
        putU16(out, ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case 24:
        out.insert(out.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r)});
        break;
    default:
        // The fourth byte is not zero, so a reader that lets it into the colour fails the
        // comparison.
        out.insert(out.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 0x5A});
        break;
    }
}

// Uncompressed rows, bottom row first unless top-down, each padded to four bytes.
Bytes plainRows(const Variant &v)
{
    Bytes out;
    const int levels = levelsOf(v.bitCount);
    for (int row = 0; row < kHeight; ++row) {
        const int y = v.topDown ? row : kHeight - 1 - row;
        const std::size_t start = out.size();
        if (v.bitCount <= 8) {
            // Pixels enter from the right, so the leftmost ends in the highest bits: 2-bit indices
            // 0 1 2 3 give 0x1B.
            std::uint32_t acc = 0;
            int bits = 0;
            for (int x = 0; x < kWidth; ++x) {
                acc = (acc << v.bitCount) | std::uint32_t(indexAt(x, y, levels));
                bits += v.bitCount;
                if (bits == 8) {
                    out.push_back(std::uint8_t(acc));
                    acc = 0;
                    bits = 0;
                }
            }
            // Seven pixels below 8 bits leave a part-filled byte whose pixels must move to the
            // top. The last three of a 2-bit row, 0 1 2, make 0x06 and are stored as 0x18.
            if (bits > 0)
                out.push_back(std::uint8_t(acc << (8 - bits)));
        } else if (v.bitCount == 16 && !v.masks.empty()) { // 5-6-5
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t c = kColours[indexAt(x, y, levels)];
                putU16(out, (((c >> 16) >> 3) << 11) | ((((c >> 8) & 0xFF) >> 2) << 5) | ((c & 0xFF) >> 3));
            }
        } else {
            for (int x = 0; x < kWidth; ++x)
                putColour(out, kColours[indexAt(x, y, levels)], v.bitCount);
        }
        // Counted from the start of the row: 21 bytes of 24-bit pixels gain three, 14 bytes of
        // 16-bit pixels gain two. The filler is not zero, so it cannot pass for black.
        while ((out.size() - start) % 4 != 0)
            out.push_back(0xEE);
    }
    return out;
}

// The info header, palette and gap are built first, because the 14-byte file header in front needs
// their length for the pixel offset. Plain 24-bit pixels start at 54, 8-bit ones with 256 entries
// at 14 + 40 + 1024 = 1078.
Bytes bmpFile(const Variant &v)
{
    Bytes info;
    const std::uint32_t paletteSize = v.bitCount <= 8 ? (v.coloursUsed ? v.coloursUsed : 1u << v.bitCount) : 0;
    const std::size_t entrySize = v.infoSize == 12 ? 3 : 4;
    putU32(info, v.infoSize);
    if (v.infoSize == 12) {
        putU16(info, kWidth);
        putU16(info, kHeight);
        putU16(info, 1);
        putU16(info, std::uint32_t(v.bitCount));
    } else {
        putU32(info, kWidth);
        // A negative height marks a top-down file; -3 is written as 0xFFFFFFFD.
        putU32(info, std::uint32_t(v.topDown ? -kHeight : kHeight));
        putU16(info, 1);
        putU16(info, std::uint32_t(v.bitCount));
        putU32(info, v.compression);
        putU32(info, 0);
        // The two resolutions differ, so a reader that swaps them gives other sizes. The twips
        // checks repeat both numbers and must change with them.
        putU32(info, 3780);
        putU32(info, 2835);
        putU32(info, v.coloursUsed);
        putU32(info, 0);
        // A longer header holds the masks from byte 40 on, so they go in before the resize; behind
        // a 40-byte header they go in after it. Swapped, the first would land behind the header
        // and the second would be cut off.
        if (v.infoSize > 40)
            for (std::uint32_t m : v.masks)
                putU32(info, m);
        info.resize(v.infoSize, 0);
        if (v.infoSize == 40)
            for (std::uint32_t m : v.masks)
                putU32(info, m);
    }
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
        const std::uint32_t c = kColours[i % 4];
        info.insert(info.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
        if (entrySize == 4)
            info.push_back(0);
    }
    info.insert(info.end(), v.gap, 0xAB);
    const Bytes pixels = v.rows ? v.rows(levelsOf(v.bitCount)) : plainRows(v);
    Bytes out = {'B', 'M'};
    putU32(out, std::uint32_t(14 + info.size() + pixels.size()));
    putU32(out, 0);
    putU32(out, std::uint32_t(14 + info.size()));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Run-length rows: each row as one run and one absolute copy of odd length, then end of row.
Bytes runLengthRows(bool nibbles, int levels)
{
    // For the bottom row, indices 0 1 2 3 0 1 2, RLE8 gives 1 0, 0 6, 1 2 3 0 1 2, 0 0. RLE4 packs
    // the six copied pixels into 0x12 0x30 0x12.
    Bytes out;
    for (int y = kHeight - 1; y >= 0; --y) {
        // Pixels 0..1 as a run only where they are equal; keep it simple: one pixel a run.
        const std::uint8_t first = std::uint8_t(indexAt(0, y, levels));
        out.insert(out.end(), {1, std::uint8_t(nibbles ? first << 4 : first)});
        const int rest = kWidth - 1; // 6 pixels copied as they are
        // After a zero, the values 0, 1 and 2 mean end of row, end of picture and jump, so an
        // absolute copy needs at least three pixels.
        out.insert(out.end(), {0, std::uint8_t(rest)});
        const std::size_t start = out.size();
        for (int x = 1; x < kWidth; x += nibbles ? 2 : 1) {
            const auto a = std::uint8_t(indexAt(x, y, levels));
            out.push_back(nibbles ? std::uint8_t((a << 4) | (x + 1 < kWidth ? indexAt(x + 1, y, levels) : 0)) : a);
        }
        // A copy must fill whole 16-bit words: the six bytes of RLE8 do, the three of RLE4 need
        // one more.
        if ((out.size() - start) % 2 != 0)
            out.push_back(0);
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

std::string hex(std::uint32_t c)
{
    // Room for six digits and the ending zero. A stray top byte still shows: 5AFFFFFF is cut to
    // 5AFFFFF, which equals no six-digit text.
    char text[8];
    std::snprintf(text, sizeof text, "%06X", c);
    return text;
}

TEST(BmpReader, EveryLayoutGivesTheSameColours)
{
    const std::vector<Variant> variants = {
        {.name = "24-bit"},
        {.name = "24-bit top-down", .topDown = true},
        {.name = "24-bit after a gap", .gap = 6},
        {.name = "24-bit, V4 header", .infoSize = 108},
        {.name = "24-bit, V5 header, top-down", .infoSize = 124, .topDown = true},
        {.name = "32-bit, fourth byte ignored", .bitCount = 32},
        {.name = "16-bit 5-5-5", .bitCount = 16},
        {.name = "16-bit 5-6-5 bit fields", .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}},
        {.name = "16-bit 5-6-5, V5 header",
         .infoSize = 124,
         .bitCount = 16,
         .compression = 3,
         .masks = {0xF800, 0x07E0, 0x001F, 0}},
        {.name = "32-bit bit fields, V3 header",
         .infoSize = 56,
         .bitCount = 32,
         .compression = 3,
         .masks = {0xFF0000, 0xFF00, 0xFF, 0}},
        {.name = "8-bit", .bitCount = 8},
        {.name = "8-bit, four colours used", .bitCount = 8, .coloursUsed = 4},
        {.name = "8-bit, core header", .infoSize = 12, .bitCount = 8},
        {.name = "4-bit, V4 header", .infoSize = 108, .bitCount = 4},
        {.name = "2-bit", .bitCount = 2},
        {.name = "2-bit top-down after a gap", .bitCount = 2, .topDown = true, .gap = 3},
        {.name = "1-bit", .bitCount = 1},
        {.name = "RLE8",
         .bitCount = 8,
         .compression = 1,
         .rows = [](int levels) { return runLengthRows(false, levels); }},
        {.name = "RLE4",
         .bitCount = 4,
         .compression = 2,
         .rows = [](int levels) { return runLengthRows(true, levels); }},
    };
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        const auto source = decodeBmp(bmpFile(v));
        ASSERT_TRUE(source.ok());
        const Picture &p = source.value.picture;
        // A wrong size ends the whole test here, before the loops below index the picture by the
        // expected width and height.
        ASSERT_EQ(p.width, kWidth);
        ASSERT_EQ(p.height, kHeight);
        EXPECT_EQ(source.value.bitCount, v.bitCount);
        const int levels = levelsOf(v.bitCount);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                EXPECT_EQ(hex(p.rgb[std::size_t(y * kWidth + x)]), hex(kColours[indexAt(x, y, levels)]))
                    << x << "," << y;
        // A full 8-bit palette repeats its four colours, so indices 3 and 7 look alike and only
        // the indices tell them apart. Pixel (1, 1) must hold (1 + 2) % 4 = 3.
        if (v.bitCount == 8) {
            ASSERT_EQ(source.value.indices.size(), p.rgb.size());
            EXPECT_EQ(source.value.indices[std::size_t(kWidth + 1)], indexAt(1, 1, levels));
        }
        if (v.infoSize != 12) {
            EXPECT_EQ(p.twipsWidth, kWidth * 1440000 / 254 / 3780);
            EXPECT_EQ(p.twipsHeight, kHeight * 1440000 / 254 / 2835);
        }
    }
}

TEST(BmpReader, ChannelsNarrowerThanEightBitsReachFullBrightness)
{
    // 16-bit white and a 4-4-4 bit-field grey: the top bits repeat into the low ones.
    Variant white{.name = "white", .bitCount = 16, .rows = [](int) {
                      Bytes rows;
                      for (int y = 0; y < kHeight; ++y) {
                          for (int x = 0; x < kWidth; ++x)
                              putU16(rows, 0x7FFF);
                          putU16(rows, 0);
                      }
                      return rows;
                  }};
    // Through these masks 0x0A5A gives red A, green 5 and blue A, and repeating each digit gives
    // AA55AA; a plain shift would stop at A050A0.
    Variant grey{.name = "grey", .bitCount = 16, .compression = 3, .masks = {0x0F00, 0x00F0, 0x000F}, .rows = [](int) {
                     Bytes rows;
                     for (int y = 0; y < kHeight; ++y) {
                         for (int x = 0; x < kWidth; ++x)
                             putU16(rows, 0x0A5A);
                         // Seven 16-bit pixels take 14 bytes; this fills the row to 16.
                         putU16(rows, 0);
                     }
                     return rows;
                 }};
    const auto w = decodeBmp(bmpFile(white));
    const auto g = decodeBmp(bmpFile(grey));
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(hex(w.value.picture.rgb[0]), "FFFFFF");
    EXPECT_EQ(hex(g.value.picture.rgb[0]), "AA55AA");
}

TEST(BmpReader, RunLengthJumpsAndEarlyEndsLeaveIndexZero)
{
    // Row 0 (the bottom one): a run of 3, a jump of two pixels right and one row up, then the end.
    Variant v{.name = "jumps", .bitCount = 8, .compression = 1, .rows = [](int) {
                  // 3 2 puts index 2 at x 0 to 2; 0 2 2 1 moves from x 3 to x 5 and up to the
                  // middle row; 2 3 puts index 3 at x 5 and 6; 0 1 ends the picture with the top
                  // row unwritten.
                  return Bytes{3, 2, 0, 2, 2, 1, 2, 3, 0, 1};
              }};
    const auto source = decodeBmp(bmpFile(v));
    ASSERT_TRUE(source.ok());
    const auto &indices = source.value.indices;
    // The decoded indices start with the top row, unlike the file, so the bottom row begins at 14
    // and the middle one at 7.
    const std::size_t bottom = std::size_t((kHeight - 1) * kWidth), middle = std::size_t(kWidth);
    EXPECT_EQ((std::vector<int>(indices.begin() + std::ptrdiff_t(bottom), indices.end())),
              (std::vector<int>{2, 2, 2, 0, 0, 0, 0}));
    EXPECT_EQ(
        (std::vector<int>(indices.begin() + std::ptrdiff_t(middle), indices.begin() + std::ptrdiff_t(middle + kWidth))),
        (std::vector<int>{0, 0, 0, 0, 0, 3, 3}));
    EXPECT_EQ(hex(source.value.picture.rgb[middle + 5]), hex(kColours[3]));
}

TEST(BmpReader, RefusesDamagedAndUnsupportedFiles)
{
    const Bytes good = bmpFile({.name = "good", .bitCount = 8});
    // Without this check the refusals below could all come from a fault in the unchanged file.
    ASSERT_TRUE(decodeBmp(good).ok());
    // Offsets count from the start of the file: info header 14, width 18, height 22, planes 26,
    // bit count 28, compression 30, colours used 46. The bytes must lie inside the file, as the
    // copy does not grow it.
    auto changed = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
        return b;
    };
    // Cutting one byte takes just the padding of the last row, and that is still refused. The
    // hand-written file puts its pixels at 54, directly behind the 40-byte header, which leaves no
    // room for three masks.
    const struct
    {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"not a BMP", changed(0, {'P', 'K'})},
        {"last row cut short", Bytes(good.begin(), good.end() - 1)},
        {"unknown header size", changed(14, {20})},
        {"three bits a pixel", changed(28, {3})},
        {"two planes", changed(26, {2})},
        {"no width", changed(18, {0})},
        {"no height", changed(22, {0})},
        {"4-bit run-length on 8-bit pixels", changed(30, {2})},
        {"bit fields on 8-bit pixels", changed(30, {3})},
        {"unknown compression", changed(30, {4})},
        {"257 palette entries", changed(46, {1, 1})},
        {"run-length file ending with its palette",
         bmpFile({.name = "empty", .bitCount = 8, .compression = 1, .rows = [](int) { return Bytes{}; }})},
        {"run-length copy past the end",
         bmpFile({.name = "copy",
                  .bitCount = 8,
                  .compression = 1,
                  .rows =
                      [](int) {
                          // Announces a copy of five pixels but supplies two bytes.
                          return Bytes{0, 5, 1, 2};
                      }})},
        {"bit fields without masks",
         Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32,
               0,   3,   0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeBmp(c.bytes).error, Error::BadSource) << c.what;
}

} // namespace
