#include "core/workspace/WorkspaceContext.h"

#include "core/workspace/WorkingFiles.h"

namespace pixmora {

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
    if (writeBmpFile(image, path, &error, resolution))
        return true;
    fail(error);
    return false;
}

} // namespace pixmora
