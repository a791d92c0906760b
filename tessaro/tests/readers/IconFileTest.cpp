// The icon-file reader refuses what it cannot trust, naming the reason.
#include "common/FileStore.h"
#include "iconfile/IconFile.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tessaro;
using namespace tessaro::testkit;

namespace {

// One of everything the root can list.
IconFilePlan fullPlan()
{
    IconFilePlan plan;
    plan.captions = {{wideText("Demo"), 1}};
    plan.icons = {{makeRecord(6, 6, 24, 1, 1), makeRecord(6, 6, 1, 0, 2), {}},
                  {makeRecord(3, 2, 8, 1, 3), makeRecord(3, 2, 8, 0, 4), {}}};
    plan.capabilityVersion = 3;
    plan.groupName = wideText("Apps");
    plan.aifVersion = 3;
    plan.dataTypes = {{"text/plain", 10000}};
    plan.views = {
        {0x10005A12, 0, {{wideText("View"), 1}}, {{makeRecord(2, 2, 4, 1, 5), makeRecord(2, 2, 1, 0, 6), {}}}}};
    plan.ownedFiles = {wideText("c:\\data.txt")};
    return plan;
}

const Bytes &goodFile()
{
    static const Bytes file = buildIconFile(fullPlan());
    return file;
}

const IconFile &goodLayout()
{
    static const IconFile layout = readIconFile(goodFile()).value();
    return layout;
}

const StreamRef &streamOf(StreamKind kind)
{
    for (const auto &stream : goodLayout().streams) {
        if (stream.kind == kind)
            return stream;
    }
    throw std::logic_error("no such stream");
}

std::uint32_t endOfFile(const Bytes &f)
{
    return static_cast<std::uint32_t>(f.size());
}

} // namespace

TEST(TessaroIconFileReader, ReadsEveryList)
{
    const IconFile &layout = goodLayout();
    EXPECT_EQ(layout.textWidth, TextWidth::Wide);
    EXPECT_EQ(layout.rootEnd, goodFile().size());
    EXPECT_EQ(layout.captionCount(), 1u);
    ASSERT_EQ(layout.icons.size(), 2u);
    EXPECT_EQ(layout.icons[0].picture.offset, 20u);
    EXPECT_EQ(layout.icons[1].picture.offset, layout.icons[0].mask.end());
    EXPECT_EQ(layout.icons[1].size, 3);
    ASSERT_EQ(layout.streams.size(), 4u);
    // The streams lie back to back after the icons, in list order.
    std::size_t expected = layout.icons[1].mask.end();
    for (const auto &stream : layout.streams) {
        EXPECT_EQ(stream.offset, expected);
        expected = stream.end;
    }
    EXPECT_EQ(expected, layout.rootOffset);
}

TEST(TessaroIconFileReader, RefusesMalformedFiles)
{
    const IconFile &layout = goodLayout();
    const std::size_t root = layout.rootOffset;
    const std::size_t capability = layout.iconListEnd;
    const std::size_t aifVersion = capability + 20 + wideText("Apps").size();
    const auto &caption = streamOf(StreamKind::Caption);
    const auto &owned = streamOf(StreamKind::OwnedFile);
    const struct
    {
        const char *what;
        std::function<void(Bytes &)> spoil;
        ErrorCode code;
    } cases[] = {
        {"resource identifier on a store file", [](Bytes &f) { storeU32(f, 0, 0x101FB032); }, ErrorCode::BadUid},
        {"empty", [](Bytes &f) { f.clear(); }, ErrorCode::Truncated},
        {"multi-bitmap identifiers", [](Bytes &f) { storeU32(f, 4, 0x10000042); }, ErrorCode::BadUid},
        {"checksum", [](Bytes &f) { f[15] ^= 0x80; }, ErrorCode::BadChecksum},
        {"application identifier changed", [](Bytes &f) { f[8] ^= 1; }, ErrorCode::BadChecksum},
        {"root past the end", [](Bytes &f) { storeU32(f, 16, endOfFile(f)); }, ErrorCode::OutOfRange},
        {"root in the header", [](Bytes &f) { storeU32(f, 16, 12); }, ErrorCode::OutOfRange},
        {"caption count reserved", [&](Bytes &f) { f[root] = 0x07; }, ErrorCode::BadCardinality},
        {"caption count too large", [&](Bytes &f) { f[root] = 0xFE; }, ErrorCode::Truncated},
        {"caption past the end", [&](Bytes &f) { storeU32(f, caption.field, endOfFile(f)); }, ErrorCode::OutOfRange},
        {"8-bit caption in a Unicode file", [&](Bytes &f) { f[caption.offset] += 2; }, ErrorCode::DescriptorKind},
        {"data type running into the view", [&](Bytes &f) { f[streamOf(StreamKind::DataType).offset] = 0x7E; },
         ErrorCode::Overlap},
        {"owned file sharing the caption", [&](Bytes &f) { storeU32(f, owned.field, caption.offset); },
         ErrorCode::Overlap},
        {"icon count reserved", [&](Bytes &f) { f[layout.iconListStart] = 0x0F; }, ErrorCode::BadCardinality},
        {"icon past the end", [&](Bytes &f) { storeU32(f, layout.icons[0].field, endOfFile(f)); },
         ErrorCode::OutOfRange},
        {"two icons on one record", [&](Bytes &f) { storeU32(f, layout.icons[1].field, 20); }, ErrorCode::Overlap},
        {"icon on the root", [&](Bytes &f) { storeU32(f, layout.icons[1].field, static_cast<std::uint32_t>(root)); },
         ErrorCode::Overlap},
        {"mask header", [&](Bytes &f) { storeU32(f, layout.icons[0].mask.offset + 4, 0); }, ErrorCode::BadBitmapHeader},
        {"picture data", [&](Bytes &f) { storeU32(f, 28, 9); }, ErrorCode::BadBitmapData},
        {"capability version 5", [&](Bytes &f) { storeU32(f, capability, 5); }, ErrorCode::UnsupportedVersion},
        {"capability version 0", [&](Bytes &f) { storeU32(f, capability, 0); }, ErrorCode::UnsupportedVersion},
        {"icon-file version 4", [&](Bytes &f) { storeU32(f, aifVersion, 4); }, ErrorCode::UnsupportedVersion},
        {"16-bit data type", [&](Bytes &f) { f[streamOf(StreamKind::DataType).offset] &= 0xFD; },
         ErrorCode::DescriptorKind},
        {"view past the end", [&](Bytes &f) { storeU32(f, streamOf(StreamKind::View).field, endOfFile(f) + 100); },
         ErrorCode::OutOfRange},
        {"view icon broken", [&](Bytes &f) { f[streamOf(StreamKind::View).offset + 8] = 0; },
         ErrorCode::BadBitmapHeader},
    };
    for (const auto &c : cases) {
        Bytes file = goodFile();
        c.spoil(file);
        const auto read = readIconFile(file);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, c.code) << c.what << ": " << describe(read.error(), Language::English);
    }
}

TEST(TessaroIconFileReader, EveryTruncationIsRefused)
{
    const Bytes &good = goodFile();
    // A root that ends right after the capability is a complete file without a version word.
    const std::size_t versionless = goodLayout().iconListEnd + 20 + wideText("Apps").size();
    for (std::size_t length = 0; length < good.size(); ++length) {
        const auto read = readIconFile(ByteSpan(good).first(length));
        if (length == versionless) {
            EXPECT_TRUE(read.ok()) << describe(read.error(), Language::English);
            continue;
        }
        ASSERT_FALSE(read.ok()) << length;
        const ErrorCode code = read.error().code;
        EXPECT_TRUE(code == ErrorCode::Truncated || code == ErrorCode::OutOfRange)
            << length << ": " << describe(read.error(), Language::English);
        EXPECT_EQ(code == ErrorCode::OutOfRange, length >= 20 && length <= goodLayout().rootOffset) << length;
    }
}

TEST(TessaroIconFileReader, ManyReferencesToOneLongCaptionAreRefusedAtOnce)
{
    // 200000 characters named by a hundred thousand entries: refused without walking them
    // once per entry.
    IconFilePlan plan;
    plan.captions = {{wideTextRaw(200000, Bytes(200000, 'a')), 1}};
    Bytes file = buildIconFile(plan);
    const std::size_t root = readU32(file, 16);
    const std::uint32_t caption = readU32(file, root + 1);
    const std::uint32_t entries = 100000;
    file.resize(root);
    appendCardinality(file, entries);
    for (std::uint32_t i = 0; i < entries; ++i) {
        appendU32(file, caption);
        appendU16(file, 1);
    }
    file.push_back(0);  // no icons
    appendU32(file, 1); // capability version 1 and its three words, no version word
    file.resize(file.size() + 12, 0);
    const auto icon = readIconFile(file);
    ASSERT_FALSE(icon.ok());
    EXPECT_EQ(icon.error().code, ErrorCode::Overlap);
}

namespace {

// A resource of 23 bytes (one padding byte), then a store of two icons.
ResourceIconFilePlan resourcePlan()
{
    ResourceIconFilePlan plan;
    plan.records = {makeRecord(6, 6, 24, 1, 1), makeRecord(6, 6, 1, 0, 2),
                    makeRecordWithData(8, 2, 8, 1, 1, byteRle(Bytes(16, 7))), makeRecord(8, 2, 8, 0, 4)};
    return plan;
}

constexpr std::size_t kResourceStore = 44; // 20 + 23 rounded up to 4

} // namespace

TEST(TessaroIconFileReader, ReadsTheStoreOfAResourceBasedFile)
{
    const ResourceIconFilePlan plan = resourcePlan();
    const Bytes file = buildResourceIconFile(plan);
    const auto read = readIconFile(file);
    ASSERT_TRUE(read.ok()) << describe(read.error(), Language::English);
    ASSERT_TRUE(read.value().resource.has_value());
    const ResourceLayout &layout = *read.value().resource;
    EXPECT_EQ(layout.resourceLength, plan.resource.size());
    EXPECT_EQ(layout.storeOffset, kResourceStore);
    ASSERT_EQ(layout.records.size(), plan.records.size());
    std::size_t at = kResourceStore + 20;
    for (std::size_t i = 0; i < plan.records.size(); ++i) {
        EXPECT_EQ(layout.records[i].offset, at) << i; // counted from the file's start
        EXPECT_EQ(layout.records[i].size, plan.records[i].size()) << i;
        at += plan.records[i].size();
    }
    EXPECT_TRUE(read.value().icons.empty());
    EXPECT_TRUE(read.value().streams.empty());
}

TEST(TessaroIconFileReader, RefusesDamagedResourceBasedFiles)
{
    const Bytes good = buildResourceIconFile(resourcePlan());
    const std::size_t store = kResourceStore;
    const std::size_t trailer = store + readU32(good, store + 16);
    const struct
    {
        const char *what;
        std::function<void(Bytes &)> spoil;
        ErrorCode code;
        std::size_t offset;
    } cases[] = {
        {"second identifier not 0", [](Bytes &f) { storeU32(f, 4, 0x10003A38); }, ErrorCode::BadUid, 0},
        {"checksum", [](Bytes &f) { f[13] ^= 1; }, ErrorCode::BadChecksum, 12},
        {"application identifier changed", [](Bytes &f) { f[9] ^= 1; }, ErrorCode::BadChecksum, 12},
        {"resource past the end", [](Bytes &f) { storeU32(f, 16, endOfFile(f)); }, ErrorCode::OutOfRange, 16},
        {"huge resource length", [](Bytes &f) { storeU32(f, 16, 0xFFFFFFFF); }, ErrorCode::OutOfRange, 16},
        {"no store after the resource", [&](Bytes &f) { f.resize(store); }, ErrorCode::Truncated, store},
        {"padding cut short", [&](Bytes &f) { f.resize(store - 1); }, ErrorCode::Truncated, store - 1},
        {"store of another kind", [&](Bytes &f) { storeU32(f, store + 4, 0x10003A38); }, ErrorCode::BadUid, store},
        {"store as a ROM image", [&](Bytes &f) { storeU32(f, store, 0x10000041); }, ErrorCode::RomImage, store},
        {"store checksum", [&](Bytes &f) { f[store + 12] ^= 1; }, ErrorCode::BadChecksum, store + 12},
        {"store trailer past the end", [&](Bytes &f) { storeU32(f, store + 16, endOfFile(f)); }, ErrorCode::OutOfRange,
         store + 16},
        {"record offset outside the store", [&](Bytes &f) { storeU32(f, trailer + 4, 8); }, ErrorCode::OutOfRange,
         trailer + 4},
        {"record header", [&](Bytes &f) { storeU32(f, store + 20 + 4, 0); }, ErrorCode::BadBitmapHeader,
         store + 20 + 4},
        {"record data", [&](Bytes &f) { storeU32(f, store + 20 + 36, 4); }, ErrorCode::BadBitmapData, store + 20 + 40},
    };
    for (const auto &c : cases) {
        Bytes file = good;
        c.spoil(file);
        const auto read = readIconFile(file);
        ASSERT_FALSE(read.ok()) << c.what;
        EXPECT_EQ(read.error().code, c.code) << c.what << ": " << describe(read.error(), Language::English);
        EXPECT_EQ(read.error().offset, c.offset) << c.what << ": " << describe(read.error(), Language::English);
    }
}

TEST(TessaroIconFileReader, EveryTruncationOfAResourceBasedFileIsRefused)
{
    const Bytes good = buildResourceIconFile(resourcePlan());
    for (std::size_t length = 0; length < good.size(); ++length) {
        const auto read = readIconFile(ByteSpan(good).first(length));
        ASSERT_FALSE(read.ok()) << length;
        const ErrorCode code = read.error().code;
        EXPECT_TRUE(code == ErrorCode::Truncated || code == ErrorCode::OutOfRange)
            << length << ": " << describe(read.error(), Language::English);
    }
}
