// The main window on Qt's offscreen platform: start values from the settings file, what a run
// writes back, the menu, the tool bar, activation, closing, and opening a real icon file.
#include "core/pipeline/PipelineController.h"
#include "core/editor/EditorController.h"
#include "core/masks/MaskMaker.h"
#include "core/pipeline/ListingParser.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/MainWindowParts.h"
#include "platform/ErrorBox.h"
#include "tests/support/AnsweredQuestions.h"
#include "ui/ImageArea.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace pixmora {
namespace {

// Answers the file dialogs with prepared names and remembers the filters asked for.
class AnsweringDialogs final : public pixmora::test::AnsweredQuestions
{
public:
    std::deque<QString> answers;
    QStringList filters;

    QString openFileName(const QString &, const QString &filter, const QString &) override { return answer(filter); }
    QString saveFileName(const QString &, const QString &filter, const QString &) override { return answer(filter); }

private:
    QString answer(const QString &filter)
    {
        filters << filter;
        if (answers.empty())
            return QString();
        const QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

QMap<QString, QString> iniValues(const QString &path)
{
    QMap<QString, QString> values;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    bool inSection = false;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('[')))
            inSection = line.trimmed() == QLatin1String("[Pixmora]");
        else if (inSection && line.contains(QLatin1Char('=')))
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return values;
}

const ::testing::Environment *const application = test::registerGuiTestApplication();

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
    }

    void TearDown() override
    {
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
    }

    MainWindow &createWindow()
    {
        window = std::make_unique<MainWindow>();
        ui = test::MainWindowParts(*window);
        auto d = std::make_unique<AnsweringDialogs>();
        dialogs = d.get();
        window->setFileDialogs(std::move(d));
        return *window;
    }

    // Closes and destroys the window as the end of a run does.
    void endRun()
    {
        window->close();
        window.reset();
    }

    QString file(const QString &name) const { return folder.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
    test::MainWindowParts ui;
    AnsweringDialogs *dialogs = nullptr;
    QStringList errors;
};

TEST_F(MainWindowTest, FirstStartIsCentredWithDefaultOptionsAndARunWritesEveryKey)
{
    MainWindow &w = createWindow();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pixmora " PIXMORA_VERSION));
    EXPECT_EQ(w.centralWidget()->size(), QSize(486, 426));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(std::abs(2 * w.x() + w.sizeHint().width() - screen.width()), 1);
    EXPECT_LE(std::abs(2 * w.y() + w.sizeHint().height() - screen.height()), 1);
    EXPECT_EQ(ui.smoothingSlider->value(), 3);
    EXPECT_FALSE(ui.effectTransparencyCheck->isChecked());
    EXPECT_FALSE(w.controller().options().correctedPalette);
    EXPECT_EQ(w.controller().options().graphicEditorNumber, 0);
    EXPECT_TRUE(w.controller().options().graphicEditorPath.isEmpty());
    EXPECT_EQ(w.controller().options().maxDonorSize, 97);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("Settings.ini")))); // reading creates nothing

    w.show();
    w.move(w.x() + 7, w.y() + 5);
    const QPoint place = w.pos();
    QStringList fields;
    for (int n = 1; n <= 5; ++n)
        fields << w.controller().options().paintProgramPaths[static_cast<std::size_t>(n - 1)];
    endRun();

    const QMap<QString, QString> v = iniValues(file(QStringLiteral("Settings.ini")));
    const QStringList keys = {QStringLiteral("X1"),
                              QStringLiteral("Y1"),
                              QStringLiteral("X2"),
                              QStringLiteral("Y2"),
                              QStringLiteral("EffectTransparency"),
                              QStringLiteral("SmoothingEdgesMask"),
                              QStringLiteral("CorrectedPalette"),
                              QStringLiteral("NumberGraphicEditor"),
                              QStringLiteral("GraphicEditorRoad1"),
                              QStringLiteral("GraphicEditorRoad2"),
                              QStringLiteral("GraphicEditorRoad3"),
                              QStringLiteral("GraphicEditorRoad4"),
                              QStringLiteral("GraphicEditorRoad5"),
                              QStringLiteral("EnlargeSmallPictures"),
                              QStringLiteral("Language")};
    EXPECT_EQ(v.size(), keys.size());
    EXPECT_EQ(v.value(QStringLiteral("EnlargeSmallPictures")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("Language")), QStringLiteral("auto"));
    for (const QString &k : keys)
        EXPECT_TRUE(v.contains(k)) << k.toStdString();
    EXPECT_EQ(v.value(QStringLiteral("X1")).toInt(), place.x());
    EXPECT_EQ(v.value(QStringLiteral("Y1")).toInt(), place.y());
    EXPECT_GE(v.value(QStringLiteral("X2")).toInt(), 486);
    EXPECT_GE(v.value(QStringLiteral("Y2")).toInt(), 426);
    EXPECT_EQ(v.value(QStringLiteral("EffectTransparency")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("SmoothingEdgesMask")), QStringLiteral("3"));
    EXPECT_EQ(v.value(QStringLiteral("CorrectedPalette")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("NumberGraphicEditor")), QStringLiteral("0"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(v.value(QStringLiteral("GraphicEditorRoad%1").arg(n)), fields[n - 1]) << n;
}

TEST_F(MainWindowTest, StoredValuesAreRestoredAndChangesWrittenBack)
{
    writeFile(
        QStringLiteral("Settings.ini"),
        "[Pixmora]\nX1=-40\nY1=30\nX2=10\nY2=10\nEffectTransparency=1\nSmoothingEdgesMask=7\n"
        "CorrectedPalette=5\nNumberGraphicEditor=2\nGraphicEditorRoad1=/first\nGraphicEditorRoad2=/usr/bin/my paint\n");
    MainWindow &w = createWindow();
    EXPECT_EQ(w.pos(), QPoint(-40, 30));                   // partly off the screen, kept as saved
    EXPECT_EQ(w.centralWidget()->size(), QSize(486, 426)); // a fixed window keeps its size
    EXPECT_TRUE(ui.effectTransparencyCheck->isChecked());
    EXPECT_EQ(ui.smoothingSlider->value(), 7);
    EXPECT_TRUE(w.controller().options().correctedPalette);
    EXPECT_EQ(w.controller().options().graphicEditorNumber, 2);
    EXPECT_EQ(w.controller().options().graphicEditorPath, QStringLiteral("/usr/bin/my paint"));

    ui.effectTransparencyCheck->setChecked(false);
    ui.smoothingSlider->setValue(0);
    EditorOptions options = w.controller().options();
    EXPECT_FALSE(options.effectTransparency); // the controls report to the controller
    EXPECT_EQ(options.smoothingDepth, 0);
    options.correctedPalette = false;
    options.graphicEditorNumber = 4;
    w.controller().applyOptions(options);
    endRun();

    const QMap<QString, QString> v = iniValues(file(QStringLiteral("Settings.ini")));
    EXPECT_EQ(v.value(QStringLiteral("EffectTransparency")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("SmoothingEdgesMask")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("CorrectedPalette")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("NumberGraphicEditor")), QStringLiteral("4"));
    EXPECT_EQ(v.value(QStringLiteral("X1")), QStringLiteral("-40"));
}

TEST_F(MainWindowTest, APlaceOnNoScreenAtAllFallsBackToTheCentre)
{
    writeFile(QStringLiteral("Settings.ini"), "[Pixmora]\nX1=20000\nY1=20000\n");
    MainWindow &w = createWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(w.frameGeometry().center()));
}

// The save entries follow the document: nothing open saves nothing; the icon save needs an icon
// file whose identity it takes, and says which one when a multi-bitmap file is open.
TEST_F(MainWindowTest, SaveEntriesFollowWhatIsOpenAndTheIconSaveNamesItsIdentity)
{
    MainWindow &w = createWindow();
    w.controller().pipeline().setProgramLookupFolder(testBinDir());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pixmora " PIXMORA_VERSION));
    EXPECT_FALSE(ui.saveIconFileAction->isVisible());
    EXPECT_FALSE(ui.saveIconFileButton->isEnabled());
    EXPECT_FALSE(ui.saveMbmFileAction->isEnabled());
    EXPECT_FALSE(ui.saveMbmFileButton->isEnabled());

    const QString icon = testSharedDir() + QStringLiteral("/corpus/aif/deepakprabhakara__ripplevault__ripplevault.aif");
    QSignalSpy ended(&w.controller().pipeline(), &PipelineController::jobEnded);
    w.controller().files().openFile(icon);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 20000));
    EXPECT_TRUE(ui.saveIconFileAction->isVisible());
    EXPECT_TRUE(ui.saveIconFileButton->isEnabled());
    EXPECT_TRUE(ui.saveMbmFileButton->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ripplevault.aif[*] - Pixmora " PIXMORA_VERSION).replace(
                                   QStringLiteral("ripplevault.aif"), QFileInfo(icon).fileName()));

    // An .mbm opened after it: the icon save stays, naming the icon file it borrows from.
    const QString mbm = file(QStringLiteral("pair.mbm"));
    ASSERT_TRUE(QFile::copy(w.controller().programFolder().file(QStringLiteral("Temp.mbm")), mbm));
    w.controller().files().openFile(mbm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 2; }, 20000));
    EXPECT_TRUE(ui.saveIconFileButton->isEnabled());
    EXPECT_TRUE(ui.saveIconFileButton->toolTip().contains(QFileInfo(icon).fileName()));

    // A refused icon file leaves nothing to borrow from and nothing open.
    writeFile(QStringLiteral("broken.aif"), QByteArray(40, 'x'));
    w.controller().files().openFile(file(QStringLiteral("broken.aif")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() == 3; }, 20000));
    EXPECT_FALSE(ui.saveIconFileAction->isVisible());
    EXPECT_FALSE(ui.saveIconFileButton->isEnabled());
    EXPECT_FALSE(ui.saveMbmFileButton->isEnabled());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pixmora " PIXMORA_VERSION));
}

TEST_F(MainWindowTest, EachToolButtonRunsTheCommandOfItsMenuEntry)
{
    MainWindow &w = createWindow();
    w.controller().pipeline().setProgramLookupFolder(testBinDir());
    w.show();
    // The save entries need an open icon file.
    QSignalSpy ended(&w.controller().pipeline(), &PipelineController::jobEnded);
    w.controller().files().openFile(testSharedDir() + QStringLiteral("/corpus/aif/deepakprabhakara__ripplevault__ripplevault.aif"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 20000));
    const std::pair<QToolButton *, QAction *> pairs[] = {
        {ui.openIconFileButton, ui.openIconFileAction}, {ui.saveIconFileButton, ui.saveIconFileAction},
        {ui.openPictureButton, ui.openPictureAction},   {ui.savePictureButton, ui.savePictureAction},
        {ui.openMaskButton, ui.openMaskAction},         {ui.saveMaskButton, ui.saveMaskAction},
        {ui.openMbmFileButton, ui.openMbmFileAction},   {ui.saveMbmFileButton, ui.saveMbmFileAction},
    };
    // Each asks its own dialog (the filters tell them apart), the same from both places.
    for (const auto &[button, action] : pairs) {
        dialogs->filters.clear();
        action->trigger();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(dialogs->filters.size(), 2) << button->toolTip().toStdString();
        EXPECT_EQ(dialogs->filters[0], dialogs->filters[1]) << button->toolTip().toStdString();
    }
    // The settings button opens the settings entry (its dialog is taken off).
    QObject::disconnect(ui.settingsAction, &QAction::triggered, nullptr, nullptr);
    int runs = 0;
    QObject::connect(ui.settingsAction, &QAction::triggered, [&runs] { ++runs; });
    QTest::mouseClick(ui.settingsButton, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, TheControlsReachTheControllerAndItsAnswersShow)
{
    MainWindow &w = createWindow();
    w.show();
    EditorController &c = w.controller();
    BitmapTable &table = c.document().table();
    table.setRows({{QSize(6, 4), 24, ColourKind::Colour}, {QSize(6, 4), 1, ColourKind::Monochrome}});
    ASSERT_TRUE(QDir().mkpath(c.programFolder().pictureTempFolder()));
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    for (int row : {0, 1})
        ASSERT_TRUE(picture.save(c.programFolder().pictureTempFile(row), "BMP"));
    c.document().replaceLines(listLines(table));
    ASSERT_EQ(ui.bitmapList->count(), 2);

    // The list: the pair shows, with its depth and size.
    ui.bitmapList->setCurrentRow(0);
    EXPECT_EQ(ui.pictureArea->image().convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(ui.depthButtons->checkedId(), static_cast<int>(Depth::Colour24));
    EXPECT_EQ(ui.widthLabel->text(), QStringLiteral("006"));

    // A depth button changes the row and its line.
    QTest::mouseClick(ui.colour12Button, Qt::LeftButton);
    EXPECT_EQ(table.row(0).bitsPerPixel, 12);
    EXPECT_EQ(ui.bitmapList->item(0)->text(), listLine(table.row(0), 0));

    // Transfer and mask buttons.
    QTest::mouseClick(ui.pictureToDonorButton, Qt::LeftButton);
    EXPECT_EQ(c.document().pictures().donorPicture.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(ui.donorPictureArea->image(), c.document().pictures().donorPicture);
    QTest::mouseClick(ui.makeMaskButton, Qt::LeftButton);
    EXPECT_FALSE(c.document().pictures().donorMask.isNull());
    EXPECT_EQ(ui.donorMaskArea->image(), c.document().pictures().donorMask);

    // Options.
    ui.effectTransparencyCheck->setChecked(!c.options().effectTransparency);
    EXPECT_EQ(c.options().effectTransparency, ui.effectTransparencyCheck->isChecked());
    ui.smoothingSlider->setValue(5);
    EXPECT_EQ(c.options().smoothingDepth, 5);
    EXPECT_EQ(ui.smoothingDepthLabel->text(), smoothingDepthText(5));

    // A size step button, pressed and let go.
    QTest::mousePress(ui.widenButton, Qt::LeftButton);
    EXPECT_TRUE(c.sizeStepper().isHeld());
    QTest::mouseRelease(ui.widenButton, Qt::LeftButton);
    EXPECT_FALSE(c.sizeStepper().isHeld());
    EXPECT_EQ(table.row(0).size, QSize(7, 4));
    EXPECT_EQ(ui.widthLabel->text(), QStringLiteral("007"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowTest, TheWidestListLinesFitWithoutScrolling)
{
    MainWindow &w = createWindow();
    w.show();
    BitmapTable &table = w.controller().document().table();
    const BitmapInfo widest[] = {{QSize(176, 208), 32, ColourKind::ColourWithAlpha},
                                 {QSize(176, 208), 24, ColourKind::Colour},
                                 {QSize(176, 208), 8, ColourKind::Monochrome}};
    table.setRows(QVector<BitmapInfo>(12, widest[0]) + QVector<BitmapInfo>{widest[1], widest[2]});
    w.controller().document().replaceLines(listLines(table));
    const QFontMetrics metrics(ui.bitmapList->font());
    for (int i = 0; i < ui.bitmapList->count(); ++i) {
        const QString text = ui.bitmapList->item(i)->text();
        EXPECT_LE(metrics.horizontalAdvance(text), ui.bitmapList->viewport()->width()) << text.toStdString();
    }
}

TEST_F(MainWindowTest, TheDepthBoxShowsElevenWholeButtonsThatOverlapNothing)
{
    MainWindow &w = createWindow();
    w.show();
    ui.depthBox->setTitle(depthGroupCaption(10));
    const QList<QAbstractButton *> buttons = ui.depthButtons->buttons();
    ASSERT_EQ(buttons.size(), DepthChoiceCount);
    const QRect inside = ui.depthBox->contentsRect(); // below the title, within the frame
    const int indicator = w.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, buttons.first());
    for (int id = 1; id <= DepthChoiceCount; ++id) {
        QAbstractButton *button = ui.depthButtons->button(id);
        ASSERT_NE(button, nullptr) << id;
        const std::string caption = button->text().toStdString();
        EXPECT_TRUE(inside.contains(button->geometry())) << caption;
        EXPECT_LE(button->sizeHint().width(), button->width()) << caption; // the caption is not cut
        EXPECT_GE(button->height(), std::max(button->fontMetrics().height(), indicator)) << caption;
        for (int other = id + 1; other <= DepthChoiceCount; ++other)
            EXPECT_FALSE(button->geometry().intersects(ui.depthButtons->button(other)->geometry())) << caption;
    }
    EXPECT_EQ(ui.depthButtons->button(static_cast<int>(Depth::Colour32))->text(), QStringLiteral("Colour 32 Bpp"));
    EXPECT_EQ(ui.depthButtons->button(static_cast<int>(Depth::Colour32Alpha))->text(),
              QStringLiteral("Colour 32 Bpp + alpha"));

    const QRect box = ui.depthBox->geometry();
    const auto *toolBar = w.findChild<QWidget *>(QStringLiteral("toolBar"));
    ASSERT_NE(toolBar, nullptr);
    for (const QWidget *neighbour :
         {static_cast<const QWidget *>(ui.bitmapList), toolBar, static_cast<const QWidget *>(ui.infoPanel)})
        EXPECT_FALSE(box.intersects(neighbour->geometry())) << neighbour->objectName().toStdString();
    EXPECT_LE(box.bottom(), ui.sizeBox->y()); // the boxes below share at most the frame line
    EXPECT_LE(ui.sizeBox->geometry().bottom(), ui.effectTransparencyCheck->parentWidget()->y());
}

TEST_F(MainWindowTest, ActivationRunsOnFirstShowAndWhenADialogOfTheProgramCloses)
{
    MainWindow &w = createWindow();
    int activations = 0;
    QObject::connect(&w.controller(), &EditorController::smoothingCaptionShown, [&activations](const QString &) {
        ++activations;
    });
    ui.depthBox->setTitle(QStringLiteral("left over"));
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 2000));
    EXPECT_TRUE(ui.depthBox->title().isEmpty());

    QDialog dialog(&w);
    QTimer::singleShot(100, &dialog, &QDialog::accept);
    dialog.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 2; }, 2000)) << activations;

    // A message box is no window of the program's own.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pixmora"), QStringLiteral("text"), QMessageBox::Ok, &w);
    QTimer::singleShot(100, &box, &QMessageBox::accept);
    box.exec();
    QTest::qWait(200);
    EXPECT_EQ(activations, 2);
}

TEST_F(MainWindowTest, ClosingRemovesExactlyTheWorkingFiles)
{
    QTemporaryDir outside;
    QFile keepOutside(outside.filePath(QStringLiteral("precious.bmp")));
    ASSERT_TRUE(keepOutside.open(QIODevice::WriteOnly));
    keepOutside.close();

    const QStringList removed = {QStringLiteral("PictureTemp/0.bmp"),
                                 QStringLiteral("PictureTemp/InfoMbmFiles.txt"),
                                 QStringLiteral("PictureTemp/deeper/x.bmp"),
                                 QStringLiteral("Temp.aif"),
                                 QStringLiteral("Temp.mbm"),
                                 QStringLiteral("New.mbm")};
    const QStringList kept = {QStringLiteral("NewAif.aif"), QStringLiteral("bmplistpac.txt"),
                              QStringLiteral("Temp.aif.bak"), QStringLiteral("notes.txt")};
    for (const QString &name : removed + kept)
        writeFile(name);
    MainWindow &w = createWindow();
    w.show();
    ui.exitAction->trigger();
    EXPECT_FALSE(w.isVisible());

    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("PictureTemp"))));
    for (const QString &name : removed)
        EXPECT_FALSE(QFileInfo::exists(file(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(file(name))) << name.toStdString();
    // The working files go once: a second close of the closed window removes nothing.
    writeFile(QStringLiteral("Temp.aif"));
    w.close();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Temp.aif"))));
    QFile::remove(file(QStringLiteral("Temp.aif")));

    // A "PictureTemp" that is a link: the link goes, what it points to stays.
    ASSERT_TRUE(QFile::link(outside.path(), file(QStringLiteral("PictureTemp"))));
    endRun();
    createWindow().close();
    EXPECT_FALSE(QFileInfo(file(QStringLiteral("PictureTemp"))).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(keepOutside.fileName()));
}

// Fields of "W x H @ depth c|m" from the corpus manifest's note of a file.
struct ListedBitmap
{
    QString width, height, depth;
    bool colour;
};

QVector<ListedBitmap> manifestBitmaps(const QString &shared, const QString &fileName)
{
    QFile f(shared + QStringLiteral("/corpus/MANIFEST.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.startsWith(fileName + QLatin1Char('\t')))
            continue;
        const QString bitmaps = line.section(QStringLiteral("bitmaps: "), 1).section(QLatin1Char('|'), 0, 0);
        QVector<ListedBitmap> result;
        static const QRegularExpression item(QStringLiteral("(\\d+)x(\\d+)@(\\d+)([cm])"));
        for (auto it = item.globalMatch(bitmaps); it.hasNext();) {
            const auto m = it.next();
            result.push_back({m.captured(1), m.captured(2), m.captured(3), m.captured(4) == QLatin1String("c")});
        }
        return result;
    }
    return {};
}

QStringList panelLines(MainWindow &w)
{
    return w.findChild<QPlainTextEdit *>(QStringLiteral("infoPanel"))->toPlainText().split(QLatin1Char('\n'));
}

TEST_F(MainWindowTest, OpeningARealIconFileThroughTheMenuFillsTheListAndThePanel)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString shared = testSharedDir();
    const QString name = QStringLiteral("deepakprabhakara__ripplevault__aif_secure.aif");
    const QString source = shared + QStringLiteral("/corpus/aif/") + name;
    ASSERT_TRUE(QFileInfo::exists(source)) << source.toStdString();
    const QVector<ListedBitmap> expected = manifestBitmaps(shared, name);
    ASSERT_FALSE(expected.isEmpty());

    MainWindow &w = createWindow();
    w.controller().pipeline().setProgramLookupFolder(testBinDir());
    w.show();
    w.controller().document().replaceLines({QStringLiteral("line of an earlier file")});

    dialogs->answers.push_back(source);
    ui.openIconFileAction->trigger();
    EXPECT_EQ(dialogs->filters, QStringList{QStringLiteral("Aif (*.aif *.abw *.acw)|*.aif;*.abw;*.acw")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.bitmapList->count() == expected.size(); }, 20000))
        << ui.infoPanel->toPlainText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    static const QRegularExpression lineRule(QStringLiteral("^(\\d+) Bitmap  (\\d+) x (\\d+) *(\\d+) Bpp +(\\S+)$"));
    for (int i = 0; i < expected.size(); ++i) {
        const QString line = ui.bitmapList->item(i)->text();
        const auto m = lineRule.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), i);
        EXPECT_EQ(m.captured(2), expected[i].width) << line.toStdString();
        EXPECT_EQ(m.captured(3), expected[i].height) << line.toStdString();
        EXPECT_EQ(m.captured(4), expected[i].depth) << line.toStdString();
        EXPECT_EQ(m.captured(5) == QLatin1String("Colour"), expected[i].colour) << line.toStdString();
    }
    EXPECT_EQ(panelLines(w),
              (QStringList{QString(), QStringLiteral("Загрузка файла ") + name, QStringLiteral("Запуск Tessaro.exe"),
                           QStringLiteral("Mbm файл создан"), QStringLiteral("Запуск bmconv.exe"),
                           QStringLiteral("Распаковка mbm файла"), QStringLiteral("Распаковка завершена")}));

    // Saving an icon is offered now; cancelling the save dialog does nothing.
    ui.mainMenu->popup(w.mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(ui.saveIconFileAction->isVisible());
    ui.mainMenu->close();
    const QStringList before = panelLines(w);
    ui.saveIconFileAction->trigger();
    EXPECT_EQ(panelLines(w), before);
}

TEST_F(MainWindowTest, ACommandLineFileOfAnotherKindOrMissingIsReported)
{
    MainWindow &w = createWindow();
    writeFile(QStringLiteral("picture.bmp"));
    const QString cases[] = {file(QStringLiteral("picture.bmp")), file(QStringLiteral("absent.aif"))};
    for (const QString &path : cases) {
        errors.clear();
        w.controller().files().openFile(path);
        ASSERT_EQ(errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(errors[0].contains(path));
        EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Temp.aif"))));
    }
}

TEST_F(MainWindowTest, PanelLinesStartingWithALineBreakShowAnEmptyLineFirst)
{
    MainWindow &w = createWindow();
    w.appendPanelLine(QStringLiteral("one"));
    w.appendPanelLine(QStringLiteral("\r\ntwo"));
    w.appendPanelLine(QStringLiteral("\nthree"));
    EXPECT_EQ(
        panelLines(w),
        (QStringList{QStringLiteral("one"), QString(), QStringLiteral("two"), QString(), QStringLiteral("three")}));
}

TEST_F(MainWindowTest, ImageAreasCentreAndShrinkProportionallyButNeverEnlarge)
{
    struct Case
    {
        QSize image;
        QRect painted;
    };
    const Case cases[] = {
        {{20, 10}, {38, 43, 20, 10}}, {{97, 97}, {0, 0, 97, 97}},   {{194, 97}, {0, 24, 97, 48}},
        {{97, 388}, {36, 0, 24, 97}}, {{300, 300}, {0, 0, 97, 97}}, {{1, 1000}, {48, 0, 1, 97}},
    };
    ImageArea area;
    area.resize(97, 97);
    EXPECT_TRUE(area.isEmpty());
    EXPECT_TRUE(area.paintedRect().isEmpty());
    for (const Case &c : cases) {
        QImage image(c.image, QImage::Format_RGB32);
        image.fill(Qt::red);
        area.setImage(image);
        EXPECT_EQ(area.paintedRect(), c.painted) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(area.image().size(), c.image); // the picture itself is kept as it is
    }
    int doubleClicks = 0;
    QObject::connect(&area, &ImageArea::doubleClicked, [&doubleClicks] { ++doubleClicks; });
    QTest::mouseDClick(&area, Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);
    area.clear();
    EXPECT_TRUE(area.isEmpty());
}

} // namespace
} // namespace pixmora
