#pragma once

#include "core/pipeline/ConverterCommands.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QProcess;

namespace pixmora {

// How a started command ended.
struct CommandResult
{
    enum class Status {
        Succeeded,       // exit code 0
        FailedToStart,   // program missing or not executable
        Crashed,         // killed by a signal
        ExitedWithError, // exit code other than 0
    };

    Status status = Status::Succeeded;
    QString program;  // the program as the command names it
    int exitCode = 0; // for ExitedWithError
    QString message;  // for FailedToStart: why it could not start
    // What the command last said, trimmed lines: the last block (after the last empty line) of
    // its error output when it wrote any, else of its standard output. Output that went to a file
    // is read back from there when the command failed.
    QStringList lastLines;
};

// Starts the editor's child commands without waiting for them: a program and its arguments,
// given to the program as they are (no shell), and the file its output goes to when it is kept.
class CommandLauncher : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the command; its end is reported through finished() with the same token, possibly
    // before start() returns. The token identifies the job step that waits for it.
    virtual void start(quint64 token, const CommandLine &command) = 0;

    // Stops every command still running, without waiting for it; their ends are no longer reported.
    virtual void abandonAll() = 0;

signals:
    void finished(quint64 token, const pixmora::CommandResult &result);
};

// The real launcher: QProcess, no shell, working folder = the program folder. The program is
// looked up in lookupFolder first, then on PATH.
class ProcessLauncher final : public CommandLauncher
{
    Q_OBJECT
public:
    ProcessLauncher(const QString &workingFolder, const QString &lookupFolder, QObject *parent = nullptr);
    ~ProcessLauncher() override;

    void start(quint64 token, const CommandLine &command) override;
    void abandonAll() override;

    // Full path of the program that would be started for this name, or empty when none is found.
    QString resolveProgram(const QString &program) const;

    // For tests: runs in the child between fork and exec at every start of that program (named
    // as in the command), e.g. to limit what it may write. Only
    // async-signal-safe calls belong there. An empty setup removes it.
    void setChildSetup(const QString &program, std::function<void()> setup);

private:
    struct Running;
    void report(quint64 id, const CommandResult &result);

    QString m_workingFolder;
    QString m_lookupFolder;
    std::vector<std::unique_ptr<Running>> m_running;
    quint64 m_lastId = 0;
    std::map<QString, std::function<void()>> m_childSetups;
};

} // namespace pixmora
