#pragma once

#include <QString>

namespace pixmora {

class Settings;

// The language the editor's texts are shown in. Russian is the language the texts are written
// in; English comes from a translation catalogue.
enum class Language { Russian, English };

// What the settings file asks for: the system's language, or one language whatever the system.
enum class LanguageChoice { Automatic, Russian, English };

// The locale variables in the order POSIX gives them precedence; an unset one is empty.
struct LocaleVariables
{
    QString all;      // LC_ALL
    QString messages; // LC_MESSAGES
    QString lang;     // LANG

    static LocaleVariables fromEnvironment();
};

// The first non-empty variable decides: "ru", with or without a territory, codeset or modifier,
// is Russian; anything else (C, POSIX, nothing at all) is English. It is the converter's own
// rule, so the editor and the lines it shows from the converter agree.
Language languageForLocale(const LocaleVariables &locale);

Language languageFor(LanguageChoice choice, const LocaleVariables &locale);

// The key of the [Pixmora] section and its values: "auto", "ru", "en". A missing or unknown value
// reads as Automatic.
inline constexpr const char *LanguageKey = "Language";
QString languageSettingValue(LanguageChoice choice);
LanguageChoice languageChoiceFromSetting(const QString &value);
LanguageChoice readLanguageChoice(const Settings &settings);

// The converters choose their language from the locale alone. When the editor shows another
// language than the locale gives, this is the LC_ALL their processes get so that the lines the
// panel shows from them agree with the editor; empty when the locale already agrees.
QString converterLocaleFor(Language shown, const LocaleVariables &locale);

// The language a start of the editor shows: the settings file's choice under the given locale.
Language languageAtStart(const Settings &settings, const LocaleVariables &locale);

} // namespace pixmora
