/*
 * Builds a fixed-size main window from hand-placed widgets, then carries it from start to
 * shutdown. The constructor creates the menu and controls first, loads Settings.ini into them, and
 * only then creates the area objects, which need both the controls and the loaded settings. From
 * there control leaves by signals: activated on first show and after certain modal dialogs,
 * openRequested for a file path, closing at shutdown. Saving is split in two: the five editor
 * paths are written when the window closes, while the window place and option states are written
 * by the destructor.
 */
#include "shell/TForm1.h"

#include "core/pipeline/FileOps.h"
#include "core/settings/WindowSettings.h"
#include "masks/MaskCommands.h"
#include "pipeline/FileCommands.h"
#include "platform/FileDialogs.h"
#include "shell/Icons.h"
#include "shell/ImageArea.h"
#include "shell/TForm2.h"
#include "shell/TForm3.h"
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

// The shared maker of the small icon buttons. It connects nothing; callers store the returned
// pointer in a public member so that the areas can connect to it. The 12 x 12 icon size is only a
// default, which buildSizeBox lowers to 8 x 8 for its narrower step buttons.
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
    // One shared pixel with one screen is enough for the place to count as usable. On a single
    // 1920 x 1080 screen at the origin, a window saved at x = 5000 gives true, and FormCreate
    // centres it instead. With no screens at all the result is false, so the saved place is kept.
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->geometry().intersects(outer))
            return false;
    }
    return !screens.isEmpty();
}

} // namespace

// The order of the steps matters. buildMenu comes before buildToolBar because the tool buttons
// copy the action pointers, FormCreate comes after the builders because it reads and sets the
// controls, and attachAreas comes last because m_settings exists only after FormCreate and
// settingsFile() dereferences it.
TForm1::TForm1(QWidget *parent)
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
    buildSpeedButtons(client);
    buildSizeBox(client);
    buildMaskOptionsBox(client);
    buildInfoPanel(client);
    buildToolBar(client);
    buildTimers();
    // A fixed tool window: the client size never changes.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
    watchActivation();
    attachAreas();
}

TForm1::~TForm1()
{
    // This has to run in the destructor body: the child widgets and m_settings are still alive
    // here, whereas both are gone once the members and the base class are destroyed. It also runs
    // when the window was never shown or closed.
    FormDestroy();
}

// Takes ownership and destroys the previous object, so a reference obtained earlier from
// fileDialogs() no longer holds. The argument must not be null, because fileDialogs() dereferences
// it without a check.
void TForm1::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    m_fileDialogs = std::move(dialogs);
}

// ---------------------------------------------------------------- builders

void TForm1::buildMenu()
{
    Menu1 = menuBar()->addMenu(QStringLiteral("Меню"));
    // aboutToShow fires before each opening of the menu, so Menu1Click can decide whether Ikon1 is
    // listed just before the user sees it.
    connect(Menu1, &QMenu::aboutToShow, this, &TForm1::Menu1Click);

    Load1 = Menu1->addMenu(drawnIcon(IconKind::LoadMenu), QStringLiteral("Загрузить"));
    Ikon2 = Load1->addAction(drawnIcon(IconKind::LoadIcon), QStringLiteral("Иконку (*.aif)"));
    Picture2 = Load1->addAction(drawnIcon(IconKind::LoadPicture), QStringLiteral("Картинку (*.bmp)"));
    Mask2 = Load1->addAction(drawnIcon(IconKind::LoadMask), QStringLiteral("Маску (*.bmp)"));
    mbm2 = Load1->addAction(drawnIcon(IconKind::LoadMbm), QStringLiteral("Файл (*.mbm)"));

    Save1 = Menu1->addMenu(drawnIcon(IconKind::SaveMenu), QStringLiteral("Сохранить"));
    Ikon1 = Save1->addAction(drawnIcon(IconKind::SaveIcon), QStringLiteral("Иконку (*.aif)"));
    Picture1 = Save1->addAction(drawnIcon(IconKind::SavePicture), QStringLiteral("Картинку (*.bmp)"));
    Mask1 = Save1->addAction(drawnIcon(IconKind::SaveMask), QStringLiteral("Маску (*.bmp)"));
    mbm1 = Save1->addAction(drawnIcon(IconKind::SaveMbm), QStringLiteral("Файл (*.mbm)"));

    Setting1 = Menu1->addAction(drawnIcon(IconKind::Settings), QStringLiteral("Настройки"));
    Exit1 = Menu1->addAction(drawnIcon(IconKind::Exit), QStringLiteral("  Выход"));
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    About1 = menuBar()->addAction(QStringLiteral("Инфо"));
}

void TForm1::buildToolBar(QWidget *client)
{
    ToolBar1 = new QWidget(client);
    ToolBar1->setGeometry(413, 6, 36, 275);
    // The button field is a reference to the window's own member pointer, so assigning e.button in
    // the loop fills ToolButton1 to ToolButton9 even though the entries are const. The action is
    // copied by value, which is why the menu must already exist.
    struct Entry
    {
        QToolButton *&button;
        IconKind icon;
        const char *hint;
        QAction *action;
    };
    const Entry entries[] = {
        {ToolButton1, IconKind::LoadIcon, "Загрузить иконку (*.aif)", Ikon2},
        {ToolButton2, IconKind::SaveIcon, "Сохранить иконку (*.aif)", Ikon1},
        {ToolButton3, IconKind::LoadPicture, "Загрузить картинку (*.bmp)", Picture2},
        {ToolButton4, IconKind::SavePicture, "Сохранить картинку (*.bmp)", Picture1},
        {ToolButton5, IconKind::LoadMask, "Загрузить маску (*.bmp)", Mask2},
        {ToolButton6, IconKind::SaveMask, "Сохранить маску (*.bmp)", Mask1},
        {ToolButton7, IconKind::LoadMbm, "Загрузить файл (*.mbm)", mbm2},
        {ToolButton8, IconKind::SaveMbm, "Сохранить файл (*.mbm)", mbm1},
        {ToolButton9, IconKind::Settings, "Настройки", Setting1},
    };
    // Nine buttons 30 pixels high are stacked without gaps: the first is at 2, the last at 2 + 8 *
    // 30 = 242 and ends at 272, inside the bar's height of 275. A tenth would need a taller bar.
    int top = 2;
    for (const Entry &e : entries) {
        e.button = new QToolButton(ToolBar1);
        e.button->setGeometry(2, top, 31, 30);
        e.button->setIcon(drawnIcon(e.icon));
        e.button->setIconSize(QSize(24, 24));
        e.button->setAutoRaise(true);
        // The hints hold Cyrillic text in plain char strings, so they must be decoded as UTF-8;
        // fromLatin1, used for the ASCII captions of the depth box, would garble them.
        e.button->setToolTip(QString::fromUtf8(e.hint));
        handCursor(e.button);
        // Emitting the action's signal directly reaches its handler even while the menu entry is
        // hidden (a hidden QAction ignores trigger()).
        QAction *action = e.action;
        // The action is also the context object of the connection, so Qt drops the connection if
        // the action is deleted and the captured pointer is not used afterwards.
        connect(e.button, &QToolButton::clicked, action, [action] { emit action->triggered(false); });
        top += 30;
    }
}

void TForm1::buildListBox(QWidget *client)
{
    ListBox2 = new QListWidget(client);
    ListBox2->setGeometry(8, 4, 241, 172);
    ListBox2->setToolTip(QStringLiteral("Содержание mbm файла"));
    QFont listFont = ListBox2->font();
    listFont.setPixelSize(10);
    ListBox2->setFont(listFont);
    // The viewport is the child widget that covers the list's contents, so the cursor is set there
    // and not on the surrounding list widget.
    handCursor(ListBox2->viewport());
}

void TForm1::buildDepthBox(QWidget *client)
{
    GroupBox1 = new QGroupBox(client);
    GroupBox1->setGeometry(262, 1, 147, 176);
    GroupBox1->setToolTip(QStringLiteral("Битность рисунков mbm файла"));
    DepthRadioButtons = new QButtonGroup(this);
    // Holds the addresses of the member pointers, so the loop can store each new button in its
    // member. This array, the captions and the group ids share one order: index 4 is RadioButton5,
    // "Colour 4 Bpp", id 5. Reordering one of them alone would give buttons the wrong meaning.
    QRadioButton **buttons[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5,
                                &RadioButton6, &RadioButton7, &RadioButton8, &RadioButton9};
    const char *captions[] = {"Monochrome 1 Bpp", "Monochrome 2 Bpp", "Monochrome 4 Bpp",
                              "Monochrome 8 Bpp", "Colour 4 Bpp",     "Colour 8 Bpp",
                              "Colour 12 Bpp",    "Colour 16 Bpp",    "Colour 24 Bpp"};
    for (int i = 0; i < 9; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[i]), GroupBox1);
        // Rows are 17 pixels apart but 19 high, so neighbours overlap by 2 pixels. The last row
        // starts at 12 + 17 * 8 = 148 and ends at 167, within the box height of 176.
        radio->setGeometry(16, 12 + 17 * i, 129, 19); // wider than drawn, so "Bpp" shows
        handCursor(radio);
        DepthRadioButtons->addButton(radio, i + 1);
        *buttons[i] = radio;
    }
}

void TForm1::buildPictureAreas(QWidget *client)
{
    BitmapPictureIkon = imageArea(client, QRect(8, 184, 97, 97), QStringLiteral("Картинка файла иконки"));
    BitmapPictureMask = imageArea(client, QRect(8, 320, 97, 97), QStringLiteral("Маска файла иконки"));
    BitmapPictureDonorIkon = imageArea(client, QRect(152, 184, 97, 97),
                                       QStringLiteral("Область редактирования картинки (донорная картинка)"));
    BitmapPictureDonorMask = imageArea(client, QRect(152, 320, 97, 97),
                                       QStringLiteral("Область редактирования маски (донорная маска)"));
    for (ImageArea *area : {BitmapPictureIkon, BitmapPictureMask, BitmapPictureDonorIkon, BitmapPictureDonorMask}) {
        handCursor(area);
        // A frame shows where each 97 x 97 area is, also while it is empty.
        auto *frame = new QFrame(client);
        // The frame is one pixel larger on each side: the area at (8, 184) of 97 x 97 gets a frame
        // at (7, 183) of 99 x 99, so the border does not cover picture pixels.
        frame->setGeometry(area->geometry().adjusted(-1, -1, 1, 1));
        frame->setFrameShape(QFrame::Box);
        // The frame overlaps the whole area, so it ignores the mouse and is lowered behind its
        // siblings; clicks and tooltips then belong to the ImageArea.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        frame->lower();
    }

    BitmapPictureIkon0 = imageArea(client, QRect(16, 192, 25, 25), QString());
    BitmapPictureMask0 = imageArea(client, QRect(72, 192, 25, 25), QString());
    // These three areas exist as widgets but are hidden explicitly, since a child that is not
    // hidden appears together with its parent. Their positions therefore have no visible effect,
    // even the negative x here.
    Image1 = imageArea(client, QRect(-16, 0, 97, 97), QString());
    for (ImageArea *hidden : {BitmapPictureIkon0, BitmapPictureMask0, Image1})
        hidden->hide();
}

void TForm1::buildSpeedButtons(QWidget *client)
{
    SpeedButton1 = flatButton(client, QRect(117, 216, 23, 16), IconKind::ArrowRight,
                              QStringLiteral("Скопировать картинку в донорную часть"));
    SpeedButton2 = flatButton(client, QRect(117, 234, 23, 16), IconKind::ArrowLeft,
                              QStringLiteral("Скопировать донорную картинку в основную"));
    SpeedButton3 = flatButton(client, QRect(117, 352, 23, 16), IconKind::ArrowRight,
                              QStringLiteral("Скопировать маску в донорную часть"));
    SpeedButton4 = flatButton(client, QRect(117, 370, 23, 16), IconKind::ArrowLeft,
                              QStringLiteral("Скопировать донорную маску в основную"));
    SpeedButton5 = flatButton(client, QRect(40, 293, 34, 16), IconKind::Swap,
                              QStringLiteral("Замена местами основной иконки с маской"));
    SpeedButton6 = flatButton(client, QRect(189, 293, 23, 16), IconKind::MakeMask,
                              QStringLiteral("Создать донорную маску из донорной картинки"));
    SpeedButton7 = flatButton(client, QRect(212, 293, 23, 16), IconKind::NokiaMask,
                              QStringLiteral("Создать донорную маску (тип Nokia) из донорной картинки"));
}

void TForm1::buildSizeBox(QWidget *client)
{
    GroupBox2 = new QGroupBox(client);
    GroupBox2->setGeometry(262, 176, 147, 40);
    GroupBox2->setToolTip(QStringLiteral("Поле для изменения размера\nвыделенной картинки"));
    handCursor(GroupBox2);

    // Each number sits in a small window-coloured box.
    auto sizeLabel = [this](int left, const QString &hint) {
        auto *label = new QLabel(QStringLiteral("000"), GroupBox2);
        label->setGeometry(left, 12, 34, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // A label normally lets its parent's background show through; filling it is what makes the
        // Base colour role on the next line take effect.
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setToolTip(hint);
        return label;
    };
    LabelPikselSizeX = sizeLabel(10, QStringLiteral("Ширина картинки"));
    LabelPikselSizeY = sizeLabel(84, QStringLiteral("Высота картинки"));
    Label3 = new QLabel(QStringLiteral("Х"), GroupBox2);
    Label3->setGeometry(62, 12, 20, 20);
    Label3->setAlignment(Qt::AlignCenter);

    SizeButtons = new QButtonGroup(this);
    // The group serves to identify a button by its id, not to keep one of them checked.
    SizeButtons->setExclusive(false);
    // The tag becomes the button's id in SizeButtons, so a handler connected to the group can tell
    // the four steps apart: 1 and 2 raise and lower the width, 3 and 4 the height.
    auto stepButton = [this](int left, int top, IconKind glyph, const QString &hint, int tag) {
        auto *button = flatButton(GroupBox2, QRect(left, top, 14, 10), glyph, hint);
        button->setIconSize(QSize(8, 8));
        SizeButtons->addButton(button, tag);
        return button;
    };
    // Each pair of 10-pixel buttons fills the height of the label beside it: tops 12 and 22 reach
    // down to 32, the same span as a label at 12 with height 20. The width label ends at x = 44,
    // and its buttons start at 45.
    ButtonPikselSizeXNext = stepButton(45, 12, IconKind::StepUp, QStringLiteral("Увеличить ширину картинки"), 1);
    ButtonPikselSizeXPrev = stepButton(45, 22, IconKind::StepDown, QStringLiteral("Уменьшить ширину картинки"), 2);
    ButtonPikselSizeYNext = stepButton(119, 12, IconKind::StepUp, QStringLiteral("Увеличить высоту картинки"), 3);
    ButtonPikselSizeYPrev = stepButton(119, 22, IconKind::StepDown, QStringLiteral("Уменьшить высоту картинки"), 4);
}

void TForm1::buildMaskOptionsBox(QWidget *client)
{
    GroupBox3 = new QGroupBox(client);
    GroupBox3->setGeometry(262, 215, 147, 66);
    QFont smaller = GroupBox3->font();
    smaller.setPixelSize(10);
    GroupBox3->setFont(smaller);

    EffectTransparency0 = new QCheckBox(QStringLiteral("Эффект прозрачности"), GroupBox3);
    EffectTransparency0->setGeometry(4, 8, 141, 18);
    EffectTransparency0->setToolTip(QStringLiteral("Установка эффекта прозрачности"));
    handCursor(EffectTransparency0);

    Label1 = new QLabel(GroupBox3);
    Label1->setGeometry(6, 26, 139, 16);

    TrackBar1 = new QSlider(Qt::Horizontal, GroupBox3);
    TrackBar1->setGeometry(6, 44, 135, 18);
    // The slider clamps what it is given to 0..9, so a larger value passed to setValue in
    // FormCreate ends up as 9.
    TrackBar1->setRange(0, 9);
    TrackBar1->setValue(3);
    // Qt's default page step of 10 exceeds the whole range, so a click beside the handle would
    // jump to an end; a step of 1 moves one position.
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QStringLiteral("Настройка глубины сглаживания краев"));
    handCursor(TrackBar1);

    // Never shown by this class, yet its checked state is live data: FormCreate loads the palette
    // option into it and FormDestroy saves the option from it. Removing the widget would lose the
    // setting.
    CorrectedPalette = new QCheckBox(QStringLiteral("Исправленная палитра"), client);
    CorrectedPalette->move(61, 274);
    CorrectedPalette->hide();
}

void TForm1::buildInfoPanel(QWidget *client)
{
    InfoPanelText = new QPlainTextEdit(client);
    InfoPanelText->setGeometry(262, 288, 181, 129);
    InfoPanelText->setToolTip(QStringLiteral("Информационная панель"));
    InfoPanelText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InfoPanelText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Long lines wrap at the panel's width, since with both scroll bars off there is no bar to
    // reach text beyond the right edge.
    InfoPanelText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TForm1::buildTimers()
{
    // The timers belong to the window and get only their interval here. They are not started, and
    // no timeout is connected in this class.
    auto timer = [this](int interval) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        return t;
    };
    Timer2 = timer(1000);
    Timer3 = timer(1000);
    Timer4 = timer(200);
}

// The areas of the editor, each connecting itself to the controls it handles.
void TForm1::attachAreas()
{
    // No pointers to the areas are kept here; afterwards the window reaches them through its
    // signals, its actions and the graphicEditorField callback.
    new TForm2(*this); // reads the editor paths: after FormCreate
    new TForm3(*this);
    new RoundTrip(*this);
    new Workspace(*this);
    new FileCommands(*this);
    new MaskCommands(*this);
}

// ---------------------------------------------------------------- lifecycle

void TForm1::FormCreate()
{
    MaxDonorSize = 97;
    m_settings = std::make_unique<Settings>(m_programFolder.file(QStringLiteral("Settings.ini")));

    WindowSettings current;
    current.size = sizeHint();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window's own size stands in for the screen's, so
    // centredCoordinate gets two equal numbers and no null pointer is used.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(current.size);
    current.place = QPoint(centredCoordinate(screenSize.width(), current.size.width()),
                           centredCoordinate(screenSize.height(), current.size.height()));
    // The states set by the builders go in as the current values, for example 3 for the slider.
    // Changing a starting value in a builder thus changes what is passed here too.
    current.effectTransparency = EffectTransparency0->isChecked();
    current.smoothingEdgesMask = TrackBar1->value();
    current.correctedPalette = CorrectedPalette->isChecked();
    current.graphicEditorNumber = GraphicEditorNumber;
    current.graphicEditorPath = GraphicEditorPath;

    const WindowSettings read = readWindowSettings(*m_settings, current);
    // The window has a fixed size: the stored size is kept in the file but cannot change it.
    const QPoint place = offAllScreens(QRect(read.place, current.size)) ? current.place : read.place;
    move(place);
    EffectTransparency0->setChecked(read.effectTransparency);
    TrackBar1->setValue(read.smoothingEdgesMask);
    CorrectedPalette->setChecked(read.correctedPalette);
    GraphicEditorNumber = read.graphicEditorNumber;
    GraphicEditorPath = read.graphicEditorPath;

    // Hidden until the menu is first opened, when Menu1Click looks for Temp.aif. The tool button
    // beside it stays usable throughout.
    Ikon1->setVisible(false);
}

// Activation counts when the window is first shown and when a dialog of this program that was
// shown modally (the settings dialog, the about window) closes and gives the focus back; switching
// from another program, message boxes and file dialogs do not count.
void TForm1::watchActivation()
{
    // Filtering at the application lets eventFilter notice dialogs without knowing them in
    // advance. The price is a call for every event delivered in the GUI thread, so the filter
    // starts with a cheap type test.
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The window's own hiding is not a dialog closing, and the isVisible test below drops dialogs
    // that close while the main window is hidden.
    if (event->type() == QEvent::Hide && watched != this) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && dialog->isModal() && !qobject_cast<QMessageBox *>(dialog)
            && !qobject_cast<QFileDialog *>(dialog) && isVisible()) {
            // After the dialog has finished closing, as the focus comes back.
            QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
        }
    }
    // The event is only observed, never swallowed: returning true here would keep events from
    // their receivers across the whole program.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for example after being hidden, but only the first
    // time counts as activation. The areas are already connected by then, as the constructor
    // created them.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormActivate();
    }
}

void TForm1::FormActivate()
{
    // Cleared before the signal goes out, so a title set by a receiver of activated would remain.
    GroupBox1->setTitle(QString());
    emit activated();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // Set before FormClose runs, so a receiver of closing that closes the window again does
        // not start the clean-up a second time. Later closes are simply accepted.
        m_closed = true;
        FormClose();
    }
    event->accept();
}

// Removes the working files, then saves the editor paths, and emits closing last, so its receivers
// find both steps done.
void TForm1::FormClose()
{
    DeleteFolderTree(m_programFolder.pictureTempFolder());
    for (const char *name : {"Temp.aif", "Temp.mbm", "New.mbm"}) {
        const QString path = m_programFolder.file(QString::fromLatin1(name));
        // Only an existing regular file is removed; a missing name or a folder with that name is
        // passed over, and a failed removal does not stop the shutdown.
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }

    QString paths[5];
    for (int n = 1; n <= 5; ++n) {
        // An empty std::function throws when called, hence the test. In either case all five slots
        // are filled, number n going to index n - 1, because writeGraphicEditorPaths receives the
        // whole array.
        paths[n - 1] = graphicEditorField
                           ? graphicEditorField(n)
                           : m_settings->readString(QString::fromLatin1(Settings::Section), graphicEditorRoadKey(n), QString());
    }
    writeGraphicEditorPaths(*m_settings, paths);
    emit closing();
}

void TForm1::FormDestroy()
{
    WindowSettings v;
    // For a top-level window pos() includes the frame, as does the move() in FormCreate, so the
    // window does not drift by the frame's width from one run to the next.
    v.place = pos();
    v.size = frameGeometry().size();
    v.effectTransparency = EffectTransparency0->isChecked();
    v.smoothingEdgesMask = TrackBar1->value();
    v.correctedPalette = CorrectedPalette->isChecked();
    v.graphicEditorNumber = GraphicEditorNumber;
    writeWindowSettings(*m_settings, v);
}

// ---------------------------------------------------------------- handlers

void TForm1::Menu1Click()
{
    // Sets the visibility both ways, so the entry also disappears again once Temp.aif is gone.
    Ikon1->setVisible(QFileInfo(m_programFolder.file(QStringLiteral("Temp.aif"))).isFile());
}

void TForm1::Exit1Click()
{
    // Leaving by the menu goes through closeEvent like the close box does, so the clean-up and the
    // saving of paths are the same.
    close();
}

void TForm1::DeleteFolderTree(const QString &folder)
{
    // QDir takes an empty path as the current directory, so an empty name has to stop here before
    // anything is deleted.
    if (folder.isEmpty())
        return;
    // A link is removed itself; what it points to is not ours.
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        QFile::remove(folder);
        return;
    }
    // This calls the free function, whose name differs only in its first letter; it is not a
    // recursive call of this method.
    deleteFolderTree(folder);
}

void TForm1::appendPanelLine(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    InfoPanelText->appendPlainText(line);
    // With the scroll bars off, a new line could stay below the visible part, so the cursor is
    // moved to the end and scrolled into view. This also drops a selection the user had made in
    // the panel.
    InfoPanelText->moveCursor(QTextCursor::End);
    InfoPanelText->ensureCursorVisible();
}

void TForm1::openFile(const QString &path)
{
    // The path is passed on unchecked; judging the file and reporting problems is left to
    // whichever area is connected to the signal.
    emit openRequested(path);
}

} // namespace pixmora
