// The aiftool program as a user runs it: its command line, what it prints, its exit status and
// the files it leaves.
#include "binary/BinaryIconFile.h"
#include "common/FileIo.h"
#include "common/FileStore.h"
#include "iconfile/IconFile.h"
#include "main/Run.h"
#include "support/RunTessaro.h"
#include "testkit/FileBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
namespace testkit = tessaro::testkit;
using tessaro::Bytes;

namespace {

const std::string kSource =
    "#include <aiftool.rh>\n"
    "CHARACTER_SET UTF8\n"
    "RESOURCE AIF_DATA\n"
    "    {\n"
    "    app_uid = 0x0F00A1F0;\n"
    "    num_icons = 2;\n"
    "    caption_list = { CAPTION { code = ELangRussian; caption = \"Привет\"; } };\n"
    "    datatype_list = { DATATYPE { priority = EDataTypePriorityNormal; type = \"text/x-hello\"; } };\n"
    "    }\n";

class AiftoolCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path()
            / ("aiftool-cli-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        write("app.rss", kSource);
        std::vector<Bytes> records;
        for (std::uint8_t i = 0; i < 4; ++i)
            records.push_back(testkit::makeRecord(10 + i, 8, i % 2 ? 1 : 12, i % 2 ? 0 : 1, i));
        m_records = records;
        writeBytes("icons.mbm", testkit::buildMultiBitmap(records));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    void write(const std::string &name, const std::string &text) const
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    void writeBytes(const std::string &name, const Bytes &bytes) const
    {
        ASSERT_FALSE(tessaro::writeWholeFile(m_folder / name, bytes));
    }
    Bytes bytes(const std::string &name) const { return tessaro::readWholeFile(m_folder / name).value_or(Bytes{}); }
    std::string text(const std::string &name) const
    {
        const Bytes b = bytes(name);
        return std::string(b.begin(), b.end());
    }
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    tessaro::testing::Outcome run(const std::vector<std::string> &args) const
    {
        return tessaro::testing::runProgram(m_folder, "aiftool", args, {}, true);
    }

    fs::path m_folder;
    std::vector<Bytes> m_records;
};

TEST_F(AiftoolCli, BuildsAnIconFileAndTakesItApartAgain)
{
    const auto built = run({"app", "icons.mbm"});
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(built.output, "aiftool: wrote app.aif (Unicode; 2 icons, 1 caption, 1 data type, 0 views)\n");
    const Bytes aif = bytes("app.aif");
    const auto layout = tessaro::readIconFile(aif);
    ASSERT_TRUE(layout.ok());
    EXPECT_EQ(tessaro::readU32(aif, 8), 0x0F00A1F0u);
    EXPECT_EQ(layout.value().icons.size(), 2u);

    const auto apart = run({"--decompile", "app.aif", "copy"});
    ASSERT_EQ(apart.status, 0) << apart.output;
    EXPECT_EQ(apart.output,
              "aiftool: wrote copy.rss and copy.mbm (4 bitmaps); build it back with: aiftool copy copy.mbm\n");
    EXPECT_NE(text("copy.rss").find("CAPTION { code = ELangRussian; caption = \"Привет\"; }"), std::string::npos);
    EXPECT_EQ(bytes("copy.mbm"), testkit::buildMultiBitmap(m_records));
    ASSERT_EQ(run({"copy.rss", "copy.mbm"}).status, 0);
    EXPECT_EQ(bytes("copy.aif"), aif);
}

// The same bitmaps in any multi-bitmap layout build the same icon file.
TEST_F(AiftoolCli, EveryLayoutOfTheBitmapsBuildsTheSameIconFile)
{
    ASSERT_EQ(run({"app", "icons.mbm"}).status, 0);
    const Bytes want = bytes("app.aif");
    const std::pair<const char *, Bytes> layouts[] = {
        {"exported.mbm", testkit::buildExportedMultiBitmap(m_records)},
        {"rom.mbm", testkit::buildRomImage(m_records)},
    };
    for (const auto &[name, file] : layouts) {
        writeBytes(name, file);
        const auto built = run({"app", name});
        ASSERT_EQ(built.status, 0) << name << ": " << built.output;
        EXPECT_EQ(bytes("app.aif"), want) << name;
    }
}

TEST_F(AiftoolCli, AnEpocR5FileOnTheCommandLineOrInTheSource)
{
    ASSERT_EQ(run({"--epoc-r5", "app", "icons.mbm"}).status, 3); // Cyrillic has no 8-bit form
    std::string latin = kSource;
    latin.replace(latin.find("Привет"), std::string("Привет").size(), "Salut \u00E0 tous");
    write("app.rss", latin);
    const auto built = run({"--epoc-r5", "app", "icons.mbm"});
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_EQ(built.output, "aiftool: wrote app.aif (EPOC R5, 8-bit; 2 icons, 1 caption, 1 data type, 0 views)\n");
    const Bytes aif = bytes("app.aif");
    EXPECT_EQ(tessaro::readU32(aif, 4), tessaro::kIconFileEpocR5Uid);
    ASSERT_EQ(run({"--decompile", "app.aif", "r5"}).status, 0);
    EXPECT_NE(text("r5.rss").find("\n// aiftool: epoc-r5\n"), std::string::npos) << text("r5.rss");
    ASSERT_EQ(run({"r5", "r5.mbm"}).status, 0);
    EXPECT_EQ(bytes("r5.aif"), aif);
}

TEST_F(AiftoolCli, NoIconsNeedNoBitmapFile)
{
    write("none.rss", "RESOURCE AIF_DATA { app_uid = 0x100058F3; hidden = KAppIsHidden; }\n");
    const auto built = run({"none"});
    ASSERT_EQ(built.status, 0) << built.output;
    const auto parts = aiftool::takeApart(bytes("none.aif"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts.value().fields.hidden, 1);
    EXPECT_TRUE(parts.value().records.empty());
}

TEST_F(AiftoolCli, AWrongCommandLineWritesNothing)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{}, "aiftool: needs NAME (for NAME.rss) and, when there are icons, a bitmap file\n"},
        {{"app", "icons.mbm", "more"}, "aiftool: needs NAME (for NAME.rss) and, when there are icons, a bitmap file\n"},
        {{"--decompile", "app.aif"},
         "aiftool: --decompile needs an icon file and a NAME for the .rss and .mbm to write\n"},
        {{"--decompile", "--epoc-r5", "a.aif", "b"},
         "aiftool: --epoc-r5 is for building; --decompile finds out the kind of the icon file itself\n"},
        {{"--fast", "app", "icons.mbm"}, "aiftool: unknown option --fast\n"},
        {{"app"},
         "app.rss:6:17: error: num_icons = 2 asks for 4 bitmaps (a picture and a mask for each icon), and no bitmap "
         "file is given\n"},
    };
    const auto before = files();
    for (const auto &c : cases) {
        const auto outcome = run(c.args);
        EXPECT_EQ(outcome.status, aiftool::kExitUsage) << c.message;
        EXPECT_EQ(outcome.output.substr(0, c.message.size()), c.message);
        EXPECT_EQ(files(), before) << c.message;
    }
}

TEST_F(AiftoolCli, InputsThatCannotBeReadOrAreWrong)
{
    write("broken.rss", "RESOURCE AIF_DATA\n{\napp_uid = 1\nnum_icons = 2;\n}\n");
    write("three.rss", "RESOURCE AIF_DATA { app_uid = 1; num_icons = 3; }\n");
    writeBytes("damaged.mbm", Bytes(30, 0x37));
    writeBytes("damaged.aif", Bytes(30, 0x37));
    testkit::ResourceIconFilePlan resource;
    resource.records = {m_records[0], m_records[1]};
    writeBytes("resource.aif", testkit::buildResourceIconFile(resource));
    writeBytes("app.aif", {1, 2, 3}); // an earlier result, kept by every failed build
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"missing", "icons.mbm"}, aiftool::kExitUnreadable, "missing.rss: error: cannot read the file\n"},
        {{"app", "missing.mbm"}, aiftool::kExitUnreadable, "missing.mbm: error: cannot read the file\n"},
        {{"broken", "icons.mbm"},
         aiftool::kExitBadInput,
         "broken.rss:4:1: error: expected ';' after the value of app_uid, found 'num_icons'\n"},
        {{"app", "damaged.mbm"},
         aiftool::kExitBadInput,
         "damaged.mbm: error: not a multi-bitmap file aiftool can read: wrong file identifiers: identifiers, offset "
         "0\n"},
        {{"three", "icons.mbm"},
         aiftool::kExitBadInput,
         "three.rss:1:46: error: num_icons = 3 asks for 6 bitmaps (a picture and a mask for each icon), and icons.mbm "
         "holds 4\n"},
        {{"--decompile", "missing.aif", "x"}, aiftool::kExitUnreadable, "missing.aif: error: cannot read the file\n"},
        {{"--decompile", "damaged.aif", "x"},
         aiftool::kExitBadInput,
         "damaged.aif: error: cannot be taken apart: damaged icon file: wrong file identifiers: identifiers, offset "
         "0\n"},
        {{"--decompile", "resource.aif", "x"},
         aiftool::kExitBadInput,
         "resource.aif: error: cannot be taken apart: a resource-based icon file, and its compiled resource is not the "
         "single uncompressed resource aiftool reads\n"},
    };
    const auto before = files();
    for (const auto &c : cases) {
        const auto outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.message;
        EXPECT_EQ(outcome.output, c.message);
        EXPECT_EQ(files(), before) << c.message;
    }
    EXPECT_EQ(bytes("app.aif"), (Bytes{1, 2, 3}));
}

TEST_F(AiftoolCli, OutputsThatCannotBeWrittenLeaveNothingHalfDone)
{
    fs::create_directory(m_folder / "app.aif");
    auto outcome = run({"app", "icons.mbm"});
    EXPECT_EQ(outcome.status, aiftool::kExitUnwritable);
    EXPECT_EQ(outcome.output, "app.aif: error: cannot write the file: not a regular file\n");

    fs::remove(m_folder / "app.aif");
    ASSERT_EQ(run({"app", "icons.mbm"}).status, 0);
    fs::create_directory(m_folder / "copy.mbm");
    outcome = run({"--decompile", "app.aif", "copy"});
    EXPECT_EQ(outcome.status, aiftool::kExitUnwritable);
    EXPECT_EQ(outcome.output, "copy.mbm: error: cannot write the file: not a regular file\n");
    EXPECT_FALSE(fs::exists(m_folder / "copy.rss"));
    EXPECT_EQ(files(), (std::set<std::string>{"app.aif", "app.rss", "copy.mbm", "icons.mbm"}));
}

TEST_F(AiftoolCli, HelpAndVersion)
{
    const auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: aiftool [--epoc-r5] NAME [BITMAPS.mbm]\n", 0), 0u) << help.output;
    EXPECT_NE(help.output.find("Exit status: 0 done, 1 wrong command line"), std::string::npos);
    const auto version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("aiftool ", 0), 0u);
}

TEST_F(AiftoolCli, AWarningGoesBeforeTheResult)
{
    write("warned.rss", "#include <NotHere.h>\n" + kSource);
    const auto outcome = run({"warned", "icons.mbm"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(
        outcome.output.rfind("warned.rss:1:1: warning: <NotHere.h> not found beside the source; passed over\n", 0), 0u)
        << outcome.output;
}

} // namespace
