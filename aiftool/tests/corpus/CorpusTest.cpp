// Real files through the real programs. Every icon file of the shared corpus is taken apart by
// aiftool and built back: the same fields and bitmap records, and the same bytes where the file
// is laid out as aiftool lays it out. Every AIF_DATA source of the corpus is built with the
// bitmaps of the icon file the SDK built from it: the same fields as that file.
#include "binary/BinaryIconFile.h"
#include "common/FileIo.h"
#include "common/FileStore.h"
#include "iconfile/IconFile.h"
#include "multibitmap/StoreRecords.h"
#include "support/RunTessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;
using tessaro::Bytes;

namespace {

fs::path sharedFolder()
{
    const char *shared = std::getenv("PIXMORA_SHARED_DIR");
    return fs::path(shared ? shared : PIXMORA_BUILD_SHARED_DIR);
}

tessaro::testing::Outcome run(const fs::path &folder, const std::string &program, const std::vector<std::string> &args)
{
    return tessaro::testing::runProgram(folder, program, args, {}, true);
}

Bytes bytesOf(const fs::path &path)
{
    return tessaro::readWholeFile(path).value_or(Bytes{});
}

// Icons back to back from offset 20 in list order, then the streams in the order of the root's
// lists, each right after the one before, and the root last: the layout aiftool writes.
bool laidOutAsAiftoolWrites(const Bytes &file)
{
    const auto read = tessaro::readIconFile(file);
    if (!read || read.value().resource)
        return false;
    const tessaro::IconFile &layout = read.value();
    std::size_t at = tessaro::kFirstStreamOffset;
    for (const auto &icon : layout.icons) {
        if (icon.picture.offset != at)
            return false;
        at = icon.mask.end();
    }
    for (const auto &stream : layout.streams) {
        if (stream.offset != at)
            return false;
        at = stream.end;
    }
    return layout.rootOffset == at && layout.rootEnd == file.size();
}

class AiftoolCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::is_directory(sharedFolder() / "corpus" / "aif"))
            GTEST_SKIP() << "no corpus at " << sharedFolder();
        m_folder = fs::temp_directory_path()
            / ("aiftool-corpus-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ignored);
    }
    void freshFolder()
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }

    fs::path m_folder;
};

TEST_F(AiftoolCorpus, EveryRealIconFileTakenApartAndBuiltBack)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(sharedFolder() / "corpus" / "aif"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    int sameBytes = 0;
    for (const auto &path : files) {
        SCOPED_TRACE(path.filename().string());
        freshFolder();
        const Bytes original = bytesOf(path);
        ASSERT_FALSE(tessaro::writeWholeFile(m_folder / "original.aif", original));
        const auto apart = run(m_folder, "aiftool", {"--decompile", "original.aif", "source"});
        ASSERT_EQ(apart.status, 0) << apart.output;
        const auto built = run(m_folder, "aiftool", {"source", "source.mbm"});
        ASSERT_EQ(built.status, 0) << built.output;

        const Bytes rebuilt = bytesOf(m_folder / "source.aif");
        const auto before = aiftool::takeApart(original);
        const auto after = aiftool::takeApart(rebuilt);
        ASSERT_TRUE(before && after);
        EXPECT_EQ(after.value().fields, before.value().fields);
        EXPECT_EQ(after.value().records, before.value().records);
        EXPECT_EQ(tessaro::readStoreRecords(bytesOf(m_folder / "source.mbm")).value(), before.value().records);
        const bool laidOut = laidOutAsAiftoolWrites(original);
        if (laidOut) {
            EXPECT_EQ(rebuilt, original);
            sameBytes += rebuilt == original;
        }
        std::cout << path.filename().string() << ": fields and records equal; "
                  << (before.value().resourceBased ? "resource-based, built back as a classic icon file"
                          : laidOut                ? "byte for byte"
                                                   : "laid out otherwise, rebuilt in aiftool's order")
                  << "\n";
    }
    EXPECT_GT(sameBytes, 0);
}

// The bitmap files named in the corpus manifest's notes for a source: "icons: a.bmp, b.bmp, ...".
std::vector<std::string> manifestBitmaps(const std::string &sourceName)
{
    std::ifstream manifest(sharedFolder() / "corpus" / "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        if (line.rfind(sourceName + "\t", 0) != 0)
            continue;
        const std::size_t from = line.find("icons: ");
        if (from == std::string::npos)
            return {};
        const std::size_t to = line.find(" |", from);
        std::istringstream list(line.substr(from + 7, to == std::string::npos ? std::string::npos : to - from - 7));
        std::vector<std::string> names;
        std::string name;
        while (std::getline(list, name, ',')) {
            name.erase(0, name.find_first_not_of(' '));
            if (name.size() > 4 && name.substr(name.size() - 4) == ".bmp")
                names.push_back(name);
        }
        return names;
    }
    return {};
}

// The bitmap converter's depth option for a record: "/c12", "/1" and so on.
std::string depthOption(const Bytes &record)
{
    const std::uint32_t bpp = tessaro::readU32(record, 24);
    const bool colour = tessaro::readU32(record, 28) != 0;
    return (colour ? "/c" : "/") + std::to_string(bpp);
}

TEST_F(AiftoolCorpus, EverySourceBuildsTheFieldsOfTheFileTheSdkBuiltFromIt)
{
    int pairs = 0;
    for (const auto &entry : fs::directory_iterator(sharedFolder() / "corpus" / "aif_src")) {
        if (!entry.is_directory())
            continue;
        std::vector<fs::path> sources;
        std::vector<fs::path> icons;
        std::vector<fs::path> bitmapFiles;
        for (const auto &file : fs::directory_iterator(entry.path())) {
            std::string extension = file.path().extension().string();
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (extension == ".rss")
                sources.push_back(file.path());
            else if (extension == ".aif")
                icons.push_back(file.path());
            else if (extension == ".mbm")
                bitmapFiles.push_back(file.path());
        }
        ASSERT_EQ(sources.size(), 1u) << entry.path();
        for (const auto &real : icons) {
            SCOPED_TRACE(real.filename().string());
            freshFolder();
            fs::copy(entry.path(), m_folder, fs::copy_options::recursive);
            for (const auto &copied : fs::directory_iterator(m_folder))
                fs::permissions(copied.path(), fs::perms::owner_write, fs::perm_options::add);
            const auto realParts = aiftool::takeApart(bytesOf(real));
            ASSERT_TRUE(realParts) << realParts.reason();
            const std::string name = sources[0].stem().string();

            // The same records as the real file: taken out of it by Tessaro.
            ASSERT_FALSE(tessaro::writeWholeFile(m_folder / "real.aif", bytesOf(real)));
            ASSERT_EQ(run(m_folder, "Tessaro", {"-ireal", "-sreal"}).status, 0);
            std::vector<std::pair<std::string, std::string>> builds = {{"the records of the real file", "real.mbm"}};
            for (const auto &mbm : bitmapFiles)
                builds.emplace_back("the pair's own " + mbm.filename().string(), mbm.filename().string());
            // The bitmaps packed by our bmconv, at the depths of the real file's records.
            const auto bmps =
                manifestBitmaps("aif_src/" + entry.path().filename().string() + "/" + sources[0].filename().string());
            if (bmps.size() == realParts.value().records.size()) {
                std::vector<std::string> args = {"-q", "packed.mbm"};
                for (std::size_t i = 0; i < bmps.size(); ++i)
                    args.push_back(depthOption(realParts.value().records[i]) + bmps[i]);
                ASSERT_EQ(run(m_folder, "bmconv", args).status, 0);
                builds.emplace_back("the BMP files packed by bmconv", "packed.mbm");
            }

            for (const auto &[what, mbm] : builds) {
                const auto built = run(m_folder, "aiftool", {name, mbm});
                ASSERT_EQ(built.status, 0) << built.output;
                const Bytes ours = bytesOf(m_folder / (name + ".aif"));
                const auto ourParts = aiftool::takeApart(ours);
                ASSERT_TRUE(ourParts);
                EXPECT_EQ(ourParts.value().fields, realParts.value().fields) << what;
                const bool sameRecords = ourParts.value().records == realParts.value().records;
                const bool sameFile = ours == bytesOf(real);
                if (mbm == "real.mbm") {
                    EXPECT_TRUE(sameRecords);
                    EXPECT_EQ(sameFile, !realParts.value().resourceBased);
                }
                std::cout << real.filename().string() << " from " << sources[0].filename().string() << " and " << what
                          << ": same fields, " << (sameRecords ? "same records" : "other records") << ", "
                          << (sameFile                              ? "byte for byte"
                                  : realParts.value().resourceBased ? "resource-based original"
                                                                    : "other bytes")
                          << "\n";
            }
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0);
}

} // namespace
