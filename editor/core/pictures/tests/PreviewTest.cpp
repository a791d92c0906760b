#include "core/pictures/Preview.h"

#include "TestFixtures.h"

#include <gtest/gtest.h>

using namespace pixmora;
using namespace pixmora::test;

TEST(Preview, WholeScaleFactor)
{
    const struct
    {
        QSize image;
        QSize area;
        int factor;
    } cases[] = {
        {{32, 32}, {97, 97}, 3},   {{48, 48}, {97, 97}, 2}, {{49, 10}, {97, 97}, 1}, {{20, 16}, {97, 97}, 4},
        {{16, 20}, {97, 97}, 4},   {{1, 1}, {97, 97}, 97},  {{97, 97}, {97, 97}, 1}, {{200, 10}, {97, 97}, 1},
        {{44, 44}, {400, 300}, 6}, {{0, 5}, {97, 97}, 1},   {{5, 5}, {0, 0}, 1},     {{10, 30}, {100, 90}, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholeScaleFactor(c.image, c.area), c.factor)
            << c.image.width() << "x" << c.image.height() << " in " << c.area.width() << "x" << c.area.height();
}

TEST(Preview, EnlargementIsPixelExact)
{
    const QImage source = numberedPicture(5, 3);
    const QImage big = enlargedBy(source, 4);
    ASSERT_EQ(big.size(), QSize(20, 12));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(big.pixel(x, y), source.pixel(x / 4, y / 4)) << x << "," << y;
    EXPECT_TRUE(samePixels(source, enlargedBy(source, 0)));
}

TEST(Preview, MaskIsAppliedOverEachBackground)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.fill(qRgb(100, 150, 200));
    QImage mask(3, 1, QImage::Format_Grayscale8);
    mask.scanLine(0)[0] = 0;   // opaque
    mask.scanLine(0)[1] = 255; // transparent
    mask.scanLine(0)[2] = 128; // alpha 127

    const QImage light = maskedPreview(picture, mask, PreviewBackground::Light);
    const QImage dark = maskedPreview(picture, mask, PreviewBackground::Dark);
    ASSERT_EQ(light.size(), QSize(3, 1));
    EXPECT_EQ(light.pixel(0, 0), qRgb(100, 150, 200));
    EXPECT_EQ(dark.pixel(0, 0), qRgb(100, 150, 200));
    EXPECT_EQ(light.pixel(1, 0), PreviewLight);
    EXPECT_EQ(dark.pixel(1, 0), PreviewDark);
    // (c * 127 + bg * 128 + 127) / 255 per channel
    EXPECT_EQ(light.pixel(2, 0), qRgb(178, 203, 228));
    EXPECT_EQ(dark.pixel(2, 0), qRgb(66, 91, 116));
}

TEST(Preview, CheckerboardShowsThroughTransparentPixelsOfTheEnlargement)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    QImage mask(2, 2, QImage::Format_Grayscale8);
    mask.fill(255);
    mask.scanLine(0)[0] = 0;
    const QImage preview = maskedPreview(picture, mask, PreviewBackground::Checkerboard, 2 * CheckerCell);
    ASSERT_EQ(preview.size(), QSize(4 * CheckerCell, 4 * CheckerCell));
    EXPECT_EQ(preview.pixel(CheckerCell * 2 - 1, CheckerCell * 2 - 1), qRgb(0, 0, 255)); // opaque block
    const int far = 4 * CheckerCell - 1;
    EXPECT_EQ(preview.pixel(far, far), CheckerLight);
    EXPECT_EQ(preview.pixel(far, far - CheckerCell), CheckerDark);
    EXPECT_EQ(preview.pixel(far - CheckerCell, far), CheckerDark);
}

TEST(Preview, MissingMaskShowsThePictureAndAWrongMaskShowsNothing)
{
    const QImage picture = numberedPicture(4, 4);
    EXPECT_TRUE(samePixels(picture, maskedPreview(picture, QImage(), PreviewBackground::Dark)));
    EXPECT_TRUE(maskedPreview(picture, QImage(3, 4, QImage::Format_Grayscale8), PreviewBackground::Dark).isNull());
    EXPECT_TRUE(maskedPreview(QImage(), QImage(), PreviewBackground::Light).isNull());
}

TEST(Preview, DisplayedSizeInTheMainWindowAreas)
{
    const QSize area(97, 97);
    const struct
    {
        QSize image;
        bool enlarge;
        QSize shown;
    } cases[] = {
        {{32, 32}, false, {32, 32}}, {{32, 32}, true, {96, 96}},   {{20, 16}, true, {80, 64}},
        {{97, 97}, true, {97, 97}},  {{176, 88}, false, {97, 48}}, {{176, 88}, true, {97, 48}},
        {{500, 1}, true, {97, 1}},   {{60, 40}, true, {60, 40}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayedSize(c.image, area, c.enlarge), c.shown)
            << c.image.width() << "x" << c.image.height() << (c.enlarge ? " enlarged" : "");
    EXPECT_TRUE(displayedSize(QSize(), area, true).isEmpty());
}
