// The resource-source writer: what it writes reads back to the same fields, in a form the
// platform's own tools read too.
#include "source/SourceReader.h"
#include "source/SourceWriter.h"

#include <gtest/gtest.h>

using namespace aiftool;

namespace {

IconFileFields everyField()
{
    IconFileFields fields;
    fields.appUid = 0xF0000001;
    fields.iconCount = 3;
    fields.captions = {{1, "Notes"},
                       {16, "Заметки"},
                       {37, "\u0623\u0643"},
                       {0, "tab\there \"quoted\" back\\slash"},
                       {2, "line\nbreak \u0085 and \x7F"},
                       {5, ""}};
    fields.hidden = 1;
    fields.embeddability = 7; // no constant of its own
    fields.newFile = 1;
    fields.launch = 1;
    fields.groupName = "Office";
    fields.dataTypes = {{kPriorityHigh, "text/plain"}, {123, "caf\u00E9/x"}, {kPriorityLastResort, "x/y"}};
    fields.views = {{0x10005A12, 0xFFFFFFFF, 2, {{3, "Liste"}}}, {0x10005A13, 1, 0, {}}};
    fields.ownedFiles = {"c:\\documents\\notes.txt"};
    return fields;
}

void expectReadsBack(const IconFileFields &fields)
{
    const std::string text = writeSource(fields, {"A note.", "", "Another."});
    const auto reading = readSourceText(text, "written.rss");
    ASSERT_TRUE(reading.file) << reading.error->text() << "\n" << text;
    IconFileFields expected = fields;
    expected.layout = minimalLayout(fields);
    EXPECT_EQ(reading.file->fields, expected) << text;
    EXPECT_TRUE(reading.warnings.empty());
}

TEST(SourceWriter, EveryFieldReadsBack)
{
    expectReadsBack(everyField());
    expectReadsBack(IconFileFields{});
}

TEST(SourceWriter, LayoutLinesReadBack)
{
    struct Case
    {
        const char *what;
        FileLayout layout;
        std::string line; // what the source must say for it, if anything
    };
    const Case cases[] = {
        {"Unicode defaults", {false, 3, AifVersion{true, 3}, 0}, ""},
        {"EPOC R5 defaults", {true, 1, AifVersion{false, 0}, 0}, "// aiftool: epoc-r5\n"},
        {"old capability", {false, 1, AifVersion{true, 3}, 0}, "// aiftool: capability-version 1\n"},
        {"attributes", {false, 4, AifVersion{true, 3}, 0x20}, "// aiftool: attributes 0x00000020\n"},
        {"no AIF version word", {false, 3, AifVersion{false, 0}, 0}, "// aiftool: aif-version none\n"},
        {"AIF version 0", {false, 3, AifVersion{true, 0}, 0}, "// aiftool: aif-version 0\n"},
        {"EPOC R5 with AIF version 1", {true, 1, AifVersion{true, 1}, 0}, "// aiftool: aif-version 1\n"},
    };
    for (const auto &c : cases) {
        IconFileFields fields;
        fields.appUid = 0x10005A11;
        fields.captions = {{1, "Caf\u00E9 \u20AC"}};
        fields.layout = c.layout;
        const std::string text = writeSource(fields);
        EXPECT_NE(text.find(c.line), std::string::npos) << c.what << "\n" << text;
        expectReadsBack(fields);
    }
}

TEST(SourceWriter, SaysUtf8OnlyForTextBeyondAscii)
{
    IconFileFields fields;
    fields.captions = {{1, "Plain"}};
    EXPECT_EQ(writeSource(fields).find("CHARACTER_SET"), std::string::npos);
    fields.captions = {{1, "Cr\u00E8me"}};
    EXPECT_NE(writeSource(fields).find("CHARACTER_SET UTF8\n"), std::string::npos);
}

TEST(SourceWriter, LooksLikeTheTemplatesOfThePlatform)
{
    IconFileFields fields;
    fields.appUid = 0x102032D0;
    fields.iconCount = 2;
    fields.captions = {{1, "Vault"}};
    EXPECT_EQ(writeSource(fields, {"Made by hand."}),
              "// Made by hand.\n"
              "#include <aiftool.rh>\n"
              "\n"
              "RESOURCE AIF_DATA\n"
              "    {\n"
              "    app_uid = 0x102032D0;\n"
              "    num_icons = 2;\n"
              "    caption_list =\n"
              "        {\n"
              "        CAPTION { code = ELangEnglish; caption = \"Vault\"; }\n"
              "        };\n"
              "    hidden = KAppNotHidden;\n"
              "    embeddability = KAppNotEmbeddable;\n"
              "    newfile = KAppDoesNotSupportNewFile;\n"
              "    }\n");
}

} // namespace
