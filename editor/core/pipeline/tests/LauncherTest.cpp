#include "PipelineTestSupport.h"

#include "core/pipeline/CommandLauncher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace pipelinetest;
using pixmora::CommandResult;
using Status = pixmora::CommandResult::Status;

namespace {

class Launcher : public ::testing::Test
{
protected:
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
        const QString path = work.path() + "/lookup/" + name;
        ASSERT_TRUE(writeFile(path, "#!/bin/sh\n" + body + "\n"));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    CommandResult run(const QString &commandText)
    {
        launcher.start(7, commandText);
        EXPECT_TRUE(runUntil([this] { return !ends.empty(); }, 10000)) << commandText.toStdString();
        if (ends.empty())
            return {};
        EXPECT_EQ(ends.front().first, 7u);
        return ends.front().second;
    }

    QTemporaryDir work;
    pixmora::ProcessLauncher launcher{work.path(), work.path() + "/lookup"};
    std::vector<std::pair<quint64, CommandResult>> ends;
};

TEST_F(Launcher, RunsInTheProgramFolderAndRedirectsTheOutput)
{
    program("bmconv", "echo \"$@\"; pwd");
    const CommandResult r = run("bmconv.exe /v temp.mbm > InfoMbmFiles.txt");
    EXPECT_EQ(r.status, Status::Succeeded);
    EXPECT_EQ(r.program, QStringLiteral("bmconv"));
    EXPECT_EQ(readAll(work.filePath("InfoMbmFiles.txt")),
              "/v temp.mbm\n" + QDir(work.path()).canonicalPath().toUtf8() + "\n");
}

TEST_F(Launcher, ProgramBesideTheEditorComesBeforePath)
{
    program("echo", "printf ours");
    EXPECT_EQ(run("echo theirs > out.txt").status, Status::Succeeded);
    EXPECT_EQ(readAll(work.filePath("out.txt")), QByteArray("ours"));
}

struct EndCase
{
    const char *body;
    Status status;
    int exitCode;
    const char *message;
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.body;
}

class LauncherEnds : public Launcher, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(LauncherEnds, ReportsHowTheCommandEnded)
{
    const EndCase c = GetParam();
    program("Tessaro", c.body);
    const CommandResult r = run("Tessaro.exe -iTemp -sTemp");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_EQ(r.program, QStringLiteral("Tessaro"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LauncherEnds,
                         ::testing::Values(EndCase{"exit 0", Status::Succeeded, 0, ""},
                                           EndCase{"echo '  File does not exist  ' >&2; echo more >&2; exit 3",
                                                   Status::ExitedWithError, 3, "File does not exist"},
                                           EndCase{"echo Decompiling...; echo; echo 'Bad source file(s).'; echo; exit 4",
                                                   Status::ExitedWithError, 4, "Bad source file(s)."},
                                           EndCase{"echo report; echo broken >&2; exit 2", Status::ExitedWithError, 2, "broken"},
                                           EndCase{"kill -SEGV $$", Status::Crashed, 0, ""}));

TEST_F(Launcher, MissingOrUnusableProgramFailsToStart)
{
    ASSERT_TRUE(writeFile(work.path() + "/lookup/pixmora_not_a_program", "not executable"));
    for (const char *text : {"pixmora_no_such_program.exe -x", "pixmora_not_a_program", ""}) {
        ends.clear();
        const CommandResult r = run(QString::fromUtf8(text));
        EXPECT_EQ(r.status, Status::FailedToStart) << text;
        EXPECT_FALSE(r.message.isEmpty()) << text;
    }
}

TEST_F(Launcher, AbandonedCommandIsStoppedAndNotReported)
{
    program("bmconv", "sleep 30");
    launcher.start(1, "bmconv bmplistpac.txt");
    runUntil([] { return false; }, 100);
    QElapsedTimer clock;
    clock.start();
    launcher.abandonAll();
    EXPECT_LT(clock.elapsed(), 5000);
    runUntil([] { return false; }, 200);
    EXPECT_TRUE(ends.empty());
}

} // namespace
