#include "ui/MainWindow.h"

#include "core/editor/EditorController.h"
#include "core/common/ProgramFolder.h"
#include "core/editor/DroppedFiles.h"
#include "platform/EditorProcess.h"
#include "platform/FileDialogs.h"
#include "platform/WindowTitles.h"
#include "ui/AboutWindow.h"
#include "ui/Icons.h"
#include "ui/ImageArea.h"
#include "ui/PreviewWindow.h"
#include "ui/SettingsDialog.h"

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


void handCursor(QWidget *w)
{
    w->setCursor(Qt::PointingHandCursor);
}

template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton *flatButton(QWidget *parent, const QRect &place, IconKind glyph, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setGeometry(place);
    button->setAutoRaise(true);
    button->setIcon(drawnIcon(glyph));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(hint);
    handCursor(button);
    return button;
}

ImageArea *imageArea(QWidget *parent, const QRect &place, const QString &hint)
{
    auto *area = new ImageArea(parent);
    area->setGeometry(place);
    area->setToolTip(hint);
    return area;
}

// The outer rectangle lies on no screen at all: the saved place is unusable.
bool offAllScreens(const QRect &outer)
{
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
    , m_dialogs(std::make_unique<QtUserDialogs>(this))
{
    // The title and the save entries come from the document (showFileEntries()).
    // The controls were placed for a small 11-pixel font; larger desktop fonts would not fit.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(client);

    buildMenu();
    buildListBox(client);
    buildDepthBox(client);
    buildPictureAreas(client);
    buildTransferButtons(client);
    buildSizeBox(client);
    buildMaskOptionsBox(client);
    buildInfoPanel(client);
    buildToolBar(client);
    // A fixed tool window: the client size never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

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

// ---------------------------------------------------------------- builders

void MainWindow::buildMenu()
{
    m_mainMenu = named(menuBar()->addMenu(tr("Меню")), "mainMenu");

    struct Entry
    {
        QMenu *menu;
        IconKind icon;
        const char *text;
        const char *name;
    };
    QMenu *load = named(m_mainMenu->addMenu(drawnIcon(IconKind::LoadMenu), tr("Загрузить")), "loadMenu");
    QMenu *save = named(m_mainMenu->addMenu(drawnIcon(IconKind::SaveMenu), tr("Сохранить")), "saveMenu");
    const Entry entries[] = {
        {load, IconKind::LoadIcon, QT_TR_NOOP("Иконку (*.aif)"), "openIconFileAction"},
        {load, IconKind::LoadPicture, QT_TR_NOOP("Картинку (*.bmp)"), "openPictureAction"},
        {load, IconKind::LoadMask, QT_TR_NOOP("Маску (*.bmp)"), "openMaskAction"},
        {load, IconKind::LoadMbm, QT_TR_NOOP("Файл (*.mbm)"), "openMbmFileAction"},
        {save, IconKind::SaveIcon, QT_TR_NOOP("Иконку (*.aif)"), "saveIconFileAction"},
        {save, IconKind::SavePicture, QT_TR_NOOP("Картинку (*.bmp)"), "savePictureAction"},
        {save, IconKind::SaveMask, QT_TR_NOOP("Маску (*.bmp)"), "saveMaskAction"},
        {save, IconKind::SaveMbm, QT_TR_NOOP("Файл (*.mbm)"), "saveMbmFileAction"},
    };
    for (const Entry &e : entries)
        named(e.menu->addAction(drawnIcon(e.icon), tr(e.text)), e.name);
    m_saveIconFileAction = save->findChild<QAction *>(QStringLiteral("saveIconFileAction"));
    m_saveMbmFileAction = save->findChild<QAction *>(QStringLiteral("saveMbmFileAction"));

    named(m_mainMenu->addAction(tr("Экспорт иконки в PNG...")), "exportIconAsPngAction");
    named(m_mainMenu->addAction(tr("Экспорт всех в PNG...")), "exportAllAsPngAction");
    QAction *preview = named(m_mainMenu->addAction(tr("Просмотр")), "previewAction");
    connect(preview, &QAction::triggered, this, &MainWindow::showPreview);
    m_recentMenu = named(m_mainMenu->addMenu(tr("Недавние файлы")), "recentFilesMenu");
    m_recentMenu->setEnabled(false);

    m_settingsAction = named(m_mainMenu->addAction(drawnIcon(IconKind::Settings), tr("Настройки")), "settingsAction");
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::showSettings);
    QAction *exit = named(m_mainMenu->addAction(drawnIcon(IconKind::Exit), tr("  Выход")), "exitAction");
    connect(exit, &QAction::triggered, this, &MainWindow::close);

    m_aboutAction = named(menuBar()->addAction(tr("Инфо")), "aboutAction");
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

void MainWindow::buildToolBar(QWidget *client)
{
    auto *toolBar = named(new QWidget(client), "toolBar");
    toolBar->setGeometry(447, 6, 36, 275);
    struct Entry
    {
        const char *name;
        IconKind icon;
        const char *hint;
    };
    const Entry entries[] = {
        {"openIconFileButton", IconKind::LoadIcon, QT_TR_NOOP("Загрузить иконку (*.aif)")},
        {"saveIconFileButton", IconKind::SaveIcon, QT_TR_NOOP("Сохранить иконку (*.aif)")},
        {"openPictureButton", IconKind::LoadPicture, QT_TR_NOOP("Загрузить картинку (*.bmp)")},
        {"savePictureButton", IconKind::SavePicture, QT_TR_NOOP("Сохранить картинку (*.bmp)")},
        {"openMaskButton", IconKind::LoadMask, QT_TR_NOOP("Загрузить маску (*.bmp)")},
        {"saveMaskButton", IconKind::SaveMask, QT_TR_NOOP("Сохранить маску (*.bmp)")},
        {"openMbmFileButton", IconKind::LoadMbm, QT_TR_NOOP("Загрузить файл (*.mbm)")},
        {"saveMbmFileButton", IconKind::SaveMbm, QT_TR_NOOP("Сохранить файл (*.mbm)")},
        {"settingsButton", IconKind::Settings, QT_TR_NOOP("Настройки")},
    };
    int top = 2;
    for (const Entry &e : entries) {
        auto *button = named(new QToolButton(toolBar), e.name);
        button->setGeometry(2, top, 31, 30);
        button->setIcon(drawnIcon(e.icon));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setToolTip(tr(e.hint));
        handCursor(button);
        top += 30;
    }
}

void MainWindow::buildListBox(QWidget *client)
{
    m_bitmapList = named(new QListWidget(client), "bitmapList");
    m_bitmapList->setGeometry(8, 4, 241, 172);
    m_bitmapList->setToolTip(tr("Содержание mbm файла"));
    QFont listFont = m_bitmapList->font();
    listFont.setPixelSize(10);
    m_bitmapList->setFont(listFont);
    handCursor(m_bitmapList->viewport());
}

void MainWindow::buildDepthBox(QWidget *client)
{
    m_depthBox = named(new QGroupBox(client), "depthBox");
    m_depthBox->setGeometry(262, 1, 181, 211);
    m_depthBox->setToolTip(tr("Битность рисунков mbm файла"));
    m_depthButtons = named(new QButtonGroup(this), "depthButtons");
    const char *names[] = {"monochrome1Button", "monochrome2Button", "monochrome4Button",  "monochrome8Button",
                           "colour4Button",     "colour8Button",     "colour12Button",     "colour16Button",
                           "colour24Button",    "colour32Button",    "colour32AlphaButton"};
    static_assert(std::size(names) == DepthChoiceCount);
    for (int i = 0; i < DepthChoiceCount; ++i) {
        const int id = i + 1;
        auto *radio = named(new QRadioButton(tr(depthChoice(id).caption), m_depthBox), names[i]);
        // Below the title, and with room to spare beside the longest caption for translations.
        radio->setGeometry(10, 20 + 17 * i, 167, 17);
        handCursor(radio);
        m_depthButtons->addButton(radio, id);
    }
}

void MainWindow::buildPictureAreas(QWidget *client)
{
    m_pictureArea = named(imageArea(client, QRect(8, 184, 97, 97), tr("Картинка файла иконки")), "pictureArea");
    m_maskArea = named(imageArea(client, QRect(8, 320, 97, 97), tr("Маска файла иконки")), "maskArea");
    m_donorPictureArea =
        named(imageArea(client, QRect(152, 184, 97, 97), tr("Область редактирования картинки (донорная картинка)")),
              "donorPictureArea");
    m_donorMaskArea =
        named(imageArea(client, QRect(152, 320, 97, 97), tr("Область редактирования маски (донорная маска)")),
              "donorMaskArea");
    for (ImageArea *area : {m_pictureArea, m_maskArea, m_donorPictureArea, m_donorMaskArea}) {
        handCursor(area);
        // A frame shows where each 97 x 97 area is, also while it is empty.
        auto *frame = new QFrame(client);
        frame->setGeometry(area->geometry().adjusted(-1, -1, 1, 1));
        frame->setFrameShape(QFrame::Box);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->lower();
    }
}

void MainWindow::buildTransferButtons(QWidget *client)
{
    struct Entry
    {
        const char *name;
        QRect place;
        IconKind glyph;
        const char *hint;
    };
    const Entry entries[] = {
        {"pictureToDonorButton",
         {117, 216, 23, 16},
         IconKind::ArrowRight,
         QT_TR_NOOP("Скопировать картинку в донорную часть")},
        {"donorToPictureButton",
         {117, 234, 23, 16},
         IconKind::ArrowLeft,
         QT_TR_NOOP("Скопировать донорную картинку в основную")},
        {"maskToDonorButton",
         {117, 352, 23, 16},
         IconKind::ArrowRight,
         QT_TR_NOOP("Скопировать маску в донорную часть")},
        {"donorToMaskButton",
         {117, 370, 23, 16},
         IconKind::ArrowLeft,
         QT_TR_NOOP("Скопировать донорную маску в основную")},
        {"swapPictureAndMaskButton",
         {40, 293, 34, 16},
         IconKind::Swap,
         QT_TR_NOOP("Замена местами основной иконки с маской")},
        {"makeMaskButton",
         {189, 293, 23, 16},
         IconKind::MakeMask,
         QT_TR_NOOP("Создать донорную маску из донорной картинки")},
        {"makeNokiaMaskButton",
         {212, 293, 23, 16},
         IconKind::NokiaMask,
         QT_TR_NOOP("Создать донорную маску (тип Nokia) из донорной картинки")},
    };
    for (const Entry &e : entries) {
        named(flatButton(client, e.place, e.glyph, tr(e.hint)), e.name);
    }
}

void MainWindow::buildSizeBox(QWidget *client)
{
    m_sizeBox = named(new QGroupBox(client), "sizeBox");
    m_sizeBox->setGeometry(262, 211, 181, 40);
    m_sizeBox->setToolTip(tr("Поле для изменения размера\nвыделенной картинки"));
    handCursor(m_sizeBox);

    // Each number sits in a small window-coloured box.
    auto sizeLabel = [this](int left, const QString &hint) {
        auto *label = new QLabel(QStringLiteral("000"), m_sizeBox);
        label->setGeometry(left, 12, 34, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setToolTip(hint);
        return label;
    };
    m_widthLabel = named(sizeLabel(27, tr("Ширина картинки")), "widthLabel");
    m_heightLabel = named(sizeLabel(101, tr("Высота картинки")), "heightLabel");
    auto *cross = new QLabel(tr("Х"), m_sizeBox);
    cross->setGeometry(79, 12, 20, 20);
    cross->setAlignment(Qt::AlignCenter);

    m_sizeStepButtons = named(new QButtonGroup(this), "sizeStepButtons");
    m_sizeStepButtons->setExclusive(false);
    auto stepButton = [this](const char *name, int left, int top, IconKind glyph, const QString &hint, int tag) {
        QToolButton *button = named(flatButton(m_sizeBox, QRect(left, top, 14, 10), glyph, hint), name);
        button->setIconSize(QSize(8, 8));
        // Held, it steps again every 200 ms, as long as the press lasts.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(200);
        button->setAutoRepeatInterval(200);
        m_sizeStepButtons->addButton(button, tag);
    };
    stepButton("widenButton", 62, 12, IconKind::StepUp, tr("Увеличить ширину картинки"), 1);
    stepButton("narrowButton", 62, 22, IconKind::StepDown, tr("Уменьшить ширину картинки"), 2);
    stepButton("heightenButton", 136, 12, IconKind::StepUp, tr("Увеличить высоту картинки"), 3);
    stepButton("lowerButton", 136, 22, IconKind::StepDown, tr("Уменьшить высоту картинки"), 4);
}

void MainWindow::buildMaskOptionsBox(QWidget *client)
{
    auto *box = named(new QGroupBox(client), "maskOptionsBox");
    box->setGeometry(262, 250, 181, 66);
    QFont smaller = box->font();
    smaller.setPixelSize(10);
    box->setFont(smaller);

    m_effectTransparencyCheck = named(new QCheckBox(tr("Эффект прозрачности"), box), "effectTransparencyCheck");
    m_effectTransparencyCheck->setGeometry(4, 8, 175, 18);
    m_effectTransparencyCheck->setToolTip(tr("Установка эффекта прозрачности"));
    handCursor(m_effectTransparencyCheck);

    m_smoothingDepthLabel = named(new QLabel(box), "smoothingDepthLabel");
    m_smoothingDepthLabel->setGeometry(6, 26, 173, 16);

    m_smoothingSlider = named(new QSlider(Qt::Horizontal, box), "smoothingSlider");
    m_smoothingSlider->setGeometry(6, 44, 169, 18);
    m_smoothingSlider->setRange(0, 9);
    m_smoothingSlider->setValue(3);
    m_smoothingSlider->setPageStep(1);
    m_smoothingSlider->setTickPosition(QSlider::TicksBelow);
    m_smoothingSlider->setToolTip(tr("Настройка глубины сглаживания краев"));
    handCursor(m_smoothingSlider);
}

void MainWindow::buildInfoPanel(QWidget *client)
{
    m_infoPanel = named(new QPlainTextEdit(client), "infoPanel");
    m_infoPanel->setGeometry(262, 323, 215, 94);
    m_infoPanel->setToolTip(tr("Информационная панель"));
    // A log: read, selected and copied, never typed into.
    m_infoPanel->setReadOnly(true);
    m_infoPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_infoPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoPanel->setLineWrapMode(QPlainTextEdit::WidgetWidth);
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
    if (m_previewWindow && slot == PictureSlot::Picture)
        m_previewWindow->setPicture(image);
    if (m_previewWindow && slot == PictureSlot::Mask)
        m_previewWindow->setMask(image);
}

void MainWindow::showPreview()
{
    if (!m_previewWindow) {
        m_previewWindow = named(new PreviewWindow(this), "previewWindow");
        m_previewWindow->setPicture(m_pictureArea->image());
        m_previewWindow->setMask(m_maskArea->image());
    }
    m_previewWindow->show();
    m_previewWindow->raise();
}

void MainWindow::selectLineQuietly(int line)
{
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
    if (event->type() == QEvent::Hide && watched != this) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal() && !qobject_cast<QMessageBox *>(dialog)
            && !qobject_cast<QFileDialog *>(dialog) && isVisible()) {
            // After the dialog has finished closing, as the focus comes back.
            QMetaObject::invokeMethod(this, &MainWindow::onActivated, Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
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
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_infoPanel->appendPlainText(line);
    m_infoPanel->moveCursor(QTextCursor::End);
    m_infoPanel->ensureCursorVisible();
}

ImageArea *MainWindow::donorAreaAt(QPoint point) const
{
    for (ImageArea *area : {m_donorPictureArea, m_donorMaskArea}) {
        if (area->rect().contains(area->mapFrom(this, point)))
            return area;
    }
    return nullptr;
}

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
    if (kind != DropKind::None)
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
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
