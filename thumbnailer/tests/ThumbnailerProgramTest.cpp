// pixmora-thumbnailer run as a file manager runs it, on real files: previews of the right size,
// transparency where the mask hides the icon, and nothing written for a damaged file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "SharedFiles.h"
#include <sys/resource.h>

namespace {

// PIXMORA_BIN_DIR wins over the path compiled in by the build. An unset variable reads back as an
// empty string, so unset and empty both fall back to the build path.
QString binDir()
{
    const QString env = qEnvironmentVariable("PIXMORA_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_BIN_DIR) : env;
}

QString corpusFile(const QString &name)
{
    return QString::fromStdString(pixmora::testsupport::sharedDir()) + QStringLiteral("/corpus/") + name;
}

class ThumbnailerProgram : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs without a folder to
    // write to.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // Gives the program's exit code, or -1 if it crashed, so a crash cannot pass for one of the
    // refusal codes 1, 2 or 3 that the tests expect.
    int run(const QStringList &arguments)
    {
        QProcess process;
        // The program's error messages go straight to the test's own stderr. They can't be read
        // back from this process, which is why the locale test starts its own.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(binDir() + QStringLiteral("/pixmora-thumbnailer"), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The size is part of the output name, so one test can ask for 44 and 100 and get out-44.png
    // and out-100.png. If no readable file was written, the image is null and the caller's size
    // check fails as well.
    QImage thumbnail(const QString &input, int size)
    {
        const QString output = folder.filePath(QStringLiteral("out-%1.png").arg(size));
        EXPECT_EQ(run({QStringLiteral("-s"), QString::number(size), input, output}), 0) << input.toStdString();
        return QImage(output);
    }

    // Hidden files are listed too, so a leftover whose name starts with a dot also counts.
    QStringList leftInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // An input file made by the test, in a folder of its own.
    QString write(const QString &name, const QByteArray &content)
    {
        QFile f(inputs.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }

    QTemporaryDir folder;
    QTemporaryDir inputs;
};

TEST_F(ThumbnailerProgram, RealFilesGivePreviewsThatFitTheSize)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const struct
    {
        const char *file;
        QSize expected; // at 128
    } cases[] = {
        {"aif/deepakprabhakara__ripplevault__ripplevault.aif", {88, 88}},            // 44 x 44, Unicode
        {"aif/fcr--__lua5.3-epoc32__LuaOpener.aif", {128, 128}},                     // EPOC R5
        {"aif/LukeUsher__gnubox__gnubox-sis__gnubox_5a2de171.aif", {126, 87}},       // resource-based, 42 x 29
        {"mbm/deepakprabhakara__ripplevault__logo_uiq.mbm", {81, 55}},               // file store, as it is
        {"mbm/SymbianSource__oss.FCL.sf.os.graphics__12bit.mbm", {128, 96}},         // 400 x 300, shrunk
        {"mbm/SymbianSource__oss.FCL.sf.os.graphics__16rom.mbm", {128, 43}},         // ROM image, 600 x 200
        {"mbm/SymbianSource__oss.FCL.sf.os.graphics__rc_rom8.mbm", {120, 120}},      // ROM image
        {"mif/kolayuk__Tap2Screen__Tap2Screen-sis__Tap2Screen_aif.mif", {128, 128}}, // binary SVG
        {"mif/zhonghualee__SymbianDemo__SymbianDemo1_S60_5_X_v_1_0_0-sis__SymbianDemo1_0xe68a9f1f.mif",
         {128, 128}},                                                                   // NVG
        {"mif/jcjramos__QuodDB__QuodDB_109h_full_3rd-sis__QuodDb_aif.mif", {128, 128}}, // SVG text
    };
    for (const auto &c : cases) {
        const QImage image = thumbnail(corpusFile(QString::fromUtf8(c.file)), 128);
        EXPECT_EQ(image.size(), c.expected) << c.file;
    }
}

TEST_F(ThumbnailerProgram, AnIconIsTransparentWhereItsMaskHidesItAndEnlargesPixelForPixel)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString icon = corpusFile(QStringLiteral("aif/deepakprabhakara__ripplevault__ripplevault.aif"));
    const QImage natural = thumbnail(icon, 44).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(natural.size(), QSize(44, 44));
    // A round badge: its corners are masked out, its middle is not.
    EXPECT_EQ(qAlpha(natural.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(natural.pixel(43, 43)), 0);
    EXPECT_EQ(qAlpha(natural.pixel(22, 22)), 255);

    const QImage doubled = thumbnail(icon, 100).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(doubled.size(), QSize(88, 88));
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 88; ++x)
            ASSERT_EQ(doubled.pixel(x, y), natural.pixel(x / 2, y / 2)) << x << "," << y;
}

TEST_F(ThumbnailerProgram, AScalableIconIsDrawnAtTheSizeAskedWithItsCoverageAsAlpha)
{
    const QString icon = corpusFile(QStringLiteral("mif/kolayuk__Tap2Screen__Tap2Screen-sis__Tap2Screen_aif.mif"));
    for (const int size : {24, 128, 256}) {
        const QImage image = thumbnail(icon, size).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(size, size));
        // A rounded square: its corners are outside the shape, its middle inside, its edge smooth.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        QSet<int> alphas;
        for (int x = 0; x < size; ++x)
            alphas.insert(qAlpha(image.pixel(x, size / 8)));
        EXPECT_GT(alphas.size(), 2) << size;
    }
}

TEST_F(ThumbnailerProgram, DamagedFilesAreRefusedAndLeaveNoFileBehind)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    // A real icon file cut in the middle of its first icon, and one with a flipped checksum.
    QFile real(corpusFile(QStringLiteral("aif/deepakprabhakara__ripplevault__ripplevault.aif")));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray bytes = real.readAll();
    ASSERT_TRUE(inputs.isValid());
    QByteArray badChecksum = bytes;
    badChecksum[12] = char(badChecksum[12] ^ 0x55);

    const QStringList damaged = {
        write(QStringLiteral("cut.aif"), bytes.left(200)),
        write(QStringLiteral("checksum.aif"), badChecksum),
        write(QStringLiteral("noise.mbm"), QByteArray(300, '\x37')),
        corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.os.graphics__bad_bmpsize.mbm")),
        corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.os.graphics__03_width_.mbm")),
        corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.mw.appsupport__zerosizedicon.mbm")),
        corpusFile(QStringLiteral("mbm/SymbianSource__oss.FCL.sf.mw.appsupport__tstappviewneg.mbm")), // a BMP
        corpusFile(QStringLiteral("aif/inseven__opolua__Welcome.aif")), // no icons to show
        inputs.filePath(QStringLiteral("missing.aif")),
    };
    for (const QString &input : damaged) {
        EXPECT_EQ(run({QStringLiteral("-s"), QStringLiteral("128"), input, folder.filePath(QStringLiteral("out.png"))}),
                  1)
            << input.toStdString();
        EXPECT_TRUE(leftInFolder().isEmpty()) << input.toStdString();
    }
}

void appendWord(QByteArray &bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
}

// A file store holding one 1-bpp grey record of width x height, `slotCount` times in its trailer.
// Uncompressed when small; else run-length, runs of 128 bytes (a few bytes for a huge picture).
QByteArray greyStore(quint32 width, quint32 height, quint32 slotCount)
{
    const quint64 size = quint64((width + 31) / 32) * 4 * height;
    const bool small = size <= 4096;
    QByteArray data;
    if (small)
        data.fill('\x55', qsizetype(size));
    for (quint64 done = 0; !small && done < size; done += 128)
        data.append("\x7F\x55", 2);
    QByteArray store;
    for (quint32 word : {0x10000037u, 0x10000042u, 0u, 0x47396439u, quint32(20 + 40 + data.size())})
        appendWord(store, word);
    for (quint32 word : {quint32(40 + data.size()), 40u, width, height, 0u, 0u, 1u, 0u, 0u, small ? 0u : 1u})
        appendWord(store, word);
    store.append(data);
    appendWord(store, slotCount);
    for (quint32 i = 0; i < slotCount; ++i)
        appendWord(store, 20);
    return store;
}

// Many slots naming one record cost that record; a few bytes that would expand to a huge
// picture are refused with the reason, before anything is expanded.
TEST_F(ThumbnailerProgram, HostileStoresAreCheapToPreview)
{
    ASSERT_TRUE(inputs.isValid());
    const QString repeats = write(QStringLiteral("repeats.mbm"), greyStore(8, 8, 65536));
    const QString huge = write(QStringLiteral("huge.mbm"), greyStore(65536, 8192, 1));
    EXPECT_EQ(run({QStringLiteral("-s"), QStringLiteral("16"), repeats + QStringLiteral(".none"),
                   folder.filePath(QStringLiteral("x.png"))}),
              1);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const long baseline = usage.ru_maxrss;

    EXPECT_EQ(thumbnail(repeats, 128).size(), QSize(128, 128));
    QFile::remove(folder.filePath(QStringLiteral("out-128.png")));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(binDir() + QStringLiteral("/pixmora-thumbnailer"),
                  {QStringLiteral("-s"), QStringLiteral("128"), huge, folder.filePath(QStringLiteral("huge.png"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("picture too large: 65536 x 8192")));
    EXPECT_TRUE(leftInFolder().isEmpty());

    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss - baseline, 32 * 1024) << "kilobytes more than a run that reads nothing";
}

TEST_F(ThumbnailerProgram, TheReasonForARefusalFollowsTheLocale)
{
    QFile noise(folder.filePath(QStringLiteral("noise.mbm")));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(QByteArray(64, '\x37'));
    // Closing flushes the bytes, so the child process sees the whole file.
    noise.close();
    // LC_ALL outranks LANG, and an empty LC_ALL counts as unset. So "C" over a Russian LANG gives
    // English, while an empty value lets the Russian LANG through.
    const struct
    {
        const char *lcAll;
        const char *lang;
        QString reason;
    } cases[] = {
        {"ru_RU.UTF-8", "C", QStringLiteral("ни файл значков, ни файл рисунков")},
        {"", "ru_RU.UTF-8", QStringLiteral("ни файл значков, ни файл рисунков")},
        {"C", "ru_RU.UTF-8", QStringLiteral("neither an icon file nor a multi-bitmap file")},
        {"", "en_GB.UTF-8", QStringLiteral("neither an icon file nor a multi-bitmap file")},
    };
    for (const auto &c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_MESSAGES ranks between the other two, so a value inherited from the developer's
        // session would override LANG in the rows where LC_ALL is empty.
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.lcAll));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(
            binDir() + QStringLiteral("/pixmora-thumbnailer"),
            {QStringLiteral("-s"), QStringLiteral("64"), noise.fileName(), folder.filePath(QStringLiteral("out.png"))});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(c.reason)) << c.lcAll << " / " << c.lang;
    }
}

TEST_F(ThumbnailerProgram, NamesItsVersion)
{
    QProcess process;
    process.start(binDir() + QStringLiteral("/pixmora-thumbnailer"), {QStringLiteral("--version")});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray("pixmora-thumbnailer " PIXMORA_VERSION "\n"));
}

TEST_F(ThumbnailerProgram, WrongArgumentsAndAnUnwritableOutputFail)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString icon = corpusFile(QStringLiteral("aif/deepakprabhakara__ripplevault__ripplevault.aif"));
    const QString output = folder.filePath(QStringLiteral("out.png"));
    const QList<QStringList> wrong = {
        {},
        {icon, output},
        {QStringLiteral("-s"), QStringLiteral("0"), icon, output},
        {QStringLiteral("-s"), QStringLiteral("big"), icon, output},
        {QStringLiteral("-x"), QStringLiteral("128"), icon, output},
    };
    for (const QStringList &arguments : wrong)
        EXPECT_EQ(run(arguments), 2) << arguments.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(leftInFolder().isEmpty());

    EXPECT_EQ(run({QStringLiteral("-s"), QStringLiteral("128"), icon,
                   folder.filePath(QStringLiteral("no/such/folder/out.png"))}),
              3);
}

} // namespace
