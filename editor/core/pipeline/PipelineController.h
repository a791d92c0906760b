#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

namespace pixmora {

class CommandLauncher;
struct CommandResult;

// Opens and saves icon (.aif) and multi-bitmap (.mbm) files by running Tessaro and bmconv in the
// program folder and following the files they write. Owns Timer1, the fallback poll; a stage
// normally completes as soon as the command that writes its file has exited.
class PipelineController : public QObject
{
    Q_OBJECT
public:
    // The stage a job waits in, named after the file it waits for.
    enum class Stage { Idle, Listing, Unpacked, Packed, IconBuilt, Extracted };

    // Programs are looked up in QCoreApplication::applicationDirPath() first, then on PATH.
    PipelineController(const ProgramFolder &folder, BitmapTable &table, QObject *parent = nullptr);
    ~PipelineController() override;

    // Replaces the launcher (tests inject a fake one); the controller takes ownership.
    void setLauncher(CommandLauncher *launcher);
    // Folder where Tessaro and bmconv are looked up before PATH; replaces the launcher.
    void setProgramLookupFolder(const QString &folder);

    // The open and save operations, after the file dialog returned a name.
    void openIconFile(const QString &path);      // an .aif chosen for opening
    void openMbmFile(const QString &path);       // an .mbm chosen for opening
    void saveMbm(const QString &chosenName);     // as the save dialog returned it; shortened here
    void saveAif(const QString &chosenName);     // does nothing while no icon file is open

    // An icon file has been opened and its working copy "Temp.aif" is there.
    bool iconFileOpen() const;

    void setCorrectedPalette(bool on) { m_correctedPalette = on; }
    bool correctedPalette() const { return m_correctedPalette; }

    QTimer *timer1() const { return m_timer1; }
    Stage stage() const { return m_stage; }

    // One poll of the awaited file (Timer1's tick).
    void searchFiles();

    // Dialog filters of the open and save handlers.
    static QString iconFileFilter() { return QStringLiteral("Aif (*.aif)|*.aif"); }
    static QString mbmFileFilter() { return QStringLiteral("Mbm (*.mbm)|*.mbm"); }

signals:
    void panelLine(const QString &text);          // may start with '\n': an empty line first
    void picturesCleared();                       // the main picture and mask are to be emptied
    void listCleared();                           // the bitmap list is to be emptied
    void listLinesReady(const QStringList &lines); // one line per bitmap, in order
    void errorOccurred(const QString &text);      // for the standard error box
    void jobEnded(bool succeeded);                // a job reached its end or failed

private:
    enum class SaveKind { Mbm, Aif };
    enum class Writer { None, Running, Exited, Untracked };

    void abandonJob();
    void unpackingMbmFiles();
    void assemblageMbmFiles();
    void startCommand(const QString &commandText, Stage stage, const QString &awaited);
    void onCommandFinished(quint64 token, const pixmora::CommandResult &result);
    void failJob(const QString &panelText);
    void finishJob(bool succeeded);

    bool testListing();
    bool testUnpacked();
    bool testPacked();
    bool testSizeStable();
    qint64 measureAwaitedFile(); // -1 when the file cannot be opened
    void completeListing();
    void completeUnpacked();
    void completePacked();
    void completeIconBuilt();
    void completeExtracted();
    bool copyToDestination(const QString &source, const QString &extension);

    const ProgramFolder m_folder;
    BitmapTable &m_table;
    CommandLauncher *m_launcher = nullptr;
    QTimer *m_timer1 = nullptr;

    Stage m_stage = Stage::Idle;
    QString m_awaitedFile;        // full path of the file the stage waits for
    QString m_writerProgram;      // the program expected to write it
    Writer m_writer = Writer::None;
    quint64 m_token = 0;          // of the command the stage waits for
    quint64 m_lastToken = 0;
    qint64 m_lastSeenSize = -1;   // size measure (bytes / 128) at the previous tick
    bool m_sizeErrorShown = false;
    QString m_lastUnpackedFile;
    SaveKind m_saveKind = SaveKind::Mbm;
    QString m_destinationBase;    // the shortened save name
    bool m_correctedPalette = false;
};

} // namespace pixmora
