#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace pixmora {

// What a file dragged onto the window can become.
enum class DropKind {
    None,
    EditorFile, // opened as the open commands do
    Picture,    // imported into a donor place
};

DropKind dropKindOf(const QString &path);

// The one local file a drag carries; empty for several files, a folder or anything else.
QString droppedFilePath(const QList<QUrl> &urls);

} // namespace pixmora
