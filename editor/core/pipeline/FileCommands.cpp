#include "core/pipeline/FileCommands.h"

#include "core/common/FileChooser.h"
#include "core/pipeline/PipelineController.h"

#include <QFileInfo>

namespace pixmora {

FileCommands::FileCommands(PipelineController &pipeline)
    : m_pipeline(pipeline)
{
}

void FileCommands::openIconFile(FileChooser &chooser)
{
    const QString path =
        chooser.openFileName(QStringLiteral("Загрузить иконку"), PipelineController::iconFileFilter());
    m_pipeline.openIconFile(path); // a cancel or a name that does not exist does nothing
}

void FileCommands::openMbmFile(FileChooser &chooser)
{
    const QString path = chooser.openFileName(QStringLiteral("Загрузить файл"), PipelineController::mbmFileFilter());
    m_pipeline.openMbmFile(path);
}

bool FileCommands::saveIconFile(FileChooser &chooser)
{
    if (!m_pipeline.iconFileOpen())
        return false;
    const QString name =
        chooser.saveFileName(QStringLiteral("Сохранить иконку"), PipelineController::iconFileFilter());
    m_pipeline.saveAif(name);
    return true;
}

void FileCommands::saveMbmFile(FileChooser &chooser)
{
    const QString name = chooser.saveFileName(QStringLiteral("Сохранить файл"), PipelineController::mbmFileFilter());
    m_pipeline.saveMbm(name);
}

QString FileCommands::openNamedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("Файл не найден: ") + path;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("aif"))
        m_pipeline.openIconFile(info.absoluteFilePath());
    else if (suffix == QLatin1String("mbm"))
        m_pipeline.openMbmFile(info.absoluteFilePath());
    else
        return QStringLiteral("Открываются только файлы .aif и .mbm: ") + path;
    return QString();
}

} // namespace pixmora
