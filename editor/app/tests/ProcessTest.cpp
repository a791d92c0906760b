// The real Pixmora program as a child process: one instance per program folder, a lock left by a
// killed instance does not lock users out, and a file named on the command line is opened.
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

namespace {

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    void TearDown() override
    {
        for (auto &p : started) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess &start(const QStringList &arguments = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PIXMORA_PROGRAM_FOLDER"), folder.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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

    QTemporaryDir folder;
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
    // A fresh empty lock: an instance is starting and has not written its id yet.
    writeFile(QStringLiteral("Pixmora.lock"), QByteArray());
    QProcess &blocked = start();
    ASSERT_TRUE(blocked.waitForFinished(10000));
    EXPECT_EQ(blocked.exitCode(), 0);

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

} // namespace
