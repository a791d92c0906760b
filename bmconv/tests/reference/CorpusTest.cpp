// Our bmconv over every real .mbm of the shared corpus. Good files: the listing agrees with the
// corpus manifest, and unpack -> pack at the listed depths -> unpack keeps every pixel. Broken
// files (kBroken): the right message and exit code, never a crash.
#include "Harness.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

using namespace bmref;

namespace {

// Built on sharedDir(), so the environment can point a whole run at another corpus.
QString corpusDir()
{
    return sharedDir() + QStringLiteral("/corpus");
}

// Lies below the bitmap indices, which start at 0. The test maps it to a single unpack target
// through max(-1, 0) + 1.
constexpr int kCountUnreadable = -1;

// One file that must be refused, with what the tool prints and returns for it. The name is
// compared exactly with the directory entry; the reason only appears in the trace of a failing
// test.
struct Broken
{
    const char *file;
    const char *why;
    int failingBitmap; // the bitmap the listing stops at, or kCountUnreadable
    // Held without a line end, because the test adds it: the listing closes with an extra empty
    // line, unpacking does not.
    const char *message;
    int exitCode;
};

// Decided from each file's bytes. A bitmap header that breaks the format's rules stops the
// listing at that bitmap, as a lost offset does for the SDK tool; an unknown compression value
// and a palette have their own messages. A bitmap without pixels is refused too: no BMP can
// carry it, so it could never be packed again.
const Broken kBroken[] = {
    {"SymbianSource__oss.FCL.sf.mw.appsupport__zerosizedicon.mbm", "empty file", kCountUnreadable,
     "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.mw.appsupport__tstappviewneg.mbm", "a Windows BMP", kCountUnreadable,
     "Bad source file(s).", 4},
    {"opl-dev__opl-dev__FrameIcon.mbm", "cut short: the trailer lies beyond the end", kCountUnreadable,
     "Bad source file(s).", 4},
    {"opl-dev__opl-dev__lots.mbm", "cut short in the offset table: 111 of 200 offsets", 111, "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__01_totalstramsize_.mbm", "bitmap 0's size field is 0xFFFFFFFF", 0,
     "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__02_headersize.mbm", "bitmap 0's header size is 0xFFFFFFFF", 0,
     "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__03_width_.mbm", "bitmap 0 is -1 pixels wide", 0, "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__04_height_.mbm", "bitmap 0 is -1 pixels high", 0, "Bad source file(s).",
     4},
    {"SymbianSource__oss.FCL.sf.os.graphics__05_bitsperpixel.mbm", "bitmap 0 has 0xFFFFFFFF bits per pixel", 0,
     "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__bad_bmpsize.mbm",
     "bitmap 0 claims 131328 x 32772 pixels, its data holds 48 x 48", 0, "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__bad_colormode.mbm", "bitmap 0's colour flag is 0xFFFFFFFF", 0,
     "Bad source file(s).", 4},
    {"SymbianSource__oss.FCL.sf.os.graphics__bad_compression.mbm", "bitmap 0's compression is 0xFFFFFFFF", 0,
     "Unknown source compression type.", 9},
    {"SymbianSource__oss.FCL.sf.os.graphics__bad_paletteentries.mbm", "bitmap 0 declares a palette entry", 0,
     "Palettes not supported", 14},
    {"SymbianSource__oss.FCL.sf.os.graphics__zerosizeram.mbm", "bitmap 0 has 0 x 0 pixels", 0, "Bad source file(s).",
     4},
};

// Null means the file counts as good and must pass the whole round trip. The pointer leads into
// the static table and stays valid.
const Broken *brokenEntry(const std::string &file)
{
    for (const Broken &broken : kBroken) {
        if (file == broken.file)
            return &broken;
    }
    return nullptr;
}

// One bitmap as a listing or the corpus manifest describes it.
struct Described
{
    int width = 0;
    int height = 0;
    int bpp = 0;
    // Compared as text with what the tool prints after "Bpp"; manifestEntry turns its letters into
    // the same words.
    QString kind;        // Colour, Monochrome, Colour with alpha channel
    int compression = 0; // the header's compression type
};

struct Listing
{
    QString store;         // "File store" or "ROM image"
    bool exported = false; // a file store under the second UID 0x1000008A
    // Stays -1 until a header line is found, which tells a missing header from one that announces
    // 0 bitmaps.
    int count = -1;
    std::vector<Described> bitmaps;
};

// The position in the list is the header's compression type, so the order matters: "12 bit RLE
// compression" at index 2 stands for type 2.
const QStringList kCompressionLines = {
    "No compression",
    "Bytewise RLE compression",
    "12 bit RLE compression",
    "16 bit RLE compression",
    "24 bit RLE compression",
    "unsigned 32 bit RLE compression (no alpha channel)",
    "unsigned 32 bit RLE compression (with alpha channel)",
};

// A compressed bitmap's line ends in a percentage, which is cut off before the lookup: "Bytewise
// RLE compression 45%" gives 1. Anything unknown gives -1, which no manifest entry can equal, so
// the comparison in the test fails there.
int compressionOfLine(const QString &line)
{
    if (line == kCompressionLines[0])
        return 0;
    static const QRegularExpression withPercent(QStringLiteral("^(.*) \\d+%$"));
    const auto match = withPercent.match(line);
    // indexOf also gives -1 for text that is not in the list. Index 0 is turned down below, since
    // "No compression" is accepted only without a percentage.
    const qsizetype type = match.hasMatch() ? kCompressionLines.indexOf(match.captured(1)) : -1;
    return type > 0 ? int(type) : -1;
}

// Our listing of `file`, read back; nullopt when it does not have the listing's shape.
std::optional<Listing> parseListing(const QByteArray &report, const QString &file)
{
    const QStringList lines = QString::fromUtf8(report).split('\n');
    static const QRegularExpression headerLine(
        QStringLiteral("^(.*) is a (File store|ROM image) containing (\\d+) bitmaps?$"));
    static const QRegularExpression sizeLine(QStringLiteral("^Pixel size (\\d+) x (\\d+)$"));
    static const QRegularExpression depthLine(QStringLiteral("^(\\d+) Bpp (.*)$"));
    Listing listing;
    qsizetype at = 0;
    for (; at < lines.size(); ++at) {
        const auto header = headerLine.match(lines[at]);
        if (header.hasMatch() && header.captured(1) == file) {
            listing.store = header.captured(2);
            listing.count = header.captured(3).toInt();
            break;
        }
    }
    if (listing.count < 0)
        return std::nullopt;
    // An exported file says so on the line after the heading.
    if (at + 1 < lines.size() && lines[at + 1] == QLatin1String("Exported multi-bitmap file (second UID 0x1000008A)")) {
        listing.exported = true;
        ++at;
    }
    for (int number = 1; number <= listing.count; ++number) {
        at += 2; // the empty line, then the bitmap's title
        if (at + 4 >= lines.size() || lines[at] != QStringLiteral("Bitmap %1 information:").arg(number))
            return std::nullopt;
        const auto size = sizeLine.match(lines[at + 1]);
        const auto depth = depthLine.match(lines[at + 3]);
        if (!size.hasMatch() || !lines[at + 2].startsWith("Twips size ") || !depth.hasMatch())
            return std::nullopt;
        listing.bitmaps.push_back({size.captured(1).toInt(), size.captured(2).toInt(), depth.captured(1).toInt(),
                                   depth.captured(2), compressionOfLine(lines[at + 4])});
        at += 4;
    }
    return listing;
}

// The corpus manifest's account of `file`: kind of store, bitmap count and the first bitmaps
// ("WxH@<bpp><c|g|a>[z<compression>]", at most twelve of them). Exported files are described by
// their identifiers and list all their bitmaps.
std::optional<Listing> manifestEntry(const QString &file)
{
    static const QRegularExpression summary(QStringLiteral(
        "(file MBM|ROM-format MBM \\(uid 0x10000041\\)|DirectFileStore/0x1000008A/uid3=0x[0-9a-fA-F]+)(?:, (\\d+) "
        "bitmap\\(s\\))?; bitmaps: ([^|]*)"));
    static const QRegularExpression bitmap(QStringLiteral("^(\\d+)x(\\d+)@(\\d+)([cga])(?:z(\\d))?$"));
    const QByteArray manifest = readFile(corpusDir() + QStringLiteral("/MANIFEST.tsv"));
    for (const QByteArray &row : manifest.split('\n')) {
        const QStringList columns = QString::fromUtf8(row).split('\t');
        if (columns.size() < 7 || columns[0] != file)
            continue;
        const auto match = summary.match(columns[6]);
        if (!match.hasMatch())
            return std::nullopt;
        Listing listing;
        listing.store = match.captured(1).startsWith("ROM") ? "ROM image" : "File store";
        listing.exported = match.captured(1).startsWith("DirectFileStore");
        listing.count = match.captured(2).toInt();
        for (const QString &token : match.captured(3).split(' ', Qt::SkipEmptyParts)) {
            const auto described = bitmap.match(token);
            if (!described.hasMatch())
                continue; // "+N more"
            const QChar kind = described.captured(4)[0];
            listing.bitmaps.push_back({described.captured(1).toInt(), described.captured(2).toInt(),
                                       described.captured(3).toInt(),
                                       kind == 'g'       ? "Monochrome"
                                           : kind == 'c' ? "Colour"
                                                         : "Colour with alpha channel",
                                       described.captured(5).toInt()});
        }
        if (listing.exported)
            listing.count = int(listing.bitmaps.size());
        return listing;
    }
    return std::nullopt;
}

// The depth option that packs a bitmap as listed; alpha is dropped (only the colour round-trips).
QString depthOption(const Described &bitmap)
{
    if (bitmap.kind == QLatin1String("Monochrome"))
        return QStringLiteral("/%1").arg(bitmap.bpp);
    return QStringLiteral("/c%1").arg(bitmap.bpp);
}

// Numbers start at 0, so ("b", 2) gives b0.bmp and b1.bmp, and the last name belongs to index
// count - 1.
QStringList numberedNames(const char *stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("%1%2.bmp").arg(QLatin1String(stem)).arg(i);
    return names;
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique: two corpus files that differ only in punctuation would clash. The cast is needed because
// isalnum is undefined for negative char values.
std::string testName(const std::string &file)
{
    std::string name = file;
    for (char &c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

// Gives each corpus file a temporary directory of its own with a copy of the file, so the tool's
// output never lands in the corpus and tests do not see each other's files. The directory goes
// away with the fixture.
class CorpusFile : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the body can rely on
        // the copy being in place.
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(writeFile(work.filePath(file), readFile(corpusDir() + QStringLiteral("/mbm/") + file)));
    }

    // Runs inside the temporary directory, which is why the test passes bare file names and can
    // compare them with the names in the report.
    Outcome bmconv(const QStringList &args) const { return runBmconv(work.path(), args); }

    // GoogleTest sets the parameter before it constructs the fixture, so it can be read in an
    // initialiser.
    const QString file = QString::fromStdString(GetParam());
    QTemporaryDir work;
};

TEST_P(CorpusFile, ListsUnpacksAndRepacksOrRefusesWithTheRightError)
{
    const Outcome listed = bmconv({"/v", file});
    SCOPED_TRACE(listed.describe());
    ASSERT_FALSE(listed.crashed || listed.timedOut);

    if (const Broken *broken = brokenEntry(GetParam())) {
        SCOPED_TRACE(broken->why);
        EXPECT_EQ(listed.exitCode, broken->exitCode);
        const QByteArray report = listed.out;
        const QByteArray message = QByteArray(broken->message) + '\n';
        if (broken->failingBitmap == kCountUnreadable) {
            EXPECT_TRUE(report.endsWith("\nProblem reading number of bitmaps \n" + message)) << report.toStdString();
        } else {
            EXPECT_TRUE(report.contains('\n' + file.toUtf8() + " is a File store containing ")) << report.toStdString();
            EXPECT_EQ(report.count(" information:\n"), broken->failingBitmap);
            EXPECT_TRUE(report.endsWith("\nProblem loading bitmap number " + QByteArray::number(broken->failingBitmap)
                                        + '\n' + message + '\n'))
                << report.toStdString();
        }

        // Unpacking stops at the same bitmap, after naming every target.
        const int named = std::max(broken->failingBitmap, 0) + 1;
        const QStringList targets = numberedNames("b", named);
        const Outcome unpacked = bmconv(QStringList{"/u", file} + targets);
        SCOPED_TRACE(unpacked.describe());
        ASSERT_FALSE(unpacked.crashed || unpacked.timedOut);
        EXPECT_EQ(unpacked.exitCode, broken->exitCode);
        QByteArray body = "Decompiling...\nEpoc file: " + file.toUtf8() + "\n\n";
        for (int i = 0; i < named; ++i)
            body += "Bitmap file " + QByteArray::number(i + 1) + "\t: " + targets[i].toUtf8() + '\n';
        EXPECT_TRUE(unpacked.out.endsWith(body + message)) << unpacked.out.toStdString();
        EXPECT_FALSE(QFile::exists(work.filePath(targets.back()))) << "a target of the broken bitmap was written";
        return;
    }

    ASSERT_EQ(listed.exitCode, 0);
    const auto listing = parseListing(listed.out, file);
    ASSERT_TRUE(listing) << "not a listing:\n" << listed.out.toStdString();
    const auto manifest = manifestEntry(file);
    ASSERT_TRUE(manifest) << "the corpus manifest does not describe " << GetParam();
    EXPECT_EQ(listing->store, manifest->store);
    EXPECT_EQ(listing->exported, manifest->exported);
    ASSERT_EQ(listing->count, manifest->count);
    ASSERT_EQ(int(listing->bitmaps.size()), listing->count);
    for (size_t i = 0; i < manifest->bitmaps.size(); ++i) {
        const Described &want = manifest->bitmaps[i];
        const Described &got = listing->bitmaps[i];
        SCOPED_TRACE("bitmap " + std::to_string(i + 1));
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.bpp, want.bpp);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.compression, want.compression);
    }

    const int count = listing->count;
    const QStringList first = numberedNames("u", count);
    const Outcome unpacked = bmconv(QStringList{"/u", file} + first);
    ASSERT_TRUE(unpacked.exitedWith(0)) << unpacked.describe();

    QStringList sources;
    for (int i = 0; i < count; ++i)
        sources << depthOption(listing->bitmaps[size_t(i)]) + first[i];
    const Outcome packed = bmconv(QStringList{"again.mbm"} + sources);
    ASSERT_TRUE(packed.exitedWith(0)) << packed.describe();

    const QStringList second = numberedNames("v", count);
    const Outcome unpackedAgain = bmconv(QStringList{"/u", "again.mbm"} + second);
    ASSERT_TRUE(unpackedAgain.exitedWith(0)) << unpackedAgain.describe();

    for (int i = 0; i < count; ++i) {
        const Described &bitmap = listing->bitmaps[size_t(i)];
        SCOPED_TRACE("bitmap " + std::to_string(i + 1) + " " + depthOption(bitmap).toStdString());
        Pixels want = readBmp24(readFile(work.filePath(first[i])));
        ASSERT_TRUE(want.ok) << "unpacked BMP unreadable";
        EXPECT_EQ(want.width, bitmap.width);
        EXPECT_EQ(want.height, bitmap.height);
        applyPackingGreys(want);
        EXPECT_TRUE(samePixels(want, readBmp24(readFile(work.filePath(second[i])))));
    }
}

INSTANTIATE_TEST_SUITE_P(Mbm, CorpusFile, testing::ValuesIn(entriesOf(corpusDir() + QStringLiteral("/mbm"), false)),
                         [](const testing::TestParamInfo<std::string> &param) { return testName(param.param); });
// Without the corpus there is no file to instantiate; NamesCorpusFiles says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFile);

TEST(CorpusBrokenTable, NamesCorpusFiles)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    // A renamed corpus file would silently move into the good files' test and fail there
    // without saying why; a stale row here says it directly.
    for (const Broken &broken : kBroken)
        EXPECT_TRUE(QFile::exists(corpusDir() + QStringLiteral("/mbm/") + broken.file)) << broken.file;
}

} // namespace
