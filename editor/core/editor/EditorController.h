#pragma once

#include "core/common/BitmapTable.h"
#include "core/common/ProgramFolder.h"
#include "core/settings/EditorOptions.h"
#include "core/iconfile/IconFileCommands.h"
#include "core/masks/MaskCommands.h"
#include "core/pipeline/FileCommands.h"
#include "core/roundtrip/RoundTripMachine.h"
#include "core/scalable/SvgExport.h"
#include "core/settings/StoredSettings.h"
#include "core/workspace/DonorTransfers.h"
#include "core/workspace/PngExports.h"
#include "core/workspace/Selection.h"
#include "core/workspace/SizeStepper.h"
#include "core/workspace/WorkspaceContext.h"
#include "core/document/IconDocument.h"
#include "core/document/Reporter.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QTimer;

namespace pixmora {

class PaintRoundTrip;
class PipelineController;
class Settings;
class UserDialogs;

// Everything the editor does, without a widget: owns the open document, the commands that act on
// it, the conversion pipeline, the paint-program round trip, the settings and the options. The
// window connects its controls straight to the commands and shows what the document, the
// reporter and these signals tell it.
class EditorController : public QObject
{
    Q_OBJECT
public:
    EditorController(const ProgramFolder &folder, std::unique_ptr<WindowTitleSource> titles,
                     std::unique_ptr<ProcessStarter> starter, QObject *parent = nullptr);
    ~EditorController() override;

    // Reads the settings file. `designed` holds the window's designed place and size; the result
    // is what the window should take.
    WindowPlace loadSettings(const WindowPlace &designed);
    // Writes the window place, the options and the recent files (when the window is destroyed).
    void saveSettings(const WindowPlace &window);

    // What the commands ask the user through; not owned. Null restores the cancelling answers.
    void setDialogs(UserDialogs *dialogs);

    const ProgramFolder &programFolder() const { return m_folder; }
    IconDocument &document() { return m_document; }
    Reporter &reporter() { return m_reporter; }
    Selection &selection() { return m_selection; }
    SizeStepper &sizeStepper() { return m_size; }
    DonorTransfers &transfers() { return m_transfers; }
    PngExports &pngExports() { return m_pngExports; }
    SvgExport &svgExport() { return m_svgExport; }
    MaskCommands &maskCommands() { return m_masks; }
    FileCommands &files() { return m_files; }
    IconFileCommands &iconFiles() { return m_iconFiles; }
    PipelineController &pipeline() { return *m_pipeline; }
    const PaintRoundTrip &roundTrip() const { return *m_roundTrip; }

    const EditorOptions &options() const { return m_options; }

public slots:
    // The mask options of the main window, and every option of the settings dialog.
    void setEffectTransparency(bool on);
    void setSmoothingDepth(int depth);
    void applyOptions(const pixmora::EditorOptions &options);

    // The paint program round trip of a donor place.
    void editDonorPicture();
    void editDonorMask();

    // The window was activated: the halftones found before and the paint program's window are
    // forgotten.
    void windowActivated();
    // Removes the working files and writes the paint program paths.
    void windowClosing();

signals:
    void smoothingCaptionShown(const QString &caption);
    void optionsChanged(const pixmora::EditorOptions &options);

private:
    void connectRoundTrip();
    void showSmoothingCaption();

    const ProgramFolder m_folder;
    std::unique_ptr<Settings> m_settings;
    EditorOptions m_options;

    IconDocument m_document;
    Reporter m_reporter;
    WorkspaceContext m_context;
    SizeStepper m_size;
    Selection m_selection;
    DonorTransfers m_transfers;
    PngExports m_pngExports;
    SvgExport m_svgExport;
    MaskCommands m_masks;

    PipelineController *m_pipeline;
    FileCommands m_files;
    IconFileCommands m_iconFiles;
    PaintRoundTrip *m_roundTrip;
};

} // namespace pixmora
