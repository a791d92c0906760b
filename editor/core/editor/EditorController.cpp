#include "core/editor/EditorController.h"

#include "core/common/UserDialogs.h"
#include "core/language/Language.h"
#include "core/masks/MaskMaker.h"
#include "core/pipeline/ConverterCommands.h"
#include "core/pipeline/FileOps.h"
#include "core/pipeline/PipelineController.h"
#include "core/roundtrip/PaintProgram.h"
#include "core/roundtrip/PaintRoundTrip.h"
#include "core/settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace pixmora {

namespace {

// Answers every question with a cancel, until the window gives its dialogs.
class CancellingDialogs final : public UserDialogs
{
public:
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    UnsavedAnswer askToSaveChanges(const QString &) override { return UnsavedAnswer::Cancel; }
    bool confirmOverwrite(const QString &) override { return false; }
};

CancellingDialogs cancellingDialogs;

// Deletes the folder with every file and folder in it; failures are ignored. A link is removed
// itself: what it points to is not ours.
void deleteWorkingFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // Must come before the recursive delete, which would otherwise start from a folder that lies
    // elsewhere.
    if (QFileInfo(folder).isSymLink()) {
        QFile::remove(folder);
        return;
    }
    deleteFolderTree(folder);
}

} // namespace

EditorController::EditorController(const ProgramFolder &folder, std::unique_ptr<WindowTitleSource> titles,
                                   std::unique_ptr<ProcessStarter> starter, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(std::make_unique<Settings>(folder.file(QStringLiteral("Settings.ini"))))
    , m_document(folder)
    , m_context{m_document, m_reporter, &cancellingDialogs, m_options}
    , m_size(m_context)
    , m_selection(m_context, m_size)
    , m_transfers(m_context, m_selection, m_size)
    , m_pngExports(m_context)
    , m_svgExport(m_context)
    , m_masks(m_context)
    , m_pipeline(new PipelineController(m_folder, m_document.table(), m_reporter, this))
    , m_files(m_context, *m_pipeline, m_selection)
    , m_iconFiles(m_context, m_files, m_selection)
    , m_roundTrip(new PaintRoundTrip(std::move(titles), std::move(starter), this))
{
    // The first path's starting text: the usual paint program of this system.
    m_options.paintProgramPaths[0] = defaultPaintProgram();
    connectRoundTrip();
}

EditorController::~EditorController() = default;

void EditorController::setDialogs(UserDialogs *dialogs)
{
    m_context.dialogs = dialogs ? dialogs : &cancellingDialogs;
}

void EditorController::connectRoundTrip()
{
    connect(m_roundTrip, &PaintRoundTrip::errorOccurred, &m_reporter,
            [this](const QString &text) { m_context.fail(text); });
    connect(m_roundTrip, &PaintRoundTrip::pictureReturned, this, [this](DonorArea area, const QImage &picture) {
        m_document.setPicture(area == DonorArea::Ikon ? PictureSlot::DonorPicture : PictureSlot::DonorMask, picture);
    });
}

// ---------------------------------------------------------------- settings

WindowPlace EditorController::loadSettings(const WindowPlace &designed)
{
    WindowPlace window = designed;
    readStoredSettings(*m_settings, window, m_options);
    m_pipeline->setCorrectedPalette(m_options.correctedPalette);
    m_files.readRecentFiles(*m_settings);
    emit optionsChanged(m_options);
    showSmoothingCaption();
    return window;
}

void EditorController::saveSettings(const WindowPlace &window)
{
    writeStoredSettings(*m_settings, window, m_options);
    // After the window's keys, so a new file lists those first.
    m_files.writeRecentFiles(*m_settings);
}

void EditorController::applyOptions(const EditorOptions &options)
{
    // The windows were built in the old language; the texts change when the editor starts again.
    if (options.language != m_options.language)
        m_reporter.note(tr("Язык сменится при следующем запуске программы"));
    m_options = options;
    m_pipeline->setCorrectedPalette(options.correctedPalette);
    emit optionsChanged(m_options);
    showSmoothingCaption();
}

void EditorController::setEffectTransparency(bool on)
{
    // Nothing is announced here; makeMask reads the option when it next runs.
    m_options.effectTransparency = on;
}

void EditorController::setSmoothingDepth(int depth)
{
    m_options.smoothingDepth = depth;
    showSmoothingCaption();
}

void EditorController::showSmoothingCaption()
{
    emit smoothingCaptionShown(smoothingDepthText(m_options.smoothingDepth));
}

// ---------------------------------------------------------------- masks and round trip

void EditorController::editDonorPicture()
{
    if (m_context.refusesChanges(tr("внешний редактор не запускается")))
        return;
    m_roundTrip->start(DonorArea::Ikon, m_document.pictures().donorPicture, m_options.graphicEditorPath);
}

void EditorController::editDonorMask()
{
    if (m_context.refusesChanges(tr("внешний редактор не запускается")))
        return;
    m_roundTrip->start(DonorArea::Mask, m_document.pictures().donorMask, m_options.graphicEditorPath);
}

// ---------------------------------------------------------------- window

void EditorController::windowActivated()
{
    // Coming back to the editor drops what was remembered about halftones and about the paint
    // program's window, and shows the smoothing caption afresh.
    m_selection.forgetHalftones();
    showSmoothingCaption();
    m_roundTrip->forgetEditorWindow();
}

void EditorController::windowClosing()
{
    deleteWorkingFolder(m_folder.pictureTempFolder());
    for (const QString &name : {workingFile::OpenedIconFile, workingFile::OpenedStore, workingFile::OpenedStoreForBmconv,
                                workingFile::PackedStore, workingFile::FieldsSource, workingFile::NewIconCommands,
                                workingFile::NewIconSource, workingFile::NewIconStore}) {
        const QString path = m_folder.file(name);
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
    writePaintProgramPaths(*m_settings, m_options);
}

} // namespace pixmora
