/*
 * Connects file dialogs and file names given from outside to the pipeline. Opening checks that the
 * name is an existing file and then hands it over; saving passes on whatever the dialog returned.
 * The pipeline works on after these calls return, so a returned name means that the job was handed
 * over, not that it succeeded.
 */
#include "core/pipeline/FileCommands.h"

#include "core/common/FileChooser.h"
#include "core/pipeline/PipelineController.h"

#include <QFileInfo>

namespace pixmora {

FileCommands::FileCommands(PipelineController &pipeline)
    : m_pipeline(pipeline)
{ }

QString FileCommands::openIconFile(FileChooser &chooser)
{
    const QString path = chooser.openFileName(tr("Загрузить иконку"), PipelineController::iconFileFilter());
    if (!QFileInfo(path).isFile())
        return QString(); // a cancel or a name that does not exist does nothing
    m_pipeline.openIconFile(path);
    return path;
}

QString FileCommands::openMbmFile(FileChooser &chooser)
{
    const QString path = chooser.openFileName(tr("Загрузить файл"), PipelineController::mbmFileFilter());
    if (!QFileInfo(path).isFile())
        return QString();
    m_pipeline.openMbmFile(path);
    return path;
}

bool FileCommands::saveIconFile(FileChooser &chooser)
{
    // Checked before the dialog appears, so the user is not asked for a name that could not be
    // used.
    if (!m_pipeline.iconFileOpen())
        return false;
    const QString name = chooser.saveFileName(tr("Сохранить иконку"), PipelineController::iconFileFilter());
    // A cancelled dialog gives an empty name, which saveAif() ignores; the result is still true.
    m_pipeline.saveAif(name);
    return true;
}

void FileCommands::saveMbmFile(FileChooser &chooser)
{
    const QString name = chooser.saveFileName(tr("Сохранить файл"), PipelineController::mbmFileFilter());
    m_pipeline.saveMbm(name);
}

// The last extension decides: "A.MBM" is an MbmFile, "a.mbm.bak" is Other.
FileCommands::Kind FileCommands::kindOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char *iconSuffix : {"aif", "abw", "acw"}) {
        if (suffix == QLatin1String(iconSuffix))
            return Kind::IconFile;
    }
    for (const char *mbmSuffix : {"mbm", "mbw", "mcl"}) {
        if (suffix == QLatin1String(mbmSuffix))
            return Kind::MbmFile;
    }
    return Kind::Other;
}

QString FileCommands::openNamedFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return tr("Файл не найден: %1").arg(path);
    switch (kindOf(path)) {
    case Kind::IconFile:
        // The path is made absolute, as a name from the command line may be relative.
        m_pipeline.openIconFile(info.absoluteFilePath());
        return QString();
    case Kind::MbmFile:
        m_pipeline.openMbmFile(info.absoluteFilePath());
        return QString();
    case Kind::Other:
        break;
    }
    return tr("Открываются только файлы .aif, .abw, .acw, .mbm, .mbw и .mcl: %1").arg(path);
}

} // namespace pixmora
