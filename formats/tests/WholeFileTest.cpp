// Whole-file writes: the destination is the old file or the complete new one, never a part,
// and no temporary file is left behind.
#include "formats/WholeFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class WholeFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("formats-wholefile-" + std::to_string(std::random_device{}()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    fs::path m_folder;
    const formats::Bytes m_old{1, 2, 3};
    const formats::Bytes m_new{9, 8, 7, 6};
};

TEST_F(WholeFileTest, ReplacesTheOldFile)
{
    const auto path = m_folder / "a.bin";
    ASSERT_FALSE(formats::writeWholeFile(path, m_old));
    ASSERT_FALSE(formats::writeWholeFile(path, m_new));
    EXPECT_EQ(formats::readWholeFile(path), m_new);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(WholeFileTest, FailedWriteLeavesTheOldFile)
{
    const auto path = m_folder / "a.bin";
    ASSERT_FALSE(formats::writeWholeFile(path, m_old));
    // A file size limit below the new contents makes the write fail, whatever our rights.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto problem = formats::writeWholeFile(path, formats::Bytes(4096, 0x5A));
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->code, formats::ErrorCode::SystemError);
    EXPECT_FALSE(problem->detail.empty());
    EXPECT_EQ(formats::readWholeFile(path), m_old);
    EXPECT_EQ(entries(), 1u); // the temporary is gone
}

TEST_F(WholeFileTest, RefusesFoldersAndProtectedFiles)
{
    fs::create_directory(m_folder / "sub");
    const auto folder = formats::writeWholeFile(m_folder / "sub", m_new);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->code, formats::ErrorCode::NotRegularFile);

    const auto path = m_folder / "ro.bin";
    ASSERT_FALSE(formats::writeWholeFile(path, m_old));
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
    const auto locked = formats::writeWholeFile(path, m_new);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->code, formats::ErrorCode::WriteProtected);
    EXPECT_EQ(formats::readWholeFile(path), m_old);
    EXPECT_EQ(entries(), 2u);
}

TEST_F(WholeFileTest, StagedFileIsPlacedOnlyOnCommit)
{
    const auto kept = m_folder / "kept.bin";
    const auto dropped = m_folder / "dropped.bin";
    {
        formats::StagedFile keep(kept, m_new);
        formats::StagedFile drop(dropped, m_new);
        ASSERT_TRUE(keep.written());
        ASSERT_TRUE(drop.written());
        EXPECT_FALSE(fs::exists(kept));
        EXPECT_TRUE(keep.commit());
    }
    EXPECT_EQ(formats::readWholeFile(kept), m_new);
    EXPECT_FALSE(fs::exists(dropped));
    EXPECT_EQ(entries(), 1u); // the uncommitted temporary is gone too
}

TEST_F(WholeFileTest, ReadsNothingFromAFolderOrAMissingFile)
{
    EXPECT_FALSE(formats::readWholeFile(m_folder));
    EXPECT_FALSE(formats::readWholeFile(m_folder / "missing"));
}

// Runs `write` under a file size limit of 16 bytes, so that a larger write fails.
template <class Write> auto underSmallFileLimit(Write write)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    auto result = write();
    setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

TEST_F(WholeFileTest, NewFilesAreWrittenInPlaceAndOldOnesReplacedWhole)
{
    const auto path = m_folder / "n.bin";
    ASSERT_FALSE(formats::writeNewOrReplace(path, m_old));
    EXPECT_EQ(formats::readWholeFile(path), m_old);
    ASSERT_FALSE(formats::writeNewOrReplace(path, m_new));
    EXPECT_EQ(formats::readWholeFile(path), m_new);
    EXPECT_EQ(entries(), 1u);

    // A failed write leaves the old file, or no file at all.
    EXPECT_TRUE(underSmallFileLimit([&] { return formats::writeNewOrReplace(path, formats::Bytes(4096, 1)); }));
    EXPECT_EQ(formats::readWholeFile(path), m_new);
    EXPECT_TRUE(
        underSmallFileLimit([&] { return formats::writeNewOrReplace(m_folder / "m.bin", formats::Bytes(4096, 1)); }));
    EXPECT_FALSE(fs::exists(m_folder / "m.bin"));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(WholeFileTest, AStagedFileIsFilledPieceByPiece)
{
    const auto path = m_folder / "s.bin";
    {
        formats::StagedFile staged(path);
        ASSERT_TRUE(staged.append(m_new));
        ASSERT_TRUE(staged.append(m_old));
        ASSERT_TRUE(staged.writeAt(1, m_old));
        EXPECT_FALSE(fs::exists(path)); // not before the commit
        ASSERT_TRUE(staged.commit());
    }
    EXPECT_EQ(formats::readWholeFile(path), (formats::Bytes{9, 1, 2, 3, 1, 2, 3}));
    {
        formats::StagedFile abandoned(path);
        ASSERT_TRUE(abandoned.append(m_old));
    }
    EXPECT_EQ(formats::readWholeFile(path), (formats::Bytes{9, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(entries(), 1u);
}

} // namespace
