// The Debian package built by CPack from this build: every file in it under /usr, the
// dependencies dpkg-shlibdeps found, no lintian error or warning, and the programs and the image
// plugin working from the unpacked package.
#include <QDir>
#include <QDirIterator>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Finished
{
    int exitCode = -1; // -1: crashed, hung or did not start
    QString output;    // standard output and error
};

Finished run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

QString sampleIconFile()
{
    return qEnvironmentVariable("PIXMORA_SOURCE_DIR") + QStringLiteral("/samples/sample.aif");
}

// One package for all the tests of this binary: building it is the slow part.
class Package : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const Finished architecture = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        const Finished packed =
            run(QStringLiteral(PIXMORA_CPACK_COMMAND),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(PIXMORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), folder->path()});
        packOutput = new QString(packed.output);
        deb = new QString(
            folder->filePath(QStringLiteral("pixmora_" PIXMORA_VERSION "_%1.deb").arg(architecture.output.trimmed())));
    }

    static void TearDownTestSuite()
    {
        delete deb;
        delete packOutput;
        delete folder;
    }

    void SetUp() override { ASSERT_TRUE(QFileInfo::exists(*deb)) << packOutput->toStdString(); }

    static QString field(const QString &name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), *deb, name}).output.trimmed();
    }

    static QTemporaryDir *folder;
    static QString *packOutput;
    static QString *deb;
};

QTemporaryDir *Package::folder = nullptr;
QString *Package::packOutput = nullptr;
QString *Package::deb = nullptr;

TEST_F(Package, HoldsEveryFileOfTheProductUnderUsr)
{
    const Finished contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), *deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    QStringList files, executables;
    for (const QString &line : contents.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "-rwxr-xr-x root/root 455408 2027-01-01 02:37 ./usr/bin/Pixmora"
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 6) << line.toStdString();
        EXPECT_EQ(columns[1], QStringLiteral("root/root")) << line.toStdString();
        if (columns[0].startsWith(QLatin1Char('d')))
            continue;
        files << columns[5];
        if (columns[0] == QLatin1String("-rwxr-xr-x"))
            executables << columns[5];
    }
    QStringList expected = {
        QStringLiteral("./usr/bin/Pixmora"),
        QStringLiteral("./usr/bin/Tessaro"),
        QStringLiteral("./usr/bin/bmconv"),
        QStringLiteral("./usr/bin/aiftool"),
        QStringLiteral("./usr/bin/pixmora-icons"),
        QStringLiteral("./usr/bin/pixmora-thumbnailer"),
        QStringLiteral("./usr/" PIXMORA_QT_PLUGINS "/imageformats/libpixmora.so"),
        QStringLiteral("./usr/share/applications/pixmora.desktop"),
        QStringLiteral("./usr/share/icons/hicolor/scalable/apps/pixmora.svg"),
        QStringLiteral("./usr/share/mime/packages/pixmora.xml"),
        QStringLiteral("./usr/share/thumbnailers/pixmora.thumbnailer"),
        QStringLiteral("./usr/share/pixmora/vintra.pal"),
        QStringLiteral("./usr/share/doc/pixmora/copyright"),
        QStringLiteral("./usr/share/doc/pixmora/changelog.gz"),
        QStringLiteral("./usr/share/man/man1/Pixmora.1.gz"),
        QStringLiteral("./usr/share/man/man1/Tessaro.1.gz"),
        QStringLiteral("./usr/share/man/man1/bmconv.1.gz"),
        QStringLiteral("./usr/share/man/man1/aiftool.1.gz"),
        QStringLiteral("./usr/share/man/man1/pixmora-icons.1.gz"),
        QStringLiteral("./usr/share/man/man1/pixmora-thumbnailer.1.gz"),
    };
    files.sort();
    expected.sort();
    EXPECT_EQ(files, expected);
    executables.sort();
    EXPECT_EQ(executables, expected.filter(QStringLiteral("/usr/bin/")));
}

TEST_F(Package, NamesItsVersionAndTheLibrariesItNeeds)
{
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("pixmora"));
    EXPECT_EQ(field(QStringLiteral("Version")), QStringLiteral(PIXMORA_VERSION));
    const QString depends = field(QStringLiteral("Depends"));
    // Found by dpkg-shlibdeps in the programs, beside the platform plugin it cannot find.
    for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libstdc++6", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " in " << depends.toStdString();
}

TEST_F(Package, LintianFindsNoErrorOrWarning)
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty())
        GTEST_SKIP() << "lintian is not installed";
    const Finished checked = run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), *deb});
    EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString();
    for (const QString &line : checked.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_FALSE(line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            << line.toStdString();
}

TEST_F(Package, ItsProgramsShowTheVersionAndItsPluginReadsIconFiles)
{
    QTemporaryDir unpacked;
    ASSERT_TRUE(unpacked.isValid());
    ASSERT_EQ(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), *deb, unpacked.path()}).exitCode, 0);
    const QString bin = unpacked.filePath(QStringLiteral("usr/bin/"));
    EXPECT_EQ(run(bin + QStringLiteral("pixmora-thumbnailer"), {QStringLiteral("--version")}).output,
              QStringLiteral("pixmora-thumbnailer " PIXMORA_VERSION "\n"));
    EXPECT_TRUE(
        run(bin + QStringLiteral("bmconv"), {}).output.contains(QStringLiteral("bmconv version " PIXMORA_VERSION)));
    EXPECT_TRUE(run(bin + QStringLiteral("Tessaro"), {}).output.contains(QStringLiteral("Tessaro " PIXMORA_VERSION)));
    EXPECT_EQ(run(bin + QStringLiteral("aiftool"), {QStringLiteral("--version")}).output,
              QStringLiteral("aiftool " PIXMORA_VERSION " (Pixmora)\n"));
    EXPECT_EQ(run(bin + QStringLiteral("pixmora-icons"), {QStringLiteral("--version")}).output,
              QStringLiteral("pixmora-icons " PIXMORA_VERSION "\n"));

    // This process's first plugin lookup: only the unpacked package's folder is added.
    qputenv("QT_PLUGIN_PATH", unpacked.filePath(QStringLiteral("usr/" PIXMORA_QT_PLUGINS)).toLocal8Bit());
    QImageReader reader(sampleIconFile());
    EXPECT_EQ(reader.format(), QByteArray("aif"));
    EXPECT_EQ(reader.imageCount(), 2);
    EXPECT_EQ(reader.read().size(), QSize(44, 44));
}

} // namespace
