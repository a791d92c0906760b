// Identifiers, counts, compressed text and the multi-bitmap reader.
#include "common/FileStore.h"
#include "iconfile/Descriptor.h"
#include "multibitmap/MultiBitmap.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessaro;

TEST(TessaroStore, ChecksumOfKnownIdentifiers)
{
    EXPECT_EQ(uidChecksum(0x10000037, 0x10000042, 0), 0x47396439u);
    EXPECT_EQ(uidChecksum(0x10000037, 0x10003A38, 0x102032D0), 0x72BD7FA2u);
}

TEST(TessaroStore, CardinalityUsesShortestFormAndReadsBack)
{
    const struct
    {
        std::uint32_t count;
        Bytes encoded;
    } cases[] = {
        {0, {0x00}},
        {1, {0x02}},
        {127, {0xFE}},
        {128, {0x01, 0x02}},
        {16383, {0xFD, 0xFF}},
        {16384, {0x03, 0x00, 0x02, 0x00}},
        {kMaxCardinality, {0xFB, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto &c : cases) {
        Bytes out;
        appendCardinality(out, c.count);
        EXPECT_EQ(out, c.encoded) << c.count;
        Cursor cursor(out, 0, out.size());
        EXPECT_EQ(readCardinality(cursor, Term::Count), c.count);
        EXPECT_TRUE(cursor.atEnd());
    }
}

namespace {

ErrorCode failureOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const Failure &failure) {
        return failure.error.code;
    }
    ADD_FAILURE() << "no error";
    return ErrorCode::TooLarge;
}

} // namespace

TEST(TessaroStore, CardinalityReservedFormAndTruncation)
{
    const struct
    {
        Bytes bytes;
        ErrorCode code;
    } cases[] = {
        {{0x07}, ErrorCode::BadCardinality}, {{0xFF, 0xFF, 0xFF, 0xFF}, ErrorCode::BadCardinality},
        {{0x01}, ErrorCode::Truncated},      {{0x03, 0x00, 0x00}, ErrorCode::Truncated},
        {{}, ErrorCode::Truncated},
    };
    for (const auto &c : cases) {
        Cursor cursor(c.bytes, 0, c.bytes.size());
        EXPECT_EQ(failureOf([&] { readCardinality(cursor, Term::Count); }), c.code);
    }
}

TEST(TessaroCompressedText, BytesTakenForItsUnits)
{
    const struct
    {
        const char *what;
        Bytes bytes;
        std::uint32_t units;
        std::size_t consumed;
    } cases[] = {
        {"ASCII", {'V', 'a', 'u', 'l', 't', 'X'}, 5, 5},
        {"window byte", {0x80, 0xC1, 'z'}, 2, 2},
        {"quoted from a window", {0x02, 0x95, 'z'}, 1, 2},
        {"quoted 16-bit unit", {0x0E, 0x06, 0x27, 'z'}, 1, 3},
        {"change window", {0x12, 0x80, 'z'}, 1, 2},
        {"define window", {0x18, 0x0C, 0x83, 0x84}, 2, 4},
        {"unicode mode then back", {0x0F, 0x06, 0x27, 0x06, 0x28, 0xE0, 'a', 'z'}, 3, 7},
        {"unicode mode quote", {0x0F, 0xF0, 0xE0, 0x00, 'z'}, 1, 4},
        {"extended window makes pairs", {0x0B, 0x20, 0x00, 0x80, 0x81}, 4, 5},
        {"empty", {}, 0, 0},
    };
    for (const auto &c : cases) {
        Cursor cursor(c.bytes, 0, c.bytes.size());
        skipCompressedUnicode(cursor, c.units, Term::Caption);
        EXPECT_EQ(cursor.pos(), c.consumed) << c.what;
    }
}

TEST(TessaroCompressedText, MalformedText)
{
    const struct
    {
        const char *what;
        Bytes bytes;
        std::uint32_t units;
        ErrorCode code;
    } cases[] = {
        {"too short", {'a', 'b'}, 3, ErrorCode::Truncated},
        {"reserved tag", {0x0C, 'a'}, 1, ErrorCode::BadText},
        {"reserved unicode tag", {0x0F, 0xF2, 0x00, 0x00}, 1, ErrorCode::BadText},
        {"reserved window", {0x18, 0x00, 0x80}, 1, ErrorCode::BadText},
        {"pair split by the length", {0x0B, 0x20, 0x00, 0x80}, 1, ErrorCode::BadText},
        {"quote cut off", {0x0E, 0x06}, 1, ErrorCode::Truncated},
    };
    for (const auto &c : cases) {
        Cursor cursor(c.bytes, 0, c.bytes.size());
        EXPECT_EQ(failureOf([&] { skipCompressedUnicode(cursor, c.units, Term::Caption); }), c.code) << c.what;
    }
}

TEST(TessaroDescriptor, WidthMustMatch)
{
    const Bytes narrow = testkit::narrowText("Welcome");
    const Bytes wide = testkit::wideText("Vault");
    EXPECT_EQ(narrow[0], 0x1E);
    EXPECT_EQ(wide[0], 0x14);

    Cursor a(narrow, 0, narrow.size());
    skipDescriptor(a, TextWidth::Narrow, Term::Caption);
    EXPECT_TRUE(a.atEnd());
    Cursor b(wide, 0, wide.size());
    skipDescriptor(b, TextWidth::Wide, Term::Caption);
    EXPECT_TRUE(b.atEnd());

    Cursor c(narrow, 0, narrow.size());
    EXPECT_EQ(failureOf([&] { skipDescriptor(c, TextWidth::Wide, Term::Caption); }), ErrorCode::DescriptorKind);
    Cursor d(wide, 0, wide.size());
    EXPECT_EQ(failureOf([&] { skipDescriptor(d, TextWidth::Narrow, Term::Caption); }), ErrorCode::DescriptorKind);
}

namespace {

Bytes twoRecordFile()
{
    return testkit::buildMultiBitmap({testkit::makeRecord(5, 3, 24, 1, 1), testkit::makeRecord(5, 3, 1, 0, 2)});
}

} // namespace

TEST(TessaroMultiBitmapReader, ReadsRecordsInOffsetOrder)
{
    Bytes file = twoRecordFile();
    // Swap the two offsets: the order of the table, not of the file, counts.
    const std::size_t trailer = readU32(file, 16);
    const std::uint32_t first = readU32(file, trailer + 4);
    const std::uint32_t second = readU32(file, trailer + 8);
    storeU32(file, trailer + 4, second);
    storeU32(file, trailer + 8, first);
    const auto read = readMultiBitmap(file);
    ASSERT_TRUE(read.ok()) << describe(read.error(), Language::English);
    ASSERT_EQ(read.value().records.size(), 2u);
    EXPECT_EQ(read.value().records[0].offset, second);
    EXPECT_EQ(read.value().records[0].bitsPerPixel, 1u);
    EXPECT_EQ(read.value().records[1].offset, first);
}

TEST(TessaroMultiBitmapReader, RefusesMalformedFiles)
{
    const Bytes good = twoRecordFile();
    const std::size_t trailer = readU32(good, 16);
    const struct
    {
        const char *what;
        std::function<void(Bytes &)> spoil;
        ErrorCode code;
    } cases[] = {
        {"ROM image", [](Bytes &f) { storeU32(f, 0, 0x10000041); }, ErrorCode::RomImage},
        {"short header", [](Bytes &f) { f.resize(19); }, ErrorCode::Truncated},
        {"another file kind", [](Bytes &f) { storeU32(f, 4, 0x10003A38); }, ErrorCode::BadUid},
        {"checksum", [](Bytes &f) { f[12] ^= 1; }, ErrorCode::BadChecksum},
        {"trailer past the end", [](Bytes &f) { storeU32(f, 16, static_cast<std::uint32_t>(f.size())); },
         ErrorCode::OutOfRange},
        {"trailer in the header", [](Bytes &f) { storeU32(f, 16, 8); }, ErrorCode::OutOfRange},
        {"count beyond the table", [&](Bytes &f) { storeU32(f, trailer, 3); }, ErrorCode::Truncated},
        {"huge count", [&](Bytes &f) { storeU32(f, trailer, 0xFFFFFFFF); }, ErrorCode::Truncated},
        {"offset into the header", [&](Bytes &f) { storeU32(f, trailer + 4, 4); }, ErrorCode::OutOfRange},
        {"offset past the records", [&](Bytes &f) { storeU32(f, trailer + 8, static_cast<std::uint32_t>(trailer)); },
         ErrorCode::OutOfRange},
        {"records overlapping", [&](Bytes &f) { storeU32(f, trailer + 8, readU32(f, trailer + 4)); },
         ErrorCode::Overlap},
        {"bad record", [](Bytes &f) { storeU32(f, 24, 41); }, ErrorCode::BadBitmapHeader},
    };
    for (const auto &c : cases) {
        Bytes file = good;
        c.spoil(file);
        const auto read = readMultiBitmap(file);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, c.code) << c.what << ": " << describe(read.error(), Language::English);
    }
}

TEST(TessaroMultiBitmapReader, ManyOffsetsToOneLargeRecordAreRefusedAtOnce)
{
    // A megabyte of pixels in runs of two, named a hundred thousand times: refused without
    // walking its half a million runs once per offset.
    Bytes pixels(4096 * 256);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>((i / 2) % 2);
    Bytes file = testkit::buildMultiBitmap({testkit::makeRecordWithData(4096, 256, 8, 0, 1, testkit::byteRle(pixels))});
    const std::size_t trailer = readU32(file, 16);
    const std::uint32_t offsets = 100000;
    file.resize(trailer);
    appendU32(file, offsets);
    for (std::uint32_t i = 0; i < offsets; ++i)
        appendU32(file, 20);
    const auto read = readMultiBitmap(file);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, ErrorCode::Overlap);
}
