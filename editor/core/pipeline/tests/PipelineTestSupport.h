#pragma once

#include "core/document/Reporter.h"
#include "core/pipeline/PipelineController.h"

#include "tests/support/TestApplication.h"

#include "SharedFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>

namespace pipelinetest {

// The one application object of a test program, made through the tests' common environment.
inline const ::testing::Environment *const applicationEnvironment =
    pixmora::test::registerTestApplication<QCoreApplication>();

inline QCoreApplication &application()
{
    return *QCoreApplication::instance();
}

// Runs the event loop until done() holds or the time is up.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

// Everything the controller tells the window.
struct Recorder
{
    QStringList panel;
    QStringList errors;
    QStringList listLines;
    int listsReady = 0;
    int listCleared = 0;
    int picturesCleared = 0;
    std::vector<bool> ended;

    void attach(pixmora::PipelineController &c)
    {
        QObject::connect(&c.reporter(), &pixmora::Reporter::panelLine, [this](const QString &t) { panel << t; });
        QObject::connect(&c.reporter(), &pixmora::Reporter::mustAct, [this](const QString &t) { errors << t; });
        QObject::connect(&c, &pixmora::PipelineController::listLinesReady, [this](const QStringList &l) {
            listLines = l;
            ++listsReady;
        });
        QObject::connect(&c, &pixmora::PipelineController::listCleared, [this] { ++listCleared; });
        QObject::connect(&c, &pixmora::PipelineController::picturesCleared, [this] { ++picturesCleared; });
        QObject::connect(&c, &pixmora::PipelineController::jobEnded, [this](bool ok) { ended.push_back(ok); });
    }
};

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Where the build put Tessaro and bmconv.
inline QString binDir()
{
    return qEnvironmentVariable("PIXMORA_BIN_DIR");
}

inline QString corpusFolder(const QString &sub)
{
    return QString::fromStdString(pixmora::testsupport::sharedDir()) + "/corpus/" + sub;
}

// The files of one folder of the shared corpus, by name.
inline QStringList corpusFiles(const QString &sub)
{
    const QString folder = corpusFolder(sub);
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files << folder + "/" + name;
    return files;
}

} // namespace pipelinetest
