// The resource-source reader: every field and the grammar around it, the preprocessor lines,
// character sets, and errors that say the file, line and column.
#include "source/SourceReader.h"

#include <gtest/gtest.h>

#include <map>

using namespace aiftool;

namespace {

// Included files, by name, instead of the disk.
FileLoader filesOf(std::map<std::string, std::string> files)
{
    return [files](const std::filesystem::path &path) -> std::optional<std::string> {
        const auto found = files.find(path.filename().string());
        if (found == files.end())
            return std::nullopt;
        return found->second;
    };
}

SourceReading read(const std::string &text, std::map<std::string, std::string> includes = {}, bool epocR5 = false)
{
    return readSourceText(text, "app.rss", {epocR5, filesOf(std::move(includes))});
}

IconFileFields fieldsOf(const std::string &text, std::map<std::string, std::string> includes = {})
{
    const auto reading = read(text, std::move(includes));
    EXPECT_TRUE(reading.file) << (reading.error ? reading.error->text() : "");
    return reading.file ? reading.file->fields : IconFileFields{};
}

std::string resourceWith(const std::string &fields)
{
    return "RESOURCE AIF_DATA\n{\n" + fields + "\n}\n";
}

TEST(SourceReader, ReadsEveryFieldAndThePlatformConstants)
{
    const std::string source = R"(/* An application of every field. */
#include <aiftool.rh>
CHARACTER_SET UTF8
NAME HELO
#define KOurUid 0x0F00
enum { EFirstMode = 3, ESecondMode };
rls_string STRING_caption "Hello"

RESOURCE AIF_DATA r_aif
    {
    app_uid = (KOurUid << 16) | 0xA1F0; // an expression over a #define
    num_icons = 2;
    caption_list =
        {
        CAPTION { code = ELangEnglish; caption = STRING_caption; },
        CAPTION { code = ELangRussian; caption = "Привет"; },
        CAPTION { code = 37; caption = "say \"hi\"\t" <0x2029> "\u0628"; },
        };
    hidden = KAppIsHidden;
    embeddability = KAppEmbeddableUiOrStandAlone;
    newfile = KAppSupportsNewFile;
    launch = KAppLaunchInBackground;
    groupName = "Tools";
    datatype_list =
        {
        DATATYPE { priority = EDataTypePriorityHigh; type = "text/x-hello"; },
        DATATYPE { priority = EDataTypePriorityLastResort; type = "caf\xE9/x"; }
        DATATYPE { priority = -1; type = "a/b"; }
        };
    view_list =
        {
        VIEW_DATA
            {
            view_uid = 0x10005A12;
            screen_mode = ESecondMode;
            num_icons = 1;
            caption_list = { CAPTION { code = ELangGerman; caption = "Ansicht"; } };
            }
        };
    file_ownership_list = { FILE_OWNERSHIP_INFO { file_name = "c:\\data\\hello.txt"; } };
    }
)";
    IconFileFields expected;
    expected.appUid = 0x0F00A1F0;
    expected.iconCount = 2;
    expected.captions = {{1, "Hello"}, {16, "Привет"}, {37, "say \"hi\"\t\u2029\u0628"}};
    expected.hidden = 1;
    expected.embeddability = kEmbeddableUiOrStandAlone;
    expected.newFile = 1;
    expected.launch = 1;
    expected.groupName = "Tools";
    expected.dataTypes = {{kPriorityHigh, "text/x-hello"}, {kPriorityLastResort, "caf\u00E9/x"}, {-1, "a/b"}};
    expected.views = {{0x10005A12, 4, 1, {{3, "Ansicht"}}}};
    expected.ownedFiles = {"c:\\data\\hello.txt"};
    EXPECT_EQ(fieldsOf(source), expected);
    EXPECT_EQ(expected.bitmapCount(), 6u);
}

TEST(SourceReader, TheFieldsOfARealSourceWithDefaults)
{
    const auto fields = fieldsOf("#include <aiftool.rh>\nRESOURCE AIF_DATA\n    {\n    app_uid=0x06e4f6d4;\n"
                                 "    num_icons=2;\n    embeddability=KAppNotEmbeddable;\n"
                                 "    newfile=KAppDoesNotSupportNewFile;\n    }\n");
    IconFileFields expected;
    expected.appUid = 0x06E4F6D4;
    expected.iconCount = 2;
    EXPECT_EQ(fields, expected);
}

TEST(SourceReader, PreprocessorLinesChooseTheValues)
{
    struct Case
    {
        const char *what;
        std::string source;
        std::uint32_t uid;
        bool epocR5 = false;
    };
    const Case cases[] = {
        {"#ifdef taken", "#define A\n#ifdef A\n#define U 1\n#else\n#define U 2\n#endif\n", 1},
        {"#ifndef and #else", "#ifndef A\n#define U 3\n#else\n#define U 4\n#endif\n", 3},
        {"#if with defined and comparisons", "#define N 5\n#if defined(N) && N > 2 || 0\n#define U 5\n#endif\n", 5},
        {"#elif", "#if 0\n#define U 1\n#elif 2 * 3 == 6\n#define U 6\n#else\n#define U 9\n#endif\n", 6},
        {"nested, the outer one skipped", "#if 0\n#if 1\n#define U 1\n#endif\n#else\n#define U 7\n#endif\n", 7},
        {"#undef", "#define U 1\n#undef U\n#ifndef U\n#define U 8\n#endif\n", 8},
        {"a macro of macros", "#define A 2\n#define B (A + A)\n#define U B * 3\n", 12},
        {"_UNICODE in a Unicode build", "#ifdef _UNICODE\n#define U 0x1D\n#else\n#define U 0x1B\n#endif\n", 0x1D},
        {"no _UNICODE in an EPOC R5 build", "#ifdef _UNICODE\n#define U 0x1D\n#else\n#define U 0x1B\n#endif\n", 0x1B,
         true},
        {"a quoted include's defines", "#include \"uids.h\"\n", 0x0E},
        {"a skipped block need not be well formed", "#if 0\nDidn't \"work\n#endif\n#define U 10\n", 10},
        {"a continued line", "#define U \\\n  11\n", 11},
        {"octal and character constants", "#define U (010 + 'A')\n", 8 + 65},
        {"suffixes of C numbers", "#define U (0x10UL + 2u)\n", 18},
        {"an enum of the source", "enum { EA, EB = 20, EC };\n#define U EC\n", 21},
    };
    for (const auto &c : cases) {
        const auto reading = read(c.source + resourceWith("app_uid = U;"), {{"uids.h", "#define U 0x0E\n"}}, c.epocR5);
        ASSERT_TRUE(reading.file) << c.what << ": " << reading.error->text();
        EXPECT_EQ(reading.file->fields.appUid, c.uid) << c.what;
        EXPECT_EQ(reading.file->fields.layout.epocR5, c.epocR5) << c.what;
    }
}

TEST(SourceReader, APlatformHeaderNotFoundIsPassedOverWithAWarning)
{
    const auto reading = read("#include <aiftool.rh>\n#include <OggOs.h>\n" + resourceWith("app_uid = 1;"));
    ASSERT_TRUE(reading.file);
    ASSERT_EQ(reading.warnings.size(), 1u);
    EXPECT_EQ(reading.warnings[0].text("warning"),
              "app.rss:2:1: warning: <OggOs.h> not found beside the source; passed over");
}

TEST(SourceReader, CharacterSets)
{
    struct Case
    {
        const char *what;
        std::string declaration;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8 stated", "CHARACTER_SET UTF8\n", "\xD0\x96", "Ж"},
        {"code page 1252 stated", "CHARACTER_SET CP1252\n", "\x80\xE9", "€é"},
        {"unstated, valid UTF-8", "", "caf\xC3\xA9", "café"},
        {"unstated, not UTF-8: code page 1252", "", "caf\xE9 \x93q\x94", "café “q”"},
    };
    for (const auto &c : cases) {
        const auto fields = fieldsOf(
            c.declaration
            + resourceWith("app_uid = 1; caption_list = { CAPTION { code = 1; caption = \"" + c.bytes + "\"; } };"));
        ASSERT_EQ(fields.captions.size(), 1u) << c.what;
        EXPECT_EQ(fields.captions[0].text, c.text) << c.what;
    }
}

TEST(SourceReader, LinesForTheBuilderAboveTheFirstStatement)
{
    const auto reading = read("// A comment first.\n// aiftool: epoc-r5\n//aiftool: capability-version 4\n"
                              "// aiftool: aif-version none\n// aiftool: attributes 0x10\n"
                              + resourceWith("app_uid = 1; launch = 1;"));
    ASSERT_TRUE(reading.file) << reading.error->text();
    const FileLayout &layout = reading.file->fields.layout;
    EXPECT_TRUE(layout.epocR5);
    EXPECT_EQ(layout.capabilityVersion, 4u);
    EXPECT_EQ(layout.aifVersion, (AifVersion{false, 0}));
    EXPECT_EQ(layout.attributes, 0x10u);
}

struct ErrorCase
{
    const char *what;
    std::string source;
    int line;
    int column;
    std::string message;
    std::string file = "app.rss";
};

TEST(SourceReader, ErrorsSayTheFileLineAndColumn)
{
    const std::string longText(257, 'x');
    const ErrorCase cases[] = {
        {"unknown keyword", "RESORCE AIF_DATA { app_uid = 1; }", 1, 1, "unknown keyword RESORCE"},
        {"unknown field", resourceWith("app_uid = 1;\n  num_icon = 2;"), 4, 3,
         "unknown keyword num_icon: AIF_DATA has no such field"},
        {"missing semicolon", resourceWith("app_uid = 1\nnum_icons = 2;"), 4, 1,
         "expected ';' after the value of app_uid, found 'num_icons'"},
        {"missing semicolon after a list", resourceWith("app_uid = 1;\ncaption_list = { }\nnum_icons = 2;"), 5, 1,
         "expected ';' after the value of caption_list, found 'num_icons'"},
        {"unterminated string",
         resourceWith("app_uid = 1;\ncaption_list = { CAPTION { code = 1; caption = \"Hello; } };"), 4, 48,
         "unterminated string"},
        {"language code that does not exist",
         resourceWith("app_uid = 1;\ncaption_list = { CAPTION { code = 150; caption = \"x\"; } };"), 4, 35,
         "150 is not a language code (0 to 99)"},
        {"language name that does not exist",
         resourceWith("app_uid = 1;\ncaption_list = { CAPTION { code = ELangKlingon; caption = \"x\"; } };"), 4, 35,
         "ELangKlingon is not a language (ELangTest to ELangOther)"},
        {"no app_uid", resourceWith("num_icons = 2;"), 1, 1, "AIF_DATA needs app_uid"},
        {"a caption without its text", resourceWith("app_uid = 1;\ncaption_list = { CAPTION { code = 1; } };"), 4, 28,
         "CAPTION needs caption"},
        {"a field given twice", resourceWith("app_uid = 1;\napp_uid = 2;"), 4, 1, "app_uid is given twice"},
        {"text for a number", resourceWith("app_uid = \"1\";"), 3, 11, "app_uid takes a number, not text"},
        {"a number for text", resourceWith("app_uid = 1; groupName = 5;"), 3, 26,
         "groupName takes text in double quotes, found 5"},
        {"a byte out of range", resourceWith("app_uid = 1; hidden = 256;"), 3, 23,
         "256 does not fit hidden (a BYTE: -128 to 255)"},
        {"a name nobody defined", resourceWith("app_uid = KNoSuchUid;"), 3, 11, "unknown name KNoSuchUid"},
        {"a caption too long",
         resourceWith("app_uid = 1; caption_list = { CAPTION { code = 1; caption = \"" + longText + "\"; } };"), 3, 61,
         "caption: longer than 256 characters"},
        {"a group name too long", resourceWith("app_uid = 1; groupName = \"12345678901234567\";"), 3, 26,
         "groupName: longer than 16 characters"},
        {"a data type beyond 8 bits",
         resourceWith("app_uid = 1; datatype_list = { DATATYPE { priority = 0; type = \"\\u0416\"; } };"), 3, 64,
         "type: a data type is 8-bit text: only characters up to U+00FF fit"},
        {"an unknown escape", resourceWith("app_uid = 1; groupName = \"a\\qb\";"), 3, 28, "unknown escape \\q"},
        {"a short \\x escape", resourceWith("app_uid = 1; groupName = \"\\x4\";"), 3, 27,
         "\\x needs 2 hexadecimal digits"},
        {"a character code out of range", resourceWith("app_uid = 1; groupName = <0x110000>;"), 3, 26,
         "1114112 is not a character code"},
        {"division by zero", resourceWith("app_uid = 4 / (2 - 2);"), 3, 13, "division by zero"},
        {"a hex number without digits", resourceWith("app_uid = 0x;"), 3, 11,
         "a hexadecimal number needs digits after 0x"},
        {"a malformed number", resourceWith("app_uid = 12ab;"), 3, 11, "malformed number"},
        {"an octal number with a 9", resourceWith("app_uid = 09;"), 3, 11, "malformed number"},
        {"a number beyond 64 bits", resourceWith("app_uid = 99999999999999999999;"), 3, 11, "number too large"},
        {"an unexpected character", resourceWith("app_uid = 1 @ 2;"), 3, 13, "unexpected '@'"},
        {"an unterminated comment", "/* no end\n" + resourceWith("app_uid = 1;"), 1, 1, "unterminated comment"},
        {"no resource", "#include <aiftool.rh>\n", 2, 1, "the source has no RESOURCE AIF_DATA"},
        {"a second resource", resourceWith("app_uid = 1;") + resourceWith("app_uid = 2;"), 5, 1,
         "a second RESOURCE AIF_DATA (the first is at line 1)"},
        {"another resource", "RESOURCE TBUF { buf = \"x\"; }", 1, 10,
         "RESOURCE TBUF: an icon file is built from RESOURCE AIF_DATA"},
        {"another character set", "CHARACTER_SET KOI8R\n", 1, 15,
         "character set KOI8R is not supported (UTF8 or CP1252)"},
        {"not UTF-8 where the source says UTF-8",
         "CHARACTER_SET UTF8\n" + resourceWith("app_uid = 1; groupName = \"\xE9\";"), 4, 26,
         "the string is not valid UTF-8, as CHARACTER_SET UTF8 says it is"},
        {"#if without #endif", "#if 1\n" + resourceWith("app_uid = 1;"), 1, 1, "#if without #endif"},
        {"#endif without #if", "#endif\n", 1, 1, "#endif without #if"},
        {"#else after #else", "#if 1\n#else\n#else\n#endif\n", 3, 1, "#else after #else"},
        {"an included file missing", "#include \"missing.h\"\n", 1, 1, "cannot read the included file \"missing.h\""},
        {"an unknown directive", "#frobnicate\n", 1, 2, "unknown preprocessor directive #frobnicate"},
        {"a macro with parameters", "#define UID(x) x\n" + resourceWith("app_uid = UID(1);"), 4, 11,
         "UID is a macro with parameters, which aiftool does not expand"},
        {"#error", "#ifndef X\n#error X is needed\n#endif\n", 2, 1, "#error in the source"},
        {"a builder line below the first statement", resourceWith("app_uid = 1;") + "// aiftool: epoc-r5\n", 5, 1,
         "an 'aiftool:' line must stand above the first statement of the file"},
        {"an unknown builder line", "// aiftool: epoc-r6\n" + resourceWith("app_uid = 1;"), 1, 1,
         "unknown line 'aiftool: epoc-r6' (known: epoc-r5, capability-version N, aif-version N|none, attributes N)"},
        {"a capability too old for a group name",
         "// aiftool: capability-version 1\n" + resourceWith("app_uid = 1; groupName = \"G\";"), 1, 1,
         "groupName needs capability version 3 or later, and 1 is asked for"},
        {"no AIF version for data types",
         "// aiftool: aif-version none\n"
             + resourceWith("app_uid = 1; datatype_list = { DATATYPE { priority = 0; type = \"a/b\"; } };"),
         1, 1, "datatype_list needs AIF version 1 or later, and the file is asked to have none"},
        {"EPOC R5 text beyond code page 1252",
         "// aiftool: epoc-r5\nCHARACTER_SET UTF8\n"
             + resourceWith("app_uid = 1; caption_list = { CAPTION { code = 1; caption = \"Жук\"; } };"),
         5, 61,
         "caption: an EPOC R5 icon file holds 8-bit text (code page 1252), and a character of this one is not in it"},
        {"an error inside an included file", "#include \"bad.h\"\n", 2, 11, "unterminated string", "bad.h"},
    };
    for (const auto &c : cases) {
        const auto reading = read(c.source, {{"bad.h", "// fine\n#define S \"oops\n"}});
        ASSERT_FALSE(reading.file) << c.what;
        const SourceError &error = *reading.error;
        EXPECT_EQ(error.where.file, c.file) << c.what;
        EXPECT_EQ(error.where.line, c.line) << c.what;
        EXPECT_EQ(error.where.column, c.column) << c.what;
        EXPECT_EQ(error.message, c.message) << c.what;
    }
}

TEST(SourceReader, AnErrorReadsAsACompilerSaysIt)
{
    const auto reading = read(resourceWith("app_uid = 1\nnum_icons = 2;"));
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->text(), "app.rss:4:1: error: expected ';' after the value of app_uid, found 'num_icons'");
}

TEST(SourceReader, IncludesThatNestWithoutEndAreRefused)
{
    const auto reading = read("#include \"self.h\"\n", {{"self.h", "#include \"self.h\"\n"}});
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->message, "includes nest too deep");
    EXPECT_EQ(reading.error->where.file, "self.h");
}

TEST(SourceReader, AMainFileThatCannotBeRead)
{
    const auto reading = readSourceFile("/nonexistent/folder/app.rss");
    ASSERT_TRUE(reading.error);
    EXPECT_EQ(reading.error->text(), "/nonexistent/folder/app.rss: error: cannot read the file");
}

} // namespace
