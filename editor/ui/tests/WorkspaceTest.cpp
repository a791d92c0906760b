// The workspace handlers on the real main window, offscreen: selection, depth buttons, transfers,
// swap, BMP import and export, size change.
#include "core/pipeline/ListingParser.h"
#include "core/pipeline/PipelineController.h"
#include "core/pictures/PictureFiles.h"
#include "core/workspace/WorkspaceRules.h"
#include "platform/ErrorBox.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/AnsweredQuestions.h"
#include "core/editor/EditorController.h"
#include "tests/support/MainWindowParts.h"
#include "tests/support/Listings.h"
#include "ui/ImageArea.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "SharedFiles.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pixmora {
namespace {

class FakeDialogs final : public pixmora::test::AnsweredQuestions
{
public:
    QStringList opens;
    QStringList saves;
    QString openFileName(const QString &, const QString &, const QString &) override { return next(opens); }
    QString saveFileName(const QString &, const QString &, const QString &) override { return next(saves); }

private:
    // With nothing queued the answer is a null string, which is also what Qt's own file dialogs
    // return when cancelled; takeFirst must not run on an empty list.
    static QString next(QStringList &answers) { return answers.isEmpty() ? QString() : answers.takeFirst(); }
};

// Every pixel distinct, and distinct between seeds, so a wrong file or pixel shows.
QImage numbered(int width, int height, int seed = 0)
{
    // The seed shifts red and green: pixel (0, 0) is (0, 0, 0) for seed 0 and (40, 15, 0) for seed
    // 1. Within a picture, (1, 0) with seed 0 gives (7, 0, 1).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed * 40) % 256, (y * 11 + seed * 15) % 256, (x + y * width) % 256));
    return image;
}

// QImage's equality treats images of different formats as different, so both sides of a comparison
// are brought to one format before their pixels are compared.
QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A bitmap of the table in the listing's words, for comparing with the words of a case.
struct RowTexts
{
    QString width, height, depth, kind;
};

// Turns the numbers of a table row back into text, so that a case can state its expectation as
// literals such as "24" and "Colour".
RowTexts textsOf(const BitmapInfo &bitmap)
{
    return {QString::number(bitmap.size.width()), QString::number(bitmap.size.height()),
            QString::number(bitmap.bitsPerPixel), colourKindText(bitmap.kind)};
}

// One bitmap for open(): the size as numbers, because the working file is drawn from it, and depth
// and kind as the words handed to test::described.
struct Row
{
    int width;
    int height;
    const char *depth;
    const char *kind;
};

// Initialised before main starts, so the registration is done before a test builds a window.
const ::testing::Environment *const application = pixmora::test::registerGuiTestApplication();

class WorkspaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The fixture object, and with it this temporary folder, is new for each test. The
        // variable is set before the window is constructed, so it already holds when the window is
        // built.
        qputenv("PIXMORA_PROGRAM_FOLDER", dir.path().toUtf8());
        // Replaces the modal box, which would block an offscreen run, by a list that tests count.
        // The lambda captures the fixture, so it has to be taken out again in TearDown.
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        form = std::make_unique<MainWindow>();
        auto dialogs = std::make_unique<FakeDialogs>();
        // The raw pointer is taken before the move: the window owns the dialogs from then on, and
        // fake stays usable only as long as the window lives.
        fake = dialogs.get();
        form->setFileDialogs(std::move(dialogs));
        ui = test::MainWindowParts(*form);
        form->show();
    }

    void TearDown() override
    {
        // The window goes first, while errors are still collected; the presenter is cleared next
        // because it refers to a fixture that is about to be destroyed.
        form.reset();
        ErrorBox::setPresenter({});
    }

    // An open file as the pipeline leaves it: table rows, list lines and working files.
    void open(const std::vector<Row> &rows)
    {
        QDir(form->controller().programFolder().pictureTempFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(form->controller().programFolder().pictureTempFolder()));
        BitmapTable &table = form->controller().document().table();
        QVector<BitmapInfo> bitmaps;
        std::deque<std::string> widths, heights;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const Row &r = rows[static_cast<std::size_t>(i)];
            bitmaps.push_back(
                test::described({widths.emplace_back(std::to_string(r.width)).c_str(),
                                 heights.emplace_back(std::to_string(r.height)).c_str(), r.depth, r.kind}));
            ASSERT_TRUE(numbered(r.width, r.height, i).save(file(i), "BMP"));
        }
        table.setRows(bitmaps);
        form->controller().document().replaceLines(listLines(table));
    }

    QString file(int row) const { return form->controller().programFolder().pictureTempFile(row); }
    QImage fileImage(int row) const { return rgb(QImage(file(row))); }
    BitmapInfo info(int i) const { return form->controller().document().table().row(i); }
    RowTexts row(int i) const { return textsOf(info(i)); }
    QString line(int i) const { return ui.bitmapList->item(i)->text(); }
    void select(int i) { ui.bitmapList->setCurrentRow(i); }
    QStringList panelTail(int n) const
    {
        const QStringList lines = ui.infoPanel->toPlainText().split(QLatin1Char('\n'));
        return lines.mid(lines.size() - n);
    }

    // Removes the folder and its contents when the fixture is destroyed, which is after TearDown
    // has closed the window.
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> form;
    FakeDialogs *fake = nullptr;
    test::MainWindowParts ui;
    QStringList errors;
};

bool sameRow(const RowTexts &a, const RowTexts &b)
{
    return a.width == b.width && a.height == b.height && a.depth == b.depth && a.kind == b.kind;
}

// ---------------------------------------------------------------- selection and depth

TEST_F(WorkspaceTest, SelectionShowsThePairAndTheRowsOwnTexts)
{
    std::vector<Row> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back(i % 2 == 0 ? Row{20 + i, 30 + i, i % 4 == 0 ? "12" : "24", "Colour"}
                                  : Row{20 + i, 5, i % 4 == 1 ? "4" : "1", "Monochrome"});
    open(rows);
    const struct
    {
        int row, picture, mask, button;
    } cases[] = {
        {3, 2, 3, 1}, {2, 2, 3, 9}, {9, 8, 9, 3}, {10, 10, 11, 9}, {0, 0, 1, 7},
    };
    for (const auto &c : cases) {
        select(c.row);
        EXPECT_EQ(rgb(ui.pictureArea->image()), fileImage(c.picture)) << c.row;
        EXPECT_EQ(rgb(ui.maskArea->image()), fileImage(c.mask)) << c.row;
        EXPECT_EQ(ui.depthButtons->checkedId(), c.button) << c.row;
        EXPECT_EQ(ui.depthBox->title(), depthGroupCaption(c.row));
        EXPECT_EQ(ui.widthLabel->text(), sizeLabelText(20 + c.row));
        EXPECT_EQ(ui.heightLabel->text(), sizeLabelText(rows[std::size_t(c.row)].height));
        EXPECT_EQ(form->controller().document().pictures().unscaledPicture, ui.pictureArea->image());
        EXPECT_EQ(form->controller().document().pictures().unscaledMask, ui.maskArea->image());
    }
    EXPECT_EQ(ui.depthBox->title(), QStringLiteral("    Картинка номер  -  0    "));
    // Selecting changes neither the table nor the list.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(line(i), listLine(info(i), i)) << i;
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, LastPictureOfAnOddCountKeepsTheMaskShownBefore)
{
    open({{10, 10, "24", "Colour"}, {10, 10, "1", "Monochrome"}, {12, 8, "24", "Colour"}});
    // Selecting row 1 first puts its picture into the mask area. Row 2 would have its mask in row
    // 3, which does not exist, so that earlier image has to stay.
    select(1);
    select(2);
    EXPECT_EQ(rgb(ui.pictureArea->image()), fileImage(2));
    EXPECT_EQ(rgb(ui.maskArea->image()), fileImage(1));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, DepthThatMatchesNoButtonLeavesTheCheckedOne)
{
    // Colour with 2 bits is a combination without a button; row 0 with 12 bits supplies the
    // checked button that must remain.
    open({{10, 10, "12", "Colour"}, {10, 10, "2", "Colour"}});
    select(0);
    ASSERT_TRUE(ui.colour12Button->isChecked());
    const QString before = line(1);
    select(1);
    EXPECT_TRUE(ui.colour12Button->isChecked());
    // Id 7 is the 12-bit button left over from row 0. The checks after it make sure that this
    // stale depth is not stored into row 1.
    EXPECT_EQ(form->controller().selection().depthButtonNumber(), 7);
    EXPECT_EQ(row(1).depth, "2");
    EXPECT_EQ(row(1).kind, "Colour");
    EXPECT_EQ(line(1), before);
}

TEST_F(WorkspaceTest, ThirtyTwoBitRowsCheckTheirOwnButton)
{
    // Rows 0 and 2 have the same depth and differ in kind, so the depth alone cannot pick the
    // right button.
    open({{10, 10, "32", "Colour with alpha channel"},
          {10, 10, "1", "Monochrome"},
          {12, 8, "32", "Colour"},
          {12, 8, "1", "Monochrome"}});
    const struct
    {
        int row;
        // The cases return to row 0 at the end, so the alpha button must also be checked again
        // after the plain 32-bit one.
        QRadioButton *button;
    } cases[] = {
        {0, ui.colour32AlphaButton}, {1, ui.monochrome1Button}, {2, ui.colour32Button}, {0, ui.colour32AlphaButton}};
    for (const auto &c : cases) {
        // Checking a button as a result of a selection must not act like a click on it: the line
        // has to be the same before and after.
        const QString before = line(c.row);
        select(c.row);
        EXPECT_TRUE(c.button->isChecked()) << c.row;
        EXPECT_EQ(line(c.row), before) << c.row;
    }
    EXPECT_EQ(ui.colour32Button->text(), QStringLiteral("Colour 32 Bpp"));
    EXPECT_EQ(ui.colour32AlphaButton->text(), QStringLiteral("Colour 32 Bpp + alpha"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, DepthButtonStoresKindAndDepthAndRebuildsTheLine)
{
    const struct
    {
        const char *kind, *depth;
        // The id within depthButtons. Ids 8, 9, 10 and 11 store Colour with 16, 24 and 32 bits and
        // 32 bits with alpha; 5 stores Colour with 4 bits and 1 stores Monochrome with 1 bit.
        int button;
        const char *newKind, *newDepth;
    } cases[] = {
        {"Monochrome", "4", 5, "Colour", "4"}, // the kind alone changes
        {"Colour", "8", 8, "Colour", "16"},
        {"Colour", "24", 11, "Colour with alpha channel", "32"},
        {"Colour with alpha channel", "32", 10, "Colour", "32"}, // the kind alone changes
        {"Colour", "32", 9, "Colour", "24"},
        {"Colour", "24", 1, "Monochrome", "1"},
    };
    for (const auto &c : cases) {
        open({{44, 44, c.depth, c.kind}, {44, 44, "1", "Monochrome"}});
        select(0);
        const QString before = line(0);
        ui.depthButtons->button(c.button)->click();
        EXPECT_EQ(row(0).kind, c.newKind);
        EXPECT_EQ(row(0).depth, c.newDepth);
        // Guards the next check: the line must really have been altered, also when only the kind
        // changed, and the rebuild must not lose the current row.
        EXPECT_NE(line(0), before) << c.kind << c.depth;
        EXPECT_EQ(line(0), listLine(info(0), 0));
        EXPECT_EQ(ui.bitmapList->currentRow(), 0);
    }
    // Clicking the button that is already checked changes nothing.
    const RowTexts held = row(0);
    const QString heldLine = line(0);
    // After the last case row 0 is Monochrome with 1 bit, so this button is the checked one.
    ui.monochrome1Button->click();
    EXPECT_TRUE(sameRow(row(0), held));
    EXPECT_EQ(line(0), heldLine);
}

// ---------------------------------------------------------------- write-back

TEST_F(WorkspaceTest, MaskWriteBackSetsTheMaskDepthFromItsPixels)
{
    const struct
    {
        QRgb pixel;
        const char *pictureDepth, *pictureKind, *maskDepth;
    } cases[] = {
        {qRgb(128, 128, 128), "24", "Colour", "4"},
        {qRgb(255, 128, 0), "24", "Colour", "1"},
        {qRgb(0, 0, 0), "24", "Colour", "1"},
        // "Monochrome 4 Bpp" is checked already for the picture: the mask still gets it.
        {qRgb(128, 128, 128), "4", "Monochrome", "4"},
    };
    for (const auto &c : cases) {
        open({{44, 44, c.pictureDepth, c.pictureKind}, {30, 20, "8", "Colour"}});
        select(0);
        QImage donor(20, 20, QImage::Format_RGB32);
        donor.fill(Qt::white);
        donor.setPixel(19, 19, c.pixel);
        form->controller().document().setPicture(PictureSlot::DonorMask, donor);
        ui.donorToMaskButton->click();

        EXPECT_EQ(ui.bitmapList->currentRow(), 1);
        EXPECT_EQ(row(1).kind, "Monochrome");
        EXPECT_EQ(row(1).depth, c.maskDepth) << std::hex << c.pixel;
        EXPECT_EQ(line(1), listLine(info(1), 1));
        EXPECT_FALSE(form->controller().selection().maskHasHalftones());
        EXPECT_EQ(fileImage(1), replicatePixels(donor, 30, 20).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(fileImage(0), rgb(numbered(44, 44, 0)));
        EXPECT_EQ(ui.widthLabel->text(), "030");
        // The caption follows the highlighted row, as the checked depth does.
        EXPECT_EQ(ui.depthBox->title(), depthGroupCaption(1));
        EXPECT_EQ(ui.depthButtons->checkedId(), row(1).depth == "4" ? static_cast<int>(Depth::Monochrome4)
                                                                     : static_cast<int>(Depth::Monochrome1));
        EXPECT_EQ(form->controller().document().pictures().unscaledMask, ui.maskArea->image());
        EXPECT_EQ(ui.donorMaskArea->image(), donor);
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, MaskWriteBackForAPictureWithoutMaskRowChangesNothing)
{
    open({{10, 10, "24", "Colour"}, {10, 10, "1", "Monochrome"}, {12, 8, "24", "Colour"}});
    select(2);
    QImage donor(5, 5, QImage::Format_RGB32);
    donor.fill(qRgb(128, 128, 128));
    form->controller().document().setPicture(PictureSlot::DonorMask, donor);
    ui.donorToMaskButton->click();
    EXPECT_EQ(ui.bitmapList->currentRow(), 2);
    EXPECT_EQ(row(2).depth, "24");
    EXPECT_EQ(row(2).kind, "Colour");
    EXPECT_EQ(fileImage(2), rgb(numbered(12, 8, 2)));
}

TEST_F(WorkspaceTest, PictureWriteBackScalesIntoTheBitmapsOwnSize)
{
    const QSize donors[] = {{97, 97}, {20, 30}};
    for (const QSize donorSize : donors) {
        open({{44, 44, "24", "Colour"}, {44, 44, "1", "Monochrome"}});
        select(1); // from the mask row the selection moves to the picture row
        const QImage donor = numbered(donorSize.width(), donorSize.height(), 7);
        form->controller().document().setPicture(PictureSlot::DonorPicture, donor);
        ui.donorToPictureButton->click();

        EXPECT_EQ(ui.bitmapList->currentRow(), 0);
        const QImage written = fileImage(0);
        ASSERT_EQ(written.size(), QSize(44, 44));
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x)
                ASSERT_EQ(written.pixel(x, y), donor.pixel(x * donor.width() / 44, y * donor.height() / 44));
        EXPECT_EQ(fileImage(1), rgb(numbered(44, 44, 1)));
        EXPECT_EQ(rgb(form->controller().document().pictures().unscaledPicture), written);
        EXPECT_EQ(row(0).depth, "24");
        EXPECT_EQ(row(1).depth, "1");
        // The highlighted row, its caption and its checked depth agree.
        EXPECT_EQ(ui.depthBox->title(), depthGroupCaption(0));
        EXPECT_EQ(ui.depthButtons->checkedId(), static_cast<int>(Depth::Colour24));
    }
}

TEST_F(WorkspaceTest, WriteBackIntoAPalettizedBitmapMapsToItsPalette)
{
    open({{6, 2, "8", "Colour"}, {6, 2, "1", "Monochrome"}});
    const QList<QRgb> palette = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0), qRgb(0, 0, 160)};
    QImage indexed(6, 2, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(file(0), "BMP"));
    select(0);

    const QRgb donorColours[] = {qRgb(10, 10, 10), qRgb(240, 250, 230), qRgb(180, 30, 20)};
    const int nearest[] = {0, 1, 2};
    QImage donor(3, 1, QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x)
        donor.setPixel(x, 0, donorColours[x]);
    form->controller().document().setPicture(PictureSlot::DonorPicture, donor);
    ui.donorToPictureButton->click();

    const QImage written(file(0));
    ASSERT_EQ(written.format(), QImage::Format_Indexed8);
    EXPECT_EQ(written.colorTable().mid(0, palette.size()), palette);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(written.pixelIndex(x, y), nearest[x / 2]) << x << "," << y;
}

// ---------------------------------------------------------------- copy and swap

TEST_F(WorkspaceTest, CopyToTheDonorIsADeepCopyAndAnEmptyMainEmptiesTheDonor)
{
    open({{8, 8, "24", "Colour"}, {8, 8, "1", "Monochrome"}});
    select(0);
    ui.pictureToDonorButton->click();
    ui.maskToDonorButton->click();
    EXPECT_EQ(rgb(ui.donorPictureArea->image()), fileImage(0));
    EXPECT_EQ(rgb(ui.donorMaskArea->image()), fileImage(1));

    form->controller().document().setPicture(PictureSlot::Picture, QImage());
    ui.pictureToDonorButton->click();
    EXPECT_TRUE(ui.donorPictureArea->isEmpty());
}

TEST_F(WorkspaceTest, SwapDoneTwiceRestoresEverything)
{
    // The second pair is swapped, so a handler that uses fixed rows 0 and 1 would be noticed;
    // picture and mask also differ in depth and kind.
    open({{44, 44, "24", "Colour"}, {30, 20, "4", "Monochrome"}, {9, 9, "12", "Colour"}, {9, 9, "1", "Monochrome"}});
    const QImage picture = fileImage(2), mask = fileImage(3);
    const BitmapInfo pictureRow = info(2), maskRow = info(3);
    const QStringList lines = {line(2), line(3)};

    select(3); // a swap from the mask row swaps the same pair
    ui.swapPictureAndMaskButton->click();
    EXPECT_EQ(fileImage(2), mask);
    EXPECT_EQ(fileImage(3), picture);
    EXPECT_EQ(info(2), maskRow);
    EXPECT_EQ(info(3), pictureRow);
    // A line depends on its position as well as on the row, so it is expected to be built anew for
    // row 2 and not moved from row 3.
    EXPECT_EQ(line(2), listLine(maskRow, 2));
    EXPECT_EQ(line(3), listLine(pictureRow, 3));
    // The selection stays on row 3, which now holds the former picture, so the checked button must
    // change although the current row does not.
    EXPECT_EQ(ui.bitmapList->currentRow(), 3);
    EXPECT_EQ(ui.depthButtons->checkedId(), 7); // the former picture's depth
    EXPECT_EQ(ui.depthBox->title(), depthGroupCaption(3));
    EXPECT_EQ(rgb(ui.pictureArea->image()), mask);

    // The way back starts from the picture row, so both halves of the pair are used as starting
    // point.
    select(2);
    ui.swapPictureAndMaskButton->click();
    EXPECT_EQ(fileImage(2), picture);
    EXPECT_EQ(fileImage(3), mask);
    EXPECT_EQ(info(2), pictureRow);
    EXPECT_EQ(info(3), maskRow);
    EXPECT_EQ(QStringList({line(2), line(3)}), lines);
    EXPECT_EQ(fileImage(0), rgb(numbered(44, 44, 0)));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, SwapOfAPictureWithoutMaskRowDoesNothing)
{
    open({{10, 10, "24", "Colour"}, {10, 10, "1", "Monochrome"}, {12, 8, "16", "Colour"}});
    select(2);
    ui.swapPictureAndMaskButton->click();
    // Row 1 is the nearest mask, but it belongs to row 0 and must not be drawn into the swap.
    EXPECT_EQ(fileImage(1), rgb(numbered(10, 10, 1)));
    EXPECT_EQ(fileImage(2), rgb(numbered(12, 8, 2)));
    EXPECT_EQ(row(2).depth, "16");
    EXPECT_EQ(ui.bitmapList->currentRow(), 2);
}

// ---------------------------------------------------------------- BMP import and export

TEST_F(WorkspaceTest, LoadingABmpFitsItIntoTheDonorArea)
{
    const struct
    {
        int width, height, maxDonor;
        bool mask;
        int side;
        bool reduced;
    } cases[] = {
        {96, 96, 97, false, 0, false},    {97, 97, 97, false, 97, true},
        {120, 40, 97, false, 97, true},   {120, 40, 208, false, 0, false},
        {150, 150, 208, false, 0, false}, {150, 150, 208, true, 97, true}, // a mask is never larger than its area
        {96, 96, 97, true, 0, false},
    };
    for (const auto &c : cases) {
        form->controller().document().setPicture(PictureSlot::DonorPicture, QImage());
        form->controller().document().setPicture(PictureSlot::DonorMask, QImage());
        EditorOptions options = form->controller().options();
        options.maxDonorSize = c.maxDonor;
        form->controller().applyOptions(options);
        const QString name = QStringLiteral("in%1x%2.bmp").arg(c.width).arg(c.height);
        const QImage picture = numbered(c.width, c.height);
        ASSERT_TRUE(picture.save(dir.filePath(name), "BMP"));
        fake->opens << dir.filePath(name);
        (c.mask ? ui.openMaskAction : ui.openPictureAction)->trigger();

        const ImageArea *target = c.mask ? ui.donorMaskArea : ui.donorPictureArea;
        const ImageArea *other = c.mask ? ui.donorPictureArea : ui.donorMaskArea;
        EXPECT_TRUE(other->isEmpty());
        if (c.reduced) {
            EXPECT_EQ(rgb(target->image()), rgb(replicatePixels(picture, c.side, c.side)));
            EXPECT_EQ(panelTail(4),
                      QStringList({"", "Загрузка " + name, QStringLiteral("Автоуменьшение до %1 х %1").arg(c.side),
                                   name + " загружен"}));
        } else {
            EXPECT_EQ(rgb(target->image()), picture);
            EXPECT_EQ(panelTail(4), QStringList({"", "Загрузка " + name, "Размер не изменен", name + " загружен"}));
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, LoadingSomethingElseShowsAnErrorAndKeepsTheDonor)
{
    const QImage held = numbered(5, 5);
    form->controller().document().setPicture(PictureSlot::DonorPicture, held);
    QFile text(dir.filePath("notes.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    const QString panelBefore = ui.infoPanel->toPlainText();
    fake->opens << QString(); // cancelled
    ui.openPictureAction->trigger();
    fake->opens << dir.filePath("missing.bmp");
    ui.openPictureAction->trigger();
    EXPECT_EQ(ui.infoPanel->toPlainText(), panelBefore);

    fake->opens << text.fileName();
    ui.openPictureAction->trigger();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(ui.donorPictureArea->image(), held);
    EXPECT_EQ(panelTail(1), QStringList("Загрузка notes.bmp"));
}

TEST_F(WorkspaceTest, SavingWritesABmpNamedAfterTheChoice)
{
    const QImage picture = numbered(13, 7);
    form->controller().document().setPicture(PictureSlot::DonorPicture, picture);
    const QString target = dir.filePath("icon.bmp");
    for (const char *chosen : {"icon", "icon.bmp", "icon.xyz", "icon.jpeg"}) {
        QFile::remove(target);
        fake->saves << dir.filePath(chosen);
        ui.savePictureAction->trigger();
        EXPECT_EQ(rgb(QImage(target)), picture) << chosen;
        EXPECT_EQ(panelTail(3), QStringList({"", "Сохраняю icon.bmp", "icon.bmp сохранен"}));
        EXPECT_FALSE(QFile::exists(form->controller().programFolder().file("PictureSaverTemp.bmp")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("icon")));
    EXPECT_FALSE(QFile::exists(dir.filePath("icon.xyz")));

    // An empty donor writes nothing.
    QFile::remove(target);
    fake->saves << target;
    ui.saveMaskAction->trigger();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(panelTail(4), QStringList({"", "Сохраняю icon.bmp", "Ошибка!", "Нет картинки для сохранения"}));

    // A copy that fails is reported as a failure, never as saved.
    fake->saves << dir.filePath("no-such-folder/icon");
    ui.savePictureAction->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath("no-such-folder/icon.bmp")));
    const QStringList tail = panelTail(2);
    EXPECT_EQ(tail.first(), "Ошибка!");
    EXPECT_FALSE(ui.infoPanel->toPlainText().endsWith("сохранен"));
    EXPECT_FALSE(QFile::exists(form->controller().programFolder().file("PictureSaverTemp.bmp")));
    EXPECT_TRUE(errors.isEmpty());
}

// ---------------------------------------------------------------- size

TEST_F(WorkspaceTest, SizeButtonsStepClampAndRewriteOnRelease)
{
    const struct
    {
        int width, height, tag;
        int newWidth, newHeight;
    } cases[] = {
        {97, 40, 1, 98, 40},   {97, 40, 2, 96, 40}, {20, 20, 3, 20, 21}, {20, 20, 4, 20, 19},
        {176, 40, 1, 176, 40}, {2, 40, 2, 1, 40},   {1, 40, 2, 1, 40},   {208, 208, 4, 176, 176},
    };
    for (const auto &c : cases) {
        open({{c.width, c.height, "24", "Colour"}, {8, 8, "1", "Monochrome"}});
        select(0);
        const QString lineBefore = line(0);
        QAbstractButton *button = ui.sizeStepButtons->button(c.tag);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(ui.widthLabel->text(), sizeLabelText(c.newWidth));
        EXPECT_EQ(ui.heightLabel->text(), sizeLabelText(c.newHeight));
        EXPECT_EQ(row(0).width, QString::number(c.newWidth));
        EXPECT_EQ(row(0).height, QString::number(c.newHeight));
        EXPECT_TRUE(form->controller().sizeStepper().isHeld());
        EXPECT_EQ(line(0), lineBefore);
        EXPECT_EQ(fileImage(0).size(), QSize(c.width, c.height));

        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(form->controller().sizeStepper().isHeld());
        EXPECT_EQ(line(0), listLine(info(0), 0));
        EXPECT_EQ(fileImage(0), rgb(replicatePixels(numbered(c.width, c.height, 0), c.newWidth, c.newHeight)))
            << c.width << "x" << c.height << " tag " << c.tag;
        EXPECT_EQ(fileImage(1).size(), QSize(8, 8));
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(WorkspaceTest, HoldingRepeatsAndEveryRescaleStartsFromTheLoadedPicture)
{
    open({{48, 20, "24", "Colour"}, {8, 8, "1", "Monochrome"}});
    select(0);
    const QImage original = fileImage(0);
    for (QAbstractButton *button : ui.sizeStepButtons->buttons()) {
        EXPECT_TRUE(button->autoRepeat());
        EXPECT_EQ(button->autoRepeatInterval(), 200);
    }

    const auto hold = [this](QAbstractButton *button, int ticks) {
        QTest::mousePress(button, Qt::LeftButton);
        for (int t = 0; t < ticks; ++t)
            form->controller().sizeStepper().repeatStep();
        QTest::mouseRelease(button, Qt::LeftButton);
    };
    hold(ui.narrowButton, 17);
    EXPECT_EQ(ui.widthLabel->text(), "030");
    EXPECT_EQ(fileImage(0).size(), QSize(30, 20));
    hold(ui.widenButton, 17);
    EXPECT_EQ(ui.widthLabel->text(), "048");
    EXPECT_EQ(fileImage(0), original);
    EXPECT_EQ(line(0), listLine(info(0), 0));

    // The button's own repeat: held for a while, it steps more than once and writes once, at the end.
    QTest::mousePress(ui.widenButton, Qt::LeftButton);
    QTest::qWait(700);
    EXPECT_EQ(fileImage(0).size(), QSize(48, 20));
    QTest::mouseRelease(ui.widenButton, Qt::LeftButton);
    EXPECT_GE(row(0).width.toInt(), 50);
    EXPECT_EQ(fileImage(0).size(), QSize(row(0).width.toInt(), 20));
    EXPECT_EQ(ui.widthLabel->text(), sizeLabelText(row(0).width.toInt()));
}

TEST_F(WorkspaceTest, ResizingAMaskLeavesItsPictureAlone)
{
    open({{20, 20, "24", "Colour"}, {20, 20, "1", "Monochrome"}});
    select(1);
    QTest::mousePress(ui.heightenButton, Qt::LeftButton);
    QTest::mouseRelease(ui.heightenButton, Qt::LeftButton);
    EXPECT_EQ(fileImage(1), rgb(replicatePixels(numbered(20, 20, 1), 20, 21)));
    EXPECT_EQ(fileImage(0), rgb(numbered(20, 20, 0)));
    EXPECT_EQ(row(0).height, "20");
    EXPECT_EQ(row(1).height, "21");
}

// ---------------------------------------------------------------- errors

TEST_F(WorkspaceTest, ErrorsEndTheHandlerInTheErrorBoxAndTheProgramGoesOn)
{
    open({{10, 10, "24", "Colour"}, {12, 6, "1", "Monochrome"}, {10, 10, "24", "Colour"}, {10, 10, "1", "Monochrome"}});
    // A working file that is no picture.
    QFile broken(file(0));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    select(0);
    EXPECT_EQ(errors.size(), 1);

    QFile::remove(file(2));
    select(2);
    EXPECT_EQ(errors.size(), 2);

    ASSERT_TRUE(numbered(10, 10, 0).save(file(0), "BMP"));
    select(1);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(rgb(ui.maskArea->image()), fileImage(1));
    EXPECT_EQ(ui.widthLabel->text(), "012");

    // A size change whose working file cannot be written: one error, no repeat left running.
    ASSERT_TRUE(QFile::remove(file(1)));
    ASSERT_TRUE(QDir().mkpath(file(1)));
    QTest::mousePress(ui.widenButton, Qt::LeftButton);
    QTest::mouseRelease(ui.widenButton, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_FALSE(form->controller().sizeStepper().isHeld());
    EXPECT_TRUE(QFileInfo(file(1)).isDir());

    // Once the file can be written again, the next change goes through.
    ASSERT_TRUE(QDir(file(1)).removeRecursively());
    QTest::mousePress(ui.widenButton, Qt::LeftButton);
    QTest::mouseRelease(ui.widenButton, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(fileImage(1).size(), QSize(14, 6));
}

// ---------------------------------------------------------------- end to end

// A real icon file through the real converters: one picture replaced from a BMP, one depth and
// one size changed, saved, opened again; exactly those changes come back.
TEST_F(WorkspaceTest, EditedIconFileOpensAgainWithExactlyThoseChanges)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString binDir = qEnvironmentVariable("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR);
    const QString sharedDir = QString::fromStdString(pixmora::testsupport::sharedDir());
    ASSERT_FALSE(binDir.isEmpty());
    const QString source = sharedDir + "/corpus/aif/deepakprabhakara__ripplevault__ripplevault.aif";
    ASSERT_TRUE(QFile::exists(source));

    PipelineController &pipeline = form->controller().pipeline();
    pipeline.setProgramLookupFolder(binDir);
    QSignalSpy ended(&pipeline, &PipelineController::jobEnded);
    const auto runJob = [&](QAction *action) {
        ended.clear();
        action->trigger();
        return QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000) && ended.first().first().toBool();
    };

    fake->opens << source;
    ASSERT_TRUE(runJob(ui.openIconFileAction));
    const int count = form->controller().document().table().count();
    ASSERT_EQ(count, 4); // two icons, each a picture and its mask
    ASSERT_EQ(ui.bitmapList->count(), count);
    std::vector<RowTexts> rowsBefore;
    std::vector<QImage> pixelsBefore;
    for (int i = 0; i < count; ++i) {
        rowsBefore.push_back(row(i));
        pixelsBefore.push_back(fileImage(i));
    }
    ASSERT_EQ(rowsBefore[0].depth, "12");
    ASSERT_EQ(rowsBefore[1].depth, "12");
    ASSERT_EQ(rowsBefore[2].width, "42");

    // Picture 0 from a BMP of colours that 12 bits hold exactly.
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    QImage replacement(44, 44, QImage::Format_RGB32);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x)
            replacement.setPixel(x, y, colours[(x / 5 + y / 3) % 4]);
    ASSERT_TRUE(replacement.save(dir.filePath("replacement.bmp"), "BMP"));
    fake->opens << dir.filePath("replacement.bmp");
    ui.openPictureAction->trigger();
    select(0);
    ui.donorToPictureButton->click();

    select(1);
    ui.colour24Button->click(); // mask 1 to 24 bits

    select(2);
    QTest::mousePress(ui.narrowButton, Qt::LeftButton);
    QTest::mouseRelease(ui.narrowButton, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const QString saved = dir.filePath("edited.aif");
    fake->saves << saved;
    ASSERT_TRUE(runJob(ui.saveIconFileAction));
    ASSERT_TRUE(QFile::exists(saved));

    fake->opens << saved;
    ASSERT_TRUE(runJob(ui.openIconFileAction));
    ASSERT_EQ(form->controller().document().table().count(), count);

    std::vector<RowTexts> rowsAfter = rowsBefore;
    rowsAfter[1].depth = "24";
    rowsAfter[2].width = "41";
    std::vector<QImage> pixelsAfter = pixelsBefore;
    pixelsAfter[0] = replacement;
    pixelsAfter[2] = rgb(replicatePixels(pixelsBefore[2], 41, 29));
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(sameRow(row(i), rowsAfter[std::size_t(i)])) << "row " << i << ": " << line(i).toStdString();
        EXPECT_EQ(fileImage(i), pixelsAfter[std::size_t(i)]) << "bitmap " << i;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
} // namespace pixmora
