#include "PipelineTestSupport.h"

#include "core/pipeline/CommandLauncher.h"
#include "core/pipeline/CommandLine.h"
#include "core/pipeline/ListingParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

using namespace pipelinetest;
using pixmora::CommandResult;
using pixmora::PipelineController;
using Stage = pixmora::PipelineController::Stage;

namespace {

const QString ListCommand = QStringLiteral("bmconv /v temp.mbm > InfoMbmFiles.txt");
const QString UnpackCommand = QStringLiteral("bmconv.exe UnpackMbm.txt");
const QString ExtractCommand = QStringLiteral("Tessaro.exe -iTemp -sTemp");
const QString PackCommand = QStringLiteral("bmconv bmplistpac.txt");
const QString BuildCommand = QStringLiteral("Tessaro.exe -iTemp -lNew -oNewAif");

const QByteArray TwoBitmapListing = "temp.mbm is a File store containing 2 bitmaps\n\n"
                                    "Bitmap 1 information:\nPixel size 42 x 29\nTwips size 0 x 0\n24 Bpp Colour\nNo compression\n\n"
                                    "Bitmap 2 information:\nPixel size 42 x 29\nTwips size 0 x 0\n1 Bpp Monochrome\nNo compression\n\n";

// Stands in for Tessaro and bmconv: records what is started, does the command's effect on the
// files and reports its end from the event loop, unless told to leave that to the test.
class FakeLauncher final : public pixmora::CommandLauncher
{
public:
    struct Started
    {
        quint64 token;
        QString text;
    };
    std::vector<Started> started;
    int abandoned = 0;
    bool followsExit = true;
    bool autoFinish = true;
    std::map<QString, std::function<void()>> effects;
    std::map<QString, CommandResult> results;

    void start(quint64 token, const QString &text) override
    {
        started.push_back({token, text});
        if (!autoFinish)
            return;
        QTimer::singleShot(0, this, [this, token, text] {
            if (const auto e = effects.find(text); e != effects.end())
                e->second();
            CommandResult result;
            if (const auto r = results.find(text); r != results.end())
                result = r->second;
            result.program = pixmora::parseCommandText(text).program;
            emit finished(token, result);
        });
    }
    void abandonAll() override { ++abandoned; }
    bool reportsExit() const override { return followsExit; }

    QStringList texts() const
    {
        QStringList t;
        for (const Started &s : started)
            t << s.text;
        return t;
    }
};

class Pipeline : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        ASSERT_TRUE(QDir().mkpath(user("")));
        launcher = new FakeLauncher;
        controller.setLauncher(launcher);
        recorder.attach(controller);
        // What the converters would write.
        launcher->effects[ExtractCommand] = [this] { writeFile(work("Temp.mbm"), QByteArray(300, 'm')); };
        launcher->effects[ListCommand] = [this] { writeFile(work("InfoMbmFiles.txt"), listing); };
        launcher->effects[UnpackCommand] = [this] {
            unpackFile = readAll(work("UnpackMbm.txt"));
            for (int i = 0; i < table.count(); ++i)
                writeFile(folder.pictureTempFile(i), "BM");
        };
        launcher->effects[PackCommand] = [this] {
            packFile = readAll(work("bmplistpac.txt"));
            writeFile(work("New.mbm"), QByteArray(200, 'p'));
        };
        launcher->effects[BuildCommand] = [this] { writeFile(work("NewAif.aif"), QByteArray(500, 'a')); };
    }

    QString work(const QString &name) const { return folder.file(name); }
    QString user(const QString &name) const { return dir.filePath("user/" + name); }
    bool waitForEnd() { return runUntil([this] { return !recorder.ended.empty(); }, 5000); }

    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    PipelineController controller{folder, table};
    FakeLauncher *launcher = nullptr;
    Recorder recorder;
    QByteArray listing = TwoBitmapListing;
    QByteArray unpackFile, packFile;
};

TEST_F(Pipeline, IconOpenExtractsListsUnpacksAndFillsTheList)
{
    ASSERT_TRUE(writeFile(user("My Icon.aif"), "icon file"));
    ASSERT_TRUE(writeFile(work("Temp.mbm"), "stale"));
    controller.openIconFile(user("My Icon.aif"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel, QStringList({"\nЗагрузка файла My Icon.aif", "Запуск Tessaro.exe", "Mbm файл создан",
                                           "Запуск bmconv.exe", "Распаковка mbm файла", "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand, ListCommand, UnpackCommand}));
    EXPECT_EQ(unpackFile, QByteArray("/u temp.mbm\r\nPictureTemp\\0.bmp\r\nPictureTemp\\1.bmp\r\n"));
    EXPECT_EQ(recorder.listLines, QStringList({"0 Bitmap  42 x 29      24 Bpp   Colour",
                                               "1 Bitmap  42 x 29      1 Bpp     Monochrome"}));
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(recorder.listCleared, 1);
    EXPECT_GE(recorder.picturesCleared, 1);
    EXPECT_TRUE(recorder.errors.isEmpty());
    EXPECT_TRUE(controller.iconFileOpen());
    EXPECT_EQ(readAll(work("Temp.aif")), QByteArray("icon file"));
    // The working files of the finished stages are gone; the pictures stay.
    for (const char *gone : {"InfoMbmFiles.txt", "PictureTemp/InfoMbmFiles.txt", "UnpackMbm.txt"})
        EXPECT_FALSE(QFileInfo::exists(work(gone))) << gone;
    EXPECT_TRUE(QFileInfo::exists(folder.pictureTempFile(1)));
    EXPECT_FALSE(controller.timer1()->isActive());
    EXPECT_EQ(controller.stage(), Stage::Idle);
}

TEST_F(Pipeline, MbmOpenRebuildsPictureTempAndUsesTheCorrectedPalette)
{
    ASSERT_TRUE(QDir().mkpath(work("PictureTemp/old")));
    ASSERT_TRUE(writeFile(work("PictureTemp/7.bmp"), "old picture"));
    ASSERT_TRUE(writeFile(user("icons.mbm"), "mbm file"));
    controller.setCorrectedPalette(true);
    controller.openMbmFile(user("icons.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.panel, QStringList({"\nЗагрузка файла icons.mbm", "Запуск bmconv.exe", "Распаковка mbm файла",
                                           "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand, UnpackCommand}));
    EXPECT_TRUE(unpackFile.startsWith("/u /pvintra.pal temp.mbm\r\n"));
    EXPECT_EQ(readAll(work("Temp.mbm")), QByteArray("mbm file"));
    EXPECT_FALSE(QFileInfo::exists(work("PictureTemp/7.bmp")));
    EXPECT_FALSE(QFileInfo::exists(work("PictureTemp/old")));
    EXPECT_FALSE(controller.iconFileOpen());
}

TEST_F(Pipeline, MissingChosenFileDoesNothing)
{
    controller.openIconFile(user("nosuch.aif"));
    controller.openMbmFile(user("nosuch.mbm"));
    EXPECT_TRUE(recorder.panel.isEmpty());
    EXPECT_TRUE(launcher->started.empty());
}

TEST_F(Pipeline, MbmSaveOverwritesTheDestination)
{
    table.setCount(2);
    table.row(0) = {QSize(42, 29), 24, pixmora::ColourKind::Colour};
    table.row(1) = {QSize(42, 29), 1, pixmora::ColourKind::Monochrome};
    ASSERT_TRUE(writeFile(user("out.mbm"), "older file"));
    controller.saveMbm(user("out.MBM"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel, QStringList({"\nСохраняю файл out.mbm", "Запуск bmconv.exe", "Запаковка mbm файла",
                                           "Запаковка mbm завершена", "out.mbm сохранен"}));
    EXPECT_EQ(packFile, QByteArray("New.mbm\r\n/c24PictureTemp\\0.bmp\r\n/1PictureTemp\\1.bmp\r\n"));
    EXPECT_EQ(readAll(user("out.mbm")), QByteArray(200, 'p'));
    EXPECT_FALSE(QFileInfo::exists(work("New.mbm")));
    EXPECT_FALSE(QFileInfo::exists(work("bmplistpac.txt")));
    EXPECT_FALSE(controller.timer1()->isActive());
}

TEST_F(Pipeline, IconSaveBuildsFromTheOpenIconFile)
{
    table.setCount(1);
    table.row(0) = {QSize(42, 29), 24, pixmora::ColourKind::Colour};
    controller.saveAif(user("pic.aif"));
    EXPECT_TRUE(recorder.panel.isEmpty()) << "no icon file open: nothing happens";
    EXPECT_TRUE(launcher->started.empty());

    ASSERT_TRUE(writeFile(work("Temp.aif"), "frame"));
    controller.saveAif(user("pic.mbm")); // written as pic.aif
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel, QStringList({"\nСохраняю файл pic.aif", "Запуск bmconv.exe", "Запаковка mbm файла",
                                           "Запаковка mbm завершена", "Запуск Tessaro.exe", "Файл pic.aif сохранен"}));
    EXPECT_EQ(launcher->texts(), QStringList({PackCommand, BuildCommand}));
    EXPECT_EQ(readAll(user("pic.aif")), QByteArray(500, 'a'));
    EXPECT_FALSE(QFileInfo::exists(user("pic.mbm")));
    for (const char *gone : {"New.mbm", "NewAif.aif", "bmplistpac.txt"})
        EXPECT_FALSE(QFileInfo::exists(work(gone))) << gone;
    EXPECT_TRUE(controller.iconFileOpen());
}

TEST_F(Pipeline, UnwritableDestinationIsReportedAndNothingIsDamaged)
{
    table.setCount(1);
    table.row(0) = {QSize(42, 29), 24, pixmora::ColourKind::Colour};
    ASSERT_TRUE(QDir().mkpath(user("blocked.mbm")));
    ASSERT_TRUE(writeFile(user("blocked.mbm/inside.txt"), "keep"));
    controller.saveMbm(user("blocked.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    EXPECT_EQ(recorder.errors.size(), 1);
    EXPECT_TRUE(recorder.panel.last().startsWith("Ошибка: Не удалось сохранить файл blocked.mbm")) << recorder.panel.last().toStdString();
    for (const QString &line : recorder.panel)
        EXPECT_FALSE(line.contains("сохранен")) << line.toStdString();
    EXPECT_EQ(readAll(user("blocked.mbm/inside.txt")), QByteArray("keep"));
    EXPECT_FALSE(controller.timer1()->isActive());
}

struct FailureCase
{
    const char *what;
    CommandResult result;
    bool writesListing;
    const char *line;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.what;
}

class FailingListing : public Pipeline, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(FailingListing, EndsTheJobWithAPanelLine)
{
    const FailureCase c = GetParam();
    launcher->results[ListCommand] = c.result;
    if (!c.writesListing)
        launcher->effects.erase(ListCommand);
    ASSERT_TRUE(writeFile(user("a.mbm"), "mbm"));
    controller.openMbmFile(user("a.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    EXPECT_EQ(recorder.panel.last(), QString::fromUtf8(c.line));
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand})) << "nothing starts after a failure";
    EXPECT_FALSE(controller.timer1()->isActive());
    EXPECT_EQ(controller.stage(), Stage::Idle);
    EXPECT_EQ(recorder.listsReady, 0);
}

CommandResult resultOf(CommandResult::Status status, int exitCode = 0, const char *message = "")
{
    CommandResult r;
    r.status = status;
    r.exitCode = exitCode;
    r.message = QString::fromUtf8(message);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingListing,
    ::testing::Values(
        FailureCase{"not found", resultOf(CommandResult::Status::FailedToStart, 0, "программа не найдена"), false,
                    "Ошибка: не удалось запустить bmconv: программа не найдена"},
        FailureCase{"crash", resultOf(CommandResult::Status::Crashed), true, "Ошибка: bmconv завершился аварийно"},
        FailureCase{"error exit with output", resultOf(CommandResult::Status::ExitedWithError, 3, "File does not exist"), true,
                    "Ошибка: bmconv завершился с кодом 3: File does not exist"},
        FailureCase{"success without output", resultOf(CommandResult::Status::Succeeded), false,
                    "Ошибка: bmconv не создал файл InfoMbmFiles.txt"}));

TEST_F(Pipeline, ListingThatCannotBeReadIsReportedAndKept)
{
    table.setCount(5);
    listing = "temp.mbm is a ROM image containing 2 bitmaps\n";
    ASSERT_TRUE(writeFile(user("a.mbm"), "mbm"));
    controller.openMbmFile(user("a.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    EXPECT_EQ(recorder.errors.size(), 1);
    EXPECT_EQ(recorder.panel.last(), QStringLiteral("Ошибка: не удалось прочитать список картинок bmconv"));
    EXPECT_EQ(table.count(), 5);
    EXPECT_EQ(readAll(work("PictureTemp/InfoMbmFiles.txt")), listing);
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand}));
    EXPECT_FALSE(controller.timer1()->isActive());
}

TEST_F(Pipeline, ListingOfNoBitmapsEndsWithAnEmptyList)
{
    listing = "temp.mbm is a File store containing 0 bitmaps\n\n";
    ASSERT_TRUE(writeFile(user("empty.mbm"), "mbm"));
    controller.openMbmFile(user("empty.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel.last(), QStringLiteral("В mbm файле нет картинок"));
    EXPECT_EQ(recorder.listsReady, 1);
    EXPECT_TRUE(recorder.listLines.isEmpty());
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand}));
    EXPECT_FALSE(controller.timer1()->isActive());
}

TEST_F(Pipeline, NoStageTakesAFileWhileItsWriterRuns)
{
    launcher->autoFinish = false;
    ASSERT_TRUE(writeFile(user("a.aif"), "aif"));
    controller.openIconFile(user("a.aif"));
    EXPECT_TRUE(controller.timer1()->isActive());
    EXPECT_EQ(controller.timer1()->interval(), 1500);
    ASSERT_TRUE(writeFile(work("Temp.mbm"), QByteArray(300, 'm')));
    for (int tick = 0; tick < 3; ++tick)
        controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Extracted);

    // The exit completes the stage at once: no second size reading.
    emit launcher->finished(launcher->started.back().token, CommandResult{});
    EXPECT_EQ(controller.stage(), Stage::Listing);
    EXPECT_EQ(launcher->texts().last(), ListCommand);
}

TEST_F(Pipeline, SecondOpenAbandonsTheFirstJob)
{
    launcher->autoFinish = false;
    ASSERT_TRUE(writeFile(user("first.aif"), "aif"));
    ASSERT_TRUE(writeFile(user("second.mbm"), "mbm"));
    controller.openIconFile(user("first.aif"));
    const quint64 first = launcher->started.back().token;
    const int abandonedBefore = launcher->abandoned;
    recorder.panel.clear();

    controller.openMbmFile(user("second.mbm"));
    EXPECT_GT(launcher->abandoned, abandonedBefore);
    const quint64 second = launcher->started.back().token;
    EXPECT_NE(first, second);

    // The first job's converter ends late, while the second job's listing is being written:
    // that end says nothing about the listing.
    ASSERT_TRUE(writeFile(work("Temp.mbm"), QByteArray(300, 'm')));
    ASSERT_TRUE(writeFile(work("InfoMbmFiles.txt"), listing.left(20)));
    emit launcher->finished(first, CommandResult{});
    EXPECT_EQ(controller.stage(), Stage::Listing);

    ASSERT_TRUE(writeFile(work("InfoMbmFiles.txt"), listing));
    emit launcher->finished(second, CommandResult{});
    ASSERT_EQ(controller.stage(), Stage::Unpacked);
    writeFile(folder.pictureTempFile(0), "BM");
    writeFile(folder.pictureTempFile(1), "BM");
    emit launcher->finished(launcher->started.back().token, CommandResult{});

    EXPECT_EQ(recorder.panel, QStringList({"\nЗагрузка файла second.mbm", "Запуск bmconv.exe", "Распаковка mbm файла",
                                           "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand, ListCommand, UnpackCommand}));
    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
}

// Without exit reports, Timer1's ticks decide; each tick is one searchFiles().
class Fallback : public Pipeline
{
protected:
    void SetUp() override
    {
        Pipeline::SetUp();
        launcher->followsExit = false;
        launcher->autoFinish = false;
    }
};

struct TickCase
{
    std::vector<int> sizes; // size of the awaited file at each tick, -1 for missing
    int completesAtTick;    // 1-based; 0 = never
};

void PrintTo(const TickCase &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.sizes);
}

class SizeStableStage : public Fallback, public ::testing::WithParamInterface<TickCase>
{
};

TEST_P(SizeStableStage, CompletesOnceTheSizeMeasureHeldForOneTick)
{
    const TickCase c = GetParam();
    ASSERT_TRUE(writeFile(user("a.aif"), "aif"));
    controller.openIconFile(user("a.aif"));
    int completedAt = 0;
    for (size_t i = 0; i < c.sizes.size() && completedAt == 0; ++i) {
        if (c.sizes[i] < 0)
            QFile::remove(work("Temp.mbm"));
        else
            ASSERT_TRUE(writeFile(work("Temp.mbm"), QByteArray(c.sizes[i], 'm')));
        controller.searchFiles();
        if (recorder.panel.contains(QStringLiteral("Mbm файл создан")))
            completedAt = int(i) + 1;
    }
    EXPECT_EQ(completedAt, c.completesAtTick);
    EXPECT_EQ(controller.stage(), completedAt ? Stage::Listing : Stage::Extracted);
    EXPECT_TRUE(controller.timer1()->isActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeStableStage,
                         ::testing::Values(TickCase{{300, 300}, 2}, TickCase{{-1, 300, 300}, 3},
                                           TickCase{{100, 100}, 2},      // measure 0 held for a tick
                                           TickCase{{0, 127}, 2},        // same measure, different bytes
                                           TickCase{{300, 600, 600}, 3}, // still growing at tick 2
                                           TickCase{{300, 340}, 2},      // 2 units both times
                                           TickCase{{-1, -1, -1}, 0}));

TEST_F(Fallback, PackedStageWaitsForAtLeast128Bytes)
{
    table.setCount(1);
    table.row(0) = {QSize(4, 4), 1, pixmora::ColourKind::Monochrome};
    controller.saveMbm(user("out.mbm"));
    ASSERT_TRUE(writeFile(work("New.mbm"), QByteArray(127, 'p')));
    for (int tick = 0; tick < 3; ++tick)
        controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Packed);
    ASSERT_TRUE(writeFile(work("New.mbm"), QByteArray(128, 'p')));
    controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Idle);
    EXPECT_EQ(recorder.panel.last(), QStringLiteral("out.mbm сохранен"));
    EXPECT_EQ(readAll(user("out.mbm")).size(), 128);
}

TEST_F(Fallback, ListingAndUnpackFollowTheFiles)
{
    ASSERT_TRUE(writeFile(user("a.mbm"), "mbm"));
    controller.openMbmFile(user("a.mbm"));
    controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Listing);

    ASSERT_TRUE(writeFile(work("InfoMbmFiles.txt"), listing));
    controller.searchFiles();
    ASSERT_EQ(controller.stage(), Stage::Unpacked);
    EXPECT_TRUE(controller.timer1()->isActive());

    // Only the last picture file is looked for.
    ASSERT_TRUE(writeFile(folder.pictureTempFile(0), "BM"));
    controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Unpacked);
    ASSERT_TRUE(writeFile(folder.pictureTempFile(1), "BM"));
    QFile::remove(folder.pictureTempFile(0));
    controller.searchFiles();
    EXPECT_EQ(controller.stage(), Stage::Idle);
    EXPECT_EQ(recorder.listLines.size(), 2);
    EXPECT_FALSE(controller.timer1()->isActive());
}

} // namespace
