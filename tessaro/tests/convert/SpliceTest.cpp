// Putting a multi-bitmap file together from the opened file and a newly packed one.
#include "convert/Splice.h"
#include "multibitmap/MultiBitmap.h"
#include "multibitmap/StoreRecords.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::testkit;

namespace {

std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs(const std::vector<NumberRange> &list)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto &range : list)
        out.emplace_back(range.first, range.last);
    return out;
}

// The opened file's records differ from the packed file's in every field that a pass through a
// BMP can change: twips, compression, depth, data.
std::vector<Bytes> openedRecords()
{
    Bytes twips = makeRecord(6, 3, 24, 1, 1);
    storeU32(twips, 16, 90);
    storeU32(twips, 20, 45);
    return {twips, makeRecordWithData(16, 2, 8, 0, 1, byteRle(Bytes(32, 0xC0))), makeRecord(5, 5, 12, 1, 3),
            makeRecordWithData(32, 1, 1, 0, 1, byteRle(Bytes(4, 0xAA)))};
}

std::vector<Bytes> packedRecords()
{
    return {makeRecord(6, 3, 24, 1, 9), makeRecord(16, 2, 8, 0, 8), makeRecord(5, 5, 16, 1, 7),
            makeRecord(32, 1, 1, 0, 6)};
}

} // namespace

TEST(TessaroSplice, NumberListsAreReadStrictly)
{
    const struct
    {
        const char *text;
        bool ok;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    } cases[] = {
        {"", true, {}},
        {"3", true, {{3, 3}}},
        {"1,3-5,8", true, {{1, 1}, {3, 5}, {8, 8}}},
        {"5-5,2,2", true, {{5, 5}, {2, 2}, {2, 2}}},
        {"4294967295", true, {{4294967295u, 4294967295u}}},
        {"4294967296", false, {}},
        {"0", false, {}},
        {"0-2", false, {}},
        {"5-3", false, {}},
        {"1,", false, {}},
        {",1", false, {}},
        {"1,,2", false, {}},
        {"-2", false, {}},
        {"2-", false, {}},
        {"1-2-3", false, {}},
        {"+1", false, {}},
        {" 1", false, {}},
        {"1;2", false, {}},
        {"a", false, {}},
    };
    for (const auto &c : cases) {
        const auto list = parseNumberList(c.text);
        ASSERT_EQ(list.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(pairs(*list), c.ranges) << '"' << c.text << '"';
        }
    }
    EXPECT_EQ(highestNumber(*parseNumberList("2,7-9,4")), 9u);
    EXPECT_EQ(highestNumber({}), 0u);
}

TEST(TessaroSplice, EachRecordComesFromTheFileTheListSays)
{
    const auto opened = openedRecords();
    const auto packed = packedRecords();
    const struct
    {
        const char *list;
        std::vector<bool> fromOpened;
    } cases[] = {
        {"", {false, false, false, false}},       {"1-4", {true, true, true, true}},
        {"2", {false, true, false, false}},       {"1,4", {true, false, false, true}},
        {"3-4,1-1,3", {true, false, true, true}},
    };
    for (const auto &c : cases) {
        const auto merged = spliceRecords(opened, packed, *parseNumberList(c.list));
        ASSERT_TRUE(merged.ok()) << c.list << ": " << describe(merged.error(), Language::English);
        std::vector<Bytes> expected;
        for (std::size_t i = 0; i < opened.size(); ++i)
            expected.push_back(c.fromOpened[i] ? opened[i] : packed[i]);
        EXPECT_EQ(merged.value(), buildMultiBitmap(expected)) << c.list;
        EXPECT_TRUE(readMultiBitmap(merged.value()).ok()) << c.list;
    }
}

TEST(TessaroSplice, AnItemMaySayWhereInTheOpenedFileItsBitmapsAre)
{
    const struct
    {
        const char *text;
        std::optional<std::uint32_t> from;
    } read[] = {{"3=1", 1}, {"2-4=7", 7}, {"2-4", std::nullopt}, {"1=4294967295", 4294967295u}};
    for (const auto &c : read) {
        const auto list = parseNumberList(c.text);
        ASSERT_TRUE(list && list->size() == 1) << c.text;
        EXPECT_EQ(list->front().from, c.from) << c.text;
    }
    for (const char *malformed : {"3=", "=3", "3=0", "3==4", "3=4=5", "3=-4", "3=2-4", "1-2=x"})
        EXPECT_FALSE(parseNumberList(malformed)) << malformed;
    EXPECT_EQ(highestSource(*parseNumberList("1-2=9,5")), 10u);
    EXPECT_EQ(highestSource(*parseNumberList("1-2=4294967295")), 4294967296u);
    EXPECT_FALSE(movesBitmaps(*parseNumberList("1-3,5")));
    EXPECT_TRUE(movesBitmaps(*parseNumberList("1-3,5=5")));
}

// An icon removed or added since the file was opened: the records kept move with their icons.
TEST(TessaroSplice, MovedRecordsComeFromWhereTheListSaysAndTheResultIsAsLongAsThePackedFile)
{
    const auto opened = openedRecords();
    const auto packed = packedRecords();
    const std::vector<Bytes> two = {packed[0], packed[1]};
    auto six = packed;
    six.insert(six.end(), {packed[2], packed[3]});
    const struct
    {
        const char *what;
        std::vector<Bytes> packed;
        const char *list;
        std::vector<Bytes> expected;
    } cases[] = {
        {"first icon removed", two, "1-2=3", {opened[2], opened[3]}},
        {"icon added at the end", six, "1-4=1", {opened[0], opened[1], opened[2], opened[3], packed[2], packed[3]}},
        {"icons swapped, one record changed", packed, "1=3,3-4=1", {opened[2], packed[1], opened[0], opened[1]}},
        {"moved and kept in place together", packed, "1,2=4", {opened[0], opened[3], packed[2], packed[3]}},
    };
    for (const auto &c : cases) {
        const auto merged = spliceRecords(opened, c.packed, *parseNumberList(c.list));
        ASSERT_TRUE(merged.ok()) << c.what << ": " << describe(merged.error(), Language::English);
        EXPECT_EQ(merged.value(), buildMultiBitmap(c.expected)) << c.what;
    }
    const struct
    {
        const char *what;
        const char *list;
    } refused[] = {{"a source beyond the opened file", "1-2=4"}, {"a number beyond the packed file", "3=1"}};
    for (const auto &c : refused) {
        const auto merged = spliceRecords(opened, two, *parseNumberList(c.list));
        ASSERT_FALSE(merged.ok()) << c.what;
        EXPECT_EQ(merged.error().code, ErrorCode::OutOfRange) << c.what;
    }
}

TEST(TessaroSplice, RefusesFilesThatDoNotMatch)
{
    const auto opened = openedRecords();
    auto fewer = packedRecords();
    fewer.pop_back();
    const struct
    {
        const char *what;
        std::vector<Bytes> packed;
        const char *list;
        ErrorCode code;
    } cases[] = {
        {"a bitmap less", fewer, "1", ErrorCode::BitmapCount},
        {"a bitmap more",
         [] {
             auto r = packedRecords();
             r.push_back(r[0]);
             return r;
         }(),
         "", ErrorCode::BitmapCount},
        {"none packed", {}, "", ErrorCode::BitmapCount},
        {"list beyond the bitmaps", packedRecords(), "2,5", ErrorCode::OutOfRange},
        {"range beyond the bitmaps", packedRecords(), "3-4000000000", ErrorCode::OutOfRange},
    };
    for (const auto &c : cases) {
        const auto merged = spliceRecords(opened, c.packed, *parseNumberList(c.list));
        ASSERT_FALSE(merged.ok()) << c.what;
        EXPECT_EQ(merged.error().code, c.code) << c.what;
    }
}

TEST(TessaroSplice, RomImageRecordsKeepTheirHeaderAndData)
{
    const auto opened = openedRecords();
    const auto fromRom = readStoreRecords(buildRomImage(opened));
    ASSERT_TRUE(fromRom.ok()) << describe(fromRom.error(), Language::English);
    EXPECT_EQ(fromRom.value(), opened);
    const auto merged = spliceRecords(fromRom.value(), packedRecords(), *parseNumberList("1-2,4"));
    ASSERT_TRUE(merged.ok());
    EXPECT_EQ(merged.value(), buildMultiBitmap({opened[0], opened[1], packedRecords()[2], opened[3]}));
}
