#include "core/pictures/DonorImport.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"

#include "TestFixtures.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pixmora;
using namespace pixmora::test;

namespace {

// Opaque, half-transparent and fully transparent pixels, each with its own colour.
QImage alphaFixture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(200, 100, 50, 128));
    image.setPixel(2, 0, qRgba(1, 2, 3, 0));
    image.setPixel(0, 1, qRgba(0, 0, 0, 255));
    image.setPixel(1, 1, qRgba(255, 0, 0, 1));
    image.setPixel(2, 1, qRgba(90, 90, 90, 254));
    return image;
}

bool writeWith(const QImage &image, const QString &path, const char *format)
{
    QImageWriter writer(path, format);
    return writer.write(image);
}

bool canRead(const char *format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

} // namespace

TEST(PictureImport, PngWithAlphaGivesExactPictureAndMask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("alpha.png");
    ASSERT_TRUE(writeWith(alphaFixture(), path, "png"));

    DonorImport import;
    QString error;
    ASSERT_TRUE(importDonorPicture(path, 97, &import, &error)) << error.toStdString();
    EXPECT_FALSE(import.reduced);

    QImage picture(3, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(10, 20, 30));
    picture.setPixel(1, 0, qRgb(200, 100, 50));
    picture.setPixel(2, 0, qRgb(255, 255, 255)); // fully transparent becomes the background
    picture.setPixel(0, 1, qRgb(0, 0, 0));
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(90, 90, 90));
    EXPECT_TRUE(samePixels(picture, import.picture));

    ASSERT_EQ(import.mask.format(), QImage::Format_Grayscale8);
    const int greys[2][3] = {{0, 127, 255}, {0, 254, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(import.mask.constScanLine(y)[x], greys[y][x]) << x << "," << y;
    EXPECT_FALSE(isBlackAndWhite(import.mask));

    // The alpha is kept as it was for a row with an alpha channel, transparent pixels included.
    ASSERT_EQ(import.alpha.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(import.alpha.constScanLine(y)[x], 255 - greys[y][x]) << x << "," << y;
}

TEST(PictureImport, OpaqueFileFillsNoMask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.ppm");
    const QImage picture = numberedPicture(9, 5);
    ASSERT_TRUE(writeWith(picture, path, "ppm"));

    DonorImport import;
    QString error;
    ASSERT_TRUE(importDonorPicture(path, 97, &import, &error)) << error.toStdString();
    EXPECT_TRUE(import.mask.isNull());
    EXPECT_TRUE(import.alpha.isNull());
    EXPECT_TRUE(samePixels(picture, import.picture));
}

TEST(PictureImport, BigPictureIsStretchedIntoTheAreaWithItsMask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.png");
    QImage big(120, 60, QImage::Format_ARGB32);
    big.fill(qRgba(0, 0, 255, 255));
    big.setPixel(118, 59, qRgba(0, 0, 0, 0)); // source of the result's corner: 96 * 120 / 97, 96 * 60 / 97
    ASSERT_TRUE(writeWith(big, path, "png"));

    DonorImport import;
    QString error;
    ASSERT_TRUE(importDonorPicture(path, 97, &import, &error)) << error.toStdString();
    EXPECT_TRUE(import.reduced);
    EXPECT_EQ(import.picture.size(), QSize(97, 97));
    EXPECT_EQ(import.mask.size(), QSize(97, 97));
    EXPECT_EQ(import.mask.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(import.mask.constScanLine(96)[96], 255);
    EXPECT_EQ(import.mask.constScanLine(0)[0], 0);
    EXPECT_EQ(import.alpha.size(), QSize(97, 97));
    EXPECT_EQ(import.alpha.constScanLine(96)[96], 0);
    EXPECT_EQ(import.alpha.constScanLine(0)[0], 255);
    EXPECT_EQ(import.picture.pixel(96, 96), qRgb(255, 255, 255));
}

TEST(PictureImport, SizeRuleMatchesTheBmpImport)
{
    // Both sides below the limit keep the picture; a side at the limit or above stretches it
    // into limit x limit.
    const struct
    {
        QSize size;
        int limit;
        bool reduced;
    } cases[] = {
        {{96, 96}, 97, false},    {{97, 10}, 97, true},  {{10, 97}, 97, true},   {{1, 1}, 97, false},
        {{200, 150}, 208, false}, {{208, 1}, 208, true}, {{300, 300}, 97, true},
    };
    for (const auto &c : cases) {
        const QImage picture = numberedPicture(c.size.width(), c.size.height());
        const FittedPicture fitted = fitIntoDonorArea(picture, c.limit);
        EXPECT_EQ(fitted.reduced, c.reduced) << c.size.width() << "x" << c.size.height();
        if (c.reduced) {
            EXPECT_EQ(fitted.image.size(), QSize(c.limit, c.limit));
            EXPECT_EQ(fitted.image.pixel(0, 0), picture.pixel(0, 0));
        } else {
            EXPECT_TRUE(samePixels(picture, fitted.image));
        }
    }
}

TEST(PictureImport, ReplicationTakesThePixelsOfTheFixedFormula)
{
    const QImage source = numberedPicture(7, 5);
    const QImage result = replicatePixels(source, 3, 11);
    ASSERT_EQ(result.size(), QSize(3, 11));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 3; ++x)
            ASSERT_EQ(result.pixel(x, y), source.pixel(x * 7 / 3, y * 5 / 11)) << x << "," << y;
}

TEST(PictureImport, DamagedOrMissingFileIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(writeWith(numberedPicture(40, 40), good, "png"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    struct Case
    {
        const char *name;
        QByteArray content;
    };
    const Case cases[] = {
        {"truncated.png", bytes.left(bytes.size() / 2)},
        {"header-only.png", bytes.left(8)},
        {"garbage.png", QByteArray(300, 'x')},
        {"empty.png", QByteArray()},
    };
    const QImage before = numberedPicture(3, 3);
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.content);
        out.close();

        DonorImport import{before, before, true, before};
        QString error;
        EXPECT_FALSE(importDonorPicture(path, 97, &import, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось прочитать рисунок «%1»: ").arg(c.name)))
            << error.toStdString();
        EXPECT_GT(error.size(), QStringLiteral("Не удалось прочитать рисунок «%1»: ").arg(c.name).size());
        EXPECT_TRUE(samePixels(before, import.picture)) << c.name;
        EXPECT_TRUE(samePixels(before, import.mask)) << c.name;
        EXPECT_TRUE(samePixels(before, import.alpha)) << c.name;
        EXPECT_TRUE(import.reduced);
    }

    QString error;
    EXPECT_TRUE(readPicture(dir.filePath("missing.png"), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("«missing.png»"))) << error.toStdString();
}

TEST(PictureImport, ContentDecidesOverTheExtension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("actually-png.bmp");
    ASSERT_TRUE(writeWith(alphaFixture(), path, "png"));
    QString error;
    const QImage image = readPicture(path, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_TRUE(image.hasAlphaChannel());
}

TEST(PictureImport, JpegIsRead)
{
    if (!canRead("jpeg"))
        GTEST_SKIP() << "Qt's JPEG image format plugin is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    QImage flat(16, 8, QImage::Format_RGB32);
    flat.fill(qRgb(200, 40, 40));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(flat)) << writer.errorString().toStdString();

    DonorImport import;
    QString error;
    ASSERT_TRUE(importDonorPicture(path, 97, &import, &error)) << error.toStdString();
    EXPECT_EQ(import.picture.size(), QSize(16, 8));
    EXPECT_TRUE(import.mask.isNull());
    const QRgb c = import.picture.pixel(5, 5); // lossy: close, not exact
    EXPECT_NEAR(qRed(c), 200, 6);
    EXPECT_NEAR(qGreen(c), 40, 6);
    EXPECT_NEAR(qBlue(c), 40, 6);
}

TEST(PictureImport, GifWithTransparencyGivesAMask)
{
    if (!canRead("gif"))
        GTEST_SKIP() << "Qt's GIF image format plugin is not installed";
    // Qt reads GIF but does not write it: the file is built by hand, a 2x1 picture with a red
    // pixel and a transparent one (colour index 1 marked transparent).
    const QByteArray gif = QByteArray::fromHex("474946383961"
                                               "0200"
                                               "0100"
                                               "80"
                                               "00"
                                               "00" // header, screen 2x1, 2-colour table
                                               "ff0000"
                                               "ffffff" // red, white
                                               "21f904"
                                               "01"
                                               "0000"
                                               "01"
                                               "00" // transparency: index 1
                                               "2c"
                                               "0000"
                                               "0000"
                                               "0200"
                                               "0100"
                                               "00" // image 2x1 at 0,0
                                               "02"
                                               "02"
                                               "440a"
                                               "00" // LZW: codes clear, 0, 1, end
                                               "3b");
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.gif");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(gif);
    file.close();

    DonorImport import;
    QString error;
    ASSERT_TRUE(importDonorPicture(path, 97, &import, &error)) << error.toStdString();
    ASSERT_EQ(import.picture.size(), QSize(2, 1));
    ASSERT_FALSE(import.mask.isNull());
    EXPECT_EQ(import.picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(import.mask.constScanLine(0)[0], 0);
    EXPECT_EQ(import.mask.constScanLine(0)[1], 255);
    EXPECT_TRUE(isBlackAndWhite(import.mask));
}

TEST(PictureSave, TargetFormatFollowsTheChosenExtension)
{
    const struct
    {
        const char *chosen;
        const char *path;
        const char *format;
    } cases[] = {
        {"/a/icon.png", "/a/icon.png", "png"},         {"/a/icon.PNG", "/a/icon.PNG", "png"},
        {"/a/icon.bmp", "/a/icon.bmp", "bmp"},         {"/a/icon", "/a/icon.bmp", "bmp"},
        {"/a/icon.jpg", "/a/icon.bmp", "bmp"},         {"/a.b/icon", "/a.b/icon.bmp", "bmp"},
        {"/a/icon.png.old", "/a/icon.png.bmp", "bmp"}, {"/d/icon.xyz", "/d/icon.bmp", "bmp"},
        {"/d/icon.jpeg", "/d/icon.bmp", "bmp"},        {"/d/icon.tar.gz", "/d/icon.tar.bmp", "bmp"},
        {"/d.v2/icon", "/d.v2/icon.bmp", "bmp"},       {"icon", "icon.bmp", "bmp"},
    };
    for (const auto &c : cases) {
        const PictureTarget target = pictureSaveTarget(QString::fromUtf8(c.chosen));
        EXPECT_EQ(target.path, QString::fromUtf8(c.path)) << c.chosen;
        EXPECT_EQ(target.format, QByteArray(c.format)) << c.chosen;
    }
}

TEST(PictureSave, PairThroughPngAndBackIsTheSamePair)
{
    // White under the fully transparent mask pixels: what the import gives back for them.
    QImage picture = numberedPicture(6, 4);
    QImage mask = rampMask(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            if (mask.constScanLine(y)[x] == 255)
                picture.setPixel(x, y, qRgb(255, 255, 255));

    QString error;
    const QImage joined = joinPair(picture, mask, &error);
    ASSERT_FALSE(joined.isNull()) << error.toStdString();
    QTemporaryDir dir;
    const PictureTarget target = pictureSaveTarget(dir.filePath("pair.png"));
    ASSERT_TRUE(writePicture(joined, target.path, target.format, &error)) << error.toStdString();

    DonorImport import;
    ASSERT_TRUE(importDonorPicture(target.path, 97, &import, &error)) << error.toStdString();
    EXPECT_TRUE(samePixels(picture, import.picture));
    EXPECT_TRUE(samePixels(mask, import.mask));
}

TEST(PictureSave, BmpTargetIsWrittenAsBmp)
{
    QTemporaryDir dir;
    const QImage picture = numberedPicture(5, 3);
    const PictureTarget target = pictureSaveTarget(dir.filePath("donor.jpg"));
    QString error;
    ASSERT_TRUE(writePicture(picture, target.path, target.format, &error)) << error.toStdString();
    QFile file(target.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.peek(2), QByteArray("BM"));
    file.close();
    EXPECT_TRUE(samePixels(picture, readPicture(target.path, &error)));
}

TEST(PictureSave, FailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.png");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    QString error;
    EXPECT_FALSE(writePicture(QImage(), path, "png", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writePicture(numberedPicture(2, 2), dir.filePath("no-such-folder/x.png"), "png", &error));
    EXPECT_TRUE(error.contains(QStringLiteral("x.png"))) << error.toStdString();

    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old content"));
}
