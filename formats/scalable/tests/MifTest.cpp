// The .mif container: versions, icon entries and bitmap entries, blocks, payload kinds (binary,
// gzip, text, NVG) and the refusals of damaged files.
#include "Builders.h"
#include "formats/Mif.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

namespace {

using namespace formats::scalable::testing;
namespace mif = formats::scalable;
using formats::scalable::VectorFormat;

const std::string kSvgText =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";

Bytes gzipped(const std::string &text)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&s, uLong(text.size())) + 32);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    s.avail_in = uInt(text.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

MifBuilder threeKinds()
{
    MifBuilder m;
    m.payloads = {{1, squareSvg(0xFF0000), 11, 4, 0},
                  {1, gzipped(kSvgText), 8, 0, 1},
                  {1, Bytes(kSvgText.begin(), kSvgText.end()), 11, 1, 0}};
    Nvg nvg;
    nvg.add(Nvg::colour(0xFFFFFFFF));
    nvg.add(Nvg::path({2, 4, 0}, {0, 0, 1, 1}));
    nvg.instructions = {{0, 0xFF, 4, {}}, {1, 2, 7, {}}};
    m.payloads.push_back({2, nvg.build(), 6, 0, 0});
    m.icons = {0, 1, 2, 3, 0};
    return m;
}

TEST(Mif, IconsNameTheirBlocksWhichDecodeByKind)
{
    const Bytes file = threeKinds().build();
    const auto read = mif::readMif(file);
    ASSERT_TRUE(read) << describe(read.error());
    const mif::MifFile &m = read.value();
    EXPECT_EQ(m.version, 2u);
    ASSERT_EQ(m.icons.size(), 5u);
    EXPECT_EQ(m.blocks.size(), 4u); // the last icon shares the first block
    EXPECT_EQ(m.icons[4].block, m.icons[0].block);
    EXPECT_EQ(m.blocks[0].maskDepth, 4u);
    EXPECT_TRUE(m.blocks[1].animated);
    EXPECT_EQ(m.blocks[3].type, mif::PayloadType::Nvg);
    const VectorFormat formats[] = {VectorFormat::BinarySvg, VectorFormat::GzipSvg, VectorFormat::SvgText,
                                    VectorFormat::Nvg};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto picture = mif::decodeBlock(file, m.blocks[i]);
        ASSERT_TRUE(picture) << i << ": " << describe(picture.error());
        EXPECT_EQ(picture.value().format, formats[i]) << i;
        EXPECT_NE(picture.value().svg.find("<svg"), std::string::npos) << i;
    }
    EXPECT_EQ(mif::decodeBlock(file, m.blocks[1]).value().svg, kSvgText);
}

TEST(Mif, VersionOneHasOneEntryPerIconAndBitmapEntriesNameTheSiblingMbm)
{
    MifBuilder one;
    one.version = 1;
    one.payloads = {{1, squareSvg(0x00FF00)}};
    one.icons = {0, 0};
    const auto v1 = mif::readMif(one.build());
    ASSERT_TRUE(v1) << describe(v1.error());
    EXPECT_EQ(v1.value().icons.size(), 2u);

    MifBuilder bitmaps;
    bitmaps.icons = {-1 - 0, -1 - 2};
    const auto v2 = mif::readMif(bitmaps.build());
    ASSERT_TRUE(v2) << describe(v2.error());
    ASSERT_EQ(v2.value().icons.size(), 2u);
    EXPECT_TRUE(v2.value().icons[1].inSiblingBitmaps);
    EXPECT_EQ(v2.value().icons[1].bitmap, 2u);
    EXPECT_EQ(v2.value().icons[1].maskBitmap, 3u);
}

TEST(Mif, DepthCodesAreNamedAsTheConverterOptions)
{
    EXPECT_STREQ(mif::depthName(11), "c32");
    EXPECT_STREQ(mif::depthName(10), "c12");
    EXPECT_STREQ(mif::depthName(4), "8");
    EXPECT_STREQ(mif::depthName(9), "?");
    EXPECT_EQ(mif::maskBits(1), 1);
    EXPECT_EQ(mif::maskBits(4), 8);
    EXPECT_EQ(mif::maskBits(0x406D61), 0);
}

TEST(Mif, DamagedFilesAreRefusedWithWhatAndWhere)
{
    const Bytes good = threeKinds().build();
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
        return b;
    };
    const std::size_t block0 = 16 + 10 * 8;
    Bytes cut = good;
    cut.resize(block0 + 40);
    const std::vector<Refusal> cases = {
        {"short", Bytes(good.begin(), good.begin() + 10), "shorter than its 16-byte header", 0},
        {"no mark", patched(0, 0x12345678), "no \"B##4\"", 0},
        {"version 3", patched(4, 3), "separate index DLL", 4},
        {"version 7", patched(4, 7), "unknown version 7", 4},
        {"array in the header", patched(8, 4), "inside the header", 8},
        {"array past the end", patched(12, 0x10000000), "entry array past the end", 12},
        {"block inside the array", patched(16, 20), "inside the header or the entry array", 16},
        {"block past the end", patched(16, 0x7FFFFF00), "icon block past the end", 16},
        {"block mark", patched(block0, 0), "without its \"C##4\" mark", block0},
        {"block version", patched(block0 + 4, 2), "block version other than 1", block0 + 4},
        {"payload offset", patched(block0 + 8, 36), "payload offset other than 32", block0 + 8},
        {"payload type", patched(block0 + 16, 5), "unknown payload type 5", block0 + 16},
        {"animated flag", patched(block0 + 24, 2), "animated flag", block0 + 24},
        {"payload past the end", cut, "payload past the end", block0 + 12},
        {"entry length", patched(20, 7), "entry length that differs", 20},
        {"bitmap entry with a length", patched(16, 0), "bitmap entry with a length", 20},
        {"blocks that overlap",
         [&] {
             Bytes b = good;
             const std::uint32_t length = b[block0 + 12] | (std::uint32_t(b[block0 + 13]) << 8);
             for (int i = 0; i < 4; ++i) // the first block's payload claims 8 bytes of the next block
                 b[block0 + 12 + std::size_t(i)] = std::uint8_t((length + 8) >> (8 * i));
             for (const std::size_t entry : {0, 1, 8, 9}) // the entries naming the first block follow it
                 for (int i = 0; i < 4; ++i)
                     b[20 + 8 * entry + std::size_t(i)] = std::uint8_t((length + 40) >> (8 * i));
             return b;
         }(),
         "overlapping the one before it", 0},
        {"mask entry elsewhere",
         [&] {
             Bytes b = good;
             std::copy(b.begin() + 32, b.begin() + 40, b.begin() + 24); // icon 0's mask names icon 1's block
             return b;
         }(),
         "mask entry that names another block", 24},
    };
    for (const Refusal &c : cases)
        expectRefused(mif::readMif(c.bytes), c.what, c.at, c.name);
}

TEST(Mif, APayloadThatFailsIsReportedAtItsByteInTheFile)
{
    MifBuilder m;
    Bytes broken = squareSvg(0x000000);
    broken[5] = 0x44; // an attribute id no file uses, in place of the view box's
    m.payloads = {{1, broken}, {1, gzipped("not svg at all")}, {1, {'x', 'y', 'z'}}, {0, {1, 2, 3}}};
    m.icons = {0, 1, 2, 3};
    const Bytes file = m.build();
    const auto read = mif::readMif(file);
    ASSERT_TRUE(read) << describe(read.error());
    const char *const expected[] = {"unknown attribute id", "gzip data that is not SVG text",
                                    "neither binary SVG, gzip nor SVG text", "bitmap payload"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto picture = mif::decodeBlock(file, read.value().blocks[i]);
        ASSERT_FALSE(picture) << i;
        EXPECT_NE(picture.error().what.find(expected[i]), std::string::npos) << i << ": " << picture.error().what;
        EXPECT_GE(picture.error().offset, read.value().blocks[i].payloadOffset) << i;
    }
    Bytes bomb = gzipped(std::string(20u << 20, ' '));
    m.payloads = {{1, bomb}};
    m.icons = {0};
    const Bytes big = m.build();
    const auto bigRead = mif::readMif(big);
    ASSERT_TRUE(bigRead);
    const auto expanded = mif::decodeBlock(big, bigRead.value().blocks[0]);
    ASSERT_FALSE(expanded);
    EXPECT_NE(expanded.error().what.find("beyond 16 MiB"), std::string::npos);
}

} // namespace
