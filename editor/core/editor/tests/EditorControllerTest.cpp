// The editor controller on its own, without a window: a real icon file opened, a bitmap selected,
// a depth changed, pictures moved between the places and the file saved, through the real
// converters.
#include "core/editor/tests/ControllerFixture.h"
#include "core/pipeline/ListingParser.h"
#include "core/pictures/PictureFiles.h"

#include <QDir>
#include <QTimer>

namespace pixmora {
namespace {

using test::EditorControllerTest;

TEST_F(EditorControllerTest, OpenSelectChangeDepthTransferAndSaveWithTheRealConverters)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString source = corpusFile("deepakprabhakara__ripplevault__ripplevault.aif");
    ASSERT_TRUE(QFile::exists(source));
    names.opens << source;
    ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << errors.join('\n').toStdString();
    BitmapTable &table = controller->document().table();
    ASSERT_EQ(table.count(), 4);
    ASSERT_EQ(lines, listLines(table));

    // Selecting the mask row shows its pair and the mask's own depth.
    controller->selection().choose(1);
    EXPECT_EQ(controller->document().pictures().picture.convertToFormat(QImage::Format_RGB32), workingFile(0));
    EXPECT_EQ(controller->document().pictures().mask.convertToFormat(QImage::Format_RGB32), workingFile(1));
    EXPECT_EQ(controller->document().shownDepth(), static_cast<int>(Depth::Colour12));

    // A new depth for the mask row shows in its list line.
    controller->selection().chooseDepth(Depth::Colour24);
    EXPECT_EQ(table.row(1).bitsPerPixel, 24);
    EXPECT_EQ(lines[1], listLine(table.row(1), 1));

    // The picture to the donor place and, mirrored, back into bitmap 0.
    controller->transfers().pictureToDonor();
    const QImage donor = controller->document().pictures().donorPicture.mirrored(true, false);
    controller->document().setPicture(PictureSlot::DonorPicture, donor);
    controller->transfers().donorToPicture();
    // The selection moved to bitmap 0: its own depth is checked, the mask's stays the mask's.
    EXPECT_EQ(controller->selection().depthButtonNumber(), static_cast<int>(Depth::Colour12));
    EXPECT_EQ(table.row(0).bitsPerPixel, 12);
    EXPECT_EQ(table.row(1).bitsPerPixel, 24);
    const QImage written = workingFile(0);
    EXPECT_EQ(written, donor.convertToFormat(QImage::Format_RGB32));

    // Saved as an .mbm and opened again: the depth and the pixels come back.
    const QString saved = outside.filePath(QStringLiteral("edited.mbm"));
    names.saves << saved;
    ASSERT_TRUE(runJob(&FileCommands::saveMbmFile)) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(saved));
    names.opens << saved;
    ASSERT_TRUE(runJob(&FileCommands::openMbmFile)) << errors.join('\n').toStdString();
    ASSERT_EQ(table.count(), 4);
    EXPECT_EQ(table.row(1).bitsPerPixel, 24);
    EXPECT_EQ(workingFile(0), written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(EditorControllerTest, FailuresAreReportedAndTheNextRequestWorks)
{
    // The first pair's working files are gone: reported once, nothing shown.
    BitmapTable &table = controller->document().table();
    table.setRows(QVector<BitmapInfo>(4, BitmapInfo{QSize(8, 8), 24, ColourKind::Colour}));
    ASSERT_TRUE(QDir().mkpath(controller->programFolder().pictureTempFolder()));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int row : {2, 3})
        ASSERT_TRUE(picture.save(controller->programFolder().pictureTempFile(row), "BMP"));
    controller->document().replaceLines(listLines(table));

    controller->selection().choose(0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(controller->document().pictures().picture.isNull());

    controller->selection().choose(3);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(controller->document().pictures().mask.convertToFormat(QImage::Format_RGB32), picture);

    // A size step on the mask row is written back when the button is let go.
    controller->sizeStepper().press(1);
    EXPECT_TRUE(controller->sizeStepper().isHeld());
    controller->sizeStepper().release();
    EXPECT_FALSE(controller->sizeStepper().isHeld());
    EXPECT_EQ(workingFile(3).size(), QSize(9, 8));
    EXPECT_EQ(workingFile(2).size(), QSize(8, 8));
    EXPECT_EQ(lines[3], listLine(table.row(3), 3));
    EXPECT_EQ(errors.size(), 1);
}

// Only the rows whose pixels, depth or size the user changed are packed anew on a save.
TEST_F(EditorControllerTest, EachChangeMarksOnlyItsOwnRow)
{
    BitmapTable &table = controller->document().table();
    table.setRows(QVector<BitmapInfo>(4, BitmapInfo{QSize(8, 8), 24, ColourKind::Colour}));
    ASSERT_TRUE(QDir().mkpath(controller->programFolder().pictureTempFolder()));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int row = 0; row < 4; ++row)
        ASSERT_TRUE(picture.save(controller->programFolder().pictureTempFile(row), "BMP"));
    controller->document().replaceLines(listLines(table));
    const auto changedRows = [&] {
        QList<int> rows;
        for (int row = 0; row < table.count(); ++row)
            if (table.isChanged(row))
                rows << row;
        return rows;
    };

    // Looking and choosing the depth a bitmap already has change nothing.
    controller->selection().choose(0);
    controller->selection().choose(1);
    controller->selection().chooseDepth(Depth::Colour24);
    EXPECT_EQ(changedRows(), QList<int>());

    controller->selection().chooseDepth(Depth::Colour12);
    EXPECT_EQ(changedRows(), QList<int>({1}));

    controller->selection().choose(3);
    controller->sizeStepper().press(1);
    controller->sizeStepper().release();
    EXPECT_EQ(changedRows(), QList<int>({1, 3}));

    QImage donor(8, 8, QImage::Format_RGB32);
    donor.fill(Qt::blue);
    controller->selection().choose(2);
    controller->document().setPicture(PictureSlot::DonorPicture, donor);
    controller->transfers().donorToPicture();
    EXPECT_EQ(changedRows(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
}

// ---------------------------------------------------------------- picture formats

// 3 x 2: opaque red, half transparent green, fully transparent blue; opaque white, a quarter
// transparent black, opaque grey.
QImage alphaFixture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 255, 0));
    image.setPixel(0, 1, qRgba(255, 255, 255, 255));
    image.setPixel(1, 1, qRgba(0, 0, 0, 192));
    image.setPixel(2, 1, qRgba(100, 100, 100, 255));
    return image;
}

std::vector<int> greys(const QImage &image)
{
    std::vector<int> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result.push_back(qGray(image.pixel(x, y)));
    return result;
}

std::vector<QRgb> colours(const QImage &image)
{
    std::vector<QRgb> result;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            result.push_back(image.pixel(x, y) | 0xff000000u);
    return result;
}

TEST_F(EditorControllerTest, PngWithAlphaFillsTheDonorPictureAndMaskAndTheMaskDepthFollowsItsGreys)
{
    const QString png = outside.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(alphaFixture().save(png, "PNG"));
    names.opens << png;
    controller->transfers().openDonorPicture();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const std::vector<QRgb> expectedPicture{qRgb(255, 0, 0),     qRgb(0, 255, 0), qRgb(255, 255, 255),
                                            qRgb(255, 255, 255), qRgb(0, 0, 0),   qRgb(100, 100, 100)};
    EXPECT_EQ(colours(controller->document().pictures().donorPicture), expectedPicture);
    EXPECT_EQ(greys(controller->document().pictures().donorMask), (std::vector<int>{0, 127, 255, 0, 63, 0}));

    // Transferred into a pair, the grey mask gets the grey depth; a black and white one one bit.
    BitmapTable &table = controller->document().table();
    table.setRows(QVector<BitmapInfo>(2, BitmapInfo{QSize(3, 2), 24, ColourKind::Colour}));
    ASSERT_TRUE(QDir().mkpath(controller->programFolder().pictureTempFolder()));
    QImage blank(3, 2, QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (int row : {0, 1})
        ASSERT_TRUE(blank.save(controller->programFolder().pictureTempFile(row), "BMP"));
    controller->document().replaceLines(listLines(table));
    controller->selection().choose(0);
    controller->transfers().donorToMask();
    EXPECT_EQ(table.row(1).bitsPerPixel, 4);
    EXPECT_EQ(greys(workingFile(1)), (std::vector<int>{0, 127, 255, 0, 63, 0}));

    QImage twoLevels(3, 2, QImage::Format_ARGB32);
    twoLevels.fill(qRgba(10, 20, 30, 255));
    twoLevels.setPixel(1, 1, qRgba(0, 0, 0, 0));
    ASSERT_TRUE(twoLevels.save(png, "PNG"));
    names.opens << png;
    controller->transfers().openDonorPicture();
    controller->selection().choose(0);
    controller->transfers().donorToMask();
    EXPECT_EQ(table.row(1).bitsPerPixel, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(EditorControllerTest, APairExportedAsPngComesBackAsTheSamePair)
{
    BitmapTable &table = controller->document().table();
    table.setRows(QVector<BitmapInfo>(2, BitmapInfo{QSize(5, 4), 24, ColourKind::Colour}));
    ASSERT_TRUE(QDir().mkpath(controller->programFolder().pictureTempFolder()));
    QImage picture(5, 4, QImage::Format_RGB32);
    QImage mask(5, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            picture.setPixel(x, y, qRgb(40 * x, 60 * y, 7 * x + y));
            const int grey = (x + y) % 3 == 0 ? 255 : 60 * y;
            mask.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    ASSERT_TRUE(picture.save(controller->programFolder().pictureTempFile(0), "BMP"));
    ASSERT_TRUE(mask.save(controller->programFolder().pictureTempFile(1), "BMP"));
    controller->document().replaceLines(listLines(table));
    controller->selection().choose(0);

    const QString png = outside.filePath(QStringLiteral("pair"));
    names.saves << png;
    controller->pngExports().exportSelected();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(png + QStringLiteral(".png")));

    names.opens << png + QStringLiteral(".png");
    controller->transfers().openDonorPicture();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(greys(controller->document().pictures().donorMask), greys(mask));
    // Fully transparent pixels come back white; every other keeps its colour.
    QImage expected = picture;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            if (qGray(mask.pixel(x, y)) == 255)
                expected.setPixel(x, y, qRgb(255, 255, 255));
    EXPECT_EQ(colours(controller->document().pictures().donorPicture), colours(expected));

    // The donor picture saved as PNG is read back unchanged.
    const QString donorPng = outside.filePath(QStringLiteral("donor.PNG"));
    names.saves << donorPng;
    controller->transfers().saveDonorPicture();
    EXPECT_EQ(colours(QImage(donorPng)), colours(expected));
}

TEST_F(EditorControllerTest, ExportAllWritesOnePngPerPairOfARealIconFile)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString source = corpusFile("deepakprabhakara__ripplevault__ripplevault.aif");
    ASSERT_TRUE(QFile::exists(source));
    names.opens << source;
    ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << errors.join('\n').toStdString();
    const BitmapTable &table = controller->document().table();
    ASSERT_EQ(table.count(), 4);

    panel.clear();
    names.saves << outside.filePath(QStringLiteral("ripple.png"));
    controller->pngExports().exportAll();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files).size(), 2);
    for (int pair = 0; pair < 2; ++pair) {
        const QImage written(outside.filePath(QStringLiteral("ripple-%1.png").arg(pair + 1)));
        ASSERT_FALSE(written.isNull()) << pair;
        EXPECT_EQ(written.size(), table.row(2 * pair).size);
        const QImage picture = workingFile(2 * pair);
        const QImage mask = workingFile(2 * pair + 1);
        for (int y = 0; y < written.height(); ++y) {
            for (int x = 0; x < written.width(); ++x) {
                ASSERT_EQ(qAlpha(written.pixel(x, y)), 255 - qGray(mask.pixel(x, y))) << pair << " " << x << "," << y;
                if (qAlpha(written.pixel(x, y)) == 255) {
                    ASSERT_EQ(written.pixel(x, y), picture.pixel(x, y)) << pair << " " << x << "," << y;
                }
            }
        }
    }
    EXPECT_TRUE(panel.filter(QStringLiteral("ripple-2.png")).size() >= 1) << panel.join('\n').toStdString();
}

TEST_F(EditorControllerTest, ADamagedPictureIsReportedAndChangesNothing)
{
    QImage donor(4, 4, QImage::Format_RGB32);
    donor.fill(Qt::blue);
    controller->document().setPicture(PictureSlot::DonorPicture, donor);
    controller->document().setPicture(PictureSlot::DonorMask, donor);

    const QString damaged = outside.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'));
    file.close();
    names.opens << damaged;
    controller->transfers().openDonorPicture();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("damaged.png"))) << errors.first().toStdString();
    EXPECT_EQ(controller->document().pictures().donorPicture, donor);
    EXPECT_EQ(controller->document().pictures().donorMask, donor);
}

} // namespace
} // namespace pixmora
