#include "ui/MainWindow.h"

#include "core/editor/EditorController.h"
#include "core/common/ProgramFolder.h"
#include "core/editor/DroppedFiles.h"
#include "core/scalable/ScalableIcons.h"
#include "platform/EditorProcess.h"
#include "platform/WindowTitles.h"
#include "ui/AboutWindow.h"
#include "ui/DesignFont.h"
#include "ui/Icons.h"
#include "ui/ImageArea.h"
#include "ui/PreviewWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/WindowDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>

#include <iterator>
#include <utility>

namespace pixmora {

namespace {

// The outer rectangle lies on no screen at all: the saved place is unusable.
bool offAllScreens(const QRect &outer)
{
    // Overlapping a single screen anywhere is enough to count as visible. With no screens there is
    // nothing to judge by, and the answer is false, which keeps the saved place.
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(outer))
            return false;
    }
    return !screens.isEmpty();
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(std::make_unique<WindowDialogs>(this))
{
    // The title and the save entries come from the document (showFileEntries()).
    setFont(designFont(font(), 11));
    buildMenu();
    setCentralWidget(createClient());
    // The window is as large as its parts need, never resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();

    m_controller = new EditorController(ProgramFolder::forRunningProgram(), std::make_unique<X11WindowTitles>(),
                                        std::make_unique<DetachedProcessStarter>(), this);
    m_controller->setDialogs(m_dialogs.get());
    setAcceptDrops(true);
    connectCommands();
    showDocument();
    placeFromSettings();
    showFileEntries();

    m_settingsDialog = new SettingsDialog(*this);
    m_settingsDialog->showOptions(m_controller->options());
    connect(m_settingsDialog, &SettingsDialog::optionsApplied, m_controller, &EditorController::applyOptions);
    m_aboutWindow = new AboutWindow(*this);
    connect(m_aboutAction, &QAction::triggered, m_aboutWindow, &AboutWindow::showAbout);

    // Activation counts when the window is first shown and when a dialog of this program that was
    // shown modally closes and gives the focus back.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    m_controller->saveSettings({pos(), frameGeometry().size()});
    // Before the controls it reports to.
    delete m_controller;
}

void MainWindow::setFileDialogs(std::unique_ptr<UserDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
    m_controller->setDialogs(m_dialogs.get());
}

void MainWindow::showRecentFiles(const QStringList &paths)
{
    m_recentMenu->clear();
    for (const QString &path : paths) {
        QAction *action = m_recentMenu->addAction(path);
        connect(action, &QAction::triggered, &m_controller->files(),
                [files = &m_controller->files(), path] { files->openRecentFile(path); });
    }
    m_recentMenu->setEnabled(!paths.isEmpty());
}

// ---------------------------------------------------------------- settings

void MainWindow::placeFromSettings()
{
    WindowPlace designed;
    designed.size = sizeHint();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(designed.size);
    designed.place = QPoint(centredCoordinate(screenSize.width(), designed.size.width()),
                            centredCoordinate(screenSize.height(), designed.size.height()));
    const WindowPlace read = m_controller->loadSettings(designed);
    // The window has a fixed size: the stored size is kept in the file but cannot change it.
    move(offAllScreens(QRect(read.place, designed.size)) ? designed.place : read.place);
}

void MainWindow::showOptions(const EditorOptions &options)
{
    const QSignalBlocker quietCheck(m_effectTransparencyCheck);
    const QSignalBlocker quietSlider(m_smoothingSlider);
    m_effectTransparencyCheck->setChecked(options.effectTransparency);
    m_smoothingSlider->setValue(options.smoothingDepth);
    for (ImageArea *area : {m_pictureArea, m_maskArea, m_donorPictureArea, m_donorMaskArea})
        area->setEnlargeSmall(options.enlargeSmallPictures);
}

void MainWindow::showPicture(PictureSlot slot, const QImage &image)
{
    ImageArea *areas[] = {m_pictureArea, m_maskArea, m_donorPictureArea, m_donorMaskArea};
    ImageArea *area = areas[static_cast<int>(slot)];
    if (image.isNull())
        area->clear();
    else
        area->setImage(image);
    if (m_previewWindow && slot == PictureSlot::Picture) {
        updatePreviewDrawing();
        m_previewWindow->setPicture(image);
    }
    if (m_previewWindow && slot == PictureSlot::Mask)
        m_previewWindow->setMask(image);
}

void MainWindow::showPreview()
{
    if (!m_previewWindow) {
        m_previewWindow = new PreviewWindow(this);
        m_previewWindow->setObjectName(QStringLiteral("previewWindow"));
        updatePreviewDrawing();
        m_previewWindow->setPicture(m_pictureArea->image());
        m_previewWindow->setMask(m_maskArea->image());
    }
    m_previewWindow->show();
    m_previewWindow->raise();
}

void MainWindow::updatePreviewDrawing()
{
    const IconDocument &document = m_controller->document();
    std::shared_ptr<const ScalableIcons> icons = document.scalableIcons();
    const int row = document.selectedRow();
    const int icon = ScalableIcons::iconOfRow(row);
    if (!icons || row < 0 || !icons->isVector(icon) || !icons->problem(icon).isEmpty()) {
        m_previewWindow->setDrawing({});
        return;
    }
    m_previewWindow->setDrawing([icons = std::move(icons), icon](QSize size) {
        QString ignored;
        return icons->pair(icon, size, &ignored);
    });
}

void MainWindow::selectLineQuietly(int line)
{
    // setCurrentRow emits its signal before it returns, so the flag covers it. Restoring the old
    // value instead of writing false keeps an outer quiet section quiet when calls are nested.
    const bool wasQuiet = std::exchange(m_selectingFromCode, true);
    m_bitmapList->setCurrentRow(line);
    m_selectingFromCode = wasQuiet;
}

void MainWindow::showSettings()
{
    m_settingsDialog->showFor(m_controller->options());
}

// ---------------------------------------------------------------- lifecycle

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, this sees the events of all its objects, so the cheap type
    // test comes first. What counts is a modal top-level dialog being hidden while this window is
    // visible; message boxes and file dialogs are left out.
    if (event->type() == QEvent::Hide && watched != this) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal() && !qobject_cast<QMessageBox *>(dialog)
            && !qobject_cast<QFileDialog *>(dialog) && isVisible()) {
            // After the dialog has finished closing, as the focus comes back.
            QMetaObject::invokeMethod(this, &MainWindow::onActivated, Qt::QueuedConnection);
        }
    }
    // The event is observed and then passed on, so dialogs close as they would without the filter.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A show event comes again whenever the window is hidden and reshown, but the first activation
    // must be reported once.
    if (!m_shownOnce) {
        m_shownOnce = true;
        onActivated();
    }
}

void MainWindow::onActivated()
{
    m_depthBox->setTitle(QString());
    m_controller->windowActivated();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closed && !m_closeAllowed && m_controller->document().isModified()) {
        // Closes again once the changes are saved or discarded; a cancel keeps the window.
        event->ignore();
        m_controller->files().afterUnsavedChanges([this] {
            m_closeAllowed = true;
            close();
        });
        return;
    }
    if (!m_closed) {
        m_closed = true;
        m_controller->windowClosing();
    }
    event->accept();
}

void MainWindow::appendPanelLine(const QString &text)
{
    QString line = text;
    // Turns CR LF pairs into single line feeds; a CR standing alone is left as it is.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_infoPanel->appendPlainText(line);
    // appendPlainText follows the text only if the view was already at the bottom. Moving the
    // cursor to the end brings the new line into view wherever the panel stood.
    m_infoPanel->moveCursor(QTextCursor::End);
    m_infoPanel->ensureCursorVisible();
}

ImageArea *MainWindow::donorAreaAt(QPoint point) const
{
    // The areas are children of the client widget and not of the window, so the window's point is
    // converted for each. An area of 97 pixels accepts local coordinates 0 to 96; its frame does
    // not count.
    for (ImageArea *area : {m_donorPictureArea, m_donorMaskArea}) {
        if (area->rect().contains(area->mapFrom(this, point)))
            return area;
    }
    return nullptr;
}

// The one rule for both moving and dropping, so the cursor shown during the drag agrees with what
// the drop does.
bool MainWindow::acceptsDrop(const QString &path, QPoint point) const
{
    switch (dropKindOf(path)) {
    case DropKind::EditorFile:
        return true;
    case DropKind::Picture:
        return donorAreaAt(point) != nullptr;
    case DropKind::None:
        break;
    }
    return false;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // A picture may still be carried on to a donor place, so it is taken anywhere for now.
    const DropKind kind = dropKindOf(droppedFilePath(event->mimeData()->urls()));
    // Must be this lenient: Qt sends no move or drop events to a widget that has ignored the enter
    // event, so a picture entering at the window's edge could never reach a donor area.
    if (kind != DropKind::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    // Decided anew at each move, since a picture is welcome over a donor area and refused a few
    // pixels beside it.
    if (acceptsDrop(droppedFilePath(event->mimeData()->urls()), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = droppedFilePath(event->mimeData()->urls());
    const QPoint point = event->position().toPoint();
    if (!acceptsDrop(path, point)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    ImageArea *donor = dropKindOf(path) == DropKind::Picture ? donorAreaAt(point) : nullptr;
    if (donor == m_donorPictureArea)
        m_controller->transfers().importDonorPicture(path);
    else if (donor == m_donorMaskArea)
        m_controller->transfers().importDonorMask(path);
    else
        m_controller->files().openFile(path);
}

} // namespace pixmora
