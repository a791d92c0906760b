/*
 * Connects the window's commands to the helpers that do the work and reports their results back as
 * signals. Commands go to the selection, size, transfer, mask, export and file helpers, which
 * share one context made of the folder, the bitmap table, the pictures and this object as their
 * view. The pipeline and the paint round trip answer later through signals, which are wired in the
 * constructor. Options live in m_options: loadSettings fills them, applyOptions replaces them, and
 * saveSettings writes them back.
 */
#include "core/editor/EditorController.h"

#include "core/common/FileChooser.h"
#include "core/language/Language.h"
#include "core/masks/MaskMaker.h"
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
class CancellingChooser final : public FileChooser
{
public:
    QString openFileName(const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &) override { return {}; }
};

// Has static lifetime because m_chooser points at it from construction on; commands that ask for a
// name before then get an empty one and count as cancelled.
CancellingChooser cancellingChooser;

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

const QString section = QString::fromLatin1(Settings::Section);
const QString enlargeSmallPicturesKey = QStringLiteral("EnlargeSmallPictures");

} // namespace

// Members are built in the order the class declares them, not the order of this list. That order
// matters: m_size takes m_context, m_selection takes both, m_transfers takes all three, and
// m_files dereferences m_pipeline. The view passed to m_context is this object while it is still
// under construction.
EditorController::EditorController(const ProgramFolder &folder, std::unique_ptr<WindowTitleSource> titles,
                                   std::unique_ptr<ProcessStarter> starter, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(std::make_unique<Settings>(folder.file(QStringLiteral("Settings.ini"))))
    , m_chooser(&cancellingChooser)
    , m_context{m_folder, m_table, m_pictures, *this}
    , m_size(m_context)
    , m_selection(m_context, m_size)
    , m_transfers(m_context, m_selection, m_size)
    , m_pngExports(m_context)
    , m_masks(m_context)
    , m_pipeline(new PipelineController(m_folder, m_table, this))
    , m_files(*m_pipeline)
    , m_roundTrip(new PaintRoundTrip(std::move(titles), std::move(starter), this))
    , m_sizeRepeatTimer(new QTimer(this))
{
    // The first path's starting text: the usual paint program of this system.
    m_editorPaths[0] = defaultPaintProgram();
    // One step each 200 ms, so a size button held down repeats five times a second.
    m_sizeRepeatTimer->setInterval(200);
    connect(m_sizeRepeatTimer, &QTimer::timeout, this, &EditorController::repeatSizeStep);
    connectPipeline();
    connectRoundTrip();
}

EditorController::~EditorController() = default;

void EditorController::connectPipeline()
{
    PipelineController *pipeline = m_pipeline;
    connect(pipeline, &PipelineController::panelLine, this, &EditorController::panelLine);
    connect(pipeline, &PipelineController::errorOccurred, this, &EditorController::errorOccurred);
    // Null images empty the picture and mask places; the two donor places keep their content.
    connect(pipeline, &PipelineController::picturesCleared, this, [this] {
        m_context.setPicture(PictureSlot::Picture, QImage());
        m_context.setPicture(PictureSlot::Mask, QImage());
    });
    connect(pipeline, &PipelineController::listCleared, this, [this] { replaceList({}); });
    connect(pipeline, &PipelineController::listLinesReady, this, [this](const QStringList &lines) {
        // Lines are added to the count, not set: a batch of four followed by one of three gives
        // seven. The count is raised before the signal, so a slot that reads it already sees the
        // new lines.
        m_context.lineCount += static_cast<int>(lines.size());
        emit listLinesAdded(lines);
    });
}

void EditorController::connectRoundTrip()
{
    connect(m_roundTrip, &PaintRoundTrip::errorOccurred, this, &EditorController::errorOccurred);
    connect(m_roundTrip, &PaintRoundTrip::pictureReturned, this, [this](DonorArea area, const QImage &picture) {
        // An area other than Ikon is taken as the mask, so a new DonorArea value would need its
        // own case here.
        m_context.setPicture(area == DonorArea::Ikon ? PictureSlot::DonorPicture : PictureSlot::DonorMask, picture);
    });
}

QTimer *EditorController::editorWindowTimer() const
{
    return m_roundTrip->editorWindowTimer();
}

QTimer *EditorController::editorEndTimer() const
{
    return m_roundTrip->editorEndTimer();
}

// ---------------------------------------------------------------- settings

WindowSettings EditorController::loadSettings(const WindowSettings &window)
{
    // The options in force are copied in before reading and copied back afterwards, because
    // WindowSettings and m_options are separate structures. An option added to both must be added
    // to both halves here.
    WindowSettings current = window;
    current.effectTransparency = m_options.effectTransparency;
    current.smoothingEdgesMask = m_options.smoothingDepth;
    current.correctedPalette = m_options.correctedPalette;
    current.graphicEditorNumber = m_options.graphicEditorNumber;
    current.graphicEditorPath = m_options.graphicEditorPath;
    const WindowSettings read = readWindowSettings(*m_settings, current);
    m_options.effectTransparency = read.effectTransparency;
    m_options.smoothingDepth = read.smoothingEdgesMask;
    m_options.correctedPalette = read.correctedPalette;
    m_options.graphicEditorNumber = read.graphicEditorNumber;
    m_options.graphicEditorPath = read.graphicEditorPath;
    m_options.enlargeSmallPictures =
        m_settings->readBool(section, enlargeSmallPicturesKey, m_options.enlargeSmallPictures);
    // Kept for the comparison in applyOptions and for saving; this does not switch the texts of
    // the running editor.
    m_options.language = readLanguageChoice(*m_settings);
    // The keys are numbered 1 to 5 and the array 0 to 4. The present entry is passed as the
    // fallback, which lets slot 1 keep the system's usual paint program.
    for (int n = 1; n <= 5; ++n)
        m_editorPaths[n - 1] = m_settings->readString(section, graphicEditorRoadKey(n), m_editorPaths[n - 1]);
    // The pipeline is told separately of this option, so each place that replaces the options as a
    // whole has to pass it on; applyOptions does the same.
    m_pipeline->setCorrectedPalette(m_options.correctedPalette);
    m_recent.read(*m_settings);
    emit optionsChanged(m_options);
    showSmoothingCaption();
    emit recentFilesChanged(m_recent.paths());
    return read;
}

void EditorController::saveSettings(QPoint place, QSize size)
{
    WindowSettings v;
    v.place = place;
    v.size = size;
    v.effectTransparency = m_options.effectTransparency;
    v.smoothingEdgesMask = m_options.smoothingDepth;
    v.correctedPalette = m_options.correctedPalette;
    v.graphicEditorNumber = m_options.graphicEditorNumber;
    writeWindowSettings(*m_settings, v);
    // Comes after the window's keys, so a new file keeps them in their old order.
    m_settings->writeBool(section, enlargeSmallPicturesKey, m_options.enlargeSmallPictures);
    m_settings->writeString(section, QString::fromLatin1(LanguageKey), languageSettingValue(m_options.language));
    // After the window's keys, so a new file lists those first.
    m_recent.write(*m_settings);
}

QString EditorController::editorPath(int n) const
{
    // Numbers count from 1; 0, 6 or a negative number gives an empty string instead of an access
    // outside the array.
    return n >= 1 && n <= 5 ? m_editorPaths[static_cast<std::size_t>(n - 1)] : QString();
}

void EditorController::setEditorPaths(const QStringList &paths)
{
    // A list of two paths replaces slots 1 and 2 and leaves 3 to 5 as they were; entries after the
    // fifth are ignored.
    for (int n = 1; n <= 5 && n <= paths.size(); ++n)
        m_editorPaths[static_cast<std::size_t>(n - 1)] = paths[n - 1];
}

void EditorController::applyOptions(const EditorOptions &options)
{
    // The windows were built in the old language; the texts change when the editor starts again.
    if (options.language != m_options.language)
        emit panelLine(tr("Язык сменится при следующем запуске программы"));
    // Stored after the language check above, which needs the old value, and before the signals
    // below, which carry the new one.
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

// ---------------------------------------------------------------- list and depth

void EditorController::chooseBitmap(int line)
{
    m_selection.choose(line);
}

void EditorController::chooseDepth(Depth depth)
{
    m_selection.chooseDepth(depth);
}

void EditorController::replaceList(const QStringList &lines)
{
    // The selection is reset first, while the old lines still stand, so that it does not refer to
    // a line of the new list. The count is set outright here, whereas lines from the pipeline add
    // to it.
    m_selection.reset();
    m_context.lineCount = static_cast<int>(lines.size());
    emit listCleared();
    if (!lines.isEmpty())
        emit listLinesAdded(lines);
}

// ---------------------------------------------------------------- transfers

void EditorController::pictureToDonor()
{
    m_transfers.pictureToDonor();
}

void EditorController::maskToDonor()
{
    m_transfers.maskToDonor();
}

void EditorController::donorToPicture()
{
    m_transfers.donorToPicture();
}

void EditorController::donorToMask()
{
    m_transfers.donorToMask();
}

void EditorController::swapPictureAndMask()
{
    m_transfers.swapPictureAndMask();
}

void EditorController::openDonorPicture()
{
    // The picture's size limit is an option, while the mask is held to the fixed DonorAreaSide.
    // The import methods below use the same two limits.
    m_transfers.openDonor(PictureSlot::DonorPicture, *m_chooser, m_options.maxDonorSize);
}

void EditorController::openDonorMask()
{
    m_transfers.openDonor(PictureSlot::DonorMask, *m_chooser, DonorAreaSide);
}

void EditorController::saveDonorPicture()
{
    m_transfers.saveDonor(PictureSlot::DonorPicture, *m_chooser);
}

void EditorController::saveDonorMask()
{
    m_transfers.saveDonor(PictureSlot::DonorMask, *m_chooser);
}

void EditorController::importDonorPicture(const QString &path)
{
    m_transfers.importDonor(PictureSlot::DonorPicture, path, m_options.maxDonorSize);
}

void EditorController::importDonorMask(const QString &path)
{
    m_transfers.importDonor(PictureSlot::DonorMask, path, DonorAreaSide);
}

void EditorController::exportIconAsPng()
{
    m_pngExports.exportSelected(*m_chooser);
}

void EditorController::exportAllAsPng()
{
    m_pngExports.exportAll(*m_chooser);
}

void EditorController::setPicture(PictureSlot slot, const QImage &image)
{
    m_context.setPicture(slot, image);
}

// ---------------------------------------------------------------- size

void EditorController::pressSizeButton(int tag)
{
    // The helper's answer decides whether holding the button repeats. The first repeat comes a
    // full interval after the press.
    if (m_size.press(tag))
        m_sizeRepeatTimer->start();
}

void EditorController::repeatSizeStep()
{
    // A false answer ends the repeating even if the button is still held down.
    if (!m_size.repeatStep())
        m_sizeRepeatTimer->stop();
}

void EditorController::releaseSizeButton()
{
    // The timer stops before the helper is told of the release, so no repeat step can follow it.
    m_sizeRepeatTimer->stop();
    m_size.release();
}

// ---------------------------------------------------------------- masks and round trip

void EditorController::makeMask()
{
    // Transparency and depth are taken from the options at this moment, so a later change does not
    // alter a mask already made.
    m_masks.makeMask(m_options.effectTransparency, m_options.smoothingDepth);
}

void EditorController::makeNokiaMask()
{
    m_masks.makeNokiaMask();
}

void EditorController::editDonorPicture()
{
    // The edited picture does not come back from this call: it arrives through pictureReturned and
    // replaces the donor picture then. Changes made to that place in the meantime are overwritten.
    m_roundTrip->start(DonorArea::Ikon, m_pictures.donorPicture, m_options.graphicEditorPath);
}

void EditorController::editDonorMask()
{
    m_roundTrip->start(DonorArea::Mask, m_pictures.donorMask, m_options.graphicEditorPath);
}

// ---------------------------------------------------------------- files

void EditorController::openIconFile()
{
    // The helper returns the path it opened; an empty one leaves the recent list untouched.
    rememberOpened(m_files.openIconFile(*m_chooser));
}

void EditorController::openMbmFile()
{
    rememberOpened(m_files.openMbmFile(*m_chooser));
}

void EditorController::saveIconFile()
{
    // The window learns whether an icon file is open before the save begins, whatever the save
    // then does.
    emit iconSaveAvailable(m_pipeline->iconFileOpen());
    m_files.saveIconFile(*m_chooser);
}

void EditorController::saveMbmFile()
{
    m_files.saveMbmFile(*m_chooser);
}

void EditorController::openNamedFile(const QString &path)
{
    // An empty text means success. On an error the path is not remembered, so a file that cannot
    // be opened does not enter the recent list.
    const QString error = m_files.openNamedFile(path);
    if (!error.isEmpty()) {
        emit errorOccurred(error);
        return;
    }
    rememberOpened(path);
}

void EditorController::openRecentFile(const QString &path)
{
    // Only a path that is no longer a file is dropped from the list. One that exists but fails to
    // open keeps its entry, and the error is shown by openNamedFile.
    if (QFileInfo(path).isFile()) {
        openNamedFile(path);
        return;
    }
    // Changes the list in memory; the settings file follows when saveSettings runs.
    m_recent.remove(path);
    emit recentFilesChanged(m_recent.paths());
    emit panelLine(tr("Файл «%1» не найден и убран из списка недавних файлов").arg(QFileInfo(path).fileName()));
}

void EditorController::rememberOpened(const QString &path)
{
    // Covers a cancelled dialog, where the open methods pass on an empty path.
    if (path.isEmpty())
        return;
    m_recent.add(path);
    emit recentFilesChanged(m_recent.paths());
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

void EditorController::menuAboutToShow()
{
    // Asks the disk each time the menu opens, so the answer follows the working file itself;
    // saveIconFile asks the pipeline instead.
    emit iconSaveAvailable(QFileInfo(m_folder.file(QStringLiteral("Temp.aif"))).isFile());
}

void EditorController::windowClosing()
{
    // Removes the working files, so unsaved work in them is gone after this call. Settings.ini and
    // the palette stay in the folder.
    deleteWorkingFolder(m_folder.pictureTempFolder());
    for (const char *name : {"Temp.aif", "Temp.mbm", "New.mbm"}) {
        const QString path = m_folder.file(QString::fromLatin1(name));
        // Missing files are skipped, and so is a folder that happens to bear one of these names.
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
    QString paths[5];
    for (int n = 1; n <= 5; ++n)
        paths[n - 1] = m_editorPaths[static_cast<std::size_t>(n - 1)];
    // The paths are written here and not in saveSettings, so changes made through setEditorPaths
    // reach the file when the window closes.
    writeGraphicEditorPaths(*m_settings, paths);
}

// ---------------------------------------------------------------- WorkspaceView

void EditorController::showPicture(PictureSlot slot, const QImage &image)
{
    // From here on, each method turns one call from the helpers into one signal and stores
    // nothing, so the window must be connected before a helper reports or the report is lost.
    emit pictureShown(slot, image);
}

void EditorController::showListLine(int row, const QString &text)
{
    emit listLineChanged(row, text);
}

void EditorController::showSelectedRow(int row)
{
    emit lineSelected(row);
}

void EditorController::showDepth(Depth depth)
{
    emit depthShown(depth);
}

void EditorController::showDepthCaption(const QString &caption)
{
    emit depthCaptionShown(caption);
}

void EditorController::showSize(int width, int height)
{
    emit sizeShown(width, height);
}

void EditorController::appendPanelLine(const QString &text)
{
    // Shares its signal with the pipeline's lines and the controller's own notices, so they appear
    // in the order they are emitted.
    emit panelLine(text);
}

void EditorController::showError(const QString &text)
{
    // Helper errors take the same signal as those of the pipeline, the round trip and
    // openNamedFile, so one connection in the window covers them.
    emit errorOccurred(text);
}

} // namespace pixmora
