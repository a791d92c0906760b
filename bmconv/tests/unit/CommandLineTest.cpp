// Reading command lines and command files the way build scripts and the editor write them.
#include "CommandLine.h"
#include "FileNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace bmconv;
namespace fs = std::filesystem;

namespace {

TEST(CommandLine, SourceOptions)
{
    struct Case
    {
        const char *argument;
        const char *name;
        bool valid;
        Depth depth;
    };
    const Case cases[] = {
        {"pic.bmp", "pic.bmp", true, Depth::Grey2},
        {"/1a.bmp", "a.bmp", true, Depth::Grey1},
        {"-8a.bmp", "a.bmp", true, Depth::Grey8},
        {"/c4a.bmp", "a.bmp", true, Depth::Colour4},
        {"/c12PictureTemp\\7.bmp", "PictureTemp\\7.bmp", true, Depth::Colour12},
        {"-c16a.bmp", "a.bmp", true, Depth::Colour16},
        {"-c24a.bmp", "a.bmp", true, Depth::Colour24},
        {"-c32a.bmp", ".bmp", true, Depth::Colour32Alpha},
        {"-c32abc.bmp", "bc.bmp", true, Depth::Colour32Alpha},
        {"-c32./abc.bmp", "./abc.bmp", true, Depth::Colour32},
        // An 'a' after any other depth is the start of the name.
        {"-c24abc.bmp", "abc.bmp", true, Depth::Colour24},
        {"-8abc.bmp", "abc.bmp", true, Depth::Grey8},
        // Invalid modes are named as the SDK converter's report names them.
        {"-c3pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"-3pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"-c64pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"/c10x.bmp", "0x.bmp", false, Depth::Grey2},
        {"-C24pic.bmp", "4pic.bmp", false, Depth::Grey2},
        {"-C8k.bmp", "8k.bmp", false, Depth::Grey2},
        {"/q7b.bmp", "7b.bmp", false, Depth::Grey2},
        {"-cpic.bmp", "ic.bmp", false, Depth::Grey2},
        {"-c", "", false, Depth::Grey2},
        // A second digit is taken only when it is 2, 4 or 6.
        {"-16q.bmp", "q.bmp", false, Depth::Grey2},
        {"-c26x.bmp", "x.bmp", false, Depth::Grey2},
        {"-c18x.bmp", "8x.bmp", false, Depth::Grey2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        const SourceArgument parsed = parseSource(c.argument, [](const std::string &) { return false; });
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.validDepth, c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.depth, c.depth);
        }
    }
    // The depth reader takes an 'a' after its digits whatever they were: the SDK's converter
    // shows "-2ab.bmp" as "b.bmp" (ours packs ab.bmp at depth 2 instead).
    EXPECT_EQ(invalidOptionName("-2ab.bmp"), "b.bmp");
    EXPECT_EQ(invalidOptionName("-c24ab.bmp"), "b.bmp");
    EXPECT_EQ(invalidOptionName("-mf.mbm"), "f.mbm");
    const SourceArgument repack = parseSource("/mold.mbm", [](const std::string &) { return false; });
    EXPECT_TRUE(repack.multiBitmap);
    EXPECT_EQ(repack.name, "old.mbm");
}

TEST(CommandLine, CommandFileTokens)
{
    // Starts true so that the first call has to clear it, not merely leave it alone.
    bool unterminated = true;
    // Comments run from // to the end of the line, and the 0x1A at the end yields no token.
    EXPECT_EQ(tokenizeCommandFile("// pack\r\n-n nl.mbm // uncompressed\r\n-c24x.bmp\r\n\x1a", unterminated),
              (std::vector<std::string>{"-n", "nl.mbm", "-c24x.bmp"}));
    EXPECT_FALSE(unterminated);
    // The last token runs into the end of the text with no white space behind it, which sets the
    // flag although the token is still returned. A comment that ends the same way does not set it.
    EXPECT_EQ(tokenizeCommandFile("a.mbm\n\t-1y.bmp -c8x.bmp", unterminated),
              (std::vector<std::string>{"a.mbm", "-1y.bmp", "-c8x.bmp"}));
    EXPECT_TRUE(unterminated);
    EXPECT_TRUE(tokenizeCommandFile("// only a comment", unterminated).empty());
    EXPECT_FALSE(unterminated);
}

TEST(CommandLine, Actions)
{
    Invocation inv = parseArguments({"cmd.txt"});
    EXPECT_EQ(inv.action, Action::CommandFile);

    inv = parseArguments({"/V", "temp.mbm"});
    EXPECT_EQ(inv.action, Action::List);
    EXPECT_EQ(inv.target, "temp.mbm");
    EXPECT_EQ(parseArguments({"-v", "a.mbm", "b.mbm"}).error, Error::TooManyArguments);

    // The editor's corrected-palette unpack line.
    inv = parseArguments({"/u", "/pvintra.pal", "temp.mbm", "PictureTemp\\0.bmp"});
    EXPECT_EQ(inv.action, Action::Unpack);
    EXPECT_EQ(inv.paletteFile, "vintra.pal");
    EXPECT_EQ(inv.target, "temp.mbm");
    EXPECT_EQ(inv.files, std::vector<std::string>{"PictureTemp\\0.bmp"});

    inv = parseArguments({"-S", "/q", "-hout.mbg", "/pvintra.pal", "out.mbm", "-c8a.bmp", "b.bmp"});
    EXPECT_EQ(inv.action, Action::Pack);
    EXPECT_EQ(inv.store, StoreType::CompressedRom);
    EXPECT_TRUE(inv.quiet);
    EXPECT_EQ(inv.headerFile, "out.mbg");
    EXPECT_EQ(inv.paletteFile, "vintra.pal");
    EXPECT_EQ(inv.target, "out.mbm");
    EXPECT_EQ(inv.files, (std::vector<std::string>{"-c8a.bmp", "b.bmp"}));
    EXPECT_EQ(inv.error, Error::None);

    // A header cannot be made from a re-pack.
    inv = parseArguments({"-hx.mbg", "out.mbm", "-mold.mbm"});
    EXPECT_TRUE(inv.headerRefused);
    EXPECT_FALSE(inv.headerFile);
}

// The global options as the SDK's converter scans them: up to the first argument that is no
// option, removing those it knows and keeping the others in their place. The destination is the
// first argument left, the sources follow it up to the next removed one, and the report breaks
// off where it meets a removed one.
TEST(CommandLine, PackOptionScan)
{
    struct Case
    {
        std::vector<std::string> args;
        Error error;
        StoreType store;
        const char *target; // null: no destination
        std::vector<std::string> files;
        bool reportBreaks;
    };
    const std::vector<Case> cases = {
        {{"-r", "-r", "r.mbm", "a.bmp"}, Error::None, StoreType::Rom, "r.mbm", {"a.bmp"}, false},
        {{"-n", "-S", "s.mbm", "a.bmp"}, Error::None, StoreType::CompressedRom, "s.mbm", {"a.bmp"}, false},
        // /r and /s together, in either order and any case: stop at the second, first store kept.
        {{"-r", "-s", "rs.mbm", "a.bmp"}, Error::TooManyArguments, StoreType::Rom, "", {}, false},
        {{"-S", "-n", "-R", "x.mbm", "a.bmp"}, Error::TooManyArguments, StoreType::CompressedRom, "", {}, false},
        {{"/q", "/r", "/s", "-x", "a.bmp"}, Error::TooManyArguments, StoreType::Rom, "", {}, false},
        // An option-looking argument other than r s n h q p stays, and is the destination when
        // it is the first one left.
        {{"-k", "k.mbm", "-c8a.bmp"}, Error::None, StoreType::FileStore, "-k", {"k.mbm", "-c8a.bmp"}, false},
        {{"-q", "-v", "o.mbm"}, Error::None, StoreType::FileStore, "-v", {"o.mbm"}, false},
        {{"-r", "-u", "a.bmp"}, Error::None, StoreType::Rom, "-u", {"a.bmp"}, false},
        {{"-n", "-"}, Error::None, StoreType::FileStore, "-", {}, false},
        // The scan goes on past it: a known option after it is taken, and leaves a gap.
        {{"/z", "/Hy9.MBG", "p3f.mbm", "/c4lu.bmp"}, Error::None, StoreType::FileStore, "/z", {}, true},
        {{"-k", "-q", "out.mbm", "a.bmp"}, Error::None, StoreType::FileStore, "-k", {}, true},
        {{"-q", "-z", "-y", "-n", "out.mbm", "a.bmp"}, Error::None, StoreType::FileStore, "-z", {"-y"}, true},
        {{"-k", "-y", "out.mbm", "-q"}, Error::None, StoreType::FileStore, "-k", {"-y", "out.mbm", "-q"}, false},
        {{"-", "-r", "out.mbm"}, Error::None, StoreType::Rom, "-", {}, true},
        // Only options: no destination, and the report breaks off at its first source.
        {{"-n", "-q"}, Error::None, StoreType::FileStore, nullptr, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Invocation inv = parseArguments(c.args, [](const std::string &) { return false; });
        EXPECT_EQ(inv.action, Action::Pack);
        EXPECT_EQ(inv.error, c.error);
        EXPECT_EQ(inv.store, c.store);
        EXPECT_EQ(inv.storeConflict, c.error == Error::TooManyArguments);
        EXPECT_EQ(inv.targetGiven, c.target != nullptr);
        EXPECT_EQ(inv.target, c.target ? c.target : "");
        EXPECT_EQ(inv.files, c.files);
        EXPECT_EQ(inv.reportBreaks, c.reportBreaks);
    }
}

// A command file's unterminated last token is read but not counted for the report.
TEST(CommandLine, CommandFileCounts)
{
    struct Case
    {
        std::vector<std::string> tokens;
        bool unterminated;
        Action action;
        std::size_t files;
        std::size_t reported;
        bool namesFile;
    };
    const std::vector<Case> cases = {
        {{"out.mbm", "a.bmp", "b.bmp"}, false, Action::Pack, 2, 2, false},
        {{"out.mbm", "a.bmp", "b.bmp"}, true, Action::Pack, 2, 1, false},
        {{"out.mbm"}, false, Action::Pack, 0, 0, false},
        // Unpacking from a command file names the file even without BMP names.
        {{"-u", "in.mbm"}, false, Action::Unpack, 0, 0, true},
        {{"-u", "in.mbm"}, true, Action::Unpack, 0, 0, true},
        {{"-u", "in.mbm", "a.bmp"}, true, Action::Unpack, 1, 0, true},
        {{"-u"}, false, Action::Unpack, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tokens));
        const Invocation inv = parseCommandFile(c.tokens, c.unterminated, [](const std::string &) { return false; });
        EXPECT_EQ(inv.action, c.action);
        EXPECT_EQ(inv.files.size(), c.files);
        EXPECT_EQ(inv.reportedFiles, c.reported);
        EXPECT_EQ(inv.reportNamesFile, c.namesFile);
        EXPECT_FALSE(inv.reportBreaks);
    }
    // Typed, -u with only the file does not name it.
    EXPECT_FALSE(parseArguments({"-u", "in.mbm"}).reportNamesFile);
}

TEST(CommandLine, EmptyPaletteAndHeaderNamesAreGivenNotAbsent)
{
    // Both names are optional values: -p alone gives an empty string, no -p gives no value.
    // Testing the string for emptiness would merge the two cases.
    Invocation inv = parseArguments({"-p", "-h", "out.mbm", "a.bmp"});
    EXPECT_EQ(inv.paletteFile, "");
    EXPECT_EQ(inv.headerFile, "");
    // Of two, the later one counts.
    inv = parseArguments({"-pgood.pal", "-p", "-h", "-Hx.mbg", "out.mbm", "a.bmp"});
    EXPECT_EQ(inv.paletteFile, "");
    EXPECT_EQ(inv.headerFile, "x.mbg");
    inv = parseArguments({"out.mbm", "a.bmp"});
    EXPECT_FALSE(inv.paletteFile);
    EXPECT_FALSE(inv.headerFile);
}

// A '/' argument is an absolute path when the folder holding the file exists, else an option.
TEST(CommandLine, SlashArgumentsArePathsOnlyInExistingFolders)
{
    const std::vector<std::string> folders = {"/", "/home/me", "/tmp"};
    // Takes the place of the file system and matches the folder text exactly, so the results do
    // not depend on the machine. It refers to folders and must not outlive it.
    const FolderExists exists = [&](const std::string &folder) {
        return std::find(folders.begin(), folders.end(), folder) != folders.end();
    };
    struct Case
    {
        const char *argument;
        bool path;
    };
    // The folder asked about is the text before the last '/': "/home/me/new/out.mbm" needs
    // /home/me/new, and an existing parent does not help.
    const Case cases[] = {
        {"/home/me/out.mbm", true},
        {"/tmp/a.bmp", true},
        {"//root.mbm", true},   // the root folder, written with a second '/'
        {"/hinc/x.mbg", false}, // no folder /hinc: the header inc/x.mbg
        {"/pdir/p.pal", false},
        {"/c8img/a.bmp", false},
        {"/home/me/new/out.mbm", false}, // /home/me/new is missing, though /home/me exists
        {"/home", false},                // one '/' only: always an option
        {"/r", false},
        {"-tmp/a.bmp", false}, // '-' never starts a path
        {"tmp/a.bmp", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(isAbsolutePath(c.argument, exists), c.path);
    }

    // Both sides, as the parser and the source reader see them.
    Invocation inv = parseArguments(
        {"/hinc/x.mbg", "/pdir/p.pal", "/home/me/out.mbm", "/c8img/a.bmp", "/tmp/b.bmp", "/c24/tmp/c.bmp"}, exists);
    // /hinc and /pdir are not listed, so h and p act as options. "/home/me/out.mbm" also starts
    // with an option letter, but its folder exists, so it is the destination and ends the options.
    EXPECT_EQ(inv.error, Error::None);
    EXPECT_EQ(inv.headerFile, "inc/x.mbg");
    EXPECT_EQ(inv.paletteFile, "dir/p.pal");
    EXPECT_EQ(inv.target, "/home/me/out.mbm");
    ASSERT_EQ(inv.files.size(), 3u);
    const SourceArgument option = parseSource(inv.files[0], exists);
    EXPECT_EQ(option.name, "img/a.bmp");
    EXPECT_EQ(option.depth, Depth::Colour8);
    const SourceArgument path = parseSource(inv.files[1], exists);
    EXPECT_EQ(path.name, "/tmp/b.bmp");
    EXPECT_EQ(path.depth, Depth::Grey2);
    // The whole argument fails the path test because /c24/tmp is not listed; c24 is then taken
    // off, and the absolute path behind it is the name.
    const SourceArgument optionThenPath = parseSource(inv.files[2], exists);
    EXPECT_EQ(optionThenPath.name, "/tmp/c.bmp");
    EXPECT_EQ(optionThenPath.depth, Depth::Colour24);

    // Unpack takes its file after /p the same way.
    inv = parseArguments({"/u", "/pdir/p.pal", "/home/me/in.mbm", "/tmp/a.bmp"}, exists);
    EXPECT_EQ(inv.error, Error::None);
    EXPECT_EQ(inv.paletteFile, "dir/p.pal");
    EXPECT_EQ(inv.target, "/home/me/in.mbm");
    EXPECT_EQ(inv.files, std::vector<std::string>{"/tmp/a.bmp"});
}

// Gives each test its own folder as the working directory, so that relative names can be looked
// up. The working directory belongs to the whole process, so these tests must not run in parallel
// threads.
class FileNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path()
            / ("bmconv_names_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a broken-off run may have left, so that stray files cannot match.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "PictureTemp");
        m_previous = fs::current_path();
        fs::current_path(m_root);
        std::ofstream("Temp.mbm") << "x";
        std::ofstream("PictureTemp/0.bmp") << "x";
        // Where the backslash separates nothing it is part of this file's name, which lets a
        // literal match be told from a file in a folder called Odd.
        std::ofstream("Odd\\name.bmp") << "x";
    }
    void TearDown() override
    {
        // Leave the folder before deleting it: some systems refuse to remove a current directory,
        // and the next SetUp reads the working directory.
        fs::current_path(m_previous);
        fs::remove_all(m_root);
    }
    fs::path m_root, m_previous;
};

TEST_F(FileNames, FindsFilesWhateverTheSeparatorsAndCase)
{
    struct Case
    {
        const char *name;
        std::optional<fs::path> found;
    };
    // A found name carries the spelling on disk, not the one asked for, and stays relative to the
    // working directory.
    const Case cases[] = {
        {"temp.mbm", fs::path("Temp.mbm")},
        {"PictureTemp\\0.bmp", fs::path("PictureTemp") / "0.bmp"},
        {"picturetemp/0.BMP", fs::path("PictureTemp") / "0.bmp"},
        {"Odd\\name.bmp", fs::path("Odd\\name.bmp")}, // a literal name is taken as it stands
        {"PictureTemp\\1.bmp", std::nullopt},
        {"PictureTemp", std::nullopt}, // a folder is not a file
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findExisting(c.name), c.found);
    }
}

TEST_F(FileNames, ARunReadsEachFolderOnceAndLearnsWhatItCreates)
{
    OutputNames names;
    // The same answers as outputPath, for names as written and in another case.
    for (const char *name : {"PictureTemp\\3.bmp", "pictureTEMP\\0.bmp", "temp.mbm", "nofolder\\x.bmp", "new.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(names.path(name), outputPath(name));
    }
    // A file made after the folder was read is found in another case once the run tells it.
    std::ofstream("PictureTemp/Late.bmp") << "x";
    EXPECT_EQ(names.path("PictureTemp\\late.bmp"), fs::path("PictureTemp") / "late.bmp");
    names.created(fs::path("PictureTemp") / "Late.bmp");
    EXPECT_EQ(names.path("PictureTemp\\late.bmp"), fs::path("PictureTemp") / "Late.bmp");
    EXPECT_EQ(outputPath("PictureTemp\\late.bmp"), fs::path("PictureTemp") / "Late.bmp");
}

TEST_F(FileNames, WritesIntoExistingFoldersOrUnderTheLiteralName)
{
    // The folder must exist, the file need not. An existing file keeps its own spelling, so output
    // for "temp.mbm" goes to Temp.mbm. Without the folder the whole text, backslash included, is
    // the file name.
    EXPECT_EQ(outputPath("PictureTemp\\3.bmp"), fs::path("PictureTemp") / "3.bmp");
    EXPECT_EQ(outputPath("pictureTEMP\\0.bmp"), fs::path("PictureTemp") / "0.bmp");
    EXPECT_EQ(outputPath("temp.mbm"), fs::path("Temp.mbm"));
    EXPECT_EQ(outputPath("New.mbm"), fs::path("New.mbm"));
    EXPECT_EQ(outputPath("NoFolder\\0.bmp"), fs::path("NoFolder\\0.bmp"));
}

TEST(FileNamesText, AlphaCompanionAndHeader)
{
    // The suffix goes before the extension of the last path part. The dot in "dir.x/pic" belongs
    // to the folder, so there it goes at the end.
    EXPECT_EQ(alphaName("pic.bmp"), "pic-alpha.bmp");
    EXPECT_EQ(alphaName("dir.x/pic"), "dir.x/pic-alpha");
    EXPECT_EQ(alphaName("PictureTemp\\0.bmp"), "PictureTemp\\0-alpha.bmp");
    // Enumerators drop the folder and the last extension, then take one capital and small letters:
    // "sub\Dir.Name.bmp" ends as Dir.name.
    const std::string header = mbgHeader("MixedCase.mbg", {"MyIcon_Big.BMP", "sub\\Dir.Name.bmp", "x"});
    // The first line has 17 characters and the second 31, line ends included, so another file name
    // changes the 48.
    EXPECT_EQ(header.substr(0, 48), "// MixedCase.mbg\n// Generated by BitmapCompiler\n");
    EXPECT_NE(header.find("//\n\nenum TMbmMixedcase\n\t{\n\tEMbmMixedcaseMyicon_big,\n\tEMbmMixedcaseDir.name,\n"
                          "\tEMbmMixedcaseX\n\t};\n"),
              std::string::npos);
}

} // namespace
