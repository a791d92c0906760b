// The recent files list: order, repeats of one file under other names, the cap, removal, and its
// place in the settings file beside the window's keys.
#include "core/editor/RecentFiles.h"
#include "core/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pixmora {
namespace {

class RecentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // An existing file, so its canonical path is known.
    QString make(const QString &name)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(path).canonicalFilePath();
    }

    QString readAll(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir folder;
};

TEST_F(RecentFilesTest, AddKeepsNewestFirstWithoutRepeats)
{
    const QString a = make(QStringLiteral("a.aif"));
    const QString b = make(QStringLiteral("sub/b.mbm"));
    const QString c = make(QStringLiteral("c.abw"));
    const QString aOtherSpelling = folder.path() + QStringLiteral("/sub/../a.aif");
    ASSERT_TRUE(QFile::link(b, folder.filePath(QStringLiteral("link.mbm"))));

    struct Case
    {
        const char *what;
        QStringList added;
        QStringList expected;
    };
    const Case cases[] = {
        {"one", {a}, {a}},
        {"newest on top", {a, b, c}, {c, b, a}},
        {"a repeat moves up", {a, b, c, a}, {a, c, b}},
        {"another spelling of one file", {a, b, aOtherSpelling}, {a, b}},
        {"a link to a listed file", {b, a, folder.filePath(QStringLiteral("link.mbm"))}, {b, a}},
        {"empty names are skipped", {a, QString(), QStringLiteral("  ")}, {a}},
    };
    for (const Case &k : cases) {
        RecentFiles recent;
        for (const QString &path : k.added)
            recent.add(path);
        EXPECT_EQ(recent.paths(), k.expected) << k.what;
    }
}

TEST_F(RecentFilesTest, TheNinthFilePushesTheOldestOut)
{
    RecentFiles recent;
    QStringList made;
    for (int i = 1; i <= 9; ++i) {
        made.prepend(make(QStringLiteral("f%1.aif").arg(i)));
        recent.add(made.front());
    }
    ASSERT_EQ(recent.paths().size(), RecentFiles::Capacity);
    EXPECT_EQ(recent.paths(), made.mid(0, 8));
    EXPECT_FALSE(recent.paths().contains(made.last()));
}

TEST_F(RecentFilesTest, RemoveFindsTheEntryAlsoAfterTheFileIsGone)
{
    const QString a = make(QStringLiteral("a.aif"));
    const QString b = make(QStringLiteral("b.aif"));
    RecentFiles recent;
    recent.add(a);
    recent.add(b);
    ASSERT_TRUE(QFile::remove(a));
    EXPECT_TRUE(recent.remove(a));
    EXPECT_FALSE(recent.remove(a));
    EXPECT_FALSE(recent.remove(folder.filePath(QStringLiteral("never.aif"))));
    EXPECT_EQ(recent.paths(), QStringList{b});
}

TEST_F(RecentFilesTest, SetPathsKeepsTheOrderAndDropsRepeatsAndTheSurplus)
{
    QStringList given;
    for (int i = 1; i <= 10; ++i)
        given << make(QStringLiteral("g%1.mbm").arg(i));
    const QStringList withRepeat = QStringList{given[0], QString(), given[1], given[0]} + given.mid(2);
    RecentFiles recent;
    recent.setPaths(withRepeat);
    EXPECT_EQ(recent.paths(), given.mid(0, 8));
}

TEST_F(RecentFilesTest, AnOldSettingsFileKeepsItsKeysAndGetsTheListAfterThem)
{
    const QString path = folder.filePath(QStringLiteral("Settings.ini"));
    const QString old = QStringLiteral(
        "[Pixmora]\nX1=10\nY1=20\nX2=460\nY2=470\nEffectTransparency=1\nSmoothingEdgesMask=2\n"
        "CorrectedPalette=0\nNumberGraphicEditor=1\nGraphicEditorRoad1=/usr/bin/paint\nGraphicEditorRoad2=\n"
        "GraphicEditorRoad3=\nGraphicEditorRoad4=\nGraphicEditorRoad5=\n");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old.toUtf8());
    }
    const QString a = make(QStringLiteral("a.aif"));
    const QString b = make(QStringLiteral("b.mbm"));

    RecentFiles first;
    {
        Settings settings(path);
        first.read(settings);
        EXPECT_TRUE(first.paths().isEmpty());
        first.add(a);
        first.add(b);
        first.write(settings);
    }
    const QString written = readAll(path);
    EXPECT_TRUE(written.startsWith(old)) << written.toStdString();
    EXPECT_EQ(written.mid(old.size()),
              QStringLiteral("[RecentFiles]\nFile1=%1\nFile2=%2\nFile3=\nFile4=\nFile5=\nFile6=\nFile7=\nFile8=\n")
                  .arg(b, a));

    RecentFiles second;
    Settings reread(path);
    second.read(reread);
    EXPECT_EQ(second.paths(), first.paths());
    EXPECT_EQ(reread.readInteger(QString::fromLatin1(Settings::Section), QStringLiteral("X2"), 0), 460);

    // A shorter list leaves no old entry behind.
    second.remove(b);
    second.write(reread);
    RecentFiles third;
    third.read(Settings(path));
    EXPECT_EQ(third.paths(), QStringList{a});
}

} // namespace
} // namespace pixmora
