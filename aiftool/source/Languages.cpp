#include "Languages.h"

#include <array>

namespace aiftool {

namespace {

struct Names
{
    std::string_view symbol;
    std::string_view name;
};

constexpr std::array<Names, 100> kNames = {{
    {"ELangTest", "Test"},                                   // 0
    {"ELangEnglish", "English"},                             // 1
    {"ELangFrench", "French"},                               // 2
    {"ELangGerman", "German"},                               // 3
    {"ELangSpanish", "Spanish"},                             // 4
    {"ELangItalian", "Italian"},                             // 5
    {"ELangSwedish", "Swedish"},                             // 6
    {"ELangDanish", "Danish"},                               // 7
    {"ELangNorwegian", "Norwegian"},                         // 8
    {"ELangFinnish", "Finnish"},                             // 9
    {"ELangAmerican", "American"},                           // 10
    {"ELangSwissFrench", "Swiss French"},                    // 11
    {"ELangSwissGerman", "Swiss German"},                    // 12
    {"ELangPortuguese", "Portuguese"},                       // 13
    {"ELangTurkish", "Turkish"},                             // 14
    {"ELangIcelandic", "Icelandic"},                         // 15
    {"ELangRussian", "Russian"},                             // 16
    {"ELangHungarian", "Hungarian"},                         // 17
    {"ELangDutch", "Dutch"},                                 // 18
    {"ELangBelgianFlemish", "Belgian Flemish"},              // 19
    {"ELangAustralian", "Australian"},                       // 20
    {"ELangBelgianFrench", "Belgian French"},                // 21
    {"ELangAustrian", "Austrian"},                           // 22
    {"ELangNewZealand", "New Zealand"},                      // 23
    {"ELangInternationalFrench", "International French"},    // 24
    {"ELangCzech", "Czech"},                                 // 25
    {"ELangSlovak", "Slovak"},                               // 26
    {"ELangPolish", "Polish"},                               // 27
    {"ELangSlovenian", "Slovenian"},                         // 28
    {"ELangTaiwanChinese", "Taiwan Chinese"},                // 29
    {"ELangHongKongChinese", "Hong Kong Chinese"},           // 30
    {"ELangPrcChinese", "PRC Chinese"},                      // 31
    {"ELangJapanese", "Japanese"},                           // 32
    {"ELangThai", "Thai"},                                   // 33
    {"ELangAfrikaans", "Afrikaans"},                         // 34
    {"ELangAlbanian", "Albanian"},                           // 35
    {"ELangAmharic", "Amharic"},                             // 36
    {"ELangArabic", "Arabic"},                               // 37
    {"ELangArmenian", "Armenian"},                           // 38
    {"ELangAzerbaijani", "Azerbaijani"},                     // 39
    {"ELangBelarussian", "Belarussian"},                     // 40
    {"ELangBengali", "Bengali"},                             // 41
    {"ELangBulgarian", "Bulgarian"},                         // 42
    {"ELangBurmese", "Burmese"},                             // 43
    {"ELangCatalan", "Catalan"},                             // 44
    {"ELangCroatian", "Croatian"},                           // 45
    {"ELangCanadianEnglish", "Canadian English"},            // 46
    {"ELangInternationalEnglish", "International English"},  // 47
    {"ELangSouthAfricanEnglish", "South African English"},   // 48
    {"ELangEstonian", "Estonian"},                           // 49
    {"ELangFarsi", "Farsi"},                                 // 50
    {"ELangCanadianFrench", "Canadian French"},              // 51
    {"ELangScotsGaelic", "Scots Gaelic"},                    // 52
    {"ELangGeorgian", "Georgian"},                           // 53
    {"ELangGreek", "Greek"},                                 // 54
    {"ELangCyprusGreek", "Cyprus Greek"},                    // 55
    {"ELangGujarati", "Gujarati"},                           // 56
    {"ELangHebrew", "Hebrew"},                               // 57
    {"ELangHindi", "Hindi"},                                 // 58
    {"ELangIndonesian", "Indonesian"},                       // 59
    {"ELangIrish", "Irish"},                                 // 60
    {"ELangSwissItalian", "Swiss Italian"},                  // 61
    {"ELangKannada", "Kannada"},                             // 62
    {"ELangKazakh", "Kazakh"},                               // 63
    {"ELangKhmer", "Khmer"},                                 // 64
    {"ELangKorean", "Korean"},                               // 65
    {"ELangLao", "Lao"},                                     // 66
    {"ELangLatvian", "Latvian"},                             // 67
    {"ELangLithuanian", "Lithuanian"},                       // 68
    {"ELangMacedonian", "Macedonian"},                       // 69
    {"ELangMalay", "Malay"},                                 // 70
    {"ELangMalayalam", "Malayalam"},                         // 71
    {"ELangMarathi", "Marathi"},                             // 72
    {"ELangMoldavian", "Moldavian"},                         // 73
    {"ELangMongolian", "Mongolian"},                         // 74
    {"ELangNorwegianNynorsk", "Norwegian Nynorsk"},          // 75
    {"ELangBrazilianPortuguese", "Brazilian Portuguese"},    // 76
    {"ELangPunjabi", "Punjabi"},                             // 77
    {"ELangRomanian", "Romanian"},                           // 78
    {"ELangSerbian", "Serbian"},                             // 79
    {"ELangSinhalese", "Sinhalese"},                         // 80
    {"ELangSomali", "Somali"},                               // 81
    {"ELangInternationalSpanish", "International Spanish"},  // 82
    {"ELangLatinAmericanSpanish", "Latin American Spanish"}, // 83
    {"ELangSwahili", "Swahili"},                             // 84
    {"ELangFinlandSwedish", "Finland Swedish"},              // 85
    {"ELangTajik", "Tajik"},                                 // 86
    {"ELangTamil", "Tamil"},                                 // 87
    {"ELangTelugu", "Telugu"},                               // 88
    {"ELangTibetan", "Tibetan"},                             // 89
    {"ELangTigrinya", "Tigrinya"},                           // 90
    {"ELangCyprusTurkish", "Cyprus Turkish"},                // 91
    {"ELangTurkmen", "Turkmen"},                             // 92
    {"ELangUkrainian", "Ukrainian"},                         // 93
    {"ELangUrdu", "Urdu"},                                   // 94
    {"ELangUzbek", "Uzbek"},                                 // 95
    {"ELangVietnamese", "Vietnamese"},                       // 96
    {"ELangWelsh", "Welsh"},                                 // 97
    {"ELangZulu", "Zulu"},                                   // 98
    {"ELangOther", "Other"},                                 // 99
}};

constexpr std::array<LanguageInfo, 100> makeTable()
{
    std::array<LanguageInfo, 100> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {static_cast<std::uint16_t>(i), kNames[i].symbol, kNames[i].name};
    return table;
}

constexpr std::array<LanguageInfo, 100> kLanguages = makeTable();

} // namespace

std::span<const LanguageInfo> languages()
{
    return kLanguages;
}

const LanguageInfo *findLanguage(std::uint32_t code)
{
    return code < kLanguages.size() ? &kLanguages[code] : nullptr;
}

const LanguageInfo *findLanguageSymbol(std::string_view symbol)
{
    for (const auto &language : kLanguages) {
        if (language.symbol == symbol)
            return &language;
    }
    return nullptr;
}

} // namespace aiftool
