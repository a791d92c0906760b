// Every real icon file of the shared corpus through the Tessaro program: extraction gives its
// icon records, packing them back into it gives it back, packing twice changes nothing.
#include "common/FileIo.h"
#include "common/FileStore.h"
#include "convert/Convert.h"
#include "multibitmap/StoreRecords.h"
#include "support/RunTessaro.h"

#include "SharedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

int runTessaro(const fs::path &folder, const std::vector<std::string> &args, std::string *output = nullptr)
{
    const auto outcome = tessaro::testing::runTessaro(folder, args);
    if (output)
        *output = outcome.output;
    return outcome.status;
}

ByteSpan recordBytes(ByteSpan file, const BitmapRecord &record)
{
    return file.subspan(record.offset, record.size);
}

bool sameBytes(ByteSpan a, ByteSpan b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Icons back to back from 20 in list order, captions right after them in list order, each
// entry's size the picture's width, the icon count in its shortest form, the root last.
bool laidOutAsTheSdkWrites(ByteSpan file, const IconFile &layout)
{
    std::size_t pos = kFirstStreamOffset;
    for (const auto &icon : layout.icons) {
        if (icon.picture.offset != pos || icon.size != static_cast<std::int64_t>(icon.picture.width))
            return false;
        pos = icon.mask.end();
    }
    for (const auto &stream : layout.streams) {
        if (stream.kind == StreamKind::Caption) {
            if (stream.offset != pos)
                return false;
            pos = stream.end;
        }
    }
    Bytes count;
    appendCardinality(count, static_cast<std::uint32_t>(layout.icons.size()));
    return sameBytes(count, file.subspan(layout.iconListStart, count.size())) && layout.rootEnd == file.size();
}

std::vector<Bytes> streamContents(ByteSpan file, const IconFile &layout)
{
    std::vector<Bytes> contents;
    for (const auto &stream : layout.streams)
        contents.emplace_back(file.begin() + stream.offset, file.begin() + static_cast<std::ptrdiff_t>(stream.end));
    return contents;
}

class TessaroCorpus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PIXMORA_SKIP_WITHOUT_CORPUS();
        m_source = fs::path(pixmora::testsupport::sharedDir()) / "corpus" / "aif";
        ASSERT_TRUE(fs::is_directory(m_source)) << "the corpus has no icon files at " << m_source;
        m_folder = fs::temp_directory_path() / ("tessaro-corpus-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        if (!m_folder.empty())
            fs::remove_all(m_folder, ec);
    }
    // Extraction gives the embedded store's records, packing them back gives the file back, and
    // one bitmap less is refused without writing anything.
    void checkResourceBased(const Bytes &original)
    {
        const auto layout = readIconFile(original);
        ASSERT_TRUE(layout.ok()) << describe(layout.error(), Language::English);
        ASSERT_TRUE(layout.value().resource.has_value());
        const ResourceLayout &resource = *layout.value().resource;
        ASSERT_EQ(runTessaro(m_folder, {"-iA", "-sA"}), 0);
        const Bytes mbm = readWholeFile(m_folder / "A.mbm").value();
        const auto bitmaps = readMultiBitmap(mbm);
        ASSERT_TRUE(bitmaps.ok()) << describe(bitmaps.error(), Language::English);
        ASSERT_EQ(bitmaps.value().records.size(), resource.records.size());
        ASSERT_FALSE(resource.records.empty());
        std::vector<ByteSpan> fewer;
        for (std::size_t i = 0; i < resource.records.size(); ++i) {
            EXPECT_TRUE(
                sameBytes(recordBytes(mbm, bitmaps.value().records[i]), recordBytes(original, resource.records[i])))
                << i;
            if (i + 1 < resource.records.size())
                fewer.push_back(recordBytes(mbm, bitmaps.value().records[i]));
        }

        ASSERT_EQ(runTessaro(m_folder, {"-iA", "-lA", "-oB"}), 0);
        EXPECT_EQ(readWholeFile(m_folder / "B.aif").value(), original);

        ASSERT_FALSE(writeWholeFile(m_folder / "Fewer.mbm", writeMultiBitmap(fewer).value()));
        std::string output;
        EXPECT_EQ(runTessaro(m_folder, {"-iA", "-lFewer", "-oC"}, &output), 3);
        EXPECT_NE(output.find(" Число рисунков в \"Fewer.mbm\" (" + std::to_string(fewer.size())
                              + ") не равно числу рисунков в Aif файле в виде ресурса ("
                              + std::to_string(resource.records.size()) + ") !!!"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(fs::exists(m_folder / "C.aif"));
    }

    fs::path m_source;
    fs::path m_folder;
};

} // namespace

TEST_F(TessaroCorpus, ExtractPackBackAndPackTwice)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(m_source)) {
        if (entry.path().extension() == ".aif")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    int byteForByte = 0; // resource-based ones included
    int resourceBased = 0;
    std::vector<std::string> otherLayouts;
    for (const auto &path : files) {
        SCOPED_TRACE(path.filename().string());
        const Bytes original = readWholeFile(path).value();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ASSERT_FALSE(writeWholeFile(m_folder / "A.aif", original));

        if (original.size() >= 4 && readU32(original, 0) == kResourceIconFileUid) {
            checkResourceBased(original);
            if (HasFatalFailure())
                return;
            ++resourceBased;
            ++byteForByte;
            continue;
        }

        const auto layout = readIconFile(original);
        ASSERT_TRUE(layout.ok()) << describe(layout.error(), Language::English);
        ASSERT_EQ(runTessaro(m_folder, {"-iA", "-sA"}), 0);
        const Bytes mbm = readWholeFile(m_folder / "A.mbm").value();
        const auto bitmaps = readMultiBitmap(mbm);
        ASSERT_TRUE(bitmaps.ok()) << describe(bitmaps.error(), Language::English);
        ASSERT_EQ(bitmaps.value().records.size(), 2 * layout.value().icons.size());
        for (std::size_t i = 0; i < layout.value().icons.size(); ++i) {
            const auto &icon = layout.value().icons[i];
            EXPECT_TRUE(
                sameBytes(recordBytes(mbm, bitmaps.value().records[2 * i]), recordBytes(original, icon.picture)));
            EXPECT_TRUE(
                sameBytes(recordBytes(mbm, bitmaps.value().records[2 * i + 1]), recordBytes(original, icon.mask)));
        }

        ASSERT_EQ(runTessaro(m_folder, {"-iA", "-lA", "-oB"}), 0);
        const Bytes packed = readWholeFile(m_folder / "B.aif").value();
        if (laidOutAsTheSdkWrites(original, layout.value())) {
            EXPECT_EQ(packed, original);
            ++byteForByte;
        } else {
            // Same icons and the same streams, now in the SDK's order.
            otherLayouts.push_back(path.filename().string());
            const auto repacked = readIconFile(packed);
            ASSERT_TRUE(repacked.ok());
            EXPECT_EQ(extractIcons(packed).value(), mbm);
            EXPECT_EQ(streamContents(packed, repacked.value()), streamContents(original, layout.value()));
        }

        ASSERT_EQ(runTessaro(m_folder, {"-iB", "-lA", "-oC"}), 0);
        EXPECT_EQ(readWholeFile(m_folder / "C.aif").value(), packed);
    }
    std::cout << byteForByte << " icon files came back byte for byte, " << resourceBased
              << " of them resource-based; all extracted\n";
    for (const auto &name : otherLayouts)
        std::cout << "not laid out as the SDK writes (same content, icons first): " << name << "\n";
    EXPECT_GT(byteForByte, 0);
}

namespace {

// Record i of a multi-bitmap file in the file store's form, taken straight from the file: a file
// store's record as it stands; a ROM image's 40-byte header (20 bytes into its record) and its
// pixel data (68 bytes in).
Bytes recordAsStored(ByteSpan file, std::size_t index)
{
    if (readU32(file, 0) == kRomImageUid) {
        const std::size_t at = readU32(file, 8 + 4 * index);
        const std::uint32_t size = readU32(file, at + 20);
        Bytes record(file.begin() + static_cast<std::ptrdiff_t>(at + 20),
                     file.begin() + static_cast<std::ptrdiff_t>(at + 60));
        const auto data = file.subspan(at + 68, size - 40);
        record.insert(record.end(), data.begin(), data.end());
        return record;
    }
    const std::size_t at = readU32(file, readU32(file, 16) + 4 + 4 * index);
    const auto bytes = file.subspan(at, readU32(file, at));
    return Bytes(bytes.begin(), bytes.end());
}

} // namespace

TEST_F(TessaroCorpus, SplicingAMultiBitmapFileWithItselfKeepsEveryRecord)
{
    const fs::path source = m_source.parent_path() / "mbm";
    if (!fs::is_directory(source))
        GTEST_SKIP() << "no corpus of multi-bitmap files at " << source;
    std::vector<fs::path> files;
    for (const auto &entry : fs::directory_iterator(source))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    int fileStores = 0;
    int sameFile = 0;
    int romImages = 0;
    std::vector<std::string> refused;
    for (const auto &path : files) {
        SCOPED_TRACE(path.filename().string());
        const Bytes original = readWholeFile(path).value();
        const auto records = readStoreRecords(original);
        if (!records) {
            refused.push_back(path.filename().string() + ": " + describe(records.error(), Language::English));
            continue;
        }
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ASSERT_FALSE(writeWholeFile(m_folder / "A.mbm", original));
        const std::size_t count = records.value().size();
        std::vector<std::string> args = {"-kA", "-pA", "-mB"};
        if (count > 0)
            args.push_back("-u1-" + std::to_string(count));
        ASSERT_EQ(runTessaro(m_folder, args), 0);

        const Bytes spliced = readWholeFile(m_folder / "B.mbm").value();
        const auto read = readMultiBitmap(spliced);
        ASSERT_TRUE(read.ok()) << describe(read.error(), Language::English);
        ASSERT_EQ(read.value().records.size(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(sameBytes(recordBytes(spliced, read.value().records[i]), recordAsStored(original, i)))
                << "record " << i + 1;
        if (readU32(original, 0) == kRomImageUid) {
            ++romImages;
        } else {
            ++fileStores;
            sameFile += spliced == original;
        }
    }
    std::cout << fileStores << " file stores and " << romImages
              << " ROM images spliced with themselves, every record kept; " << sameFile
              << " file stores came back whole, " << refused.size() << " files refused\n";
    for (const auto &line : refused)
        std::cout << "refused: " << line << "\n";
    EXPECT_GT(fileStores, 0);
    EXPECT_GT(romImages, 0);
}
