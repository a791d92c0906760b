// The mask commands wired into the main window, on Qt's offscreen platform: the speed buttons
// turn the donor picture into the donor mask with the options the window's controls hold.
#include "masks/MaskCommands.h"
#include "platform/ErrorBox.h"
#include "shell/ImageArea.h"
#include "shell/MainWindow.h"

#include "Grids.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora {
namespace {

using namespace pixmora::test;

const Legend MaskLegend{{'.', grey(255)}, {'#', grey(0)}, {'a', grey(185)},
                        {'b', grey(155)}, {'e', grey(64)}, {'x', grey(10)}};

class MaskCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "masks_window_test";
        static char *argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = new QApplication(argc, argv);
    }

    // Before the exit handlers run: QTest's pointing device goes with the application.
    static void TearDownTestSuite()
    {
        delete application;
        application = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        window = std::make_unique<MainWindow>();
        window->show();
    }

    void TearDown() override
    {
        window->close();
        window.reset();
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }

    static inline QApplication *application = nullptr;
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    QStringList errors;
};

TEST_F(MaskCommandsTest, MaskButtonsTurnDonorPictureIntoDonorMask)
{
    // A white shape with a grey corner on blue: the transparency greys, rings and Nokia outline
    // all show in 7 x 7.
    const Legend colours{{'u', qRgb(0, 0, 255)}, {'w', grey(255)}, {'g', grey(150)}};
    const QImage picture = pictureFromGrid(
        {"uuuuuuu", "uwwwwwu", "uwwwwwu", "uwwwwwu", "uwwwwwu", "uwwwwgu", "uuuuuuu"}, colours);
    struct Case
    {
        const char *name;
        QToolButton *MainWindow::*button;
        int depth;
        bool transparency;
        Grid expected;
    };
    const Case cases[] = {
        {"mask, depth 2",
         &MainWindow::makeMaskButton,
         2,
         false,
         {".......", ".aaaaa.", ".abbba.", ".ab#ba.", ".abbba.", ".aaaaa.", "......."}},
        {"mask, depth 1, transparency",
         &MainWindow::makeMaskButton,
         1,
         true,
         {".......", ".aaaaa.", ".aeeea.", ".aeeea.", ".aeeea.", ".aaaaa.", "......."}},
        // The Nokia mask ignores both options; the white outline stretches beyond white and
        // stays white, the grey corner is the lowest outline level.
        {"nokia",
         &MainWindow::makeNokiaMaskButton,
         2,
         true,
         {".......", ".......", "..###..", "..###..", "..###..", ".....x.", "......."}},
    };
    for (const Case &c : cases) {
        MainWindow &form = *window;
        form.donorPictureArea->setImage(picture);
        form.donorMaskArea->clear();
        form.smoothingSlider->setValue(c.depth);
        form.effectTransparencyCheck->setChecked(c.transparency);
        QTest::mouseClick(form.*c.button, Qt::LeftButton);
        EXPECT_EQ(gridOf(form.donorMaskArea->image(), MaskLegend), joined(c.expected))
            << c.name;
        EXPECT_EQ(form.donorPictureArea->image(), picture) << c.name;
    }
}

TEST_F(MaskCommandsTest, EmptyDonorPictureEmptiesTheDonorMask)
{
    for (QToolButton *button : {window->makeMaskButton, window->makeNokiaMaskButton}) {
        window->donorPictureArea->clear();
        window->donorMaskArea->setImage(QImage(4, 4, QImage::Format_RGB32));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(window->donorMaskArea->isEmpty()) << button->toolTip().toStdString();
    }
}

TEST_F(MaskCommandsTest, SliderCaptionFollowsThePosition)
{
    window->smoothingSlider->setValue(0);
    EXPECT_EQ(window->smoothingDepthLabel->text(), QStringLiteral("Не сглаживать края маски"));
    window->smoothingSlider->setValue(7);
    EXPECT_EQ(window->smoothingDepthLabel->text(), QStringLiteral(" Сглаживаемых краев = 7"));
    // Activation writes the caption afresh, as at start.
    window->smoothingDepthLabel->clear();
    window->onActivated();
    EXPECT_EQ(window->smoothingDepthLabel->text(), QStringLiteral(" Сглаживаемых краев = 7"));
}

} // namespace
} // namespace pixmora
