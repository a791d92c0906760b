// Scalable icon files in the editor, without a window: every .mif of the corpus opens, a .mif is
// read-only (nothing changes it, nothing saves over it), a damaged one is refused before anything
// is shown, its vector icons are drawn at the size the size box gives, and the selected icon and
// all icons are exported as PNG, a vector icon as SVG.
#include "core/editor/tests/ControllerFixture.h"
#include "core/scalable/ScalableIcons.h"
#include "core/scalable/tests/ScalableFixtures.h"

#include "core/pipeline/FileOps.h"
#include "tests/support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pixmora::test {
namespace {

class ScalableDocument : public EditorControllerTest
{
protected:
    void SetUp() override
    {
        EditorControllerTest::SetUp();
        QObject::connect(&controller->document(), &IconDocument::sizeShown,
                         [this](int width, int height) { shownSize = QSize(width, height); });
        mif = writeScalableFiles(outside, QStringLiteral("icons"));
        ASSERT_FALSE(mif.isEmpty());
    }

    const IconDocument &document() const { return controller->document(); }
    const Pictures &pictures() const { return controller->document().pictures(); }

    QString mif;
    QSize shownSize;
};

// ---------------------------------------------------------------- the corpus

int coveredPixels(const QImage &mask)
{
    int covered = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            covered += qGray(mask.pixel(x, y)) < 255;
    return covered;
}

struct CorpusMif
{
    QString path;
    int lines; // two per icon: a version 2 file has an icon entry and a mask entry per icon
};

QList<CorpusMif> corpusMifs()
{
    QList<CorpusMif> files;
    QFile manifest(testSharedDir() + QStringLiteral("/corpus/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    static const QRegularExpression header(QStringLiteral("MIF header version (\\d+), array offset \\d+, (\\d+) entries"));
    for (const QByteArray &row : manifest.readAll().split('\n')) {
        const QString line = QString::fromUtf8(row);
        const QString name = line.section(QLatin1Char('\t'), 0, 0);
        const QRegularExpressionMatch match = header.match(line);
        if (!name.endsWith(QStringLiteral(".mif")) || !match.hasMatch())
            continue;
        const int entries = match.captured(2).toInt();
        files.append({testSharedDir() + QStringLiteral("/corpus/mif/") + name,
                      match.captured(1) == QStringLiteral("1") ? 2 * entries : entries});
    }
    return files;
}

TEST_F(ScalableDocument, EveryCorpusFileOpensReadOnlyWithItsFirstIconDrawn)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QList<CorpusMif> files = corpusMifs();
    ASSERT_GE(files.size(), 50);
    for (const CorpusMif &file : files) {
        SCOPED_TRACE(QFileInfo(file.path).fileName().toStdString());
        panel.clear();
        controller->files().openFile(file.path);
        ASSERT_EQ(document().kind(), DocumentKind::ScalableIcons) << panel.join('\n').toStdString();
        EXPECT_TRUE(document().isOpenReadOnly());
        EXPECT_EQ(document().path(), file.path);
        EXPECT_EQ(lines.size(), file.lines);
        EXPECT_EQ(document().selectedLine(), 0);
        EXPECT_FALSE(document().isModified());
        EXPECT_TRUE(panel.filter(QStringLiteral("только для чтения")).size() == 1) << panel.join('\n').toStdString();
        const ScalableIcons &icons = *document().scalableIcons();
        if (!icons.problem(0).isEmpty()) {
            // Icons kept in an .mbm the corpus does not hold: listed, and said why in the panel.
            EXPECT_TRUE(lines[0].endsWith(QStringLiteral("unreadable")));
            EXPECT_TRUE(pictures().picture.isNull());
            EXPECT_FALSE(panel.filter(icons.problem(0)).isEmpty()) << panel.join('\n').toStdString();
            continue;
        }
        ASSERT_TRUE(icons.isVector(0));
        EXPECT_EQ(pictures().picture.size(), DefaultDrawnSize);
        EXPECT_EQ(pictures().mask.size(), DefaultDrawnSize);
        EXPECT_EQ(shownSize, DefaultDrawnSize);
        // The icon covers some of the square, not nothing.
        EXPECT_GT(coveredPixels(pictures().mask), 0);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// ---------------------------------------------------------------- read-only

TEST_F(ScalableDocument, NothingChangesAReadOnlyFileAndEveryRefusalSaysSoInThePanel)
{
    // An icon file opened before lends no identity to a save of the .mif.
    names.opens << ripple();
    ASSERT_TRUE(runJob(&FileCommands::openIconFile)) << errors.join('\n').toStdString();
    ASSERT_TRUE(document().hasIdentity());
    const QString workingPicture = controller->programFolder().pictureTempFile(0);
    const QByteArray workingBefore = [&] {
        QFile f(workingPicture);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(workingBefore.isEmpty());

    controller->files().openFile(mif);
    ASSERT_EQ(document().kind(), DocumentKind::ScalableIcons);
    const QVector<BitmapInfo> rows = document().table().rows();
    const QStringList linesBefore = lines;
    const QImage shown = pictures().picture;
    controller->transfers().pictureToDonor();
    controller->transfers().maskToDonor();
    ASSERT_FALSE(pictures().donorPicture.isNull());

    const QString readOnly = QStringLiteral("icons.mif открыт только для чтения: ");
    const struct
    {
        const char *name;
        std::function<void()> request;
    } requests[] = {
        {"depth", [&] { controller->selection().chooseDepth(Depth::Monochrome1); }},
        {"picture back", [&] { controller->transfers().donorToPicture(); }},
        {"mask back", [&] { controller->transfers().donorToMask(); }},
        {"swap", [&] { controller->transfers().swapPictureAndMask(); }},
        {"paint program", [&] { controller->editDonorPicture(); }},
        {"save as multi-bitmap file", [&] { controller->files().saveMbmFile(); }},
        {"save as icon file", [&] { controller->files().saveIconFile(); }},
        {"size of a bitmap", [&] {
             controller->selection().choose(2);
             EXPECT_FALSE(controller->sizeStepper().press(1));
             controller->sizeStepper().release();
         }},
    };
    names.saves << outside.filePath(QStringLiteral("over.mbm")) << outside.filePath(QStringLiteral("over.aif"));
    for (const auto &r : requests) {
        SCOPED_TRACE(r.name);
        panel.clear();
        r.request();
        ASSERT_EQ(panel.size(), 1) << panel.join('\n').toStdString();
        EXPECT_TRUE(panel[0].startsWith(readOnly)) << panel[0].toStdString();
        EXPECT_FALSE(document().isModified());
        EXPECT_EQ(document().table().rows(), rows);
        EXPECT_EQ(lines, linesBefore);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(names.saves.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("over.mbm"))));
    EXPECT_EQ(controller->pipeline().stage(), PipelineController::Stage::Idle);
    QFile working(workingPicture);
    ASSERT_TRUE(working.open(QIODevice::ReadOnly));
    EXPECT_EQ(working.readAll(), workingBefore);
    controller->selection().choose(0);
    EXPECT_EQ(pictures().picture, shown);
}

TEST_F(ScalableDocument, UnsavedWorkIsAskedAboutBeforeAMifReplacesIt)
{
    openAndEdit();
    names.unsavedAnswer = UnsavedAnswer::Cancel;
    controller->files().openFile(mif);
    EXPECT_EQ(names.unsavedAsked.size(), 1);
    EXPECT_EQ(document().kind(), DocumentKind::IconFile);
    EXPECT_TRUE(document().isModified());

    names.unsavedAnswer = UnsavedAnswer::Discard;
    names.opens << mif;
    controller->files().openMifFile();
    EXPECT_EQ(names.unsavedAsked.size(), 2);
    EXPECT_EQ(document().kind(), DocumentKind::ScalableIcons);
    EXPECT_EQ(document().path(), mif);
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(controller->files().recentFiles().value(0), mif);
}

TEST_F(ScalableDocument, AMifOpenedWhileAnotherFileIsStillConvertingIsTheOneThatStays)
{
    names.opens << ripple();
    controller->files().openIconFile();
    ASSERT_NE(controller->pipeline().stage(), PipelineController::Stage::Idle);
    controller->files().openFile(mif);
    EXPECT_EQ(document().kind(), DocumentKind::ScalableIcons);
    // The icon file's job was abandoned: no stage of it is left to complete.
    EXPECT_EQ(controller->pipeline().stage(), PipelineController::Stage::Idle);
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(ScalableDocument, ADamagedMifIsRefusedBeforeAnythingOfItIsShown)
{
    openAndEdit();
    const QString damaged = outside.filePath(QStringLiteral("broken.mif"));
    ASSERT_TRUE(writeBytes(damaged, vectorAndBitmapMif().left(20)));
    const QStringList linesBefore = lines;
    names.unsavedAnswer = UnsavedAnswer::Discard;
    panel.clear();
    controller->files().openFile(damaged);

    ASSERT_FALSE(panel.isEmpty());
    EXPECT_TRUE(panel.last().contains(QStringLiteral("broken.mif"))) << panel.last().toStdString();
    EXPECT_TRUE(panel.last().contains(QStringLiteral("entry array past the end of the file"))) << panel.last().toStdString();
    // What was open stays, its work too; the refused file is not a recent one.
    EXPECT_EQ(document().kind(), DocumentKind::IconFile);
    EXPECT_EQ(document().path(), ripple());
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(lines, linesBefore);
    EXPECT_FALSE(controller->files().recentFiles().contains(damaged));
}

// ---------------------------------------------------------------- the size box

TEST_F(ScalableDocument, VectorIconsAreDrawnAtTheSizeTheSizeBoxGives)
{
    controller->files().openFile(mif);
    ASSERT_EQ(document().selectedLine(), 0);
    EXPECT_EQ(shownSize, DefaultDrawnSize);
    EXPECT_EQ(pictures().picture.size(), DefaultDrawnSize);

    // Held, only the numbers change; let go, the icon is drawn anew at the new size.
    SizeStepper &size = controller->sizeStepper();
    ASSERT_TRUE(size.press(1));
    EXPECT_EQ(shownSize, QSize(45, 44));
    EXPECT_EQ(pictures().picture.size(), DefaultDrawnSize);
    size.release();
    EXPECT_EQ(pictures().picture.size(), QSize(45, 44));
    EXPECT_EQ(pictures().mask.size(), QSize(45, 44));
    ASSERT_TRUE(size.press(3));
    ASSERT_TRUE(size.repeatStep());
    ASSERT_TRUE(size.repeatStep());
    EXPECT_EQ(shownSize, QSize(45, 47));
    size.release();
    EXPECT_EQ(pictures().picture.size(), QSize(45, 47));
    EXPECT_EQ(document().drawnSize(), QSize(45, 47));
    // The mask row of the icon shows and steps the same size.
    controller->selection().choose(1);
    EXPECT_EQ(shownSize, QSize(45, 47));
    EXPECT_EQ(pictures().mask.size(), QSize(45, 47));

    // A bitmap icon keeps its own size and shows it.
    controller->selection().choose(2);
    EXPECT_EQ(shownSize, QSize(4, 1));
    EXPECT_EQ(pictures().picture.size(), QSize(4, 1));
    // Back on the vector icon, and in the next file, the size chosen stays.
    controller->selection().choose(0);
    EXPECT_EQ(shownSize, QSize(45, 47));
    controller->files().openFile(mif);
    EXPECT_EQ(pictures().picture.size(), QSize(45, 47));
    EXPECT_FALSE(document().isModified());
}

// ---------------------------------------------------------------- exports

TEST_F(ScalableDocument, TheSelectedIconIsExportedAsPngAtItsDrawnSizeAndAsItsSvgText)
{
    controller->files().openFile(mif);
    const QString png = outside.filePath(QStringLiteral("drawn.png"));
    names.saves << png;
    controller->pngExports().exportSelected();
    const QImage written(png);
    ASSERT_EQ(written.size(), DefaultDrawnSize) << errors.join('\n').toStdString();
    EXPECT_EQ(written.pixel(11, 22), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(written.pixel(33, 22)), 0);
    EXPECT_EQ(qAlpha(written.pixel(11, 5)), 0);

    // The name typed without an extension gets ".svg"; an existing file is asked about.
    const QString svg = outside.filePath(QStringLiteral("drawn.svg"));
    ASSERT_TRUE(writeBytes(svg, "older"));
    names.overwrite = false;
    names.saves << outside.filePath(QStringLiteral("drawn"));
    controller->svgExport().exportSelected();
    EXPECT_EQ(names.overwriteAsked, QStringList{svg});
    names.overwrite = true;
    names.saves << outside.filePath(QStringLiteral("drawn"));
    controller->svgExport().exportSelected();
    QFile text(svg);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), HalfRedSvg);

    // A bitmap icon has no SVG text: refused, nothing asked.
    controller->selection().choose(3);
    errors.clear();
    names.titles.clear();
    controller->svgExport().exportSelected();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(names.titles.isEmpty());
}

TEST_F(ScalableDocument, ExportAllWritesEveryIconVectorsAtTheirDrawnSizeBitmapsAtTheirOwn)
{
    controller->files().openFile(mif);
    ASSERT_TRUE(controller->sizeStepper().press(2));
    controller->sizeStepper().release(); // 43 x 44
    names.saves << outside.filePath(QStringLiteral("all.png"));
    controller->pngExports().exportAll();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const QImage vector(outside.filePath(QStringLiteral("all-1.png")));
    EXPECT_EQ(vector.size(), QSize(43, 44));
    const QImage bitmap(outside.filePath(QStringLiteral("all-2.png")));
    ASSERT_EQ(bitmap.size(), QSize(4, 1));
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(qAlpha(bitmap.pixel(x, 0)), 255 - SiblingMaskGreys[x]) << x;
        if (SiblingMaskGreys[x] != 255) {
            EXPECT_EQ(bitmap.pixel(x, 0) & 0xFFFFFF, SiblingPixels[x] & 0xFFFFFF) << x;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("all-3.png"))));

    // Without the .mbm the bitmap icon cannot be had: the run writes nothing.
    QFile::remove(outside.filePath(QStringLiteral("icons.mbm")));
    controller->files().openFile(mif);
    names.saves << outside.filePath(QStringLiteral("none.png"));
    controller->pngExports().exportAll();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("none-1.png"))));
}

} // namespace
} // namespace pixmora::test
