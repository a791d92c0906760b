#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/pictures/PngExport.h"

#include "TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "SharedFiles.h"

using namespace pixmora;
using namespace pixmora::test;

namespace {

QImage readBack(const QString &path)
{
    QString error;
    QImage image = readPicture(path, &error);
    EXPECT_FALSE(image.isNull()) << error.toStdString();
    return image;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(ExportAll, OnePngPerPairCountingFromOneAndTheLoneBitmapAsItIs)
{
    const QImage picture1 = numberedPicture(4, 3);
    const QImage mask1 = rampMask(4, 3);
    const QImage picture2 = numberedPicture(2, 5);
    const QImage mask2 = rampMask(2, 5);
    const QImage lone = numberedPicture(3, 3);
    QTemporaryDir dir;

    QStringList reported;
    int lastTotal = 0;
    const ExportAllResult result = exportAllAsPng({picture1, mask1, picture2, mask2, lone}, dir.path(), "icon",
                                                  [&](int done, int total, const QString &name) {
                                                      EXPECT_EQ(done, reported.size() + 1);
                                                      lastTotal = total;
                                                      reported.append(name);
                                                  });
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(reported, QStringList({"icon-1.png", "icon-2.png", "icon-3.png"}));
    EXPECT_EQ(lastTotal, 3);
    EXPECT_EQ(filesIn(dir.path()), reported);
    EXPECT_EQ(result.written,
              QStringList({dir.filePath("icon-1.png"), dir.filePath("icon-2.png"), dir.filePath("icon-3.png")}));

    QString error;
    EXPECT_TRUE(samePixels(joinPair(picture1, mask1, &error), readBack(dir.filePath("icon-1.png"))));
    EXPECT_TRUE(samePixels(joinPair(picture2, mask2, &error), readBack(dir.filePath("icon-2.png"))));
    const QImage loneBack = readBack(dir.filePath("icon-3.png"));
    EXPECT_FALSE(loneBack.hasAlphaChannel());
    EXPECT_TRUE(samePixels(lone, loneBack));
}

TEST(ExportAll, AFailureLeavesNoFileOfTheRunAndOlderFilesAsTheyWere)
{
    QTemporaryDir dir;
    QFile older(dir.filePath("icon-1.png"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    // The second pair's name is taken by a folder, so it cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("icon-2.png"));

    const QImage picture = numberedPicture(3, 3);
    const QImage mask = rampMask(3, 3);
    const ExportAllResult result = exportAllAsPng({picture, mask, picture, mask, picture, mask}, dir.path(), "icon");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains("icon-2.png")) << result.error.toStdString();
    EXPECT_TRUE(result.written.isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList({"icon-1.png"}));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("older"));
}

TEST(ExportAll, AFileThatCannotBePutInPlaceTakesTheFilesPutBeforeItAway)
{
    QTemporaryDir dir;
    const QImage picture = numberedPicture(3, 3);
    const QImage mask = rampMask(3, 3);
    // Once every file is staged, the second name is taken away by a folder.
    const ExportAllResult result = exportAllAsPng({picture, mask, picture, mask, picture}, dir.path(), "icon",
                                                  [&](int done, int total, const QString &) {
                                                      if (done == total) {
                                                          ASSERT_TRUE(QDir(dir.path()).mkdir("icon-2.png"));
                                                      }
                                                  });
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains("icon-2.png")) << result.error.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(", ").toStdString();
}

TEST(ExportAll, BadPairOrNothingToWriteIsRefusedBeforeAnyFile)
{
    QTemporaryDir dir;
    const QImage picture = numberedPicture(3, 3);
    ExportAllResult result = exportAllAsPng({picture, rampMask(3, 3), picture, rampMask(3, 4)}, dir.path(), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.contains("x-2.png")) << result.error.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    result = exportAllAsPng({}, dir.path(), "x");
    EXPECT_FALSE(result.ok());
    result = exportAllAsPng({picture}, dir.filePath("missing-folder"), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

namespace {

bool runTool(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(qEnvironmentVariable("PIXMORA_BIN_DIR") + "/" + program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return false;
    }
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.exitCode() == 0;
}

} // namespace

// A real icon file: its bitmaps taken out by the converters, as the editor's open does, then
// written as one PNG per icon.
TEST(ExportAll, RealIconFile)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    if (qEnvironmentVariableIsEmpty("PIXMORA_BIN_DIR"))
        GTEST_SKIP() << "run through CTest: the converters' folder is not set";
    const QString icon = QString::fromStdString(pixmora::testsupport::sharedDir())
        + "/corpus/aif/deepakprabhakara__ripplevault__aif_uiq_ripplevault.aif";
    ASSERT_TRUE(QFile::exists(icon)) << icon.toStdString();

    QTemporaryDir work;
    ASSERT_TRUE(QFile::copy(icon, work.filePath("R.aif")));
    ASSERT_TRUE(runTool(work.path(), "Tessaro", {"-iR", "-sR"}));
    ASSERT_TRUE(runTool(work.path(), "bmconv", {"-u", "R.mbm", "0.bmp", "1.bmp", "2.bmp", "3.bmp"}));
    QList<QImage> bitmaps;
    for (int i = 0; i < 4; ++i)
        bitmaps.append(readBack(work.filePath(QString::number(i) + ".bmp")));

    QTemporaryDir out;
    const ExportAllResult result = exportAllAsPng(bitmaps, out.path(), "ripplevault");
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(filesIn(out.path()), QStringList({"ripplevault-1.png", "ripplevault-2.png"}));

    const QSize sizes[] = {{32, 32}, {20, 16}};
    for (int pair = 0; pair < 2; ++pair) {
        const QImage png = readBack(out.filePath(pairPngName("ripplevault", pair + 1)));
        ASSERT_EQ(png.size(), sizes[pair]);
        ASSERT_TRUE(png.hasAlphaChannel());
        const QImage &picture = bitmaps[2 * pair];
        const QImage &mask = bitmaps[2 * pair + 1];
        bool opaque = false;
        bool transparent = false;
        for (int y = 0; y < png.height(); ++y) {
            for (int x = 0; x < png.width(); ++x) {
                const QRgb p = png.pixel(x, y);
                ASSERT_EQ(qAlpha(p), 255 - qGray(mask.pixel(x, y))) << pair << ": " << x << "," << y;
                if (qAlpha(p) > 0) {
                    ASSERT_EQ(p & 0xffffffu, picture.pixel(x, y) & 0xffffffu) << pair << ": " << x << "," << y;
                }
                opaque |= qAlpha(p) == 255;
                transparent |= qAlpha(p) == 0;
            }
        }
        EXPECT_TRUE(opaque && transparent) << "a real icon mask has both";
    }
}
