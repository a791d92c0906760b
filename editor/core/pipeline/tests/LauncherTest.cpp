#include "PipelineTestSupport.h"

#include "core/language/Translation.h"
#include "core/pipeline/CommandLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace pipelinetest;
using pixmora::CommandResult;
using Status = pixmora::CommandResult::Status;

namespace {

class Launcher : public ::testing::Test
{
protected:
    // Runs before the first fixture object is built, so application() has been called by the time
    // the launcher member is constructed.
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(work.path() + "/lookup"));
        QObject::connect(&launcher, &pixmora::CommandLauncher::finished,
                         [this](quint64 token, const CommandResult &r) { ends.emplace_back(token, r); });
    }

    // A program beside the editor: a shell script with the given body.
    void program(const QString &name, const QByteArray &body)
    {
        // Writing the same name again replaces the script, which lets one test change what a
        // program does between two commands. The owner's execute bit is what makes it startable.
        const QString path = work.path() + "/lookup/" + name;
        ASSERT_TRUE(writeFile(path, "#!/bin/sh\n" + body + "\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    CommandResult run(const pixmora::CommandLine &command)
    {
        launcher.start(7, command);
        EXPECT_TRUE(runUntil([this] { return !ends.empty(); }, 10000)) << command.program.toStdString();
        if (ends.empty())
            return {};
        EXPECT_EQ(ends.front().first, 7u);
        return ends.front().second;
    }

    QTemporaryDir work;
    // Takes its paths from work, so work has to be declared before it. The first is the folder
    // commands run in, the second the one searched for programs.
    pixmora::ProcessLauncher launcher{work.path(), work.path() + "/lookup"};
    std::vector<std::pair<quint64, CommandResult>> ends;
};

TEST_F(Launcher, RunsInTheProgramFolderAndRedirectsTheOutput)
{
    program("bmconv", "echo \"$@\"; pwd");
    const CommandResult r = run({"bmconv", {"/v", "temp.mbm"}, "InfoMbmFiles.txt"});
    EXPECT_EQ(r.status, Status::Succeeded);
    EXPECT_EQ(r.program, QStringLiteral("bmconv"));
    EXPECT_EQ(readAll(work.filePath("InfoMbmFiles.txt")),
              "/v temp.mbm\n" + QDir(work.path()).canonicalPath().toUtf8() + "\n");
}

// No shell stands between: each argument arrives as one word, spaces, backslashes and all.
TEST_F(Launcher, ArgumentsReachTheProgramAsTheyAre)
{
    program("Tessaro", "for word in \"$@\"; do printf '[%s]\\n' \"$word\"; done > argv.txt");
    EXPECT_EQ(run({"Tessaro", {"-iTemp", "two words", "PictureTemp\\0.bmp", "*", "$HOME", ">x"}, {}}).status,
              Status::Succeeded);
    EXPECT_EQ(readAll(work.filePath("argv.txt")), QByteArray("[-iTemp]\n[two words]\n[PictureTemp\\0.bmp]\n[*]\n[$HOME]\n[>x]\n"));
    EXPECT_FALSE(QFileInfo::exists(work.filePath("x")));
}

TEST_F(Launcher, ProgramBesideTheEditorComesBeforePath)
{
    program("echo", "printf ours");
    EXPECT_EQ(run({"echo", {"theirs"}, "out.txt"}).status, Status::Succeeded);
    EXPECT_EQ(readAll(work.filePath("out.txt")), QByteArray("ours"));
}

// The converters pick their language from the locale: when the editor shows another language,
// they are started under a locale of the editor's language, and otherwise under the user's own.
TEST_F(Launcher, ConvertersSpeakTheEditorsLanguage)
{
    const QByteArray savedLcAll = qgetenv("LC_ALL");
    const struct
    {
        const char *userLcAll;
        pixmora::Language shown;
        const char *childLcAll;
    } cases[] = {
        {"ru_RU.UTF-8", pixmora::Language::English, "C.UTF-8"},
        {"ru_RU.UTF-8", pixmora::Language::Russian, "ru_RU.UTF-8"},
        {"de_DE.UTF-8", pixmora::Language::Russian, "ru_RU.UTF-8"},
        {"de_DE.UTF-8", pixmora::Language::English, "de_DE.UTF-8"},
    };
    program("Tessaro", "printf %s \"$LC_ALL\" > locale.txt");
    for (const auto &c : cases) {
        qputenv("LC_ALL", c.userLcAll);
        ASSERT_TRUE(pixmora::Translation::use(c.shown));
        ends.clear();
        EXPECT_EQ(run(pixmora::converterCommand::extractIcons()).status, Status::Succeeded);
        EXPECT_EQ(readAll(work.filePath("locale.txt")), QByteArray(c.childLcAll)) << c.userLcAll;
    }
    pixmora::Translation::use(pixmora::Language::Russian);
    qputenv("LC_ALL", savedLcAll);
}

struct EndCase
{
    const char *body;
    Status status;
    int exitCode;
    QStringList lastLines;
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.body;
}

// Launcher is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LauncherEnds : public Launcher, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(LauncherEnds, ReportsHowTheCommandEnded)
{
    const EndCase c = GetParam();
    program("Tessaro", c.body);
    const CommandResult r = run(pixmora::converterCommand::extractIcons());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.lastLines, c.lastLines);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(r.program, QStringLiteral("Tessaro"));
}

// Expected lines are trimmed and blank ones dropped. Error output wins over standard output:
// "report" and "broken" give only "broken", while standard output is used when nothing went to the
// error stream. At most the last eight lines are kept, so ten lines come back as line3 to line10.
// A crash reports exit code 0, so the status has to be looked at first.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherEnds,
    ::testing::Values(EndCase{"exit 0", Status::Succeeded, 0, {}},
                      EndCase{"echo '  File does not exist  ' >&2; echo more >&2; exit 3",
                              Status::ExitedWithError,
                              3,
                              {"File does not exist", "more"}},
                      EndCase{"echo Decompiling...; echo; echo 'Bad source file(s).'; echo; exit 4",
                              Status::ExitedWithError,
                              4,
                              {"Bad source file(s)."}},
                      EndCase{"echo; echo ' Файл повреждён !!!'; echo ' Работа прекращена !!!'; exit 3",
                              Status::ExitedWithError,
                              3,
                              {"Файл повреждён !!!", "Работа прекращена !!!"}},
                      EndCase{"echo report; echo broken >&2; exit 2", Status::ExitedWithError, 2, {"broken"}},
                      EndCase{"echo; for i in 1 2 3 4 5 6 7 8 9 10; do echo line$i; done; exit 1",
                              Status::ExitedWithError,
                              1,
                              {"line3", "line4", "line5", "line6", "line7", "line8", "line9", "line10"}},
                      EndCase{"echo partial; kill -SEGV $$", Status::Crashed, 0, {"partial"}}));

// A listing goes to a file; when the command fails its reason is read back from there.
TEST_F(Launcher, FailedCommandsRedirectedOutputIsReadBack)
{
    program("bmconv",
            "echo; echo; echo 'Pixmora bmconv version 1.05.'; echo 'Problem reading number of bitmaps '; "
            "echo 'Bad source file(s).'; exit \"$2\"");
    CommandResult r = run({"bmconv", {"/v", "4"}, "InfoMbmFiles.txt"});
    EXPECT_EQ(r.status, Status::ExitedWithError);
    EXPECT_EQ(
        r.lastLines,
        QStringList({"Pixmora bmconv version 1.05.", "Problem reading number of bitmaps", "Bad source file(s)."}));
    EXPECT_TRUE(readAll(work.filePath("InfoMbmFiles.txt")).endsWith("Bad source file(s).\n"))
        << "the file is left as written";

    ends.clear();
    r = run({"bmconv", {"/v", "0"}, "InfoMbmFiles.txt"});
    EXPECT_EQ(r.status, Status::Succeeded);
    EXPECT_TRUE(r.lastLines.isEmpty()) << "a listing that succeeded is the reader's business";
}

TEST_F(Launcher, MissingOrUnusableProgramFailsToStart)
{
    ASSERT_TRUE(writeFile(work.path() + "/lookup/pixmora_not_a_program", "not executable"));
    for (const char *name : {"pixmora_no_such_program", "pixmora_not_a_program", ""}) {
        ends.clear();
        const CommandResult r = run({QString::fromUtf8(name), {"-x"}, {}});
        EXPECT_EQ(r.status, Status::FailedToStart) << name;
        EXPECT_FALSE(r.message.isEmpty()) << name;
    }
}

TEST_F(Launcher, AbandonedCommandIsStoppedAndNotReported)
{
    program("bmconv", "sleep 30");
    launcher.start(1, pixmora::converterCommand::packWorkingFiles());
    runUntil([] { return false; }, 100);
    QElapsedTimer clock;
    clock.start();
    launcher.abandonAll();
    EXPECT_LT(clock.elapsed(), 5000);
    runUntil([] { return false; }, 200);
    EXPECT_TRUE(ends.empty());
}

TEST_F(Launcher, AbandonedCommandWritesNothingLater)
{
    // Killed before it gets to its write; a command that was not killed would write after the pause.
    program("Tessaro", "sleep 0.3; echo late > late.txt");
    launcher.start(1, pixmora::converterCommand::extractIcons());
    launcher.start(2, {"Tessaro", {"-iTemp", "-sTemp"}, "other.txt"});
    runUntil([] { return false; }, 50);
    launcher.abandonAll();
    runUntil([] { return false; }, 800);
    EXPECT_FALSE(QFileInfo::exists(work.filePath("late.txt")));
    EXPECT_TRUE(ends.empty());

    // The launcher goes on with new commands.
    program("Tessaro", "exit 0");
    EXPECT_EQ(run({"Tessaro", {}, {}}).status, Status::Succeeded);
}

} // namespace
