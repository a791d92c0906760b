#include "core/workspace/WorkspaceContext.h"

#include "core/pictures/PictureFiles.h"
#include "core/pipeline/FileOps.h"

#include <QCoreApplication>

namespace pixmora {

bool WorkspaceContext::refusesChanges(const QString &what)
{
    if (!document.isOpenReadOnly())
        return false;
    reporter.note(QCoreApplication::translate("WorkspaceContext", "%1 открыт только для чтения: %2")
                      .arg(nameWithoutFolder(document.path()), what));
    return true;
}

bool WorkspaceContext::writeWorkingFile(const QImage &image, int row)
{
    const BitmapTable &table = document.table();
    const QSize resolution = table.resolution(row);
    if (!writeFile(image, document.workingFile(row), resolution))
        return false;
    document.markRowChanged(row);
    return true;
}

bool WorkspaceContext::writeFile(const QImage &image, const QString &path, QSize resolution)
{
    QString error;
    if (writePicture(image, path, QByteArrayLiteral("bmp"), &error, resolution))
        return true;
    fail(error);
    return false;
}

} // namespace pixmora
