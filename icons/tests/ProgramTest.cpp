// pixmora-icons run as a child process on real files: its lines, the files it writes, its exit
// status; and the progress bar, drawn only for a terminal.
#include "IconBatch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString corpus(const QString &relative)
{
    const QString env = qEnvironmentVariable("PIXMORA_SHARED_DIR");
    return (env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_SHARED_DIR) : env) + QStringLiteral("/corpus/") + relative;
}

QString program()
{
    const QString env = qEnvironmentVariable("PIXMORA_BIN_DIR");
    return (env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_BIN_DIR) : env) + QStringLiteral("/pixmora-icons");
}

struct Finished
{
    int exitCode = -1;
    QString out, err;
};

Finished run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(env);
    process.start(program(), arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

const QString kNvg =
    QStringLiteral("mif/zhonghualee__SymbianDemo__SymbianDemo1_S60_5_X_v_1_0_0-sis__SymbianDemo1_0xe68a9f1f.mif");
const QString kThreeSvg = QStringLiteral("mif/kolayuk__AlarmSwitcher__AlarmSwitcher-sis__AlarmSwitcher_aif.mif");
const QString kIconFile = QStringLiteral("aif/deepakprabhakara__ripplevault__ripplevault.aif");
const QString kBitmaps = QStringLiteral("mbm/deepakprabhakara__ripplevault__aif_uiq_images.mbm");

TEST(IconsProgram, ListPrintsALinePerIconOfEveryFormatAndASummary)
{
    const Finished f =
        run({QStringLiteral("list"), corpus(kNvg), corpus(kThreeSvg), corpus(kIconFile), corpus(kBitmaps)});
    ASSERT_EQ(f.exitCode, 0) << f.err.toStdString();
    const QStringList lines = f.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains(corpus(kNvg) + QStringLiteral(": 1 icon(s)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1\tNVG\tscalable\tc32\t-")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3\tSVG\tscalable\t?\t8"))) << f.out.toStdString(); // depth code 0
    EXPECT_TRUE(f.out.contains(QRegularExpression(QStringLiteral("\n1\ticon\t\\d+x\\d+\tc?\\d+\t\\d+\n"))));
    EXPECT_TRUE(f.out.contains(QRegularExpression(QStringLiteral("\n4\tbitmap\t\\d+x\\d+\tc?\\d+"))));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("4 file(s), "))
                && lines.last().endsWith(QStringLiteral(", 0 refused")))
        << lines.last().toStdString();
    EXPECT_TRUE(f.err.isEmpty()) << f.err.toStdString(); // no progress bar when not on a terminal
}

TEST(IconsProgram, ExportWritesAPngPerIconAndTheSvgOfVectorIcons)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString folder = out.filePath(QStringLiteral("new/icons"));
    const Finished f = run({QStringLiteral("export"), corpus(kThreeSvg), corpus(kBitmaps), QStringLiteral("-o"), folder,
                            QStringLiteral("--size"), QStringLiteral("48"), QStringLiteral("--svg")});
    ASSERT_EQ(f.exitCode, 0) << f.err.toStdString();
    const QString svgStem = QStringLiteral("kolayuk__AlarmSwitcher__AlarmSwitcher-sis__AlarmSwitcher_aif");
    for (int i = 1; i <= 3; ++i) {
        const QImage icon(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(svgStem).arg(i)));
        EXPECT_EQ(icon.size(), QSize(48, 48)) << i;
        EXPECT_TRUE(icon.hasAlphaChannel());
        QFile svg(QDir(folder).filePath(QStringLiteral("%1-%2.svg").arg(svgStem).arg(i)));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << i;
        EXPECT_TRUE(svg.readAll().contains("<svg"));
    }
    // Bitmaps keep their own size, enlarged by the whole factor that fits in 48; no SVG for them.
    const QString bitmapStem = QStringLiteral("deepakprabhakara__ripplevault__aif_uiq_images");
    const QImage first(QDir(folder).filePath(bitmapStem + QStringLiteral("-1.png")));
    ASSERT_FALSE(first.isNull());
    EXPECT_LE(std::max(first.width(), first.height()), 48);
    EXPECT_GT(std::max(first.width(), first.height()), 24);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(bitmapStem + QStringLiteral("-1.svg"))));
    EXPECT_TRUE(f.out.trimmed().endsWith(QStringLiteral("0 refused"))) << f.out.toStdString();
}

TEST(IconsProgram, RefusedFilesGetALineEachAndAFailingExitWhileTheOthersAreStillDone)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QFile noise(out.filePath(QStringLiteral("noise.mif")));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write("B##4\x03\0\0\0\x10\0\0\0\0\0\0\0", 16);
    noise.close();
    const QString missingBitmaps =
        corpus(QStringLiteral("mif/dreamsxin__MyleftCenter__MyleftCenter-sisx__MyleftCenter.mif"));
    const Finished f =
        run({QStringLiteral("export"), noise.fileName(), corpus(kNvg), missingBitmaps,
             out.filePath(QStringLiteral("absent.mbm")), QStringLiteral("-o"), out.filePath(QStringLiteral("x"))});
    EXPECT_EQ(f.exitCode, 1);
    const QStringList refusals = f.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(refusals.size(), 3) << f.err.toStdString();
    EXPECT_TRUE(
        refusals[0].startsWith(QStringLiteral("pixmora-icons: ") + noise.fileName() + QStringLiteral(": version 3")));
    EXPECT_TRUE(refusals[1].contains(QStringLiteral("icon 1: bitmap 0: the sibling .mbm is missing")));
    EXPECT_TRUE(refusals[2].contains(QStringLiteral("absent.mbm")));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("x/")) + QFileInfo(corpus(kNvg)).completeBaseName()
                              + QStringLiteral("-1.png")));
    EXPECT_TRUE(f.out.contains(QStringLiteral("4 file(s)")) && f.out.contains(QStringLiteral("3 refused")));
}

TEST(IconsProgram, WrongCommandLinesShowTheUsageAndExitWithTwo)
{
    const QList<QStringList> wrong = {{},
                                      {QStringLiteral("show"), QStringLiteral("a.mif")},
                                      {QStringLiteral("list")},
                                      {QStringLiteral("export"), QStringLiteral("a.mif")},
                                      {QStringLiteral("export"), QStringLiteral("a.mif"), QStringLiteral("-o")},
                                      {QStringLiteral("export"), QStringLiteral("a.mif"), QStringLiteral("-o"),
                                       QStringLiteral("d"), QStringLiteral("--size"), QStringLiteral("0")},
                                      {QStringLiteral("list"), QStringLiteral("--svg"), QStringLiteral("a.mif")}};
    for (const QStringList &arguments : wrong) {
        const Finished f = run(arguments);
        EXPECT_EQ(f.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(f.err.contains(QStringLiteral("usage: pixmora-icons list"))) << f.err.toStdString();
    }
    const Finished help = run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("export FILE... -o DIR [--size N] [--svg]")));
    const Finished version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("pixmora-icons " PIXMORA_VERSION "\n"));
}

TEST(IconsBatch, AProgressBarIsDrawnOnATerminalForManyFilesAndWipedBeforeEveryLine)
{
    char *outText = nullptr, *errText = nullptr;
    std::size_t outSize = 0, errSize = 0;
    std::FILE *out = open_memstream(&outText, &outSize);
    std::FILE *err = open_memstream(&errText, &errSize);
    const int status = pixmora::icons::run({QStringLiteral("list"), corpus(kNvg), corpus(kThreeSvg)}, out, err, true,
                                           pixmora::imaging::Language::English);
    std::fclose(out);
    std::fclose(err);
    const std::string bar(errText, errSize);
    std::free(outText);
    std::free(errText);
    EXPECT_EQ(status, 0);
    EXPECT_NE(bar.find("\r[###############               ] 1/2"), std::string::npos) << bar;
    EXPECT_EQ(bar.substr(bar.size() - 4), "\r\033[K"); // nothing of the bar is left on the line
}

} // namespace
