// Files the editor does not open, each with the one reason the panel gives: every damaged
// multi-bitmap file of the shared corpus and made ones (refused by the whole-file check before
// anything is copied or unpacked), the hostile shapes (slots that repeat or overlap, a picture
// over the pixel limit, bitmaps over the unpack budget), and damaged icon files (Tessaro's
// reason, naming the user's file). Also the kinds that open with a note saying what they are.
#include "EndToEndFixture.h"

#include "core/language/Translation.h"

#include "MbmFile.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <functional>

using namespace pipelinetest;

namespace {

QString corpusPath(const char *sub, const char *name)
{
    return corpusFolder(sub) + "/" + name;
}

QByteArray corpusFile(const char *sub, const char *name)
{
    return readAll(corpusPath(sub, name));
}

QByteArray halfOf(const QByteArray &bytes)
{
    return bytes.left(bytes.size() / 2);
}

QByteArray fromBytes(const bmconv::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A record: its header (bitmapSize filled in) and stored data.
bmconv::Bytes record(bmconv::BitmapHeader header, const bmconv::Bytes &data)
{
    header.bitmapSize = bmconv::kHeaderSize + static_cast<std::uint32_t>(data.size());
    bmconv::Bytes out;
    bmconv::putHeader(out, header);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bmconv::BitmapHeader header(std::int32_t width, std::int32_t height, std::uint32_t bpp, bool colour, bool compressed)
{
    bmconv::BitmapHeader h;
    h.width = width;
    h.height = height;
    h.bpp = bpp;
    h.colour = colour ? 1 : 0;
    h.compression = compressed ? 1 : 0;
    return h;
}

// A file store holding `records` back to back from byte 20, whose offset table lists `offsets`
// (offsets from the start of the records; the file's own offsets are 20 more).
QByteArray fileStore(const bmconv::Bytes &records, const std::vector<std::uint32_t> &offsets)
{
    bmconv::Bytes out;
    bmconv::putU32(out, bmconv::kDirectFileStoreUid);
    bmconv::putU32(out, bmconv::kMultiBitmapUid);
    bmconv::putU32(out, 0);
    bmconv::putU32(out, bmconv::uidChecksum(bmconv::kDirectFileStoreUid, bmconv::kMultiBitmapUid, 0));
    bmconv::putU32(out, 20 + static_cast<std::uint32_t>(records.size()));
    out.insert(out.end(), records.begin(), records.end());
    bmconv::putU32(out, static_cast<std::uint32_t>(offsets.size()));
    for (std::uint32_t offset : offsets)
        bmconv::putU32(out, 20 + offset);
    return fromBytes(out);
}

// Byte runs of 128 times the same value: a 1-bpp picture of any size from a few bytes.
bmconv::Bytes runs(std::uint64_t bytes, std::uint8_t value)
{
    bmconv::Bytes data;
    for (std::uint64_t done = 0; done < bytes; done += 128)
        data.insert(data.end(), {0x7F, value});
    return data;
}

QByteArray onePicture(std::int32_t width, std::int32_t height)
{
    const std::uint64_t size = std::uint64_t(*bmconv::byteWidth(width, 1)) * std::uint64_t(height);
    return fileStore(record(header(width, height, 1, false, true), runs(size, 0xAA)), {0});
}

// Many slots, one record: each slot would become a working BMP of its own.
QByteArray repeatedSlots(std::uint32_t count)
{
    return fileStore(record(header(16, 16, 8, true, false), bmconv::Bytes(256, 0x33)),
                     std::vector<std::uint32_t>(count, 0));
}

// A second record that lies inside the first one's data; both read as bitmaps.
QByteArray overlappingRecords()
{
    bmconv::Bytes inner = record(header(4, 4, 8, true, false), bmconv::Bytes(16, 0x44));
    bmconv::Bytes outerData = inner;
    outerData.resize(256, 0x55);
    return fileStore(record(header(16, 16, 8, true, false), outerData), {0, bmconv::kHeaderSize});
}

struct RefusalCase
{
    const char *what;
    QString name;                      // the user's file
    std::function<QByteArray()> bytes; // its content
    QStringList reason;                // the panel's last lines; %1 is the file's name
    quint64 unpackBudget = pixmora::DefaultUnpackBudget;
    bool fromCorpus = false; // the bytes come from the shared corpus
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.what;
}

bool isIconFile(const QString &name)
{
    return name.endsWith(QLatin1String(".aif"));
}

// Every file under the program folder.
QStringList programFolderFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

class Refusal : public EndToEnd, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(Refusal, PanelGivesTheReasonNamingTheUsersFile)
{
    const RefusalCase c = GetParam();
    if (c.fromCorpus)
        PIXMORA_SKIP_WITHOUT_CORPUS();
    makeController(c.unpackBudget);
    const QString path = user(c.name);
    ASSERT_TRUE(writeFile(path, c.bytes()));
    const bool icon = isIconFile(c.name);
    EXPECT_FALSE(run([&] { icon ? controller->openIconFile(path) : controller->openMbmFile(path); }));
    ASSERT_EQ(recorder->ended, std::vector<bool>{false});
    QStringList expected;
    for (const QString &line : c.reason)
        expected << (line.contains(QLatin1String("%1")) ? line.arg(c.name) : line);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(" | ").toStdString();
    EXPECT_EQ(recorder->listsReady, 0);
    if (icon) {
        ASSERT_GE(recorder->panel.size(), expected.size());
        EXPECT_EQ(recorder->panel.mid(recorder->panel.size() - expected.size()), expected)
            << recorder->panel.join(" | ").toStdString();
        return;
    }
    // A multi-bitmap file is checked before anything else: no converter ran, nothing was written.
    EXPECT_EQ(recorder->panel, QStringList{"\nЗагрузка файла " + c.name} + expected)
        << recorder->panel.join(" | ").toStdString();
    EXPECT_EQ(programFolderFiles(folder.path()), QStringList());
    EXPECT_EQ(controller->stage(), pixmora::PipelineController::Stage::Idle);
}

RefusalCase fromCorpus(RefusalCase c)
{
    c.fromCorpus = true;
    return c;
}

RefusalCase damagedCorpusFile(const char *name, const char *reason)
{
    return fromCorpus(
        {name, QString::fromUtf8(name), [name] { return corpusFile("mbm", name); }, {QString::fromUtf8(reason)}});
}

INSTANTIATE_TEST_SUITE_P(
    DamagedCorpusFiles, Refusal,
    ::testing::Values(
        damagedCorpusFile("SymbianSource__oss.FCL.sf.mw.appsupport__zerosizedicon.mbm", "Ошибка: файл %1 пуст"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.mw.appsupport__tstappviewneg.mbm",
                          "Ошибка: файл %1 не является mbm файлом: это рисунок Windows BMP"),
        damagedCorpusFile("opl-dev__opl-dev__FrameIcon.mbm",
                          "Ошибка: файл %1 обрезан: он кончается на байте 202, а список картинок должен начинаться "
                          "на байте 636"),
        damagedCorpusFile("opl-dev__opl-dev__lots.mbm",
                          "Ошибка: файл %1 обрезан: он кончается на байте 12469, после 111 из 200 смещений картинок"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__01_totalstramsize_.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «размер записи»: "
                          "0xFFFFFFFF"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__02_headersize.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «размер заголовка»: "
                          "0xFFFFFFFF вместо 40"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__03_width_.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «ширина»: -1"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__04_height_.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «высота»: -1"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__05_bitsperpixel.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «бит на пиксель»: "
                          "0xFFFFFFFF"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__bad_bmpsize.mbm",
                          "Ошибка: файл %1 не открыт: картинка 0 размером 131328 x 32772 больше 67108864 пикселей, "
                          "которые открывает редактор"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__bad_colormode.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «признак цвета»: "
                          "0xFFFFFFFF"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__bad_compression.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «сжатие»: 0xFFFFFFFF "
                          "вместо 1"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__bad_paletteentries.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «число цветов палитры»: 1"),
        damagedCorpusFile("SymbianSource__oss.FCL.sf.os.graphics__zerosizeram.mbm",
                          "Ошибка: файл %1 повреждён: в заголовке картинки 0 неверное поле «ширина»: 0")));

const QString odd = QStringLiteral("odd.mbm");
const QString oddIcon = QStringLiteral("odd.aif");

INSTANTIATE_TEST_SUITE_P(
    MadeFiles, Refusal,
    ::testing::Values(
        fromCorpus(RefusalCase{
            "damaged mbm",
            odd,
            [] { return halfOf(corpusFile("mbm", "inseven__opolua__color.mbm")); },
            {"Ошибка: файл %1 обрезан: он кончается на байте 1252, а список картинок должен начинаться на "
             "байте 2484"}}),
        fromCorpus(RefusalCase{
            "damaged ROM image",
            odd,
            [] { return corpusFile("mbm", "SymbianSource__oss.FCL.sf.os.graphics__rc_rom8.mbm").left(1000); },
            {"Ошибка: файл %1 обрезан: он кончается на байте 1000, внутри данных картинки 0"}}),
        RefusalCase{
            "plain text as mbm", odd, [] { return PlainText; }, {"Ошибка: файл %1 не является mbm файлом: это текст"}},
        fromCorpus(RefusalCase{"an icon file opened as mbm",
                               odd,
                               [] { return corpusFile("aif", "deepakprabhakara__ripplevault__ripplevault.aif"); },
                               {"Ошибка: файл %1 не является mbm файлом: это файл иконки (.aif)"}}),
        RefusalCase{"plain text as icon",
                    oddIcon,
                    [] { return PlainText; },
                    {"Aif файл повреждён или не поддерживается !!!",
                     "\"%1\": неверные идентификаторы файла: идентификаторы, смещение 0",
                     "Ошибка: Tessaro завершился с кодом 3"}},
        fromCorpus(RefusalCase{
            "damaged icon",
            oddIcon,
            [] { return halfOf(corpusFile("aif", "deepakprabhakara__ripplevault__ripplevault.aif")); },
            {"Aif файл повреждён или не поддерживается !!!",
             "\"%1\": смещение или размер за пределами файла: смещение корневого потока, смещение 16",
             "Ошибка: Tessaro завершился с кодом 3"}})));

// The hostile shapes, small: what matters is that nothing is unpacked from them.
INSTANTIATE_TEST_SUITE_P(
    HostileShapes, Refusal,
    ::testing::Values(
        RefusalCase{"many slots naming one record",
                    odd,
                    [] { return repeatedSlots(64); },
                    {"Ошибка: файл %1 не открыт: картинки 0 и 1 указывают на одну и ту же запись файла, и распаковка "
                     "повторила бы её"}},
        RefusalCase{"a record inside another",
                    odd,
                    [] { return overlappingRecords(); },
                    {"Ошибка: файл %1 не открыт: записи картинок 0 и 1 перекрываются в файле"}},
        RefusalCase{"a picture just over the pixel limit",
                    odd,
                    [] { return onePicture(8193, 8192); },
                    {"Ошибка: файл %1 не открыт: картинка 0 размером 8193 x 8192 больше 67108864 пикселей, которые "
                     "открывает редактор"}},
        // 1024 x 1024 at 24 bits: 3 MB of working BMP.
        RefusalCase{"bitmaps over the unpack budget",
                    odd,
                    [] { return onePicture(1024, 1024); },
                    {"Ошибка: файл %1 не открыт: его картинки заняли бы при распаковке 3 МБ, а допускается не больше "
                     "1 МБ"},
                    quint64(1) << 20}));

// The refusals are in the editor's language.
TEST_F(EndToEnd, RefusalsAreInEnglishWhenTheEditorIs)
{
    const QString path = user("nothing.mbm");
    ASSERT_TRUE(writeFile(path, QByteArray()));
    ASSERT_TRUE(pixmora::Translation::use(pixmora::Language::English));
    EXPECT_FALSE(run([&] { controller->openMbmFile(path); }));
    pixmora::Translation::use(pixmora::Language::Russian);
    ASSERT_FALSE(recorder->panel.isEmpty());
    EXPECT_EQ(recorder->panel.last(), QStringLiteral("Error: nothing.mbm is empty"));
}

// The same bitmap that the small budget refuses opens under the editor's own.
TEST_F(EndToEnd, TheBudgetIsWhatRefusesAStoreThatOpensUnderALargerOne)
{
    const QString path = user("big.mbm");
    ASSERT_TRUE(writeFile(path, onePicture(1024, 1024)));
    ASSERT_TRUE(run([&] { controller->openMbmFile(path); })) << recorder->panel.join(" | ").toStdString();
    ASSERT_EQ(recorder->listLines.size(), 1);
    EXPECT_EQ(QImage(folder.pictureTempFile(0)).size(), QSize(1024, 1024));
    EXPECT_EQ(pixmora::checkMultiBitmapFile(path, "big.mbm", 3 * 1024 * 1024 + 54).refusal, QString());
    EXPECT_NE(pixmora::checkMultiBitmapFile(path, "big.mbm", 3 * 1024 * 1024 + 53).refusal, QString());
}

// Exported multi-bitmap files (second UID 0x1000008A) and ROM images open; the panel says what they
// are and that a save writes an ordinary multi-bitmap file.
TEST_F(EndToEnd, ExportedFilesAndRomImagesOpenAndSayWhatTheyAre)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const struct
    {
        const char *file;
        const char *note;
        const char *firstLine;
    } cases[] = {
        {"inseven__opolua__border-grey.mbm",
         "%1 — экспортированный mbm файл (второй UID 0x1000008A); он сохраняется как обычный mbm файл",
         "^0 Bitmap  640 x 240 +2 Bpp +Monochrome$"},
        {"inseven__opolua__border-white.mbm",
         "%1 — экспортированный mbm файл (второй UID 0x1000008A); он сохраняется как обычный mbm файл",
         "^0 Bitmap  640 x 240 +2 Bpp +Monochrome$"},
        {"SymbianSource__oss.FCL.sf.os.graphics__rc_rom8.mbm", "%1 — ROM-образ; он сохраняется как обычный mbm файл",
         "^0 Bitmap  \\d+ x \\d+ +8 Bpp +"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = corpusPath("mbm", c.file);
        ASSERT_TRUE(QFileInfo(path).isFile());
        ASSERT_TRUE(run([&] { controller->openMbmFile(path); })) << recorder->panel.join(" | ").toStdString();
        ASSERT_GE(recorder->panel.size(), 2);
        EXPECT_EQ(recorder->panel[1], QString::fromUtf8(c.note).arg(QString::fromUtf8(c.file)));
        ASSERT_FALSE(recorder->listLines.isEmpty());
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.firstLine)).match(recorder->listLines[0]).hasMatch())
            << recorder->listLines[0].toStdString();
        EXPECT_FALSE(QImage(folder.pictureTempFile(0)).isNull());
    }
}

} // namespace
