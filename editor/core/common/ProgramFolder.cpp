#include "core/common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace pixmora {

ProgramFolder::ProgramFolder(const QString &path)
    : m_path(QDir::cleanPath(QDir(path).absolutePath()))
{
}

ProgramFolder ProgramFolder::forRunningProgram()
{
    const QString overridden = qEnvironmentVariable("PIXMORA_PROGRAM_FOLDER");
    if (!overridden.isEmpty()) {
        QDir().mkpath(overridden);
        return ProgramFolder(overridden);
    }
    const QString exeFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo(exeFolder).isWritable())
        return ProgramFolder(exeFolder);
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dataFolder);
    return ProgramFolder(dataFolder);
}

QString ProgramFolder::file(const QString &relativeName) const
{
    QString name = relativeName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return m_path + QLatin1Char('/') + name;
}

QString ProgramFolder::pictureTempFile(int index) const
{
    return file(QStringLiteral("PictureTemp\\%1.bmp").arg(index));
}

QString ProgramFolder::pictureTempFolder() const
{
    return file(QStringLiteral("PictureTemp"));
}

} // namespace pixmora
