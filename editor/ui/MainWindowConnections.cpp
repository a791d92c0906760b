// The main window's controls connected straight to the commands, and what the document, the
// reporter and the controller tell it to show.
#include "ui/MainWindow.h"

#include "core/editor/EditorController.h"
#include "core/pipeline/FileOps.h"
#include "platform/ErrorBox.h"
#include "ui/ImageArea.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

#include <utility>

namespace pixmora {

namespace {

const QString caption = QStringLiteral("Pixmora " PIXMORA_VERSION);

} // namespace

void MainWindow::connectCommands()
{
    EditorController *c = m_controller;
    DonorTransfers *transfers = &c->transfers();
    MaskCommands *masks = &c->maskCommands();
    Selection *selection = &c->selection();
    auto button = [this](const char *name) { return findChild<QToolButton *>(QString::fromLatin1(name)); };

    connectFileEntries();
    connect(m_bitmapList, &QListWidget::currentRowChanged, selection, [this, selection](int line) {
        if (!m_selectingFromCode)
            selection->choose(line);
    });
    connect(m_depthButtons, &QButtonGroup::idClicked, selection,
            [selection](int id) { selection->chooseDepth(static_cast<Depth>(id)); });
    connect(button("pictureToDonorButton"), &QToolButton::clicked, transfers, &DonorTransfers::pictureToDonor);
    connect(button("donorToPictureButton"), &QToolButton::clicked, transfers, &DonorTransfers::donorToPicture);
    connect(button("maskToDonorButton"), &QToolButton::clicked, transfers, &DonorTransfers::maskToDonor);
    connect(button("donorToMaskButton"), &QToolButton::clicked, transfers, &DonorTransfers::donorToMask);
    connect(button("swapPictureAndMaskButton"), &QToolButton::clicked, transfers, &DonorTransfers::swapPictureAndMask);
    connect(button("makeMaskButton"), &QToolButton::clicked, masks, &MaskCommands::makeMask);
    connect(button("makeNokiaMaskButton"), &QToolButton::clicked, masks, &MaskCommands::makeNokiaMask);
    connect(m_donorPictureArea, &ImageArea::doubleClicked, c, &EditorController::editDonorPicture);
    connect(m_donorMaskArea, &ImageArea::doubleClicked, c, &EditorController::editDonorMask);
    connect(m_effectTransparencyCheck, &QCheckBox::toggled, c, &EditorController::setEffectTransparency);
    connect(m_smoothingSlider, &QSlider::valueChanged, c, &EditorController::setSmoothingDepth);
    connectSizeButtons();
}

// Each file command is reached from its menu entry and from its tool bar button.
void MainWindow::connectFileEntries()
{
    FileCommands *files = &m_controller->files();
    DonorTransfers *transfers = &m_controller->transfers();
    PngExports *exports = &m_controller->pngExports();
    auto both = [this](const char *action, const char *button, auto *receiver, auto slot) {
        connect(m_mainMenu->findChild<QAction *>(QString::fromLatin1(action)), &QAction::triggered, receiver, slot);
        if (button)
            connect(findChild<QToolButton *>(QString::fromLatin1(button)), &QToolButton::clicked, receiver, slot);
    };
    both("openIconFileAction", "openIconFileButton", files, &FileCommands::openIconFile);
    both("saveIconFileAction", "saveIconFileButton", files, &FileCommands::saveIconFile);
    both("openMbmFileAction", "openMbmFileButton", files, &FileCommands::openMbmFile);
    both("saveMbmFileAction", "saveMbmFileButton", files, &FileCommands::saveMbmFile);
    both("openMifFileAction", "openMifFileButton", files, &FileCommands::openMifFile);
    both("openPictureAction", "openPictureButton", transfers, &DonorTransfers::openDonorPicture);
    both("savePictureAction", "savePictureButton", transfers, &DonorTransfers::saveDonorPicture);
    both("openMaskAction", "openMaskButton", transfers, &DonorTransfers::openDonorMask);
    both("saveMaskAction", "saveMaskButton", transfers, &DonorTransfers::saveDonorMask);
    IconFileCommands *iconFiles = &m_controller->iconFiles();
    both("newIconFileAction", nullptr, iconFiles, &IconFileCommands::newIconFile);
    both("iconFilePropertiesAction", nullptr, iconFiles, &IconFileCommands::editProperties);
    both("exportIconAsPngAction", nullptr, exports, &PngExports::exportSelected);
    both("exportAllAsPngAction", nullptr, exports, &PngExports::exportAll);
    both("exportIconAsSvgAction", nullptr, &m_controller->svgExport(), &SvgExport::exportSelected);
    connect(findChild<QToolButton *>(QStringLiteral("settingsButton")), &QToolButton::clicked, m_settingsAction,
            &QAction::trigger);
}

// Auto-repeat gives pressed, then (released, clicked, pressed) while held, then released and
// clicked: the first press takes a step, each repeat one more, the last release applies the size.
void MainWindow::connectSizeButtons()
{
    SizeStepper *size = &m_controller->sizeStepper();
    connect(m_sizeStepButtons, &QButtonGroup::idPressed, size, [size](int tag) {
        if (!size->isHeld())
            size->press(tag);
    });
    connect(m_sizeStepButtons, &QButtonGroup::idClicked, size, [this, size](int tag) {
        if (m_sizeStepButtons->button(tag)->isDown() && size->isHeld())
            size->repeatStep();
    });
    connect(m_sizeStepButtons, &QButtonGroup::idReleased, size, [this, size](int tag) {
        if (!m_sizeStepButtons->button(tag)->isDown())
            size->release();
    });
}

void MainWindow::showDocument()
{
    const IconDocument *document = &m_controller->document();
    connect(document, &IconDocument::fileChanged, this, &MainWindow::showFileEntries);
    connect(document, &IconDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(document, &IconDocument::pictureChanged, this, &MainWindow::showPicture);
    connect(document, &IconDocument::linesReplaced, this, [this](const QStringList &lines) {
        const bool wasQuiet = std::exchange(m_selectingFromCode, true);
        m_bitmapList->clear();
        m_bitmapList->addItems(lines);
        m_selectingFromCode = wasQuiet;
    });
    connect(document, &IconDocument::lineChanged, this, [this](int line, const QString &text) {
        if (QListWidgetItem *item = m_bitmapList->item(line))
            item->setText(text);
    });
    connect(document, &IconDocument::lineSelected, this, &MainWindow::selectLineQuietly);
    connect(document, &IconDocument::depthShown, this,
            [this](Depth depth) { m_depthButtons->button(static_cast<int>(depth))->setChecked(true); });
    connect(document, &IconDocument::depthCleared, this, [this] {
        // An exclusive group keeps one button checked: it lets go for the moment of the uncheck.
        m_depthButtons->setExclusive(false);
        for (QAbstractButton *depthButton : m_depthButtons->buttons())
            depthButton->setChecked(false);
        m_depthButtons->setExclusive(true);
    });
    connect(document, &IconDocument::depthCaptionShown, m_depthBox, &QGroupBox::setTitle);
    connect(document, &IconDocument::sizeShown, this, [this](int width, int height) {
        m_widthLabel->setText(sizeLabelText(width));
        m_heightLabel->setText(sizeLabelText(height));
    });
    connect(document, &IconDocument::sizeCleared, this, [this] {
        m_widthLabel->setText(sizeLabelText(0));
        m_heightLabel->setText(sizeLabelText(0));
    });

    const Reporter *reporter = &m_controller->reporter();
    connect(reporter, &Reporter::panelLine, this, &MainWindow::appendPanelLine);
    connect(reporter, &Reporter::mustAct, this, [this](const QString &text) { ErrorBox::show(this, text); });

    EditorController *c = m_controller;
    connect(c, &EditorController::smoothingCaptionShown, m_smoothingDepthLabel, &QLabel::setText);
    connect(c, &EditorController::optionsChanged, this, &MainWindow::showOptions);
    connect(&c->files(), &FileCommands::recentFilesChanged, this, &MainWindow::showRecentFiles);
}

QString MainWindow::shownTitle() const
{
    QString title = windowTitle();
    return title.replace(QStringLiteral("[*]"), isWindowModified() ? QStringLiteral("*") : QString());
}

// The title names the open file with Qt's modified mark; the save entries follow what is open. A
// read-only file says so in the title, and the controls that would change it are off.
void MainWindow::showFileEntries()
{
    const IconDocument &document = m_controller->document();
    const bool readOnly = document.isOpenReadOnly();
    const QString name = document.name();
    setWindowTitle(document.isOpen()
                       ? QStringLiteral("%1[*] - %2").arg(readOnly ? tr("%1 (только чтение)").arg(name) : name, caption)
                       : caption);
    setWindowModified(document.isModified());
    const bool saves = document.isOpen() && !IconDocument::isReadOnly(document.kind());
    const bool iconSave = saves && document.hasIdentity();
    m_saveMbmFileAction->setEnabled(saves);
    m_saveIconFileAction->setVisible(document.hasIdentity());
    m_saveIconFileAction->setEnabled(iconSave);
    auto *saveMbmButton = findChild<QToolButton *>(QStringLiteral("saveMbmFileButton"));
    auto *saveIconButton = findChild<QToolButton *>(QStringLiteral("saveIconFileButton"));
    saveMbmButton->setEnabled(saves);
    saveIconButton->setEnabled(iconSave);
    const QString identity = nameWithoutFolder(document.identityPath());
    m_depthBox->setEnabled(!readOnly);
    for (const char *change : {"donorToPictureButton", "donorToMaskButton", "swapPictureAndMaskButton"})
        findChild<QToolButton *>(QString::fromLatin1(change))->setEnabled(!readOnly);
    m_exportSvgAction->setEnabled(document.scalableIcons() != nullptr);
    saveIconButton->setToolTip(iconSave && !isIconFileKind(document.kind())
                                   ? tr("Сохранить иконку (*.aif): UID и подписи из %1").arg(identity)
                                   : tr("Сохранить иконку (*.aif)"));
    const bool properties = isIconFileKind(document.kind());
    m_iconFilePropertiesAction->setEnabled(properties);
    m_iconFilePropertiesAction->setToolTip(properties ? QString()
                                                      : tr("Свойства есть только у открытого файла иконки (.aif)"));
}

} // namespace pixmora
