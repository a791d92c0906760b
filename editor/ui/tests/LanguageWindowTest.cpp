// The windows in the language a start picks from the settings file and the locale: English from
// the built-in catalogue, Russian as written.
#include "core/editor/EditorController.h"
#include "core/language/Language.h"
#include "core/language/Translation.h"
#include "core/settings/Settings.h"
#include "platform/ErrorBox.h"
#include "tests/support/GuiTestApplication.h"
#include "tests/support/MainWindowParts.h"
#include "ui/AboutWindow.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace pixmora;

namespace {

const ::testing::Environment *const application = test::registerGuiTestApplication();

struct Start
{
    const char *lang;    // LANG; LC_ALL and LC_MESSAGES unset
    const char *setting; // the Language key, or none
    Language expected;
};

void PrintTo(const Start &s, std::ostream *out)
{
    *out << "LANG=" << s.lang << " Language=" << (s.setting ? s.setting : "(none)");
}

class LanguageWindowTest : public ::testing::TestWithParam<Start>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", temp.path().toLocal8Bit());
        ErrorBox::setPresenter([this](QWidget *, const QString &text) { errors << text; });
        QFile file(temp.filePath(QStringLiteral("Settings.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Pixmora]\nSmoothingEdgesMask=3\n");
        if (GetParam().setting)
            file.write(QByteArray("Language=") + GetParam().setting + '\n');
        file.close();

        // As the program starts: the language first, then the windows.
        const Settings settings(temp.filePath(QStringLiteral("Settings.ini")));
        const LocaleVariables locale{{}, {}, QString::fromLatin1(GetParam().lang)};
        language = languageAtStart(settings, locale);
        ASSERT_TRUE(Translation::use(language));
        window = std::make_unique<MainWindow>();
        ui = test::MainWindowParts(*window);
    }

    void TearDown() override
    {
        window.reset();
        Translation::use(Language::Russian);
        ErrorBox::setPresenter({});
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
    }

    bool english() const { return language == Language::English; }
    QString expected(const char *russian, const char *inEnglish) const
    {
        return QString::fromUtf8(english() ? inEnglish : russian);
    }
    QString panelText() const { return ui.infoPanel->toPlainText(); }

    QTemporaryDir temp;
    Language language = Language::Russian;
    std::unique_ptr<MainWindow> window;
    test::MainWindowParts ui;
    QStringList errors;
};

TEST_P(LanguageWindowTest, TheSettingAndTheLocaleDecideTheLanguage)
{
    EXPECT_EQ(language, GetParam().expected);
    EXPECT_EQ(Translation::current(), GetParam().expected);
}

TEST_P(LanguageWindowTest, MenusHintsAndCaptionsOfTheMainWindow)
{
    EXPECT_EQ(window->findChild<QMenu *>(QStringLiteral("mainMenu"))->title(), expected("Меню", "Menu"));
    EXPECT_EQ(window->findChild<QMenu *>(QStringLiteral("loadMenu"))->title(), expected("Загрузить", "Open"));
    EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("openPictureAction"))->text(),
              expected("Картинку (*.bmp)", "Picture (*.bmp)"));
    EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("exportAllAsPngAction"))->text(),
              expected("Экспорт всех в PNG...", "Export all as PNG..."));
    EXPECT_EQ(window->findChild<QAction *>(QStringLiteral("aboutAction"))->text(), expected("Инфо", "Info"));
    EXPECT_EQ(window->findChild<QToolButton *>(QStringLiteral("openIconFileButton"))->toolTip(),
              expected("Загрузить иконку (*.aif)", "Open icon (*.aif)"));
    EXPECT_EQ(ui.effectTransparencyCheck->text(), expected("Эффект прозрачности", "Transparency effect"));
    // Made by the mask maker in the core.
    EXPECT_EQ(ui.smoothingDepthLabel->text(), expected(" Сглаживаемых краев = 3", " Edges to smooth = 3"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pixmora " PIXMORA_VERSION));
}

TEST_P(LanguageWindowTest, PanelLinesOfTheCoreWithTheirNamesInPlace)
{
    const QString path = temp.filePath(QStringLiteral("sun.png"));
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(path));
    window->controller().transfers().importDonorPicture(path);
    EXPECT_TRUE(panelText().contains(expected("\nЗагрузка sun.png\nРазмер не изменен\nsun.png загружен",
                                              "\nLoading sun.png\nSize unchanged\nsun.png loaded")))
        << panelText().toStdString();

    window->controller().files().openRecentFile(temp.filePath(QStringLiteral("gone.mbm")));
    EXPECT_TRUE(panelText().endsWith(expected("Файл «gone.mbm» не найден и убран из списка недавних файлов",
                                              "File \"gone.mbm\" was not found and is removed from the recent files")))
        << panelText().toStdString();
}

TEST_P(LanguageWindowTest, MessageBoxes)
{
    const QString notes = temp.filePath(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    window->controller().files().openFile(notes);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(),
              expected("Открываются только файлы .aif, .abw, .acw, .mbm, .mbw, .mcl и .mif: ",
                       "Only .aif, .abw, .acw, .mbm, .mbw, .mcl and .mif files can be opened: ")
                  + notes);
}

TEST_P(LanguageWindowTest, TheSettingsDialogOffersEachLanguageInItsOwnWords)
{
    auto *dialog = window->findChild<SettingsDialog *>();
    ASSERT_NE(dialog, nullptr);
    auto *box = dialog->findChild<QComboBox *>(QStringLiteral("languageBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), expected("Автоматически", "Automatic"));
    EXPECT_EQ(box->itemText(1), QStringLiteral("Русский"));
    EXPECT_EQ(box->itemText(2), QStringLiteral("English"));
    EXPECT_EQ(dialog->findChild<QPushButton *>(QStringLiteral("BrowseButton1"))->text(), expected("обзор", "browse"));
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("languageLabel"))->text(), expected("Язык:", "Language:"));

    bool shown = false;
    QTimer::singleShot(0, dialog, [&] {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(),
                  expected("Настройки  (Pixmora " PIXMORA_VERSION ")", "Settings  (Pixmora " PIXMORA_VERSION ")"));
        // What the file holds is what the dialog shows.
        const QByteArray setting = GetParam().setting;
        EXPECT_EQ(box->currentIndex(), setting == "ru" ? 1 : setting == "en" ? 2 : 0);
        dialog->close();
    });
    window->findChild<QAction *>(QStringLiteral("settingsAction"))->trigger();
    EXPECT_TRUE(shown);
}

TEST_P(LanguageWindowTest, TheHelpPageIsInTheSameLanguage)
{
    QFile page(AboutWindow::helpResource());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    EXPECT_TRUE(html.contains(english() ? "<html lang=\"en\">" : "<html lang=\"ru\">"));
    EXPECT_TRUE(html.contains(english() ? "<h2>Settings</h2>" : "<h2>Настройки</h2>"));
}

INSTANTIATE_TEST_SUITE_P(Starts, LanguageWindowTest,
                         ::testing::Values(Start{"ru_RU.UTF-8", nullptr, Language::Russian},
                                           Start{"en_US.UTF-8", nullptr, Language::English},
                                           Start{"C", "auto", Language::English},
                                           Start{"ru_RU.UTF-8", "en", Language::English},
                                           Start{"de_DE", "ru", Language::Russian}));

// A change of language in the dialog is kept after the old keys and takes effect at the next start.
class LanguageChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", temp.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("PIXMORA_PROGRAM_FOLDER"); }

    QString settingsText() const
    {
        QFile f(temp.filePath(QStringLiteral("Settings.ini")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir temp;
};

TEST_F(LanguageChoiceTest, AnOldFileKeepsItsThirteenKeysInOrderAndGetsTheLanguageAfterThem)
{
    const QString old = QStringLiteral(
        "[Pixmora]\nX1=10\nY1=20\nX2=460\nY2=470\nEffectTransparency=1\nSmoothingEdgesMask=2\n"
        "CorrectedPalette=0\nNumberGraphicEditor=1\nGraphicEditorRoad1=/usr/bin/paint\nGraphicEditorRoad2=\n"
        "GraphicEditorRoad3=\nGraphicEditorRoad4=\nGraphicEditorRoad5=\n");
    {
        QFile f(temp.filePath(QStringLiteral("Settings.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old.toUtf8());
    }
    auto window = std::make_unique<MainWindow>();
    EXPECT_EQ(window->controller().options().language, LanguageChoice::Automatic);
    auto *dialog = window->findChild<SettingsDialog *>();
    auto *panel = window->findChild<QPlainTextEdit *>(QStringLiteral("infoPanel"));
    QTimer::singleShot(0, dialog, [&] {
        dialog->findChild<QComboBox *>(QStringLiteral("languageBox"))->setCurrentIndex(2);
        dialog->close();
    });
    window->findChild<QAction *>(QStringLiteral("settingsAction"))->trigger();
    EXPECT_EQ(window->controller().options().language, LanguageChoice::English);
    // The windows stay as they were built until the next start, and the panel says so.
    EXPECT_TRUE(panel->toPlainText().endsWith(QStringLiteral("Язык сменится при следующем запуске программы")));
    EXPECT_EQ(window->findChild<QMenu *>(QStringLiteral("mainMenu"))->title(), QStringLiteral("Меню"));
    const int panelLines = panel->blockCount();
    QTimer::singleShot(0, dialog, [&] { dialog->close(); }); // unchanged: nothing more to say
    window->findChild<QAction *>(QStringLiteral("settingsAction"))->trigger();
    EXPECT_EQ(panel->blockCount(), panelLines);
    window.reset();

    const QStringList lines = settingsText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList oldLines = old.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), oldLines.size() + 2) << settingsText().toStdString();
    for (qsizetype i = 0; i < oldLines.size(); ++i) // the same keys in the same order
        EXPECT_EQ(lines[i].section(QLatin1Char('='), 0, 0), oldLines[i].section(QLatin1Char('='), 0, 0)) << i;
    EXPECT_EQ(lines[oldLines.size()], QStringLiteral("EnlargeSmallPictures=0"));
    EXPECT_EQ(lines[oldLines.size() + 1], QStringLiteral("Language=en"));

    // The next start reads it back and picks English whatever the locale.
    const Settings settings(temp.filePath(QStringLiteral("Settings.ini")));
    EXPECT_EQ(readLanguageChoice(settings), LanguageChoice::English);
    EXPECT_EQ(languageAtStart(settings, {{}, {}, QStringLiteral("ru_RU.UTF-8")}), Language::English);
}

} // namespace
