#include "platform/EditorProcess.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>

namespace pixmora {

ProcessStarter::Started DetachedProcessStarter::start(const QString &program, const QStringList &arguments,
                                                      const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    Started started;
    started.ok = process.startDetached(&started.pid);
    if (!started.ok)
        started.error = process.errorString();
    return started;
}

bool DetachedProcessStarter::isRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    // A detached process is reaped by init, but a zombie still answers kill(); /proc tells.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const qsizetype paren = line.lastIndexOf(')');
        if (paren >= 0 && paren + 2 < line.size()) {
            const char state = line.at(paren + 2);
            return state != 'Z' && state != 'X';
        }
        return true;
    }
    if (QFile::exists(QStringLiteral("/proc/self/stat")))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace pixmora
