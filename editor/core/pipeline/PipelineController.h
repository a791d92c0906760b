#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "source/IconFileFields.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace pixmora {

class CommandLauncher;
class Reporter;
struct CommandLine;
struct CommandResult;

// Opens and saves icon (.aif) and multi-bitmap (.mbm) files by running Tessaro and bmconv in the
// program folder and following the files they write. A stage completes when the command that
// writes its file has ended and the file is there; the launcher reports every end.
class PipelineController : public QObject
{
    Q_OBJECT
public:
    // The stage a job waits in, named after the file it waits for.
    enum class Stage { Idle, Listing, Unpacked, Packed, Spliced, IconBuilt, Extracted, NewIconPacked, NewIconBuilt };

    // Programs are looked up in QCoreApplication::applicationDirPath() first, then on PATH.
    // Progress and failures go to reporter. An open refuses a file whose working BMPs would take
    // more than unpackBudget bytes.
    PipelineController(const ProgramFolder &folder, BitmapTable &table, Reporter &reporter, QObject *parent = nullptr);
    PipelineController(const ProgramFolder &folder, BitmapTable &table, Reporter &reporter, quint64 unpackBudget,
                       QObject *parent = nullptr);
    ~PipelineController() override;

    // Replaces the launcher (tests inject a fake one); the controller takes ownership.
    void setLauncher(CommandLauncher *launcher);
    // Folder where Tessaro and bmconv are looked up before PATH; replaces the launcher.
    void setProgramLookupFolder(const QString &folder);

    // The open and save operations, after the file dialog returned a name.
    // shownName: how the panel names the file; empty: by its path.
    void openIconFile(const QString &path, const QString &shownName = {}); // an .aif chosen for opening
    void openMbmFile(const QString &path);                                   // an .mbm chosen for opening
    void saveMbm(const QString &chosenName); // as the save dialog returned it; shortened here
    // Does nothing while no icon file is open. With fields, aiftool builds the icon file from them
    // (their icon count set to the rows' pairs) instead of Tessaro from the opened one, which then
    // takes the fields too.
    void saveAif(const QString &chosenName, const std::optional<aiftool::IconFileFields> &fields = std::nullopt);
    // A new icon file: bmconv packs the pictures the command file lines name, aiftool builds the
    // source text with them, and the file is opened as shownName.
    void createIconFile(const QString &sourceText, const QStringList &packLines, const QString &shownName);

    // The job running is abandoned: its converter is stopped and nothing of it is reported.
    void stopJob() { abandonJob(); }

    // An icon file has been opened and its working copy "Temp.aif" is there.
    bool iconFileOpen() const;

    void setCorrectedPalette(bool on) { m_correctedPalette = on; }
    bool correctedPalette() const { return m_correctedPalette; }

    Stage stage() const { return m_stage; }
    Reporter &reporter() { return m_reporter; }

    // Dialog filters of the open and save handlers.
    static QString iconFileFilter() { return QStringLiteral("Aif (*.aif *.abw *.acw)|*.aif;*.abw;*.acw"); }
    static QString mbmFileFilter() { return QStringLiteral("Mbm (*.mbm *.mbw *.mcl)|*.mbm;*.mbw;*.mcl"); }

signals:
    void picturesCleared();                        // the main picture and mask are to be emptied
    void listCleared();                            // the bitmap list is to be emptied
    void listLinesReady(const QStringList &lines); // one line per bitmap, in order
    void jobEnded(bool succeeded);                 // a job reached its end or failed

private:
    enum class SaveKind { Mbm, Aif };

    void abandonJob();
    // The whole-file check of a multi-bitmap file before anything is unpacked; false when the
    // job was ended with its refusal.
    bool mayUnpack(const QString &mbmPath, bool noteItsKind);
    void unpackingMbmFiles();
    void assemblageMbmFiles();
    void startCommand(const CommandLine &command, Stage stage, const QString &awaited);
    // Both names of the opened store (see workingFile::OpenedStoreForBmconv).
    void removeOpenedStore();
    void onCommandFinished(quint64 token, const pixmora::CommandResult &result);
    // The converter's reason lines with the working copies' names replaced by the user's file.
    QStringList namingTheUsersFile(QStringList lines) const;
    void failJob(const QString &panelText);
    void failJob(const QStringList &reasonLines, const QString &panelText);
    void finishJob(bool succeeded);

    void completeStage();
    void completeListing();
    void completeUnpacked();
    void completePacked();
    void completeSpliced();
    void finishSave(const QString &packedStore);
    void buildFromFields(const QString &packedStore);
    void completeIconBuilt();
    void completeExtracted();
    void completeNewIconPacked();
    void completeNewIconBuilt();
    bool copyToDestination(const QString &source, const QString &extension);

    const ProgramFolder m_folder;
    BitmapTable &m_table;
    Reporter &m_reporter;
    CommandLauncher *m_launcher = nullptr;

    Stage m_stage = Stage::Idle;
    QString m_awaitedFile;   // full path of the file the stage waits for
    QString m_writerProgram; // the program expected to write it
    quint64 m_token = 0;     // of the command the stage waits for
    quint64 m_lastToken = 0;
    SaveKind m_saveKind = SaveKind::Mbm;
    QString m_openedName;       // the user's file an open job reads; empty in a save
    QString m_destinationBase;  // the shortened save name
    QString m_unchangedBitmaps; // Tessaro's list of the bitmaps saved as opened; empty: none
    std::optional<aiftool::IconFileFields> m_saveFields; // an icon save built from these
    QString m_newIconSource;                             // a new icon file's fields, as source text
    QString m_newIconName;
    bool m_correctedPalette = false;
    const quint64 m_unpackBudget;
};

} // namespace pixmora
