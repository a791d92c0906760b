// The walkthrough of the README: the sample's build script makes hello.aif from hello.rss and
// four BMP files with bmconv and aiftool, and Tessaro and bmconv read the result back.
#include "binary/BinaryIconFile.h"
#include "common/FileIo.h"
#include "source/SourceReader.h"
#include "support/RunTessaro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A shell command in `folder`, with the programs of the build first on PATH.
tessaro::testing::Outcome shell(const fs::path &folder, const std::string &command)
{
    const char *bin = std::getenv("PIXMORA_BIN_DIR");
    const char *path = std::getenv("PATH");
    const std::string searched =
        "PATH=" + std::string(bin ? bin : PIXMORA_BUILD_BIN_DIR) + ":" + (path ? path : "/usr/bin:/bin");
    return tessaro::testing::runProgram(folder, "/bin/sh", {"-c", command}, {searched}, true);
}

TEST(AifWalkthrough, TheBuildScriptMakesAnIconFileTheOtherProgramsRead)
{
    const char *source = std::getenv("PIXMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path folder = fs::temp_directory_path() / ("aiftool-walkthrough-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::copy(fs::path(source) / "samples" / "aif-walkthrough", folder, fs::copy_options::recursive);

    const auto built = shell(folder, "sh build.sh");
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_NE(built.output.find("aiftool: wrote hello.aif (Unicode; 2 icons, 2 captions, 1 data type, 0 views)"),
              std::string::npos)
        << built.output;

    const auto extracted = shell(folder, "Tessaro -ihello -sextracted");
    ASSERT_EQ(extracted.status, 0) << extracted.output;
    EXPECT_EQ(tessaro::readWholeFile(folder / "extracted.mbm"), tessaro::readWholeFile(folder / "hello.mbm"));
    const auto listed = shell(folder, "bmconv -v extracted.mbm");
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("extracted.mbm is a File store containing 4 bitmaps"), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("Pixel size 44 x 44\nTwips size 87 x 87\n12 Bpp Colour\n"), std::string::npos);
    EXPECT_NE(listed.output.find("Pixel size 42 x 29\nTwips size 83 x 57\n1 Bpp Monochrome\n"), std::string::npos);

    // The icon file says what the source says.
    const auto reading = aiftool::readSourceFile(folder / "hello.rss");
    ASSERT_TRUE(reading.file);
    const auto parts = aiftool::takeApart(tessaro::readWholeFile(folder / "hello.aif").value());
    ASSERT_TRUE(parts) << parts.reason();
    EXPECT_EQ(parts.value().fields, reading.file->fields);
    EXPECT_EQ(parts.value().fields.captions[1].text, "Привет");

    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
