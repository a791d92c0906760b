// Opens one file the way the editor's window does and exits when the open has ended, so that
// /usr/bin/time -v can report what one open costs (time, peak memory) and what it wrote into the
// program folder. Prints the panel lines, then the bytes left in the program folder.
//
//   bench_open_file FILE [PROGRAM_FOLDER]
#include "core/editor/EditorController.h"
#include "core/pipeline/PipelineController.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

class NoWindows final : public pixmora::WindowTitleSource
{
public:
    std::optional<QStringList> topLevelTitles() override { return QStringList(); }
};

class NoProcesses final : public pixmora::ProcessStarter
{
public:
    Started start(const QString &, const QStringList &, const QString &) override { return {false, 0, "none"}; }
    bool isRunning(qint64) override { return false; }
};

qint64 bytesUnder(const QString &folder)
{
    qint64 total = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        total += QFileInfo(files.next()).size();
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: bench_open_file FILE [PROGRAM_FOLDER]\n";
        return 2;
    }
    QTemporaryDir scratch;
    const QString folder = arguments.size() > 2 ? arguments[2] : scratch.path();
    pixmora::EditorController controller(pixmora::ProgramFolder(folder), std::make_unique<NoWindows>(),
                                         std::make_unique<NoProcesses>());
    QTextStream out(stdout);
    QObject::connect(&controller.reporter(), &pixmora::Reporter::panelLine,
                     [&out](const QString &line) { out << line.trimmed() << '\n'; });
    QObject::connect(&controller.reporter(), &pixmora::Reporter::mustAct,
                     [&out](const QString &line) { out << "box: " << line << '\n'; });
    bool succeeded = false;
    QObject::connect(&controller.pipeline(), &pixmora::PipelineController::jobEnded, [&](bool ok) {
        succeeded = ok;
        app.quit();
    });
    controller.files().openFile(QFileInfo(arguments[1]).absoluteFilePath());
    // A refusal before any job ends the open at once.
    if (controller.pipeline().stage() == pixmora::PipelineController::Stage::Idle)
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    app.exec();
    out << "opened: " << (succeeded ? "yes" : "no") << '\n';
    out << "bytes in the program folder: " << bytesUnder(folder) << '\n';
    return succeeded ? 0 : 1;
}
