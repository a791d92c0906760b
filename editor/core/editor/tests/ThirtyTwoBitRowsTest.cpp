// 32-bit rows, with and without alpha, through the controller and the real converters: the depth
// they show, their alpha channel kept through saves, a PNG's alpha transferred into them, and
// depth changes into and out of alpha.
#include "core/editor/tests/ControllerFixture.h"
#include "core/pictures/AlphaChannel.h"
#include "core/pipeline/CommandFiles.h"

#include <QFile>
#include <QProcess>

#include <vector>

namespace pixmora {
namespace {

// Row 0 of the fixture, 4 x 3: both ends and the half-transparent levels around 128.
const int fixtureAlphas[3][4] = {{0, 1, 64, 127}, {128, 129, 200, 254}, {255, 17, 90, 255}};

std::vector<int> fixtureAlpha()
{
    std::vector<int> alphas;
    for (const auto &row : fixtureAlphas)
        alphas.insert(alphas.end(), std::begin(row), std::end(row));
    return alphas;
}

QImage alphaImage(const std::vector<int> &alphas, int width)
{
    QImage image(width, static_cast<int>(alphas.size()) / width, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = static_cast<uchar>(alphas[std::size_t(y * width + x)]);
    return image;
}

// Every pixel distinct, and distinct between seeds.
QImage numbered(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 50 + seed * 7, y * 60 + seed * 11, 200 - seed * 30));
    return image;
}

class ThirtyTwoBitRowsTest : public test::EditorControllerTest
{
protected:
    // An .mbm written by the built bmconv: bitmap 0 is 32-bit with alpha (4 x 3), 1 its 8-bit
    // grey mask, 2 32-bit colour and 3 24-bit colour (both 5 x 2).
    QString makeFixture()
    {
        const QString dir = outside.path() + QStringLiteral("/fixture");
        EXPECT_TRUE(QDir().mkpath(dir));
        QImage grey(4, 3, QImage::Format_Grayscale8);
        grey.fill(77);
        EXPECT_TRUE(numbered(4, 3, 0).save(dir + QStringLiteral("/p.bmp"), "BMP"));
        EXPECT_TRUE(alphaBitmap(alphaImage(fixtureAlpha(), 4)).save(dir + QStringLiteral("/p-alpha.bmp"), "BMP"));
        EXPECT_TRUE(alphaBitmap(grey).save(dir + QStringLiteral("/m.bmp"), "BMP"));
        EXPECT_TRUE(numbered(5, 2, 2).save(dir + QStringLiteral("/q.bmp"), "BMP"));
        EXPECT_TRUE(numbered(5, 2, 3).save(dir + QStringLiteral("/r.bmp"), "BMP"));
        QProcess bmconv;
        bmconv.setWorkingDirectory(dir);
        bmconv.start(test::fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR) + QStringLiteral("/bmconv"),
                     {QStringLiteral("fixture.mbm"), QStringLiteral("/c32ap.bmp"), QStringLiteral("/8m.bmp"),
                      QStringLiteral("/c32q.bmp"), QStringLiteral("/c24r.bmp")});
        EXPECT_TRUE(bmconv.waitForFinished(30000));
        EXPECT_EQ(bmconv.exitCode(), 0) << bmconv.readAll().toStdString();
        return dir + QStringLiteral("/fixture.mbm");
    }

    void openFixture()
    {
        names.opens << makeFixture();
        ASSERT_TRUE(runJob(&FileCommands::openMbmFile)) << errors.join('\n').toStdString();
        ASSERT_EQ(controller->document().table().count(), 4);
    }

    void saveAndReopen()
    {
        const QString saved = outside.filePath(QStringLiteral("saved.mbm"));
        names.saves << saved;
        ASSERT_TRUE(runJob(&FileCommands::saveMbmFile)) << errors.join('\n').toStdString();
        names.opens << saved;
        ASSERT_TRUE(runJob(&FileCommands::openMbmFile)) << errors.join('\n').toStdString();
        ASSERT_EQ(controller->document().table().count(), 4);
    }

    // The alpha channel unpacking wrote for a row; empty when it wrote none.
    std::vector<int> alphaOf(int row) const
    {
        const QImage image(controller->programFolder().alphaCompanionFile(row));
        std::vector<int> alphas;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                alphas.push_back(qGray(image.pixel(x, y)));
        return alphas;
    }

    const BitmapInfo &row(int i) { return controller->document().table().row(i); }
};

TEST_F(ThirtyTwoBitRowsTest, EachRowChecksTheButtonOfItsKindAndDepth)
{
    openFixture();
    const struct
    {
        int row;
        BitmapInfo bitmap;
        Depth depth;
    } cases[] = {
        {0, {QSize(4, 3), 32, ColourKind::ColourWithAlpha}, Depth::Colour32Alpha},
        {1, {QSize(4, 3), 8, ColourKind::Monochrome}, Depth::Monochrome8},
        {2, {QSize(5, 2), 32, ColourKind::Colour}, Depth::Colour32},
        {3, {QSize(5, 2), 24, ColourKind::Colour}, Depth::Colour24},
        {0, {QSize(4, 3), 32, ColourKind::ColourWithAlpha}, Depth::Colour32Alpha},
    };
    for (const auto &c : cases) {
        controller->selection().choose(c.row);
        EXPECT_EQ(controller->selection().checkedDepth(), static_cast<int>(c.depth)) << c.row;
        EXPECT_EQ(row(c.row), c.bitmap) << c.row;
        EXPECT_FALSE(controller->document().table().isChanged(c.row)) << c.row; // looking changes nothing
    }
    EXPECT_EQ(alphaOf(0), fixtureAlpha());
    EXPECT_TRUE(alphaOf(2).empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ThirtyTwoBitRowsTest, AnAlphaRowKeepsItsAlphaThroughSavesAlsoWithNewColours)
{
    openFixture();
    saveAndReopen();
    EXPECT_EQ(row(0), (BitmapInfo{QSize(4, 3), 32, ColourKind::ColourWithAlpha}));
    EXPECT_EQ(alphaOf(0), fixtureAlpha());

    // New colours from a donor without alpha: the row is packed anew, its alpha as it was.
    controller->selection().choose(0);
    controller->transfers().pictureToDonor();
    const QImage mirrored = controller->document().pictures().donorPicture.mirrored(true, false);
    controller->document().setPicture(PictureSlot::DonorPicture, mirrored);
    controller->transfers().donorToPicture();
    ASSERT_TRUE(controller->document().table().isChanged(0));
    saveAndReopen();
    EXPECT_EQ(row(0), (BitmapInfo{QSize(4, 3), 32, ColourKind::ColourWithAlpha}));
    EXPECT_EQ(alphaOf(0), fixtureAlpha());
    EXPECT_EQ(workingFile(0), mirrored.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ThirtyTwoBitRowsTest, APngsAlphaGoesIntoAnAlphaRowScaledLikeItsColours)
{
    openFixture();
    // 8 x 6 into the 4 x 3 row: row pixel (x, y) takes the picture's (2x, 2y).
    QImage png(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            png.setPixel(x, y, qRgba(30 * x, 40 * y, 99, (x + 8 * y) % 3 == 0 ? 128 : 255 - 5 * (x + 8 * y)));
    const QString path = outside.filePath(QStringLiteral("half.png"));
    ASSERT_TRUE(png.save(path, "PNG"));
    names.opens << path;
    controller->transfers().openDonorPicture();
    // The mask still comes from the alpha, as for any pair.
    EXPECT_EQ(qGray(controller->document().pictures().donorMask.pixel(0, 0)), 255 - 128);

    controller->selection().choose(0);
    controller->transfers().donorToPicture();
    saveAndReopen();
    std::vector<int> expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expected.push_back(qAlpha(png.pixel(2 * x, 2 * y)));
    EXPECT_EQ(alphaOf(0), expected);
    const QImage colours = workingFile(0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(colours.pixel(x, y), png.pixel(2 * x, 2 * y) | 0xff000000u) << x << "," << y;
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ThirtyTwoBitRowsTest, DepthChangesIntoAndOutOfAlphaSaveAsChosen)
{
    openFixture();
    const struct
    {
        int row;
        Depth depth;
        BitmapInfo saved;
        std::vector<int> alpha;
    } cases[] = {
        // Without alpha before: an opaque one.
        {3, Depth::Colour32Alpha, {QSize(5, 2), 32, ColourKind::ColourWithAlpha}, std::vector<int>(10, 255)},
        {2, Depth::Colour32Alpha, {QSize(5, 2), 32, ColourKind::ColourWithAlpha}, std::vector<int>(10, 255)},
        // Down to 24 bits the alpha goes.
        {0, Depth::Colour24, {QSize(4, 3), 24, ColourKind::Colour}, {}},
    };
    std::vector<QImage> colours;
    for (const auto &c : cases) {
        controller->selection().choose(c.row);
        controller->selection().chooseDepth(c.depth);
        colours.push_back(workingFile(c.row));
    }
    saveAndReopen();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        EXPECT_EQ(row(c.row), c.saved) << c.row;
        EXPECT_EQ(alphaOf(c.row), c.alpha) << c.row;
        EXPECT_EQ(workingFile(c.row), colours[i]) << c.row;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ThirtyTwoBitRowsTest, TheAlphaFollowsASizeChangeAndASwap)
{
    openFixture();
    controller->selection().choose(0);
    controller->sizeStepper().press(1); // one pixel wider
    controller->sizeStepper().release();
    saveAndReopen();
    ASSERT_EQ(row(0).size, QSize(5, 3));
    std::vector<int> stretched;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            stretched.push_back(fixtureAlphas[y][x * 4 / 5]);
    EXPECT_EQ(alphaOf(0), stretched);

    // The picture goes to the mask row with its alpha; the grey mask has none.
    controller->selection().choose(0);
    controller->transfers().swapPictureAndMask();
    saveAndReopen();
    EXPECT_EQ(row(1), (BitmapInfo{QSize(5, 3), 32, ColourKind::ColourWithAlpha}));
    EXPECT_EQ(row(0), (BitmapInfo{QSize(4, 3), 8, ColourKind::Monochrome}));
    EXPECT_EQ(alphaOf(1), stretched);
    EXPECT_TRUE(alphaOf(0).empty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace pixmora
