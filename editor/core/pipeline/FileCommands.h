#pragma once

#include "core/document/IconDocument.h"
#include "core/editor/RecentFiles.h"

#include <QObject>
#include <QString>

#include <functional>

namespace pixmora {

class PipelineController;
class Selection;
class Settings;
struct WorkspaceContext;

// Opening and saving the user's icon (.aif) and multi-bitmap (.mbm) files: the names asked for,
// the unsaved-changes question before a file is left, the overwrite question, the identity an
// icon save takes, and the document told what was opened and saved. The pipeline does the jobs.
// Scalable icon files (.mif) open read-only, read in process.
class FileCommands : public QObject
{
    Q_OBJECT
public:
    FileCommands(WorkspaceContext &context, PipelineController &pipeline, Selection &selection);

    // Which open a file name belongs to, by its extension (case ignored).
    enum class Kind { Other, IconFile, MbmFile, MifFile };
    static Kind kindOf(const QString &path);
    // The document kind of an existing file of that kind, told by its first word.
    static DocumentKind documentKindOf(const QString &path, Kind kind);
    static QString mifFileFilter() { return QStringLiteral("Mif (*.mif)|*.mif"); }

    // Runs next once the open document's changes are saved, or may be lost; never after a cancel
    // or a failed save. A save runs first when the user asks for it: next waits for its end.
    void afterUnsavedChanges(std::function<void()> next);

    const QStringList &recentFiles() const { return m_recent.paths(); }
    void readRecentFiles(const Settings &settings);
    void writeRecentFiles(Settings &settings) const { m_recent.write(settings); }

public slots:
    void openIconFile();
    void openMbmFile();
    void openMifFile();
    void saveIconFile();
    void saveMbmFile();
    // A file named on the command line, dropped on the window or handed over by another start:
    // opened by its extension; anything else is refused in a box.
    void openFile(const QString &path);
    // An entry of the recent files; one that is no longer a file leaves the list.
    void openRecentFile(const QString &path);

public:
    // Makes an icon file of the source text and the pictures the pack lines name, and opens it as
    // unsaved work under name: no file of the user's until it is saved.
    void openMadeIconFile(const QString &sourceText, const QStringList &packLines, const QString &name);

signals:
    void recentFilesChanged(const QStringList &paths);

private:
    enum class Job { None, Open, Save };

    void openChosen(const QString &path, Kind kind);
    void open(const QString &path, Kind kind);
    void openScalable(const QString &path);
    // A read-only document is never saved over: true, with the panel line, when one is open.
    bool refusesSave();
    // Starts saving the document; false when nothing was started (a cancel or a refusal).
    bool saveAsIconFile();
    bool saveAsMbmFile();
    bool confirmTarget(const QString &target);
    bool pairsFitTheirMasks();
    QString dialogStart(const QString &extension) const;
    void onListed(const QStringList &lines);
    void onJobEnded(bool succeeded);
    void remember(const QString &path);

    WorkspaceContext &m_context;
    PipelineController &m_pipeline;
    Selection &m_selection;
    RecentFiles m_recent;
    Job m_job = Job::None;
    QString m_savedPath;
    DocumentKind m_savedKind = DocumentKind::None;
    bool m_savedFields = false; // the save built the icon file from the document's fields
    QString m_madeName;         // an icon file the editor made is opening, under this name
    std::function<void()> m_afterSave;
    QString m_lastFolder; // the folder of the last file opened or saved
};

} // namespace pixmora
