#include "core/pipeline/FileOps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that can't be opened gives the marker "<missing>", so a comparison tells a missing file
// from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so tests can name nested paths directly. A failed ASSERT here
// leaves only this helper; the calling test carries on with its failure recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden and system entries are listed too, so a leftover temporary file with a leading dot would
// show up in the comparison.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(CopyReplacing, ReplacesAnExistingFileWhole)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("New.mbm");
    const QString destination = dir.filePath("out.mbm");
    const QByteArray content(300000, 'n'); // more than one buffer
    writeFile(source, content);
    // The old file is longer than the new one: writing over it without truncating would leave
    // 200000 bytes of 'o' at the end.
    writeFile(destination, QByteArray(500000, 'o'));
    QString error;
    ASSERT_TRUE(pixmora::copyReplacing(source, destination, &error)) << error.toStdString();
    EXPECT_EQ(readAll(destination), content);
    EXPECT_EQ(entries(dir.path()), QStringList({"New.mbm", "out.mbm"}));
}

TEST(CopyReplacing, FailureLeavesTheDestinationAsItWas)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("New.mbm");
    const QString destination = dir.filePath("out.mbm");
    writeFile(source, QByteArray(200000, 'n'));
    writeFile(destination, QByteArray("precious"));

    struct Case
    {
        const char *what;
        QString source, destination;
    };
    writeFile(dir.filePath("plain"), "a file, not a folder");
    // The folder is not empty, so the check at the end also shows that its content survived the
    // refused copy.
    QDir().mkpath(dir.filePath("folder.mbm/inside"));
    const Case cases[] = {
        {"missing source", dir.filePath("nosuch.mbm"), destination},
        {"destination folder missing", source, dir.filePath("nosuch/out.mbm")},
        {"destination below a file", source, dir.filePath("plain/out.mbm")},
        {"destination is a folder", source, dir.filePath("folder.mbm")},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(pixmora::copyReplacing(c.source, c.destination, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    EXPECT_EQ(readAll(destination), QByteArray("precious"));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.mbm/inside")).isDir());
}

TEST(CopyReplacing, WriteErrorMidwayKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("New.mbm");
    const QString destination = dir.filePath("out.mbm");
    writeFile(source, QByteArray(200000, 'n'));
    writeFile(destination, QByteArray("precious"));

    // Files may not grow past 64 KiB for the length of the copy: the write fails on the way.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With it ignored, the write past the limit returns an
    // error that copyReplacing can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down; the hard limit stays, so the old value can be set again
    // without privileges. The 200000 byte source is well past 65536.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool copied = pixmora::copyReplacing(source, destination, &error);
    // The limit is lifted before the signal handler comes back, and both before the checks, so
    // nothing the test framework writes falls under them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(copied);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(destination), QByteArray("precious"));
    EXPECT_EQ(entries(dir.path()), QStringList({"New.mbm", "out.mbm"}));
}

TEST(CommandFile, LinesEndWithCrLf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bmplistpac.txt");
    ASSERT_TRUE(pixmora::writeCommandFile(path, {"New.mbm", "/c24PictureTemp\\0.bmp"}));
    EXPECT_EQ(readAll(path), QByteArray("New.mbm\r\n/c24PictureTemp\\0.bmp\r\n"));
    // The folder does not exist and is not created for the caller: the result is false.
    EXPECT_FALSE(pixmora::writeCommandFile(dir.filePath("nosuch/x.txt"), {"New.mbm"}));
}

TEST(DeleteFolderTree, RemovesEverythingBelowButNotWhatLinksPointTo)
{
    QTemporaryDir dir;
    const QString tree = dir.filePath("PictureTemp");
    writeFile(tree + "/0.bmp", "x");
    writeFile(tree + "/.hidden", "x");
    writeFile(tree + "/sub/deeper/1.bmp", "x");
    writeFile(dir.filePath("outside/keep.bmp"), "keep");
    // The link leads to a folder outside the tree. Following it while deleting would take keep.bmp
    // along.
    ASSERT_TRUE(QFile::link(dir.filePath("outside"), tree + "/link"));
    QFile readOnly(tree + "/sub/ro.bmp");
    writeFile(readOnly.fileName(), "x");
    readOnly.setPermissions(QFileDevice::ReadOwner);

    pixmora::deleteFolderTree(tree);
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(readAll(dir.filePath("outside/keep.bmp")), QByteArray("keep"));
    pixmora::deleteFolderTree(tree); // missing: nothing to do, nothing reported
}

struct NameCase
{
    const char *chosen;
    const char *shortened;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.chosen;
}

class SaveName : public ::testing::TestWithParam<NameCase>
{
};

// Only a dot in the last component counts: "/home/u.v/icon" stays whole, "my.icon.aif" loses just
// ".aif", and the bare dot of "icon." goes as well.
TEST_P(SaveName, DropsTheLastExtensionOfTheLastComponent)
{
    EXPECT_EQ(pixmora::shortenedSaveName(QString::fromUtf8(GetParam().chosen)),
              QString::fromUtf8(GetParam().shortened));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveName,
    ::testing::Values(NameCase{"/home/u/icon.aif", "/home/u/icon"}, NameCase{"/home/u/icon", "/home/u/icon"},
                      NameCase{"/home/u/icon.mbm", "/home/u/icon"}, NameCase{"/home/u/my.icon.aif", "/home/u/my.icon"},
                      NameCase{"/home/u.v/icon", "/home/u.v/icon"}, NameCase{"/home/u/Иконка.AIF", "/home/u/Иконка"},
                      NameCase{"/home/u/icon.", "/home/u/icon"}));

TEST(NameWithoutFolder, IsThePartAfterTheLastSeparator)
{
    EXPECT_EQ(pixmora::nameWithoutFolder("/d.v2/icon.bmp"), "icon.bmp");
    EXPECT_EQ(pixmora::nameWithoutFolder("icon.bmp"), "icon.bmp");
}

} // namespace
