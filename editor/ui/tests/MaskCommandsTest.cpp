// The mask commands wired into the main window, on Qt's offscreen platform: the speed buttons
// turn the donor picture into the donor mask with the options the window's controls hold.
#include "core/editor/EditorController.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/MainWindowParts.h"
#include "platform/ErrorBox.h"
#include "ui/ImageArea.h"
#include "ui/MainWindow.h"

#include "tests/support/Grids.h"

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

const Legend MaskLegend{{'.', grey(255)}, {'#', grey(0)},  {'a', grey(185)},
                        {'b', grey(155)}, {'e', grey(64)}, {'x', grey(10)}};

const ::testing::Environment *const application = registerGuiTestApplication();

class MaskCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        window = std::make_unique<MainWindow>();
        window->show();
        ui = test::MainWindowParts(*window);
    }

    void TearDown() override
    {
        window->close();
        window.reset();
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    test::MainWindowParts ui;
    QStringList errors;
};

TEST_F(MaskCommandsTest, MaskButtonsTurnDonorPictureIntoDonorMask)
{
    // A white shape with a grey corner on blue: the transparency greys, rings and Nokia outline
    // all show in 7 x 7.
    const Legend colours{{'u', qRgb(0, 0, 255)}, {'w', grey(255)}, {'g', grey(150)}};
    const QImage picture =
        pictureFromGrid({"uuuuuuu", "uwwwwwu", "uwwwwwu", "uwwwwwu", "uwwwwwu", "uwwwwgu", "uuuuuuu"}, colours);
    struct Case
    {
        const char *name;
        QToolButton *test::MainWindowParts::*button;
        int depth;
        bool transparency;
        Grid expected;
    };
    const Case cases[] = {
        {"mask, depth 2",
         &test::MainWindowParts::makeMaskButton,
         2,
         false,
         {".......", ".aaaaa.", ".abbba.", ".ab#ba.", ".abbba.", ".aaaaa.", "......."}},
        {"mask, depth 1, transparency",
         &test::MainWindowParts::makeMaskButton,
         1,
         true,
         {".......", ".aaaaa.", ".aeeea.", ".aeeea.", ".aeeea.", ".aaaaa.", "......."}},
        // The Nokia mask ignores both options; the white outline stretches beyond white and
        // stays white, the grey corner is the lowest outline level.
        {"nokia",
         &test::MainWindowParts::makeNokiaMaskButton,
         2,
         true,
         {".......", ".......", "..###..", "..###..", "..###..", ".....x.", "......."}},
    };
    for (const Case &c : cases) {
        MainWindow &form = *window;
        form.controller().document().setPicture(PictureSlot::DonorPicture, picture);
        form.controller().document().setPicture(PictureSlot::DonorMask, QImage());
        ui.smoothingSlider->setValue(c.depth);
        ui.effectTransparencyCheck->setChecked(c.transparency);
        QTest::mouseClick(ui.*c.button, Qt::LeftButton);
        EXPECT_EQ(gridOf(ui.donorMaskArea->image(), MaskLegend), joined(c.expected)) << c.name;
        EXPECT_EQ(ui.donorPictureArea->image(), picture) << c.name;
    }
}

TEST_F(MaskCommandsTest, EmptyDonorPictureEmptiesTheDonorMask)
{
    for (QToolButton *button : {ui.makeMaskButton, ui.makeNokiaMaskButton}) {
        window->controller().document().setPicture(PictureSlot::DonorPicture, QImage());
        window->controller().document().setPicture(PictureSlot::DonorMask, QImage(4, 4, QImage::Format_RGB32));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(ui.donorMaskArea->isEmpty()) << button->toolTip().toStdString();
    }
}

TEST_F(MaskCommandsTest, SliderCaptionFollowsThePosition)
{
    ui.smoothingSlider->setValue(0);
    EXPECT_EQ(ui.smoothingDepthLabel->text(), QStringLiteral("Не сглаживать края маски"));
    ui.smoothingSlider->setValue(7);
    EXPECT_EQ(ui.smoothingDepthLabel->text(), QStringLiteral(" Сглаживаемых краев = 7"));
    // Activation writes the caption afresh, as at start.
    ui.smoothingDepthLabel->clear();
    window->onActivated();
    EXPECT_EQ(ui.smoothingDepthLabel->text(), QStringLiteral(" Сглаживаемых краев = 7"));
}

} // namespace
} // namespace pixmora
