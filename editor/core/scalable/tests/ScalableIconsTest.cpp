// A scalable icon file as the editor reads it: two rows per icon, vector icons drawn at the size
// asked with their coverage as the mask, bitmap icons from the .mbm beside the file as they are,
// the SVG text of a vector icon, and the files refused before anything is shown.
#include "core/scalable/ScalableIcons.h"
#include "core/scalable/tests/ScalableFixtures.h"

#include <gtest/gtest.h>

namespace pixmora::test {
namespace {

class ScalableIconsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    std::shared_ptr<const ScalableIcons> open(bool withSibling = true)
    {
        const QString path = writeScalableFiles(folder, QStringLiteral("icons"), withSibling);
        const ScalableIcons::Opened opened = ScalableIcons::open(path, Language::English);
        EXPECT_TRUE(opened.icons) << opened.error.toStdString();
        return opened.icons;
    }

    QTemporaryDir folder;
};

TEST_F(ScalableIconsTest, EachIconIsAPictureRowAndAMaskRow)
{
    const auto icons = open();
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->iconCount(), 2);
    EXPECT_TRUE(icons->isVector(0));
    EXPECT_FALSE(icons->isVector(1));

    const QVector<BitmapInfo> rows = icons->rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (BitmapInfo{QSize(32, 16), 32, ColourKind::Colour}));
    EXPECT_EQ(rows[1], (BitmapInfo{QSize(32, 16), 8, ColourKind::Monochrome}));
    EXPECT_EQ(rows[2], (BitmapInfo{QSize(4, 1), 24, ColourKind::Colour}));
    EXPECT_EQ(rows[3], (BitmapInfo{QSize(4, 1), 8, ColourKind::Monochrome}));

    // The vector icon's lines name its format and view box; the bitmap's are a multi-bitmap file's.
    const QStringList lines = icons->lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0 SVG  32 x 16"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("32 Bpp"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1 SVG  32 x 16"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("8 Bpp"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2 Bitmap  4 x 1"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("3 Bitmap  4 x 1"))) << lines[3].toStdString();
}

TEST_F(ScalableIconsTest, AVectorIconIsDrawnFittedIntoTheSizeAskedWithItsCoverageAsMask)
{
    const auto icons = open();
    ASSERT_TRUE(icons);
    for (const QSize size : {QSize(44, 44), QSize(64, 20)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        QString error;
        const PicturePair pair = icons->pair(0, size, &error);
        ASSERT_FALSE(pair.picture.isNull()) << error.toStdString();
        ASSERT_EQ(pair.picture.size(), size);
        ASSERT_EQ(pair.mask.size(), size);
        // The 2:1 view box fitted and centred: red and opaque on the left half of its band.
        const int bandWidth = std::min(size.width(), 2 * size.height());
        const int left = (size.width() - bandWidth) / 2;
        const QPoint red(left + bandWidth / 4, size.height() / 2);
        const QPoint uncovered(left + 3 * bandWidth / 4, size.height() / 2);
        EXPECT_EQ(pair.picture.pixel(red), qRgb(255, 0, 0));
        EXPECT_EQ(qGray(pair.mask.pixel(red)), 0);
        EXPECT_EQ(pair.picture.pixel(uncovered), qRgb(255, 255, 255));
        EXPECT_EQ(qGray(pair.mask.pixel(uncovered)), 255);
    }
    QString error;
    EXPECT_TRUE(icons->pair(0, QSize(0, 44), &error).picture.isNull());
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ScalableIconsTest, ABitmapIconIsTheSiblingsPictureAndMaskAtTheirOwnSize)
{
    const auto icons = open();
    ASSERT_TRUE(icons);
    QString error;
    const PicturePair pair = icons->pair(1, QSize(44, 44), &error);
    ASSERT_FALSE(pair.picture.isNull()) << error.toStdString();
    ASSERT_EQ(pair.picture.size(), QSize(4, 1));
    ASSERT_EQ(pair.mask.size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pair.picture.pixel(x, 0), SiblingPixels[x]) << x;
        EXPECT_EQ(qGray(pair.mask.pixel(x, 0)), SiblingMaskGreys[x]) << x;
    }
}

TEST_F(ScalableIconsTest, TheSvgTextIsThatOfTheVectorIconOnly)
{
    const auto icons = open();
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->svgText(0), HalfRedSvg); // SVG text is stored as it is
    EXPECT_TRUE(icons->svgText(1).isEmpty());
    EXPECT_TRUE(icons->svgText(2).isEmpty());
}

TEST_F(ScalableIconsTest, BitmapIconsWithoutTheirMbmAreListedAsUnreadableAndSayWhy)
{
    const auto icons = open(false);
    ASSERT_TRUE(icons);
    EXPECT_TRUE(icons->problem(0).isEmpty());
    EXPECT_TRUE(icons->problem(1).contains(QStringLiteral("missing"))) << icons->problem(1).toStdString();
    const QStringList lines = icons->lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("unreadable"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("unreadable"))) << lines[3].toStdString();
    QString error;
    EXPECT_TRUE(icons->pair(1, QSize(44, 44), &error).picture.isNull());
    EXPECT_EQ(error, icons->problem(1));
    // The vector icon still draws.
    EXPECT_FALSE(icons->pair(0, QSize(44, 44), &error).picture.isNull());
}

TEST_F(ScalableIconsTest, AFileTheReaderRefusesGivesNoIconsAndItsReasonNamingTheFile)
{
    formats::scalable::testing::MifBuilder third;
    third.version = 3;
    third.payloads = {{1, {HalfRedSvg.begin(), HalfRedSvg.end()}}};
    third.icons = {0};
    const QByteArray whole = vectorAndBitmapMif();
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"empty.mif", QByteArray(), "shorter than its 16-byte header"},
        {"frame.mif", QByteArrayLiteral("<MIFFile 7.00> # a FrameMaker document\n"), "no \"B##4\""},
        {"third.mif", bytesOf(third.build()), "version 3"},
        {"cut.mif", whole.left(20), "entry array past the end"},
        {"block.mif", whole.left(whole.size() - 40), "past the end"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writeBytes(path, c.bytes));
        const ScalableIcons::Opened opened = ScalableIcons::open(path, Language::English);
        EXPECT_FALSE(opened.icons);
        EXPECT_TRUE(opened.error.contains(QString::fromLatin1(c.name))) << opened.error.toStdString();
        EXPECT_TRUE(opened.error.contains(QString::fromLatin1(c.reason))) << opened.error.toStdString();
    }
    const ScalableIcons::Opened missing = ScalableIcons::open(folder.filePath(QStringLiteral("none.mif")), Language::English);
    EXPECT_FALSE(missing.icons);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("none.mif"))) << missing.error.toStdString();
}

} // namespace
} // namespace pixmora::test
