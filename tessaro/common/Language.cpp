#include "Language.h"

#include <cstdlib>

namespace tessaro {

Language languageForLocale(const LocaleVariables &locale)
{
    std::string_view name = locale.all;
    if (name.empty())
        name = locale.messages;
    if (name.empty())
        name = locale.lang;
    // language[_territory][.codeset][@modifier]
    const std::string_view languagePart = name.substr(0, name.find_first_of("_.@"));
    return languagePart == "ru" ? Language::Russian : Language::English;
}

LocaleVariables localeFromEnvironment()
{
    const auto variable = [](const char *name) {
        const char *value = std::getenv(name);
        return std::string_view(value ? value : "");
    };
    return {variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

} // namespace tessaro
