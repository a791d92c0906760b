#pragma once

// The open and save roads with the real Tessaro and bmconv: a program folder of its own, the
// converters from the build, and the jobs run to their end.
#include "PipelineTestSupport.h"

#include "core/pipeline/StoreRefusal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace pipelinetest {

// Tessaro takes its language from the locale it inherits: the tests name the one they expect,
// whatever locale they run under.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char *value)
        : m_had(qEnvironmentVariableIsSet("LC_ALL"))
        , m_saved(qgetenv("LC_ALL"))
    {
        qputenv("LC_ALL", value);
    }
    ~ScopedLocale()
    {
        if (m_had)
            qputenv("LC_ALL", m_saved);
        else
            qunsetenv("LC_ALL");
    }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

private:
    bool m_had;
    QByteArray m_saved;
};

class EndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application(); }

    void SetUp() override
    {
        locale = std::make_unique<ScopedLocale>("ru_RU.UTF-8");
        for (const char *program : {"Tessaro", "bmconv"})
            if (!QFileInfo(binDir() + "/" + program).isExecutable())
                GTEST_SKIP() << program << " is not built in " << binDir().toStdString();
        ASSERT_TRUE(QDir().mkpath(user("")));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        makeController(pixmora::DefaultUnpackBudget);
    }

    // A new controller whose opens may write unpackBudget bytes of working BMPs.
    void makeController(quint64 unpackBudget)
    {
        // The reporter outlives the controllers: the old recorder lets go of it.
        QObject::disconnect(&reporter, nullptr, nullptr, nullptr);
        controller = std::make_unique<pixmora::PipelineController>(folder, table, reporter, unpackBudget);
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
    pixmora::Reporter reporter;
    std::unique_ptr<pixmora::PipelineController> controller;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<ScopedLocale> locale;
};

inline const QByteArray PlainText = "Not a picture: a few words of plain text, as any non-Symbian file may hold.\n";

} // namespace pipelinetest
