#include "core/editor/EditorController.h"

#include "core/common/UserDialogs.h"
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
    if (QFileInfo(folder).isSymLink()) {
        QFile::remove(folder);
        return;
    }
    deleteFolderTree(folder);
}

const QString section = QString::fromLatin1(Settings::Section);
const QString enlargeSmallPicturesKey = QStringLiteral("EnlargeSmallPictures");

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
    , m_masks(m_context)
    , m_pipeline(new PipelineController(m_folder, m_document.table(), m_reporter, this))
    , m_files(m_context, *m_pipeline, m_selection)
    , m_roundTrip(new PaintRoundTrip(std::move(titles), std::move(starter), this))
{
    // The first path's starting text: the usual paint program of this system.
    m_editorPaths[0] = defaultPaintProgram();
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
    m_options.language = readLanguageChoice(*m_settings);
    for (int n = 1; n <= 5; ++n)
        m_editorPaths[n - 1] = m_settings->readString(section, graphicEditorRoadKey(n), m_editorPaths[n - 1]);
    m_pipeline->setCorrectedPalette(m_options.correctedPalette);
    m_files.readRecentFiles(*m_settings);
    emit optionsChanged(m_options);
    showSmoothingCaption();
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
    m_files.writeRecentFiles(*m_settings);
}

QString EditorController::editorPath(int n) const
{
    return n >= 1 && n <= 5 ? m_editorPaths[static_cast<std::size_t>(n - 1)] : QString();
}

void EditorController::setEditorPaths(const QStringList &paths)
{
    for (int n = 1; n <= 5 && n <= paths.size(); ++n)
        m_editorPaths[static_cast<std::size_t>(n - 1)] = paths[n - 1];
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
    m_roundTrip->start(DonorArea::Ikon, m_document.pictures().donorPicture, m_options.graphicEditorPath);
}

void EditorController::editDonorMask()
{
    m_roundTrip->start(DonorArea::Mask, m_document.pictures().donorMask, m_options.graphicEditorPath);
}

// ---------------------------------------------------------------- window

void EditorController::windowActivated()
{
    m_selection.forgetHalftones();
    showSmoothingCaption();
    m_roundTrip->forgetEditorWindow();
}

void EditorController::windowClosing()
{
    deleteWorkingFolder(m_folder.pictureTempFolder());
    for (const char *name : {"Temp.aif", "Temp.mbm", "New.mbm"}) {
        const QString path = m_folder.file(QString::fromLatin1(name));
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
    QString paths[5];
    for (int n = 1; n <= 5; ++n)
        paths[n - 1] = m_editorPaths[static_cast<std::size_t>(n - 1)];
    writeGraphicEditorPaths(*m_settings, paths);
}

} // namespace pixmora
