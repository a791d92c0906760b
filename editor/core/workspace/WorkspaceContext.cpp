#include "core/workspace/WorkspaceContext.h"

#include "core/workspace/WorkingFiles.h"

namespace pixmora {

bool WorkspaceContext::writeWorkingFile(const QImage &image, int row)
{
    if (!writeFile(image, document.workingFile(row)))
        return false;
    document.markRowChanged(row);
    return true;
}

bool WorkspaceContext::writeFile(const QImage &image, const QString &path)
{
    QString error;
    if (writeBmpFile(image, path, &error))
        return true;
    fail(error);
    return false;
}

} // namespace pixmora
