#include "core/language/Language.h"

#include "core/settings/Settings.h"

#include "common/Language.h" // the converter's rule

#include <string>

namespace pixmora {

namespace {

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

LocaleVariables LocaleVariables::fromEnvironment()
{
    return {environment("LC_ALL"), environment("LC_MESSAGES"), environment("LANG")};
}

Language languageForLocale(const LocaleVariables &locale)
{
    // One rule for the editor and the converters it starts, so the two cannot disagree.
    const std::string all = locale.all.toStdString(), messages = locale.messages.toStdString(),
                      lang = locale.lang.toStdString();
    return tessaro::languageForLocale({all, messages, lang}) == tessaro::Language::Russian ? Language::Russian
                                                                                           : Language::English;
}

Language languageFor(LanguageChoice choice, const LocaleVariables &locale)
{
    switch (choice) {
    case LanguageChoice::Russian:
        return Language::Russian;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::Automatic:
        break;
    }
    return languageForLocale(locale);
}

QString converterLocaleFor(Language shown, const LocaleVariables &locale)
{
    if (languageForLocale(locale) == shown)
        return {};
    return shown == Language::Russian ? QStringLiteral("ru_RU.UTF-8") : QStringLiteral("C.UTF-8");
}

QString languageSettingValue(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::Russian:
        return QStringLiteral("ru");
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::Automatic:
        break;
    }
    return QStringLiteral("auto");
}

LanguageChoice languageChoiceFromSetting(const QString &value)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("ru"), Qt::CaseInsensitive) == 0)
        return LanguageChoice::Russian;
    if (v.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return LanguageChoice::English;
    return LanguageChoice::Automatic;
}

LanguageChoice readLanguageChoice(const Settings &settings)
{
    return languageChoiceFromSetting(
        settings.readString(QString::fromLatin1(Settings::Section), QString::fromLatin1(LanguageKey), QString()));
}

Language languageAtStart(const Settings &settings, const LocaleVariables &locale)
{
    return languageFor(readLanguageChoice(settings), locale);
}

} // namespace pixmora
