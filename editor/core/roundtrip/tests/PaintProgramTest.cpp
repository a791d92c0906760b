/*
 * Checks how defaultPaintProgram picks a program from a list of folders. Each table row is laid
 * out on disk as two fresh folders, 1 and 2, holding small script files, and the returned path is
 * compared with the row's expected one. The folders sit in a temporary directory made anew for
 * each row, so files of one row cannot affect the next.
 */
#include "core/roundtrip/PaintProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pixmora;

namespace {

// A failed ASSERT leaves only this helper, so the calling test goes on without the file.
void makeProgram(const QString &path, bool executable)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // Without ExeOwner the file exists under a wanted name but cannot be run, which the skipping
    // row needs.
    f.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
}

} // namespace

TEST(DefaultPaintProgram, IsTheFirstUsualOneFoundOnThePath)
{
    const struct
    {
        const char *what;
        QStringList inFirst;
        QStringList inSecond;
        QStringList notExecutable;
        QString expected; // "<folder>/<name>", folder 1 or 2; empty for none
    } cases[] = {
        {"none there", {}, {}, {}, {}},
        {"only a later choice", {QStringLiteral("gimp")}, {}, {}, QStringLiteral("1/gimp")},
        {"order of preference beats order of folders",
         {QStringLiteral("gimp")},
         {QStringLiteral("kolourpaint")},
         {},
         QStringLiteral("2/kolourpaint")},
        {"first folder wins for one name",
         {QStringLiteral("pinta")},
         {QStringLiteral("pinta")},
         {},
         QStringLiteral("1/pinta")},
        {"a file that cannot run is skipped",
         {},
         {QStringLiteral("mtpaint")},
         {QStringLiteral("kolourpaint")},
         QStringLiteral("2/mtpaint")},
        {"other programs are not paint programs", {QStringLiteral("xterm")}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        QDir(temp.path()).mkpath(QStringLiteral("1"));
        QDir(temp.path()).mkpath(QStringLiteral("2"));
        for (const QString &name : c.inFirst)
            makeProgram(temp.filePath(QStringLiteral("1/") + name), true);
        for (const QString &name : c.inSecond)
            makeProgram(temp.filePath(QStringLiteral("2/") + name), true);
        for (const QString &name : c.notExecutable)
            makeProgram(temp.filePath(QStringLiteral("1/") + name), false);
        const QString found =
            defaultPaintProgram({temp.filePath(QStringLiteral("1")), temp.filePath(QStringLiteral("2"))});
        // Joining an empty name to the temporary folder would still give a path, so a row without
        // a match is compared with an empty string.
        EXPECT_EQ(found, c.expected.isEmpty() ? QString() : temp.filePath(c.expected));
    }
}
