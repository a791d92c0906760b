#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "core/editor/EditorOptions.h"
#include "core/editor/RecentFiles.h"
#include "core/masks/MaskCommands.h"
#include "core/pipeline/FileCommands.h"
#include "core/roundtrip/RoundTripMachine.h"
#include "core/settings/WindowSettings.h"
#include "core/workspace/DonorTransfers.h"
#include "core/workspace/PngExports.h"
#include "core/workspace/Selection.h"
#include "core/workspace/SizeStepper.h"
#include "core/workspace/WorkspaceContext.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QTimer;

namespace pixmora {

class FileChooser;
class PaintRoundTrip;
class PipelineController;
class Settings;

// Everything the editor does, without a widget: owns the open file's model (bitmap table,
// pictures, selection), the conversion pipeline, the paint-program round trip, the settings and
// the timers. The main window calls the public slots when the user asks for something and shows
// what the signals tell it.
class EditorController : public QObject, private WorkspaceView
{
    Q_OBJECT
public:
    EditorController(const ProgramFolder &folder, std::unique_ptr<WindowTitleSource> titles,
                     std::unique_ptr<ProcessStarter> starter, QObject *parent = nullptr);
    ~EditorController() override;

    // Reads the settings file. `window` holds the window's designed place and size; the result
    // is what the window should take.
    WindowSettings loadSettings(const WindowSettings &window);
    // Writes the window place, the options and the recent files (when the window is destroyed).
    void saveSettings(QPoint place, QSize size);

    // The files opened last, newest first.
    const QStringList &recentFiles() const { return m_recent.paths(); }

    // Where the file dialogs come from; not owned.
    void setFileChooser(FileChooser *chooser) { m_chooser = chooser; }

    const ProgramFolder &programFolder() const { return m_folder; }
    BitmapTable &bitmapTable() { return m_table; }
    const Pictures &pictures() const { return m_pictures; }
    const Selection &selection() const { return m_selection; }
    PipelineController &pipeline() { return *m_pipeline; }
    const PaintRoundTrip &roundTrip() const { return *m_roundTrip; }
    const MaskCommands &maskCommands() const { return m_masks; }
    QTimer *sizeRepeatTimer() const { return m_sizeRepeatTimer; }
    QTimer *editorWindowTimer() const;
    QTimer *editorEndTimer() const;

    const EditorOptions &options() const { return m_options; }
    // The settings dialog's five paint program paths (n = 1..5), written when the window closes.
    QString editorPath(int n) const;

public slots:
    // The list.
    void chooseBitmap(int line);
    void chooseDepth(pixmora::Depth depth);
    // Replaces the list lines; nothing is selected afterwards.
    void replaceList(const QStringList &lines);

    // Transfers and BMP files.
    void pictureToDonor();
    void donorToPicture();
    void maskToDonor();
    void donorToMask();
    void swapPictureAndMask();
    void openDonorPicture();
    void openDonorMask();
    void saveDonorPicture();
    void saveDonorMask();
    // The same imports for a file dropped on a donor place.
    void importDonorPicture(const QString &path);
    void importDonorMask(const QString &path);
    // The selected icon, or every icon of the open file, as PNG with the mask as alpha.
    void exportIconAsPng();
    void exportAllAsPng();
    // Sets a picture place directly (a picture dropped or pasted in).
    void setPicture(pixmora::PictureSlot slot, const QImage &image);

    // The size step buttons (tag 1 widens, 2 narrows, 3 heightens, 4 lowers) and their repeat.
    void pressSizeButton(int tag);
    void repeatSizeStep();
    void releaseSizeButton();

    // Masks and their options.
    void makeMask();
    void makeNokiaMask();
    void setEffectTransparency(bool on);
    void setSmoothingDepth(int depth);
    void applyOptions(const pixmora::EditorOptions &options);
    void setEditorPaths(const QStringList &paths);

    // The paint program round trip of a donor place.
    void editDonorPicture();
    void editDonorMask();

    // Files.
    void openIconFile();
    void openMbmFile();
    void saveIconFile();
    void saveMbmFile();
    void openNamedFile(const QString &path);
    // Opens an entry of the recent files; one that is no longer a file leaves the list.
    void openRecentFile(const QString &path);

    // The window.
    void windowActivated();
    void menuAboutToShow();
    // Removes the working files and writes the paint program paths.
    void windowClosing();

signals:
    void pictureShown(pixmora::PictureSlot slot, const QImage &image);
    void listCleared();
    void listLinesAdded(const QStringList &lines);
    void listLineChanged(int line, const QString &text);
    void lineSelected(int line);
    void depthShown(pixmora::Depth depth);
    void depthCaptionShown(const QString &caption);
    void sizeShown(int width, int height);
    void smoothingCaptionShown(const QString &caption);
    void optionsChanged(const pixmora::EditorOptions &options);
    void iconSaveAvailable(bool available);
    void panelLine(const QString &text);
    void errorOccurred(const QString &text);
    void recentFilesChanged(const QStringList &paths);

private:
    // WorkspaceView
    void showPicture(PictureSlot slot, const QImage &image) override;
    void showListLine(int row, const QString &text) override;
    void showSelectedRow(int row) override;
    void showDepth(Depth depth) override;
    void showDepthCaption(const QString &caption) override;
    void showSize(int width, int height) override;
    void appendPanelLine(const QString &text) override;
    void showError(const QString &text) override;

    void connectPipeline();
    void connectRoundTrip();
    void showSmoothingCaption();
    void rememberOpened(const QString &path);

    const ProgramFolder m_folder;
    std::unique_ptr<Settings> m_settings;
    EditorOptions m_options;
    std::array<QString, 5> m_editorPaths;
    FileChooser *m_chooser = nullptr;
    RecentFiles m_recent;

    BitmapTable m_table;
    Pictures m_pictures;
    WorkspaceContext m_context;
    SizeStepper m_size;
    Selection m_selection;
    DonorTransfers m_transfers;
    PngExports m_pngExports;
    MaskCommands m_masks;

    PipelineController *m_pipeline;
    FileCommands m_files;
    PaintRoundTrip *m_roundTrip;
    QTimer *m_sizeRepeatTimer;
};

} // namespace pixmora
