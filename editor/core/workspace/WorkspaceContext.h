#pragma once

#include "core/document/IconDocument.h"
#include "core/document/Reporter.h"
#include "core/settings/EditorOptions.h"

namespace pixmora {

class UserDialogs;

// What the workspace commands share: the open document they act on, where they report, what they
// ask the user through, and the options.
struct WorkspaceContext
{
    IconDocument &document;
    Reporter &reporter;
    UserDialogs *dialogs; // never null; the window replaces the controller's cancelling one
    const EditorOptions &options;

    // A request of the user that could not be done.
    void fail(const QString &text) { reporter.problem(text, Reporter::Urgency::ActNow); }

    // True when the open file is read-only, after a panel line saying that `what` cannot be done
    // to it; a request that would change the file stops then.
    bool refusesChanges(const QString &what);

    // Writes a working file, which makes its row a changed one; a failure is reported and gives
    // false. The file carries the row's resolution, so the bitmap keeps its twips.
    bool writeWorkingFile(const QImage &image, int row);
    // Writes a BMP for the user; a failure is reported and gives false.
    bool writeFile(const QImage &image, const QString &path, QSize resolution = QSize());
};

} // namespace pixmora
