// The main window's requests to the editor controller, and what the controller tells it to show.
#include "ui/MainWindow.h"

#include "core/editor/EditorController.h"
#include "platform/ErrorBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QAbstractButton>

namespace pixmora {

// Wires the window and its controller in two directions: window signals run controller slots, then
// controller signals update the controls. No request returns a result here; whatever the window
// shows comes back through the second group, either straight into a control or through a lambda
// that converts the value first. The controller and the controls used as connection ends must
// exist before this runs, because Qt makes no connection to a null object. Run it once only, since
// a second run would double the connections and make each request act twice.
void MainWindow::connectController()
{
    EditorController *c = m_controller;
    // What the user asks for.
    connect(this, &MainWindow::openIconFileRequested, c, &EditorController::openIconFile);
    connect(this, &MainWindow::saveIconFileRequested, c, &EditorController::saveIconFile);
    connect(this, &MainWindow::openMbmFileRequested, c, &EditorController::openMbmFile);
    connect(this, &MainWindow::saveMbmFileRequested, c, &EditorController::saveMbmFile);
    connect(this, &MainWindow::openFileRequested, c, &EditorController::openNamedFile);
    connect(this, &MainWindow::openPictureRequested, c, &EditorController::openDonorPicture);
    connect(this, &MainWindow::savePictureRequested, c, &EditorController::saveDonorPicture);
    connect(this, &MainWindow::openMaskRequested, c, &EditorController::openDonorMask);
    connect(this, &MainWindow::saveMaskRequested, c, &EditorController::saveDonorMask);
    connect(this, &MainWindow::exportIconAsPngRequested, c, &EditorController::exportIconAsPng);
    connect(this, &MainWindow::exportAllAsPngRequested, c, &EditorController::exportAllAsPng);
    connect(this, &MainWindow::bitmapChosen, c, &EditorController::chooseBitmap);
    connect(this, &MainWindow::depthChosen, c, &EditorController::chooseDepth);
    connect(this, &MainWindow::pictureToDonorRequested, c, &EditorController::pictureToDonor);
    connect(this, &MainWindow::donorToPictureRequested, c, &EditorController::donorToPicture);
    connect(this, &MainWindow::maskToDonorRequested, c, &EditorController::maskToDonor);
    connect(this, &MainWindow::donorToMaskRequested, c, &EditorController::donorToMask);
    connect(this, &MainWindow::swapPictureAndMaskRequested, c, &EditorController::swapPictureAndMask);
    connect(this, &MainWindow::sizeButtonPressed, c, &EditorController::pressSizeButton);
    connect(this, &MainWindow::sizeButtonReleased, c, &EditorController::releaseSizeButton);
    connect(this, &MainWindow::makeMaskRequested, c, &EditorController::makeMask);
    connect(this, &MainWindow::makeNokiaMaskRequested, c, &EditorController::makeNokiaMask);
    connect(this, &MainWindow::effectTransparencyChanged, c, &EditorController::setEffectTransparency);
    connect(this, &MainWindow::smoothingDepthChanged, c, &EditorController::setSmoothingDepth);
    connect(this, &MainWindow::donorPictureEditRequested, c, &EditorController::editDonorPicture);
    connect(this, &MainWindow::donorMaskEditRequested, c, &EditorController::editDonorMask);
    connect(this, &MainWindow::activated, c, &EditorController::windowActivated);
    connect(this, &MainWindow::menuAboutToShow, c, &EditorController::menuAboutToShow);
    connect(this, &MainWindow::closing, c, &EditorController::windowClosing);
    // A dropped file takes the same route as one named through openFileRequested, so a change to
    // openNamedFile affects both.
    connect(this, &MainWindow::fileDropped, c, &EditorController::openNamedFile);
    connect(this, &MainWindow::donorPictureDropped, c, &EditorController::importDonorPicture);
    connect(this, &MainWindow::donorMaskDropped, c, &EditorController::importDonorMask);
    connect(this, &MainWindow::recentFileChosen, c, &EditorController::openRecentFile);

    // What the window shows.
    connect(c, &EditorController::pictureShown, this, &MainWindow::showPicture);
    // Clearing a list can move its current row and make it emit selection signals. The flag is up
    // during the clear so that such a change can be told from a choice by the user; it has to be
    // raised before clear() and lowered after it.
    connect(c, &EditorController::listCleared, this, [this] {
        m_selectingFromCode = true;
        m_bitmapList->clear();
        m_selectingFromCode = false;
    });
    connect(c, &EditorController::listLinesAdded, m_bitmapList, &QListWidget::addItems);
    connect(c, &EditorController::listLineChanged, this, [this](int line, const QString &text) {
        if (QListWidgetItem *item = m_bitmapList->item(line))
            item->setText(text);
    });
    connect(c, &EditorController::lineSelected, this, &MainWindow::selectLineQuietly);
    // The cast works because the group's button ids are the Depth values. button() returns null
    // for an unknown id, so a new depth needs its own button before it can be shown. setChecked()
    // emits toggled but not clicked.
    connect(c, &EditorController::depthShown, this,
            [this](Depth depth) { m_depthButtons->button(static_cast<int>(depth))->setChecked(true); });
    connect(c, &EditorController::depthCaptionShown, m_depthBox, &QGroupBox::setTitle);
    // The controller sends plain numbers and the label wording is made here, unlike the depth and
    // smoothing captions, which arrive as finished text.
    connect(c, &EditorController::sizeShown, this, [this](int width, int height) {
        m_widthLabel->setText(sizeLabelText(width));
        m_heightLabel->setText(sizeLabelText(height));
    });
    connect(c, &EditorController::smoothingCaptionShown, m_smoothingDepthLabel, &QLabel::setText);
    connect(c, &EditorController::optionsChanged, this, &MainWindow::showOptions);
    // The action is hidden rather than greyed out while saving is not available.
    connect(c, &EditorController::iconSaveAvailable, m_saveIconFileAction, &QAction::setVisible);
    connect(c, &EditorController::panelLine, this, &MainWindow::appendPanelLine);
    connect(c, &EditorController::recentFilesChanged, this, &MainWindow::showRecentFiles);
    connect(c, &EditorController::errorOccurred, this, [this](const QString &text) { ErrorBox::show(this, text); });
}

} // namespace pixmora
