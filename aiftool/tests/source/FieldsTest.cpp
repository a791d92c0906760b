// The rules of the field model: which versions a file gets, and which text a field can hold.
#include "source/IconFileFields.h"
#include "source/Languages.h"

#include <gtest/gtest.h>

using namespace aiftool;

namespace {

TEST(Fields, VersionsByKindAndByWhatTheFieldsNeed)
{
    struct Case
    {
        const char *what;
        IconFileFields fields;
        std::uint32_t capability;
        AifVersion aif;
    };
    const auto with = [](auto change) {
        IconFileFields fields;
        change(fields);
        return fields;
    };
    const Case cases[] = {
        {"Unicode", {}, 3, {true, 3}},
        {"Unicode with attributes", with([](auto &f) { f.layout.attributes = 1; }), 4, {true, 3}},
        {"EPOC R5", with([](auto &f) { f.layout.epocR5 = true; }), 1, {false, 0}},
        {"EPOC R5 launched in the background",
         with([](auto &f) {
             f.layout.epocR5 = true;
             f.launch = 1;
         }),
         2,
         {false, 0}},
        {"EPOC R5 with a group name",
         with([](auto &f) {
             f.layout.epocR5 = true;
             f.groupName = "G";
         }),
         3,
         {false, 0}},
        {"EPOC R5 with data types",
         with([](auto &f) {
             f.layout.epocR5 = true;
             f.dataTypes = {{0, "a/b"}};
         }),
         1,
         {true, 1}},
        {"EPOC R5 with views",
         with([](auto &f) {
             f.layout.epocR5 = true;
             f.views = {{1, 0, 0, {}}};
         }),
         1,
         {true, 2}},
        {"EPOC R5 with owned files",
         with([](auto &f) {
             f.layout.epocR5 = true;
             f.ownedFiles = {"f"};
         }),
         1,
         {true, 3}},
        {"given versions",
         with([](auto &f) {
             f.layout.capabilityVersion = 2;
             f.layout.aifVersion = AifVersion{true, 0};
         }),
         2,
         {true, 0}},
    };
    for (const auto &c : cases) {
        std::string problem;
        const auto layout = resolveLayout(c.fields, &problem);
        ASSERT_TRUE(layout) << c.what << ": " << problem;
        EXPECT_EQ(layout->capabilityVersion, c.capability) << c.what;
        EXPECT_EQ(layout->aifVersion, c.aif) << c.what;
    }
}

TEST(Fields, GivenVersionsTooLowOrUnknownAreRefused)
{
    struct Case
    {
        const char *what;
        FileLayout layout;
        std::string problem;
    };
    const Case cases[] = {
        {"capability 0", {false, 0, std::nullopt, 0}, "capability version 0 does not exist (1 to 4)"},
        {"capability 5", {false, 5, std::nullopt, 0}, "capability version 5 does not exist (1 to 4)"},
        {"AIF version 4", {false, std::nullopt, AifVersion{true, 4}, 0}, "AIF version 4 does not exist (0 to 3)"},
        {"launch needs 2",
         {false, 1, std::nullopt, 0},
         "launch needs capability version 2 or later, and 1 is asked for"},
        {"views need 2",
         {false, std::nullopt, AifVersion{true, 1}, 0},
         "view_list needs AIF version 2 or later, and the file is asked to have 1"},
    };
    for (const auto &c : cases) {
        IconFileFields fields;
        fields.launch = 1;
        fields.views = {{1, 0, 0, {}}};
        fields.layout = c.layout;
        std::string problem;
        EXPECT_FALSE(resolveLayout(fields, &problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        EXPECT_EQ(fieldsProblem(fields), c.problem) << c.what;
    }
}

TEST(Fields, TextLimitsCountCharactersOfTheFilesKind)
{
    const std::string beyondBmp = "\U0001F600"; // two UTF-16 units, four bytes of UTF-8
    std::string emoji;
    for (int i = 0; i < 8; ++i)
        emoji += beyondBmp;
    EXPECT_FALSE(textProblem(TextField::GroupName, emoji, false));
    EXPECT_EQ(textProblem(TextField::GroupName, emoji + "x", false), "longer than 16 characters");
    EXPECT_FALSE(textProblem(TextField::Caption, std::string(256, 'a'), true));
    EXPECT_EQ(textProblem(TextField::Caption, std::string(257, 'a'), true), "longer than 256 characters");
    EXPECT_FALSE(textProblem(TextField::Caption, "\u20AC\u0160", true)); // both in code page 1252
    EXPECT_TRUE(textProblem(TextField::Caption, "\u0416", true));
    EXPECT_FALSE(textProblem(TextField::OwnedFile, "\u0416", false));
    EXPECT_EQ(textProblem(TextField::Caption, "\xC3", false), "the text is not valid UTF-8");
}

TEST(Fields, LanguagesAreThePlatformsList)
{
    ASSERT_EQ(languages().size(), 100u);
    EXPECT_EQ(findLanguage(1)->symbol, "ELangEnglish");
    EXPECT_EQ(findLanguage(16)->name, "Russian");
    EXPECT_EQ(findLanguage(31)->name, "PRC Chinese");
    EXPECT_EQ(findLanguageSymbol("ELangOther")->code, 99);
    EXPECT_EQ(findLanguage(100), nullptr);
    for (const auto &language : languages())
        EXPECT_EQ(findLanguageSymbol(language.symbol), &language);

    IconFileFields fields;
    fields.views = {{1, 0, 0, {{100, "x"}}}};
    EXPECT_EQ(fieldsProblem(fields), "view 1, caption 1: 100 is not a language code (0 to 99)");
}

} // namespace
