// Saving what was opened, with the real Tessaro and bmconv on the shared corpus: every bitmap
// left alone comes back as its original record, byte for byte.
#include "PipelineTestSupport.h"

#include "multibitmap/StoreRecords.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <memory>
#include <optional>

using namespace pipelinetest;
using pixmora::PipelineController;

namespace {

// The records of a multi-bitmap file in file-store form (a ROM image's rebuilt from its header
// fields and pixel data); nullopt when the file is no readable store.
std::optional<std::vector<tessaro::Bytes>> storeRecords(const QByteArray &mbm)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(mbm.constData());
    auto records = tessaro::readStoreRecords(tessaro::ByteSpan(bytes, size_t(mbm.size())));
    if (!records)
        return std::nullopt;
    return std::move(records).value();
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

class LosslessSave : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        PIXMORA_SKIP_WITHOUT_CORPUS();
        for (const char *program : {"Tessaro", "bmconv"})
            if (!QFileInfo(binDir() + "/" + program).isExecutable())
                GTEST_SKIP() << program << " is not built in " << binDir().toStdString();
        ASSERT_TRUE(QDir().mkpath(user("")));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        controller = std::make_unique<PipelineController>(folder, table, reporter);
        controller->setProgramLookupFolder(binDir());
        recorder.attach(*controller);
    }

    QString user(const QString &name) const { return dir.filePath("user/" + name); }

    bool run(const std::function<void()> &operation)
    {
        recorder = Recorder(); // its connections stay
        operation();
        return runUntil([this] { return !recorder.ended.empty(); }, 60000) && recorder.ended.front();
    }

    // Opens a corpus file by its kind; false when the converters refuse it or it holds nothing.
    bool open(const QString &path)
    {
        const bool icon = path.endsWith(".aif", Qt::CaseInsensitive);
        return run([&] { icon ? controller->openIconFile(path) : controller->openMbmFile(path); }) && table.count() > 0;
    }

    std::string panel() const { return recorder.panel.join(" | ").toStdString(); }

    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    pixmora::Reporter reporter;
    std::unique_ptr<PipelineController> controller;
    Recorder recorder;
};

void reportRefused(const char *kind, int opened, const QStringList &refused)
{
    std::cout << kind << ": " << opened << " opened and saved, " << refused.size() << " refused on opening"
              << (refused.isEmpty() ? "" : ": ") << refused.join(", ").toStdString() << "\n";
}

TEST_F(LosslessSave, UnchangedIconFilesComeBackByteForByte)
{
    int opened = 0;
    QStringList refused;
    for (const QString &path : corpusFiles("aif")) {
        if (!open(path)) {
            refused << fileName(path);
            continue;
        }
        const auto extracted = storeRecords(readAll(folder.file("Temp.mbm")));
        ASSERT_TRUE(extracted) << path.toStdString();

        ASSERT_TRUE(run([&] { controller->saveAif(user("same.aif")); })) << path.toStdString() << ": " << panel();
        EXPECT_EQ(readAll(user("same.aif")), readAll(path)) << path.toStdString();

        ASSERT_TRUE(run([&] { controller->saveMbm(user("same")); })) << path.toStdString() << ": " << panel();
        EXPECT_EQ(storeRecords(readAll(user("same.mbm"))), extracted) << path.toStdString();
        ++opened;
    }
    reportRefused("icon files", opened, refused);
    EXPECT_GT(opened, 0);
}

TEST_F(LosslessSave, UnchangedMultiBitmapFilesKeepEveryRecord)
{
    int opened = 0;
    QStringList refused;
    for (const QString &path : corpusFiles("mbm")) {
        if (!open(path)) {
            refused << fileName(path);
            continue;
        }
        const QByteArray bytes = readAll(path);
        const auto original = storeRecords(bytes);
        // bmconv reads exported files (second UID 0x1000008A); Tessaro, which keeps the records
        // on a save, does not yet: such a file counts as refused here, as it did at the open.
        if (!original && bytes.size() >= 8 && bytes.mid(4, 4) == QByteArray("\x8A\x00\x00\x10", 4)) {
            refused << fileName(path);
            continue;
        }
        ASSERT_TRUE(original) << path.toStdString() << " opened but its records cannot be read";
        ASSERT_TRUE(run([&] { controller->saveMbm(user("same")); })) << path.toStdString() << ": " << panel();
        const auto saved = storeRecords(readAll(user("same.mbm")));
        ASSERT_TRUE(saved) << path.toStdString();
        EXPECT_EQ(saved, original) << path.toStdString();
        ++opened;
    }
    reportRefused("multi-bitmap files", opened, refused);
    EXPECT_GT(opened, 0);
}

// Another depth for the first bitmap: its record is packed anew, every other one stays.
TEST_F(LosslessSave, ADepthChangeRewritesOnlyThatRecord)
{
    int checked = 0;
    for (const QString &path : corpusFiles("aif")) {
        if (!open(path) || table.count() < 2)
            continue;
        const auto extracted = storeRecords(readAll(folder.file("Temp.mbm")));
        ASSERT_TRUE(extracted) << path.toStdString();
        pixmora::BitmapInfo &first = table.row(0);
        first.kind = pixmora::ColourKind::Colour;
        first.bitsPerPixel = first.bitsPerPixel == 8 ? 4 : 8;
        table.markChanged(0);

        ASSERT_TRUE(run([&] { controller->saveMbm(user("deeper")); })) << path.toStdString() << ": " << panel();
        const auto saved = storeRecords(readAll(user("deeper.mbm")));
        ASSERT_TRUE(saved) << path.toStdString();
        ASSERT_EQ(saved->size(), extracted->size()) << path.toStdString();
        EXPECT_NE(saved->front(), extracted->front()) << path.toStdString();
        // The depth field of the new record is the one asked for.
        EXPECT_EQ(tessaro::readU32(saved->front(), 24), std::uint32_t(first.bitsPerPixel)) << path.toStdString();
        for (size_t i = 1; i < saved->size(); ++i)
            EXPECT_EQ((*saved)[i], (*extracted)[i]) << path.toStdString() << " bitmap " << i;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Files exported by OPL (second identifier 0x1000008A) open, save unchanged with their record
// kept, and save with another depth; what is saved is an ordinary file store that bmconv lists.
TEST_F(LosslessSave, ExportedFilesSaveAsOrdinaryFileStores)
{
    const QByteArray exportedUid2("\x8A\x00\x00\x10", 4), ordinaryUid2("\x42\x00\x00\x10", 4);
    int checked = 0;
    for (const QString &path : corpusFiles("mbm")) {
        const QByteArray bytes = readAll(path);
        if (bytes.mid(4, 4) != exportedUid2)
            continue;
        const auto original = storeRecords(bytes);
        ASSERT_TRUE(original) << path.toStdString();
        ASSERT_TRUE(open(path)) << path.toStdString() << ": " << panel();
        ASSERT_EQ(table.count(), int(original->size())) << path.toStdString();

        ASSERT_TRUE(run([&] { controller->saveMbm(user("same")); })) << path.toStdString() << ": " << panel();
        const QByteArray same = readAll(user("same.mbm"));
        EXPECT_EQ(storeRecords(same), original) << path.toStdString();

        pixmora::BitmapInfo &first = table.row(0);
        const int depth = first.bitsPerPixel == 4 ? 8 : 4;
        first.bitsPerPixel = depth;
        table.markChanged(0);
        ASSERT_TRUE(run([&] { controller->saveMbm(user("deeper")); })) << path.toStdString() << ": " << panel();
        const QByteArray deeper = readAll(user("deeper.mbm"));
        const auto saved = storeRecords(deeper);
        ASSERT_TRUE(saved) << path.toStdString();
        ASSERT_EQ(saved->size(), original->size());
        EXPECT_EQ(tessaro::readU32(saved->front(), 24), std::uint32_t(depth)) << path.toStdString();

        for (const QByteArray &written : {same, deeper}) {
            ASSERT_GE(written.size(), 8);
            EXPECT_EQ(written.mid(4, 4), ordinaryUid2) << path.toStdString();
        }
        QProcess bmconv;
        bmconv.start(binDir() + "/bmconv", {"-v", user("deeper.mbm")});
        ASSERT_TRUE(bmconv.waitForFinished(60000));
        const QByteArray listing = bmconv.readAllStandardOutput();
        EXPECT_EQ(bmconv.exitCode(), 0) << listing.toStdString();
        EXPECT_TRUE(listing.contains("is a File store containing " + QByteArray::number(qsizetype(saved->size()))))
            << listing.toStdString();
        EXPECT_TRUE(listing.contains("\n" + QByteArray::number(depth) + " Bpp ")) << listing.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no exported file in the corpus";
}

// A failed open leaves no row that could be taken from the working copy of the file before.
TEST_F(LosslessSave, AFailedOpenLeavesEveryRowToBePackedAnew)
{
    const QStringList icons = corpusFiles("aif");
    auto good = std::find_if(icons.begin(), icons.end(), [&](const QString &path) { return open(path); });
    ASSERT_NE(good, icons.end());
    ASSERT_TRUE(writeFile(user("broken.mbm"), "not a multi-bitmap file"));
    EXPECT_FALSE(run([&] { controller->openMbmFile(user("broken.mbm")); }));
    for (int i = 0; i < table.count(); ++i)
        EXPECT_TRUE(table.isChanged(i)) << "bitmap " << i;
}

} // namespace
