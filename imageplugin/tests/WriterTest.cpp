// QImageWriter writing .mbm: the bytes our bmconv packs from the same picture given as a BMP
// (24-bit, or 32-bit with its alpha file), and what QImageReader reads back.
#include "Programs.h"

#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace pluginfixture;

// Colours that compress and colours that do not, rows of both; alpha from opaque to clear.
QImage pattern(int width, int height, QImage::Format format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool run = (y % 3) == 0 || x < width / 3;
            image.setPixel(x, y,
                           run ? qRgba(10, 200, 30, 255)
                               : qRgba((x * 37 + y) % 256, (x * y * 11) % 256, (y * 53) % 256, (x * 29) % 256));
        }
    image.setPixel(0, height - 1, qRgba(0x80, 0x80, 0x80, 255)); // a grey bmconv maps to 7F7F7F
    QImage converted = image.convertToFormat(format);
    converted.setDotsPerMeterX(3780); // 96 dpi
    converted.setDotsPerMeterY(2835); // 72 dpi
    return converted;
}

// The picture as bmconv's sources: its colours as a 24-bit BMP, its alpha as an 8-bit BMP of
// 256 greys beside it.
void writeSources(const QImage &image, const QString &dir)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage colours(argb.size(), QImage::Format_RGB32);
    QImage alpha(argb.size(), QImage::Format_Indexed8);
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys << qRgb(i, i, i);
    alpha.setColorTable(greys);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            colours.setPixel(x, y, argb.pixel(x, y) | 0xFF000000);
            alpha.setPixel(x, y, uint(qAlpha(argb.pixel(x, y))));
        }
    for (QImage *bmp : {&colours, &alpha}) {
        bmp->setDotsPerMeterX(image.dotsPerMeterX());
        bmp->setDotsPerMeterY(image.dotsPerMeterY());
    }
    ASSERT_TRUE(colours.save(dir + QStringLiteral("/picture.bmp"), "BMP"));
    ASSERT_TRUE(alpha.save(dir + QStringLiteral("/picture-alpha.bmp"), "BMP"));
}

TEST(Writer, WritesTheBytesOurBmconvPacksFromTheSamePicture)
{
    const struct
    {
        const char *name;
        QImage image;
        const char *depth; // the bmconv option the image's alpha channel calls for
    } cases[] = {
        {"colour", pattern(37, 9, QImage::Format_RGB32), "-c24"},
        {"one pixel", pattern(1, 1, QImage::Format_RGB888), "-c24"},
        {"grey", pattern(6, 4, QImage::Format_Grayscale8), "-c24"},
        {"indexed", pattern(16, 16, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8), "-c24"},
        {"alpha", pattern(37, 9, QImage::Format_ARGB32), "-c32a"},
        {"premultiplied alpha", pattern(5, 3, QImage::Format_ARGB32_Premultiplied), "-c32a"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QString written = work.filePath(QStringLiteral("written.mbm"));
        QImageWriter writer(written, "mbm");
        ASSERT_TRUE(writer.canWrite());
        ASSERT_TRUE(writer.write(c.image)) << writer.errorString().toStdString();

        writeSources(c.image, work.path());
        const Finished packed =
            run(QStringLiteral("bmconv"),
                {QStringLiteral("packed.mbm"), QLatin1String(c.depth) + QStringLiteral("picture.bmp")}, work.path());
        ASSERT_EQ(packed.exitCode, 0) << packed.output.toStdString();
        EXPECT_EQ(readFile(written), readFile(work.filePath(QStringLiteral("packed.mbm"))));

        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray("mbm"));
        const QImage back = reader.read();
        EXPECT_EQ(back.size(), c.image.size());
        EXPECT_EQ(back.hasAlphaChannel(), c.image.hasAlphaChannel());
    }
}

TEST(Writer, ReadsBackWhatItWrote)
{
    QImage image = pattern(11, 7, QImage::Format_ARGB32);
    image.setPixel(0, 6, qRgba(1, 2, 3, 4)); // no bmconv grey left in it
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString path = work.filePath(QStringLiteral("round.mbm"));
    ASSERT_TRUE(QImageWriter(path, "mbm").write(image));
    EXPECT_EQ(QImageReader(path).read(), image);
}

TEST(Writer, WritesOnlyMultiBitmapFilesAndRefusesANullImage)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("mbm"));
    for (const char *readOnly : {"aif", "mif"}) {
        EXPECT_TRUE(QImageReader::supportedImageFormats().contains(readOnly)) << readOnly;
        EXPECT_FALSE(QImageWriter::supportedImageFormats().contains(readOnly)) << readOnly;
        QImageWriter icon(work.filePath(QStringLiteral("icon.") + QLatin1String(readOnly)), readOnly);
        EXPECT_FALSE(icon.write(pattern(4, 4, QImage::Format_RGB32))) << readOnly;
    }
    EXPECT_TRUE(QImageReader::supportedMimeTypes().contains("image/x-symbian-mif"));
    QImageWriter empty(work.filePath(QStringLiteral("empty.mbm")), "mbm");
    EXPECT_FALSE(empty.write(QImage()));
}

} // namespace
