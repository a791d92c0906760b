// Time from choosing a file to the filled bitmap list, and from choosing a save name to the saved
// file, for a corpus icon file, with the real Tessaro and bmconv. Each stage starts as soon as the
// converter before it has exited.
#include "core/document/Reporter.h"
#include "core/pipeline/PipelineController.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// An empty variable counts as unset: both give the fallback.
QString setting(const char *variable, const char *fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

// Sorting by name makes the choice repeatable for the same folder contents. The result is an empty
// string when the folder holds no matching file.
QString corpusIcon()
{
    const QString folder = setting("PIXMORA_SHARED_DIR", PIXMORA_DEFAULT_SHARED_DIR) + "/corpus/aif";
    const QStringList names = QDir(folder).entryList({"*.aif"}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + "/" + names.first();
}

struct Workbench
{
    QTemporaryDir dir;
    pixmora::ProgramFolder folder{dir.filePath("program")};
    pixmora::BitmapTable table;
    pixmora::Reporter reporter;
    std::unique_ptr<pixmora::PipelineController> controller;

    Workbench()
    {
        QDir().mkpath(folder.path());
        controller = std::make_unique<pixmora::PipelineController>(folder, table, reporter);
        controller->setProgramLookupFolder(setting("PIXMORA_BIN_DIR", PIXMORA_DEFAULT_BIN_DIR));
    }

    // Runs one operation to the end of its job.
    bool run(const std::function<void()> &operation)
    {
        // Stays false if the timer below ends the loop first, so a timeout is reported as a
        // failure.
        bool succeeded = false;
        QEventLoop loop;
        const auto connection =
            QObject::connect(controller.get(), &pixmora::PipelineController::jobEnded, [&](bool ok) {
                succeeded = ok;
                loop.quit();
            });
        // Gives up after one minute, so a converter that hangs cannot block the benchmark for
        // good. The loop is the timer's receiver, so a timer still pending when this call returns
        // does nothing.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        operation();
        loop.exec();
        // The lambda holds references to this call's locals; left connected, it would write to
        // them after they are gone when the next job ends.
        QObject::disconnect(connection);
        return succeeded;
    }
};

void BM_OpenIconFile(benchmark::State &state)
{
    const QString icon = corpusIcon();
    Workbench bench;
    for (auto _ : state)
        if (!bench.run([&] { bench.controller->openIconFile(icon); }))
            state.SkipWithError("open failed");
    // The table's count after the last iteration, shown beside the time.
    state.counters["bitmaps"] = bench.table.count();
}

void BM_OpenMbmFile(benchmark::State &state)
{
    Workbench bench;
    // The file to open is made here, outside the timing; saving is tried only if opening the icon
    // succeeded.
    if (!bench.run([&] { bench.controller->openIconFile(corpusIcon()); })
        || !bench.run([&] { bench.controller->saveMbm(bench.dir.filePath("icon.mbm")); })) {
        state.SkipWithError("preparing the mbm file failed");
        return;
    }
    for (auto _ : state)
        if (!bench.run([&] { bench.controller->openMbmFile(bench.dir.filePath("icon.mbm")); }))
            state.SkipWithError("open failed");
}

void BM_SaveIconFile(benchmark::State &state)
{
    Workbench bench;
    if (!bench.run([&] { bench.controller->openIconFile(corpusIcon()); })) {
        state.SkipWithError("open failed");
        return;
    }
    // The icon is opened once and the same name is saved each time, so later iterations find the
    // file of an earlier one in place.
    for (auto _ : state)
        if (!bench.run([&] { bench.controller->saveAif(bench.dir.filePath("saved.aif")); }))
            state.SkipWithError("save failed");
}

void BM_SaveMbmFile(benchmark::State &state)
{
    Workbench bench;
    if (!bench.run([&] { bench.controller->openIconFile(corpusIcon()); })) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        if (!bench.run([&] { bench.controller->saveMbm(bench.dir.filePath("saved.mbm")); }))
            state.SkipWithError("save failed");
}

// Wall-clock time is used because the converters run as separate processes, whose work does not
// show in this process's own processor time.
BENCHMARK(BM_OpenIconFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenMbmFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveIconFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMbmFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The event loops in Workbench::run need an application object, so it is created before any
    // benchmark runs and main is written out here.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
