// Scaling by replication, drawing into a bitmap of its own format, the donor fit, halftones and
// reading working files as BMP.
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"

#include "TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pixmora;
using pixmora::test::numberedPicture;

namespace {

QImage filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(Halftones, OnlyPixelsWithEveryChannelInsideCount)
{
    const struct
    {
        QRgb pixel;
        bool halftone;
    } cases[] = {
        {qRgb(128, 128, 128), true},  {qRgb(1, 254, 1), true},    {qRgb(0, 0, 0), false},
        {qRgb(255, 255, 255), false}, {qRgb(255, 128, 0), false}, {qRgb(128, 128, 255), false},
        {qRgb(0, 128, 128), false},
    };
    for (const auto &c : cases) {
        QImage mask = filled(5, 4, qRgb(255, 255, 255));
        mask.setPixel(4, 3, c.pixel); // the last pixel, so the whole picture is scanned
        EXPECT_EQ(hasHalftones(mask), c.halftone) << std::hex << c.pixel;
    }
    EXPECT_FALSE(hasHalftones(QImage()));
}

TEST(Replication, RowsAndColumnsAreRepeatedOrDropped)
{
    const QImage source = numberedPicture(4, 3);
    const QImage up = replicatePixels(source, 8, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(up.pixel(x, y), source.pixel(x / 2, y / 2)) << x << "," << y;

    const QImage down = replicatePixels(source, 2, 1);
    EXPECT_EQ(down.pixel(0, 0), source.pixel(0, 0));
    EXPECT_EQ(down.pixel(1, 0), source.pixel(2, 0));

    // Non-proportional: 2 x 3 into 3 x 2 takes columns 0, 0, 1 and rows 0, 1.
    const QImage small = numberedPicture(2, 3);
    const QImage odd = replicatePixels(small, 3, 2);
    const int columns[] = {0, 0, 1};
    const int rows[] = {0, 1};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(odd.pixel(x, y), small.pixel(columns[x], rows[y])) << x << "," << y;

    EXPECT_EQ(replicatePixels(source, 4, 3).convertToFormat(QImage::Format_RGB32), source);
}

TEST(DrawScaledInto, TrueColourTargetKeepsItsSizeAndFormat)
{
    QImage target = filled(44, 44, qRgb(0, 0, 255));
    const QImage donor = numberedPicture(97, 97);
    drawScaledInto(target, donor, 44, 44);
    EXPECT_EQ(target.size(), QSize(44, 44));
    EXPECT_EQ(target.format(), QImage::Format_RGB32);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            ASSERT_EQ(target.pixel(x, y), donor.pixel(x * 97 / 44, y * 97 / 44));
}

TEST(DrawScaledInto, RectangleSmallerThanTheBitmapLeavesTheRestAndNullDrawsNothing)
{
    QImage target = filled(6, 6, qRgb(0, 0, 255));
    drawScaledInto(target, filled(2, 2, qRgb(255, 0, 0)), 4, 3);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(target.pixel(x, y), x < 4 && y < 3 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));

    const QImage before = target;
    drawScaledInto(target, QImage(), 6, 6);
    EXPECT_EQ(target, before);
}

TEST(DrawScaledInto, PaletteTargetMapsEveryColourToItsNearestEntry)
{
    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 128)};
    const struct
    {
        QRgb donor;
        int index;
    } cases[] = {
        {qRgb(0, 0, 0), 0},    {qRgb(250, 250, 250), 1}, {qRgb(200, 20, 10), 2},
        {qRgb(0, 10, 140), 3}, {qRgb(40, 40, 40), 0},
    };
    QImage donor(5, 1, QImage::Format_RGB32);
    for (int i = 0; i < 5; ++i)
        donor.setPixel(i, 0, cases[i].donor);

    QImage indexed(10, 2, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    indexed.fill(1);
    drawScaledInto(indexed, donor, 10, 2);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.colorTable(), palette);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(indexed.pixelIndex(x, y), cases[x / 2].index) << x;

    QImage mono(5, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    drawScaledInto(mono, donor, 5, 1);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    const int expected[] = {0, 1, 0, 0, 0};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mono.pixelIndex(x, 0), expected[x]) << x;
}

TEST(RescaledLike, NewSizeInTheTemplatesFormat)
{
    QImage palettized(4, 4, QImage::Format_Indexed8);
    palettized.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    palettized.fill(0);
    const QImage resized = rescaledLike(palettized, filled(4, 4, qRgb(255, 255, 255)), 30, 7);
    EXPECT_EQ(resized.size(), QSize(30, 7));
    EXPECT_EQ(resized.format(), QImage::Format_Indexed8);
    EXPECT_EQ(resized.pixelIndex(29, 6), 1);

    // Scaling from the same source again gives back the exact pixels.
    const QImage source = numberedPicture(48, 20);
    const QImage narrow = rescaledLike(source, source, 30, 20);
    EXPECT_EQ(narrow.size(), QSize(30, 20));
    EXPECT_EQ(rescaledLike(narrow, source, 48, 20), source);
}

TEST(FitIntoDonorArea, SidesBelowTheLimitStayOtherwiseStretchedToTheLimit)
{
    const struct
    {
        int width, height, limit;
        bool reduced;
        int side;
    } cases[] = {
        {96, 96, 97, false, 0},  {96, 40, 97, false, 0},    {97, 97, 97, true, 97},
        {120, 40, 97, true, 97}, {40, 97, 97, true, 97},    {150, 150, 208, false, 0},
        {207, 1, 208, false, 0}, {208, 10, 208, true, 208}, {150, 150, 97, true, 97},
    };
    for (const auto &c : cases) {
        const QImage loaded = numberedPicture(c.width, c.height);
        const FittedPicture got = fitIntoDonorArea(loaded, c.limit);
        EXPECT_EQ(got.reduced, c.reduced) << c.width << "x" << c.height << " limit " << c.limit;
        if (!c.reduced) {
            EXPECT_EQ(got.image, loaded);
            continue;
        }
        ASSERT_EQ(got.image.size(), QSize(c.side, c.side));
        for (int y = 0; y < c.side; y += 13)
            for (int x = 0; x < c.side; x += 11)
                ASSERT_EQ(got.image.pixel(x, y), loaded.pixel(x * c.width / c.side, y * c.height / c.side));
    }
}

TEST(ReadPicture, AsBmpAcceptsOnlyBmpFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage picture = numberedPicture(5, 3);
    const QString bmp = dir.filePath("a.bmp");
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    const QString png = dir.filePath("b.bmp");
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString text = dir.filePath("c.bmp");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM but nothing else");
    file.close();

    QString error;
    EXPECT_EQ(readPicture(bmp, &error, "bmp").convertToFormat(QImage::Format_RGB32), picture);
    for (const QString &bad : {png, text, dir.filePath("missing.bmp")}) {
        error.clear();
        EXPECT_TRUE(readPicture(bad, &error, "bmp").isNull()) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // Without a format the content decides: the PNG under a BMP name is read.
    EXPECT_EQ(readPicture(png, &error).convertToFormat(QImage::Format_RGB32), picture);
}
