#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace pluginfixture {

namespace {

constexpr int kRunTimeoutMs = 180'000; // generous: sanitizer builds on a busy machine

QString fromEnvironment(const char *name, const char *fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromUtf8(fallback) : value;
}

} // namespace

QString corpusDir()
{
    const QString dir = fromEnvironment("PIXMORA_SHARED_DIR", PIXMORA_BUILD_SHARED_DIR) + QStringLiteral("/corpus");
    return QDir(dir).exists() ? dir : QString();
}

QString program(const QString &name)
{
    return fromEnvironment("PIXMORA_BIN_DIR", PIXMORA_BUILD_BIN_DIR) + QLatin1Char('/') + name;
}

Finished run(const QString &name, const QStringList &arguments, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program(name), arguments);
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return Finished{-1, process.readAll()};
    }
    return Finished{process.exitCode(), process.readAll()};
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace pluginfixture
