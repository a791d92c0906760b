#pragma once

#include "core/iconfile/IconFileProperties.h"
#include "core/iconfile/NewIconFile.h"

#include <QObject>

namespace pixmora {

class FileCommands;
class Selection;
struct WorkspaceContext;

// Making a new icon file, and changing the open one's properties and icon pairs. The files are
// made by the converters (bmconv packs, aiftool builds); the editor writes only pictures and the
// resource source.
class IconFileCommands : public QObject
{
    Q_OBJECT
public:
    IconFileCommands(WorkspaceContext &context, FileCommands &files, Selection &selection);

    // What the properties dialog is shown for the open document.
    PropertiesSheet sheet() const;

    // Starts making the icon file the request describes; false, with the reason told, when it
    // cannot be started.
    bool create(const NewIconRequest &request);
    // Puts the dialog's change into the document: its fields, and its icon pairs removed and
    // added (a new pair at the end of the list, shown). False, with the reason told, when it is
    // refused or a working file cannot be written.
    bool apply(const PropertiesChange &change);

public slots:
    // Asks about unsaved changes, then what the new file is to hold, and makes it.
    void newIconFile();
    // Shows the open icon file's properties and applies what the user changed.
    void editProperties();

private:
    bool removePairs(const QVector<IconPairEntry> &kept);
    bool appendPair(const IconPairEntry &pair);
    bool moveWorkingFiles(int from, int to);

    WorkspaceContext &m_context;
    FileCommands &m_files;
    Selection &m_selection;
};

} // namespace pixmora
