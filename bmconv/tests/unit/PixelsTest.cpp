// Colour conversion per depth: what each depth keeps, the palettes, and that packing what an
// unpack gave back reproduces the same rows.
#include "Palette.h"
#include "Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

using namespace bmconv;

namespace {

Picture pictureOf(std::vector<std::uint32_t> colours, std::int32_t width)
{
    Picture p;
    p.width = width;
    p.height = std::int32_t(colours.size()) / width;
    p.rgb = std::move(colours);
    p.alpha.resize(p.rgb.size());
    for (std::size_t i = 0; i < p.alpha.size(); ++i)
        p.alpha[i] = static_cast<std::uint8_t>(i * 37);
    return p;
}

std::uint32_t greyOf(std::uint32_t c)
{
    return (2 * (c >> 16) + 5 * ((c >> 8) & 0xFF) + (c & 0xFF)) / 8;
}

// Random colours, leaving out those whose 8-bit grey is 128 or 192: unpacked, those greys are
// 808080 and C0C0C0, which packing replaces (see SubstitutedGreysAndAlpha).
Picture randomPicture(std::int32_t w, std::int32_t h, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint32_t> colours(std::size_t(w * h));
    for (auto &c : colours) {
        do
            c = random() & 0xFFFFFF;
        while (greyOf(c) == 128 || greyOf(c) == 192);
    }
    return pictureOf(std::move(colours), w);
}

const Depth kAllDepths[] = {Depth::Grey1,    Depth::Grey2,    Depth::Grey4,        Depth::Grey8,
                            Depth::Colour4,  Depth::Colour8,  Depth::Colour12,     Depth::Colour16,
                            Depth::Colour24, Depth::Colour32, Depth::Colour32Alpha};

TEST(Pixels, EveryDepthRoundTrips)
{
    // Odd widths put padding inside every row; 150 makes 24-bit rows whole groups of four.
    const ColourIndex256 index(palette256());
    for (std::int32_t width : {1, 17, 33, 150}) {
        const Picture source = randomPicture(width, 3, unsigned(width));
        for (Depth depth : kAllDepths) {
            SCOPED_TRACE(testing::Message() << "width " << width << " depth " << int(depth));
            const auto first = encodePicture(source, depth, index);
            ASSERT_TRUE(first.ok());
            ASSERT_EQ(first.value.data.size(), first.value.header.bitmapSize - 40);
            const Picture unpacked = expandBitmap(first.value, palette256());
            const auto second = encodePicture(unpacked, depth, index);
            ASSERT_TRUE(second.ok());
            EXPECT_EQ(second.value.data, first.value.data);
            // What a depth holds comes back exactly: the unpacked colours are fixed points.
            EXPECT_EQ(expandBitmap(second.value, palette256()).rgb, unpacked.rgb);
        }
    }
}

TEST(Pixels, PaddingIsSetBits)
{
    // Black pixels are zero bits at every depth, so every set bit of a row lies in its padding.
    // Bits a pixel takes: 12-bit colour is stored in two bytes; 32-bit colour's fourth byte is 0.
    const ColourIndex256 index(palette256());
    const std::uint32_t storedBits[] = {1, 2, 4, 8, 4, 8, 16, 16, 24, 32, 32};
    for (std::int32_t width : {1, 2, 3, 5, 9}) {
        Picture black = pictureOf(std::vector<std::uint32_t>(std::size_t(width) * 2, 0), width);
        std::fill(black.alpha.begin(), black.alpha.end(), std::uint8_t{0});
        for (std::size_t d = 0; d < std::size(kAllDepths); ++d) {
            SCOPED_TRACE(testing::Message() << "width " << width << " depth " << d);
            const auto bitmap = encodePicture(black, kAllDepths[d], index);
            ASSERT_TRUE(bitmap.ok());
            const std::size_t stride = bitmap.value.data.size() / 2;
            const std::size_t pixelBits = std::size_t(width) * storedBits[d];
            for (std::size_t row = 0; row < 2; ++row)
                for (std::size_t bit = 0; bit < stride * 8; ++bit)
                    ASSERT_EQ((bitmap.value.data[row * stride + bit / 8] >> (bit % 8)) & 1, bit < pixelBits ? 0 : 1)
                        << "bit " << bit;
        }
    }
}

TEST(Pixels, ExactColoursOfEachDepthSurvive)
{
    struct Case
    {
        Depth depth;
        std::vector<std::uint32_t> colours;
    };
    const Case cases[] = {
        {Depth::Grey1, {0x000000, 0xFFFFFF}},
        {Depth::Grey2, {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
        {Depth::Grey4, {0x111111, 0x777777, 0xEEEEEE}},
        {Depth::Grey8, {0x010101, 0x7E7E7E, 0xFEFEFE}},
        {Depth::Colour4, {palette16().begin(), palette16().end()}},
        {Depth::Colour8, {palette256().begin(), palette256().end()}},
        {Depth::Colour12, {0x11EE22, 0xFF0077}},
        {Depth::Colour16, {0xFF0000, 0x00FF00, 0x0000FF, 0x8310FF}},
        {Depth::Colour24, {0x123456, 0xFEDCBA}},
    };
    const ColourIndex256 index(palette256());
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.depth));
        const Picture source = pictureOf(c.colours, std::int32_t(c.colours.size()));
        const Picture back = expandBitmap(encodePicture(source, c.depth, index).value, palette256());
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            const std::uint32_t expected = c.colours[i] == 0x808080 ? 0x7F7F7F
                : c.colours[i] == 0xC0C0C0                          ? 0xBBBBBB
                                                                    : c.colours[i];
            EXPECT_EQ(back.rgb[i], expected) << std::hex << c.colours[i];
        }
    }
}

TEST(Pixels, PaletteFacts)
{
    const auto &p = palette256();
    EXPECT_EQ(p[112], 0x777777u);
    EXPECT_EQ(p[5], 0xFF0000u);
    EXPECT_EQ(p[30], 0x00FF00u);
    EXPECT_EQ(p[220], 0x0000FFu);
    EXPECT_EQ(p[255], 0xFFFFFFu);
    const ColourIndex256 index(p);
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(index(p[i]), i) << "every entry maps to itself";
    const ColourIndex16 index16;
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(index16(palette16()[i]), i);
}

TEST(Pixels, SubstitutedGreysAndAlpha)
{
    const ColourIndex256 index(palette256());
    const Picture source = pictureOf({0x808080, 0xC0C0C0, 0x7F7F7F, 0x123456}, 4);
    // 808080 and C0C0C0 are replaced before any conversion, so they never meet 24 bits as such.
    const Bitmap c24 = encodePicture(source, Depth::Colour24, index).value;
    EXPECT_EQ(expandBitmap(c24, palette256()).rgb,
              (std::vector<std::uint32_t>{0x7F7F7F, 0xBBBBBB, 0x7F7F7F, 0x123456}));
    // So an 8-bit grey of 192 unpacked and packed again comes back as 187, as with the SDK's tool.
    const Bitmap grey8 = encodePicture(pictureOf({0xC0C0C0, 0x808080}, 2), Depth::Grey8, index).value;
    EXPECT_EQ(grey8.data[0], 187);
    EXPECT_EQ(grey8.data[1], 127);
    const Bitmap c32a = encodePicture(source, Depth::Colour32Alpha, index).value;
    EXPECT_EQ(c32a.header.colour, std::uint32_t{ColourAlpha});
    EXPECT_EQ(expandBitmap(c32a, palette256()).alpha, source.alpha);
    // Without alpha the fourth byte is written as zero; padding is written as set bits.
    const Bitmap c32 = encodePicture(source, Depth::Colour32, index).value;
    EXPECT_EQ(c32.data[3], 0);
    const Bitmap grey1 = encodePicture(pictureOf({0x000000}, 1), Depth::Grey1, index).value;
    EXPECT_EQ(grey1.data, (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(Pixels, CustomPaletteChangesOnly256ColourIndices)
{
    Palette256 reversed{};
    for (std::size_t i = 0; i < 256; ++i)
        reversed[i] = palette256()[255 - i];
    const ColourIndex256 index(reversed);
    const Picture source = pictureOf({0xFF0000, 0x0000FF}, 2);
    const Bitmap c8 = encodePicture(source, Depth::Colour8, index).value;
    EXPECT_EQ(c8.data[0], 255 - 5);
    EXPECT_EQ(c8.data[1], 255 - 220);
    // Unpacking through the same palette gives the colours back.
    EXPECT_EQ(expandBitmap(c8, reversed).rgb, source.rgb);
}

TEST(PaletteFile, ReadsEntriesAndRefusesOthers)
{
    const std::string text = formatPaletteFile(palette256());
    const auto parsed = parsePaletteFile("// any comment\n" + text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value, palette256());
    // Blue first in the text, red last.
    std::string one = text;
    one.replace(one.find("0x"), 10, "0X00102030");
    EXPECT_EQ(parsePaletteFile(one).value[0], 0x302010u);

    const std::string cases[] = {
        text.substr(0, text.size() - 12), // 255 entries
        "0x00FF\r\n" + text.substr(12),   // the short entry swallows the next one's "0x": 255
        std::string(text.size(), ' '),
        "",
    };
    for (const std::string &bad : cases)
        EXPECT_EQ(parsePaletteFile(bad).error, Error::BadPaletteFile);
}

// Every "0x" is an entry of the ten characters from there, whatever they hold; the first 256
// count, the rest of the text is ignored.
TEST(PaletteFile, ScansForHitsLikeTheSdkConverter)
{
    const std::string text = formatPaletteFile(palette256());
    struct Case
    {
        const char *what;
        std::string file;
        std::size_t entry;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"entries after the 256th are ignored", text + "0x00FFFFFF\r\n0x00123456", 255, palette256()[255]},
        {"a non-hex character counts as 0", "0x00GG11zz" + text.substr(10), 0, 0x001100u},
        {"a short entry reads on into the next line", "0x00FF\r\n" + text, 0, 0x0000FFu},
        {"the entry after it is its own next hit", "0x00FF\r\n" + text, 1, palette256()[1]},
        {"a hit in a comment counts", "// 0x00000080 dark red\n" + text.substr(0, text.size() - 12), 0, 0x800000u},
        {"several a line, upper-case X", "0x00000011 0X00002200\n" + text.substr(24), 1, 0x002200u},
        {"the text may end inside the last entry", text.substr(0, text.size() - 6), 255, 0x0000FFu}, // "0x00FF"
        {"a hit at the very end reads as 0", text.substr(0, text.size() - 12) + "0x", 255, 0u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = parsePaletteFile(c.file);
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed.value[c.entry], c.colour);
    }
}

TEST(PaletteFile, ShippedCorrectedPaletteIsTheDefault)
{
    // The copy shipped beside the programs, which the editor's corrected-palette option names.
    const char *bin = std::getenv("PIXMORA_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    std::ifstream in(std::string(bin) + "/vintra.pal", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = parsePaletteFile(text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value, palette256());
}

} // namespace
