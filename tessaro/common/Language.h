#pragma once
// The language of the console lines: Russian under a Russian locale, English otherwise.
#include <string_view>

namespace tessaro {

enum class Language { Russian, English };

// The locale variables in the order POSIX gives them precedence; an unset one is empty.
struct LocaleVariables
{
    std::string_view all;      // LC_ALL
    std::string_view messages; // LC_MESSAGES
    std::string_view lang;     // LANG
};

// The first non-empty variable decides: "ru", with or without a territory, codeset or
// modifier, is Russian; anything else (C, POSIX, nothing at all) is English. LANGUAGE is not
// consulted: it lists preferences for translated catalogues, and we have one language to pick.
Language languageForLocale(const LocaleVariables &locale);

// This process's own locale variables.
LocaleVariables localeFromEnvironment();

// Picks the wording for the language.
constexpr std::string_view inLanguage(Language language, std::string_view russian, std::string_view english)
{
    return language == Language::Russian ? russian : english;
}

} // namespace tessaro
