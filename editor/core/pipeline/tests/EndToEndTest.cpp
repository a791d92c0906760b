// The open and save roads with the real Tessaro and bmconv, on the shared corpus.
#include "EndToEndFixture.h"

#include "core/language/Translation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

using namespace pipelinetest;
using pixmora::PipelineController;

namespace {

// The fields of a stored bitmap header that the tests compare, taken from the file's bytes so that
// the expected values do not come from the converters under test.
struct Header
{
    quint32 width, height, bpp, colourFlag, compression;
    qint64 data; // where the pixel data starts
};

// Puts a little-endian word together byte by byte, which works at unaligned offsets and on any
// host. There is no range check here: the caller must know that four bytes exist at the offset.
quint32 word(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

constexpr quint32 FileStoreUid = 0x10000037u;
constexpr quint32 RomImageUid = 0x10000041u;

// The bitmap headers of a multi-bitmap file store or ROM image, read straight from its bytes.
bool readHeaders(const QByteArray &mbm, std::vector<Header> *headers)
{
    if (mbm.size() < 8)
        return false;
    // A file store lists its records in a trailer; a ROM image right after the count, each
    // record starting with five words before its bitmap header.
    quint64 list = 0, skip = 0;
    // Exported files (second UID 0x1000008A) are file stores too.
    if (word(mbm, 0) == FileStoreUid && mbm.size() >= 20 && (word(mbm, 4) == 0x10000042u || word(mbm, 4) == 0x1000008Au)) {
        list = word(mbm, 16);
    } else if (word(mbm, 0) == RomImageUid) {
        list = 4;
        skip = 20;
    } else {
        return false;
    }
    if (list + 4 > quint64(mbm.size()))
        return false;
    const quint64 count = word(mbm, list);
    if (list + 4 + 4 * count > quint64(mbm.size()))
        return false;
    headers->clear();
    for (quint64 i = 0; i < count; ++i) {
        const quint64 at = word(mbm, list + 4 + 4 * i) + skip;
        if (at + 40 > quint64(mbm.size()))
            return false;
        const qint64 data = skip ? qint64(at - skip + word(mbm, at + 44)) : qint64(at + word(mbm, at + 4));
        headers->push_back(
            {word(mbm, at + 8), word(mbm, at + 12), word(mbm, at + 24), word(mbm, at + 28), word(mbm, at + 36), data});
    }
    return true;
}

// What the panel says after the first line about a multi-bitmap file of an unusual kind.
QString kindNote(const QByteArray &mbm, const QString &name)
{
    if (mbm.size() >= 4 && word(mbm, 0) == RomImageUid)
        return name + " — ROM-образ; он сохраняется как обычный mbm файл";
    if (mbm.size() >= 8 && word(mbm, 0) == FileStoreUid && word(mbm, 4) == 0x1000008Au)
        return name + " — экспортированный mbm файл (второй UID 0x1000008A); он сохраняется как обычный mbm файл";
    return {};
}

// Runs a converter by hand in a folder; true when it exits 0.
bool runTool(const QString &folder, const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess p;
    // The arguments name files without a folder, so they resolve against this one.
    p.setWorkingDirectory(folder);
    p.start(binDir() + "/" + program, arguments);
    // A program that cannot be started, crashes or runs longer than 60 seconds counts as a
    // failure, and the output is then left untouched.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    // Filled before the exit code is judged, so a caller can read what the tool printed even when
    // the result is false.
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}

// The multi-bitmap file a corpus file stands for, when bmconv can read it (an icon file is
// extracted by hand with Tessaro first).
bool readableMultiBitmap(const QString &path, QByteArray *mbm)
{
    // Work is done on a copy in a folder of its own, which goes away on return; neither the corpus
    // nor the program folder of the running test is touched.
    QTemporaryDir scratch;
    const bool icon = path.endsWith(".aif", Qt::CaseInsensitive);
    if (!QFile::copy(path, scratch.filePath(icon ? "X.aif" : "X.mbm")))
        return false;
    // Tessaro turns X.aif into X.mbm here, so from this point both kinds of input are handled
    // under the same name.
    if (icon && !runTool(scratch.path(), "Tessaro", {"-iX", "-sX"}))
        return false;
    QByteArray listing;
    // Exit code 0 is not enough: the listing must also name one of the two containers that
    // readHeaders knows.
    if (!runTool(scratch.path(), "bmconv", {"/v", "X.mbm"}, &listing)
        || !(listing.contains("is a File store containing") || listing.contains("is a ROM image containing")))
        return false;
    *mbm = readAll(scratch.filePath("X.mbm"));
    return true;
}

// Compares the listed lines with headers read from the bytes, by position. The ASSERT lines leave
// this helper alone, and the calling test goes on after a failure here.
void expectLinesMatch(const QStringList &lines, const std::vector<Header> &headers, const QString &file)
{
    // A line such as "0 Bitmap  42 x 29  24 Bpp  Colour" yields 0, 42, 29, 24 and "Colour". The
    // kind takes the rest of the line, so longer wordings match as well.
    static const QRegularExpression shape(QStringLiteral("^(\\d+) Bitmap  (\\d+) x (\\d+) +(\\d+) Bpp +(.*)$"));
    ASSERT_EQ(lines.size(), qsizetype(headers.size())) << file.toStdString();
    for (size_t i = 0; i < headers.size(); ++i) {
        const QRegularExpressionMatch m = shape.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1).toUInt(), i);
        EXPECT_EQ(m.captured(2).toUInt(), headers[i].width) << file.toStdString() << " bitmap " << i;
        EXPECT_EQ(m.captured(3).toUInt(), headers[i].height) << file.toStdString() << " bitmap " << i;
        EXPECT_EQ(m.captured(4).toUInt(), headers[i].bpp) << file.toStdString() << " bitmap " << i;
        // Flags other than 0 and 1 get no check of the kind's wording; their size and depth have
        // been compared above.
        if (headers[i].colourFlag == 0) {
            EXPECT_EQ(m.captured(5), QStringLiteral("Monochrome"));
        } else if (headers[i].colourFlag == 1) {
            EXPECT_EQ(m.captured(5), QStringLiteral("Colour"));
        }
    }
}

TEST_F(EndToEnd, EveryReadableCorpusFileOpensWithOneLinePerBitmap)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    for (const char *kind : {"aif", "mbm"}) {
        const bool icon = QLatin1String(kind) == QLatin1String("aif");
        int opened = 0, refused = 0;
        for (const QString &path : corpusFiles(QLatin1String(kind))) {
            const std::string file = path.toStdString();
            if (!run([&] { icon ? controller->openIconFile(path) : controller->openMbmFile(path); })) {
                // Only a file the converters cannot read may fail, and it must say so.
                QByteArray unused;
                EXPECT_FALSE(readableMultiBitmap(path, &unused))
                    << file << ": " << recorder->panel.join(" | ").toStdString();
                ASSERT_GE(recorder->panel.size(), 2);
                EXPECT_TRUE(recorder->panel.last().startsWith("Ошибка: ")) << file;
                // The converter's reason comes before that line.
                EXPECT_FALSE(recorder->panel[recorder->panel.size() - 2].startsWith("Запуск ")) << file;
                EXPECT_TRUE(recorder->errors.isEmpty()) << file << ": " << recorder->errors.join(" | ").toStdString();
                EXPECT_EQ(controller->stage(), PipelineController::Stage::Idle);
                ++refused;
                continue;
            }
            // What the listed multi-bitmap holds: the chosen file itself, or what was extracted from the icon file.
            std::vector<Header> headers;
            ASSERT_TRUE(readHeaders(icon ? readAll(folder.file("Temp.mbm")) : readAll(path), &headers)) << file;
            const QString name = QFileInfo(path).fileName();
            QStringList expected{"\nЗагрузка файла " + name};
            if (const QString note = kindNote(icon ? QByteArray() : readAll(path), name); !note.isEmpty())
                expected << note;
            if (icon)
                expected << "Запуск Tessaro.exe"
                         << "Mbm файл создан";
            expected << "Запуск bmconv.exe";
            expected << (headers.empty() ? QStringList{"В mbm файле нет картинок"}
                                         : QStringList{"Распаковка mbm файла", "Распаковка завершена"});
            EXPECT_EQ(recorder->panel, expected) << file;
            expectLinesMatch(recorder->listLines, headers, path);
            for (size_t i = 0; i < headers.size(); ++i) {
                const QImage picture(folder.pictureTempFile(int(i)));
                EXPECT_EQ(picture.width(), int(headers[i].width)) << file << " bitmap " << i;
                EXPECT_EQ(picture.height(), int(headers[i].height)) << file << " bitmap " << i;
            }
            ++opened;
        }
        RecordProperty(std::string(kind) + "_opened", opened);
        RecordProperty(std::string(kind) + "_refused", refused);
        EXPECT_GT(opened, 0) << "no " << kind << " file of the corpus could be opened";
    }
}

// The size is tested first because word() reads four bytes without looking at the length.
bool isRomImage(const QString &path)
{
    const QByteArray bytes = readAll(path);
    return bytes.size() >= 4 && word(bytes, 0) == RomImageUid;
}

// The grey level of pixel (x, y) of an uncompressed grey bitmap, or -1 for any other kind.
int storedGrey(const QByteArray &mbm, const Header &h, quint32 x, quint32 y)
{
    const quint32 bpp = h.bpp;
    if (h.colourFlag != 0 || h.compression != 0 || (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8))
        return -1;
    const quint32 pixelsPerWord = 32 / bpp;
    // Rows are padded to whole 32-bit words. A width of 42 at 4 bits has 8 pixels to a word, so it
    // takes 6 words, or 24 bytes.
    const quint32 byteWidth = 4 * ((h.width + pixelsPerWord - 1) / pixelsPerWord);
    const qint64 at = h.data + qint64(y) * byteWidth + x * bpp / 8;
    // Running past the data also gives -1. In the pixel loop below such a value cannot equal a
    // colour masked to 24 bits, so a truncated bitmap fails there.
    if (at >= mbm.size())
        return -1;
    // Pixels fill a byte from its low bits up. At 2 bits, pixel 5 starts at bit 10 of the row:
    // byte 1, shifted right by 2 and masked with 3.
    const int value = (uchar(mbm[at]) >> (x * bpp % 8)) & ((1 << bpp) - 1);
    // Stretches the value to 0..255 so that the highest one is white: at 2 bits a stored 2 becomes
    // 2 * 255 / 3 = 170.
    return value * 255 / ((1 << bpp) - 1);
}

TEST_F(EndToEnd, RomImagesOpenWithEveryBitmapListedAndUnpacked)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    int opened = 0, greyPixelsChecked = 0;
    for (const QString &path : corpusFiles("mbm")) {
        if (!isRomImage(path))
            continue;
        const std::string file = path.toStdString();
        ASSERT_TRUE(run([&] { controller->openMbmFile(path); }))
            << file << ": " << recorder->panel.join(" | ").toStdString();
        const QByteArray rom = readAll(path);
        std::vector<Header> headers;
        ASSERT_TRUE(readHeaders(rom, &headers)) << file;
        ASSERT_FALSE(headers.empty()) << file;
        expectLinesMatch(recorder->listLines, headers, path);
        for (size_t i = 0; i < headers.size(); ++i) {
            const QImage picture = QImage(folder.pictureTempFile(int(i))).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(picture.size(), QSize(int(headers[i].width), int(headers[i].height))) << file << " bitmap " << i;
            if (storedGrey(rom, headers[i], 0, 0) < 0)
                continue;
            for (quint32 y = 0; y < headers[i].height; ++y)
                for (quint32 x = 0; x < headers[i].width; ++x) {
                    const int grey = storedGrey(rom, headers[i], x, y);
                    ASSERT_EQ(picture.pixel(int(x), int(y)) & 0xFFFFFF, QRgb(grey * 0x010101))
                        << file << " bitmap " << i << " at " << x << "," << y;
                    ++greyPixelsChecked;
                }
        }
        ++opened;
    }
    EXPECT_GT(opened, 0) << "no ROM image in the corpus";
    EXPECT_GT(greyPixelsChecked, 0) << "no uncompressed grey ROM bitmap was compared";
}

TEST_F(EndToEnd, RomImageSavesAsAFileStore)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    QString rom;
    for (const QString &path : corpusFiles("mbm"))
        if (isRomImage(path) && rom.isEmpty())
            rom = path;
    ASSERT_FALSE(rom.isEmpty()) << "no ROM image in the corpus";
    ASSERT_TRUE(run([&] { controller->openMbmFile(rom); })) << recorder->panel.join(" | ").toStdString();
    const QStringList lines = recorder->listLines;
    const std::vector<QImage> before = pictures();

    ASSERT_TRUE(run([&] { controller->saveMbm(user("from-rom.mbm")); })) << recorder->panel.join(" | ").toStdString();
    const QByteArray saved = readAll(user("from-rom.mbm"));
    ASSERT_GE(saved.size(), 4);
    EXPECT_EQ(word(saved, 0), FileStoreUid);

    ASSERT_TRUE(run([&] { controller->openMbmFile(user("from-rom.mbm")); }));
    EXPECT_EQ(recorder->listLines, lines);
    const std::vector<QImage> after = pictures();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "bitmap " << i;
}

// Tessaro's reason names the user's file, in the editor's language whatever the locale; its closing line is
// left out all the same.
TEST_F(EndToEnd, RefusedIconFileShowsTessarosReasonInTheEditorsLanguage)
{
    const QStringList english = {"Aif file is damaged or not supported !!!",
                                 "\"odd.aif\": wrong file identifiers: identifiers, offset 0"};
    const QStringList russian = {"Aif файл повреждён или не поддерживается !!!",
                                 "\"odd.aif\": неверные идентификаторы файла: идентификаторы, смещение 0"};
    const struct
    {
        const char *locale;
        pixmora::Language shown;
        QStringList expectedEnd;
    } cases[] = {
        {"C", pixmora::Language::English, english + QStringList{"Error: Tessaro ended with code 3"}},
        {"ru_RU.UTF-8", pixmora::Language::English, english + QStringList{"Error: Tessaro ended with code 3"}},
        {"C", pixmora::Language::Russian, russian + QStringList{"Ошибка: Tessaro завершился с кодом 3"}},
    };
    const QString path = user("odd.aif");
    ASSERT_TRUE(writeFile(path, PlainText));
    for (const auto &c : cases) {
        const ScopedLocale underLocale(c.locale);
        ASSERT_TRUE(pixmora::Translation::use(c.shown));
        recorder->panel.clear();
        EXPECT_FALSE(run([&] { controller->openIconFile(path); }));
        pixmora::Translation::use(pixmora::Language::Russian);
        ASSERT_GE(recorder->panel.size(), c.expectedEnd.size()) << c.locale;
        EXPECT_EQ(recorder->panel.mid(recorder->panel.size() - c.expectedEnd.size()), c.expectedEnd)
            << c.locale << ": " << recorder->panel.join(" | ").toStdString();
    }
}

// Icon files kept as resources (first word 0x101FB032): they open, or Tessaro says why not.
TEST_F(EndToEnd, ResourceBasedIconFileOpensOrSaysWhyNot)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    int tried = 0;
    for (const QString &path : corpusFiles("aif")) {
        const QByteArray bytes = readAll(path);
        if (bytes.size() < 4 || word(bytes, 0) != 0x101FB032u)
            continue;
        ++tried;
        const std::string file = path.toStdString();
        if (run([&] { controller->openIconFile(path); })) {
            std::vector<Header> headers;
            ASSERT_TRUE(readHeaders(readAll(folder.file("Temp.mbm")), &headers)) << file;
            expectLinesMatch(recorder->listLines, headers, path);
            continue;
        }
        const QStringList panel = recorder->panel;
        ASSERT_GE(panel.size(), 3) << file;
        EXPECT_EQ(panel.last(), QStringLiteral("Ошибка: Tessaro завершился с кодом 3")) << file;
        EXPECT_TRUE(panel[panel.size() - 2].contains(QStringLiteral("Aif файл в виде ресурса не поддерживается")))
            << file << ": " << panel.join(" | ").toStdString();
        EXPECT_TRUE(recorder->errors.isEmpty());
    }
    EXPECT_GT(tried, 0) << "no resource-based icon file in the corpus";
}

// Pixels equal, except where the converter's documented colour replacements apply.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // The comparison has a direction: a is the picture before saving and b the one after.
            // 0x808080 may turn into 0x7F7F7F and 0xC0C0C0 into 0xBBBBBB, but not the other way
            // round. The alpha byte is masked off first.
            const QRgb p = a.pixel(x, y) & 0xFFFFFF, q = b.pixel(x, y) & 0xFFFFFF;
            if (p != q && !(p == 0x808080 && q == 0x7F7F7F) && !(p == 0xC0C0C0 && q == 0xBBBBBB))
                return false;
        }
    return true;
}

TEST_F(EndToEnd, SavedFilesOpenWithTheSameBitmaps)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    int checked = 0;
    for (const QString &path : corpusFiles("aif")) {
        if (!run([&] { controller->openIconFile(path); }) || table.count() == 0)
            continue; // files the converters refuse are the first test's business
        const QStringList lines = recorder->listLines;
        const std::vector<QImage> before = pictures();

        ASSERT_TRUE(run([&] { controller->saveAif(user("again.aif")); }))
            << path.toStdString() << ": " << recorder->panel.join(" | ").toStdString();
        EXPECT_EQ(recorder->panel,
                  QStringList({"\nСохраняю файл again.aif", "Запуск bmconv.exe", "Запаковка mbm файла",
                               "Запаковка mbm завершена", "Запуск Tessaro.exe",
                               "Неизмененные картинки взяты из открытого файла", "Запуск Tessaro.exe",
                               "Файл again.aif сохранен"}));
        ASSERT_TRUE(run([&] { controller->saveMbm(user("again")); })) << path.toStdString();
        EXPECT_EQ(recorder->panel,
                  QStringList({"\nСохраняю файл again.mbm", "Запуск bmconv.exe", "Запаковка mbm файла",
                               "Запаковка mbm завершена", "Запуск Tessaro.exe",
                               "Неизмененные картинки взяты из открытого файла", "again.mbm сохранен"}));

        for (const QString &saved : {user("again.aif"), user("again.mbm")}) {
            const bool icon = saved.endsWith(".aif");
            ASSERT_TRUE(run([&] { icon ? controller->openIconFile(saved) : controller->openMbmFile(saved); }))
                << path.toStdString() << " saved as " << saved.toStdString();
            EXPECT_EQ(recorder->listLines, lines) << path.toStdString();
            const std::vector<QImage> after = pictures();
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(samePixels(before[i], after[i]))
                    << path.toStdString() << " bitmap " << i << " via " << saved.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Bitmaps with an alpha channel come back with their alpha: unpacking writes "<i>-alpha.bmp" beside
// each picture and saving packs both again.
TEST_F(EndToEnd, AlphaBitmapsSurviveSavingAsMultiBitmap)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    int checked = 0;
    for (const QString &path : corpusFiles("mbm")) {
        if (!run([&] { controller->openMbmFile(path); })
            || std::none_of(table.rows().begin(), table.rows().end(), [](const pixmora::BitmapInfo &bitmap) {
                   return bitmap.kind == pixmora::ColourKind::ColourWithAlpha;
               }))
            continue;
        const QStringList lines = recorder->listLines;
        std::vector<QByteArray> alphaBefore;
        for (int i = 0; i < table.count(); ++i) {
            QFile alpha(folder.alphaCompanionFile(i));
            alphaBefore.push_back(alpha.open(QIODevice::ReadOnly) ? alpha.readAll() : QByteArray());
        }
        const std::vector<QImage> before = pictures();

        ASSERT_TRUE(run([&] { controller->saveMbm(user("alpha")); }))
            << path.toStdString() << ": " << recorder->panel.join(" | ").toStdString();
        ASSERT_TRUE(run([&] { controller->openMbmFile(user("alpha.mbm")); })) << path.toStdString();
        EXPECT_EQ(recorder->listLines, lines) << path.toStdString();
        const std::vector<QImage> after = pictures();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_TRUE(samePixels(before[i], after[i])) << path.toStdString() << " bitmap " << i;
            QFile alpha(folder.alphaCompanionFile(i));
            EXPECT_EQ(alpha.open(QIODevice::ReadOnly) ? alpha.readAll() : QByteArray(), alphaBefore[i])
                << path.toStdString() << " alpha of bitmap " << i;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no corpus file with an alpha channel opened";
}

TEST_F(EndToEnd, UnwritableDestinationKeepsWhatIsThere)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    bool open = false;
    for (const QString &path : corpusFiles("aif"))
        if ((open = run([&] { controller->openIconFile(path); })))
            break;
    ASSERT_TRUE(open);

    ASSERT_TRUE(QDir().mkpath(user("taken.aif")));
    ASSERT_TRUE(writeFile(user("taken.aif/keep.txt"), "keep"));
    ASSERT_TRUE(writeFile(user("plain"), "a file"));
    for (const QString &destination : {user("taken.aif"), user("plain/sub.aif")}) {
        EXPECT_FALSE(run([&] { controller->saveAif(destination); })) << destination.toStdString();
        EXPECT_EQ(recorder->errors.size(), 1);
        ASSERT_FALSE(recorder->panel.isEmpty());
        EXPECT_TRUE(recorder->panel.last().startsWith("Ошибка: ")) << recorder->panel.last().toStdString();
        EXPECT_FALSE(recorder->panel.join('\n').contains("сохранен"));
    }
    EXPECT_EQ(readAll(user("taken.aif/keep.txt")), QByteArray("keep"));
    EXPECT_EQ(readAll(user("plain")), QByteArray("a file"));
}

} // namespace
