// Icon files and multi-bitmap files built field by field, read as frames: what each frame is,
// its pixels, and the refusals of damaged or foreign files.
#include "ImageFile.h"

#include "formats/Uid.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tessaro::Bytes;
using namespace tessaro::testkit;
namespace imaging = pixmora::imaging;
using imaging::FileKind;
using imaging::FrameKind;
using imaging::ImageFile;

QByteArray toQt(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

ImageFile opened(const Bytes &bytes)
{
    ImageFile::Opened result = ImageFile::open(toQt(bytes));
    if (!result.file)
        throw std::runtime_error("refused: " + result.error.toStdString());
    return std::move(*result.file);
}

void putU32(Bytes &file, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t getU32(const Bytes &file, std::size_t at)
{
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16
         | std::uint32_t(file[at + 3]) << 24;
}

// The same store under the second identifier OPL gives the multi-bitmap files it exports.
Bytes exported(Bytes store)
{
    putU32(store, 4, 0x1000008A);
    putU32(store, 12, formats::uidChecksum(0x10000037, 0x1000008A, 0));
    return store;
}

// 4 x 1, 24-bit colour: red, green, blue, white (stored B, G, R).
Bytes colourPicture()
{
    return makeRecordWithData(4, 1, 24, 1, 0, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
}

// 4 x 1, 8-bit grey: black keeps, white hides, grey in between.
Bytes greyMask()
{
    return makeRecordWithData(4, 1, 8, 0, 0, {0x00, 0x80, 0xFF, 0x40});
}

// 2 x 1, 32-bit colour with alpha (B, G, R, A): opaque red, a quarter-opaque blue.
Bytes alphaPicture(std::uint32_t flag = 2)
{
    return makeRecordWithData(2, 1, 32, flag, 0, {0, 0, 255, 255, 255, 0, 0, 64});
}

std::vector<QRgb> row(const QImage &image)
{
    std::vector<QRgb> out;
    for (int x = 0; x < image.width(); ++x)
        out.push_back(image.pixel(x, 0));
    return out;
}

TEST(Sniff, TellsOurFilesByTheirIdentifiersOnly)
{
    const Bytes store = buildMultiBitmap({colourPicture()});
    const Bytes rom = buildRomImage({colourPicture()});
    IconFilePlan plan;
    plan.icons.push_back({colourPicture(), greyMask(), std::nullopt});
    const Bytes icon = buildIconFile(plan);
    ResourceIconFilePlan resourcePlan;
    resourcePlan.records = {colourPicture(), greyMask()};
    const Bytes resource = buildResourceIconFile(resourcePlan);

    const struct
    {
        const char *name;
        Bytes head;
        std::optional<FileKind> kind;
    } cases[] = {
        {"file store", store, FileKind::FileStore},
        {"exported store", exported(store), FileKind::ExportedStore},
        {"ROM image", rom, FileKind::RomImage},
        {"icon file", icon, FileKind::IconFile},
        {"resource-based icon file", resource, FileKind::ResourceIconFile},
        {"a sound named .aif", {'F', 'O', 'R', 'M', 0, 0, 0, 40, 'A', 'I', 'F', 'F'}, std::nullopt},
        {"a BMP", {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"a direct file store of another kind", {0x37, 0, 0, 0x10, 0x7A, 0x1A, 0x20, 0x10}, std::nullopt},
        {"too short", {0x37, 0, 0, 0x10, 0x42, 0, 0}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(imaging::sniff(std::span<const std::uint8_t>(c.head.data(), std::min<std::size_t>(c.head.size(), 16))),
                  c.kind)
            << c.name;
}

TEST(IconFrames, EachIconIsAFrameWithItsMaskAsAlpha)
{
    IconFilePlan plan;
    plan.icons.push_back({makeRecord(8, 6, 12, 1), makeRecord(8, 6, 1, 0), std::nullopt});
    plan.icons.push_back({colourPicture(), greyMask(), std::nullopt});
    const ImageFile file = opened(buildIconFile(plan));
    EXPECT_EQ(file.kind(), FileKind::IconFile);
    ASSERT_EQ(file.frameCount(), 2);

    const imaging::FrameInfo first = file.frame(0);
    EXPECT_EQ(first.kind, FrameKind::Icon);
    EXPECT_EQ(first.size, QSize(8, 6));
    EXPECT_EQ(first.depth, 12);
    EXPECT_TRUE(first.colour);
    EXPECT_EQ(first.maskDepth, 1);
    EXPECT_FALSE(first.hasAlpha);
    EXPECT_TRUE(first.problem.isEmpty());

    const imaging::FrameInfo second = file.frame(1);
    EXPECT_EQ(second.size, QSize(4, 1));
    EXPECT_EQ(second.depth, 24);
    EXPECT_EQ(second.maskDepth, 8);

    const imaging::Decoded decoded = file.decode(1);
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(row(decoded.image), (std::vector<QRgb>{0xFFFF0000, 0x7F00FF00, 0x000000FF, 0xBFFFFFFF}));
    EXPECT_EQ(file.decode(0).image.size(), QSize(8, 6));
}

TEST(IconFrames, AResourceBasedFileGivesItsStoresPairsAndALastPictureAlone)
{
    ResourceIconFilePlan plan;
    plan.records = {colourPicture(), greyMask(), alphaPicture()};
    const ImageFile file = opened(buildResourceIconFile(plan));
    EXPECT_EQ(file.kind(), FileKind::ResourceIconFile);
    ASSERT_EQ(file.frameCount(), 2);
    EXPECT_EQ(file.frame(0).maskDepth, 8);
    EXPECT_FALSE(file.frame(1).hasMask());
    EXPECT_TRUE(file.frame(1).hasAlpha);
    EXPECT_EQ(row(file.decode(0).image), (std::vector<QRgb>{0xFFFF0000, 0x7F00FF00, 0x000000FF, 0xBFFFFFFF}));
    EXPECT_EQ(row(file.decode(1).image), (std::vector<QRgb>{0xFFFF0000, 0x400000FF}));
}

TEST(BitmapFrames, EveryBitmapOfAStoreOrROMImageIsAFrameWithItsOwnAlpha)
{
    const std::vector<Bytes> records = {colourPicture(), greyMask(), alphaPicture()};
    const struct
    {
        const char *name;
        Bytes file;
        FileKind kind;
    } containers[] = {
        {"file store", buildMultiBitmap(records), FileKind::FileStore},
        {"exported store", exported(buildMultiBitmap(records)), FileKind::ExportedStore},
        {"ROM image", buildRomImage(records), FileKind::RomImage},
    };
    for (const auto &c : containers) {
        const ImageFile file = opened(c.file);
        EXPECT_EQ(file.kind(), c.kind) << c.name;
        ASSERT_EQ(file.frameCount(), 3) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(file.frame(i).kind, FrameKind::Bitmap) << c.name;
            EXPECT_FALSE(file.frame(i).hasMask()) << c.name;
        }
        EXPECT_FALSE(file.frame(1).colour) << c.name;
        EXPECT_EQ(file.frame(1).depth, 8) << c.name;
        EXPECT_TRUE(file.frame(2).hasAlpha) << c.name;
        EXPECT_EQ(row(file.decode(0).image), (std::vector<QRgb>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}))
            << c.name;
        EXPECT_EQ(row(file.decode(1).image), (std::vector<QRgb>{0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF404040}))
            << c.name;
        EXPECT_EQ(row(file.decode(2).image), (std::vector<QRgb>{0xFFFF0000, 0x400000FF})) << c.name;
    }
}

TEST(BitmapFrames, PremultipliedColourNeverExceedsItsAlpha)
{
    // Stored as premultiplied: white at alpha 64 is invalid and is held to 64.
    const Bytes record = makeRecordWithData(1, 1, 32, 3, 0, {255, 255, 255, 64});
    const QImage image = opened(buildMultiBitmap({record})).decode(0).image;
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qUnpremultiply(qRgba(64, 64, 64, 64)));
}

TEST(BitmapFrames, RepeatedSlotsGiveTheSameFrame)
{
    Bytes file = buildMultiBitmap({colourPicture(), greyMask()});
    const std::size_t table = getU32(file, 16) + 4;
    putU32(file, table + 4, getU32(file, table)); // slot 2 points at bitmap 1
    const ImageFile repeated = opened(file);
    ASSERT_EQ(repeated.frameCount(), 2);
    EXPECT_EQ(repeated.decode(1).image, repeated.decode(0).image);
}

TEST(BitmapFrames, ADamagedBitmapIsReportedWhileTheOthersStillDecode)
{
    Bytes file = buildMultiBitmap({colourPicture(), greyMask()});
    const std::size_t second = getU32(file, getU32(file, 16) + 8);
    putU32(file, second + 24, 7); // 7 bits per pixel
    const ImageFile damaged = opened(file);
    ASSERT_EQ(damaged.frameCount(), 2);
    EXPECT_TRUE(damaged.frame(0).problem.isEmpty());
    // The field and the bitmap, counted from 1 as the listing counts them.
    EXPECT_EQ(damaged.frame(1).problem, QStringLiteral("bitmap 2's bits per pixel is 7"));
    EXPECT_FALSE(damaged.decode(0).image.isNull());
    const imaging::Decoded bad = damaged.decode(1);
    EXPECT_TRUE(bad.image.isNull());
    EXPECT_EQ(bad.error, damaged.frame(1).problem);
}

TEST(BitmapFrames, APictureOverThePixelLimitIsDescribedButNeverExpanded)
{
    // Run-length data claiming 5000 x 5000 pixels in a few bytes.
    const ImageFile file = opened(buildMultiBitmap({makeRecordWithData(5000, 5000, 1, 0, 1, {0x7F, 0x00})}));
    EXPECT_EQ(file.frame(0).size, QSize(5000, 5000));
    const imaging::Decoded decoded = file.decode(0);
    EXPECT_TRUE(decoded.image.isNull());
    EXPECT_EQ(decoded.error, QStringLiteral("picture too large: 5000 x 5000"));
}

TEST(Frames, NumbersOutsideTheListAreRefusedWithTheReason)
{
    const struct
    {
        const char *name;
        Bytes file;
        int index;
        const char *reason;
    } cases[] = {
        {"empty store", buildMultiBitmap({}), 0, "no bitmaps in the file"},
        {"icon file without icons", buildIconFile(IconFilePlan{}), 0, "no icons in the file"},
        {"past the last", buildMultiBitmap({colourPicture()}), 1, "no frame of that number"},
        {"negative", buildMultiBitmap({colourPicture()}), -1, "no frame of that number"},
    };
    for (const auto &c : cases) {
        const ImageFile file = opened(c.file);
        const imaging::Decoded decoded = file.decode(c.index);
        EXPECT_TRUE(decoded.image.isNull()) << c.name;
        EXPECT_EQ(decoded.error, QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(file.frame(c.index).problem, QString::fromUtf8(c.reason)) << c.name;
    }
}

TEST(Open, DamagedOrForeignFilesAreRefusedWithAReasonInTheirLanguage)
{
    Bytes hugeCount = buildMultiBitmap({colourPicture()});
    putU32(hugeCount, getU32(hugeCount, 16), 0x40000000); // a billion slots in a few bytes
    Bytes romHugeCount = buildRomImage({colourPicture()});
    putU32(romHugeCount, 4, 0xFFFFFFFF);
    Bytes badChecksum = buildMultiBitmap({colourPicture()});
    badChecksum[12] ^= 0x55;
    IconFilePlan plan;
    plan.icons.push_back({colourPicture(), greyMask(), std::nullopt});
    Bytes cutIcon = buildIconFile(plan);
    cutIcon.resize(cutIcon.size() - 3);

    const struct
    {
        const char *name;
        QByteArray file;
        const char *english;
        const char *russian; // nullptr: the codec's reason, English only
    } cases[] = {
        {"empty", {}, "file too short", "файл слишком короткий"},
        {"not ours", "BM not a multi-bitmap file", "neither an icon file nor a multi-bitmap file",
         "ни файл значков, ни файл рисунков"},
        {"too large", QByteArray(imaging::kMaxFileBytes + 1, '\0'), "file too large", "файл слишком большой"},
        {"store count beyond the file", toQt(hugeCount), "bitmap table past the end of the file",
         "таблица рисунков за концом файла"},
        {"ROM image count beyond the file", toQt(romHugeCount), "bitmap table past the end of the file",
         "таблица рисунков за концом файла"},
        {"bad checksum", toQt(badChecksum), nullptr, nullptr},
        {"icon file cut short", toQt(cutIcon), nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const ImageFile::Opened english = ImageFile::open(c.file);
        EXPECT_FALSE(english.file) << c.name;
        EXPECT_FALSE(english.error.isEmpty()) << c.name;
        if (c.english) {
            EXPECT_EQ(english.error, QString::fromUtf8(c.english)) << c.name;
        }
        if (c.russian) {
            EXPECT_EQ(ImageFile::open(c.file, imaging::Language::Russian).error, QString::fromUtf8(c.russian))
                << c.name;
        }
    }
}

TEST(Render, ScalesABitmapToTheSizeAskedAndRefusesImpossibleSizes)
{
    const ImageFile file = opened(buildMultiBitmap({makeRecord(8, 4, 24, 1, 3)}));
    const imaging::Decoded natural = file.render(0, QSize(8, 4));
    ASSERT_FALSE(natural.image.isNull());
    EXPECT_EQ(natural.image, file.decode(0).image);

    const imaging::Decoded larger = file.render(0, QSize(32, 8));
    ASSERT_FALSE(larger.image.isNull()) << larger.error.toStdString();
    EXPECT_EQ(larger.image.size(), QSize(32, 8));
    EXPECT_EQ(larger.image.format(), QImage::Format_ARGB32);

    for (const QSize size : {QSize(0, 4), QSize(-1, -1), QSize(5000, 5000)}) {
        const imaging::Decoded refused = file.render(0, size);
        EXPECT_TRUE(refused.image.isNull()) << size.width() << "x" << size.height();
        EXPECT_FALSE(refused.error.isEmpty());
    }
}

} // namespace
