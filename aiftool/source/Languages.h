#pragma once
// The languages a caption may be in: the numbers of the platform's language list, from
// ELangTest (0) to ELangOther (99), with the names sources give them.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace aiftool {

struct LanguageInfo
{
    std::uint16_t code;
    std::string_view symbol; // as sources name it: "ELangEnglish"
    std::string_view name;   // for people: "English"
};

// Every language, in the order of their codes.
std::span<const LanguageInfo> languages();
// nullptr for a code that names no language.
const LanguageInfo *findLanguage(std::uint32_t code);
const LanguageInfo *findLanguageSymbol(std::string_view symbol);

} // namespace aiftool
