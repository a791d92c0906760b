#include "PipelineTestSupport.h"

#include "core/pipeline/CommandLauncher.h"
#include "core/pipeline/ConverterCommands.h"
#include "core/pipeline/ListingParser.h"

#include "MbmFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>

using namespace pipelinetest;
using pixmora::CommandResult;
using pixmora::PipelineController;
using Stage = pixmora::PipelineController::Stage;

namespace {

// The commands as the fake launcher writes them down: the program, its arguments, the output file.
const QString ListCommand = QStringLiteral("bmconv /v temp.mbm > InfoMbmFiles.txt");
const QString UnpackCommand = QStringLiteral("bmconv UnpackMbm.txt");
const QString ExtractCommand = QStringLiteral("Tessaro -iTemp -sTemp");
const QString PackCommand = QStringLiteral("bmconv bmplistpac.txt");
const QString BuildCommand = QStringLiteral("Tessaro -iTemp -lNew -oNewAif");

QString written(const pixmora::CommandLine &line)
{
    QString text = (QStringList{line.program} + line.arguments).join(QLatin1Char(' '));
    if (!line.standardOutputFile.isEmpty())
        text += QStringLiteral(" > ") + line.standardOutputFile;
    return text;
}

const QByteArray TwoBitmapListing =
    "temp.mbm is a File store containing 2 bitmaps\n\n"
    "Bitmap 1 information:\nPixel size 42 x 29\nTwips size 0 x 0\n24 Bpp Colour\nNo compression\n\n"
    "Bitmap 2 information:\nPixel size 42 x 29\nTwips size 0 x 0\n1 Bpp Monochrome\nNo compression\n\n";

// A real file store of the two bitmaps the listing above describes: an open checks the file
// whole before anything is copied or listed.
bmconv::Bitmap blank(std::int32_t width, std::int32_t height, std::uint32_t bpp, bool colour)
{
    bmconv::Bitmap bitmap;
    bitmap.header.width = width;
    bitmap.header.height = height;
    bitmap.header.bpp = bpp;
    bitmap.header.colour = colour ? 1 : 0;
    bitmap.data.assign(std::size_t(*bmconv::byteWidth(width, bpp)) * std::size_t(height), 0);
    return bitmap;
}

QByteArray twoBitmapStore()
{
    const bmconv::Bytes bytes = bmconv::writeFileStore({blank(42, 29, 24, true), blank(42, 29, 1, false)}, false);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

const QByteArray TwoBitmapStore = twoBitmapStore();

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
    bool autoFinish = true;
    std::map<QString, std::function<void()>> effects;
    std::map<QString, CommandResult> results;

    void start(quint64 token, const pixmora::CommandLine &line) override
    {
        const QString text = written(line);
        started.push_back({token, text});
        if (!autoFinish)
            return;
        QTimer::singleShot(0, this, [this, token, text, line] {
            if (const auto e = effects.find(text); e != effects.end())
                e->second();
            CommandResult result;
            if (const auto r = results.find(text); r != results.end())
                result = r->second;
            result.program = line.program;
            emit finished(token, result);
        });
    }
    void abandonAll() override { ++abandoned; }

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
        launcher->effects[ExtractCommand] = [this] { writeFile(work("Temp.mbm"), TwoBitmapStore); };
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
    bool waitForEnd()
    {
        return runUntil([this] { return !recorder.ended.empty(); }, 5000);
    }

    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    pixmora::Reporter reporter;
    PipelineController controller{folder, table, reporter};
    FakeLauncher *launcher = nullptr;
    Recorder recorder;
    QByteArray listing = TwoBitmapListing;
    QByteArray unpackFile, packFile, fieldsSource;
};

TEST_F(Pipeline, IconOpenExtractsListsUnpacksAndFillsTheList)
{
    ASSERT_TRUE(writeFile(user("My Icon.aif"), "icon file"));
    ASSERT_TRUE(writeFile(work("Temp.mbm"), "stale"));
    controller.openIconFile(user("My Icon.aif"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel,
              QStringList({"\nЗагрузка файла My Icon.aif", "Запуск Tessaro.exe", "Mbm файл создан", "Запуск bmconv.exe",
                           "Распаковка mbm файла", "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand, ListCommand, UnpackCommand}));
    EXPECT_EQ(unpackFile, QByteArray("/u temp.mbm\r\nPictureTemp\\0.bmp\r\nPictureTemp\\1.bmp\r\n"));
    EXPECT_EQ(recorder.listLines,
              QStringList({"0 Bitmap  42 x 29      24 Bpp   Colour", "1 Bitmap  42 x 29      1 Bpp     Monochrome"}));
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
    EXPECT_EQ(controller.stage(), Stage::Idle);
}

TEST_F(Pipeline, MbmOpenRebuildsPictureTempAndUsesTheCorrectedPalette)
{
    ASSERT_TRUE(QDir().mkpath(work("PictureTemp/old")));
    ASSERT_TRUE(writeFile(work("PictureTemp/7.bmp"), "old picture"));
    ASSERT_TRUE(writeFile(user("icons.mbm"), TwoBitmapStore));
    controller.setCorrectedPalette(true);
    controller.openMbmFile(user("icons.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.panel,
              QStringList(
                  {"\nЗагрузка файла icons.mbm", "Запуск bmconv.exe", "Распаковка mbm файла", "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand, UnpackCommand}));
    EXPECT_TRUE(unpackFile.startsWith("/u /pvintra.pal temp.mbm\r\n"));
    EXPECT_EQ(readAll(work("Temp.mbm")), TwoBitmapStore);
    // bmconv is told "temp.mbm": the file is there under that very name too.
    EXPECT_EQ(readAll(work("temp.mbm")), TwoBitmapStore);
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
    EXPECT_EQ(recorder.panel,
              QStringList({"\nСохраняю файл out.mbm", "Запуск bmconv.exe", "Запаковка mbm файла",
                           "Запаковка mbm завершена", "out.mbm сохранен"}));
    EXPECT_EQ(packFile, QByteArray("New.mbm\r\n/c24PictureTemp\\0.bmp\r\n/1PictureTemp\\1.bmp\r\n"));
    EXPECT_EQ(readAll(user("out.mbm")), QByteArray(200, 'p'));
    EXPECT_FALSE(QFileInfo::exists(work("New.mbm")));
    EXPECT_FALSE(QFileInfo::exists(work("bmplistpac.txt")));
    EXPECT_EQ(controller.stage(), Stage::Idle);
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
    EXPECT_EQ(recorder.panel,
              QStringList({"\nСохраняю файл pic.aif", "Запуск bmconv.exe", "Запаковка mbm файла",
                           "Запаковка mbm завершена", "Запуск Tessaro.exe", "Файл pic.aif сохранен"}));
    EXPECT_EQ(launcher->texts(), QStringList({PackCommand, BuildCommand}));
    EXPECT_EQ(readAll(user("pic.aif")), QByteArray(500, 'a'));
    EXPECT_FALSE(QFileInfo::exists(user("pic.mbm")));
    for (const char *gone : {"New.mbm", "NewAif.aif", "bmplistpac.txt"})
        EXPECT_FALSE(QFileInfo::exists(work(gone))) << gone;
    EXPECT_TRUE(controller.iconFileOpen());
}

// Changed properties: aiftool builds the file from their source and the packed bitmaps, and the
// working copy takes the result, so the next save starts from it. A failed build leaves both.
TEST_F(Pipeline, IconSaveWithFieldsBuildsThemThroughAiftool)
{
    const QString fieldsBuild = QStringLiteral("aiftool Fields New.mbm");
    launcher->effects[fieldsBuild] = [this] {
        fieldsSource = readAll(work("Fields.rss"));
        writeFile(work("Fields.aif"), QByteArray(300, 'f'));
    };
    table.setCount(2);
    table.row(0) = {QSize(42, 29), 24, pixmora::ColourKind::Colour};
    table.row(1) = {QSize(42, 29), 1, pixmora::ColourKind::Monochrome};
    ASSERT_TRUE(writeFile(work("Temp.aif"), "frame"));
    aiftool::IconFileFields fields;
    fields.appUid = 0x10005B91;
    fields.captions = {{16, "Привет"}};
    controller.saveAif(user("fields.aif"), fields);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(launcher->texts(), QStringList({PackCommand, fieldsBuild}));
    EXPECT_EQ(recorder.panel.last(), QStringLiteral("Файл fields.aif сохранен"));
    // The source names the pairs the rows make, and the text as UTF-8.
    EXPECT_TRUE(fieldsSource.contains("num_icons = 1;")) << fieldsSource.toStdString();
    EXPECT_TRUE(fieldsSource.contains("0x10005B91")) << fieldsSource.toStdString();
    EXPECT_TRUE(fieldsSource.contains(QStringLiteral("Привет").toUtf8())) << fieldsSource.toStdString();
    EXPECT_EQ(readAll(user("fields.aif")), QByteArray(300, 'f'));
    EXPECT_EQ(readAll(work("Temp.aif")), QByteArray(300, 'f'));
    for (const char *gone : {"New.mbm", "Fields.aif", "Fields.rss"})
        EXPECT_FALSE(QFileInfo::exists(work(gone))) << gone;

    recorder = Recorder(); // its connections stay
    launcher->results[fieldsBuild] = {CommandResult::Status::ExitedWithError, {}, 3, {}, {"Fields.rss:7:5: error: no"}};
    launcher->effects[fieldsBuild] = [] {};
    controller.saveAif(user("fields.aif"), fields);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    EXPECT_TRUE(recorder.panel.contains(QStringLiteral("Fields.rss:7:5: error: no"))) << recorder.panel.join('|').toStdString();
    EXPECT_EQ(readAll(user("fields.aif")), QByteArray(300, 'f'));
    EXPECT_EQ(readAll(work("Temp.aif")), QByteArray(300, 'f'));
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
    EXPECT_TRUE(recorder.panel.last().startsWith("Ошибка: Не удалось сохранить файл blocked.mbm"))
        << recorder.panel.last().toStdString();
    for (const QString &line : recorder.panel)
        EXPECT_FALSE(line.contains("сохранен")) << line.toStdString();
    EXPECT_EQ(readAll(user("blocked.mbm/inside.txt")), QByteArray("keep"));
    EXPECT_EQ(controller.stage(), Stage::Idle);
}

struct FailureCase
{
    const char *what;
    CommandResult result;
    bool writesListing;
    QStringList panelEnd; // the last lines of the panel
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
    ASSERT_TRUE(writeFile(user("a.mbm"), TwoBitmapStore));
    controller.openMbmFile(user("a.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    // The lines before the listing's start, then exactly the expected end.
    const QStringList opening{"\nЗагрузка файла a.mbm", "Запуск bmconv.exe"};
    EXPECT_EQ(recorder.panel, opening + c.panelEnd);
    EXPECT_TRUE(recorder.errors.isEmpty()) << "no modal box";
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand})) << "nothing starts after a failure";
    EXPECT_EQ(controller.stage(), Stage::Idle);
    EXPECT_EQ(recorder.listsReady, 0);
}

CommandResult resultOf(CommandResult::Status status, int exitCode = 0, const char *message = "",
                       const QStringList &lastLines = {})
{
    CommandResult r;
    r.status = status;
    r.exitCode = exitCode;
    r.message = QString::fromUtf8(message);
    r.lastLines = lastLines;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingListing,
    ::testing::Values(
        FailureCase{"not found",
                    resultOf(CommandResult::Status::FailedToStart, 0, "программа не найдена"),
                    false,
                    {"Ошибка: не удалось запустить bmconv: программа не найдена"}},
        FailureCase{"crash", resultOf(CommandResult::Status::Crashed), true, {"Ошибка: bmconv завершился аварийно"}},
        FailureCase{"crash after some output",
                    resultOf(CommandResult::Status::Crashed, 0, "", {"Bitmap 3 information:"}),
                    true,
                    {"Bitmap 3 information:", "Ошибка: bmconv завершился аварийно"}},
        FailureCase{
            "error exit with its reason",
            resultOf(CommandResult::Status::ExitedWithError, 4, "",
                     {"Pixmora bmconv version 1.05.", "Problem reading number of bitmaps", "Bad source file(s)."}),
            true,
            {"Problem reading number of bitmaps", "Bad source file(s).", "Ошибка: bmconv завершился с кодом 4"}},
        FailureCase{"error exit, nothing said",
                    resultOf(CommandResult::Status::ExitedWithError, 3),
                    true,
                    {"Ошибка: bmconv завершился с кодом 3"}},
        FailureCase{"success without output",
                    resultOf(CommandResult::Status::Succeeded, 0, "", {"Success."}),
                    false,
                    {"Ошибка: bmconv не создал файл InfoMbmFiles.txt"}}));

// Tessaro speaks Russian or English as the locale has it; its closing line is left out in both.
TEST_F(Pipeline, RefusedIconFileShowsTessarosReasonThenTheErrorLine)
{
    const struct
    {
        QStringList reason;
        QString closing;
    } cases[] = {
        {{"Aif файл повреждён или не поддерживается !!!", "\"odd.aif\": неверные идентификаторы файла"},
         "Работа программы прекращена !!!"},
        {{"Aif file is damaged or not supported !!!", "\"odd.aif\": wrong file identifiers"}, "Program stopped !!!"},
    };
    ASSERT_TRUE(writeFile(user("odd.aif"), "aif"));
    launcher->effects.erase(ExtractCommand);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closing.toStdString());
        recorder = Recorder(); // its connections stay
        launcher->results[ExtractCommand] =
            resultOf(CommandResult::Status::ExitedWithError, 3, "", c.reason + QStringList{c.closing});
        controller.openIconFile(user("odd.aif"));
        ASSERT_TRUE(waitForEnd());

        EXPECT_EQ(recorder.ended, std::vector<bool>{false});
        EXPECT_EQ(recorder.panel,
                  QStringList({"\nЗагрузка файла odd.aif", "Запуск Tessaro.exe"}) + c.reason
                      + QStringList{"Ошибка: Tessaro завершился с кодом 3"});
        EXPECT_TRUE(recorder.errors.isEmpty());
    }
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand, ExtractCommand}));
}

TEST_F(Pipeline, ListingThatCannotBeReadIsReportedInThePanelAndKept)
{
    table.setCount(5);
    listing = "temp.mbm is a Tape archive containing 2 bitmaps\n";
    ASSERT_TRUE(writeFile(user("a.mbm"), TwoBitmapStore));
    controller.openMbmFile(user("a.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{false});
    EXPECT_TRUE(recorder.errors.isEmpty()) << "no modal box";
    const QString last = recorder.panel.last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("Ошибка: не удалось прочитать список картинок bmconv: ")))
        << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("is a File store containing"))) << "says what it looked for";
    EXPECT_EQ(table.count(), 5);
    EXPECT_EQ(readAll(work("PictureTemp/InfoMbmFiles.txt")), listing);
    EXPECT_FALSE(QFileInfo::exists(work("InfoMbmFiles.txt")));
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand}));
    EXPECT_EQ(controller.stage(), Stage::Idle);
}

TEST_F(Pipeline, RomImageListingIsUnpackedLikeAFileStore)
{
    listing.replace("is a File store containing", "is a ROM image containing");
    ASSERT_TRUE(writeFile(user("rom.mbm"), TwoBitmapStore));
    controller.openMbmFile(user("rom.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand, UnpackCommand}));
    EXPECT_EQ(recorder.listLines,
              QStringList({"0 Bitmap  42 x 29      24 Bpp   Colour", "1 Bitmap  42 x 29      1 Bpp     Monochrome"}));
}

TEST_F(Pipeline, ListingOfNoBitmapsEndsWithAnEmptyList)
{
    listing = "temp.mbm is a File store containing 0 bitmaps\n\n";
    ASSERT_TRUE(writeFile(user("empty.mbm"), TwoBitmapStore));
    controller.openMbmFile(user("empty.mbm"));
    ASSERT_TRUE(waitForEnd());

    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(recorder.panel.last(), QStringLiteral("В mbm файле нет картинок"));
    EXPECT_EQ(recorder.listsReady, 1);
    EXPECT_TRUE(recorder.listLines.isEmpty());
    EXPECT_EQ(launcher->texts(), QStringList({ListCommand}));
    EXPECT_EQ(controller.stage(), Stage::Idle);
}

TEST_F(Pipeline, NoStageTakesAFileWhileItsWriterRuns)
{
    launcher->autoFinish = false;
    ASSERT_TRUE(writeFile(user("a.aif"), "aif"));
    controller.openIconFile(user("a.aif"));
    ASSERT_TRUE(writeFile(work("Temp.mbm"), TwoBitmapStore));
    runUntil([] { return false; }, 100);
    EXPECT_EQ(controller.stage(), Stage::Extracted);
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand}));

    // The exit completes the stage at once.
    emit launcher->finished(launcher->started.back().token, CommandResult{});
    EXPECT_EQ(controller.stage(), Stage::Listing);
    EXPECT_EQ(launcher->texts().last(), ListCommand);
}

TEST_F(Pipeline, SecondOpenAbandonsTheFirstJob)
{
    launcher->autoFinish = false;
    ASSERT_TRUE(writeFile(user("first.aif"), "aif"));
    ASSERT_TRUE(writeFile(user("second.mbm"), TwoBitmapStore));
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
    ASSERT_TRUE(writeFile(work("Temp.mbm"), TwoBitmapStore));
    ASSERT_TRUE(writeFile(work("InfoMbmFiles.txt"), listing.left(20)));
    emit launcher->finished(first, CommandResult{});
    EXPECT_EQ(controller.stage(), Stage::Listing);

    ASSERT_TRUE(writeFile(work("InfoMbmFiles.txt"), listing));
    emit launcher->finished(second, CommandResult{});
    ASSERT_EQ(controller.stage(), Stage::Unpacked);
    writeFile(folder.pictureTempFile(0), "BM");
    writeFile(folder.pictureTempFile(1), "BM");
    emit launcher->finished(launcher->started.back().token, CommandResult{});

    EXPECT_EQ(recorder.panel,
              QStringList({"\nЗагрузка файла second.mbm", "Запуск bmconv.exe", "Распаковка mbm файла",
                           "Распаковка завершена"}));
    EXPECT_EQ(launcher->texts(), QStringList({ExtractCommand, ListCommand, UnpackCommand}));
    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
}

// A stage ends when its writer's end is reported: it completes when the awaited file is there,
// however small, and fails naming the file when it is not.
struct StageEndCase
{
    const char *what;
    std::function<void(PipelineController &, const QString &userFolder)> operation;
    QString command;                  // the command whose end is tested
    std::vector<const char *> writes; // what it leaves in the program folder: name, then size
    QString nextCommand;              // started after it; empty when the job ends there
    bool succeeds;
    const char *lastPanelLine;
};

void PrintTo(const StageEndCase &c, std::ostream *os)
{
    *os << c.what;
}

class StageEnd : public Pipeline, public ::testing::WithParamInterface<StageEndCase>
{
};

TEST_P(StageEnd, CompletesOnlyWithItsFile)
{
    const StageEndCase c = GetParam();
    launcher->effects[c.command] = [this, c] {
        // A size, or "store" for a real multi-bitmap file.
        for (size_t i = 0; i + 1 < c.writes.size(); i += 2)
            writeFile(work(QString::fromUtf8(c.writes[i])), qstrcmp(c.writes[i + 1], "store") == 0
                                                                  ? TwoBitmapStore
                                                                  : QByteArray(atoi(c.writes[i + 1]), 'x'));
    };
    table.setCount(2);
    table.row(0) = {QSize(42, 29), 24, pixmora::ColourKind::Colour};
    table.row(1) = {QSize(42, 29), 1, pixmora::ColourKind::Monochrome};
    ASSERT_TRUE(writeFile(user("in.aif"), "aif"));
    ASSERT_TRUE(writeFile(user("in.mbm"), TwoBitmapStore));
    ASSERT_TRUE(writeFile(work("Temp.aif"), "frame"));
    c.operation(controller, user(""));
    ASSERT_TRUE(waitForEnd());

    const QStringList texts = launcher->texts();
    const qsizetype at = texts.indexOf(c.command);
    ASSERT_GE(at, 0);
    EXPECT_EQ(texts.value(at + 1), c.nextCommand);
    EXPECT_EQ(recorder.ended, std::vector<bool>{c.succeeds});
    EXPECT_EQ(controller.stage(), Stage::Idle);
    if (c.lastPanelLine) {
        EXPECT_EQ(recorder.panel.last(), QString::fromUtf8(c.lastPanelLine));
    }
}

void openIcon(PipelineController &c, const QString &u)
{
    c.openIconFile(u + "in.aif");
}
void openMbm(PipelineController &c, const QString &u)
{
    c.openMbmFile(u + "in.mbm");
}
void saveMbm(PipelineController &c, const QString &u)
{
    c.saveMbm(u + "out.mbm");
}
void saveAif(PipelineController &c, const QString &u)
{
    c.saveAif(u + "out.aif");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageEnd,
    ::testing::Values(
        StageEndCase{"extracted", openIcon, ExtractCommand, {"Temp.mbm", "store"}, ListCommand, true, nullptr},
        // The stage is over; the extracted file is checked before it is listed.
        StageEndCase{
            "extracted, empty file", openIcon, ExtractCommand, {"Temp.mbm", "0"}, "", false, "Ошибка: файл in.aif пуст"},
        StageEndCase{
            "nothing extracted", openIcon, ExtractCommand, {}, "", false, "Ошибка: Tessaro не создал файл Temp.mbm"},
        StageEndCase{"unpacked",
                     openMbm,
                     UnpackCommand,
                     {"PictureTemp/0.bmp", "2", "PictureTemp/1.bmp", "2"},
                     "",
                     true,
                     "Распаковка завершена"},
        // Only the last picture is looked for.
        StageEndCase{
            "last picture only", openMbm, UnpackCommand, {"PictureTemp/1.bmp", "2"}, "", true, "Распаковка завершена"},
        StageEndCase{"last picture missing",
                     openMbm,
                     UnpackCommand,
                     {"PictureTemp/0.bmp", "2"},
                     "",
                     false,
                     "Ошибка: bmconv не создал файл 1.bmp"},
        StageEndCase{"nothing packed", saveMbm, PackCommand, {}, "", false, "Ошибка: bmconv не создал файл New.mbm"},
        StageEndCase{"packed for the icon", saveAif, PackCommand, {"New.mbm", "200"}, BuildCommand, true, nullptr},
        StageEndCase{"icon built", saveAif, BuildCommand, {"NewAif.aif", "500"}, "", true, "Файл out.aif сохранен"},
        StageEndCase{
            "no icon built", saveAif, BuildCommand, {}, "", false, "Ошибка: Tessaro не создал файл NewAif.aif"}));

TEST_F(Pipeline, TinyPackedFileIsCopiedWhole)
{
    launcher->effects[PackCommand] = [this] { writeFile(work("New.mbm"), QByteArray(20, 'p')); };
    table.setCount(1);
    table.row(0) = {QSize(4, 4), 1, pixmora::ColourKind::Monochrome};
    controller.saveMbm(user("out.mbm"));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(recorder.ended, std::vector<bool>{true});
    EXPECT_EQ(readAll(user("out.mbm")), QByteArray(20, 'p'));
}

} // namespace
