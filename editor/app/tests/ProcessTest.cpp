// The real Pixmora program as a child process: one instance per program folder, to which a later
// start hands its file; a lock left by a killed instance does not lock users out, and a file named
// on the command line is opened.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <csignal>

namespace {

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid() && runtime.isValid() && user.isValid()); }

    void TearDown() override
    {
        for (auto &p : started) {
            if (p->state() != QProcess::NotRunning) {
                ::kill(pid_t(p->processId()), SIGCONT);
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    struct Start
    {
        QString programFolder;    // the test's own when empty
        QString workingDirectory; // the test's when empty
        bool readErrors = false;  // else the editor's errors go to the test's

        static Start on(const QString &programFolder) { return {programFolder, {}, false}; }
        static Start from(const QString &workingDirectory) { return {{}, workingDirectory, false}; }
        static Start readingErrors() { return {{}, {}, true}; }
    };

    QProcess &start(const QStringList &arguments = {}) { return start(arguments, Start{}); }

    QProcess &start(const QStringList &arguments, const Start &how)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PIXMORA_PROGRAM_FOLDER"),
                   how.programFolder.isEmpty() ? folder.path() : how.programFolder);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The editors' sockets stay among the test's files.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(how.workingDirectory);
        process->setProcessChannelMode(how.readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        process->start(testBinDir() + QStringLiteral("/Pixmora"), arguments);
        EXPECT_TRUE(process->waitForStarted(5000));
        started.push_back(std::move(process));
        return *started.back();
    }

    // The first instance has taken its lock once the lock file holds its process id.
    void startFirst()
    {
        first = &start();
        ASSERT_TRUE(
            waitUntil([this] { return QFileInfo(folder.filePath(QStringLiteral("Pixmora.lock"))).size() > 0; }, 10000));
    }

    static bool waitUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    void writeFile(const QString &name, const QByteArray &bytes = "data")
    {
        QDir().mkpath(QFileInfo(folder.filePath(name)).absolutePath());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The sample icon file as a user keeps it, under a name with a space.
    QString userIcon()
    {
        const QString copy = user.filePath(QStringLiteral("my icon.aif"));
        if (!QFileInfo::exists(copy)) {
            EXPECT_TRUE(QFile::copy(sampleIcon(), copy));
        }
        return copy;
    }

    static QString sampleIcon()
    {
        return qEnvironmentVariable("PIXMORA_SOURCE_DIR") + QStringLiteral("/samples/sample.aif");
    }

    // An editor has opened the sample when its working copy holds it and the bitmaps are unpacked.
    static bool openedSample(const QString &programFolder)
    {
        QFile copy(programFolder + QStringLiteral("/Temp.aif")), sample(sampleIcon());
        return QFileInfo::exists(programFolder + QStringLiteral("/PictureTemp/0.bmp")) && copy.open(QIODevice::ReadOnly)
            && sample.open(QIODevice::ReadOnly) && copy.readAll() == sample.readAll();
    }

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QTemporaryDir user;
    std::vector<std::unique_ptr<QProcess>> started;
    QProcess *first = nullptr;
};

TEST_F(ProcessTest, ASecondInstanceEndsAtOnceWithCodeZeroAndTouchesNothing)
{
    startFirst();
    const QStringList working = {QStringLiteral("PictureTemp/0.bmp"), QStringLiteral("Temp.aif"),
                                 QStringLiteral("Temp.mbm"), QStringLiteral("New.mbm")};
    for (const QString &name : working)
        writeFile(name);

    // Also when the lock is far older than any timeout: age alone never frees it.
    const QString lock = folder.filePath(QStringLiteral("Pixmora.lock"));
    QFile lockFile(lock);
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lockFile.close();

    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess &second = start();
        ASSERT_TRUE(second.waitForFinished(10000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
    }
    EXPECT_EQ(first->state(), QProcess::Running);
    for (const QString &name : working)
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Settings.ini"))));
}

TEST_F(ProcessTest, TheLockOfAKilledInstanceDoesNotBlockTheNextStart)
{
    startFirst();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Pixmora.lock")))); // left behind

    QProcess &next = start();
    EXPECT_FALSE(next.waitForFinished(2000)) << "exit code " << next.exitCode();
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(ProcessTest, AnOldLockFileWithoutAProcessIdDoesNotBlockButAFreshOneDoes)
{
    // A fresh empty lock: an instance is starting and has not written its id yet. Nothing
    // answers there, so the start gives up and says so.
    writeFile(QStringLiteral("Pixmora.lock"), QByteArray());
    QProcess &blocked = start({}, Start::readingErrors());
    ASSERT_TRUE(blocked.waitForFinished(20000));
    EXPECT_NE(blocked.exitCode(), 0);
    EXPECT_TRUE(blocked.readAllStandardError().startsWith("Pixmora: "));

    // The same file a minute later: that instance died before writing it.
    QFile lock(folder.filePath(QStringLiteral("Pixmora.lock")));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    lock.close();
    QProcess &next = start();
    EXPECT_FALSE(next.waitForFinished(2000)) << "exit code " << next.exitCode();
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(ProcessTest, AFileNamedOnTheCommandLineIsOpened)
{
    PIXMORA_SKIP_WITHOUT_CORPUS();
    const QString shared = testSharedDir();
    const QString mbm = shared + QStringLiteral("/corpus/mbm/deepakprabhakara__ripplevault__aif_uiq_images.mbm");
    ASSERT_TRUE(QFileInfo::exists(mbm)) << mbm.toStdString();
    QProcess &p = start({mbm});
    // The file has four bitmaps; the last one unpacked means the whole open went through.
    EXPECT_TRUE(
        waitUntil([this] { return QFileInfo::exists(folder.filePath(QStringLiteral("PictureTemp/3.bmp"))); }, 20000));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("PictureTemp/4.bmp"))));
    EXPECT_EQ(p.state(), QProcess::Running);
}

// A second start on the same program folder, from its own working folder with a relative name:
// the running editor opens the file and the second start ends with code 0.
TEST_F(ProcessTest, ALaterStartHandsItsFileToTheRunningEditorAndEnds)
{
    startFirst();
    userIcon();
    QProcess &later = start({QStringLiteral("my icon.aif")}, Start::from(user.path()));
    ASSERT_TRUE(later.waitForFinished(20000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(waitUntil([this] { return openedSample(folder.path()); }, 20000));
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(ProcessTest, AStartOnAnotherProgramFolderIsAnEditorOfItsOwn)
{
    startFirst();
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    QProcess &own = start({userIcon()}, Start::on(other.path()));
    EXPECT_TRUE(waitUntil([&] { return openedSample(other.path()); }, 20000));
    EXPECT_EQ(own.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Temp.aif")))) << "the first editor opened nothing";
}

TEST_F(ProcessTest, AnEditorThatDoesNotAnswerLetsTheLaterStartEndWithAReason)
{
    startFirst();
    ASSERT_EQ(::kill(pid_t(first->processId()), SIGSTOP), 0);
    QProcess &later = start({userIcon()}, Start::readingErrors());
    const bool ended = later.waitForFinished(30000);
    ::kill(pid_t(first->processId()), SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_NE(later.exitCode(), 0);
    const QString errors = QString::fromUtf8(later.readAllStandardError());
    EXPECT_TRUE(errors.startsWith(QStringLiteral("Pixmora: ")) && errors.contains(userIcon())) << errors.toStdString();
}

} // namespace
