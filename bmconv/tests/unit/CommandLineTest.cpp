// Reading command lines and command files the way build scripts and the editor write them.
#include "CommandLine.h"
#include "FileNames.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace mbm;
namespace fs = std::filesystem;

namespace {

TEST(CommandLine, SourceOptions)
{
    struct Case {
        const char* argument;
        const char* name;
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
        // Invalid modes: the option is read as far as the SDK's converter reads it.
        {"-c3pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"-3pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"-c64pic.bmp", "pic.bmp", false, Depth::Grey2},
        {"-C24pic.bmp", "4pic.bmp", false, Depth::Grey2},
        {"-cpic.bmp", "ic.bmp", false, Depth::Grey2},
        {"-c", "", false, Depth::Grey2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const SourceArgument parsed = parseSource(c.argument);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.validDepth, c.valid);
        if (c.valid) {
            EXPECT_EQ(parsed.depth, c.depth);
        }
    }
    const SourceArgument repack = parseSource("/mold.mbm");
    EXPECT_TRUE(repack.multiBitmap);
    EXPECT_EQ(repack.name, "old.mbm");
}

TEST(CommandLine, CommandFileTokens)
{
    bool unterminated = true;
    EXPECT_EQ(tokenizeCommandFile("// pack\r\n-n nl.mbm // uncompressed\r\n-c24x.bmp\r\n\x1a", unterminated),
              (std::vector<std::string>{"-n", "nl.mbm", "-c24x.bmp"}));
    EXPECT_FALSE(unterminated);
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

    // A header cannot be made from a re-pack; a '/' path is a destination, not an option.
    inv = parseArguments({"-hx.mbg", "out.mbm", "-mold.mbm"});
    EXPECT_TRUE(inv.headerRefused);
    EXPECT_TRUE(inv.headerFile.empty());
    EXPECT_EQ(parseArguments({"/n", "/tmp/out.mbm", "a.bmp"}).target, "/tmp/out.mbm");
    EXPECT_EQ(parseArguments({"-x", "out.mbm", "a.bmp"}).error, Error::BadArgument);
    EXPECT_EQ(parseArguments({"-n", "-q"}).error, Error::BadArgument);
}

class FileNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("bmconv_names_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "PictureTemp");
        previous_ = fs::current_path();
        fs::current_path(root_);
        std::ofstream("Temp.mbm") << "x";
        std::ofstream("PictureTemp/0.bmp") << "x";
        std::ofstream("Odd\\name.bmp") << "x";
    }
    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    fs::path root_, previous_;
};

TEST_F(FileNames, FindsFilesWhateverTheSeparatorsAndCase)
{
    struct Case {
        const char* name;
        std::optional<fs::path> found;
    };
    const Case cases[] = {
        {"temp.mbm", fs::path("Temp.mbm")},
        {"PictureTemp\\0.bmp", fs::path("PictureTemp") / "0.bmp"},
        {"picturetemp/0.BMP", fs::path("PictureTemp") / "0.bmp"},
        {"Odd\\name.bmp", fs::path("Odd\\name.bmp")}, // a literal name is taken as it stands
        {"PictureTemp\\1.bmp", std::nullopt},
        {"PictureTemp", std::nullopt}, // a folder is not a file
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findExisting(c.name), c.found);
    }
}

TEST_F(FileNames, WritesIntoExistingFoldersOrUnderTheLiteralName)
{
    EXPECT_EQ(outputPath("PictureTemp\\3.bmp"), fs::path("PictureTemp") / "3.bmp");
    EXPECT_EQ(outputPath("pictureTEMP\\0.bmp"), fs::path("PictureTemp") / "0.bmp");
    EXPECT_EQ(outputPath("temp.mbm"), fs::path("Temp.mbm"));
    EXPECT_EQ(outputPath("New.mbm"), fs::path("New.mbm"));
    EXPECT_EQ(outputPath("NoFolder\\0.bmp"), fs::path("NoFolder\\0.bmp"));
}

TEST(FileNamesText, AlphaCompanionAndHeader)
{
    EXPECT_EQ(alphaName("pic.bmp"), "pic-alpha.bmp");
    EXPECT_EQ(alphaName("dir.x/pic"), "dir.x/pic-alpha");
    EXPECT_EQ(alphaName("PictureTemp\\0.bmp"), "PictureTemp\\0-alpha.bmp");
    const std::string header = mbgHeader("MixedCase.mbg", {"MyIcon_Big.BMP", "sub\\Dir.Name.bmp", "x"});
    EXPECT_EQ(header.substr(0, 48), "// MixedCase.mbg\n// Generated by BitmapCompiler\n");
    EXPECT_NE(header.find("//\n\nenum TMbmMixedcase\n\t{\n\tEMbmMixedcaseMyicon_big,\n\tEMbmMixedcaseDir.name,\n"
                          "\tEMbmMixedcaseX\n\t};\n"),
              std::string::npos);
}

} // namespace
