// The editor controller on its own, without a window: a real icon file opened, a bitmap selected,
// a depth changed, pictures moved between the places and the file saved, through the real
// converters.
#include "core/common/FileChooser.h"
#include "core/editor/EditorController.h"
#include "core/pipeline/ListingParser.h"
#include "core/pipeline/PipelineController.h"
#include "core/workspace/PixelTransfer.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora {
namespace {

QString fromEnvironment(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

class NoWindows final : public WindowTitleSource
{
public:
    std::optional<QStringList> topLevelTitles() override { return QStringList(); }
};

class NoProcesses final : public ProcessStarter
{
public:
    Started start(const QString &, const QStringList &, const QString &) override { return {false, 0, "none"}; }
    bool isRunning(qint64) override { return false; }
};

class PreparedNames final : public FileChooser
{
public:
    QStringList opens;
    QStringList saves;
    QString openFileName(const QString &, const QString &) override { return opens.isEmpty() ? QString() : opens.takeFirst(); }
    QString saveFileName(const QString &, const QString &) override { return saves.isEmpty() ? QString() : saves.takeFirst(); }
};

const ::testing::Environment *const application = test::registerTestApplication<QCoreApplication>();

class EditorControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        controller = std::make_unique<EditorController>(ProgramFolder(folder.path()), std::make_unique<NoWindows>(),
                                                        std::make_unique<NoProcesses>());
        controller->setFileChooser(&names);
        controller->pipeline().setProgramLookupFolder(fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR));
        QObject::connect(controller.get(), &EditorController::errorOccurred,
                         [this](const QString &text) { errors << text; });
        QObject::connect(controller.get(), &EditorController::listLinesAdded,
                         [this](const QStringList &added) { lines += added; });
        QObject::connect(controller.get(), &EditorController::listCleared, [this] { lines.clear(); });
        QObject::connect(controller.get(), &EditorController::listLineChanged,
                         [this](int line, const QString &text) { lines[line] = text; });
    }

    // Runs one open or save to its end; true when it succeeded.
    bool runJob(void (EditorController::*command)())
    {
        QSignalSpy ended(&controller->pipeline(), &PipelineController::jobEnded);
        (controller.get()->*command)();
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000) && ended.first().first().toBool();
    }

    QImage workingFile(int row) const
    {
        return QImage(controller->programFolder().pictureTempFile(row)).convertToFormat(QImage::Format_RGB32);
    }

    QString corpusFile(const char *name) const
    {
        return fromEnvironment("PIXMORA_SHARED_DIR", PIXMORA_BUILD_SHARED_DIR) + QStringLiteral("/corpus/aif/")
             + QString::fromUtf8(name);
    }

    QTemporaryDir folder;
    QTemporaryDir outside;
    PreparedNames names;
    std::unique_ptr<EditorController> controller;
    QStringList errors;
    QStringList lines;
};

TEST_F(EditorControllerTest, OpenSelectChangeDepthTransferAndSaveWithTheRealConverters)
{
    const QString source = corpusFile("deepakprabhakara__ripplevault__ripplevault.aif");
    ASSERT_TRUE(QFile::exists(source));
    names.opens << source;
    ASSERT_TRUE(runJob(&EditorController::openIconFile)) << errors.join('\n').toStdString();
    BitmapTable &table = controller->bitmapTable();
    ASSERT_EQ(table.count(), 4);
    ASSERT_EQ(lines, listLines(table));

    // Selecting the mask row shows its pair and the mask's own depth.
    QSignalSpy depths(controller.get(), &EditorController::depthShown);
    controller->chooseBitmap(1);
    EXPECT_EQ(controller->pictures().picture.convertToFormat(QImage::Format_RGB32), workingFile(0));
    EXPECT_EQ(controller->pictures().mask.convertToFormat(QImage::Format_RGB32), workingFile(1));
    ASSERT_FALSE(depths.isEmpty());
    EXPECT_EQ(depths.last().first().value<Depth>(), Depth::Colour12);

    // A new depth for the mask row shows in its list line.
    controller->chooseDepth(Depth::Colour24);
    EXPECT_EQ(table.row(1).bitsPerPixel, 24);
    EXPECT_EQ(lines[1], listLine(table.row(1), 1));

    // The picture to the donor place and, mirrored, back into bitmap 0.
    controller->pictureToDonor();
    const QImage donor = controller->pictures().donorPicture.mirrored(true, false);
    controller->setPicture(PictureSlot::DonorPicture, donor);
    controller->donorToPicture();
    EXPECT_EQ(controller->selection().depthButtonNumber(), static_cast<int>(Depth::Colour24));
    const QImage written = workingFile(0);
    EXPECT_EQ(written, donor.convertToFormat(QImage::Format_RGB32));

    // Saved as an .mbm and opened again: the depth and the pixels come back.
    const QString saved = outside.filePath(QStringLiteral("edited.mbm"));
    names.saves << saved;
    ASSERT_TRUE(runJob(&EditorController::saveMbmFile)) << errors.join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(saved));
    names.opens << saved;
    ASSERT_TRUE(runJob(&EditorController::openMbmFile)) << errors.join('\n').toStdString();
    ASSERT_EQ(table.count(), 4);
    EXPECT_EQ(table.row(1).bitsPerPixel, 24);
    EXPECT_EQ(workingFile(0), written);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(EditorControllerTest, FailuresAreReportedAndTheNextRequestWorks)
{
    // The first pair's working files are gone: reported once, nothing shown.
    BitmapTable &table = controller->bitmapTable();
    table.setRows(QVector<BitmapInfo>(4, BitmapInfo{QSize(8, 8), 24, ColourKind::Colour}));
    ASSERT_TRUE(QDir().mkpath(controller->programFolder().pictureTempFolder()));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int row : {2, 3})
        ASSERT_TRUE(picture.save(controller->programFolder().pictureTempFile(row), "BMP"));
    controller->replaceList(listLines(table));

    controller->chooseBitmap(0);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(controller->pictures().picture.isNull());

    controller->chooseBitmap(3);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(controller->pictures().mask.convertToFormat(QImage::Format_RGB32), picture);

    // A size step on the mask row is written back when the button is let go.
    controller->pressSizeButton(1);
    EXPECT_TRUE(controller->sizeRepeatTimer()->isActive());
    controller->releaseSizeButton();
    EXPECT_FALSE(controller->sizeRepeatTimer()->isActive());
    EXPECT_EQ(workingFile(3).size(), QSize(9, 8));
    EXPECT_EQ(workingFile(2).size(), QSize(8, 8));
    EXPECT_EQ(lines[3], listLine(table.row(3), 3));
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
} // namespace pixmora
