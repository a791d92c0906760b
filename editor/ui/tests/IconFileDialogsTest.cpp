// The dialogs "New icon file" and "Icon file properties" on the offscreen platform, driven through
// their controls; the picture files they ask for are answered by the test. Then both from the main
// window's menu, with the real converters.
#include "core/editor/EditorController.h"
#include "core/pipeline/PipelineController.h"
#include "platform/ErrorBox.h"
#include "tests/support/AnsweredQuestions.h"
#include "tests/support/GuiTestApplication.h"
#include "ui/IconPropertiesDialog.h"
#include "ui/MainWindow.h"
#include "ui/NewIconFileDialog.h"

#include "tests/support/TestPaths.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace pixmora {
namespace {

const ::testing::Environment *const application = test::registerGuiTestApplication();

// The picture files the dialogs ask for; the icon-file questions as the test prepares them.
class PreparedAnswers final : public test::AnsweredQuestions
{
public:
    QStringList pictures;
    int asked = 0;
    std::optional<NewIconRequest> newFile;

    QString openFileName(const QString &, const QString &, const QString &) override
    {
        ++asked;
        return pictures.isEmpty() ? QString() : pictures.takeFirst();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<NewIconRequest> askNewIconFile() override { return std::exchange(newFile, std::nullopt); }
};

template <typename Part> Part *part(QWidget *window, const char *name)
{
    auto *found = window->findChild<Part *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget *window, const char *button)
{
    QTest::mouseClick(part<QPushButton>(window, button), Qt::LeftButton);
}

void clickOk(QDialog &dialog)
{
    QTest::mouseClick(part<QDialogButtonBox>(&dialog, "buttons")->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A click on the box itself, at the left end: a wide check box takes clicks on its box and text only.
void tick(QCheckBox *check)
{
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
}

void choose(QComboBox *box, const QVariant &data)
{
    box->setCurrentIndex(box->findData(data));
}

QString problemOf(QWidget *dialog)
{
    return part<QLabel>(dialog, "problemLabel")->text();
}

QStringList listed(QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

class IconFileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 255, 255));
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        png = dir.filePath(QStringLiteral("blue.png"));
        ASSERT_TRUE(image.save(png));
    }

    QTemporaryDir dir;
    QString png;
    PreparedAnswers answers;
};

TEST_F(IconFileDialogsTest, NewIconFileDialogChecksWhatWasTypedAndGivesTheRequest)
{
    NewIconFileDialog dialog(answers);
    QLineEdit *uid = part<QLineEdit>(&dialog, "uidEdit");
    QLineEdit *caption = part<QLineEdit>(&dialog, "captionEdit");
    QComboBox *sizes = part<QComboBox>(&dialog, "sizeBox");
    QSpinBox *width = part<QSpinBox>(&dialog, "widthBox");
    QSpinBox *height = part<QSpinBox>(&dialog, "heightBox");

    // Nothing typed: refused with the reason, not closed.
    clickOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(problemOf(&dialog).isEmpty());

    QTest::keyClicks(uid, QStringLiteral("10005b91"));
    caption->setText(QStringLiteral("Привет"));
    choose(part<QComboBox>(&dialog, "languageBox"), 16);
    QTest::mouseClick(part<QRadioButton>(&dialog, "epocR5Button"), Qt::LeftButton);
    // A size typed picks its preset, or "another size".
    width->setValue(42);
    height->setValue(29);
    EXPECT_EQ(sizes->currentIndex(), 1);
    EXPECT_TRUE(sizes->currentText().startsWith(QStringLiteral("42 x 29")));
    width->setValue(50);
    EXPECT_EQ(sizes->currentIndex(), sizes->count() - 1);
    width->setValue(42);
    click(&dialog, "browseButton"); // cancelled
    EXPECT_EQ(answers.asked, 1);
    EXPECT_TRUE(part<QLineEdit>(&dialog, "picturePathEdit")->text().isEmpty());
    EXPECT_TRUE(part<QRadioButton>(&dialog, "blankButton")->isChecked());
    answers.pictures << png;
    click(&dialog, "browseButton");
    EXPECT_EQ(part<QLineEdit>(&dialog, "picturePathEdit")->text(), png);
    EXPECT_TRUE(part<QRadioButton>(&dialog, "pictureButton")->isChecked());

    // An 8-bit file cannot hold Cyrillic: refused until the kind is Unicode.
    clickOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(problemOf(&dialog).contains(QStringLiteral("1252"))) << problemOf(&dialog).toStdString();
    QTest::mouseClick(part<QRadioButton>(&dialog, "unicodeButton"), Qt::LeftButton);
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << problemOf(&dialog).toStdString();
    EXPECT_TRUE(problemOf(&dialog).isEmpty());

    const NewIconRequest request = dialog.request();
    EXPECT_EQ(request.uid, 0x10005B91u);
    EXPECT_EQ(request.caption, QStringLiteral("Привет"));
    EXPECT_EQ(request.language, 16);
    EXPECT_FALSE(request.epocR5);
    EXPECT_EQ(request.size, QSize(42, 29));
    EXPECT_EQ(request.picturePath, png);

    // A preset chosen sets both sides; a blank icon names no picture.
    NewIconFileDialog again(answers);
    QComboBox *presets = part<QComboBox>(&again, "sizeBox");
    presets->setCurrentIndex(4);
    emit presets->activated(4);
    EXPECT_EQ(again.request().size, QSize(48, 48));
    EXPECT_TRUE(again.request().picturePath.isEmpty());
}

PropertiesSheet helloSheet(bool epocR5 = false, const QString &readOnly = {})
{
    aiftool::IconFileFields fields;
    fields.appUid = 0x10005B91;
    fields.iconCount = 2;
    fields.captions = {{1, "Hello"}};
    fields.dataTypes = {{aiftool::kPriorityNormal, "text/plain"}};
    fields.layout.epocR5 = epocR5;
    return {IconFileProperties(fields, readOnly), {{QSize(44, 44), "c12", "1"}, {QSize(42, 29), "c12", "1"}}};
}

TEST_F(IconFileDialogsTest, PropertiesDialogChangesCaptionsAndRefusesWhatTheFileCannotHold)
{
    IconPropertiesDialog dialog(helloSheet(), answers);
    QListWidget *captions = part<QListWidget>(&dialog, "captionList");
    QComboBox *language = part<QComboBox>(&dialog, "captionLanguageBox");
    QLineEdit *text = part<QLineEdit>(&dialog, "captionEdit");
    ASSERT_EQ(listed(captions), QStringList{QStringLiteral("English (1): Hello")});
    EXPECT_EQ(text->text(), QStringLiteral("Hello")); // the selected caption fills the fields

    choose(language, 16);
    text->setText(QStringLiteral("Привет"));
    click(&dialog, "addCaptionButton");
    EXPECT_TRUE(problemOf(&dialog).isEmpty()) << problemOf(&dialog).toStdString();
    EXPECT_EQ(captions->count(), 2);
    // A second caption in one language is refused in the dialog.
    click(&dialog, "addCaptionButton");
    EXPECT_FALSE(problemOf(&dialog).isEmpty());
    EXPECT_EQ(captions->count(), 2);

    captions->setCurrentRow(0);
    EXPECT_EQ(language->currentData().toInt(), 1);
    text->setText(QStringLiteral("Hi"));
    click(&dialog, "changeCaptionButton");
    click(&dialog, "removeCaptionButton"); // the changed one, still selected
    EXPECT_EQ(listed(captions), QStringList{QStringLiteral("Russian (16): Привет")});
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isChanged());
    EXPECT_EQ(dialog.change().fields.captions, std::vector<aiftool::Caption>({{16, "Привет"}}));

    // An EPOC R5 file keeps 8-bit captions.
    IconPropertiesDialog r5(helloSheet(true), answers);
    choose(part<QComboBox>(&r5, "captionLanguageBox"), 16);
    part<QLineEdit>(&r5, "captionEdit")->setText(QStringLiteral("Привет"));
    click(&r5, "addCaptionButton");
    EXPECT_FALSE(problemOf(&r5).isEmpty());
    EXPECT_EQ(part<QListWidget>(&r5, "captionList")->count(), 1);
    EXPECT_FALSE(r5.isChanged());
}

TEST_F(IconFileDialogsTest, PropertiesDialogChangesUidFlagsDataTypesAndPairs)
{
    IconPropertiesDialog dialog(helloSheet(), answers);
    QLineEdit *uid = part<QLineEdit>(&dialog, "uidEdit");
    EXPECT_EQ(uid->text(), QStringLiteral("0x10005B91"));
    tick(part<QCheckBox>(&dialog, "hiddenCheck"));
    QComboBox *embeddability = part<QComboBox>(&dialog, "embeddabilityBox");
    embeddability->setCurrentIndex(embeddability->findData(aiftool::kEmbeddable));
    emit embeddability->activated(embeddability->currentIndex());

    QListWidget *types = part<QListWidget>(&dialog, "dataTypeList");
    ASSERT_EQ(types->count(), 1);
    choose(part<QComboBox>(&dialog, "priorityBox"), aiftool::kPriorityHigh);
    part<QLineEdit>(&dialog, "dataTypeEdit")->setText(QStringLiteral("image/png"));
    click(&dialog, "addDataTypeButton");
    EXPECT_EQ(types->count(), 2);
    part<QLineEdit>(&dialog, "dataTypeEdit")->setText(QStringLiteral("text/тип"));
    click(&dialog, "addDataTypeButton");
    EXPECT_FALSE(problemOf(&dialog).isEmpty());
    types->setCurrentRow(0);
    click(&dialog, "removeDataTypeButton");

    QListWidget *pairs = part<QListWidget>(&dialog, "pairList");
    ASSERT_EQ(pairs->count(), 2);
    answers.pictures << png;
    click(&dialog, "addPairButton");
    ASSERT_EQ(pairs->count(), 3);
    EXPECT_TRUE(pairs->item(2)->text().contains(QStringLiteral("blue.png"))) << pairs->item(2)->text().toStdString();
    pairs->setCurrentRow(0);
    click(&dialog, "removePairButton");
    EXPECT_EQ(pairs->count(), 2);

    // A UID that is none keeps the dialog open.
    uid->setText(QStringLiteral("0x"));
    clickOk(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(problemOf(&dialog).isEmpty());
    uid->setText(QStringLiteral("A0B1C2D3"));
    clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const PropertiesChange change = dialog.change();
    EXPECT_EQ(change.fields.appUid, 0xA0B1C2D3u);
    EXPECT_EQ(change.fields.hidden, 1);
    EXPECT_EQ(change.fields.embeddability, aiftool::kEmbeddable);
    EXPECT_EQ(change.fields.dataTypes, std::vector<aiftool::DataType>({{aiftool::kPriorityHigh, "image/png"}}));
    ASSERT_EQ(change.pairs.size(), 2);
    EXPECT_EQ(change.pairs[0].existing, 1);
    EXPECT_EQ(change.pairs[1].existing, -1);
    EXPECT_EQ(change.pairs[1].picture.size(), QSize(20, 10));
}

TEST_F(IconFileDialogsTest, ReadOnlyPropertiesShowWhyAndTakeNoChange)
{
    IconPropertiesDialog dialog(helloSheet(false, QStringLiteral("Resource-based, for a reason.")), answers);
    EXPECT_EQ(part<QLabel>(&dialog, "readOnlyLabel")->text(), QStringLiteral("Resource-based, for a reason."));
    for (const char *control : {"uidEdit", "captionEdit", "dataTypeEdit"})
        EXPECT_FALSE(part<QLineEdit>(&dialog, control)->isEnabled()) << control;
    for (const char *control : {"addCaptionButton", "removeCaptionButton", "addDataTypeButton", "addPairButton",
                                "removePairButton"})
        EXPECT_FALSE(part<QPushButton>(&dialog, control)->isEnabled()) << control;
    EXPECT_FALSE(part<QCheckBox>(&dialog, "hiddenCheck")->isEnabled());
    QDialogButtonBox *buttons = part<QDialogButtonBox>(&dialog, "buttons");
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok), nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Close), nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Close)->isEnabled());
    // Shown, but not as if they were empty: fields that could not be read are not shown at all.
    EXPECT_EQ(part<QListWidget>(&dialog, "captionList")->count(), 1);

    IconFileProperties unread = IconFileProperties::ofOpenedFile(dir.filePath(QStringLiteral("none.aif")),
                                                                 DocumentKind::IconFile);
    ASSERT_FALSE(unread.isRead());
    IconPropertiesDialog nothing({unread, {}}, answers);
    EXPECT_FALSE(nothing.findChild<QLabel *>(QStringLiteral("readOnlyLabel"))->text().isEmpty());
    EXPECT_EQ(nothing.findChild<QLineEdit *>(QStringLiteral("uidEdit")), nullptr);
}

// From the menu: the new file opens as unsaved work under its caption's name, and the properties
// dialog (the window's own) changes it.
TEST_F(IconFileDialogsTest, TheMenuMakesANewFileAndChangesItsProperties)
{
    QTemporaryDir program;
    qputenv("PIXMORA_PROGRAM_FOLDER", program.path().toLocal8Bit());
    ErrorBox::setPresenter([](QWidget *, const QString &text) { ADD_FAILURE() << text.toStdString(); });
    auto window = std::make_unique<MainWindow>();
    window->controller().pipeline().setProgramLookupFolder(testBinDir());
    QAction *newFile = window->findChild<QAction *>(QStringLiteral("newIconFileAction"));
    QAction *properties = window->findChild<QAction *>(QStringLiteral("iconFilePropertiesAction"));
    ASSERT_TRUE(newFile && properties);
    EXPECT_TRUE(newFile->isEnabled());
    EXPECT_FALSE(properties->isEnabled());
    EXPECT_TRUE(properties->toolTip().contains(QStringLiteral(".aif"))) << properties->toolTip().toStdString();

    // The window's own dialog, filled in its modal loop.
    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = window->findChild<NewIconFileDialog *>();
        ASSERT_NE(dialog, nullptr);
        part<QLineEdit>(dialog, "uidEdit")->setText(QStringLiteral("0x10005B91"));
        part<QLineEdit>(dialog, "captionEdit")->setText(QStringLiteral("Hello"));
        clickOk(*dialog);
    });
    QSignalSpy ended(&window->controller().pipeline(), &PipelineController::jobEnded);
    newFile->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 60000));
    ASSERT_TRUE(ended.first().first().toBool());
    EXPECT_TRUE(window->shownTitle().startsWith(QStringLiteral("Hello.aif* - Pixmora"))) << window->shownTitle().toStdString();
    EXPECT_TRUE(properties->isEnabled());

    QTimer::singleShot(0, window.get(), [&] {
        auto *dialog = window->findChild<IconPropertiesDialog *>();
        ASSERT_NE(dialog, nullptr);
        tick(part<QCheckBox>(dialog, "newFileCheck"));
        clickOk(*dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << problemOf(dialog).toStdString();
    });
    properties->trigger();
    EXPECT_EQ(window->controller().document().properties().fields().newFile, 1);
    EXPECT_TRUE(window->isWindowModified());

    ErrorBox::setPresenter({});
    window.reset(); // destroyed, not closed: nothing is asked
    qunsetenv("PIXMORA_PROGRAM_FOLDER");
}

} // namespace
} // namespace pixmora
