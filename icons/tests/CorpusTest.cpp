// Every real .mif of the shared corpus listed and exported, and where the corpus holds the SVG
// sources an icon was built from, the exported icon compared with that source drawn by an
// independent program (rsvg-convert).
#include "IconBatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

namespace icons = pixmora::icons;
using pixmora::imaging::Language;

QString corpus(const QString &relative = {})
{
    const QString env = qEnvironmentVariable("PIXMORA_SHARED_DIR");
    return (env.isEmpty() ? QStringLiteral(PIXMORA_BUILD_SHARED_DIR) : env) + QStringLiteral("/corpus/") + relative;
}

QStringList corpusMifs()
{
    QStringList files =
        QDir(corpus(QStringLiteral("mif"))).entryList({QStringLiteral("*.mif")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = corpus(QStringLiteral("mif/")) + f;
    return files;
}

// The one real file that cannot be exported, and why: its icons are bitmaps of a sibling .mbm
// that the corpus does not hold (it stayed inside the install package).
const QString kWithoutItsBitmaps = QStringLiteral("dreamsxin__MyleftCenter__MyleftCenter-sisx__MyleftCenter.mif");

TEST(CorpusMif, EveryFileIsListedAndExportedSaveTheOneWhoseBitmapsAreElsewhere)
{
    const QStringList files = corpusMifs();
    ASSERT_GE(files.size(), 50);
    bool sawTheException = false;
    for (const QString &path : files) {
        const bool bitmapsMissing = path.endsWith(kWithoutItsBitmaps);
        const icons::OpenedFile opened = icons::openFile(path, Language::English);
        ASSERT_TRUE(opened.file) << path.toStdString() << ": " << opened.error.toStdString();
        ASSERT_GT(opened.file->frameCount(), 0) << path.toStdString();
        const QStringList lines = icons::listLines(path, *opened.file, Language::English);
        EXPECT_EQ(lines.size(), opened.file->frameCount() + 1) << path.toStdString();
        icons::Options options;
        options.command = icons::Command::Export;
        for (int i = 0; i < opened.file->frameCount(); ++i) {
            const icons::Exported icon = icons::exportFrame(*opened.file, i, options);
            if (bitmapsMissing) {
                sawTheException = true;
                EXPECT_TRUE(icon.image.isNull());
                EXPECT_TRUE(icon.error.contains(QStringLiteral(": the sibling .mbm is missing")))
                    << icon.error.toStdString();
                continue;
            }
            ASSERT_FALSE(icon.image.isNull())
                << path.toStdString() << " icon " << i + 1 << ": " << icon.error.toStdString();
            EXPECT_EQ(icon.image.size(), QSize(64, 64));
            EXPECT_FALSE(icon.svg.empty());
        }
    }
    EXPECT_TRUE(sawTheException) << kWithoutItsBitmaps.toStdString() << " is no longer in the corpus";
}

// (mif, icon number, source) from the manifest: "source file K of N for X.mif".
struct Pair
{
    QString mif;
    int icon;
    QString source;
};

std::vector<Pair> sourcePairs()
{
    QFile manifest(corpus(QStringLiteral("MANIFEST.tsv")));
    if (!manifest.open(QIODevice::ReadOnly))
        return {};
    std::vector<Pair> pairs;
    const QRegularExpression rule(QStringLiteral("source file (\\d+) of (\\d+) for (\\S+\\.mif)"));
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() < 7 || !fields[0].endsWith(QLatin1String(".svg")))
            continue;
        const QRegularExpressionMatch m = rule.match(fields[6]);
        if (m.hasMatch())
            pairs.push_back({corpus(QStringLiteral("mif/")) + m.captured(3), m.captured(1).toInt(),
                             corpus(QStringLiteral("mif/")) + fields[0]});
    }
    return pairs;
}

QImage premultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool blank(const QImage &image)
{
    const QImage p = premultiplied(image);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (qAlpha(p.pixel(x, y)) > 16)
                return false;
    return true;
}

// Mean absolute difference per channel (premultiplied R, G, B and A) over 64 x 64 pixels.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage pa = premultiplied(a), pb = premultiplied(b);
    double sum = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (64.0 * 64.0 * 4.0);
}

// The source drawn by rsvg-convert into 64 x 64, its aspect ratio kept and centred.
QImage drawnByRsvg(const QString &rsvg, const QString &source, const QString &folder)
{
    const QString png = folder + QStringLiteral("/source.png");
    QProcess process;
    process.start(rsvg,
                  {QStringLiteral("-a"), QStringLiteral("-w"), QStringLiteral("64"), QStringLiteral("-h"),
                   QStringLiteral("64"), QStringLiteral("-o"), png, source});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QImage drawn(png);
    QImage framed(64, 64, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    for (int y = 0; y < drawn.height() && y < 64; ++y)
        for (int x = 0; x < drawn.width() && x < 64; ++x)
            framed.setPixel(x + (64 - drawn.width()) / 2, y + (64 - drawn.height()) / 2,
                            premultiplied(drawn).pixel(x, y));
    return framed;
}

TEST(CorpusMif, ExportedIconsMatchTheirSourcesDrawnByAnotherRenderer)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<Pair> pairs = sourcePairs();
    ASSERT_GE(pairs.size(), 20u);
    std::map<QString, icons::OpenedFile> opened;
    std::vector<double> differences;
    icons::Options options;
    options.command = icons::Command::Export;
    for (const Pair &pair : pairs) {
        auto [it, fresh] = opened.try_emplace(pair.mif);
        if (fresh)
            it->second = icons::openFile(pair.mif, Language::English);
        ASSERT_TRUE(it->second.file) << pair.mif.toStdString();
        const pixmora::imaging::ImageFile &file = *it->second.file;
        // A package built from another revision of its sources than the one saved may hold fewer icons.
        if (pair.icon > file.frameCount())
            continue;
        const QImage source = drawnByRsvg(rsvg, pair.source, folder.path());
        ASSERT_FALSE(source.isNull()) << pair.source.toStdString();
        const icons::Exported icon = icons::exportFrame(file, pair.icon - 1, options);
        ASSERT_FALSE(icon.image.isNull()) << pair.mif.toStdString() << ": " << icon.error.toStdString();
        EXPECT_FALSE(blank(icon.image) && !blank(source)) << pair.mif.toStdString() << " icon " << pair.icon;
        const double difference = meanDifference(icon.image, source);
        differences.push_back(difference);
        std::printf("%6.2f  %s icon %d\n", difference, QFileInfo(pair.mif).fileName().toLocal8Bit().constData(),
                    pair.icon);
    }
    ASSERT_FALSE(differences.empty());
    // Several packages were built from other revisions of their sources than the ones saved (or
    // by an encoder that dropped arcs), so single icons differ widely; the median must not.
    std::sort(differences.begin(), differences.end());
    double total = 0;
    for (const double d : differences)
        total += d;
    const double median = differences[differences.size() / 2];
    std::printf("%zu icons: median %.2f, mean %.2f (of 255)\n", differences.size(), median,
                total / double(differences.size()));
    EXPECT_LT(median, 2.0);
}

} // namespace
