#include "core/pictures/AlphaChannel.h"
#include "core/pictures/PictureFiles.h"

#include "TestFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace pixmora;
using namespace pixmora::test;

namespace {

// Every alpha from 0 to 255 once, row after row.
QImage everyAlpha()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgba(x * 16, y * 16, 7, y * 16 + x));
    return image;
}

quint32 u32At(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

TEST(AlphaChannel, GreyIsTheAlphaAndAnOpaquePictureIsAllOpaque)
{
    const QImage alpha = alphaChannel(everyAlpha());
    ASSERT_EQ(alpha.format(), QImage::Format_Grayscale8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(alpha.constScanLine(y)[x], y * 16 + x) << x << "," << y;

    const QImage opaque = alphaChannel(numberedPicture(5, 3));
    EXPECT_TRUE(samePixels(opaqueAlpha(QSize(5, 3)), opaque));
    EXPECT_EQ(opaque.pixel(4, 2), qRgb(255, 255, 255));
    EXPECT_TRUE(alphaChannel(QImage()).isNull());
    EXPECT_TRUE(alphaBitmap(QImage()).isNull());
}

// bmconv packs an alpha channel only from 8 bits a pixel with the whole 256-entry palette, the
// pixel's index being its alpha.
TEST(AlphaChannel, WrittenAsTheFileBmconvTakesAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("0-alpha.bmp");
    const QImage alpha = alphaChannel(everyAlpha());
    QString error;
    ASSERT_TRUE(writePicture(alphaBitmap(alpha), path, "bmp", &error)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 54 + 1024 + 256);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 8); // bits a pixel
    const quint32 coloursUsed = u32At(bytes, 46);
    EXPECT_TRUE(coloursUsed == 0 || coloursUsed == 256) << coloursUsed;
    const quint32 pixelsAt = u32At(bytes, 10);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(u32At(bytes, 54 + 4 * i) & 0xffffffu, quint32(i) * 0x010101u) << i;
    // Rows bottom up: the first stored row is the last one, alphas 240..255.
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(static_cast<uchar>(bytes[int(pixelsAt) + x]), 240 + x) << x;

    EXPECT_TRUE(samePixels(alpha, alphaFromBitmap(QImage(path))));
}
