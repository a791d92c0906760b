// The settings file: plain values, defaults for what is missing or unparsable, other content kept.
#include "core/settings/Settings.h"
#include "core/settings/StoredSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pixmora {
namespace {

// A file that cannot be opened gives the same empty text as an empty file.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Opening for writing empties the file first, so each call replaces the earlier content. Bytes go
// out unchanged, which lets a test choose its own line ends.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Settings.ini")); }
};

TEST_F(SettingsTest, IntegerReadsFallBackToDefaultUnlessDecimal)
{
    struct Case
    {
        const char *stored;
        int expected;
    };
    // The default passed is 99, so 99 here means that the text was refused. 99999999999 is all
    // digits but exceeds the int maximum of 2147483647.
    const Case cases[] = {
        {"42", 42},    {"-7", -7},  {"  15  ", 15}, {"+3", 3},   {"", 99},
        {"12abc", 99}, {"abc", 99}, {"0x10", 99},   {"1.5", 99}, {"99999999999", 99},
    };
    for (const Case &c : cases) {
        writeAll(path(), QByteArray("[Pixmora]\nX1=") + c.stored + "\n");
        // Made anew for each row, because the file is read only on construction.
        Settings s(path());
        EXPECT_EQ(s.readInteger(QStringLiteral("Pixmora"), QStringLiteral("X1"), 99), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, BooleansAreAnyNonZeroIntegerAndWrittenAsOneOrZero)
{
    // For A, B and C the default passed is the opposite of what the file says, so a read that
    // wrongly fell back would show.
    writeAll(path(), "[Pixmora]\nA=1\nB=0\nC=-5\nD=yes\n");
    Settings s(path());
    EXPECT_TRUE(s.readBool(QStringLiteral("Pixmora"), QStringLiteral("A"), false));
    EXPECT_FALSE(s.readBool(QStringLiteral("Pixmora"), QStringLiteral("B"), true));
    EXPECT_TRUE(s.readBool(QStringLiteral("Pixmora"), QStringLiteral("C"), false));
    EXPECT_TRUE(s.readBool(QStringLiteral("Pixmora"), QStringLiteral("D"), true));   // unparsable
    EXPECT_FALSE(s.readBool(QStringLiteral("Pixmora"), QStringLiteral("E"), false)); // missing

    // A is replaced where it stands and E, being new, goes after the section's last key. The
    // unparsable D is left as it was.
    s.writeBool(QStringLiteral("Pixmora"), QStringLiteral("A"), false);
    s.writeBool(QStringLiteral("Pixmora"), QStringLiteral("E"), true);
    EXPECT_EQ(readAll(path()), QStringLiteral("[Pixmora]\nA=0\nB=0\nC=-5\nD=yes\nE=1\n"));
}

TEST_F(SettingsTest, TextsAreStoredExactlyAndEachWriteReachesTheFile)
{
    const QString paths[] = {
        QStringLiteral("C:\\WINDOWS\\system32\\mspaint.exe"),
        QStringLiteral("/opt/my paint, v2/bin/paint"),
        QStringLiteral("/home/пользователь/редактор"),
        QStringLiteral("a=b;c"),
    };
    // The same object serves all the texts, so from the second on each write must replace the
    // key's line and not add another.
    Settings s(path());
    EXPECT_FALSE(QFile::exists(path())); // created by the first write only
    for (const QString &p : paths) {
        s.writeString(QStringLiteral("Pixmora"), QStringLiteral("GraphicEditorRoad1"), p);
        EXPECT_EQ(readAll(path()), QStringLiteral("[Pixmora]\nGraphicEditorRoad1=") + p + QLatin1Char('\n'));
        // Read through a new object, so the text comes from the disk and not from the memory of
        // the writer.
        EXPECT_EQ(
            Settings(path()).readString(QStringLiteral("Pixmora"), QStringLiteral("GraphicEditorRoad1"), QString()), p);
    }
}

TEST_F(SettingsTest, WritesKeepOtherSectionsCommentsAndKeysAndMatchKeysWithoutCase)
{
    // Section and key differ in case from the names asked for, and [Other] has an X1 of its own
    // that must not be taken. After the writes the header keeps its spelling, the changed key
    // takes the caller's, Y1 lands before the blank line, and all line ends become "\n".
    writeAll(path(), "; made by hand\r\n[Other]\r\nX1=5\r\n\r\n[pixmora]\r\nx1=10\r\nKeep=yes\r\n");
    Settings s(path());
    EXPECT_EQ(s.readInteger(QStringLiteral("Pixmora"), QStringLiteral("X1"), 0), 10);
    s.writeInteger(QStringLiteral("Pixmora"), QStringLiteral("X1"), 20);
    s.writeInteger(QStringLiteral("Other"), QStringLiteral("Y1"), 6);
    EXPECT_EQ(readAll(path()), QStringLiteral("; made by hand\n[Other]\nX1=5\nY1=6\n\n[pixmora]\nX1=20\nKeep=yes\n"));
}

TEST_F(SettingsTest, WriteToAnUnwritablePlaceFailsButKeepsTheValue)
{
    // The parent folders do not exist and saving does not create them. The line is put into the
    // list before the save, so the value can still be read from this object.
    Settings s(dir.filePath(QStringLiteral("missing/folder/Settings.ini")));
    EXPECT_FALSE(s.writeInteger(QStringLiteral("Pixmora"), QStringLiteral("X1"), 4));
    EXPECT_EQ(s.readInteger(QStringLiteral("Pixmora"), QStringLiteral("X1"), 0), 4);
}

TEST(StoredSettingsTest, CentringRoundsHalvesToEven)
{
    struct Case
    {
        int screen, window, expected;
    };
    const Case cases[] = {
        {800, 400, 200}, {800, 401, 200}, {800, 403, 198}, {801, 400, 200},
        {803, 400, 202}, {101, 0, 50},    {103, 0, 52},    {300, 500, -100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(centredCoordinate(c.screen, c.window), c.expected) << c.screen << " " << c.window;
}

TEST(StoredSettingsTest, OnlyTheChosenEditorPathIsReadAndDefaultsComeFromTheCurrentState)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Settings.ini"));
    const WindowPlace currentPlace{QPoint(11, 12), QSize(452, 450)};
    EditorOptions current;
    current.smoothingDepth = 3;
    current.paintProgramPaths[0] = QStringLiteral("/default");

    struct Case
    {
        QByteArray file;
        int number;
        QString editorPath;
        QString firstField; // the dialog's first path field
    };
    const Case cases[] = {
        {"", 0, QString(), QStringLiteral("/default")},
        {"[Pixmora]\nNumberGraphicEditor=2\nGraphicEditorRoad1=/a\nGraphicEditorRoad2=/b\n", 2, QStringLiteral("/b"),
         "/a"},
        {"[Pixmora]\nNumberGraphicEditor=1\nGraphicEditorRoad2=/b\n", 1, QString(),
         "/default"}, // key missing: current path
        {"[Pixmora]\nNumberGraphicEditor=6\nGraphicEditorRoad1=/a\n", 6, QString(), "/a"},
        {"[Pixmora]\nNumberGraphicEditor=x\nGraphicEditorRoad1=/a\n", 0, QString(), "/a"},
    };
    for (const Case &c : cases) {
        writeAll(path, c.file);
        WindowPlace window = currentPlace;
        EditorOptions v = current;
        readStoredSettings(Settings(path), window, v);
        EXPECT_EQ(v.graphicEditorNumber, c.number) << c.file.constData();
        EXPECT_EQ(v.graphicEditorPath, c.editorPath) << c.file.constData();
        EXPECT_EQ(v.paintProgramPaths[0], c.firstField) << c.file.constData();
        EXPECT_EQ(window.place, currentPlace.place);
        EXPECT_EQ(window.size, currentPlace.size);
        EXPECT_EQ(v.smoothingDepth, 3);
    }
}

} // namespace
} // namespace pixmora
