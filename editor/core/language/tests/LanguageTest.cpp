// Which language the editor speaks, and the English catalogue that comes with it.
#include "core/language/Language.h"
#include "core/language/Translation.h"
#include "core/settings/Settings.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace pixmora;

namespace {

const ::testing::Environment *const application = test::registerTestApplication<QCoreApplication>();

TEST(LanguageForLocale, RussianOnlyForARussianLocaleWhicheverVariableDecides)
{
    struct Case
    {
        const char *all, *messages, *lang;
        Language expected;
    };
    const Case cases[] = {
        {"", "", "ru_RU.UTF-8", Language::Russian},
        {"", "", "ru", Language::Russian},
        {"", "", "ru_UA.KOI8-U", Language::Russian},
        {"", "", "ru@latin", Language::Russian},
        {"", "", "en_US.UTF-8", Language::English},
        {"", "", "C", Language::English},
        {"", "", "C.UTF-8", Language::English},
        {"", "", "POSIX", Language::English},
        {"", "", "", Language::English},
        {"", "", "de_DE", Language::English},
        {"", "", "rus", Language::English},                    // not the language code "ru"
        {"en_US.UTF-8", "", "ru_RU.UTF-8", Language::English}, // LC_ALL overrides LANG
        {"ru_RU.UTF-8", "en_GB", "en_US", Language::Russian},  // and LC_MESSAGES
        {"", "ru_RU.UTF-8", "en_US.UTF-8", Language::Russian}, // LC_MESSAGES overrides LANG
        {"", "C", "ru_RU.UTF-8", Language::English},
    };
    for (const Case &c : cases) {
        const LocaleVariables locale{QString::fromLatin1(c.all), QString::fromLatin1(c.messages),
                                     QString::fromLatin1(c.lang)};
        EXPECT_EQ(languageForLocale(locale), c.expected)
            << "LC_ALL=" << c.all << " LC_MESSAGES=" << c.messages << " LANG=" << c.lang;
    }
}

TEST(LanguageForLocale, TheVariablesAreReadFromTheEnvironment)
{
    const char *names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<QByteArray> saved;
    for (const char *name : names)
        saved.push_back(qgetenv(name));
    qputenv("LC_ALL", "de_DE.UTF-8");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "ru_RU.UTF-8");
    const LocaleVariables read = LocaleVariables::fromEnvironment();
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
    EXPECT_EQ(read.all, QStringLiteral("de_DE.UTF-8"));
    EXPECT_TRUE(read.messages.isEmpty());
    EXPECT_EQ(read.lang, QStringLiteral("ru_RU.UTF-8"));
    EXPECT_EQ(languageForLocale(read), Language::English);
}

TEST(LanguageChoice, AFixedChoiceIgnoresTheLocaleAndAutomaticFollowsIt)
{
    const LocaleVariables russian{{}, {}, QStringLiteral("ru_RU.UTF-8")};
    const LocaleVariables german{{}, {}, QStringLiteral("de_DE.UTF-8")};
    EXPECT_EQ(languageFor(LanguageChoice::Automatic, russian), Language::Russian);
    EXPECT_EQ(languageFor(LanguageChoice::Automatic, german), Language::English);
    EXPECT_EQ(languageFor(LanguageChoice::English, russian), Language::English);
    EXPECT_EQ(languageFor(LanguageChoice::Russian, german), Language::Russian);
}

TEST(LanguageChoice, SettingValuesReadBackAndAnythingElseIsAutomatic)
{
    for (LanguageChoice choice : {LanguageChoice::Automatic, LanguageChoice::Russian, LanguageChoice::English})
        EXPECT_EQ(languageChoiceFromSetting(languageSettingValue(choice)), choice);
    EXPECT_EQ(languageSettingValue(LanguageChoice::Automatic), QStringLiteral("auto"));
    EXPECT_EQ(languageSettingValue(LanguageChoice::Russian), QStringLiteral("ru"));
    EXPECT_EQ(languageSettingValue(LanguageChoice::English), QStringLiteral("en"));
    EXPECT_EQ(languageChoiceFromSetting(QStringLiteral(" EN ")), LanguageChoice::English);
    for (const char *other : {"", "de", "english", "1"})
        EXPECT_EQ(languageChoiceFromSetting(QString::fromLatin1(other)), LanguageChoice::Automatic) << other;
}

TEST(LanguageChoice, ReadFromThePixmoraSectionOfTheSettingsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Settings.ini"));
    EXPECT_EQ(readLanguageChoice(Settings(path)), LanguageChoice::Automatic); // no file at all
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Pixmora]\nX1=1\nEnlargeSmallPictures=0\nlanguage=ru\n[RecentFiles]\nLanguage=en\n");
    file.close();
    EXPECT_EQ(readLanguageChoice(Settings(path)), LanguageChoice::Russian);
}

// ---------------------------------------------------------------- the catalogue

struct Message
{
    QString context, source, translation;
    bool finished = true;
};

std::vector<Message> checkedInMessages()
{
    QFile file(QStringLiteral(PIXMORA_TRANSLATION_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message m;
            m.context = context;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    m.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    m.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                    m.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.push_back(m);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

std::set<QString> placeholders(const QString &text)
{
    std::set<QString> found;
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

TEST(EnglishCatalogue, EveryMessageIsTranslatedKeepingItsPlaceholdersAndLeadingBreak)
{
    const std::vector<Message> messages = checkedInMessages();
    ASSERT_GT(messages.size(), 100u);
    for (const Message &m : messages) {
        const std::string where = m.context.toStdString() + ": " + m.source.toStdString();
        EXPECT_TRUE(m.finished) << where;
        EXPECT_FALSE(m.translation.trimmed().isEmpty()) << where;
        EXPECT_FALSE(m.translation.contains(QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]")))) << where;
        EXPECT_EQ(placeholders(m.translation), placeholders(m.source)) << where;
        // A panel line that starts with an empty line keeps it.
        EXPECT_EQ(m.translation.startsWith(QLatin1Char('\n')), m.source.startsWith(QLatin1Char('\n'))) << where;
    }
}

class TranslationTest : public ::testing::Test
{
protected:
    void TearDown() override { Translation::use(Language::Russian); }
};

TEST_F(TranslationTest, TheBuiltInCatalogueHoldsEveryTranslationOfTheCheckedInFile)
{
    const std::vector<Message> messages = checkedInMessages();
    ASSERT_FALSE(messages.empty());
    ASSERT_TRUE(Translation::use(Language::English));
    EXPECT_EQ(Translation::current(), Language::English);
    for (const Message &m : messages) {
        EXPECT_EQ(QCoreApplication::translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                  m.translation)
            << m.context.toStdString() << ": " << m.source.toStdString();
    }
}

TEST_F(TranslationTest, RussianIsTheSourceAndNeedsNoCatalogue)
{
    const char *context = "pixmora::MainWindow";
    ASSERT_TRUE(Translation::use(Language::English));
    EXPECT_EQ(QCoreApplication::translate(context, "Меню"), QStringLiteral("Menu"));
    ASSERT_TRUE(Translation::use(Language::Russian));
    EXPECT_EQ(Translation::current(), Language::Russian);
    EXPECT_EQ(QCoreApplication::translate(context, "Меню"), QStringLiteral("Меню"));
    // Switching twice leaves one catalogue installed, not two.
    ASSERT_TRUE(Translation::use(Language::English));
    ASSERT_TRUE(Translation::use(Language::English));
    ASSERT_TRUE(Translation::use(Language::Russian));
    EXPECT_EQ(QCoreApplication::translate(context, "Меню"), QStringLiteral("Меню"));
}

// Qt's own buttons follow the editor's language too (their Russian comes with Qt's translations).
TEST_F(TranslationTest, QtsOwnButtonsAreRussianOnlyInRussian)
{
    ASSERT_TRUE(Translation::use(Language::Russian));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    ASSERT_TRUE(Translation::use(Language::English));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
