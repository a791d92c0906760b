// "cmake --install" into a temporary prefix: every file in place, the desktop entry and the file
// types accepted by the desktop's own tools, and the installed editor working per user.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "SharedFiles.h"

#include <functional>

namespace {

QString corpusFile(const QString &name)
{
    return QString::fromStdString(pixmora::testsupport::sharedDir()) + QStringLiteral("/corpus/") + name;
}

const QString kIconFile = QStringLiteral("aif/deepakprabhakara__ripplevault__ripplevault.aif");
const QString kMultiBitmap = QStringLiteral("mbm/deepakprabhakara__ripplevault__aif_uiq_images.mbm"); // 4 bitmaps
const QString kScalable = QStringLiteral("mif/kolayuk__Tap2Screen__Tap2Screen-sis__Tap2Screen_aif.mif");

// The default exit code of -1 stands for a program that did not end normally, so a check for 0
// also catches one that never started, crashed or ran too long.
struct Finished
{
    int exitCode = -1;
    QString output;
};

// Waits for the program and gathers both of its output channels in one text, so messages on
// standard error appear in the failure text too.
Finished runProgram(const QString &program, const QStringList &arguments,
                    const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Also false when the program could not be started. After two minutes the result is the
    // default one without output, and the QProcess destructor kills what is still running.
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Polls every 50 ms. The condition is tried before the clock is looked at, so it gets at least one
// chance even with a timeout of 0. No event loop runs meanwhile, so wait for something that
// changes outside this process, such as a file.
bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Installs the build into a new temporary prefix for each test. Tests may therefore add files to
// the prefix without disturbing one another, at the price of one installation per test.
class Installed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        const Finished install = runProgram(QStringLiteral(PIXMORA_CMAKE_COMMAND),
                                            {QStringLiteral("--install"), QStringLiteral(PIXMORA_BUILD_DIR),
                                             QStringLiteral("--prefix"), prefix.path()});
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // installed files for granted.
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }

    QString path(const QString &relative) const { return prefix.filePath(relative); }

    // Hidden files are included and paths are relative to the prefix, so a single comparison finds
    // missing as well as surplus files. Sorting removes the dependence on directory order.
    QStringList installedFiles() const
    {
        QStringList files;
        QDirIterator it(prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(prefix.path()).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // A value of the [Desktop Entry] or [Thumbnailer Entry] group; lists keep their ';'.
    static QString entryValue(const QString &file, const QString &key)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // The key must start the line and be followed directly by '=', so "Exec" does not match
        // "TryExec=", nor a plain key its translated form with a language in brackets. The first
        // match wins, whatever group it is in.
        for (const QString &line : lines)
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        return {};
    }

    QTemporaryDir prefix;
};

TEST_F(Installed, EveryFileIsInPlaceAndTheEntriesNameWhatWasInstalled)
{
    QStringList expected = {
        QStringLiteral("bin/Pixmora"),
        QStringLiteral("bin/Tessaro"),
        QStringLiteral("bin/aiftool"),
        QStringLiteral("bin/bmconv"),
        QStringLiteral("bin/pixmora-icons"),
        QStringLiteral("bin/pixmora-thumbnailer"),
        QStringLiteral(PIXMORA_QT_PLUGINS "/imageformats/libpixmora.so"), // Qt's folder, below the prefix
        QStringLiteral("share/applications/pixmora.desktop"),
        QStringLiteral("share/doc/pixmora/changelog.gz"),
        QStringLiteral("share/doc/pixmora/copyright"),
        QStringLiteral("share/icons/hicolor/scalable/apps/pixmora.svg"),
        QStringLiteral("share/man/man1/Pixmora.1.gz"),
        QStringLiteral("share/man/man1/Tessaro.1.gz"),
        QStringLiteral("share/man/man1/bmconv.1.gz"),
        QStringLiteral("share/man/man1/aiftool.1.gz"),
        QStringLiteral("share/man/man1/pixmora-icons.1.gz"),
        QStringLiteral("share/man/man1/pixmora-thumbnailer.1.gz"),
        QStringLiteral("share/mime/packages/pixmora.xml"),
        QStringLiteral("share/pixmora/vintra.pal"),
        QStringLiteral("share/thumbnailers/pixmora.thumbnailer"),
    };
    expected.sort();
    EXPECT_EQ(installedFiles(), expected);
    for (const QString &program : {QStringLiteral("Pixmora"), QStringLiteral("Tessaro"), QStringLiteral("bmconv"),
                                   QStringLiteral("aiftool"), QStringLiteral("pixmora-icons"), QStringLiteral("pixmora-thumbnailer")})
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("bin/") + program)).isExecutable()) << program.toStdString();

    const QString desktop = path(QStringLiteral("share/applications/pixmora.desktop"));
    EXPECT_EQ(entryValue(desktop, QStringLiteral("Exec")), QStringLiteral("Pixmora %f"));
    EXPECT_EQ(entryValue(desktop, QStringLiteral("Icon")), QStringLiteral("pixmora"));
    EXPECT_EQ(entryValue(desktop, QStringLiteral("Categories")), QStringLiteral("Graphics;2DGraphics;RasterGraphics;"));
    const QString thumbnailer = path(QStringLiteral("share/thumbnailers/pixmora.thumbnailer"));
    EXPECT_EQ(entryValue(thumbnailer, QStringLiteral("Exec")), QStringLiteral("pixmora-thumbnailer -s %s %i %o"));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("bin/") + entryValue(thumbnailer, QStringLiteral("TryExec")))));

    // The thumbnailer previews every type the MIME package declares, and the editor opens them all.
    QFile package(path(QStringLiteral("share/mime/packages/pixmora.xml")));
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(package.readAll());
    const QStringList types = {QStringLiteral("application/x-epoc-aif"), QStringLiteral("image/x-epoc-mbm"),
                               QStringLiteral("image/x-symbian-mif")};
    for (const QString &type : types)
        EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"%1\">").arg(type))) << type.toStdString();
    EXPECT_EQ(entryValue(desktop, QStringLiteral("MimeType")), types.join(QLatin1Char(';')) + QLatin1Char(';'));
    EXPECT_EQ(entryValue(thumbnailer, QStringLiteral("MimeType")), types.join(QLatin1Char(';')) + QLatin1Char(';'));
}

// Passes only if the tool accepts the entry and also prints nothing; without the tool the test is
// skipped, not failed.
TEST_F(Installed, TheDesktopEntryPassesTheValidator)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed";
    const Finished run = runProgram(validator, {path(QStringLiteral("share/applications/pixmora.desktop"))});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.trimmed().isEmpty()) << run.output.toStdString(); // no hints either
}

class InstalledTypes : public Installed
{
protected:
    // The desktop's view: only the installed prefix and the system, nothing of the user's.
    QProcessEnvironment desktopEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The prefix comes before the system folders, which are still needed for types that the
        // package does not declare, such as the sound.
        env.insert(QStringLiteral("XDG_DATA_DIRS"),
                   path(QStringLiteral("share")) + QStringLiteral(":/usr/local/share:/usr/share"));
        // Nothing shown creates this folder, so settings of the user who runs the tests cannot
        // change an answer.
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("no-user-data")));
        return env;
    }

    // Gives a corpus file another name, so that its suffix no longer helps to recognise it.
    // QFile::copy does not overwrite, which suits a prefix that is new for each test.
    QString copyAs(const QString &source, const QString &name) const
    {
        const QString target = path(QStringLiteral("samples/") + name);
        QDir().mkpath(path(QStringLiteral("samples")));
        QFile::copy(source, target);
        return target;
    }

    // File, the type it must be: real files by name, and by content alone under a neutral name.
    QList<QPair<QString, QString>> cases() const
    {
        const QString aif = QStringLiteral("application/x-epoc-aif"), mbm = QStringLiteral("image/x-epoc-mbm");
        const QString mif = QStringLiteral("image/x-symbian-mif");
        QDir().mkpath(path(QStringLiteral("samples")));
        QFile frameMaker(path(QStringLiteral("samples/manual.mif")));
        frameMaker.open(QIODevice::WriteOnly);
        frameMaker.write("<MIFFile 7.00> # Generated by FrameMaker\n<Units Uin>\n");
        frameMaker.close();
        QFile sound(path(QStringLiteral("samples/sound.aif")));
        sound.open(QIODevice::WriteOnly);
        sound.write(QByteArray("FORM\0\0\0\x20"
                               "AIFFCOMM",
                               16)
                    + QByteArray(24, '\0'));
        sound.close();
        return {
            {corpusFile(kIconFile), aif},
            {corpusFile(QStringLiteral("aif/fcr--__lua5.3-epoc32__LuaOpener.aif")), aif}, // EPOC R5
            {corpusFile(QStringLiteral("aif/LukeUsher__gnubox__gnubox-sis__gnubox_5a2de171.aif")),
             aif}, // resource-based
            {corpusFile(kMultiBitmap), mbm},
            {corpusFile(QStringLiteral("mbm/Kroc__Paperclip__WORD.MBM")), mbm},                        // upper case
            {corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.os.graphics__16rom.mbm")), mbm}, // ROM image
            {copyAs(corpusFile(kIconFile), QStringLiteral("icon.dat")), aif},
            {copyAs(corpusFile(QStringLiteral("aif/LukeUsher__gnubox__gnubox-sis__gnubox_5a2de171.aif")),
                    QStringLiteral("res.dat")),
             aif},
            {copyAs(corpusFile(kMultiBitmap), QStringLiteral("bitmaps.dat")), mbm},
            {copyAs(corpusFile(QStringLiteral("mbm/inseven__opolua__border-grey.mbm")), QStringLiteral("exported.dat")),
             mbm}, // exported by OPL
            {copyAs(corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.os.graphics__16rom.mbm")),
                    QStringLiteral("rom.dat")),
             mbm},
            {copyAs(corpusFile(kIconFile), QStringLiteral("icon.acw")), aif},
            {copyAs(corpusFile(kMultiBitmap), QStringLiteral("bitmaps.mbw")), mbm},
            {path(QStringLiteral("samples/sound.aif")), QStringLiteral("audio/x-aiff")}, // sounds stay sounds
            {corpusFile(kScalable), mif},
            {corpusFile(QStringLiteral("mif/gauravssnl__Symbian-Python-Files__SmartSIS-v2-3-0-EN-By-mEnPDA-sis__"
                                       "SmartSIS_0x20000add_aif.mif")),
             mif}, // version 1
            {copyAs(corpusFile(kScalable), QStringLiteral("icons.dat")), mif},
            {copyAs(corpusFile(kScalable), QStringLiteral("ICONS.MIF")), mif},
            {path(QStringLiteral("samples/manual.mif")),
             QStringLiteral("application/x-mif")}, // FrameMaker's stay theirs
        };
    }
};

// What KDE's file managers use: Qt reads the installed package straight from the prefix.
TEST_F(InstalledTypes, QtsMimeDatabaseKnowsTheFilesByNameAndByContent)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QProcessEnvironment env = desktopEnvironment();
    qputenv("XDG_DATA_DIRS", env.value(QStringLiteral("XDG_DATA_DIRS")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", env.value(QStringLiteral("XDG_DATA_HOME")).toLocal8Bit());
    const QMimeDatabase database; // first use in this process: reads the folders set above
    for (const auto &[file, type] : cases()) {
        // Qt lets a glob of an earlier data folder hide the same glob of a later one instead of
        // asking the content, so only one database holding both (an install into /usr, or the
        // compiled database below) tells a sound named .aif from an icon file, or a FrameMaker
        // document named .mif from a scalable icon file.
        if (type.startsWith(QStringLiteral("audio/")) || type == QStringLiteral("application/x-mif"))
            continue;
        EXPECT_EQ(database.mimeTypeForFile(file).name().toStdString(), type.toStdString()) << file.toStdString();
    }
}

// What GNOME's file managers use: the compiled database, after update-mime-database.
TEST_F(InstalledTypes, TheCompiledDatabaseKnowsTheFilesByNameAndByContent)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString updater = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (updater.isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    const Finished update = runProgram(updater, {path(QStringLiteral("share/mime"))});
    ASSERT_EQ(update.exitCode, 0) << update.output.toStdString();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("share/mime/mime.cache"))));

    // xdg-mime answers from the compiled database through GIO on GNOME; elsewhere it may ask
    // tools that ignore the database, so it is asked as GNOME would.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (xdgMime.isEmpty() && gio.isEmpty())
        GTEST_SKIP() << "neither xdg-mime nor gio is installed to ask the compiled database";
    QProcessEnvironment env = desktopEnvironment();
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    for (const auto &[file, type] : cases()) {
        if (!xdgMime.isEmpty()) {
            const Finished query =
                runProgram(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), file}, env);
            EXPECT_EQ(query.output.trimmed().toStdString(), type.toStdString()) << file.toStdString();
        } else {
            const Finished info = runProgram(
                gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), file},
                env);
            EXPECT_TRUE(info.output.contains(QStringLiteral("standard::content-type: ") + type + QLatin1Char('\n')))
                << file.toStdString() << ": " << info.output.toStdString();
        }
    }
}

class InstalledEditor : public Installed
{
protected:
    // Runs after failed tests as well. Waiting for the end matters because the prefix is deleted
    // next, and the editor keeps its files there.
    void TearDown() override
    {
        if (editor.state() != QProcess::NotRunning) {
            editor.kill();
            editor.waitForFinished(5000);
        }
    }

    void start(const QProcessEnvironment &env)
    {
        editor.setProcessEnvironment(env);
        // The editor's error messages go straight to the test's own error output, where they help
        // to explain a timeout.
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(path(QStringLiteral("bin/Pixmora")), {corpusFile(kMultiBitmap)});
        // An ASSERT in a helper leaves only the helper. The test goes on and then fails in its
        // wait for the unpacked files.
        ASSERT_TRUE(editor.waitForStarted(5000));
    }

    // A user of their own: home and data folders inside the prefix's temporary folder.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PIXMORA_PROGRAM_FOLDER"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/config")));
        // Where the editor listens for later starts: among the test's files as well.
        const QString runtime = path(QStringLiteral("home/runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return env;
    }

    QProcess editor;
};

TEST_F(InstalledEditor, KeepsItsWorkingFilesInThePerUserFolderThoughThePrefixIsWritable)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    ASSERT_TRUE(QFileInfo(path(QStringLiteral("bin"))).isWritable());
    start(userEnvironment());
    const QString folder = path(QStringLiteral("home/data/Pixmora"));
    // The last of the file's four bitmaps unpacked means Tessaro and bmconv were found and ran there.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(folder + QStringLiteral("/PictureTemp/3.bmp")); }, 30000));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Temp.mbm")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/vintra.pal"))); // the palette commands name
    EXPECT_EQ(editor.state(), QProcess::Running);
    EXPECT_EQ(
        QDir(path(QStringLiteral("bin"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
        (QStringList{QStringLiteral("Pixmora"), QStringLiteral("Tessaro"), QStringLiteral("aiftool"),
                     QStringLiteral("bmconv"), QStringLiteral("pixmora-icons"), QStringLiteral("pixmora-thumbnailer")}));
}

TEST_F(InstalledEditor, TheProgramFolderVariableStillDecides)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    QProcessEnvironment env = userEnvironment();
    env.insert(QStringLiteral("PIXMORA_PROGRAM_FOLDER"), own.path());
    start(env);
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(own.filePath(QStringLiteral("PictureTemp/3.bmp"))); }, 30000));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("home/data/Pixmora"))));
}

} // namespace
