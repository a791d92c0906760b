// Every multi-bitmap, icon and scalable icon file of the shared corpus read through QImageReader
// alone, the plugin found through QT_PLUGIN_PATH, against what our converters unpack from the
// same file, or what pixmora-icons lists and exports from a .mif: as many images and the same
// pixels. A file they refuse is refused here too.
#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

using namespace pluginfixture;

struct CorpusEntry
{
    std::string folder; // mbm, aif or mif
    std::string file;
};

// Named in failures by its path in the corpus.
void PrintTo(const CorpusEntry &entry, std::ostream *out)
{
    *out << entry.folder << '/' << entry.file;
}

// The files of the corpus folders named, those whose name matches `pattern`.
std::vector<CorpusEntry> corpusEntries(std::initializer_list<const char *> folders, const QString &pattern)
{
    std::vector<CorpusEntry> entries;
    if (corpusDir().isEmpty())
        return entries;
    for (const char *folder : folders)
        for (const QString &name :
             QDir(corpusDir() + QLatin1Char('/') + QLatin1String(folder)).entryList({pattern}, QDir::Files, QDir::Name))
            entries.push_back({folder, name.toStdString()});
    return entries;
}

std::vector<CorpusEntry> corpusEntries()
{
    return corpusEntries({"mbm", "aif"}, QStringLiteral("*"));
}

// The mif folder also holds the SVG sources and headers the icons were made from.
std::vector<CorpusEntry> scalableEntries()
{
    return corpusEntries({"mif"}, QStringLiteral("*.mif"));
}

std::string testName(const CorpusEntry &entry)
{
    std::string name = entry.folder + "_" + entry.file;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// A bitmap as bmconv unpacks it: its 24-bit BMP, with the alpha BMP bmconv writes beside it for
// bitmaps that have an alpha channel.
QImage unpackedBitmap(const QString &bmp, const QString &alphaBmp)
{
    QImage image = QImage(bmp).convertToFormat(QImage::Format_ARGB32);
    const QImage alpha(alphaBmp);
    if (alpha.isNull())
        return image;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (image.pixel(x, y) & 0xFFFFFF) | (QRgb(qRed(alpha.pixel(x, y))) << 24));
    return image;
}

// Every bitmap of `mbm` (in `dir`) as bmconv lists and unpacks it; nothing when bmconv refuses.
std::optional<std::vector<QImage>> unpackWithBmconv(const QString &dir, const QString &mbm)
{
    const Finished listed = run(QStringLiteral("bmconv"), {QStringLiteral("-v"), mbm}, dir);
    if (listed.exitCode != 0)
        return std::nullopt;
    static const QRegularExpression header(QStringLiteral("containing (\\d+) bitmaps?"));
    const auto match = header.match(QString::fromLatin1(listed.output));
    if (!match.hasMatch())
        return std::nullopt;
    const int count = match.captured(1).toInt();
    std::vector<QImage> bitmaps;
    if (count == 0)
        return bitmaps;
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("unpacked%1.bmp").arg(i);
    if (run(QStringLiteral("bmconv"), QStringList{QStringLiteral("-u"), mbm} + names, dir).exitCode != 0)
        return std::nullopt;
    for (int i = 0; i < count; ++i)
        bitmaps.push_back(unpackedBitmap(dir + QStringLiteral("/unpacked%1.bmp").arg(i),
                                         dir + QStringLiteral("/unpacked%1-alpha.bmp").arg(i)));
    return bitmaps;
}

// A mask is a black shape on white: its grey level (2R + 5G + B) / 8 hides that much of the
// picture. A mask of another size does not belong to its picture.
QImage masked(QImage picture, const QImage &mask)
{
    if (mask.size() != picture.size())
        return picture;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb m = mask.pixel(x, y);
            const int grey = (2 * qRed(m) + 5 * qGreen(m) + qBlue(m)) / 8;
            const QRgb p = picture.pixel(x, y);
            picture.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), std::min(qAlpha(p), 255 - grey)));
        }
    return picture;
}

// An icon file's icons: Tessaro extracts its bitmaps, bmconv unpacks them, and each picture
// takes the mask after it as transparency.
std::optional<std::vector<QImage>> iconsByConverters(const QString &dir)
{
    if (run(QStringLiteral("Tessaro"), {QStringLiteral("-iinput"), QStringLiteral("-sextracted")}, dir).exitCode != 0)
        return std::nullopt;
    const auto bitmaps = unpackWithBmconv(dir, QStringLiteral("extracted.mbm"));
    if (!bitmaps)
        return std::nullopt;
    std::vector<QImage> icons;
    for (std::size_t i = 0; i < bitmaps->size(); i += 2)
        icons.push_back(i + 1 < bitmaps->size() ? masked((*bitmaps)[i], (*bitmaps)[i + 1]) : (*bitmaps)[i]);
    return icons;
}

testing::AssertionResult samePixels(const QImage &want, const QImage &got)
{
    if (got.size() != want.size())
        return testing::AssertionFailure()
            << "size " << got.width() << "x" << got.height() << ", want " << want.width() << "x" << want.height();
    const QImage a = want.convertToFormat(QImage::Format_ARGB32), b = got.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return testing::AssertionFailure()
                    << "pixel " << x << "," << y << " is " << std::hex << b.pixel(x, y) << ", want " << a.pixel(x, y);
    return testing::AssertionSuccess();
}

class CorpusFile : public testing::TestWithParam<CorpusEntry>
{
protected:
    void SetUp() override { ASSERT_TRUE(work.isValid()); }

    QString corpusPath() const
    {
        return corpusDir() + QLatin1Char('/') + QString::fromStdString(GetParam().folder) + QLatin1Char('/')
            + QString::fromStdString(GetParam().file);
    }

    // What the converters make of the file, from a copy under the name each of them wants.
    std::optional<std::vector<QImage>> byConverters() const
    {
        const QByteArray bytes = readFile(corpusPath());
        if (GetParam().folder == "aif") {
            EXPECT_TRUE(writeFile(work.filePath(QStringLiteral("input.aif")), bytes));
            return iconsByConverters(work.path());
        }
        EXPECT_TRUE(writeFile(work.filePath(QStringLiteral("input.mbm")), bytes));
        return unpackWithBmconv(work.path(), QStringLiteral("input.mbm"));
    }

    QTemporaryDir work;
};

TEST_P(CorpusFile, ImagesAreWhatTheConvertersUnpackOrTheFileIsRefused)
{
    const std::optional<std::vector<QImage>> expected = byConverters();
    QImageReader reader(corpusPath());
    const QByteArray format = reader.format();
    const bool readAsOurs = format == "mbm" || format == "aif";
    const int count = reader.imageCount();
    std::vector<QImage> images;
    for (int i = 0; i < count; ++i)
        images.push_back(reader.read());

    if (!expected) {
        // Never every image of the file as one of ours; another format's reader may take it
        // (a BMP under a .mbm name is still a BMP).
        const bool everyImageRead =
            count > 0 && std::none_of(images.begin(), images.end(), [](const QImage &i) { return i.isNull(); });
        EXPECT_FALSE(readAsOurs && everyImageRead)
            << "the converters refuse this file, the plugin read " << count << " images";
        return;
    }
    EXPECT_TRUE(readAsOurs) << format.toStdString();
    ASSERT_EQ(count, int(expected->size()));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(samePixels((*expected)[std::size_t(i)], images[std::size_t(i)])) << "image " << i + 1;
    EXPECT_TRUE(reader.read().isNull()) << "an image past the last";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, testing::ValuesIn(corpusEntries()),
                         [](const testing::TestParamInfo<CorpusEntry> &param) { return testName(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFile);

// A .mif as pixmora-icons lists it: for each icon, whether it is drawn (a vector icon) rather
// than decoded from a bitmap. Nothing when it refuses the file.
std::optional<std::vector<bool>> listWithPixmoraIcons(const QString &path, const QString &dir)
{
    const Finished listed = run(QStringLiteral("pixmora-icons"), {QStringLiteral("list"), path}, dir);
    const QStringList lines = QString::fromUtf8(listed.output).split(QLatin1Char('\n'));
    static const QRegularExpression header(QStringLiteral(": (\\d+) icon\\(s\\)$"));
    const auto heading = std::find_if(lines.begin(), lines.end(), [&](const QString &line) {
        return line.startsWith(path + QStringLiteral(": ")) && header.match(line).hasMatch();
    });
    if (heading == lines.end())
        return std::nullopt;
    const int count = header.match(*heading).captured(1).toInt();
    std::vector<bool> drawn;
    for (auto line = heading + 1; line != lines.end() && int(drawn.size()) < count; ++line)
        drawn.push_back(line->split(QLatin1Char('\t')).value(2) == QStringLiteral("scalable"));
    return drawn;
}

class ScalableCorpusFile : public CorpusFile
{
};

// pixmora-icons draws vector icons at 64 x 64 by default and writes bitmap icons at their own
// size; QImageReader asked for the same sizes gives the same pixels. An icon it could not
// export (a bitmap of a sibling .mbm that is not there) does not read either.
TEST_P(ScalableCorpusFile, IconsAreWhatPixmoraIconsListsAndExports)
{
    const QString path = corpusPath();
    const std::optional<std::vector<bool>> drawn = listWithPixmoraIcons(path, work.path());
    QImageReader whole(path);
    if (!drawn) {
        EXPECT_TRUE(whole.read().isNull()) << "pixmora-icons refuses this file, the plugin read it";
        return;
    }
    EXPECT_EQ(whole.format(), QByteArray("mif"));
    ASSERT_EQ(whole.imageCount(), int(drawn->size()));
    ASSERT_NE(run(QStringLiteral("pixmora-icons"), {QStringLiteral("export"), path, QStringLiteral("-o"), work.path()},
                  work.path())
                  .exitCode,
              -1);
    const QString stem = QFileInfo(path).completeBaseName();
    for (int i = 0; i < int(drawn->size()); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i + 1));
        const QImage exported(work.filePath(QStringLiteral("%1-%2.png").arg(stem).arg(i + 1)));
        QImageReader atExportSize(path);
        ASSERT_TRUE(atExportSize.jumpToImage(i));
        if ((*drawn)[std::size_t(i)])
            atExportSize.setScaledSize(QSize(64, 64));
        const QImage image = atExportSize.read();
        if (exported.isNull()) {
            EXPECT_TRUE(image.isNull());
            continue;
        }
        EXPECT_TRUE(samePixels(exported, image));
        // Unscaled, an icon reads at the size announced for it: a vector icon at its view box.
        QImageReader natural(path);
        ASSERT_TRUE(natural.jumpToImage(i));
        const QSize announced = natural.size();
        EXPECT_TRUE(announced.isValid());
        EXPECT_EQ(natural.read().size(), announced);
    }
    EXPECT_TRUE(whole.jumpToImage(whole.imageCount() - 1));
    whole.read();
    EXPECT_TRUE(whole.read().isNull()) << "an image past the last";
}

INSTANTIATE_TEST_SUITE_P(Corpus, ScalableCorpusFile, testing::ValuesIn(scalableEntries()),
                         [](const testing::TestParamInfo<CorpusEntry> &param) { return testName(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ScalableCorpusFile);

TEST(Corpus, IsThereToCompareWith)
{
    if (corpusDir().isEmpty())
        GTEST_SKIP() << "skipped: corpus not found";
    EXPECT_FALSE(corpusEntries().empty());
    EXPECT_FALSE(scalableEntries().empty());
}

} // namespace
