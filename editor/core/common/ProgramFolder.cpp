#include "core/common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace pixmora {

// A relative path is resolved against the current directory once, here, so a later change of
// directory does not move the folder.
ProgramFolder::ProgramFolder(const QString &path)
    : m_path(QDir::cleanPath(QDir(path).absolutePath()))
{ }

ProgramFolder ProgramFolder::forRunningProgram()
{
    const QString overridden = qEnvironmentVariable("PIXMORA_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        return ProgramFolder(overridden);
    }
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // An installed editor (<prefix>/bin beside <prefix>/share/pixmora) works per user even when
    // its prefix is writable: a shared bin folder is no place for one user's working files.
    const QString installedData = QDir(exeFolder).filePath(QStringLiteral("../share/pixmora"));
    const bool installed = QFileInfo(installedData).isDir();
    if (!installed && QFileInfo(exeFolder).isWritable())
        return ProgramFolder(exeFolder);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dataFolder);
    ProgramFolder folder(dataFolder);
    folder.copyMissing(QStringLiteral("vintra.pal"), installed ? installedData : exeFolder);
    return folder;
}

void ProgramFolder::copyMissing(const QString &name, const QString &sourceFolder) const
{
    const QString target = file(name);
    const QString source = QDir(sourceFolder).filePath(name);
    // An existing target is kept, so a palette the user has changed survives the next start. A
    // failed copy is not reported.
    if (!QFileInfo::exists(target) && QFileInfo::exists(source))
        QFile::copy(source, target);
}

QString ProgramFolder::file(const QString &relativeName) const
{
    return m_path + QLatin1Char('/') + relativeName;
}

QString ProgramFolder::pictureTempFile(int index) const
{
    return file(QStringLiteral("PictureTemp/%1.bmp").arg(index));
}

QString ProgramFolder::alphaCompanionFile(int index) const
{
    return file(QStringLiteral("PictureTemp/%1-alpha.bmp").arg(index));
}

QString ProgramFolder::pictureTempFolder() const
{
    return file(QStringLiteral("PictureTemp"));
}

} // namespace pixmora
