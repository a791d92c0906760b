// The whole-file check: the damaged files of the corpus and small made ones, each refused for
// its own reason with the details as fields; good files summarised with what unpacking costs.
#include "MbmFile.h"
#include "Pixels.h"
#include "StoreCheck.h"
#include "../common/StoreFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace bmconv;
using Cause = StoreFault::Cause;

namespace {

std::filesystem::path corpusFile(const std::string &name)
{
    const char *shared = std::getenv("PIXMORA_SHARED_DIR");
    return std::filesystem::path(shared ? shared : PIXMORA_BUILD_SHARED_DIR) / "corpus" / "mbm" / name;
}

Bytes readCorpus(const std::string &name)
{
    std::ifstream in(corpusFile(name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bitmap flat(Depth depth, std::int32_t w, std::int32_t h, std::uint32_t colour = 0x336699)
{
    Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(std::size_t(w) * std::size_t(h), colour);
    p.alpha.assign(p.rgb.size(), 0x40);
    return encodePicture(p, depth, ColourIndex256(palette256())).value;
}

// Three bitmaps, the first compressed: 20 + 40 + its data, then the others.
Bytes goodStore()
{
    return writeFileStore({flat(Depth::Colour24, 8, 8), flat(Depth::Colour32Alpha, 3, 2), flat(Depth::Grey1, 33, 2)},
                          true);
}

std::uint32_t trailerOf(const Bytes &store)
{
    return readU32(store, 16);
}

std::uint32_t slotAt(const Bytes &store, std::uint32_t index)
{
    return trailerOf(store) + 4 + 4 * index;
}

// A store whose trailer names `slots` offsets, every one of them the first record.
Bytes repeatedSlots(std::uint32_t slots)
{
    const Bytes one = mbmtest::recordsOf(writeFileStore({flat(Depth::Colour8, 16, 16)}, true));
    return mbmtest::storeOf({one}, std::vector<std::uint32_t>(slots, 0));
}

Bytes withUids(std::uint32_t uid1, std::uint32_t uid2, std::uint32_t uid3, bool rightChecksum)
{
    Bytes store = goodStore();
    setU32(store, 0, uid1);
    setU32(store, 4, uid2);
    setU32(store, 8, uid3);
    setU32(store, 12, uidChecksum(uid1, uid2, uid3) ^ (rightChecksum ? 0 : 1));
    return store;
}

Bytes patched(Bytes bytes, const std::function<void(Bytes &)> &change)
{
    change(bytes);
    return bytes;
}

Bytes startingWith(std::initializer_list<std::uint8_t> head)
{
    Bytes bytes(head);
    bytes.resize(64, 0);
    return bytes;
}

// What a refusal must say: its cause, its code and the fields that matter for it.
struct Expected
{
    Cause cause;
    Error code = Error::BadSource;
    std::function<void(const StoreFault &)> fields = [](const StoreFault &) {};
};

void expectRefusal(const Bytes &bytes, const Expected &want, const StoreLimits &limits = {})
{
    const StoreCheck check = checkStore(bytes, limits);
    ASSERT_FALSE(check.ok());
    EXPECT_EQ(check.refusal.cause, want.cause) << describe(check.refusal);
    EXPECT_EQ(check.refusal.code, want.code) << describe(check.refusal);
    want.fields(check.refusal);
    EXPECT_FALSE(describe(check.refusal).empty());
}

TEST(StoreCheck, RefusesTheDamagedCorpusFilesForTheirOwnReasons)
{
    struct Case
    {
        const char *file;
        Expected want;
    };
    const Case cases[] = {
        {"SymbianSource__oss.FCL.sf.mw.appsupport__zerosizedicon.mbm", {Cause::EmptyFile}},
        {"SymbianSource__oss.FCL.sf.mw.appsupport__tstappviewneg.mbm",
         {Cause::NotMultiBitmap, Error::BadSource,
          [](const StoreFault &f) { EXPECT_EQ(f.content, Content::WindowsBitmap); }}},
        {"opl-dev__opl-dev__FrameIcon.mbm",
         {Cause::Truncated, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.part, Part::Trailer);
              EXPECT_EQ(f.fileSize, 202u);
              EXPECT_EQ(f.at, 636u);
          }}},
        {"opl-dev__opl-dev__lots.mbm",
         {Cause::Truncated, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.part, Part::OffsetTable);
              EXPECT_EQ(f.bitmap, 111u);
              EXPECT_EQ(f.count, 200u);
              EXPECT_EQ(f.present, 111u);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__01_totalstramsize_.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.field, HeaderField::BitmapSize);
              EXPECT_EQ(f.found, 0xFFFFFFFFu);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__02_headersize.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.field, HeaderField::HeaderSize);
              EXPECT_EQ(f.found, 0xFFFFFFFFu);
              EXPECT_EQ(f.expected, 40u);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__03_width_.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) { EXPECT_EQ(f.field, HeaderField::Width); }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__04_height_.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) { EXPECT_EQ(f.field, HeaderField::Height); }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__05_bitsperpixel.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.field, HeaderField::BitsPerPixel);
              EXPECT_EQ(f.found, 0xFFFFFFFFu);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__bad_bmpsize.mbm",
         {Cause::TooManyPixels, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.width, 131328);
              EXPECT_EQ(f.height, 32772);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__bad_colormode.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) { EXPECT_EQ(f.field, HeaderField::ColourFlag); }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__bad_compression.mbm",
         {Cause::BadHeaderField, Error::UnknownCompression,
          [](const StoreFault &f) {
              EXPECT_EQ(f.field, HeaderField::Compression);
              EXPECT_EQ(f.found, 0xFFFFFFFFu);
          }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__bad_paletteentries.mbm",
         {Cause::BadHeaderField, Error::PalettesNotSupported,
          [](const StoreFault &f) { EXPECT_EQ(f.field, HeaderField::PaletteEntries); }}},
        {"SymbianSource__oss.FCL.sf.os.graphics__zerosizeram.mbm",
         {Cause::BadHeaderField, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.field, HeaderField::Width);
              EXPECT_EQ(f.found, 0u);
          }}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(std::filesystem::exists(corpusFile(c.file)));
        expectRefusal(readCorpus(c.file), c.want);
    }
}

TEST(StoreCheck, SaysWhatAFileIsThatIsNoMultiBitmapFile)
{
    struct Case
    {
        const char *name;
        Bytes bytes;
        Content content;
    };
    const Case cases[] = {
        {"PNG", startingWith({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}), Content::PngImage},
        {"JPEG", startingWith({0xFF, 0xD8, 0xFF, 0xE0}), Content::JpegImage},
        {"GIF", startingWith({'G', 'I', 'F', '8', '9', 'a'}), Content::GifImage},
        {"mif", startingWith({'B', '#', '#', '4', 2, 0, 0, 0}), Content::ScalableIconFile},
        {"icon file", withUids(0x10000037, 0x10003A38, 0x10001234, true), Content::IconFile},
        {"EPOC R5 icon file", withUids(0x10000037, 0x1000006A, 0x10001234, true), Content::IconFile},
        {"resource icon file", startingWith({0x32, 0xB0, 0x1F, 0x10, 0, 0, 0, 0}), Content::IconFile},
        {"old install package", withUids(0x10001234, 0x1000006D, 0x10000419, false), Content::InstallPackage},
        {"install package", startingWith({0x7A, 0x1A, 0x20, 0x10}), Content::InstallPackage},
        {"text", Bytes{'b', 'm', 'c', 'o', 'n', 'v', ' ', '/', 'v', '\r', '\n'}, Content::Text},
        {"unknown", startingWith({0x01, 0x02, 0x03, 0x04, 0x00}), Content::Unknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(c.bytes, {Cause::NotMultiBitmap, Error::BadSource, [&](const StoreFault &f) {
                                    EXPECT_EQ(f.content, c.content);
                                }});
    }
}

TEST(StoreCheck, RefusesMadeFilesForTheirOwnReasons)
{
    const Bytes good = goodStore();
    const std::uint32_t trailer = trailerOf(good);
    struct Case
    {
        const char *name;
        Bytes bytes;
        Expected want;
        StoreLimits limits = {};
    };
    const Case cases[] = {
        {"a Symbian file of another kind",
         withUids(0x10000050, 0x10000042, 0, true),
         {Cause::WrongUid, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.uidWord, 1);
              EXPECT_EQ(f.found, 0x10000050u);
          }}},
        {"a store of something else",
         withUids(0x10000037, 0x10000043, 0, false),
         {Cause::WrongUid, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.uidWord, 2);
              EXPECT_EQ(f.found, 0x10000043u);
          }}},
        {"bad checksum",
         patched(good, [](Bytes &b) { setU32(b, 12, 0x47396438); }),
         {Cause::BadUidChecksum, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.found, 0x47396438u);
              EXPECT_EQ(f.expected, 0x47396439u);
          }}},
        {"cut in the file header",
         Bytes(good.begin(), good.begin() + 12),
         {Cause::Truncated, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.part, Part::FileHeader);
              EXPECT_EQ(f.fileSize, 12u);
          }}},
        {"cut in the offset table, after the first of three offsets",
         Bytes(good.begin(), good.begin() + trailer + 4 + 5),
         {Cause::Truncated, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.part, Part::OffsetTable);
              EXPECT_EQ(f.bitmap, 1u);
              EXPECT_EQ(f.count, 3u);
              EXPECT_EQ(f.present, 1u);
          }}},
        {"offset outside the file",
         patched(good, [&](Bytes &b) { setU32(b, slotAt(good, 1), 0x7FFFFFF0); }),
         {Cause::OffsetOutside, Error::BadSource,
          [&](const StoreFault &f) {
              EXPECT_EQ(f.bitmap, 1u);
              EXPECT_EQ(f.at, 0x7FFFFFF0u);
              EXPECT_EQ(f.fileSize, good.size());
          }}},
        {"header cut by the end",
         patched(good, [&](Bytes &b) { setU32(b, slotAt(good, 2), std::uint32_t(b.size() - 8)); }),
         {Cause::Truncated, Error::BadSource,
          [&](const StoreFault &f) {
              EXPECT_EQ(f.part, Part::BitmapHeader);
              EXPECT_EQ(f.bitmap, 2u);
          }}},
        {"data that does not expand",
         patched(good, [](Bytes &b) { b[20 + 40] = 0x7F; }),
         {Cause::DataDoesNotExpand, Error::DecompressionError,
          [](const StoreFault &f) {
              EXPECT_EQ(f.bitmap, 0u);
              EXPECT_EQ(f.expected, 8u * 24u);
          }}},
        {"two slots, one record",
         patched(good, [&](Bytes &b) { setU32(b, slotAt(good, 2), 20); }),
         {Cause::SharedSlots, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.bitmap, 0u);
              EXPECT_EQ(f.otherBitmap, 2u);
              EXPECT_TRUE(f.sameRecord);
          }}},
        {"too many pixels",
         mbmtest::storeOf({mbmtest::runLengthRecord(65536, 8192)}, {0}),
         {Cause::TooManyPixels, Error::BadSource,
          [](const StoreFault &f) {
              EXPECT_EQ(f.width, 65536);
              EXPECT_EQ(f.height, 8192);
          }}},
        {"over the budget",
         good,
         {Cause::OverBudget, Error::OutOfMemory,
          [](const StoreFault &f) {
              EXPECT_EQ(f.budget, 100u);
              EXPECT_GT(f.bytes, 100u);
          }},
         {100, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(c.bytes, c.want, c.limits);
    }
}

TEST(StoreCheck, RefusesDamagedRomRecords)
{
    const Bytes rom = writeRomImage({flat(Depth::Colour16, 5, 5), flat(Depth::Grey2, 7, 3)}, false).value;
    const std::uint32_t second = readU32(rom, 12);
    struct Case
    {
        const char *name;
        Bytes bytes;
        HeaderField field;
        std::uint64_t found;
    };
    const Case cases[] = {
        {"record UID", patched(rom, [&](Bytes &b) { setU32(b, second, 0x10000041); }), HeaderField::RecordUid,
         0x10000041},
        {"data offset", patched(rom, [&](Bytes &b) { setU32(b, second + 64, 72); }), HeaderField::DataOffset, 72},
        {"depth inside the header", patched(rom, [&](Bytes &b) { setU32(b, second + 20 + 24, 3); }),
         HeaderField::BitsPerPixel, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectRefusal(c.bytes, {Cause::BadHeaderField, Error::BadSource, [&](const StoreFault &f) {
                                    EXPECT_EQ(f.bitmap, 1u);
                                    EXPECT_EQ(f.field, c.field);
                                    EXPECT_EQ(f.found, c.found);
                                }});
    }
    // A ROM image keeps its table first: cut short, it loses a record's data.
    expectRefusal(Bytes(rom.begin(), rom.end() - 4), {Cause::Truncated, Error::BadSource, [&](const StoreFault &f) {
                                                          EXPECT_EQ(f.part, Part::BitmapData);
                                                          EXPECT_EQ(f.bitmap, 1u);
                                                          EXPECT_EQ(f.fileSize, rom.size() - 4);
                                                      }});
}

TEST(StoreCheck, SummarisesWhatUnpackingCosts)
{
    const StoreCheck check = checkStore(goodStore());
    ASSERT_TRUE(check.ok()) << describe(check.refusal);
    EXPECT_EQ(check.summary.kind, StoreKind::FileStore);
    EXPECT_EQ(check.summary.count, 3u);
    EXPECT_FALSE(check.summary.shared);
    // 24-bit BMPs with rows padded to four bytes, and the alpha companion of the 32-bit bitmap.
    const std::uint64_t first = 54 + 24 * 8, second = 54 + 12 * 2 + 54 + 1024 + 4 * 2, third = 54 + 100 * 2;
    EXPECT_EQ(check.summary.unpackedBytes, first + second + third);

    const Bytes rom = writeRomImage({flat(Depth::Colour24, 2, 2)}, true).value;
    EXPECT_EQ(checkStore(rom).summary.kind, StoreKind::RomImage);

    // An exported file is a file store under another second UID: one 640 x 240 bitmap.
    const StoreCheck exported = checkStore(readCorpus("inseven__opolua__border-grey.mbm"));
    ASSERT_TRUE(exported.ok()) << describe(exported.refusal);
    EXPECT_EQ(exported.summary.kind, StoreKind::ExportedFileStore);
    EXPECT_EQ(exported.summary.count, 1u);
    EXPECT_EQ(exported.summary.unpackedBytes, 54u + 640u * 3u * 240u);
}

TEST(StoreCheck, SharedSlotsAreReportedAndRefusedOnlyWhenAsked)
{
    const Bytes repeated = repeatedSlots(2048);
    const StoreCheck lenient = checkStore(repeated, {0, false});
    ASSERT_TRUE(lenient.ok()) << describe(lenient.refusal);
    EXPECT_EQ(lenient.summary.count, 2048u);
    ASSERT_TRUE(lenient.summary.shared);
    EXPECT_EQ(lenient.summary.shared->bitmap, 0u);
    EXPECT_EQ(lenient.summary.shared->otherBitmap, 1u);
    EXPECT_EQ(lenient.summary.unpackedBytes, 2048u * (54 + 48 * 16));

    // The editor's budget: the slots' BMPs together, however few records they share.
    const StoreCheck budgeted = checkStore(repeated, {512 * 1024, false});
    EXPECT_EQ(budgeted.refusal.cause, Cause::OverBudget);
    EXPECT_EQ(budgeted.refusal.bytes, lenient.summary.unpackedBytes);

    // A first record whose size reaches into the second (its stream ends before, so it reads).
    const Bytes good = goodStore();
    const Bytes overlapping = patched(good, [](Bytes &b) { setU32(b, 20, readU32(b, 20) + 8); });
    const StoreCheck strict = checkStore(overlapping);
    EXPECT_EQ(strict.refusal.cause, Cause::SharedSlots) << describe(strict.refusal);
    EXPECT_EQ(strict.refusal.bitmap, 0u);
    EXPECT_EQ(strict.refusal.otherBitmap, 1u);
    EXPECT_FALSE(strict.refusal.sameRecord);
    EXPECT_EQ(describe(strict.refusal), "bitmaps 1 and 2 overlap in the file");
}

TEST(StoreCheck, MessagesNameTheBitmapFromOne)
{
    StoreFault f = StoreFault::of(Cause::TooManyPixels, Error::BadSource);
    f.bitmap = 2;
    f.width = 65536;
    f.height = 8192;
    EXPECT_EQ(describe(f), "bitmap 3 is 65536 x 8192 pixels, more than this tool reads");
    const StoreCheck lots = checkStore(readCorpus("opl-dev__opl-dev__lots.mbm"));
    EXPECT_EQ(describe(lots.refusal), "the file ends at byte 12469, after 111 of its 200 bitmap offsets");
    const StoreCheck png = checkStore(startingWith({0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(describe(png.refusal), "the file is not a multi-bitmap file but a PNG picture");
}

} // namespace
