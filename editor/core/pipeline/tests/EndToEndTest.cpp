// The open and save roads with the real Tessaro and bmconv, on the shared corpus.
#include "PipelineTestSupport.h"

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

struct Header
{
    quint32 width, height, bpp, colourFlag;
};

quint32 word(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// The bitmap headers of a multi-bitmap file store, read straight from its bytes.
bool readHeaders(const QByteArray &mbm, std::vector<Header> *headers)
{
    if (mbm.size() < 20 || word(mbm, 0) != 0x10000037u || word(mbm, 4) != 0x10000042u)
        return false;
    const quint64 trailer = word(mbm, 16);
    if (trailer + 4 > quint64(mbm.size()))
        return false;
    const quint64 count = word(mbm, trailer);
    if (trailer + 4 + 4 * count > quint64(mbm.size()))
        return false;
    headers->clear();
    for (quint64 i = 0; i < count; ++i) {
        const quint64 at = word(mbm, trailer + 4 + 4 * i);
        if (at + 40 > quint64(mbm.size()))
            return false;
        headers->push_back({word(mbm, at + 8), word(mbm, at + 12), word(mbm, at + 24), word(mbm, at + 28)});
    }
    return true;
}

QString binDir()
{
    return qEnvironmentVariable("PIXMORA_BIN_DIR");
}

// Runs a converter by hand in a folder; true when it exits 0.
bool runTool(const QString &folder, const QString &program, const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(binDir() + "/" + program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode() == 0;
}

// The multi-bitmap file a corpus file stands for, when bmconv can read it (an icon file is
// extracted by hand with Tessaro first).
bool readableMultiBitmap(const QString &path, QByteArray *mbm)
{
    QTemporaryDir scratch;
    const bool icon = path.endsWith(".aif", Qt::CaseInsensitive);
    if (!QFile::copy(path, scratch.filePath(icon ? "X.aif" : "X.mbm")))
        return false;
    if (icon && !runTool(scratch.path(), "Tessaro", {"-iX", "-sX"}))
        return false;
    QByteArray listing;
    if (!runTool(scratch.path(), "bmconv", {"/v", "X.mbm"}, &listing) || !listing.contains("is a File store containing"))
        return false;
    *mbm = readAll(scratch.filePath("X.mbm"));
    return true;
}

QStringList corpusFiles(const QString &sub)
{
    const QString folder = qEnvironmentVariable("PIXMORA_SHARED_DIR") + "/corpus/" + sub;
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << folder + "/" + name;
    return files;
}

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        for (const char *program : {"Tessaro", "bmconv"})
            if (!QFileInfo(binDir() + "/" + program).isExecutable())
                GTEST_SKIP() << program << " is not built in " << binDir().toStdString();
        ASSERT_TRUE(QDir().mkpath(user("")));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        controller = std::make_unique<PipelineController>(folder, table);
        controller->setProgramLookupFolder(binDir());
        recorder = std::make_unique<Recorder>();
        recorder->attach(*controller);
    }

    QString user(const QString &name) const { return dir.filePath("user/" + name); }

    // Starts an operation and waits for its job to end; the recorder holds only this job.
    bool run(const std::function<void()> &operation)
    {
        *recorder = Recorder(); // its connections stay
        operation();
        return runUntil([this] { return !recorder->ended.empty(); }, 60000) && recorder->ended.front();
    }

    std::vector<QImage> pictures() const
    {
        std::vector<QImage> images;
        for (int i = 0; i < table.count(); ++i)
            images.push_back(QImage(folder.pictureTempFile(i)).convertToFormat(QImage::Format_RGB32));
        return images;
    }

    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    std::unique_ptr<PipelineController> controller;
    std::unique_ptr<Recorder> recorder;
};

void expectLinesMatch(const QStringList &lines, const std::vector<Header> &headers, const QString &file)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d+) Bitmap  (\\d+) x (\\d+) +(\\d+) Bpp +(.*)$"));
    ASSERT_EQ(lines.size(), qsizetype(headers.size())) << file.toStdString();
    for (size_t i = 0; i < headers.size(); ++i) {
        const QRegularExpressionMatch m = shape.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1).toUInt(), i);
        EXPECT_EQ(m.captured(2).toUInt(), headers[i].width) << file.toStdString() << " bitmap " << i;
        EXPECT_EQ(m.captured(3).toUInt(), headers[i].height) << file.toStdString() << " bitmap " << i;
        EXPECT_EQ(m.captured(4).toUInt(), headers[i].bpp) << file.toStdString() << " bitmap " << i;
        if (headers[i].colourFlag == 0) {
            EXPECT_EQ(m.captured(5), QStringLiteral("Monochrome"));
        } else if (headers[i].colourFlag == 1) {
            EXPECT_EQ(m.captured(5), QStringLiteral("Colour"));
        }
    }
}

TEST_F(EndToEnd, EveryReadableCorpusFileOpensWithOneLinePerBitmap)
{
    for (const char *kind : {"aif", "mbm"}) {
        const bool icon = QLatin1String(kind) == QLatin1String("aif");
        int opened = 0, refused = 0;
        for (const QString &path : corpusFiles(QLatin1String(kind))) {
            const std::string file = path.toStdString();
            if (!run([&] { icon ? controller->openIconFile(path) : controller->openMbmFile(path); })) {
                // Only a file the converters cannot read may fail, and it must say so.
                QByteArray unused;
                EXPECT_FALSE(readableMultiBitmap(path, &unused)) << file << ": " << recorder->panel.join(" | ").toStdString();
                ASSERT_FALSE(recorder->panel.isEmpty());
                EXPECT_TRUE(recorder->panel.last().startsWith("Ошибка: ")) << file;
                EXPECT_FALSE(controller->timer1()->isActive());
                ++refused;
                continue;
            }
            // What the listed multi-bitmap holds: the chosen file itself, or what was extracted from the icon file.
            std::vector<Header> headers;
            ASSERT_TRUE(readHeaders(icon ? readAll(folder.file("Temp.mbm")) : readAll(path), &headers)) << file;
            const QString name = QFileInfo(path).fileName();
            QStringList expected{"\nЗагрузка файла " + name};
            if (icon)
                expected << "Запуск Tessaro.exe" << "Mbm файл создан";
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

// Pixels equal, except where the converter's documented colour replacements apply.
bool samePixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y) & 0xFFFFFF, q = b.pixel(x, y) & 0xFFFFFF;
            if (p != q && !(p == 0x808080 && q == 0x7F7F7F) && !(p == 0xC0C0C0 && q == 0xBBBBBB))
                return false;
        }
    return true;
}

TEST_F(EndToEnd, SavedFilesOpenWithTheSameBitmaps)
{
    int checked = 0;
    for (const QString &path : corpusFiles("aif")) {
        if (!run([&] { controller->openIconFile(path); }) || table.count() == 0)
            continue; // files the converters refuse are the first test's business
        const QStringList lines = recorder->listLines;
        const std::vector<QImage> before = pictures();

        ASSERT_TRUE(run([&] { controller->saveAif(user("again.aif")); }))
            << path.toStdString() << ": " << recorder->panel.join(" | ").toStdString();
        EXPECT_EQ(recorder->panel, QStringList({"\nСохраняю файл again.aif", "Запуск bmconv.exe", "Запаковка mbm файла",
                                                "Запаковка mbm завершена", "Запуск Tessaro.exe",
                                                "Файл again.aif сохранен"}));
        ASSERT_TRUE(run([&] { controller->saveMbm(user("again")); })) << path.toStdString();
        EXPECT_EQ(recorder->panel, QStringList({"\nСохраняю файл again.mbm", "Запуск bmconv.exe", "Запаковка mbm файла",
                                                "Запаковка mbm завершена", "again.mbm сохранен"}));

        for (const QString &saved : {user("again.aif"), user("again.mbm")}) {
            const bool icon = saved.endsWith(".aif");
            ASSERT_TRUE(run([&] { icon ? controller->openIconFile(saved) : controller->openMbmFile(saved); }))
                << path.toStdString() << " saved as " << saved.toStdString();
            EXPECT_EQ(recorder->listLines, lines) << path.toStdString();
            const std::vector<QImage> after = pictures();
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_TRUE(samePixels(before[i], after[i])) << path.toStdString() << " bitmap " << i << " via " << saved.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Bitmaps with an alpha channel come back with their alpha: unpacking writes "<i>-alpha.bmp" beside
// each picture and saving packs both again.
TEST_F(EndToEnd, AlphaBitmapsSurviveSavingAsMultiBitmap)
{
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
            QFile alpha(folder.file(QStringLiteral("PictureTemp\\%1-alpha.bmp").arg(i)));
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
            QFile alpha(folder.file(QStringLiteral("PictureTemp\\%1-alpha.bmp").arg(i)));
            EXPECT_EQ(alpha.open(QIODevice::ReadOnly) ? alpha.readAll() : QByteArray(), alphaBefore[i])
                << path.toStdString() << " alpha of bitmap " << i;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no corpus file with an alpha channel opened";
}

TEST_F(EndToEnd, UnwritableDestinationKeepsWhatIsThere)
{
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
