#pragma once
// What the plugin's tests run beside QImageReader: our converters as child processes, on copies
// in a folder of the test's own.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pluginfixture {

QString corpusDir(); // empty when the shared corpus is not there
QString program(const QString &name);

struct Finished
{
    int exitCode = -1; // -1: crashed, hung or did not start
    QByteArray output; // standard output and error
};
Finished run(const QString &name, const QStringList &arguments, const QString &workDir);

QByteArray readFile(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace pluginfixture
