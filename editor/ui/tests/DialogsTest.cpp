// The settings dialog and the about window, attached to a real main window with its own
// program folder and settings file.
#include "core/roundtrip/PaintProgram.h"
#include "tests/support/AnsweredQuestions.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "core/editor/EditorController.h"
#include "tests/support/MainWindowParts.h"
#include "ui/AboutWindow.h"
#include "ui/PreviewWindow.h"
#include "core/pictures/Preview.h"
#include "tests/support/GuiTestApplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pixmora;

namespace {

// The pointer exists for its initialiser: the registration happens during static initialisation,
// before gtest starts the tests.
const ::testing::Environment *const application = pixmora::test::registerGuiTestApplication();

class AnsweringDialogs final : public pixmora::test::AnsweredQuestions
{
public:
    QString answer;
    int asked = 0;
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        ++asked;
        return answer;
    }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// Gives a test its own program folder and a known PATH. The window is made by start rather than by
// SetUp, so that a test can write the settings file first. The plain pointers and ui refer to
// parts of the current window and are valid until it is destroyed; the next start fills them
// again.
class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath(QStringLiteral("program"));
        QDir(temp.path()).mkpath(QStringLiteral("path"));
        // Set before a window exists, so that the program works in the temporary folder and not in
        // a real one.
        qputenv("PIXMORA_PROGRAM_FOLDER", temp.filePath(QStringLiteral("program")).toLocal8Bit());
        // A paint program of our own on PATH, so the first field's default is known.
        savedPath = qgetenv("PATH");
        paint = temp.filePath(QStringLiteral("path/kolourpaint"));
        QFile exe(paint);
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.close();
        // The file is empty but marked executable, as a search for programs on PATH expects.
        exe.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        // The folder goes in front, so this file wins over a paint program installed on the
        // machine, while the rest of PATH stays usable.
        qputenv("PATH", temp.filePath(QStringLiteral("path")).toLocal8Bit() + ':' + savedPath);
    }

    void TearDown() override
    {
        // The window goes first, while its folder and the changed PATH are still in place.
        form.reset();
        qputenv("PATH", savedPath);
    }

    // Replaces the whole file and supplies the section header, so callers pass just the key lines.
    // It has to run before start to have an effect on the window.
    void writeSettings(const QByteArray &lines)
    {
        QFile f(temp.filePath(QStringLiteral("program/Settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Pixmora]\n" + lines);
    }

    // A file that cannot be opened gives a null string, so a check for a key in it fails as a
    // normal expectation.
    QString settingsText() const
    {
        QFile f(temp.filePath(QStringLiteral("program/Settings.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Can be called again for a further run of the program. The new window is constructed before
    // the assignment destroys the old one, so a test that needs the old one gone first calls
    // form.reset() itself.
    void start()
    {
        form = std::make_unique<MainWindow>();
        auto answering = std::make_unique<AnsweringDialogs>();
        // Taken before the move, after which the window owns the object; the test keeps this
        // pointer to set answers and read the counter.
        dialogs = answering.get();
        form->setFileDialogs(std::move(answering));
        settings = form->findChild<SettingsDialog *>();
        about = form->findChild<AboutWindow *>();
        ui = test::MainWindowParts(*form);
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(about, nullptr);
    }

    // A control of a dialog, found by its object name.
    template <typename Part> static Part *part(QObject *window, const QString &name)
    {
        return window->findChild<Part *>(name);
    }
    QLineEdit *field(int n) const { return part<QLineEdit>(settings, QStringLiteral("GraphicEditor%1").arg(n)); }
    QRadioButton *editorChoice(int n) const
    {
        return part<QRadioButton>(settings, QStringLiteral("EditorChoiceButton%1").arg(n));
    }
    QPushButton *browseButton(int n) const
    {
        return part<QPushButton>(settings, QStringLiteral("BrowseButton%1").arg(n));
    }

    // Shows the dialog as the menu entry does and closes it from inside its modal loop after
    // running `inside`.
    template <typename Inside> void runModal(QAction *action, QDialog *dialog, Inside inside)
    {
        // The timer has to be armed before the trigger, because trigger does not return until the
        // dialog closes. The zero timeout then fires inside the modal loop. Capturing by reference
        // works since this function is still waiting in trigger when the lambda runs.
        bool ran = false;
        QTimer::singleShot(0, dialog, [&] {
            inside();
            ran = true;
            dialog->close();
        });
        action->trigger();
        // Stays false if the action returned without running an event loop, so this also proves
        // that the dialog was modal.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(dialog->isVisible());
    }

    // Without an argument the dialog is opened and closed untouched, which still applies what it
    // shows.
    void openAndClose(const std::function<void()> &inside = [] {}) { runModal(ui.settingsAction, settings, inside); }

    // Declared first and so destroyed last, after the members that depend on the folder.
    QTemporaryDir temp;
    QByteArray savedPath;
    QString paint;
    std::unique_ptr<MainWindow> form;
    AnsweringDialogs *dialogs = nullptr;
    SettingsDialog *settings = nullptr;
    AboutWindow *about = nullptr;
    test::MainWindowParts ui;
};

} // namespace

// Follows three options in a full circle: from the main window and its controller into the dialog,
// and back out when it closes.
TEST_F(DialogsTest, OptionsAreCopiedInOnActivationAndOutOnClose)
{
    start();
    const struct
    {
        bool effect;
        bool palette;
        int smoothing;
    } cases[] = {{true, false, 7}, {false, true, 0}, {true, true, 9}};
    // The cases share one window; each sets all three values itself and so does not depend on what
    // the previous one left behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.smoothing);
        ui.effectTransparencyCheck->setChecked(c.effect);
        // The palette option is set through the controller, by changing a copy of the current
        // options so that the others are kept.
        EditorOptions options = form->controller().options();
        options.correctedPalette = c.palette;
        form->controller().applyOptions(options);
        ui.smoothingSlider->setValue(c.smoothing);
        openAndClose([&] {
            EXPECT_EQ(part<QCheckBox>(settings, QStringLiteral("effectTransparencyCheck"))->isChecked(), c.effect);
            EXPECT_EQ(part<QCheckBox>(settings, QStringLiteral("correctedPaletteCheck"))->isChecked(), c.palette);
            EXPECT_EQ(part<QSlider>(settings, QStringLiteral("smoothingSlider"))->value(), c.smoothing);
            // Flip everything in the dialog: closing must carry it over.
            part<QCheckBox>(settings, QStringLiteral("effectTransparencyCheck"))->setChecked(!c.effect);
            part<QCheckBox>(settings, QStringLiteral("correctedPaletteCheck"))->setChecked(!c.palette);
            // Mirrors the value inside the slider's range of 0 to 9: 7 becomes 2, 0 becomes 9. As
            // 9 is odd, the result differs from the start in every case.
            part<QSlider>(settings, QStringLiteral("smoothingSlider"))->setValue(9 - c.smoothing);
        });
        // Both sides are checked: the controls of the main window and the options held by the
        // controller.
        EXPECT_EQ(ui.effectTransparencyCheck->isChecked(), !c.effect);
        EXPECT_EQ(form->controller().options().correctedPalette, !c.palette);
        EXPECT_EQ(form->controller().options().effectTransparency, !c.effect);
        EXPECT_EQ(form->controller().options().smoothingDepth, 9 - c.smoothing);
        EXPECT_EQ(ui.smoothingSlider->value(), 9 - c.smoothing);
    }
}

TEST_F(DialogsTest, TheTrackBarTextSaysWhetherAndHowFarEdgesAreSmoothed)
{
    start();
    // The two leading spaces belong to the label text and are compared as well.
    const struct
    {
        int position;
        const char *text;
    } cases[] = {{0, "Не сглаживать края маски"}, {1, "  Сглаживаемых краев = 1"}, {9, "  Сглаживаемых краев = 9"}};
    for (const auto &c : cases) {
        // This is the main window's slider; its value reaches the dialog's slider through the
        // options when the dialog is shown.
        ui.smoothingSlider->setValue(c.position);
        openAndClose([&] {
            EXPECT_EQ(part<QLabel>(settings, QStringLiteral("smoothingDepthLabel"))->text(), QString::fromUtf8(c.text));
        });
        // The dialog is closed by now, but its controls live on and the slider's signal still
        // updates the label. Going from 0 to 4, or from 1 or 9 to 0, changes the value each time,
        // without which no signal would come.
        part<QSlider>(settings, QStringLiteral("smoothingSlider"))
            ->setValue(c.position == 0 ? 4 : 0); // and the text follows the bar
        EXPECT_EQ(part<QLabel>(settings, QStringLiteral("smoothingDepthLabel"))->text(),
                  c.position == 0 ? QStringLiteral("  Сглаживаемых краев = 4")
                                  : QStringLiteral("Не сглаживать края маски"));
    }
}

TEST_F(DialogsTest, PathsAndChoiceComeFromTheSettingsFileAndTypedPathsTakeEffectOnClose)
{
    // The second path is present but empty and the fourth key is left out; both must give an empty
    // field.
    writeSettings("NumberGraphicEditor=3\nGraphicEditorRoad1=/p/one\nGraphicEditorRoad2=\n"
                  "GraphicEditorRoad3=/p/three\nGraphicEditorRoad5=/p/five\n");
    start();
    const char *expected[] = {"/p/one", "", "/p/three", "", "/p/five"};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(field(n)->text(), QString::fromUtf8(expected[n - 1])) << n;
        EXPECT_EQ(editorChoice(n)->isChecked(), n == 3) << n;
    }
    EXPECT_EQ(form->controller().options().graphicEditorNumber, 3);
    EXPECT_EQ(form->controller().options().graphicEditorPath, QStringLiteral("/p/three"));

    // Unchanged: everything stays.
    openAndClose();
    EXPECT_EQ(form->controller().options().graphicEditorNumber, 3);
    EXPECT_EQ(form->controller().options().graphicEditorPath, QStringLiteral("/p/three"));

    // Only the text changes here. The choice is still 3, so closing picks up the new text of that
    // field as the path.
    openAndClose([&] { field(3)->setText(QStringLiteral("/typed/paint")); });
    EXPECT_EQ(form->controller().options().graphicEditorPath, QStringLiteral("/typed/paint"));

    // Uses click rather than setChecked, because the dialog records the number on the clicked
    // signal.
    openAndClose([&] { editorChoice(5)->click(); });
    EXPECT_EQ(form->controller().options().graphicEditorNumber, 5);
    EXPECT_EQ(form->controller().options().graphicEditorPath, QStringLiteral("/p/five"));

    // Closing the main window stores the five fields as the dialog shows them.
    form->close();
    // The third field is stored although the fifth is now the chosen one. The line break in the
    // expected text makes the whole value match, not just its beginning.
    const QString text = settingsText();
    EXPECT_TRUE(text.contains(QStringLiteral("GraphicEditorRoad3=/typed/paint\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("GraphicEditorRoad1=/p/one\n")));
}

// Separates the number from the paths: a filled field alone does not select an editor, and a
// chosen number gives a path once the dialog has been closed.
TEST_F(DialogsTest, TheChosenNumberDecidesThePathAndNothingElse)
{
    const struct
    {
        const char *what;
        QByteArray settingsLines;
        QString pathAfterStart;
        int checkedRadio; // 0: none
        bool pathIsFirstFieldAfterClose;
    } cases[] = {
        // First start: the first field shows the usual paint program, but nothing is chosen.
        {"no editor chosen", "", QString(), 0, false},
        {"number out of range", "NumberGraphicEditor=7\nGraphicEditorRoad1=/p/one\n", QString(), 0, false},
        // The first editor chosen but never stored: empty until the dialog was closed once.
        {"first chosen without its path", "NumberGraphicEditor=1\n", QString(), 1, true},
    };
    for (const auto &c : cases) {
        // Names the case in failure messages, as the checks below are the same for all three.
        SCOPED_TRACE(c.what);
        writeSettings(c.settingsLines);
        start();
        EXPECT_EQ(form->controller().options().graphicEditorPath, c.pathAfterStart);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(editorChoice(n)->isChecked(), n == c.checkedRadio) << n;
        // The two cases without a stored first path show the default program there; the
        // out-of-range case has its own path in the file.
        if (c.settingsLines.isEmpty() || c.checkedRadio == 1) {
            EXPECT_EQ(field(1)->text(), defaultPaintProgram());
        }
        // Ties the default to the file made in SetUp, so the comparison above cannot pass with
        // some other program or with an empty path.
        EXPECT_EQ(defaultPaintProgram(), paint);

        // Nothing is edited, so the outcome rests on the number: 0 or 7 leaves the path empty,
        // while 1 takes the text of the first field.
        openAndClose();
        EXPECT_EQ(form->controller().options().graphicEditorPath, c.pathIsFirstFieldAfterClose ? paint : QString());
        // The old window is gone before the next case writes its settings file, so the two runs
        // cannot mix.
        form.reset();
    }
}

TEST_F(DialogsTest, TheBrowseButtonOnlyTakesAnExistingFile)
{
    start();
    // Absolute, and therefore also the expected field text when the same file is answered as a
    // relative path.
    const QString existing = temp.filePath(QStringLiteral("path/kolourpaint"));
    const struct
    {
        const char *what;
        QString answer;
        QString field; // after the click
    } cases[] = {
        {"cancelled", QString(), QStringLiteral("/before")},
        {"missing file", temp.filePath(QStringLiteral("path/nothing")), QStringLiteral("/before")},
        {"a folder", temp.filePath(QStringLiteral("path")), QStringLiteral("/before")},
        {"existing file, given relatively", QDir::current().relativeFilePath(existing), existing},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case, so that a refused answer shows as this text being left alone.
        field(4)->setText(QStringLiteral("/before"));
        dialogs->answer = c.answer;
        // The counter runs on across the cases, so the check compares it with its value just
        // before the click.
        const int asked = dialogs->asked;
        browseButton(4)->click();
        EXPECT_EQ(dialogs->asked, asked + 1);
        EXPECT_EQ(field(4)->text(), c.field);
        EXPECT_EQ(field(3)->text(), QString()); // only its own field
    }
}

TEST_F(DialogsTest, TheLargerDonorSizeHoldsForTheRunOnly)
{
    start();
    EXPECT_EQ(form->controller().options().maxDonorSize, 97);
    // The click switches the button at once, but the option changes when the dialog closes.
    openAndClose([&] { part<QRadioButton>(settings, QStringLiteral("donorLimit208Button"))->click(); });
    EXPECT_EQ(form->controller().options().maxDonorSize, 208);
    // The dialog does not load this option when shown; the button is still checked because the
    // dialog object lives as long as the window.
    openAndClose(
        [&] { EXPECT_TRUE(part<QRadioButton>(settings, QStringLiteral("donorLimit208Button"))->isChecked()); });
    EXPECT_EQ(form->controller().options().maxDonorSize, 208);
    form->close();

    // The size is back at 97 although the first window was closed normally, so the larger one was
    // not carried over in the settings.
    start(); // the next run
    EXPECT_EQ(form->controller().options().maxDonorSize, 97);
    EXPECT_TRUE(part<QRadioButton>(settings, QStringLiteral("donorLimit97Button"))->isChecked());
    // Closing applies the checked button, so this confirms that button and option agree in the new
    // run.
    openAndClose();
    EXPECT_EQ(form->controller().options().maxDonorSize, 97);
}

TEST_F(DialogsTest, EnlargingSmallPicturesIsAnOptionKeptAfterTheOldKeys)
{
    start();
    EXPECT_FALSE(form->controller().options().enlargeSmallPictures);
    QImage small(10, 6, QImage::Format_RGB32);
    small.fill(Qt::red);
    form->controller().document().setPicture(PictureSlot::DonorPicture, small);
    ImageArea *area = ui.donorPictureArea;
    EXPECT_EQ(area->paintedRect().size(), small.size());

    openAndClose([&] { part<QCheckBox>(settings, QStringLiteral("enlargeSmallPicturesCheck"))->setChecked(true); });
    EXPECT_TRUE(form->controller().options().enlargeSmallPictures);
    const int factor = std::min(area->width() / 10, area->height() / 6);
    ASSERT_GT(factor, 1);
    EXPECT_EQ(area->paintedRect().size(), QSize(10 * factor, 6 * factor));
    // A picture larger than the area is still shrunk into it.
    form->controller().document().setPicture(PictureSlot::DonorPicture, QImage(400, 200, QImage::Format_RGB32));
    EXPECT_LE(area->paintedRect().width(), area->width());
    EXPECT_LE(area->paintedRect().height(), area->height());
    form.reset();

    const QStringList keys = settingsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The option follows the old keys in their section; other sections come after it.
    const qsizetype enlarge = keys.indexOf(QStringLiteral("EnlargeSmallPictures=1"));
    ASSERT_GE(enlarge, 0) << settingsText().toStdString();
    EXPECT_LT(keys.indexOf(QStringLiteral("NumberGraphicEditor=0")), enlarge);
    // The language key came later still.
    EXPECT_EQ(keys.indexOf(QStringLiteral("Language=auto")), enlarge + 1);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].startsWith(QLatin1Char('['))) {
            EXPECT_TRUE(i < keys.indexOf(QStringLiteral("NumberGraphicEditor=0")) || i > enlarge)
                << keys[i].toStdString();
        }
    }

    start(); // the next run reads it back
    EXPECT_TRUE(form->controller().options().enlargeSmallPictures);
    openAndClose([&] {
        EXPECT_TRUE(part<QCheckBox>(settings, QStringLiteral("enlargeSmallPicturesCheck"))->isChecked());
        part<QCheckBox>(settings, QStringLiteral("enlargeSmallPicturesCheck"))->setChecked(false);
    });
    form->controller().document().setPicture(PictureSlot::DonorPicture, small);
    EXPECT_EQ(ui.donorPictureArea->paintedRect().size(), small.size());
}

TEST_F(DialogsTest, ThePreviewFollowsThePictureAndEnlargesByTheLargestWholeFactorThatFits)
{
    start();
    QAction *previewAction = form->findChild<QAction *>(QStringLiteral("previewAction"));
    ASSERT_NE(previewAction, nullptr);
    previewAction->trigger();
    auto *preview = form->findChild<PreviewWindow *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    preview->resize(420, 260);

    const struct
    {
        QSize picture;
        int factor;
    } cases[] = {{{10, 10}, 12}, {{24, 16}, 5}, {{40, 40}, 3}, {{120, 20}, 1}, {{300, 30}, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture.width());
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(qRgb(200, 10, 10));
        QImage mask(c.picture, QImage::Format_Grayscale8);
        mask.fill(0);
        mask.setPixel(0, 0, qRgb(255, 255, 255)); // the first pixel transparent
        form->controller().document().setPicture(PictureSlot::Picture, picture);
        form->controller().document().setPicture(PictureSlot::Mask, mask);

        EXPECT_EQ(preview->enlargement(), c.factor);
        const QList<QImage> shown = preview->shownImages();
        ASSERT_EQ(shown.size(), 6);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(shown[i].size(), c.picture);
            EXPECT_EQ(shown[3 + i].size(), c.picture * c.factor);
        }
        // Over the dark background: the transparent pixel is a dark block, the next one the picture.
        const QImage &dark = shown[5];
        const int k = c.factor;
        EXPECT_EQ(dark.pixel(k - 1, k - 1) | 0xff000000u, PreviewDark);
        EXPECT_EQ(dark.pixel(k, k - 1) | 0xff000000u, qRgb(200, 10, 10));
        EXPECT_EQ(shown[4].pixel(0, 0) | 0xff000000u, PreviewLight);
    }
    // A mask left from another pair: the picture is shown opaque, not hidden.
    form->controller().document().setPicture(PictureSlot::Mask, QImage(3, 3, QImage::Format_Grayscale8));
    EXPECT_EQ(preview->shownImages().value(5).pixel(0, 0) | 0xff000000u, qRgb(200, 10, 10));
}

// The offscreen platform may shift a window by its frame margins.
void expectPlacedBelow(const QWidget *window, const QWidget *dialog)
{
    // The tolerance covers the frame margins; the 100 below is the offset at which the settings
    // dialog places itself.
    EXPECT_NEAR(dialog->x(), window->x(), 4);
    EXPECT_NEAR(dialog->y(), window->y() + 100, 4);
}

TEST_F(DialogsTest, TheDialogsOpenBelowTheMainWindowsTopWithItsWidthAndCaption)
{
    const auto expectBelowTheMainWindow = [this](const QWidget *dialog) { expectPlacedBelow(form.get(), dialog); };
    start();
    form->move(40, 30);
    form->setWindowTitle(QStringLiteral("Pixmora test"));
    runModal(ui.settingsAction, settings, [&] {
        EXPECT_TRUE(settings->isModal());
        EXPECT_EQ(settings->windowTitle(), QStringLiteral("Настройки  (Pixmora test)"));
        expectBelowTheMainWindow(settings);
        EXPECT_EQ(settings->width(), form->width());
    });
    runModal(ui.aboutAction, about, [&] {
        EXPECT_EQ(about->windowTitle(), QString(64, QLatin1Char(' ')) + QStringLiteral("О программе"));
        EXPECT_EQ(part<QLabel>(about, QStringLiteral("captionLabel"))->text(), QStringLiteral("Pixmora test"));
        expectBelowTheMainWindow(about);
        EXPECT_EQ(about->width(), form->width());
    });
    // The caption is the title as the window shows it, with the modified mark, not Qt's "[*]".
    for (const bool modified : {true, false}) {
        form->setWindowTitle(QStringLiteral("icon.aif[*] - Pixmora test"));
        form->setWindowModified(modified);
        const QString shown =
            modified ? QStringLiteral("icon.aif* - Pixmora test") : QStringLiteral("icon.aif - Pixmora test");
        runModal(ui.settingsAction, settings,
                 [&] { EXPECT_EQ(settings->windowTitle(), QStringLiteral("Настройки  (%1)").arg(shown)); });
        runModal(ui.aboutAction, about,
                 [&] { EXPECT_EQ(part<QLabel>(about, QStringLiteral("captionLabel"))->text(), shown); });
    }
}

TEST_F(DialogsTest, TheLinkOpensTheHelpPageShippedWithTheProgram)
{
    start();
    QList<QUrl> opened;
    // Replaces the opening of the address, so that no browser starts and the test can see what
    // would have been opened. Returning true reports success.
    about->openUrl = [&](const QUrl &url) {
        opened << url;
        return true;
    };
    // A click is a press and a release at the same point. The events are sent straight to the
    // label, so the window need not be shown.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, {}, {});
    QApplication::sendEvent(part<QLabel>(about, QStringLiteral("helpLinkLabel")), &press);
    QApplication::sendEvent(part<QLabel>(about, QStringLiteral("helpLinkLabel")), &release);
    // sendEvent delivers at once, so the list is complete here. The pair of events must open the
    // page once, not once per event.
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened.front().isLocalFile());

    const QString file = opened.front().toLocalFile();
    // The opened page is a file on disk, compared byte for byte with the resource built into the
    // program.
    QFile page(file), shipped(AboutWindow::helpResource());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray content = page.readAll();
    EXPECT_EQ(content, shipped.readAll());
    // Two empty files would be equal too; the title shows that there is a real page.
    EXPECT_TRUE(content.contains("<title>Pixmora"));
    // Kept where only this user can reach it.
    EXPECT_FALSE(QFileInfo(QFileInfo(file).absolutePath()).permissions()
                 & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup));
}
