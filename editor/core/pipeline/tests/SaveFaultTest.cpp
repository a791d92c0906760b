// Saving over an existing file when something fails on the way, with the real Tessaro and bmconv:
// a converter killed while it writes, a full disk, a destination folder that cannot be written.
// Each time the user's file stays as it was, nothing is left beside it, the panel says what
// failed, and the next save works.
#include "PipelineTestSupport.h"

#include "core/pipeline/CommandLauncher.h"
#include "tests/support/UnprivilegedFileAccess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cctype>
#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <unistd.h>

using namespace pipelinetest;
using pixmora::PipelineController;

namespace {

// Far below the size of any file the converters write for the test icon.
constexpr rlim_t WriteLimit = 256;

// Runs in the converter's child: it may not write past WriteLimit bytes. With the default action
// of SIGXFSZ the system kills it at that point; with the signal ignored its write fails as on a
// full disk.
std::function<void()> limitWrites(bool killAtLimit)
{
    return [killAtLimit] {
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = WriteLimit;
        setrlimit(RLIMIT_FSIZE, &limit);
        struct sigaction action = {};
        action.sa_handler = killAtLimit ? SIG_DFL : SIG_IGN;
        sigaction(SIGXFSZ, &action, nullptr);
    };
}

using pixmora::test::UnprivilegedFileAccess;

enum class Fault { KilledWhileWriting, DiskFull, ReadOnlyFolder };

struct SaveFaultCase
{
    const char *what;
    bool icon; // saving an icon file (bmconv, then Tessaro), else a multi-bitmap file
    Fault fault;
    const char *program; // the converter that meets the fault; none for the folder
    const char *reason;  // part of the converter's last reason line, before the error line
    int reasonLines;     // how many lines the converter's reason takes
    const char *lastPanelLine;
    bool everyBitmapChanged; // else every bitmap is taken from the opened file by Tessaro
};

void PrintTo(const SaveFaultCase &c, std::ostream *os)
{
    *os << c.what;
}

class SaveFault : public ::testing::TestWithParam<SaveFaultCase>
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        PIXMORA_SKIP_WITHOUT_CORPUS();
        for (const char *program : {"Tessaro", "bmconv"})
            if (!QFileInfo(binDir() + "/" + program).isExecutable())
                GTEST_SKIP() << program << " is not built in " << binDir().toStdString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        ASSERT_TRUE(QDir().mkpath(destinationFolder()));
        controller = std::make_unique<PipelineController>(folder, table, reporter);
        launcher = new pixmora::ProcessLauncher(folder.path(), binDir());
        controller->setLauncher(launcher);
        recorder.attach(*controller);

        QString icon;
        for (const QString &path : corpusFiles("aif"))
            if (icon.isEmpty() && run([&] { controller->openIconFile(path); }) && table.count() > 0)
                icon = path;
        ASSERT_FALSE(icon.isEmpty()) << "no corpus icon file opens";
    }

    void TearDown() override
    {
        // The temporary folders must be removable again.
        QFile::setPermissions(destinationFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString destinationFolder() const { return dir.filePath("user"); }
    QString reachableBinDir() const { return dir.filePath("bin"); }
    QString destination(bool icon) const { return destinationFolder() + (icon ? "/icon.aif" : "/icon.mbm"); }

    void save(bool icon) { icon ? controller->saveAif(destination(icon)) : controller->saveMbm(destination(icon)); }

    bool run(const std::function<void()> &operation)
    {
        recorder = Recorder(); // its connections stay
        operation();
        return runUntil([this] { return !recorder.ended.empty(); }, 60000) && recorder.ended.front();
    }

    // Lets an unprivileged user reach and write the editor's working files and start the
    // converters, and takes the write permission from the destination's folder. The converters
    // are started from copies in the test's own folder: the build's folder may lie under one that
    // only its owner may enter, where an unprivileged user would not even find them.
    void makeDestinationFolderReadOnly()
    {
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(dir.path(), all));
        ASSERT_TRUE(QDir().mkpath(reachableBinDir()));
        for (const char *program : {"Tessaro", "bmconv"})
            ASSERT_TRUE(QFile::copy(binDir() + "/" + program, reachableBinDir() + "/" + program)) << program;
        launcher = new pixmora::ProcessLauncher(folder.path(), reachableBinDir());
        controller->setLauncher(launcher);
        ASSERT_TRUE(QFile::setPermissions(folder.path(), all));
        ASSERT_TRUE(QFile::setPermissions(folder.pictureTempFolder(), all));
        ASSERT_TRUE(QFile::setPermissions(destinationFolder(),
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther));
    }

    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    pixmora::Reporter reporter;
    std::unique_ptr<PipelineController> controller;
    pixmora::ProcessLauncher *launcher = nullptr; // owned by the controller
    Recorder recorder;
};

TEST_P(SaveFault, DestinationStaysAsItWasAndTheNextSaveWorks)
{
    const SaveFaultCase c = GetParam();
    const QByteArray earlier = "the user's earlier file, which a failed save must leave alone";
    ASSERT_TRUE(writeFile(destination(c.icon), earlier));
    const QStringList folderBefore =
        QDir(destinationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    if (c.everyBitmapChanged)
        table.markAllChanged();
    bool saved = true;
    if (c.fault == Fault::ReadOnlyFolder) {
        makeDestinationFolderReadOnly();
        UnprivilegedFileAccess unprivileged;
        QFile probe(destinationFolder() + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            GTEST_SKIP() << "a folder without write permission can still be written here";
        }
        for (const char *program : {"Tessaro", "bmconv"})
            if (launcher->resolveProgram(program) != reachableBinDir() + "/" + program)
                GTEST_SKIP() << "an unprivileged user cannot reach " << program << " in the temporary folder "
                             << dir.path().toStdString();
        saved = run([&] { save(c.icon); });
    } else {
        launcher->setChildSetup(QString::fromUtf8(c.program), limitWrites(c.fault == Fault::KilledWhileWriting));
        saved = run([&] { save(c.icon); });
        launcher->setChildSetup(QString::fromUtf8(c.program), {});
    }
    const std::string panel = recorder.panel.join(" | ").toStdString();
    RecordProperty("panel", panel);

    EXPECT_FALSE(saved) << panel;
    EXPECT_EQ(readAll(destination(c.icon)), earlier) << panel;
    EXPECT_EQ(QDir(destinationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), folderBefore)
        << "nothing is left beside the destination";
    ASSERT_FALSE(recorder.panel.isEmpty());
    EXPECT_TRUE(recorder.panel.last().startsWith(QString::fromUtf8(c.lastPanelLine))) << panel;
    EXPECT_FALSE(recorder.panel.join('\n').contains("сохранен")) << panel;
    // Between the editor's last own line and the error line: the converter's reason, nothing else.
    const qsizetype lastOwn = recorder.panel.lastIndexOf(QRegularExpression("(Запуск|Запаковка|Неизмененные) .*"));
    ASSERT_GE(lastOwn, 0) << panel;
    EXPECT_EQ(recorder.panel.size() - 2 - lastOwn, c.reasonLines) << panel;
    if (c.reasonLines > 0) {
        EXPECT_TRUE(recorder.panel[recorder.panel.size() - 2].contains(QString::fromUtf8(c.reason))) << panel;
    }
    if (c.fault == Fault::ReadOnlyFolder) {
        EXPECT_EQ(recorder.errors.size(), 1) << "the error box tells it too";
    } else {
        EXPECT_TRUE(recorder.errors.isEmpty());
    }
    EXPECT_EQ(controller->stage(), PipelineController::Stage::Idle);

    // With the fault gone, the same save goes through.
    ASSERT_TRUE(QFile::setPermissions(destinationFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(run([&] { save(c.icon); })) << recorder.panel.join(" | ").toStdString();
    const QByteArray written = readAll(destination(c.icon));
    EXPECT_NE(written, earlier);
    EXPECT_EQ(written.size(), QFileInfo(destination(c.icon)).size());
    EXPECT_EQ(QDir(destinationFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              folderBefore);
    ASSERT_TRUE(run([&] {
        c.icon ? controller->openIconFile(destination(true)) : controller->openMbmFile(destination(false));
    })) << "what was saved opens again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFault,
    ::testing::Values(SaveFaultCase{"bmconv killed, mbm save", false, Fault::KilledWhileWriting, "bmconv", "", 0,
                                    "Ошибка: bmconv завершился аварийно", false},
                      SaveFaultCase{"bmconv killed, icon save", true, Fault::KilledWhileWriting, "bmconv", "", 0,
                                    "Ошибка: bmconv завершился аварийно", false},
                      SaveFaultCase{"Tessaro killed", true, Fault::KilledWhileWriting, "Tessaro", "", 0,
                                    "Ошибка: Tessaro завершился аварийно", true},
                      SaveFaultCase{"Tessaro killed while splicing", false, Fault::KilledWhileWriting, "Tessaro", "", 0,
                                    "Ошибка: Tessaro завершился аварийно", false},
                      SaveFaultCase{"disk full for bmconv", false, Fault::DiskFull, "bmconv",
                                    "Bad destination file(s).", 1, "Ошибка: bmconv завершился с кодом 5", false},
                      SaveFaultCase{"disk full for Tessaro", true, Fault::DiskFull, "Tessaro", "\"NewAif.aif\": ", 2,
                                    "Ошибка: Tessaro завершился с кодом 4", true},
                      SaveFaultCase{"disk full for Tessaro splicing", true, Fault::DiskFull, "Tessaro",
                                    "\"Merged.mbm\": ", 2, "Ошибка: Tessaro завершился с кодом 4", false},
                      SaveFaultCase{"read-only folder, mbm save", false, Fault::ReadOnlyFolder, "", "", 0,
                                    "Ошибка: Не удалось сохранить файл icon.mbm: ", false},
                      SaveFaultCase{"read-only folder, icon save", true, Fault::ReadOnlyFolder, "", "", 0,
                                    "Ошибка: Не удалось сохранить файл icon.aif: ", false}),
    [](const ::testing::TestParamInfo<SaveFaultCase> &param) {
        std::string name;
        for (const char *p = param.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
