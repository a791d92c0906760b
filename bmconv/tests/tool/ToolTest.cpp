// End to end: the bmconv program on files, as build scripts and the editor use it.
#include "BmpWriter.h"
#include "MbmFile.h"
#include "Palette.h"
#include "../common/StoreFixtures.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>

namespace fs = std::filesystem;
using namespace bmconv;

namespace {

struct Outcome
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

class Tool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const char *bin = std::getenv("PIXMORA_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        m_program = QString::fromUtf8(bin) + "/bmconv";
    }

    fs::path path(const std::string &name) const { return fs::path(m_dir.path().toStdString()) / name; }

    // Runs bmconv; with `detail`, asking for its detail line on standard error.
    Outcome run(const QStringList &args, bool detail = false) const
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("BMCONV_DETAIL");
        if (detail)
            environment.insert("BMCONV_DETAIL", "1");
        process.setProcessEnvironment(environment);
        process.start(m_program, args);
        process.waitForFinished(30000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
    }

    void write(const std::string &name, const Bytes &bytes) const
    {
        fs::create_directories(path(name).parent_path());
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string &name, const std::string &text) const { write(name, Bytes(text.begin(), text.end())); }

    Bytes read(const std::string &name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::recursive_directory_iterator(m_dir.path().toStdString()))
            names.push_back(fs::relative(entry.path(), m_dir.path().toStdString()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    QTemporaryDir m_dir;
    QString m_program;
};

std::uint32_t greyOf(std::uint32_t c)
{
    return (2 * (c >> 16) + 5 * ((c >> 8) & 0xFF) + (c & 0xFF)) / 8;
}

// Runs of random colours; 8-bit greys of 128 and 192 are left out (packing replaces their
// unpacked colours 808080 and C0C0C0).
Picture picture(std::int32_t w, std::int32_t h, unsigned seed)
{
    std::mt19937 random(seed);
    Picture p;
    p.width = w;
    p.height = h;
    std::uint32_t c = 0;
    for (std::int32_t i = 0; i < w * h; ++i) {
        if (random() % 4 == 0 || i == 0) {
            do
                c = random() & 0xFFFFFF;
            while (greyOf(c) == 128 || greyOf(c) == 192);
        }
        p.rgb.push_back(c);
        p.alpha.push_back(static_cast<std::uint8_t>(random()));
    }
    return p;
}

const QStringList kDepthOptions = {"/1", "/2", "/4", "/8", "/c4", "/c8", "/c12", "/c16", "/c24", "/c32", "/c32a"};

TEST_F(Tool, EveryDepthRoundTripsThroughUnpackAndPack)
{
    const Picture source = picture(37, 11, 1);
    write("pic.bmp", writeBmp24(source));
    write("pic-alpha.bmp", writeBmpAlpha(source));
    for (const char *store : {"", "/n", "/r", "/s"}) {
        SCOPED_TRACE(store);
        QStringList pack;
        if (*store)
            pack << store;
        pack << "first.mbm";
        for (const QString &option : kDepthOptions)
            pack << option + "pic.bmp";
        ASSERT_EQ(run(pack).exitCode, 0);

        QStringList unpack = {"-u", "first.mbm"};
        QStringList repack;
        if (*store)
            repack << store;
        repack << "second.mbm";
        for (int i = 0; i < kDepthOptions.size(); ++i) {
            unpack << QString("u%1.bmp").arg(i);
            repack << kDepthOptions[i] + QString("u%1.bmp").arg(i);
        }
        const Outcome unpacked = run(unpack);
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.out;
        EXPECT_TRUE(fs::exists(path("u10-alpha.bmp")));
        ASSERT_EQ(run(repack).exitCode, 0);
        EXPECT_EQ(read("second.mbm"), read("first.mbm"));

        // 24 and 32 bits keep the colours; 256 colours keep palette entries only.
        const QImage back(QString::fromStdString(path("u8.bmp").string()));
        ASSERT_EQ(back.width(), source.width);
        EXPECT_EQ(back.pixel(5, 3) & 0xFFFFFF, source.rgb[3 * 37 + 5]);
    }
}

TEST_F(Tool, AnyValidBmpGivesTheSameBitmap)
{
    // One picture written bottom-up, top-down, as 8-bit indices, as 8-bit RLE and as 2-bit indices.
    const int w = 6, h = 3;
    const std::uint32_t colours[4] = {0x102030, 0xFFEEDD, 0x00FF00, 0x808080};
    auto colourAt = [&](int x, int y) { return std::uint8_t((x / 2 + y) % 4); };
    auto bmp = [&](int bpp, int height, std::uint32_t compression, const Bytes &pixels) {
        Bytes out = {'B', 'M'};
        const std::uint32_t palette = bpp == 8 ? 1024 : bpp == 2 ? 16 : 0;
        putU32(out, 54 + palette + std::uint32_t(pixels.size()));
        putU32(out, 0);
        putU32(out, 54 + palette);
        putU32(out, 40);
        putU32(out, w);
        putU32(out, std::uint32_t(height));
        putU16(out, 1);
        putU16(out, std::uint32_t(bpp));
        putU32(out, compression);
        putU32(out, std::uint32_t(pixels.size()));
        putU32(out, 3780);
        putU32(out, 2835);
        putU32(out, palette / 4);
        putU32(out, 0);
        for (std::uint32_t i = 0; i < palette / 4; ++i)
            putU32(out, i < 4 ? colours[i] : 0);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    };
    Bytes bottomUp, topDown, indexed, rle, twoBit;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            for (int k = 0; k < 3; ++k) {
                bottomUp.push_back(std::uint8_t(colours[colourAt(x, h - 1 - row)] >> (8 * k)));
                topDown.push_back(std::uint8_t(colours[colourAt(x, row)] >> (8 * k)));
            }
            indexed.push_back(colourAt(x, h - 1 - row));
        }
        bottomUp.insert(bottomUp.end(), 2, 0);
        topDown.insert(topDown.end(), 2, 0);
        indexed.insert(indexed.end(), 2, 0);
        // Four pixels a byte, the leftmost in the top bits.
        for (int x = 0; x < w; x += 4) {
            std::uint8_t packed = 0;
            for (int k = 0; k < 4; ++k)
                packed = std::uint8_t(packed << 2 | (x + k < w ? colourAt(x + k, h - 1 - row) : 0));
            twoBit.push_back(packed);
        }
        twoBit.insert(twoBit.end(), 2, 0);
        for (int x = 0; x < w; x += 2)
            rle.insert(rle.end(), {2, colourAt(x, h - 1 - row)});
        rle.insert(rle.end(), {0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    write("a.bmp", bmp(24, h, 0, bottomUp));
    write("b.bmp", bmp(24, -h, 0, topDown));
    write("c.bmp", bmp(8, h, 0, indexed));
    write("d.bmp", bmp(8, h, 1, rle));
    write("e.bmp", bmp(2, h, 0, twoBit));
    for (const char *name : {"a", "b", "c", "d", "e"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(
            run({QString(name) + ".mbm", QString("/c24") + name + ".bmp", QString("/c8") + name + ".bmp"}).exitCode, 0);
        EXPECT_EQ(read(std::string(name) + ".mbm"), read("a.mbm"));
    }
    // Twips from the file's own resolution: 6 px at 3780 ppm, 3 px at 2835 ppm.
    const Bytes mbm = read("a.mbm");
    const auto bitmap = MbmReader::open(mbm).value.load(0).value;
    EXPECT_EQ(bitmap.header.twipsWidth, 6 * 1440000 / 254 / 3780);
    EXPECT_EQ(bitmap.header.twipsHeight, 3 * 1440000 / 254 / 2835);
}

TEST_F(Tool, FailedPackLeavesTheDestinationAsItWas)
{
    write("pic.bmp", writeBmp24(picture(4, 4, 2)));
    write("small-alpha.bmp", writeBmp24(picture(4, 4, 3)));
    write("out.mbm", std::string("earlier contents"));
    write("notes.txt", std::string("not a picture"));
    const Bytes whole = writeBmp24(picture(4, 4, 11));
    write("cut.bmp", Bytes(whole.begin(), whole.end() - 3)); // the last row cut short
    const auto before = listing();
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *message;
    };
    const Case cases[] = {
        {{"out.mbm", "/c24pic.bmp", "missing.bmp"}, 3, "File does not exist"},
        {{"out.mbm", "/c24notes.txt"}, 4, "Bad source file(s)."},
        {{"out.mbm", "/c24cut.bmp"}, 4, "Bad source file(s)."},
        {{"out.mbm", "/c7pic.bmp"}, 12, "Invalid bitmap mode specified."},
        {{"out.mbm", "/c32apic.bmp"}, 15, "Alpha bitmap file does not exist"},
        {{"out.mbm", "/c32asmall.bmp"}, 17, "Alpha channel bitmap must be 8bpp."},
        {{"/pnosuch.pal", "out.mbm", "/c8pic.bmp"}, 6, "Bad command file."},
        {{"/pnotes.txt", "out.mbm", "/c8pic.bmp"}, 13, "Bad palette file."},
        {{"out.mbm", "/mnotes.txt"}, 4, "Bad source file(s)."},
        {{"nofolder/out.mbm", "pic.bmp"}, 5, "Bad destination file(s)."},
        {{"-hnofolder/out.mbg", "out.mbm", "pic.bmp"}, 5, "Bad destination file(s)."},
    };
    write("small.bmp", writeBmp24(picture(4, 4, 4)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.out.ends_with(std::string(c.message) + "\n")) << result.out;
        EXPECT_EQ(read("out.mbm"),
                  Bytes({'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
    }
    auto after = listing();
    after.erase(std::remove(after.begin(), after.end(), "small.bmp"), after.end());
    EXPECT_EQ(after, before) << "no partial or temporary file left";
}

// Rules of the SDK's tool that look odd but that build scripts may rely on; each row is a
// command line, its exit code and how its report ends. No row but the successful ones writes
// its destination.
TEST_F(Tool, SdkCommandLineRules)
{
    write("pic.bmp", writeBmp24(picture(6, 3, 31)));
    ASSERT_EQ(run({"one.mbm", "/c8pic.bmp"}).exitCode, 0);
    Palette256 reversed{};
    for (std::size_t i = 0; i < reversed.size(); ++i)
        reversed[i] = palette256()[255 - i];
    const std::string palette = formatPaletteFile(reversed);
    write("p256.pal", palette);
    write("p300.pal", palette + palette.substr(0, 44 * 12));
    write("p255.pal", palette.substr(12));
    Picture alpha = picture(6, 3, 32);
    Bytes shortAlpha = writeBmpAlpha(alpha);
    shortAlpha[46] = 255; // colours used: one entry short
    write("pic-alpha.bmp", shortAlpha);
    // Another size and a short palette: the size is what the SDK's converter reports.
    write("odd.bmp", writeBmp24(picture(7, 3, 33)));
    Bytes fewEntries = writeBmpAlpha(alpha);
    setU32(fewEntries, 46, 255);
    write("odd-alpha.bmp", fewEntries);

    struct Case
    {
        QStringList args;
        int exitCode;
        const char *ending;
        const char *written;
    };
    const Case cases[] = {
        {{"-r", "-s", "rs.mbm", "-c8pic.bmp"}, 8, "ROM image store\nToo many arguments.\n", nullptr},
        {{"-S", "-n", "-R", "sr.mbm", "pic.bmp"}, 8, "Compressed ROM image store\nToo many arguments.\n", nullptr},
        {{"-r", "-r", "rr.mbm", "pic.bmp"}, 0, "Success.\n", "rr.mbm"},
        {{"-k", "k.mbm", "-c8pic.bmp"},
         3,
         "Epoc file: -k\n\nBitmap file 1\t: k.mbm\nBitmap file 2\t: -c8pic.bmp\nFile does not exist\n",
         nullptr},
        {{"-q", "-v", "pic.bmp"}, 0, "", "-v"},
        {{"mb.mbm", "-mone.mbm", "-c8pic.bmp"},
         12,
         "Bitmap file 1\t: one.mbm\nBitmap file 2\t: -c8pic.bmp\nInvalid bitmap mode specified.\n",
         nullptr},
        {{"bm.mbm", "pic.bmp", "-mone.mbm"}, 12, "Bitmap file 2\t: one.mbm\nInvalid bitmap mode specified.\n", nullptr},
        {{"-p", "e.mbm", "-c8pic.bmp"}, 6, "Bitmap file 1\t: -c8pic.bmp\nBad command file.\n", nullptr},
        {{"-p", "-pp256.pal", "g.mbm", "-c8pic.bmp"}, 0, "Success.\n", "g.mbm"},
        {{"-h", "h.mbm", "-c8pic.bmp"}, 5, "Bitmap file 1\t: pic.bmp\nBad destination file(s).\n", nullptr},
        {{"-pp300.pal", "p300.mbm", "-c8pic.bmp"}, 0, "Success.\n", "p300.mbm"},
        {{"-pp255.pal", "p255.mbm", "-c8pic.bmp"}, 13, "Bitmap file 1\t: -c8pic.bmp\nBad palette file.\n", nullptr},
        {{"nodir/o.mbm", "-c8pic.bmp", "-4missing.bmp"},
         5,
         "Bitmap file 1\t: -c8pic.bmp\nBitmap file 2\t: -4missing.bmp\nBad destination file(s).\n",
         nullptr},
        {{"d.mbm", "-C8pic.bmp"}, 12, "Bitmap file 1\t: 8pic.bmp\nInvalid bitmap mode specified.\n", nullptr},
        {{"a.mbm", "-c32apic.bmp"}, 4, "Bitmap file 1\t: pic.bmp\nBad source file(s).\n", nullptr},
        {{"o.mbm", "-c32aodd.bmp"},
         16,
         "Bitmap file 1\t: odd.bmp\nAlpha channel bitmap's dimensions don't match pixel bitmap's dimensions.\n",
         nullptr},
        // An unknown option stays where it is, the scan goes on past it, and a known option after
        // it leaves a gap: the sources end there, and the report breaks off at the gap, right
        // after its label, as the SDK's converter's output does.
        {{"/z", "/Hy9.MBG", "p3f.mbm", "/c4pic.bmp"}, 7, "Epoc file: /z\n\nBitmap file 1\t: ", nullptr},
        {{"-z", "-h", "pic.bmp"}, 7, "Epoc file: -z\n\nBitmap file 1\t: ", nullptr},
        {{"-q", "-z", "-hx.mbg", "pic.bmp"}, 7, "Epoc file: -z\n\nBitmap file 1\t: ", nullptr},
        {{"-k", "-j", "-n", "o.mbm", "pic.bmp"}, 12, "Epoc file: -k\n\nBitmap file 1\t: \nBitmap file 2\t: ", nullptr},
        {{"-n", "-q"}, 7, "Multiple bitmap store type: File store\nBitmap file 1\t: ", nullptr},
        // Without a source nothing is read, not even a missing palette.
        {{"-pmissing.pal", "o.mbm"}, 7, "Epoc file: o.mbm\n\nNumber of sources/targets mismatch.\n", nullptr},
        {{"e16.mbm", "-16q.bmp"}, 12, "Bitmap file 1\t: q.bmp\nInvalid bitmap mode specified.\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto before = listing();
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.out.ends_with(c.ending)) << result.out;
        auto after = listing();
        if (c.written) {
            EXPECT_TRUE(fs::exists(path(c.written)));
            after.erase(std::remove(after.begin(), after.end(), c.written), after.end());
        }
        EXPECT_EQ(after, before);
    }
    // Entries after the 256th are ignored; the palette itself is not.
    EXPECT_EQ(read("p300.mbm"), read("g.mbm"));
    EXPECT_NE(read("g.mbm"), read("one.mbm"));
}

// A '/' argument whose file's folder exists is an absolute path; any other is an option, even
// when its value holds a folder ("/hinc/x.mbg" writes inc/x.mbg).
TEST_F(Tool, SlashArgumentsAreOptionsUnlessTheirFolderExists)
{
    write("img/a.bmp", writeBmp24(picture(5, 4, 21)));
    fs::create_directories(path("inc"));
    const std::string here = path("").string(); // ends in '/'
    ASSERT_EQ(here.front(), '/');

    const Outcome relative = run({"/hinc/x.mbg", "rel.mbm", "/c8img/a.bmp", "img/a.bmp"});
    ASSERT_EQ(relative.exitCode, 0) << relative.out;
    EXPECT_TRUE(fs::exists(path("inc/x.mbg")));

    const Outcome absolute =
        run({QString::fromStdString("/h" + here + "inc/y.mbg"), QString::fromStdString(here + "abs.mbm"),
             QString::fromStdString("/c8" + here + "img/a.bmp"), QString::fromStdString(here + "img/a.bmp")});
    ASSERT_EQ(absolute.exitCode, 0) << absolute.out;
    EXPECT_TRUE(fs::exists(path("inc/y.mbg")));
    EXPECT_EQ(read("abs.mbm"), read("rel.mbm"));
    EXPECT_NE(absolute.out.find("Bitmap file 2\t: " + here + "img/a.bmp\n"), std::string::npos) << absolute.out;
}

TEST_F(Tool, ErrorsOfListingUnpackAndCommandFilesExitNonZero)
{
    write("pic.bmp", writeBmp24(picture(4, 4, 5)));
    ASSERT_EQ(run({"two.mbm", "pic.bmp", "/c8pic.bmp"}).exitCode, 0);
    const Bytes two = read("two.mbm");
    write("cut.mbm", Bytes(two.begin(), two.end() - 6));
    write("empty.txt", std::string("// nothing but a comment\r\n"));
    write("unpack-none.txt", std::string("-u two.mbm\n"));
    write("unpack-none-unterminated.txt", std::string("-u two.mbm"));
    write("unpack-lone.txt", std::string("-u\n"));
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *ending;
    };
    const Case cases[] = {
        {{"/v", "nosuch.mbm"}, 3, "Problem reading number of bitmaps \nFile does not exist\n"},
        {{"/v", "pic.bmp"}, 4, "Problem reading number of bitmaps \nBad source file(s).\n"},
        {{"/v", "cut.mbm"}, 4, "Problem loading bitmap number 0\nBad source file(s).\n\n"},
        {{"nosuch.txt"}, 6, "Bad command file.\n"},
        {{"empty.txt"}, 6, "Bad command file.\n"},
        {{"/u", "two.mbm"}, 7, "Decompiling...\nNumber of sources/targets mismatch.\n"},
        // With an option before the file, the SDK's converter takes the file for a BMP name
        // and names the option as the file: the report has its file line.
        {{"/u", "/q", "two.mbm"}, 7, "Decompiling...\nEpoc file: two.mbm\n\nNumber of sources/targets mismatch.\n"},
        {{"/u", "two.mbm", "a.bmp", "b.bmp", "c.bmp"},
         7,
         "Bitmap file 3\t: c.bmp\nNumber of sources/targets mismatch.\n"},
        {{"/u", "nosuch.mbm", "a.bmp"}, 3, "File does not exist\n"},
        // Without names the file is not even looked for.
        {{"/u", "nosuch.mbm"}, 7, "Decompiling...\nNumber of sources/targets mismatch.\n"},
        // From a command file the SDK's converter names the file in any case.
        {{"unpack-none.txt"}, 7, "Decompiling...\nEpoc file: two.mbm\n\nNumber of sources/targets mismatch.\n"},
        {{"unpack-none-unterminated.txt"}, 7, "Decompiling...\nEpoc file: two.mbm\n\nNumber of sources/targets mismatch.\n"},
        {{"unpack-lone.txt"}, 7, "Decompiling...\nNumber of sources/targets mismatch.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome result = run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.out.ends_with(c.ending)) << result.out;
    }
    // The unpack that ran out of bitmaps wrote the two it had.
    EXPECT_TRUE(fs::exists(path("b.bmp")));
    EXPECT_FALSE(fs::exists(path("c.bmp")));
}

TEST_F(Tool, EditorCommandFilesWithBackslashesAndOtherCase)
{
    const Picture p0 = picture(9, 5, 6), p1 = picture(7, 3, 7);
    write("PictureTemp/0.bmp", writeBmp24(p0));
    write("PictureTemp/1.bmp", writeBmp24(p1));
    write("bmplistpac.txt", std::string("New.mbm\r\n/c24PictureTemp\\0.bmp\r\n/1picturetemp\\1.BMP\r\n"));
    const Outcome packed = run({"bmplistpac.txt"});
    ASSERT_EQ(packed.exitCode, 0) << packed.out;
    EXPECT_TRUE(
        packed.out.ends_with("Bitmap file 1\t: PictureTemp\\0.bmp\nBitmap file 2\t: picturetemp\\1.BMP\nSuccess.\n"));

    const Outcome listed = run({"/v", "new.mbm"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("new.mbm is a File store containing 2 bitmaps\n"), std::string::npos);

    fs::remove(path("PictureTemp/0.bmp"));
    write("UnpackMbm.txt", std::string("/u new.mbm\r\nPictureTemp\\0.bmp\r\nPictureTemp\\1.bmp\r\n"));
    ASSERT_EQ(run({"UnpackMbm.txt"}).exitCode, 0);
    EXPECT_EQ(read("PictureTemp/0.bmp"), writeBmp24(p0)) << "24-bit colours come back into the sub-folder";
}

TEST_F(Tool, CorrectedPaletteUnpackRoundTrips)
{
    Palette256 shuffled = palette256();
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(8));
    write("vintra.pal", formatPaletteFile(shuffled));
    write("pic.bmp", writeBmp24(picture(12, 6, 9)));
    ASSERT_EQ(run({"/pvintra.pal", "temp.mbm", "/c8pic.bmp"}).exitCode, 0);
    write("unpack.txt", std::string("/u /pvintra.pal temp.mbm\r\nback.bmp\r\n"));
    const Outcome unpacked = run({"unpack.txt"});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.out;
    EXPECT_TRUE(unpacked.out.ends_with("Epoc file: temp.mbm\n\nBitmap file 1\t: back.bmp\nSuccess.\n"));
    ASSERT_EQ(run({"/pvintra.pal", "again.mbm", "/c8back.bmp"}).exitCode, 0);
    EXPECT_EQ(read("again.mbm"), read("temp.mbm"));
    // Without the palette the same indices mean other colours.
    ASSERT_EQ(run({"/u", "temp.mbm", "plain.bmp"}).exitCode, 0);
    EXPECT_NE(read("plain.bmp"), read("back.bmp"));
}

TEST_F(Tool, QuietHeaderAndRepack)
{
    write("Pic.bmp", writeBmp24(picture(5, 5, 10)));
    const Outcome quiet = run({"/q", "/hOut.mbg", "out.mbm", "/c12Pic.bmp", "/4pic.bmp"});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    const Bytes header = read("Out.mbg");
    EXPECT_NE(std::string(header.begin(), header.end()).find("enum TMbmOut\n\t{\n\tEMbmOutPic,\n\tEMbmOutPic\n\t};\n"),
              std::string::npos);
    // Re-packing a file store as a ROM image and back gives the same file; /h is refused with /m.
    ASSERT_EQ(run({"/r", "rom.mbm", "/mout.mbm"}).exitCode, 0);
    const Outcome back = run({"/hno.mbg", "back.mbm", "/mrom.mbm"});
    EXPECT_EQ(back.exitCode, 0);
    EXPECT_TRUE(back.out.starts_with("Header file generation is not permitted with /m or -m\n"));
    EXPECT_FALSE(fs::exists(path("no.mbg")));
    EXPECT_EQ(read("back.mbm"), read("out.mbm"));
}

// The most memory any child of this test has taken.
long peakChildKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// The two shapes of hostile store: many slots naming one record, and a few bytes that expand
// to a huge picture. Each costs what its records cost, and the second is refused with a reason
// before anything is allocated for it.
TEST_F(Tool, HostileStoresStayCheap)
{
    constexpr std::uint32_t kSlots = 4096;
    const Bytes record =
        writeFileStore({encodePicture(picture(32, 32, 41), Depth::Colour8, ColourIndex256(palette256())).value}, true);
    const Bytes oneRecord = mbmtest::recordsOf(record);
    write("repeats.mbm", mbmtest::storeOf({oneRecord}, std::vector<std::uint32_t>(kSlots, 0)));
    write("huge.mbm", mbmtest::storeOf({mbmtest::runLengthRecord(65536, 8192)}, {0}));
    write("large.mbm", mbmtest::storeOf({mbmtest::runLengthRecord(8192, 8192)}, {0})); // at the limit: still read
    const std::string hugeWhy = "bmconv: bitmap 1 is 65536 x 8192 pixels, more than this tool reads\n";
    ASSERT_EQ(run({"-v", "nosuch.mbm"}).exitCode, 3);
    const long baseline = peakChildKilobytes(); // what a run that reads nothing takes

    // Listing shows every slot; the huge picture stops the listing at its header.
    const Outcome listed = run({"-v", "repeats.mbm"}, true);
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("repeats.mbm is a File store containing 4096 bitmaps\n"), std::string::npos);
    EXPECT_NE(listed.out.find("\nBitmap 4096 information:\nPixel size 32 x 32\n"), std::string::npos);
    EXPECT_EQ(listed.err, "");
    const Outcome hugeListed = run({"-v", "huge.mbm"}, true);
    EXPECT_EQ(hugeListed.exitCode, 4);
    EXPECT_TRUE(hugeListed.out.ends_with("Problem loading bitmap number 0\nBad source file(s).\n\n")) << hugeListed.out;
    EXPECT_EQ(hugeListed.err, hugeWhy);
    EXPECT_EQ(run({"-v", "huge.mbm"}).err, "") << "the detail line only when asked";
    const Outcome largeListed = run({"-v", "large.mbm"});
    EXPECT_EQ(largeListed.exitCode, 0);
    EXPECT_NE(largeListed.out.find("Pixel size 8192 x 8192\n"), std::string::npos);

    // Unpacking writes one BMP per name asked for, all alike; the huge picture writes nothing.
    ASSERT_EQ(run({"-u", "repeats.mbm", "a.bmp", "b.bmp", "c.bmp"}).exitCode, 0);
    EXPECT_EQ(read("a.bmp").size(), 54u + 96u * 32u);
    EXPECT_EQ(read("b.bmp"), read("a.bmp"));
    EXPECT_EQ(read("c.bmp"), read("a.bmp"));
    const Outcome hugeUnpacked = run({"-u", "huge.mbm", "h.bmp"}, true);
    EXPECT_EQ(hugeUnpacked.exitCode, 4);
    EXPECT_EQ(hugeUnpacked.err, hugeWhy);
    EXPECT_FALSE(fs::exists(path("h.bmp")));

    // Re-packing keeps one record for the slots that shared it.
    const Outcome repacked = run({"again.mbm", "-mrepeats.mbm"});
    ASSERT_EQ(repacked.exitCode, 0) << repacked.out;
    const Bytes again = read("again.mbm");
    EXPECT_LE(again.size(), 20 + oneRecord.size() + 4 + 4 * kSlots);
    const auto reader = MbmReader::open(again);
    ASSERT_TRUE(reader.ok());
    ASSERT_EQ(reader.value.count(), kSlots);
    EXPECT_EQ(reader.value.load(kSlots - 1).value.data, reader.value.load(0).value.data);
    const Outcome hugeRepacked = run({"big.mbm", "-mhuge.mbm"}, true);
    EXPECT_EQ(hugeRepacked.exitCode, 4);
    EXPECT_EQ(hugeRepacked.err, hugeWhy);
    EXPECT_FALSE(fs::exists(path("big.mbm")));

    // No run came near what the huge picture would take expanded (64 MB of rows, 2 GB of colours).
    EXPECT_LT(peakChildKilobytes() - baseline, 32 * 1024);
}

// Exported files are read like file stores; what packing writes is an ordinary one.
TEST_F(Tool, ExportedFilesAreReadAndRepackedAsFileStores)
{
    const char *shared = std::getenv("PIXMORA_SHARED_DIR");
    ASSERT_NE(shared, nullptr);
    const fs::path exported = fs::path(shared) / "corpus" / "mbm" / "inseven__opolua__border-grey.mbm";
    std::ifstream in(exported, std::ios::binary);
    write("border.mbm", Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    const Outcome listed = run({"-v", "border.mbm"});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_NE(listed.out.find("border.mbm is a File store containing 1 bitmap\n"
                              "Exported multi-bitmap file (second UID 0x1000008A)\n\nBitmap 1 information:\n"),
              std::string::npos)
        << listed.out;
    ASSERT_EQ(run({"plain.mbm", "-mborder.mbm"}).exitCode, 0);
    const Bytes plain = read("plain.mbm");
    EXPECT_EQ(readU32(plain, 4), kMultiBitmapUid);
    EXPECT_EQ(run({"-v", "plain.mbm"}).out.find("Exported"), std::string::npos);
    ASSERT_EQ(run({"-u", "border.mbm", "b.bmp"}).exitCode, 0);
    ASSERT_EQ(run({"-u", "plain.mbm", "p.bmp"}).exitCode, 0);
    EXPECT_EQ(read("p.bmp"), read("b.bmp"));
    EXPECT_EQ(read("b.bmp").size(), 54u + 640u * 3u * 240u);
}

} // namespace
