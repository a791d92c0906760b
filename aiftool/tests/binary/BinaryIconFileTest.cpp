// Icon files built from fields and bitmap records: what Tessaro's reader finds in them, and
// what taking them apart gives back; files whose fields a source cannot say are refused.
#include "binary/BinaryIconFile.h"
#include "common/FileStore.h"
#include "convert/Convert.h"
#include "iconfile/IconFile.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <set>

using namespace aiftool;
using aiftool::AifVersion;
using aiftool::IconFileFields;
namespace testkit = tessaro::testkit;

namespace {

std::vector<Bytes> iconRecords(std::size_t icons, std::uint32_t width = 6)
{
    std::vector<Bytes> records;
    for (std::size_t i = 0; i < icons; ++i) {
        const auto seed = static_cast<std::uint8_t>(i);
        records.push_back(testkit::makeRecord(width + static_cast<std::uint32_t>(i), 5, 12, 1, seed));
        records.push_back(testkit::makeRecord(width + static_cast<std::uint32_t>(i), 5, 1, 0, seed));
    }
    return records;
}

IconFileFields richFields()
{
    IconFileFields fields;
    fields.appUid = 0x10005A11;
    fields.iconCount = 2;
    fields.captions = {{1, "Notes"}, {37, "\u0623\u0643\u0633"}, {16, "Заметки"}};
    fields.embeddability = aiftool::kEmbeddable;
    fields.newFile = 1;
    fields.hidden = 1;
    fields.launch = 1;
    fields.groupName = "Office";
    fields.dataTypes = {{aiftool::kPriorityHigh, "text/plain"}, {aiftool::kPriorityLow, "caf\u00E9/x"}};
    fields.views = {{0x10005A12, 1, 1, {{2, "Vue"}, {3, "Ansicht"}}}, {0x10005A13, 0, 0, {}}};
    fields.ownedFiles = {"c:\\notes.txt", "\u0444.txt"};
    return fields;
}

Bytes built(const IconFileFields &fields, const std::vector<Bytes> &records)
{
    const auto file = buildIconFile(fields, records);
    EXPECT_TRUE(file) << (file ? "" : file.reason());
    return file ? file.value() : Bytes{};
}

void expectTakenApartAs(const Bytes &file, const IconFileFields &fields, const std::vector<Bytes> &records)
{
    const auto parts = takeApart(file);
    ASSERT_TRUE(parts) << parts.reason();
    IconFileFields expected = fields;
    expected.layout = aiftool::minimalLayout(fields);
    EXPECT_EQ(parts.value().fields, expected);
    EXPECT_EQ(parts.value().records, records);
    EXPECT_FALSE(parts.value().resourceBased);
}

TEST(BinaryIconFile, EveryFieldThroughTessarosReaderAndBack)
{
    const IconFileFields fields = richFields();
    const auto records = iconRecords(3);
    const Bytes file = built(fields, records);
    const auto layout = tessaro::readIconFile(file);
    ASSERT_TRUE(layout.ok()) << tessaro::describe(layout.error(), tessaro::Language::English);
    EXPECT_EQ(tessaro::readU32(file, 4), tessaro::kIconFileUnicodeUid);
    EXPECT_EQ(tessaro::readU32(file, 8), fields.appUid);
    ASSERT_EQ(layout.value().icons.size(), 2u);
    EXPECT_EQ(layout.value().icons[0].picture.offset, 20u); // the icons first, from offset 20
    EXPECT_EQ(layout.value().icons[1].picture.offset, 20u + records[0].size() + records[1].size());
    EXPECT_EQ(layout.value().icons[1].size, 7); // the picture's width
    EXPECT_EQ(layout.value().captionCount(), 3u);
    EXPECT_EQ(layout.value().rootEnd, file.size()); // the root last
    // Each stream right after the one before it, in the order of the root's lists.
    std::size_t end = layout.value().icons.back().mask.end();
    for (const auto &stream : layout.value().streams) {
        EXPECT_EQ(stream.offset, end);
        end = stream.end;
    }
    EXPECT_EQ(end, layout.value().rootOffset);
    expectTakenApartAs(file, fields, records);
}

TEST(BinaryIconFile, EpocR5TextIsCodePage1252)
{
    IconFileFields fields;
    fields.appUid = 0x10000001;
    fields.captions = {{1, "Caf\u00E9 \u20AC"}};
    fields.layout.epocR5 = true;
    const Bytes file = built(fields, {});
    EXPECT_EQ(tessaro::readU32(file, 4), tessaro::kIconFileEpocR5Uid);
    const Bytes caption = {0x1A, 'C', 'a', 'f', 0xE9, ' ', 0x80}; // 8-bit: 2 x 6 + 1, doubled
    EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 27), caption);
    expectTakenApartAs(file, fields, {});
}

TEST(BinaryIconFile, EveryLayoutComesBack)
{
    struct Case
    {
        bool epocR5;
        std::uint32_t capability;
        AifVersion aif;
    };
    const Case cases[] = {
        {false, 1, {true, 3}}, {false, 2, {true, 3}},  {false, 3, {true, 3}},
        {false, 4, {true, 3}}, {false, 3, {false, 0}}, {false, 3, {true, 0}},
        {true, 1, {false, 0}}, {true, 1, {true, 1}},   {true, 3, {true, 3}},
    };
    std::set<std::size_t> sizes;
    for (const auto &c : cases) {
        IconFileFields fields;
        fields.appUid = 0x10000002;
        fields.iconCount = 1;
        fields.layout = {c.epocR5, c.capability, c.aif, c.capability == 4 ? 0x5u : 0u};
        const auto records = iconRecords(1);
        const Bytes file = built(fields, records);
        ASSERT_TRUE(tessaro::readIconFile(file).ok()) << c.capability;
        expectTakenApartAs(file, fields, records);
        sizes.insert(file.size());
    }
    EXPECT_GT(sizes.size(), 4u); // the versions change what the root holds
}

TEST(BinaryIconFile, AFileLaidOutOtherwiseGivesTheSameFields)
{
    testkit::IconFilePlan plan;
    plan.captions = {{testkit::wideText("Later"), 2}};
    plan.icons = {{testkit::makeRecord(4, 4, 8, 1), testkit::makeRecord(4, 4, 1, 0), {}}};
    plan.captionsFirst = true;
    plan.gap = {0xAA, 0xBB};
    const Bytes file = testkit::buildIconFile(plan);
    const auto parts = takeApart(file);
    ASSERT_TRUE(parts) << parts.reason();
    EXPECT_EQ(parts.value().fields.captions, (std::vector<aiftool::Caption>{{2, "Later"}}));
    EXPECT_EQ(parts.value().records, (std::vector<Bytes>{plan.icons[0].picture, plan.icons[0].mask}));
    const Bytes rebuilt = built(parts.value().fields, parts.value().records);
    EXPECT_NE(rebuilt, file);
    EXPECT_EQ(takeApart(rebuilt).value().fields, parts.value().fields);
}

// One uncompressed resource holding AIF_DATA, as the SDK's resource compiler writes it.
Bytes compiledResource(const Bytes &aifData)
{
    Bytes resource;
    tessaro::appendStoreHeader(resource, {0x101F4A6B, 0, 0});
    resource.push_back(1);
    tessaro::appendU16(resource, static_cast<std::uint16_t>(aifData.size()));
    resource.push_back(0);
    resource.insert(resource.end(), aifData.begin(), aifData.end());
    const auto index = static_cast<std::uint16_t>(resource.size()); // the resource's start, then the index's own
    tessaro::appendU16(resource, 20);
    tessaro::appendU16(resource, index);
    return resource;
}

Bytes aifData(std::uint32_t uid, std::uint16_t icons, const Bytes &afterIcons)
{
    Bytes data;
    tessaro::appendU32(data, uid);
    tessaro::appendU16(data, icons);
    data.insert(data.end(), afterIcons.begin(), afterIcons.end());
    return data;
}

TEST(BinaryIconFile, AResourceBasedFileGivesItsResourcesFields)
{
    // No captions; hidden, embeddability, newfile, launch; no group name; one data type; one
    // view without captions; no owned files.
    const Bytes rest = {0,   0,   1, 2, 1,    1,    0, 1,    0, 0x10, 0x27, 9, 'a', 'p', 'p', '/', 'x', '-', 'o',
                        'g', 'g', 1, 0, 0x62, 0xA6, 0, 0x10, 3, 0,    0,    0, 1,   0,   0,   0,   0,   0};
    testkit::ResourceIconFilePlan plan;
    plan.appUid = 0x1000A661;
    plan.resource = compiledResource(aifData(plan.appUid, 1, rest));
    plan.records = iconRecords(2);
    const auto parts = takeApart(testkit::buildResourceIconFile(plan));
    ASSERT_TRUE(parts) << parts.reason();
    IconFileFields expected;
    expected.appUid = 0x1000A661;
    expected.iconCount = 1;
    expected.hidden = 1;
    expected.embeddability = 2;
    expected.newFile = 1;
    expected.launch = 1;
    expected.dataTypes = {{aiftool::kPriorityHigh, "app/x-ogg"}};
    expected.views = {{0x1000A662, 3, 1, {}}};
    EXPECT_EQ(parts.value().fields, expected);
    EXPECT_EQ(parts.value().records, plan.records);
    EXPECT_TRUE(parts.value().resourceBased);
    // Built again, it is a classic icon file with the same fields and bitmaps.
    expectTakenApartAs(built(parts.value().fields, parts.value().records), expected, plan.records);
}

TEST(BinaryIconFile, RefusesWhatASourceCannotSay)
{
    const auto plainPlan = [] {
        testkit::IconFilePlan plan;
        plan.icons = {{testkit::makeRecord(4, 4, 8, 1), testkit::makeRecord(4, 4, 1, 0), {}}};
        return plan;
    };
    const Bytes noCaptions = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char *what;
        Bytes file;
        std::string reason;
    };
    std::vector<Case> cases;
    {
        auto plan = plainPlan();
        plan.icons[0].size = 9;
        cases.push_back(
            {"an icon size that is not the width", testkit::buildIconFile(plan),
             "icon 1 is listed with size 9, not its picture's width 4, and a resource source has no field for that"});
    }
    {
        auto plan = plainPlan();
        plan.captions = {{testkit::wideText("x"), 120}};
        cases.push_back({"a language beyond the list", testkit::buildIconFile(plan),
                         "caption 1: 120 is not a language code (0 to 99)"});
    }
    {
        auto plan = plainPlan();
        plan.captions = {{testkit::wideTextRaw(1, {0x0E, 0xD8, 0x00}), 1}};
        cases.push_back({"a lone surrogate", testkit::buildIconFile(plan),
                         "caption 1 holds a lone surrogate, which UTF-8 text cannot hold"});
    }
    {
        auto plan = plainPlan();
        plan.groupName = testkit::wideText("12345678901234567");
        plan.capabilityVersion = 3;
        cases.push_back(
            {"a group name too long", testkit::buildIconFile(plan), "groupName: longer than 16 characters"});
    }
    {
        Bytes file = testkit::buildIconFile(plainPlan());
        file[12] ^= 1;
        cases.push_back(
            {"a damaged file", file, "damaged icon file: wrong checksum of the identifiers: checksum, offset 12"});
    }
    const auto resourceFile = [](const Bytes &resource, std::size_t records) {
        testkit::ResourceIconFilePlan plan;
        plan.resource = resource;
        plan.records = iconRecords(records);
        return testkit::buildResourceIconFile(plan);
    };
    cases.push_back({"a resource with captions",
                     resourceFile(compiledResource(aifData(0x10005A11, 1, {1, 0, 1, 0, 2, 'a'})), 1),
                     "a resource-based icon file, and its compiled resource holds captions, 16-bit text that aiftool "
                     "does not read from a resource"});
    cases.push_back({"a resource of another form", resourceFile(testkit::ResourceIconFilePlan{}.resource, 1),
                     "a resource-based icon file, and its compiled resource is not the single uncompressed resource "
                     "aiftool reads"});
    cases.push_back({"a resource of another application",
                     resourceFile(compiledResource(aifData(0x10005A12, 1, noCaptions)), 1),
                     "a resource-based icon file whose resource names another application"});
    cases.push_back({"a store that does not match the icon count",
                     resourceFile(compiledResource(aifData(0x10005A11, 2, noCaptions)), 1),
                     "a resource-based icon file whose store holds 2 bitmaps for 2 icons"});
    for (const auto &c : cases) {
        const auto parts = takeApart(c.file);
        ASSERT_FALSE(parts) << c.what;
        EXPECT_EQ(parts.reason(), c.reason) << c.what;
    }
}

TEST(BinaryIconFile, BuildingRefusesWhatNoIconFileHolds)
{
    IconFileFields fields;
    fields.iconCount = 1;
    EXPECT_EQ(buildIconFile(fields, iconRecords(2)).reason(), "4 bitmaps for 2 (a picture and a mask for each icon)");
    EXPECT_EQ(buildIconFile(fields, {testkit::makeRecord(40000, 1, 1, 0), testkit::makeRecord(1, 1, 1, 0)}).reason(),
              "bitmap 1 is 40000 pixels wide, and an icon's size holds at most 32767");
    fields.captions = {{200, "x"}};
    EXPECT_EQ(buildIconFile(fields, iconRecords(1)).reason(), "caption 1: 200 is not a language code (0 to 99)");
    EXPECT_TRUE(buildIconFile(IconFileFields{}, {}));
}

} // namespace
