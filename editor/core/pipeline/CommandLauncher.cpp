#include "core/pipeline/CommandLauncher.h"

#include "core/language/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace pixmora {

namespace {

// Limit in bytes for what is held of one output stream, and for what is read back from a
// redirected file.
constexpr qsizetype MaxKeptOutput = 4096;
constexpr qsizetype MaxLastLines = 8;

// The last block of the text: the trimmed lines after its last empty line, trailing empty lines
// left out; at most MaxLastLines, the last ones.
QStringList lastBlock(const QByteArray &bytes)
{
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    QStringList block;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // Trimming also removes the CR of a CR LF ending, so a line holding nothing but CR counts
        // as empty.
        const QString trimmed = it->trimmed();
        if (trimmed.isEmpty() && !block.isEmpty())
            break;
        if (!trimmed.isEmpty())
            block.prepend(trimmed);
    }
    if (block.size() > MaxLastLines)
        block = block.mid(block.size() - MaxLastLines);
    return block;
}

// Reads at most the last MaxKeptOutput bytes. The cut can fall inside a line, so the first line
// returned may be incomplete. A file that cannot be opened gives no bytes, and lastBlock() turns
// that into an empty list.
QByteArray tailOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > MaxKeptOutput)
        file.seek(file.size() - MaxKeptOutput);
    return file.read(MaxKeptOutput);
}

// Fills up to the limit and drops the rest: with 4000 bytes kept, a chunk of 200 adds its first
// 96.
void keepHead(QByteArray &kept, const QByteArray &chunk)
{
    if (kept.size() < MaxKeptOutput)
        kept += chunk.left(MaxKeptOutput - kept.size());
}

// Lets the oldest bytes go: with 4000 bytes kept, a chunk of 200 makes 4200 and the first 104 are
// cut off.
void keepTail(QByteArray &kept, const QByteArray &chunk)
{
    kept += chunk;
    if (kept.size() > MaxKeptOutput)
        kept = kept.right(MaxKeptOutput);
}

} // namespace

// One started command. The signal handlers hold plain pointers to it, so it lives on the heap
// behind a unique_ptr: its address stays the same when m_running grows or moves.
struct ProcessLauncher::Running
{
    quint64 id = 0; // the launcher's own, never reused
    quint64 token = 0;
    QString program;
    QProcess *process = nullptr; // owned by the launcher through QObject parenthood
    QByteArray errorOutput;      // its beginning
    QByteArray output;           // its end, when not redirected to a file
    QString outputFile;          // where its output goes, when redirected
};

ProcessLauncher::ProcessLauncher(const QString &workingFolder, const QString &lookupFolder, QObject *parent)
    : CommandLauncher(parent)
    , m_workingFolder(workingFolder)
    , m_lookupFolder(lookupFolder)
{ }

// Disconnects the processes while the Running entries still exist; the QObject base destroys the
// process objects only after this class's members are gone.
ProcessLauncher::~ProcessLauncher()
{
    abandonAll();
}

// Expects the name as parseCommandText() leaves it. An empty result makes start() report
// FailedToStart.
QString ProcessLauncher::resolveProgram(const QString &program) const
{
    if (program.isEmpty())
        return {};
    if (!m_lookupFolder.isEmpty()) {
        const QFileInfo beside(QDir(m_lookupFolder).filePath(program));
        if (beside.isFile() && beside.isExecutable())
            return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(program);
}

// The key has to equal the parsed program name, because start() looks the setup up by it.
void ProcessLauncher::setChildSetup(const QString &program, std::function<void()> setup)
{
    if (setup)
        m_childSetups[program] = std::move(setup);
    else
        m_childSetups.erase(program);
}

void ProcessLauncher::start(quint64 token, const CommandLine &line)
{
    auto running = std::make_unique<Running>();
    running->id = ++m_lastId;
    running->token = token;
    running->program = line.program;
    Running *raw = running.get();
    const quint64 id = running->id;

    const QString executable = resolveProgram(line.program);
    if (executable.isEmpty()) {
        m_running.push_back(std::move(running));
        CommandResult result;
        result.status = CommandResult::Status::FailedToStart;
        result.program = line.program;
        result.message = tr("программа не найдена");
        // Reported from the event loop, like every other end of a command.
        QTimer::singleShot(0, this, [this, id, result] { report(id, result); });
        return;
    }

    auto *process = new QProcess(this);
    raw->process = process;
    process->setWorkingDirectory(m_workingFolder);
    process->setProgram(executable);
    process->setArguments(line.arguments);
    if (const QString locale = converterLocaleFor(Translation::current(), LocaleVariables::fromEnvironment());
        !locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process->setProcessEnvironment(environment);
    }
    if (const auto setup = m_childSetups.find(line.program); setup != m_childSetups.end())
        process->setChildProcessModifier(setup->second);
    if (!line.standardOutputFile.isEmpty()) {
        raw->outputFile = QDir(m_workingFolder).filePath(line.standardOutputFile);
        process->setStandardOutputFile(raw->outputFile);
    } else { // the converters end their report with the lines that say what went wrong
        connect(process, &QProcess::readyReadStandardOutput, this,
                [raw] { keepTail(raw->output, raw->process->readAllStandardOutput()); });
    }

    connect(process, &QProcess::readyReadStandardError, this,
            [raw] { keepHead(raw->errorOutput, raw->process->readAllStandardError()); });
    connect(process, &QProcess::errorOccurred, this, [this, raw](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // a crash is reported by finished()
        CommandResult result;
        result.status = CommandResult::Status::FailedToStart;
        result.program = raw->program;
        result.message = raw->process->errorString();
        report(raw->id, result);
    });
    connect(process, &QProcess::finished, this, [this, raw](int exitCode, QProcess::ExitStatus status) {
        keepHead(raw->errorOutput, raw->process->readAllStandardError());
        keepTail(raw->output, raw->process->readAllStandardOutput());
        CommandResult result;
        result.program = raw->program;
        if (status == QProcess::CrashExit) {
            result.status = CommandResult::Status::Crashed;
        } else if (exitCode != 0) {
            result.status = CommandResult::Status::ExitedWithError;
            result.exitCode = exitCode;
        }
        result.lastLines = lastBlock(raw->errorOutput);
        if (result.lastLines.isEmpty()) {
            // A listing that failed ends with the reason in the file it went to.
            const bool readBack = !raw->outputFile.isEmpty() && result.status != CommandResult::Status::Succeeded;
            result.lastLines = lastBlock(readBack ? tailOfFile(raw->outputFile) : raw->output);
        }
        report(raw->id, result);
    });

    m_running.push_back(std::move(running));
    process->start();
}

void ProcessLauncher::report(quint64 id, const CommandResult &result)
{
    const auto it = std::find_if(m_running.begin(), m_running.end(), [id](const auto &r) { return r->id == id; });
    if (it == m_running.end())
        return; // abandoned meanwhile
    const quint64 token = (*it)->token;
    std::unique_ptr<Running> done = std::move(*it);
    // Removed before finished() is emitted: a receiver may start the next command at once, which
    // changes m_running.
    m_running.erase(it);
    if (done->process) {
        done->process->disconnect(this);
        // Deleted later, as this code can be running inside a signal of that very process.
        done->process->deleteLater();
    }
    emit finished(token, result);
}

void ProcessLauncher::abandonAll()
{
    std::vector<std::unique_ptr<Running>> running = std::move(m_running);
    m_running.clear();
    for (const auto &r : running) {
        QProcess *process = r->process;
        if (!process)
            continue;
        // The handlers point into the Running entries, which are freed when this function returns,
        // so they must be cut off first.
        process->disconnect(this);
        // A process that is not running will not change its state again, so waiting for
        // stateChanged would leave the object behind.
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
            continue;
        }
        // An abandoned converter must not overwrite the working files of the next job: it is
        // killed at once, and the process object goes when the system has reaped it.
        connect(process, &QProcess::stateChanged, process, [process](QProcess::ProcessState state) {
            if (state == QProcess::NotRunning)
                process->deleteLater();
        });
        process->kill();
    }
}

} // namespace pixmora
