// The bitmap record rules: legal depths, compression that matches the depth, stored data
// that expands to exactly the bitmap's size.
#include "multibitmap/BitmapRecord.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

using namespace tessaro;
using testkit::byteRle;
using testkit::makeRecord;
using testkit::makeRecordWithData;

namespace {

std::optional<ErrorCode> check(const Bytes &record)
{
    try {
        readBitmapRecord(record, 0, Term::Bitmap);
    } catch (const Failure &failure) {
        return failure.error.code;
    }
    return std::nullopt;
}

Bytes withField(Bytes record, std::size_t at, std::uint32_t value)
{
    storeU32(record, at, value);
    return record;
}

} // namespace

TEST(TessaroBitmapRecord, AcceptsEveryLegalDepth)
{
    const struct
    {
        std::uint32_t bpp, colour, width, rowBytes;
    } cases[] = {
        {1, 0, 33, 8}, {2, 0, 17, 8},  {4, 0, 9, 8},      {4, 1, 8, 4},   {8, 0, 5, 8},  {8, 1, 4, 4},  {12, 1, 3, 8},
        {16, 1, 2, 4}, {24, 1, 5, 24}, {24, 1, 150, 456}, {32, 1, 3, 12}, {32, 2, 1, 4}, {32, 3, 2, 8},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(rowBytes(c.bpp, c.width), c.rowBytes) << c.bpp << " bpp, width " << c.width;
        const Bytes record = makeRecord(c.width, 3, c.bpp, c.colour);
        const auto read = readBitmapRecord(record, 0, Term::Bitmap);
        EXPECT_EQ(read.size, record.size());
        EXPECT_EQ(read.width, c.width);
    }
}

TEST(TessaroBitmapRecord, CompressedStreamsMustExpandExactly)
{
    // 8 x 2 at 8 bpp grey: 16 bytes of pixels.
    const Bytes pixels = {1, 1, 1, 1, 1, 2, 3, 4, 9, 9, 9, 9, 9, 9, 9, 9};
    const Bytes rle = byteRle(pixels);
    const struct
    {
        const char *what;
        std::uint32_t bpp, colour, compression;
        Bytes stored;
        bool good;
    } cases[] = {
        {"byte runs and literals", 8, 0, 1, rle, true},
        {"one byte short", 8, 0, 1, Bytes(rle.begin(), rle.end() - 1), false},
        {"a run too many", 8, 0, 1,
         [&] {
             Bytes b = rle;
             b.push_back(0);
             b.push_back(7);
             return b;
         }(),
         false},
        {"one run of 16", 8, 0, 1, {15, 0xAB}, true},
        {"run of 17 overshoots", 8, 0, 1, {16, 0xAB}, false},
        {"literal cut off", 8, 0, 1, {0xF0, 1, 2}, false},
        // 12 bit: each word holds count - 1 in its top four bits; 8 x 2 pixels = 16 words.
        {"12-bit words", 12, 1, 2, {0x00, 0x70, 0x00, 0x70}, true},
        {"12-bit odd length", 12, 1, 2, {0x00, 0x70, 0x00, 0x70, 0x00}, false},
        // 24 bit in 8 x 2 = 2 rows of 24 bytes = 16 units of 3 bytes.
        {"24-bit run", 24, 1, 4, {15, 1, 2, 3}, true},
        // 32 bit without alpha: 3-byte units expand to 4 bytes, 8 x 2 = 16 pixels.
        {"32-bit colour run", 32, 1, 5, {15, 1, 2, 3}, true},
        {"32-bit alpha run", 32, 2, 6, {15, 1, 2, 3, 4}, true},
        {"16-bit literal and run", 16, 1, 3, {0xF8, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 7, 1, 0}, true},
    };
    for (const auto &c : cases) {
        const auto code = check(makeRecordWithData(8, 2, c.bpp, c.colour, c.compression, c.stored));
        if (c.good)
            EXPECT_FALSE(code) << c.what;
        else
            EXPECT_EQ(code, ErrorCode::BadBitmapData) << c.what;
    }
}

TEST(TessaroBitmapRecord, RefusesBrokenHeaders)
{
    const Bytes good = makeRecord(4, 4, 24, 1);
    const struct
    {
        const char *what;
        Bytes record;
        ErrorCode code;
    } cases[] = {
        {"shorter than a header", Bytes(good.begin(), good.begin() + 39), ErrorCode::Truncated},
        {"size below the header", withField(good, 0, 39), ErrorCode::BadBitmapHeader},
        {"size past the end", withField(good, 0, static_cast<std::uint32_t>(good.size() + 1)), ErrorCode::Truncated},
        {"huge size", withField(good, 0, 0xFFFFFFFF), ErrorCode::Truncated},
        {"header size", withField(good, 4, 44), ErrorCode::BadBitmapHeader},
        {"zero width", withField(good, 8, 0), ErrorCode::BadBitmapHeader},
        {"negative height", withField(good, 12, 0x80000000), ErrorCode::BadBitmapHeader},
        {"unknown depth", withField(good, 24, 3), ErrorCode::BadBitmapHeader},
        {"grey true colour", withField(good, 28, 0), ErrorCode::BadBitmapHeader},
        {"undefined colour", withField(good, 28, 8), ErrorCode::BadBitmapHeader},
        {"compression of another depth", withField(good, 36, 1), ErrorCode::BadBitmapHeader},
        {"unknown compression", withField(good, 36, 7), ErrorCode::BadBitmapHeader},
        {"data for another width", withField(good, 8, 5), ErrorCode::BadBitmapData},
    };
    for (const auto &c : cases)
        EXPECT_EQ(check(c.record), c.code) << c.what;
}
