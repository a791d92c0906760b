// The choice of language from the locale variables, and error descriptions in both languages.
#include "common/Error.h"
#include "common/Language.h"

#include <gtest/gtest.h>

using namespace tessaro;

TEST(LanguageForLocale, FirstNonEmptyVariableDecides)
{
    const struct
    {
        LocaleVariables locale;
        Language expected;
    } cases[] = {
        {{"", "", ""}, Language::English},
        {{"", "", "C"}, Language::English},
        {{"", "", "POSIX"}, Language::English},
        {{"", "", "C.UTF-8"}, Language::English},
        {{"", "", "ru"}, Language::Russian},
        {{"", "", "ru_RU"}, Language::Russian},
        {{"", "", "ru_RU.UTF-8"}, Language::Russian},
        {{"", "", "ru_UA.KOI8-U"}, Language::Russian},
        {{"", "", "ru.UTF-8"}, Language::Russian},
        {{"", "", "ru_RU@latin"}, Language::Russian},
        {{"", "", "en_GB.UTF-8"}, Language::English},
        // Only the language part counts: a Russian territory or a look-alike name does not.
        {{"", "", "be_RU.UTF-8"}, Language::English},
        {{"", "", "run"}, Language::English},
        {{"", "", "RU_RU.UTF-8"}, Language::English},
        {{"", "", "uk_UA.UTF-8"}, Language::English},
        // LC_ALL over LC_MESSAGES over LANG.
        {{"", "ru_RU.UTF-8", "en_US.UTF-8"}, Language::Russian},
        {{"", "en_US.UTF-8", "ru_RU.UTF-8"}, Language::English},
        {{"", "C", "ru_RU.UTF-8"}, Language::English},
        {{"C", "ru_RU.UTF-8", "ru_RU.UTF-8"}, Language::English},
        {{"ru_RU.UTF-8", "C", "en_US.UTF-8"}, Language::Russian},
        {{"ru_RU.UTF-8", "", ""}, Language::Russian},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + std::string(c.locale.all)
                     + " LC_MESSAGES=" + std::string(c.locale.messages) + " LANG=" + std::string(c.locale.lang));
        EXPECT_EQ(languageForLocale(c.locale), c.expected);
    }
}

TEST(ErrorDescription, NamesTheFieldAndOffsetInEitherLanguage)
{
    const struct
    {
        Error error;
        const char *russian;
        const char *english;
    } cases[] = {
        {{ErrorCode::Truncated, Term::Header, 0},
         "файл обрезан: заголовок, смещение 0",
         "file is truncated: header, offset 0"},
        {{ErrorCode::BadBitmapHeader, Field(Term::Bitmap, 3) / Term::ColourDepth, 124},
         "неверный заголовок рисунка: рисунок 3: глубина цвета, смещение 124",
         "wrong bitmap header: bitmap 3: colour depth, offset 124"},
        {{ErrorCode::Overlap, Field(Term::Header).sharedWith(Field(Term::Icon, 2)), 8},
         "части файла перекрываются: заголовок и иконка 2, смещение 8",
         "parts of the file overlap: header and icon 2, offset 8"},
        {{ErrorCode::Truncated, Field(Term::View) / Term::Mask / Term::Data, 96},
         "файл обрезан: вид: маска: данные, смещение 96",
         "file is truncated: view: mask: data, offset 96"},
        {{ErrorCode::BadCardinality, Field(Term::Count) / Term::OwnedFile, 40},
         "неверная запись количества: количество: файл приложения, смещение 40",
         "wrongly written count: count: application file, offset 40"},
        {{ErrorCode::OutOfRange, Field(Term::EmbeddedMbm).inside(Field(Term::Bitmap, 2) / Term::Offset), 4000000000u},
         "смещение или размер за пределами файла: встроенный mbm файл, рисунок 2: смещение, смещение 4000000000",
         "offset or size outside the file: embedded mbm file, bitmap 2: offset, offset 4000000000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(describe(c.error, Language::Russian), c.russian);
        EXPECT_EQ(describe(c.error, Language::English), c.english);
    }
}
