// Records of either multi-bitmap layout, in the file store's form.
#include "common/FileStore.h"
#include "multibitmap/MultiBitmap.h"
#include "multibitmap/StoreRecords.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace tessaro;
using namespace tessaro::testkit;

namespace {

// Data lengths that need 0, 1, 2 and 3 padding bytes in a ROM image, compressed and not.
std::vector<Bytes> mixedRecords()
{
    return {makeRecord(4, 2, 24, 1, 1), makeRecordWithData(8, 1, 8, 1, 1, byteRle(Bytes(8, 3))),
            makeRecordWithData(4, 1, 32, 2, 6, {0x03, 1, 2, 3, 4}),
            makeRecordWithData(16, 1, 16, 1, 3, byteRle(Bytes(32, 9), 2)), makeRecord(3, 3, 2, 0, 5)};
}

} // namespace

TEST(TessaroStoreRecords, BothLayoutsGiveTheSameRecords)
{
    const auto records = mixedRecords();
    const struct
    {
        const char *what;
        Bytes file;
        std::vector<Bytes> expected;
    } cases[] = {
        {"file store", buildMultiBitmap(records), records},
        {"ROM image", buildRomImage(records), records},
        {"empty file store", buildMultiBitmap({}), {}},
        {"empty ROM image", buildRomImage({}), {}},
    };
    for (const auto &c : cases) {
        const auto read = readStoreRecords(c.file);
        ASSERT_TRUE(read.ok()) << c.what << ": " << describe(read.error(), Language::English);
        EXPECT_EQ(read.value(), c.expected) << c.what;
    }
}

// A .mbm given as input may be a file OPL exported: the same store under another second
// identifier, its checksum to match. A store inside an icon file never is one.
TEST(TessaroStoreRecords, ExportedFilesAreFileStoresAsInputOnly)
{
    const auto records = mixedRecords();
    const auto withUid2 = [&](std::uint32_t uid2, std::uint32_t checksumOf) {
        Bytes file = buildMultiBitmap(records);
        storeU32(file, 4, uid2);
        storeU32(file, 12, uidChecksum(kDirectFileStoreUid, checksumOf, 0));
        return file;
    };
    const struct
    {
        const char *what;
        Bytes file;
        std::optional<ErrorCode> asInput; // the refusal of it given as a .mbm; none: read
        bool embedded;                    // read as the store inside an icon file
    } cases[] = {
        {"file store", buildMultiBitmap(records), std::nullopt, true},
        {"exported", buildExportedMultiBitmap(records), std::nullopt, false},
        {"exported, the usual checksum", withUid2(kExportedMultiBitmapUid, kMultiBitmapUid), ErrorCode::BadChecksum,
         false},
        {"another second identifier", withUid2(0x1000008B, 0x1000008B), ErrorCode::BadUid, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto asInput = readMultiBitmapFile(c.file);
        const auto asRecords = readStoreRecords(c.file);
        ASSERT_EQ(asInput.ok(), !c.asInput);
        ASSERT_EQ(asRecords.ok(), !c.asInput);
        if (c.asInput) {
            EXPECT_EQ(asInput.error().code, *c.asInput);
            EXPECT_EQ(asRecords.error().code, *c.asInput);
        } else {
            EXPECT_EQ(asRecords.value(), records);
            EXPECT_EQ(asInput.value().records.size(), records.size());
        }
        const auto embedded = readMultiBitmap(c.file);
        EXPECT_EQ(embedded.ok(), c.embedded);
        if (!c.embedded) {
            EXPECT_EQ(embedded.error().code, ErrorCode::BadUid);
        }
    }
}

TEST(TessaroStoreRecords, RefusesDamagedRomImages)
{
    const Bytes good = buildRomImage(mixedRecords());
    const std::size_t first = readU32(good, 8);
    const std::size_t second = readU32(good, 12);
    const struct
    {
        const char *what;
        std::function<void(Bytes &)> spoil;
        ErrorCode code;
        std::size_t offset;
    } cases[] = {
        {"count beyond the file", [](Bytes &f) { storeU32(f, 4, 0x40000000); }, ErrorCode::Truncated, 8},
        {"offset in the table", [](Bytes &f) { storeU32(f, 8, 12); }, ErrorCode::OutOfRange, 8},
        {"offset past the end", [](Bytes &f) { storeU32(f, 12, static_cast<std::uint32_t>(f.size())); },
         ErrorCode::OutOfRange, 12},
        {"two entries on one record", [&](Bytes &f) { storeU32(f, 12, static_cast<std::uint32_t>(first)); },
         ErrorCode::Overlap, first},
        {"record identifier", [&](Bytes &f) { storeU32(f, second, 0x10000042); }, ErrorCode::BadUid, second},
        {"data offset", [&](Bytes &f) { storeU32(f, second + 64, 72); }, ErrorCode::BadBitmapHeader, second + 64},
        {"bitmap size below the header", [&](Bytes &f) { storeU32(f, second + 20, 39); }, ErrorCode::BadBitmapHeader,
         second + 20},
        {"bitmap size into the next record", [&](Bytes &f) { storeU32(f, first + 20, 400); }, ErrorCode::Overlap,
         first + 68},
        {"header size", [&](Bytes &f) { storeU32(f, second + 24, 44); }, ErrorCode::BadBitmapHeader, second + 24},
        {"depth", [&](Bytes &f) { storeU32(f, second + 44, 7); }, ErrorCode::BadBitmapHeader, second + 44},
        {"data that does not expand", [&](Bytes &f) { f[second + 68] = 0x7F; }, ErrorCode::BadBitmapData, second + 68},
        {"last record cut short", [](Bytes &f) { f.resize(f.size() - 4); }, ErrorCode::Truncated,
         static_cast<std::size_t>(readU32(good, 24)) + 68},
    };
    for (const auto &c : cases) {
        Bytes file = good;
        c.spoil(file);
        const auto read = readStoreRecords(file);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, c.code) << c.what << ": " << describe(read.error(), Language::English);
        EXPECT_EQ(read.error().offset, c.offset) << c.what << ": " << describe(read.error(), Language::English);
    }
}

TEST(TessaroStoreRecords, EveryTruncationIsRefused)
{
    for (const auto &good : {buildRomImage(mixedRecords()), buildMultiBitmap(mixedRecords())}) {
        for (std::size_t length = 0; length < good.size(); ++length) {
            const auto read = readStoreRecords(ByteSpan(good).first(length));
            ASSERT_FALSE(read.ok()) << length;
        }
    }
}

TEST(TessaroStoreRecords, FileStoreErrorsStayTheReadersOwn)
{
    Bytes file = buildMultiBitmap(mixedRecords());
    file[12] ^= 1;
    const auto read = readStoreRecords(file);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code, ErrorCode::BadChecksum);
}
