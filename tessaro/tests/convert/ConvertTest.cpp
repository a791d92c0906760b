// Extraction and packing on icon files built field by field.
#include "convert/Convert.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::testkit;

namespace {

IconPlan icon(std::uint32_t width, std::uint32_t height, std::uint8_t seed)
{
    return {makeRecord(width, height, 24, 1, seed),
            makeRecord(width, height, 1, 0, static_cast<std::uint8_t>(seed + 1)),
            {}};
}

std::vector<Bytes> recordsOf(const std::vector<IconPlan> &icons)
{
    std::vector<Bytes> records;
    for (const auto &i : icons) {
        records.push_back(i.picture);
        records.push_back(i.mask);
    }
    return records;
}

struct Case
{
    const char *what;
    IconFilePlan plan;
};

std::vector<Case> layouts()
{
    std::vector<Case> cases;
    IconFilePlan plain;
    plain.icons = {icon(44, 44, 1)};
    plain.aifVersion = -1;
    cases.push_back({"no captions, no version word", plain});

    IconFilePlan one = plain;
    one.captions = {{wideText("Vault"), 1}};
    one.aifVersion = 0;
    cases.push_back({"one caption", one});

    IconFilePlan two = one;
    two.captions = {{wideText("Vault"), 1}, {wideTextRaw(3, {0x13, 0xC7, 0xC8, 0xC9}), 37}};
    cases.push_back({"two captions, English and Arabic", two});

    IconFilePlan r5;
    r5.unicode = false;
    r5.captions = {{narrowText("Welcome"), 1}, {narrowText("Bienvenue"), 2}};
    r5.icons = {{makeRecord(32, 32, 2, 0, 7), makeRecordWithData(32, 32, 2, 0, 1, byteRle(Bytes(256, 0xFF))), {}}};
    r5.aifVersion = -1;
    cases.push_back({"EPOC R5, 8-bit captions", r5});

    IconFilePlan full = two;
    full.icons = {icon(44, 44, 1), icon(42, 29, 3), icon(24, 24, 5)};
    full.capabilityVersion = 4;
    full.groupName = wideText("Games");
    full.aifVersion = 3;
    full.dataTypes = {{"application/ogg", 0}, {"audio/x-wav", -10000}};
    full.views = {{0x10005A12, 0, {{wideText("FO view"), 1}}, {}}, {0x10005A13, 1, {}, {icon(16, 16, 9)}}};
    full.ownedFiles = {wideText("c:\\system\\data\\demo.ini")};
    cases.push_back({"several icons, data types, views, owned files", full});

    IconFilePlan none;
    none.captions = {{wideText("Empty"), 1}};
    none.aifVersion = 1;
    cases.push_back({"no icons", none});
    return cases;
}

} // namespace

TEST(TessaroConvert, ExtractionGivesTheIconRecordsInListOrder)
{
    for (const auto &c : layouts()) {
        const Bytes file = buildIconFile(c.plan);
        const auto extracted = extractIcons(file);
        ASSERT_TRUE(extracted.ok()) << c.what << ": " << describe(extracted.error(), Language::English);
        const Bytes &mbm = extracted.value();
        const auto read = readMultiBitmap(mbm);
        ASSERT_TRUE(read.ok()) << c.what;
        const auto expected = recordsOf(c.plan.icons);
        ASSERT_EQ(read.value().records.size(), expected.size()) << c.what;
        std::size_t trailer = 20;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto &record = read.value().records[i];
            EXPECT_EQ(record.offset, trailer) << c.what << ", record " << i;
            const auto bytes = ByteSpan(mbm).subspan(record.offset, record.size);
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected[i].begin(), expected[i].end())) << c.what;
            trailer += expected[i].size();
        }
        EXPECT_EQ(readU32(mbm, 16), trailer) << c.what;
        EXPECT_EQ(mbm.size(), trailer + 4 + 4 * expected.size()) << c.what;
    }
}

TEST(TessaroConvert, PackingTheExtractionBackGivesTheFileBack)
{
    for (const auto &c : layouts()) {
        const Bytes file = buildIconFile(c.plan);
        const Bytes mbm = extractIcons(file).value();
        const auto packed = packIcons(file, mbm);
        ASSERT_TRUE(packed.ok()) << c.what << ": " << describe(packed.error(), Language::English);
        EXPECT_EQ(packed.value().file, file) << c.what;
        EXPECT_FALSE(packed.value().droppedLastPicture);
        const auto again = packIcons(packed.value().file, mbm);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.value().file, packed.value().file) << c.what;
    }
}

TEST(TessaroConvert, NewIconsMoveEveryStreamOffset)
{
    // Icons of other sizes and another count: every caption, data type, view and owned-file
    // offset must follow, and the result must be what the builder makes with the new icons.
    for (const auto &c : layouts()) {
        const Bytes tmpl = buildIconFile(c.plan);
        for (const auto &icons :
             {std::vector<IconPlan>{}, std::vector<IconPlan>{icon(5, 3, 11)},
              std::vector<IconPlan>{icon(64, 50, 12), icon(20, 16, 13), icon(44, 44, 14), icon(1, 1, 15)}}) {
            IconFilePlan expected = c.plan;
            expected.icons = icons;
            const auto packed = packIcons(tmpl, buildMultiBitmap(recordsOf(icons)));
            ASSERT_TRUE(packed.ok()) << c.what;
            EXPECT_EQ(packed.value().file, buildIconFile(expected)) << c.what << ", " << icons.size() << " icons";
        }
    }
}

TEST(TessaroConvert, TemplateLaidOutOtherwiseKeepsItsContent)
{
    IconFilePlan plan = layouts()[2].plan;
    plan.gap = {0xDE, 0xAD};
    IconFilePlan captionsFirst = plan;
    captionsFirst.captionsFirst = true;
    const struct
    {
        const char *what;
        IconFilePlan tmpl;
        IconFilePlan expected;
    } cases[] = {
        {"stray bytes stay where they were", plan, plan},
        {"captions before the icons come after them", captionsFirst,
         [&] {
             auto e = captionsFirst;
             e.captionsFirst = false;
             e.gap = {};
             return e;
         }()},
    };
    for (const auto &c : cases) {
        const Bytes tmpl = buildIconFile(c.tmpl);
        ASSERT_TRUE(readIconFile(tmpl).ok()) << c.what;
        const auto packed = packIcons(tmpl, extractIcons(tmpl).value());
        ASSERT_TRUE(packed.ok()) << c.what;
        Bytes expected = buildIconFile(c.expected);
        if (c.tmpl.captionsFirst) {
            // The stray bytes were between icons and captions; they now follow the captions.
            const std::size_t at = expected.size() - (tmpl.size() - readU32(tmpl, 16));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), c.tmpl.gap.begin(), c.tmpl.gap.end());
            storeU32(expected, 16, readU32(expected, 16) + static_cast<std::uint32_t>(c.tmpl.gap.size()));
        }
        EXPECT_EQ(packed.value().file, expected) << c.what;
    }
}

TEST(TessaroConvert, IconEntryTakesThePictureWidth)
{
    IconFilePlan plan = layouts()[1].plan;
    plan.icons[0].size = 7; // a template whose entry disagrees with its picture
    const Bytes tmpl = buildIconFile(plan);
    const auto packed = packIcons(tmpl, extractIcons(tmpl).value());
    ASSERT_TRUE(packed.ok());
    EXPECT_EQ(packed.value().file, buildIconFile(layouts()[1].plan));
}

TEST(TessaroConvert, OddRecordCountDropsTheLastPicture)
{
    const IconFilePlan plan = layouts()[1].plan;
    std::vector<Bytes> records = recordsOf({icon(8, 8, 21), icon(9, 9, 23)});
    records.pop_back();
    const auto packed = packIcons(buildIconFile(plan), buildMultiBitmap(records));
    ASSERT_TRUE(packed.ok());
    EXPECT_TRUE(packed.value().droppedLastPicture);
    IconFilePlan expected = plan;
    expected.icons = {icon(8, 8, 21)};
    EXPECT_EQ(packed.value().file, buildIconFile(expected));
}

TEST(TessaroConvert, PictureWidthMustFitTheIconEntry)
{
    const Bytes tmpl = buildIconFile(layouts()[0].plan);
    const struct
    {
        std::uint32_t width;
        bool fits;
    } cases[] = {{32767, true}, {32768, false}, {70000, false}};
    for (const auto &c : cases) {
        const Bytes picture = makeRecord(c.width, 1, 1, 0);
        const auto packed = packIcons(tmpl, buildMultiBitmap({picture, picture}));
        ASSERT_EQ(packed.ok(), c.fits) << c.width;
        if (c.fits) {
            const auto layout = readIconFile(packed.value().file);
            ASSERT_TRUE(layout.ok());
            EXPECT_EQ(layout.value().icons[0].size, 32767);
        } else {
            EXPECT_EQ(packed.error().code, ErrorCode::TooWide) << c.width;
        }
    }
    // Only pictures have entries: a wide mask is fine.
    const auto wideMask = packIcons(tmpl, buildMultiBitmap({makeRecord(4, 1, 24, 1), makeRecord(70000, 1, 1, 0)}));
    EXPECT_TRUE(wideMask.ok());
}

TEST(TessaroConvert, BadInputIsRefusedByBothEntryPoints)
{
    const Bytes tmpl = buildIconFile(layouts()[1].plan);
    Bytes badTemplate = tmpl;
    storeU32(badTemplate, 16, 3);
    Bytes romImage = extractIcons(tmpl).value();
    storeU32(romImage, 0, 0x10000041);
    EXPECT_EQ(extractIcons(badTemplate).error().code, ErrorCode::OutOfRange);
    EXPECT_EQ(packIcons(badTemplate, extractIcons(tmpl).value()).error().code, ErrorCode::OutOfRange);
    EXPECT_EQ(packIcons(tmpl, romImage).error().code, ErrorCode::RomImage);
}

namespace {

// Resources of every length modulo 4 (so 0 to 3 padding bytes), stores of none, one and
// several icons, compressed records among them.
std::vector<ResourceIconFilePlan> resourcePlans()
{
    std::vector<ResourceIconFilePlan> plans;
    const std::vector<std::vector<Bytes>> stores = {
        {},
        recordsOf({icon(44, 44, 1)}),
        {makeRecordWithData(8, 2, 8, 1, 1, byteRle(Bytes(16, 7))), makeRecord(8, 2, 8, 1, 3),
         makeRecord(42, 29, 16, 1, 5), makeRecordWithData(42, 29, 2, 0, 1, byteRle(Bytes(12 * 29, 0xFF))),
         makeRecord(24, 24, 12, 1, 6), makeRecord(24, 24, 1, 0, 7)},
    };
    for (std::size_t extra = 0; extra < 4; ++extra) {
        for (const auto &records : stores) {
            ResourceIconFilePlan plan;
            plan.resource.resize(plan.resource.size() + extra, 0x2A);
            plan.padding = static_cast<std::uint8_t>(0x5F + extra);
            plan.records = records;
            plans.push_back(plan);
        }
    }
    ResourceIconFilePlan empty;
    empty.resource.clear();
    empty.records = recordsOf({icon(3, 3, 9)});
    plans.push_back(empty);
    return plans;
}

std::string label(const ResourceIconFilePlan &plan)
{
    return "resource of " + std::to_string(plan.resource.size()) + " bytes, " + std::to_string(plan.records.size())
        + " records";
}

} // namespace

TEST(TessaroConvert, ResourceBasedFileGivesItsStoreAndTakesItBack)
{
    for (const auto &plan : resourcePlans()) {
        const Bytes file = buildResourceIconFile(plan);
        const auto extracted = extractIcons(file);
        ASSERT_TRUE(extracted.ok()) << label(plan) << ": " << describe(extracted.error(), Language::English);
        EXPECT_EQ(extracted.value(), buildMultiBitmap(plan.records)) << label(plan);

        const auto packed = packIcons(file, extracted.value());
        ASSERT_TRUE(packed.ok()) << label(plan) << ": " << describe(packed.error(), Language::English);
        EXPECT_EQ(packed.value().file, file) << label(plan);
        EXPECT_FALSE(packed.value().droppedLastPicture);
    }
}

TEST(TessaroConvert, ResourceBasedFileKeepsEverythingBeforeItsNewStore)
{
    for (const auto &plan : resourcePlans()) {
        // Other records of the same count, of other sizes, depths and compression.
        ResourceIconFilePlan expected = plan;
        for (std::size_t i = 0; i < expected.records.size(); ++i) {
            const auto side = static_cast<std::uint32_t>(5 + 3 * i);
            expected.records[i] = i % 2 == 0
                ? makeRecord(side, side + 1, 24, 1, static_cast<std::uint8_t>(i))
                : makeRecordWithData(side, side + 1, 1, 0, 1, byteRle(Bytes(4 * (side + 1), 0)));
        }
        const auto packed = packIcons(buildResourceIconFile(plan), buildMultiBitmap(expected.records));
        ASSERT_TRUE(packed.ok()) << label(plan) << ": " << describe(packed.error(), Language::English);
        EXPECT_EQ(packed.value().file, buildResourceIconFile(expected)) << label(plan);
    }
}

TEST(TessaroConvert, ResourceBasedFileRefusesAnotherBitmapCount)
{
    const ResourceIconFilePlan plan = resourcePlans()[2];
    ASSERT_EQ(plan.records.size(), 6u);
    const Bytes file = buildResourceIconFile(plan);
    const struct
    {
        const char *what;
        std::vector<Bytes> records;
    } cases[] = {
        {"none", {}},
        {"a picture less", std::vector<Bytes>(plan.records.begin(), plan.records.end() - 1)},
        {"an icon less", std::vector<Bytes>(plan.records.begin(), plan.records.end() - 2)},
        {"an icon more",
         [&] {
             auto r = plan.records;
             r.push_back(r[0]);
             r.push_back(r[1]);
             return r;
         }()},
    };
    for (const auto &c : cases) {
        const Bytes mbm = buildMultiBitmap(c.records);
        const auto packed = packIcons(file, mbm);
        ASSERT_FALSE(packed.ok()) << c.what;
        EXPECT_EQ(packed.error().code, ErrorCode::BitmapCount) << c.what;
        EXPECT_EQ(packed.error().offset, readU32(mbm, 16)) << c.what << ": the count field of the multi-bitmap file";
    }
}
