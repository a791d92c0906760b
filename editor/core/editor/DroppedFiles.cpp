/*
 * Sorts a dropped path into editor file, picture or nothing, and takes the single local file out
 * of a drag.
 */
#include "core/editor/DroppedFiles.h"

#include "core/pipeline/FileCommands.h"

#include <QFileInfo>
#include <QImageReader>

namespace pixmora {

DropKind dropKindOf(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return DropKind::None;
    if (FileCommands::kindOf(path) != FileCommands::Kind::Other)
        return DropKind::EditorFile;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // Qt lists its formats in lower case, so "A.PNG" is looked up as "png". The name alone
    // decides; the content is not read.
    if (!suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix))
        return DropKind::Picture;
    return DropKind::None;
}

QString droppedFilePath(const QList<QUrl> &urls)
{
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return QString();
    const QString path = urls.front().toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace pixmora
