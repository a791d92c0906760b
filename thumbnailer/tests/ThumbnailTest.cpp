// Decoding the first picture of icon and multi-bitmap files built field by field, and fitting
// it into the size a file manager asks for.
#include "Thumbnail.h"

#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

namespace {

using tessaro::Bytes;
using namespace tessaro::testkit;
namespace thumb = pixmora::thumbnailer;

thumb::Decoded decode(const Bytes &file)
{
    return thumb::firstPicture(std::span<const std::uint8_t>(file.data(), file.size()));
}

// 4 x 1, 24-bit colour: red, green, blue, white (stored B, G, R).
Bytes colourPicture()
{
    return makeRecordWithData(4, 1, 24, 1, 0, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
}

// 4 x 1, 8-bit grey mask: black keeps, white hides, grey in between.
Bytes greyMask()
{
    return makeRecordWithData(4, 1, 8, 0, 0, {0x00, 0x80, 0xFF, 0x40});
}

void expectAlphas(const QImage &image, const std::vector<int> &alphas)
{
    ASSERT_EQ(image.width(), int(alphas.size()));
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(qAlpha(image.pixel(x, 0)), alphas[std::size_t(x)]) << "pixel " << x;
}

Bytes resourceIconFile(const std::vector<Bytes> &records)
{
    ResourceIconFilePlan plan;
    plan.records = records;
    return buildResourceIconFile(plan);
}

TEST(FirstPicture, AnIconShowsItsPictureWithTheMaskAsTransparency)
{
    IconFilePlan plan;
    plan.icons.push_back({colourPicture(), greyMask(), std::nullopt});
    plan.icons.push_back({makeRecord(8, 8, 8, 1), makeRecord(8, 8, 1, 0), std::nullopt}); // not shown
    const thumb::Decoded decoded = decode(buildIconFile(plan));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.image.size(), QSize(4, 1));
    expectAlphas(decoded.image, {255, 127, 0, 191});
    EXPECT_EQ(decoded.image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(decoded.image.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
}

TEST(FirstPicture, AnEpocR5IconAndAOneBitMaskWork)
{
    IconFilePlan plan;
    plan.unicode = false;
    // 1 bpp: bits 0,1 black (kept), 2,3 white (hidden).
    plan.icons.push_back({colourPicture(), makeRecordWithData(4, 1, 1, 0, 0, {0x0C, 0, 0, 0}), std::nullopt});
    const thumb::Decoded decoded = decode(buildIconFile(plan));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    expectAlphas(decoded.image, {255, 255, 0, 0});
}

TEST(FirstPicture, AMaskOfAnotherSizeIsLeftOut)
{
    IconFilePlan plan;
    plan.icons.push_back({colourPicture(), makeRecord(3, 1, 8, 0), std::nullopt});
    const thumb::Decoded decoded = decode(buildIconFile(plan));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    expectAlphas(decoded.image, {255, 255, 255, 255});
}

TEST(FirstPicture, AResourceBasedIconFileShowsTheFirstPairOfItsStore)
{
    const thumb::Decoded decoded = decode(resourceIconFile({colourPicture(), greyMask(), makeRecord(2, 2, 8, 1)}));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    expectAlphas(decoded.image, {255, 127, 0, 191});
}

TEST(FirstPicture, AMultiBitmapFileShowsItsFirstBitmapOpaqueOrWithItsOwnAlpha)
{
    const thumb::Decoded plain = decode(buildMultiBitmap({colourPicture(), greyMask()}));
    ASSERT_FALSE(plain.image.isNull()) << plain.error.toStdString();
    expectAlphas(plain.image, {255, 255, 255, 255});

    // 32-bit colour with alpha: B, G, R, A.
    const Bytes alpha = makeRecordWithData(2, 1, 32, 2, 0, {0, 0, 255, 255, 255, 0, 0, 64});
    const thumb::Decoded withAlpha = decode(buildMultiBitmap({alpha}));
    ASSERT_FALSE(withAlpha.image.isNull()) << withAlpha.error.toStdString();
    expectAlphas(withAlpha.image, {255, 64});
    EXPECT_EQ(withAlpha.image.pixel(1, 0) & 0xFFFFFF, 0x0000FFu);
}

TEST(FirstPicture, DamagedOrUnknownFilesAreRefusedWithAReason)
{
    IconFilePlan noIcons;
    Bytes truncatedIcon = [] {
        IconFilePlan plan;
        plan.icons.push_back({colourPicture(), greyMask(), std::nullopt});
        Bytes file = buildIconFile(plan);
        file.resize(file.size() - 3);
        return file;
    }();
    Bytes badChecksum = resourceIconFile({colourPicture(), greyMask()});
    badChecksum[12] ^= 0x55;
    Bytes storeCutOff = resourceIconFile({colourPicture()});
    storeCutOff.resize(28);
    Bytes badRecord = buildMultiBitmap({colourPicture()});
    badRecord[20 + 24] = 7; // 7 bits per pixel
    // Run-length data claiming 5000 x 5000 pixels in a few bytes: refused before expanding.
    const Bytes huge = buildMultiBitmap({makeRecordWithData(5000, 5000, 1, 0, 1, {0x7F, 0x00})});

    const struct
    {
        const char *name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not ours", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}},
        {"no icons", buildIconFile(noIcons)},
        {"icon file cut short", truncatedIcon},
        {"resource-based, bad checksum", badChecksum},
        {"resource-based, store cut off", storeCutOff},
        {"resource-based, empty store", resourceIconFile({})},
        {"bitmap of an unknown depth", badRecord},
        {"empty multi-bitmap file", buildMultiBitmap({})},
        {"too many pixels", huge},
    };
    for (const auto &c : cases) {
        const thumb::Decoded decoded = decode(c.file);
        EXPECT_TRUE(decoded.image.isNull()) << c.name;
        EXPECT_FALSE(decoded.error.isEmpty()) << c.name;
    }
}

QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 13 % 256, (x ^ y) % 256, (x + y) % 2 ? 255 : 0));
    return image;
}

TEST(FitInto, KeepsTheRatioNeverExceedsTheSizeAndGrowsByWholeFactors)
{
    const struct
    {
        QSize picture;
        int size;
        QSize expected;
    } cases[] = {
        {{44, 44}, 128, {88, 88}},                               // factor 2, not 2.9
        {{42, 29}, 128, {126, 87}},                              // the narrower side limits the factor
        {{1, 1}, 128, {128, 128}},     {{4, 80}, 128, {4, 80}},  // factor 1
        {{44, 44}, 44, {44, 44}},      {{44, 44}, 32, {32, 32}}, // shrunk
        {{600, 200}, 128, {128, 43}},  {{200, 600}, 128, {43, 128}},
        {{4096, 1}, 128, {128, 1}}, // never thinner than a pixel
        {{129, 128}, 128, {128, 127}},
    };
    for (const auto &c : cases) {
        const QImage fitted = thumb::fitInto(pattern(c.picture.width(), c.picture.height()), c.size);
        EXPECT_EQ(fitted.size(), c.expected) << c.picture.width() << "x" << c.picture.height() << " in " << c.size;
    }
    EXPECT_TRUE(thumb::fitInto(pattern(4, 4), 0).isNull());
}

TEST(FitInto, EnlargingCopiesEveryPixelIntoASquareUnchanged)
{
    const QImage source = pattern(5, 3);
    const QImage fitted = thumb::fitInto(source, 16); // factor 3
    ASSERT_EQ(fitted.size(), QSize(15, 9));
    for (int y = 0; y < fitted.height(); ++y)
        for (int x = 0; x < fitted.width(); ++x)
            ASSERT_EQ(fitted.pixel(x, y), source.pixel(x / 3, y / 3)) << x << "," << y;
}

} // namespace
