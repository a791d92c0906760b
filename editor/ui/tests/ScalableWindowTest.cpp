// A scalable icon file in the main window on Qt's offscreen platform: opened from the menu and the
// tool bar, the title and the panel say it is read-only, the controls that would change
// it are off, the size buttons draw its vector icons anew, and the preview draws them at every
// whole size that fits.
#include "core/editor/EditorController.h"
#include "core/pictures/Preview.h"
#include "core/pipeline/PipelineController.h"
#include "core/scalable/ScalableIcons.h"
#include "core/scalable/tests/ScalableFixtures.h"
#include "platform/ErrorBox.h"
#include "tests/support/AnsweredQuestions.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/TestPaths.h"
#include "ui/PreviewWindow.h"

#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace pixmora::test {
namespace {

const ::testing::Environment *const application = registerGuiTestApplication();

class OpenAnswers final : public AnsweredQuestions
{
public:
    std::deque<QString> opens;
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        if (opens.empty())
            return {};
        const QString name = opens.front();
        opens.pop_front();
        return name;
    }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

class ScalableWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(files.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        window = std::make_unique<MainWindow>();
        ui = MainWindowParts(*window);
        auto answers = std::make_unique<OpenAnswers>();
        dialogs = answers.get();
        window->setFileDialogs(std::move(answers));
        window->show();
        mif = writeScalableFiles(files, QStringLiteral("icons"));
        ASSERT_FALSE(mif.isEmpty());
    }

    void TearDown() override
    {
        window.reset();
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
    }

    QTemporaryDir folder; // the program folder
    QTemporaryDir files;
    std::unique_ptr<MainWindow> window;
    MainWindowParts ui;
    OpenAnswers *dialogs = nullptr;
    QStringList errors;
    QString mif;
};

TEST_F(ScalableWindowTest, TheWindowSaysTheFileIsReadOnlyAndOffersNothingThatWouldChangeIt)
{
    ASSERT_NE(ui.openMifFileAction, nullptr);
    ASSERT_NE(ui.openMifFileButton, nullptr);
    EXPECT_FALSE(ui.exportIconAsSvgAction->isEnabled());
    dialogs->opens = {mif};
    ui.openMifFileButton->click();

    EXPECT_TRUE(window->shownTitle().startsWith(QStringLiteral("icons.mif (только чтение) - Pixmora ")))
        << window->shownTitle().toStdString();
    EXPECT_TRUE(ui.infoPanel->toPlainText().contains(QStringLiteral("icons.mif открыт только для чтения")));
    ASSERT_EQ(ui.bitmapList->count(), 4);
    EXPECT_TRUE(ui.bitmapList->item(0)->text().startsWith(QStringLiteral("0 SVG  32 x 16")));
    EXPECT_EQ(ui.bitmapList->currentRow(), 0);
    EXPECT_EQ(ui.pictureArea->image().size(), DefaultDrawnSize);
    EXPECT_EQ(ui.maskArea->image().size(), DefaultDrawnSize);
    EXPECT_EQ(ui.widthLabel->text(), QStringLiteral("044"));
    EXPECT_TRUE(ui.colour32Button->isChecked()); // the depth is shown, not offered
    for (QWidget *off : std::initializer_list<QWidget *>{ui.depthBox, ui.donorToPictureButton, ui.donorToMaskButton,
                                                          ui.swapPictureAndMaskButton, ui.saveMbmFileButton})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_FALSE(ui.saveMbmFileAction->isEnabled());
    EXPECT_TRUE(ui.exportIconAsSvgAction->isEnabled());
    EXPECT_TRUE(ui.pictureToDonorButton->isEnabled());
    EXPECT_TRUE(ui.widenButton->isEnabled());

    // A click on a size button draws the icon anew at the size it shows.
    QTest::mouseClick(ui.widenButton, Qt::LeftButton);
    EXPECT_EQ(ui.widthLabel->text(), QStringLiteral("045"));
    EXPECT_EQ(ui.pictureArea->image().size(), QSize(45, 44));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A multi-bitmap file opened next gives the controls back.
    window->controller().pipeline().setProgramLookupFolder(testBinDir());
    dialogs->opens = {files.filePath(QStringLiteral("icons.mbm"))};
    ui.openMbmFileAction->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.infoPanel->toPlainText().contains(QStringLiteral("Распаковка завершена")); },
                                20000))
        << ui.infoPanel->toPlainText().toStdString();
    EXPECT_EQ(window->shownTitle(), QStringLiteral("icons.mbm - Pixmora " PIXMORA_VERSION));
    for (QWidget *on : std::initializer_list<QWidget *>{ui.depthBox, ui.donorToPictureButton, ui.saveMbmFileButton})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_FALSE(ui.exportIconAsSvgAction->isEnabled());
}

TEST_F(ScalableWindowTest, ThePreviewDrawsAVectorIconAtTheLargestWholeSizeThatFitsAndEnlargesABitmap)
{
    dialogs->opens = {mif};
    ui.openMifFileAction->trigger();
    ui.previewAction->trigger();
    auto *preview = window->findChild<PreviewWindow *>();
    ASSERT_NE(preview, nullptr);

    bool pastAWholeFactor = false;
    for (const QSize windowSize : {QSize(420, 260), QSize(500, 330), QSize(640, 300)}) {
        SCOPED_TRACE(windowSize.width());
        preview->resize(windowSize);
        const QList<QImage> shown = preview->shownImages();
        ASSERT_EQ(shown.size(), 6);
        EXPECT_EQ(shown[0].size(), DefaultDrawnSize);
        const QSize enlarged = preview->enlargedSize();
        EXPECT_EQ(shown[3].size(), enlarged);
        // Drawn to fill its cell: never smaller than the whole factor would make it, square as
        // the size box says.
        EXPECT_GE(enlarged.width(), DefaultDrawnSize.width() * preview->enlargement());
        EXPECT_EQ(enlarged.width(), enlarged.height());
        pastAWholeFactor = pastAWholeFactor || enlarged.width() % DefaultDrawnSize.width() != 0;
        // The red half is red, the other half the light background: drawn, not blurred.
        const QImage &light = shown[4];
        EXPECT_EQ(light.pixel(enlarged.width() / 4, enlarged.height() / 2), qRgb(255, 0, 0));
        EXPECT_EQ(light.pixel(3 * enlarged.width() / 4, enlarged.height() / 2), PreviewLight);
    }
    EXPECT_TRUE(pastAWholeFactor);

    // The bitmap icon is enlarged pixel for pixel, as every bitmap is.
    window->controller().selection().choose(2);
    const QList<QImage> shown = preview->shownImages();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[3].size(), QSize(4, 1) * preview->enlargement());
    EXPECT_EQ(preview->enlargedSize(), shown[3].size());
}

} // namespace
} // namespace pixmora::test
