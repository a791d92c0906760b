// .mif files as frames: vector icons drawn at any size with their coverage as alpha, their SVG
// text, icons kept in the sibling .mbm as picture/mask pairs, and the refusals.
#include "Builders.h"
#include "ImageFile.h"

#include "testkit/FileBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace imaging = pixmora::imaging;
using imaging::FileKind;
using imaging::FrameKind;
using imaging::ImageFile;
using namespace formats::scalable::testing;

QByteArray toQt(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// A wide binary SVG: a 32 x 16 view box filled red on its left half only.
Bytes halfRed()
{
    BinarySvg s;
    s.svg(32, 16);
    s.element(33).attribute(0x00).raw({0}).colour(0xFF0000).attribute(0x1A).number(16).attribute(0x1B).number(16);
    s.endAttributes().end().end().endDocument();
    return s.bytes;
}

TEST(ScalableFrames, VectorIconsAreDrawnAtTheSizeAskedKeepingTheirShape)
{
    MifBuilder m;
    m.payloads = {{1, halfRed(), 11, 4, 1}};
    m.icons = {0};
    const ImageFile::Opened opened = ImageFile::open(toQt(m.build()));
    ASSERT_TRUE(opened.file) << opened.error.toStdString();
    const ImageFile &file = *opened.file;
    EXPECT_EQ(file.kind(), FileKind::ScalableIcons);
    EXPECT_EQ(imaging::sniff(toQt(m.build())), FileKind::ScalableIcons);
    ASSERT_EQ(file.frameCount(), 1);
    const imaging::FrameInfo info = file.frame(0);
    EXPECT_EQ(info.kind, FrameKind::Scalable);
    EXPECT_EQ(info.vectorFormat, QStringLiteral("SVG"));
    EXPECT_EQ(info.size, QSize(32, 16));
    EXPECT_EQ(info.depth, 32);
    EXPECT_TRUE(info.colour);
    EXPECT_EQ(info.maskDepth, 8);
    EXPECT_TRUE(info.animated);
    EXPECT_NE(file.svgText(0).find("fill=\"#ff0000\""), std::string::npos);

    // Fitted into 64 x 64: 64 x 32 in the middle, the red half on the left, nothing elsewhere.
    const QImage drawn = file.render(0, QSize(64, 64)).image;
    ASSERT_EQ(drawn.size(), QSize(64, 64));
    EXPECT_EQ(drawn.pixel(10, 32), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(drawn.pixel(40, 32)), 0); // right half of the view box: not covered
    EXPECT_EQ(qAlpha(drawn.pixel(10, 8)), 0);  // above the fitted picture
    // At its own size when decoded.
    EXPECT_EQ(file.decode(0).image.size(), QSize(32, 16));
    EXPECT_FALSE(file.render(0, QSize(0, 10)).error.isEmpty());
}

TEST(ScalableFrames, IconsInTheSiblingMbmArePicturesWithTheirMasks)
{
    using namespace tessaro::testkit;
    // 4 x 1 colour picture and its grey mask, and a second picture without a mask.
    const auto picture = makeRecordWithData(4, 1, 24, 1, 0, {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255});
    const auto mask = makeRecordWithData(4, 1, 8, 0, 0, {0x00, 0x80, 0xFF, 0x40});
    const auto sibling = buildMultiBitmap({picture, mask, picture});
    MifBuilder m;
    m.payloads = {{2, [] {
                       Nvg n;
                       n.add(Nvg::colour(0x00FF00FF));
                       n.add(Nvg::path({2, 4, 4, 0}, {0, 0, 16, 0, 16, 16}));
                       n.instructions = {{0, 0xFF, 4, {}}, {1, 2, 7, {}}};
                       return n.build();
                   }()}};
    m.icons = {-1 - 0, 0};
    const Bytes mif = m.build();

    const ImageFile::Opened alone = ImageFile::open(toQt(mif));
    ASSERT_TRUE(alone.file);
    EXPECT_TRUE(alone.file->frame(0).problem.contains(QStringLiteral("bitmap 0: the sibling .mbm is missing")));
    EXPECT_TRUE(alone.file->decode(0).image.isNull());
    EXPECT_EQ(alone.file->frame(1).vectorFormat, QStringLiteral("NVG"));
    EXPECT_FALSE(alone.file->render(1, QSize(8, 8)).image.isNull());

    const ImageFile::Opened damaged = ImageFile::open(toQt(mif), imaging::Language::English, QByteArray(40, 'x'));
    ASSERT_TRUE(damaged.file);
    EXPECT_TRUE(
        damaged.file->frame(0).problem.startsWith(QStringLiteral("bitmap 0: the sibling .mbm cannot be read: ")))
        << damaged.file->frame(0).problem.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile mifFile(folder.filePath(QStringLiteral("app.mif"))), mbmFile(folder.filePath(QStringLiteral("app.MBM")));
    ASSERT_TRUE(mifFile.open(QIODevice::WriteOnly) && mbmFile.open(QIODevice::WriteOnly));
    mifFile.write(toQt(mif));
    mbmFile.write(toQt(sibling));
    mifFile.close();
    mbmFile.close();
    const QByteArray found = imaging::siblingBitmapsOf(mifFile.fileName());
    EXPECT_EQ(found, toQt(sibling));
    EXPECT_TRUE(imaging::siblingBitmapsOf(folder.filePath(QStringLiteral("other.mif"))).isEmpty());

    const ImageFile::Opened paired = ImageFile::open(toQt(mif), imaging::Language::English, found);
    ASSERT_TRUE(paired.file);
    const imaging::FrameInfo info = paired.file->frame(0);
    EXPECT_EQ(info.kind, FrameKind::Icon);
    EXPECT_EQ(info.size, QSize(4, 1));
    EXPECT_EQ(info.maskDepth, 8);
    const QImage image = paired.file->decode(0).image;
    ASSERT_EQ(image.size(), QSize(4, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255 - 0x80);
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
    EXPECT_TRUE(paired.file->svgText(0).empty());
}

TEST(ScalableFrames, SvgTextWithoutASizeIsDrawnOnTheDefaultSquareInItsOwnUnits)
{
    const auto payload = [](const std::string &text) { return Bytes(text.begin(), text.end()); };
    MifBuilder m;
    m.payloads = {{1, payload("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"8\" height=\"4\"/></svg>")},
                  {1, payload("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=")}};
    m.icons = {0, 1};
    const ImageFile::Opened opened = ImageFile::open(toQt(m.build()));
    ASSERT_TRUE(opened.file) << opened.error.toStdString();
    const imaging::FrameInfo unsized = opened.file->frame(0);
    EXPECT_TRUE(unsized.problem.isEmpty()) << unsized.problem.toStdString();
    EXPECT_EQ(unsized.size, QSize(imaging::kUnsizedScalableSide, imaging::kUnsizedScalableSide));
    const QImage drawn = opened.file->decode(0).image;
    ASSERT_EQ(drawn.size(), unsized.size);
    EXPECT_EQ(drawn.pixel(7, 3), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(drawn.pixel(8, 3)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(7, 4)), 0);
    // Cut off inside a tag: librsvg's reason, not a missing size.
    const imaging::FrameInfo cut = opened.file->frame(1);
    EXPECT_FALSE(cut.problem.isEmpty());
    EXPECT_FALSE(cut.problem.contains(QStringLiteral("size"))) << cut.problem.toStdString();
    EXPECT_TRUE(opened.file->decode(1).image.isNull());
}

TEST(ScalableFrames, DamagedFilesAndPayloadsGiveTheirReasons)
{
    MifBuilder m;
    Bytes broken = halfRed();
    broken[5] = 0x44;
    m.payloads = {{1, broken}, {1, halfRed()}};
    m.icons = {0, 1};
    const ImageFile::Opened opened = ImageFile::open(toQt(m.build()));
    ASSERT_TRUE(opened.file);
    EXPECT_TRUE(opened.file->frame(0).problem.contains(QStringLiteral("unknown attribute id 68 at byte")))
        << opened.file->frame(0).problem.toStdString();
    EXPECT_TRUE(opened.file->render(0, QSize(8, 8)).image.isNull());
    EXPECT_FALSE(opened.file->render(1, QSize(8, 8)).image.isNull()); // the other icon still draws

    Bytes v3 = m.build();
    v3[4] = 3;
    const ImageFile::Opened refused = ImageFile::open(toQt(v3));
    EXPECT_FALSE(refused.file);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("separate index DLL"))) << refused.error.toStdString();
}

} // namespace
