#include "shell/MainWindow.h"

#include "core/pipeline/FileOps.h"
#include "core/settings/WindowSettings.h"
#include "masks/MaskCommands.h"
#include "pipeline/FileCommands.h"
#include "platform/FileDialogs.h"
#include "shell/Icons.h"
#include "shell/ImageArea.h"
#include "shell/SettingsDialog.h"
#include "shell/AboutWindow.h"
#include "workspace/RoundTrip.h"
#include "workspace/Workspace.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace pixmora {

namespace {

const QString caption = QStringLiteral("Pixmora 1.05");

void handCursor(QWidget *w)
{
    w->setCursor(Qt::PointingHandCursor);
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
    , m_programFolder(ProgramFolder::forRunningProgram())
    , m_fileDialogs(std::make_unique<QtFileDialogs>())
{
    setWindowTitle(caption);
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
    buildTimers();
    // A fixed tool window: the client size never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    loadSettings();
    watchActivation();
    attachAreas();
}

MainWindow::~MainWindow()
{
    saveSettings();
}

void MainWindow::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_fileDialogs = std::move(dialogs);
}

// ---------------------------------------------------------------- builders

void MainWindow::buildMenu()
{
    mainMenu = menuBar()->addMenu(QStringLiteral("Меню"));
    connect(mainMenu, &QMenu::aboutToShow, this, &MainWindow::onMenuAboutToShow);

    loadMenu = mainMenu->addMenu(drawnIcon(IconKind::LoadMenu), QStringLiteral("Загрузить"));
    openIconFileAction = loadMenu->addAction(drawnIcon(IconKind::LoadIcon), QStringLiteral("Иконку (*.aif)"));
    openPictureAction = loadMenu->addAction(drawnIcon(IconKind::LoadPicture), QStringLiteral("Картинку (*.bmp)"));
    openMaskAction = loadMenu->addAction(drawnIcon(IconKind::LoadMask), QStringLiteral("Маску (*.bmp)"));
    openMbmFileAction = loadMenu->addAction(drawnIcon(IconKind::LoadMbm), QStringLiteral("Файл (*.mbm)"));

    saveMenu = mainMenu->addMenu(drawnIcon(IconKind::SaveMenu), QStringLiteral("Сохранить"));
    saveIconFileAction = saveMenu->addAction(drawnIcon(IconKind::SaveIcon), QStringLiteral("Иконку (*.aif)"));
    savePictureAction = saveMenu->addAction(drawnIcon(IconKind::SavePicture), QStringLiteral("Картинку (*.bmp)"));
    saveMaskAction = saveMenu->addAction(drawnIcon(IconKind::SaveMask), QStringLiteral("Маску (*.bmp)"));
    saveMbmFileAction = saveMenu->addAction(drawnIcon(IconKind::SaveMbm), QStringLiteral("Файл (*.mbm)"));

    settingsAction = mainMenu->addAction(drawnIcon(IconKind::Settings), QStringLiteral("Настройки"));
    exitAction = mainMenu->addAction(drawnIcon(IconKind::Exit), QStringLiteral("  Выход"));
    connect(exitAction, &QAction::triggered, this, &MainWindow::onExit);

    aboutAction = menuBar()->addAction(QStringLiteral("Инфо"));
}

void MainWindow::buildToolBar(QWidget *client)
{
    toolBar = new QWidget(client);
    toolBar->setGeometry(413, 6, 36, 275);
    struct Entry
    {
        QToolButton *&button;
        IconKind icon;
        const char *hint;
        QAction *action;
    };
    const Entry entries[] = {
        {openIconFileButton, IconKind::LoadIcon, "Загрузить иконку (*.aif)", openIconFileAction},
        {saveIconFileButton, IconKind::SaveIcon, "Сохранить иконку (*.aif)", saveIconFileAction},
        {openPictureButton, IconKind::LoadPicture, "Загрузить картинку (*.bmp)", openPictureAction},
        {savePictureButton, IconKind::SavePicture, "Сохранить картинку (*.bmp)", savePictureAction},
        {openMaskButton, IconKind::LoadMask, "Загрузить маску (*.bmp)", openMaskAction},
        {saveMaskButton, IconKind::SaveMask, "Сохранить маску (*.bmp)", saveMaskAction},
        {openMbmFileButton, IconKind::LoadMbm, "Загрузить файл (*.mbm)", openMbmFileAction},
        {saveMbmFileButton, IconKind::SaveMbm, "Сохранить файл (*.mbm)", saveMbmFileAction},
        {settingsButton, IconKind::Settings, "Настройки", settingsAction},
    };
    int top = 2;
    for (const Entry &e : entries) {
        e.button = new QToolButton(toolBar);
        e.button->setGeometry(2, top, 31, 30);
        e.button->setIcon(drawnIcon(e.icon));
        e.button->setIconSize(QSize(24, 24));
        e.button->setAutoRaise(true);
        e.button->setToolTip(QString::fromUtf8(e.hint));
        handCursor(e.button);
        // Emitting the action's signal directly reaches its handler even while the menu entry is
        // hidden (a hidden QAction ignores trigger()).
        QAction *action = e.action;
        connect(e.button, &QToolButton::clicked, action, [action] { emit action->triggered(false); });
        top += 30;
    }
}

void MainWindow::buildListBox(QWidget *client)
{
    bitmapList = new QListWidget(client);
    bitmapList->setGeometry(8, 4, 241, 172);
    bitmapList->setToolTip(QStringLiteral("Содержание mbm файла"));
    QFont listFont = bitmapList->font();
    listFont.setPixelSize(10);
    bitmapList->setFont(listFont);
    handCursor(bitmapList->viewport());
}

void MainWindow::buildDepthBox(QWidget *client)
{
    depthBox = new QGroupBox(client);
    depthBox->setGeometry(262, 1, 147, 176);
    depthBox->setToolTip(QStringLiteral("Битность рисунков mbm файла"));
    depthButtons = new QButtonGroup(this);
    QRadioButton **buttons[] = {&monochrome1Button, &monochrome2Button, &monochrome4Button, &monochrome8Button, &colour4Button,
                                &colour8Button, &colour12Button, &colour16Button, &colour24Button};
    const char *captions[] = {"Monochrome 1 Bpp", "Monochrome 2 Bpp", "Monochrome 4 Bpp",
                              "Monochrome 8 Bpp", "Colour 4 Bpp",     "Colour 8 Bpp",
                              "Colour 12 Bpp",    "Colour 16 Bpp",    "Colour 24 Bpp"};
    for (int i = 0; i < 9; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[i]), depthBox);
        radio->setGeometry(16, 12 + 17 * i, 129, 19); // wider than drawn, so "Bpp" shows
        handCursor(radio);
        depthButtons->addButton(radio, i + 1);
        *buttons[i] = radio;
    }
}

void MainWindow::buildPictureAreas(QWidget *client)
{
    pictureArea = imageArea(client, QRect(8, 184, 97, 97), QStringLiteral("Картинка файла иконки"));
    maskArea = imageArea(client, QRect(8, 320, 97, 97), QStringLiteral("Маска файла иконки"));
    donorPictureArea = imageArea(client, QRect(152, 184, 97, 97),
                                       QStringLiteral("Область редактирования картинки (донорная картинка)"));
    donorMaskArea = imageArea(client, QRect(152, 320, 97, 97),
                                       QStringLiteral("Область редактирования маски (донорная маска)"));
    for (ImageArea *area : {pictureArea, maskArea, donorPictureArea, donorMaskArea}) {
        handCursor(area);
        // A frame shows where each 97 x 97 area is, also while it is empty.
        auto *frame = new QFrame(client);
        frame->setGeometry(area->geometry().adjusted(-1, -1, 1, 1));
        frame->setFrameShape(QFrame::Box);
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->lower();
    }

    unscaledPictureArea = imageArea(client, QRect(16, 192, 25, 25), QString());
    unscaledMaskArea = imageArea(client, QRect(72, 192, 25, 25), QString());
    for (ImageArea *hidden : {unscaledPictureArea, unscaledMaskArea})
        hidden->hide();
}

void MainWindow::buildTransferButtons(QWidget *client)
{
    pictureToDonorButton = flatButton(client, QRect(117, 216, 23, 16), IconKind::ArrowRight,
                              QStringLiteral("Скопировать картинку в донорную часть"));
    donorToPictureButton = flatButton(client, QRect(117, 234, 23, 16), IconKind::ArrowLeft,
                              QStringLiteral("Скопировать донорную картинку в основную"));
    maskToDonorButton = flatButton(client, QRect(117, 352, 23, 16), IconKind::ArrowRight,
                              QStringLiteral("Скопировать маску в донорную часть"));
    donorToMaskButton = flatButton(client, QRect(117, 370, 23, 16), IconKind::ArrowLeft,
                              QStringLiteral("Скопировать донорную маску в основную"));
    swapPictureAndMaskButton = flatButton(client, QRect(40, 293, 34, 16), IconKind::Swap,
                              QStringLiteral("Замена местами основной иконки с маской"));
    makeMaskButton = flatButton(client, QRect(189, 293, 23, 16), IconKind::MakeMask,
                              QStringLiteral("Создать донорную маску из донорной картинки"));
    makeNokiaMaskButton = flatButton(client, QRect(212, 293, 23, 16), IconKind::NokiaMask,
                              QStringLiteral("Создать донорную маску (тип Nokia) из донорной картинки"));
}

void MainWindow::buildSizeBox(QWidget *client)
{
    sizeBox = new QGroupBox(client);
    sizeBox->setGeometry(262, 176, 147, 40);
    sizeBox->setToolTip(QStringLiteral("Поле для изменения размера\nвыделенной картинки"));
    handCursor(sizeBox);

    // Each number sits in a small window-coloured box.
    auto sizeLabel = [this](int left, const QString &hint) {
        auto *label = new QLabel(QStringLiteral("000"), sizeBox);
        label->setGeometry(left, 12, 34, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setToolTip(hint);
        return label;
    };
    widthLabel = sizeLabel(10, QStringLiteral("Ширина картинки"));
    heightLabel = sizeLabel(84, QStringLiteral("Высота картинки"));
    sizeCrossLabel = new QLabel(QStringLiteral("Х"), sizeBox);
    sizeCrossLabel->setGeometry(62, 12, 20, 20);
    sizeCrossLabel->setAlignment(Qt::AlignCenter);

    sizeStepButtons = new QButtonGroup(this);
    sizeStepButtons->setExclusive(false);
    auto stepButton = [this](int left, int top, IconKind glyph, const QString &hint, int tag) {
        auto *button = flatButton(sizeBox, QRect(left, top, 14, 10), glyph, hint);
        button->setIconSize(QSize(8, 8));
        sizeStepButtons->addButton(button, tag);
        return button;
    };
    widenButton = stepButton(45, 12, IconKind::StepUp, QStringLiteral("Увеличить ширину картинки"), 1);
    narrowButton = stepButton(45, 22, IconKind::StepDown, QStringLiteral("Уменьшить ширину картинки"), 2);
    heightenButton = stepButton(119, 12, IconKind::StepUp, QStringLiteral("Увеличить высоту картинки"), 3);
    lowerButton = stepButton(119, 22, IconKind::StepDown, QStringLiteral("Уменьшить высоту картинки"), 4);
}

void MainWindow::buildMaskOptionsBox(QWidget *client)
{
    maskOptionsBox = new QGroupBox(client);
    maskOptionsBox->setGeometry(262, 215, 147, 66);
    QFont smaller = maskOptionsBox->font();
    smaller.setPixelSize(10);
    maskOptionsBox->setFont(smaller);

    effectTransparencyCheck = new QCheckBox(QStringLiteral("Эффект прозрачности"), maskOptionsBox);
    effectTransparencyCheck->setGeometry(4, 8, 141, 18);
    effectTransparencyCheck->setToolTip(QStringLiteral("Установка эффекта прозрачности"));
    handCursor(effectTransparencyCheck);

    smoothingDepthLabel = new QLabel(maskOptionsBox);
    smoothingDepthLabel->setGeometry(6, 26, 139, 16);

    smoothingSlider = new QSlider(Qt::Horizontal, maskOptionsBox);
    smoothingSlider->setGeometry(6, 44, 135, 18);
    smoothingSlider->setRange(0, 9);
    smoothingSlider->setValue(3);
    smoothingSlider->setPageStep(1);
    smoothingSlider->setTickPosition(QSlider::TicksBelow);
    smoothingSlider->setToolTip(QStringLiteral("Настройка глубины сглаживания краев"));
    handCursor(smoothingSlider);

    correctedPaletteCheck = new QCheckBox(QStringLiteral("Исправленная палитра"), client);
    correctedPaletteCheck->move(61, 274);
    correctedPaletteCheck->hide();
}

void MainWindow::buildInfoPanel(QWidget *client)
{
    infoPanel = new QPlainTextEdit(client);
    infoPanel->setGeometry(262, 288, 181, 129);
    infoPanel->setToolTip(QStringLiteral("Информационная панель"));
    infoPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    infoPanel->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void MainWindow::buildTimers()
{
    auto timer = [this](int interval) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        return t;
    };
    editorEndTimer = timer(1000);
    editorWindowTimer = timer(1000);
    sizeRepeatTimer = timer(200);
}

// The areas of the editor, each connecting itself to the controls it handles.
void MainWindow::attachAreas()
{
    new SettingsDialog(*this); // reads the editor paths: after loadSettings
    new AboutWindow(*this);
    new RoundTrip(*this);
    new Workspace(*this);
    new FileCommands(*this);
    new MaskCommands(*this);
}

// ---------------------------------------------------------------- lifecycle

void MainWindow::loadSettings()
{
    maxDonorSize = 97;
    m_settings = std::make_unique<Settings>(m_programFolder.file(QStringLiteral("Settings.ini")));

    WindowSettings current;
    current.size = sizeHint();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(current.size);
    current.place = QPoint(centredCoordinate(screenSize.width(), current.size.width()),
                           centredCoordinate(screenSize.height(), current.size.height()));
    current.effectTransparency = effectTransparencyCheck->isChecked();
    current.smoothingEdgesMask = smoothingSlider->value();
    current.correctedPalette = correctedPaletteCheck->isChecked();
    current.graphicEditorNumber = graphicEditorNumber;
    current.graphicEditorPath = graphicEditorPath;

    const WindowSettings read = readWindowSettings(*m_settings, current);
    // The window has a fixed size: the stored size is kept in the file but cannot change it.
    const QPoint place = offAllScreens(QRect(read.place, current.size)) ? current.place : read.place;
    move(place);
    effectTransparencyCheck->setChecked(read.effectTransparency);
    smoothingSlider->setValue(read.smoothingEdgesMask);
    correctedPaletteCheck->setChecked(read.correctedPalette);
    graphicEditorNumber = read.graphicEditorNumber;
    graphicEditorPath = read.graphicEditorPath;

    saveIconFileAction->setVisible(false);
}

// Activation counts when the window is first shown and when a dialog of this program that was
// shown modally (the settings dialog, the about window) closes and gives the focus back; switching
// from another program, message boxes and file dialogs do not count.
void MainWindow::watchActivation()
{
    qApp->installEventFilter(this);
}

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
    depthBox->setTitle(QString());
    emit activated();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        removeWorkingFiles();
    }
    event->accept();
}

void MainWindow::removeWorkingFiles()
{
    deleteWorkingFolder(m_programFolder.pictureTempFolder());
    for (const char *name : {"Temp.aif", "Temp.mbm", "New.mbm"}) {
        const QString path = m_programFolder.file(QString::fromLatin1(name));
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }

    QString paths[5];
    for (int n = 1; n <= 5; ++n) {
        paths[n - 1] = graphicEditorField
                           ? graphicEditorField(n)
                           : m_settings->readString(QString::fromLatin1(Settings::Section), graphicEditorRoadKey(n), QString());
    }
    writeGraphicEditorPaths(*m_settings, paths);
    emit closing();
}

void MainWindow::saveSettings()
{
    WindowSettings v;
    v.place = pos();
    v.size = frameGeometry().size();
    v.effectTransparency = effectTransparencyCheck->isChecked();
    v.smoothingEdgesMask = smoothingSlider->value();
    v.correctedPalette = correctedPaletteCheck->isChecked();
    v.graphicEditorNumber = graphicEditorNumber;
    writeWindowSettings(*m_settings, v);
}

// ---------------------------------------------------------------- handlers

void MainWindow::onMenuAboutToShow()
{
    saveIconFileAction->setVisible(QFileInfo(m_programFolder.file(QStringLiteral("Temp.aif"))).isFile());
}

void MainWindow::onExit()
{
    close();
}

void MainWindow::deleteWorkingFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // A link is removed itself; what it points to is not ours.
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(folder);
        return;
    }
    deleteFolderTree(folder);
}

void MainWindow::appendPanelLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    infoPanel->appendPlainText(line);
    infoPanel->moveCursor(QTextCursor::End);
    infoPanel->ensureCursorVisible();
}

void MainWindow::openFile(const QString &path)
{
    emit openRequested(path);
}

} // namespace pixmora
